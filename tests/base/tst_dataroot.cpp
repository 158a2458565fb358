#include "base/DataRoot.h"
#include "base/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Where the data root is for a program in the build folder, an installed
// program, and one given --data.
class TestDataRoot final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { QDir(userFolder()).removeRecursively(); }
    void chosenRoot_data();
    void chosenRoot();
    void dataOption();
    void dataOptionThatCannotBeWritten();
    void nameResolvedAgainAfterFailure();
    void saveDialogsProposeAFolderThatExists();

private:
    static QString userFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/DataBase");
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

enum class Layout { Beside, Installed, Nothing };
Q_DECLARE_METATYPE(Layout)

void TestDataRoot::chosenRoot_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("build folder: DataBase beside the program") << Layout::Beside << true;
    // The template could be written here (the tests may run as root): still a template.
    QTest::newRow("installed: share/tessaro/DataBase") << Layout::Installed << false;
    QTest::newRow("nothing shipped") << Layout::Nothing << false;
}

void TestDataRoot::chosenRoot()
{
    QFETCH(Layout, layout);
    QFETCH(bool, inPlace);
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QString shipped;
    if (layout == Layout::Beside)
        shipped = bin + QStringLiteral("/DataBase");
    else if (layout == Layout::Installed)
        shipped = prefix.filePath(QStringLiteral("share/tessaro/DataBase"));
    if (!shipped.isEmpty())
        put(shipped + QStringLiteral("/ChSet.mdb"), "[SysSet]\r\n");

    const QString root = DataRoot::init(bin);
    QCOMPARE(DataRoot::root(), root);
    QCOMPARE(DataRoot::shippedFolder(bin), shipped.isEmpty() ? QString() : QDir::cleanPath(shipped));
    if (inPlace) {
        QCOMPARE(root, shipped);
        return;
    }
    QCOMPARE(root, userFolder());
    QCOMPARE(QFileInfo::exists(root + QStringLiteral("/ChSet.mdb")), !shipped.isEmpty());
    if (!shipped.isEmpty())
        QCOMPARE(QDir(shipped).entryList(QDir::Files), QStringList{QStringLiteral("ChSet.mdb")});
}

void TestDataRoot::dataOption()
{
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString shipped = prefix.filePath(QStringLiteral("share/tessaro/DataBase"));
    put(shipped + QStringLiteral("/ChSet.mdb"), "shipped settings");
    put(shipped + QStringLiteral("/Chinese.lng"), "shipped language");
    QTemporaryDir scratch;

    // A folder that does not exist yet is made and filled from the template.
    const QString fresh = scratch.filePath(QStringLiteral("hall/one"));
    QString error;
    QVERIFY2(DataRoot::initAt(fresh, bin, &error), qPrintable(error));
    QCOMPARE(DataRoot::root(), fresh);
    QStringList made = QDir(fresh).entryList(QDir::Files);
    made.sort();
    QCOMPARE(made, (QStringList{QStringLiteral("ChSet.mdb"), QStringLiteral("Chinese.lng")}));

    // A folder in use keeps its own files and only gets what it lacks.
    const QString used = scratch.filePath(QStringLiteral("used"));
    put(used + QStringLiteral("/ChSet.mdb"), "the hall's settings");
    QVERIFY2(DataRoot::initAt(used, bin, &error), qPrintable(error));
    QFile settings(used + QStringLiteral("/ChSet.mdb"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), QByteArray("the hall's settings"));
    QVERIFY(QFileInfo::exists(used + QStringLiteral("/Chinese.lng")));
    QVERIFY(!QFileInfo::exists(userFolder()));
}

void TestDataRoot::dataOptionThatCannotBeWritten()
{
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("a-file"));
    put(file, "x");
    const QString before = DataRoot::root();
    QString error;
    QVERIFY(!DataRoot::initAt(file + QStringLiteral("/DataBase"), scratch.path(), &error));
    QVERIFY(error.contains(QLatin1String("a-file")));
    QCOMPARE(DataRoot::root(), before);
}

// A name is looked up on disk once; when the file has gone from there, asking
// again finds it under its new letter case, and path() follows from then on.
void TestDataRoot::nameResolvedAgainAfterFailure()
{
    QTemporaryDir dir;
    DataRoot::setRoot(dir.path());
    put(dir.filePath(QStringLiteral("Lang/English.lng")), "a");
    const QString first = DataRoot::path(QStringLiteral("DataBase\\lang\\english.lng"));
    QCOMPARE(first, dir.filePath(QStringLiteral("Lang/English.lng")));

    QVERIFY(QFile::rename(first, dir.filePath(QStringLiteral("Lang/ENGLISH.LNG"))));
    const QString again = DataRoot::resolveAgain(QStringLiteral("DataBase\\lang\\english.lng"));
    QCOMPARE(again, dir.filePath(QStringLiteral("Lang/ENGLISH.LNG")));
    QCOMPARE(DataRoot::path(QStringLiteral("DataBase\\lang\\english.lng")), again);

    // A missing name is never kept: once the file is there, it is found.
    const QString missing = DataRoot::path(QStringLiteral("seat.bmp"));
    QCOMPARE(missing, dir.filePath(QStringLiteral("seat.bmp")));
    put(dir.filePath(QStringLiteral("Seat.bmp")), "b");
    QCOMPARE(DataRoot::path(QStringLiteral("seat.bmp")), dir.filePath(QStringLiteral("Seat.bmp")));

    // Another root forgets every name.
    QTemporaryDir other;
    DataRoot::setRoot(other.path());
    QCOMPARE(DataRoot::path(QStringLiteral("seat.bmp")), other.filePath(QStringLiteral("seat.bmp")));
}

// A user without a documents folder gets the home folder proposed: a folder
// that is not there is refused by the save dialog as "not writable".
void TestDataRoot::saveDialogsProposeAFolderThatExists()
{
    const QByteArray home = qgetenv("HOME");
    QTemporaryDir fresh;
    qputenv("HOME", QFile::encodeName(fresh.path()));
    const QString proposedBare = ProposedFolder();
    QDir(fresh.path()).mkdir(QStringLiteral("Documents"));
    const QString proposedWithDocuments = ProposedFolder();
    qputenv("HOME", home);
    QCOMPARE(proposedBare, fresh.path());
    QCOMPARE(proposedWithDocuments, fresh.path() + QStringLiteral("/Documents"));
}

QTEST_GUILESS_MAIN(TestDataRoot)
#include "tst_dataroot.moc"
