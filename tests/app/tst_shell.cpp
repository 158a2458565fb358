/*
 * Drives the application shell: the single-instance lock, the page control and its menu, closing
 * with its confirmation and settings save, and the database backup. It also covers errors raised
 * in handlers, counters read at show, the splash and the about page. Most slots build an
 * AppFixture, show the main window, then check bytes the host side received, dialogs the fixture
 * recorded, the application state and the settings file. Each data-driven slot takes its rows from
 * the matching _data slot. main runs the test object under a TessaroApplication.
 */
#include "AppFixture.h"
#include "SqliteFile.h"

#include "app/AboutPage.h"
#include "app/SingleInstance.h"
#include "app/LoginDialog.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/TessaroApplication.h"
#include "proceedings/SignInPage.h"
#include "proceedings/VotePage.h"
#include "store/IniDocument.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

class TestShell final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceIsRefused();
    void lockThatCannotBeMadeDoesNotRefuse();
    void pagesAndMenuInOrder();
    void menuEntrySwitchesPageAndOnlyActivePageIsEnabled();
    void pageChangeResetsUnitsOnce_data();
    void pageChangeResetsUnitsOnce();
    void closeAfterSignInStartResetsTwice();
    void closeRefusedWhileVotingStillSavesSettings();
    void closeAnsweredNoStaysOpen();
    void backupButtonWritesWholeCopy();
    void unwritableSettingsReportedOnceAtClose_data();
    void unwritableSettingsReportedOnceAtClose();
    void conversionErrorInHandlerIsShownAndProgramGoesOn();
    void showReadsCountersUpToFirstBadValue_data();
    void showReadsCountersUpToFirstBadValue();
    void splashClosesAfterTicksOrClick();
    void aboutVersionShowsInTopLeftCorner_data();
    void aboutVersionShowsInTopLeftCorner();
    void missingPicturesAreReported();
};

void TestShell::secondInstanceIsRefused()
{
    ScriptedDialogs dialogs;
    TestData data; // the Chinese language file
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("newmutex.lock"));
    // The test takes the lock first, so RunTessaro must find it held.
    SingleInstance first(lock);
    QVERIFY(first.acquired());
    const int before = int(QApplication::topLevelWidgets().size());

    // The refused run still returns 0, after exactly one warning whose title and text are compared
    // verbatim.
    QCOMPARE(RunTessaro(lock), 0);
    QCOMPARE(dialogs.count(QStringLiteral("warning")), 1);
    QCOMPARE(dialogs.shown.first().title, QStringLiteral(" 系统提示!"));
    QCOMPARE(dialogs.shown.first().text,
             QStringLiteral("\n程序已经运行,本系统只能同时运行一套当的前设备,请关闭所有程序再试!  "));
    // Compares with the count taken before the run, so the refused start leaves no top-level
    // window behind.
    QCOMPARE(int(QApplication::topLevelWidgets().size()), before);
    // Its buttons speak Chinese like every other box.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
    // Destroying a QTranslator removes it from the application, so later tests see untranslated
    // standard buttons.
    qDeleteAll(qApp->findChildren<QTranslator *>());
}

void TestShell::lockThatCannotBeMadeDoesNotRefuse()
{
    QTemporaryDir dir;
    // The lock path lies inside a folder that does not exist; a lock that cannot be created still
    // counts as acquired, so start-up is not blocked.
    SingleInstance instance(dir.filePath(QStringLiteral("no-such-folder/newmutex.lock")));
    QVERIFY(instance.acquired());
}

void TestShell::pagesAndMenuInOrder()
{
    AppFixture f;
    MainWindow &vote = f.app->mainWindow();
    const QStringList pages = {"TabSheet_LineChk", "TabSheet_SignIn",   "TabSheet_File",
                               "TabSheet_Vote",    "TabSheet_SystemSet", "TabSheet_Camera",
                               "TabSheet_SlaveScreen", "TabSheet_About"};
    const QStringList tabs = {"LineChk", "SignIn", "FilleList", "Vote", "System", "Camera", "SlaveScreen", "About"};
    const QStringList menus = {"Menu_LineCheck", "Menu_Sign", "Menu_File", "Menu_Vote",
                               "Menu_Set",       "Menu_Video", "Menu_Screen", "Menu_About"};
    QTabWidget *pc = vote.pageControl();
    // Eight pages and eight menu actions, matched index by index: page object name, tab text and
    // action object name.
    QCOMPARE(pc->count(), 8);
    const QList<QAction *> actions = vote.menuBar()->actions();
    QCOMPARE(actions.size(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(pc->widget(i)->objectName(), pages.at(i));
        QCOMPARE(pc->tabText(i), tabs.at(i));
        QCOMPARE(actions.at(i)->objectName(), menus.at(i));
    }
    vote.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vote));
    // Once shown, the Menu_Vote action is hidden while the Panel_Face widget is visible.
    QVERIFY(!vote.findChild<QAction *>(QStringLiteral("Menu_Vote"))->isVisible());
    QVERIFY(vote.findChild<QWidget *>(QStringLiteral("Panel_Face"))->isVisible());
}

void TestShell::menuEntrySwitchesPageAndOnlyActivePageIsEnabled()
{
    AppFixture f;
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    // Menu_Video selects page index 5.
    vote.findChild<QAction *>(QStringLiteral("Menu_Video"))->trigger();
    QCOMPARE(vote.pageControl()->currentIndex(), 5);
    // Only the selected page and its tab are enabled; all seven others are disabled.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(vote.pageControl()->widget(i)->isEnabled(), i == 5);
        QCOMPARE(vote.pageControl()->isTabEnabled(i), i == 5);
    }
    // The keyboard does not change pages behind the menu either.
    QTest::keyClick(vote.pageControl(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(vote.pageControl(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(vote.pageControl()->currentIndex(), 5);
    // Disabling turns off every top-level action; enabling is then checked only on visible ones.
    vote.SetMenuEnabled(false);
    for (QAction *a : vote.menuBar()->actions())
        QVERIFY(!a->isEnabled());
    vote.SetMenuEnabled(true);
    for (QAction *a : vote.menuBar()->actions())
        if (a->isVisible()) // an invisible action also reads as disabled
            QVERIFY(a->isEnabled());
}

void TestShell::pageChangeResetsUnitsOnce_data()
{
    QTest::addColumn<bool>("unitMode");
    QTest::addColumn<QByteArray>("wire");
    // With units engaged, the page changes must send one three-byte frame; with units idle,
    // nothing.
    QTest::newRow("units engaged") << true << Bytes({0xF8, 0xE0, 0x27});
    QTest::newRow("units idle") << false << QByteArray();
}

void TestShell::pageChangeResetsUnitsOnce()
{
    QFETCH(bool, unitMode);
    QFETCH(QByteArray, wire);
    AppFixture f;
    f.connectHost();
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    SignInPage &signIn = vote.signInPage();
    // Both sign-in boxes start checked so the test can see the page change clear them.
    signIn.suiCheckBox_ListEnb->setChecked(true);
    signIn.suiCheckBox_SignEnb->setChecked(true);
    f.app->state().UnitModeActive = unitMode;
    // The control page's own first-show state query is tested with that page.
    f.app->state().SystemTabShown = true;

    // Two page changes, yet the expected bytes hold only one frame, so the second change must not
    // reset again.
    vote.ShowPage(2);
    vote.ShowPage(4);

    QCOMPARE(f.hostReads(300), wire);
    // The page change also clears UnitModeActive and both sign-in boxes.
    QVERIFY(!f.app->state().UnitModeActive);
    QVERIFY(!signIn.suiCheckBox_ListEnb->isChecked());
    QVERIFY(!signIn.suiCheckBox_SignEnb->isChecked());
}

void TestShell::closeAfterSignInStartResetsTwice()
{
    AppFixture f(1.0); // the 100 ms between the two frames is measured
    f.connectHost();
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    f.app->state().UnitModeActive = true;
    QElapsedTimer clock;
    clock.start();
    QList<qint64> sentAt;
    // Records the elapsed time of each frameSent emission, so the gap between the two frames can
    // be measured.
    connect(&f.link(), &HostLink::frameSent, this, [&](const QByteArray &) { sentAt.append(clock.elapsed()); });

    vote.close();

    // Closing ends the application and closes the port after exactly one question dialog.
    QVERIFY(f.app->ended());
    QVERIFY(!f.link().IsPortOpen());
    QCOMPARE(f.dialogs.count(QStringLiteral("question")), 1);
    QCOMPARE(f.dialogs.shown.last().title, QStringLiteral(" Message "));
    // Both frames left before the port closed.
    QCOMPARE(f.host.read(6, 10000), Bytes({0xF8, 0xE0, 0x27, 0xF8, 0xE0, 0x27}));
    QCOMPARE(sentAt.size(), 2);
    // The gap must be at least 95 ms, allowing 5 ms of timer slack below the 100 ms, and under 300
    // ms; a failure prints the measured gap.
    QVERIFY2(sentAt[1] - sentAt[0] >= 95 && sentAt[1] - sentAt[0] < 300,
             qPrintable(QString::number(sentAt[1] - sentAt[0])));
}

void TestShell::closeRefusedWhileVotingStillSavesSettings()
{
    AppFixture f;
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    VotePage &page = vote.votePage();
    page.Edit_Pass->setText(QStringLiteral(" 67 "));
    page.ComboBox_LimiTime->setCurrentIndex(4);
    vote.signInPage().CheckBox_AutoSignIn->setChecked(true);
    // Any non-zero VotingActive makes close refuse.
    f.app->state().VotingActive = 2;
    f.dialogs.clear();

    // close() returns false, so the window stays open, no question is asked and the only message
    // is the PageVote/MsgVotingCantExit text.
    QVERIFY(!vote.close());

    QVERIFY(vote.isVisible());
    QVERIFY(!f.app->ended());
    QCOMPARE(f.dialogs.count(QStringLiteral("question")), 0);
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")),
             QStringList{ReadLangText(QStringLiteral("PageVote"), QStringLiteral("MsgVotingCantExit"))});
    const auto setting = [](const char *key) {
        return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
    };
    // Settings are saved even though close was refused: " 67 " is stored trimmed as "67", the
    // checked box as "1" and index 4 as "4".
    QCOMPARE(setting("VotePass"), QStringLiteral("67"));
    QCOMPARE(setting("SignRealTimeEnb"), QStringLiteral("1"));
    QCOMPARE(setting("VoteComboBoxLimiTimeIndex"), QStringLiteral("4"));
}

void TestShell::closeAnsweredNoStaysOpen()
{
    AppFixture f;
    f.connectHost();
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    f.app->state().UnitModeActive = true;
    // Queues a "no" answer for the confirmation close asks.
    f.dialogs.answers.enqueue(false);

    QVERIFY(!vote.close());

    QVERIFY(!f.app->ended());
    QVERIFY(f.link().IsPortOpen());
    QVERIFY(f.app->state().UnitModeActive);
    // Refusing sends nothing, keeps the port open and leaves unit mode on.
    QCOMPARE(f.hostReads(200), QByteArray());
}

namespace {
// Makes writing the settings file fail for its lifetime: the file read-only,
// or the disk as good as full (a tiny file size limit, which holds for root too).
class UnwritableSettings
{
public:
    // "read-only" leaves only owner read permission on the file. Any other value lowers the soft
    // file-size limit to 16 bytes and ignores SIGXFSZ, so a larger write fails with an error
    // instead of the signal ending the process.
    UnwritableSettings(const QString &how, const QString &path)
        : m_path(path)
    {
        if (how == QLatin1String("read-only")) {
            QFile::setPermissions(path, QFile::ReadOwner);
        } else {
            ::getrlimit(RLIMIT_FSIZE, &m_limit);
            m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit tiny = m_limit;
            // Only the soft limit is lowered and the hard limit stays, so the destructor may raise
            // it back without privileges.
            tiny.rlim_cur = 16;
            ::setrlimit(RLIMIT_FSIZE, &tiny);
            m_limited = true;
        }
    }
    // Restores the limit and signal handler only if they were changed, and in both modes leaves
    // the file owner-readable and owner-writable.
    ~UnwritableSettings()
    {
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
            std::signal(SIGXFSZ, m_oldHandler);
        }
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Copying would restore the limit and handler twice, so copies are forbidden.
    UnwritableSettings(const UnwritableSettings &) = delete;
    UnwritableSettings &operator=(const UnwritableSettings &) = delete;

private:
    QString m_path;
    // Limit in force before construction, restored by the destructor.
    rlimit m_limit{};
    // Handler SIGXFSZ had before it was ignored.
    void (*m_oldHandler)(int) = SIG_DFL;
    // True only in the file-size mode, where there is a limit and handler to restore.
    bool m_limited = false;
};
} // namespace

void TestShell::unwritableSettingsReportedOnceAtClose_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only file") << QStringLiteral("read-only");
    QTest::newRow("full disk") << QStringLiteral("full");
}

void TestShell::unwritableSettingsReportedOnceAtClose()
{
    QFETCH(QString, how);
    if (how == QLatin1String("read-only") && ::geteuid() == 0)
        QSKIP("root writes read-only files");
    AppFixture f;
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    const auto setting = [](const char *key) {
        return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
    };
    // Values as stored before the edits, compared again after the failed save.
    const QStringList before{setting("VotePass"), setting("SignRealTimeEnb"), setting("VoteComboBoxLimiTimeIndex")};
    // Raw bytes of the settings file, which the failed write must leave unchanged.
    const QByteArray bytes = f.data.read(QStringLiteral("ChSet.mdb"));
    VotePage &page = vote.votePage();
    page.Edit_Pass->setText(QStringLiteral("91"));
    // Always a different index: 3, or 2 when the current index is already 3.
    page.ComboBox_LimiTime->setCurrentIndex(page.ComboBox_LimiTime->currentIndex() == 3 ? 2 : 3);
    // Inverts the stored flag so every edited value differs from the file.
    vote.signInPage().CheckBox_AutoSignIn->setChecked(setting("SignRealTimeEnb") != QLatin1String("1"));
    f.dialogs.clear();
    {
        // The guard's scope ends right after close, so the file is writable again before the
        // checks read it.
        UnwritableSettings guard(how, f.data.file(QStringLiteral("ChSet.mdb")));
        vote.close();
    }
    QVERIFY(f.app->ended());
    // Exactly one error dialog, and its text names the settings file path.
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
    QVERIFY2(f.dialogs.texts(QStringLiteral("error")).first().contains(f.data.file(QStringLiteral("ChSet.mdb"))),
             qPrintable(f.dialogs.texts(QStringLiteral("error")).first()));
    // The next start finds the old values, whole.
    QCOMPARE(f.data.read(QStringLiteral("ChSet.mdb")), bytes);
    // Clears the cached INI contents so the reads below come from disk.
    IniCache::clear();
    QCOMPARE((QStringList{setting("VotePass"), setting("SignRealTimeEnb"), setting("VoteComboBoxLimiTimeIndex")}), before);
}

void TestShell::backupButtonWritesWholeCopy()
{
    AppFixture f;
    auto *backup = f.app->mainWindow().findChild<QPushButton *>(QStringLiteral("Btn_BackupDb"));
    QVERIFY(backup);
    QCOMPARE(backup->text(), QStringLiteral("备份数据库"));
    // A backup goes outside the data folder: one inside it is refused.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // A path in a temporary folder outside the data folder.
    const QString target = elsewhere.filePath(QStringLiteral("backup.db"));
    // The save dialog will answer with this path.
    f.dialogs.files.enqueue(target);
    f.dialogs.clear();
    Q_EMIT backup->clicked(); // the page is not shown: pressed as if it were
    QCOMPARE(f.dialogs.count(QStringLiteral("save")), 1);
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 0);
    QCOMPARE(f.dialogs.count(QStringLiteral("message")), 1);
    // The copy must pass SQLite's integrity_check and hold 8 rows in TxtOnly.
    QCOMPARE(SqliteValue(target, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(SqliteValue(target, QStringLiteral("SELECT COUNT(*) FROM TxtOnly")), QStringLiteral("8"));
    // A cancelled choice writes nothing and says nothing more.
    f.dialogs.files.enqueue(QString());
    f.dialogs.clear();
    Q_EMIT backup->clicked();
    QCOMPARE(f.dialogs.count(QStringLiteral("save")), 1);
    // The save dialog is the only one recorded: no error and no message.
    QCOMPARE(f.dialogs.shown.size(), 1);
}

void TestShell::conversionErrorInHandlerIsShownAndProgramGoesOn()
{
    AppFixture f;
    // Stores the non-numeric index "x1", which show then fails to convert.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("VoteComboBoxLimiTimeIndex"),
                 QStringLiteral("x1"));
    MainWindow &vote = f.app->mainWindow();

    vote.show(); // the language step stops at the bad index

    // Over the painted window, naming the key and the file.
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 0);
    // No error dialog right after show, since the box only appears later, so QTRY polls until it
    // does.
    QTRY_COMPARE(f.dialogs.count(QStringLiteral("error")), 1);
    const QString box = f.dialogs.texts(QStringLiteral("error")).first();
    // The box text must contain the bad value, the key and the settings file path.
    for (const QString &part : {QStringLiteral("x1"), QStringLiteral("VoteComboBoxLimiTimeIndex"), f.data.file(QStringLiteral("ChSet.mdb"))})
        QVERIFY2(box.contains(part), qPrintable(box));
    QVERIFY(vote.isVisible());
    // Later handlers still run.
    vote.ShowPage(7);
    QCOMPARE(vote.pageControl()->currentIndex(), 7);
}

void TestShell::showReadsCountersUpToFirstBadValue_data()
{
    QTest::addColumn<QString>("sysMuch");
    QTest::addColumn<QString>("mustCome");
    QTest::addColumn<int>("units");    // UnitCount afterwards
    QTest::addColumn<int>("expected"); // ExpectedCount afterwards
    QTest::addColumn<int>("signedIn"); // SignedInCount afterwards
    // Before the show: 0 units, 77 expected, 66 signed in; HadCome is 30.
    QTest::newRow("all good") << "120" << "12" << 120 << 12 << 30;
    // A bad expected value stops the reading there: the units already read stay, while expected
    // and signed-in keep their preset 77 and 66.
    QTest::newRow("expected not a number") << "120" << "8a" << 120 << 77 << 66;
    // Out of range is as wrong as a non-number: never 65529 expected.
    QTest::newRow("expected negative") << "120" << "-7" << 120 << 77 << 66;
    QTest::newRow("expected too many") << "120" << "99999" << 120 << 77 << 66;
    // Units are read first, so a bad unit count leaves the unit count at 0 and the other two at
    // their presets; only 1 to 500 units pass.
    QTest::newRow("units negative") << "-7" << "12" << 0 << 77 << 66;
    QTest::newRow("units zero") << "0" << "12" << 0 << 77 << 66;
    QTest::newRow("units above 500") << "501" << "12" << 0 << 77 << 66;
}

void TestShell::showReadsCountersUpToFirstBadValue()
{
    QFETCH(QString, sysMuch);
    QFETCH(QString, mustCome);
    AppFixture f;
    const auto set = [](const char *key, const QString &value) {
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key), value);
    };
    set("SysMuch", sysMuch);
    set("MustCome", mustCome);
    set("HadCome", QStringLiteral("30"));
    // Presets the rows expect kept whenever reading stops before these counters.
    f.app->state().ExpectedCount = 77;
    f.app->state().SignedInCount = 66;

    f.app->mainWindow().show();

    QTEST(int(f.app->state().UnitCount), "units");
    QTEST(int(f.app->state().ExpectedCount), "expected");
    QTEST(int(f.app->state().SignedInCount), "signedIn");
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 0);
    // Bad values raise no error dialog, and page 0 stays current in every row.
    QCOMPARE(f.app->mainWindow().pageControl()->currentIndex(), 0);
}

void TestShell::splashClosesAfterTicksOrClick()
{
    {
        AppFixture f(0.02);
        SplashWindow &splash = f.app->splash();
        splash.ShowModal();
        QVERIFY(splash.isVisible());
        // The splash must close by itself within 3 s, show the main window and leave Counter at 0.
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 3000);
        QVERIFY(f.app->mainWindow().isVisible());
        QCOMPARE(splash.Counter, 0);
    }
    {
        AppFixture f(1.0);
        SplashWindow &splash = f.app->splash();
        splash.ShowModal();
        // In the second fixture a click on the image closes the splash at once and shows the main
        // window.
        QTest::mouseClick(splash.Image, Qt::LeftButton);
        QVERIFY(!splash.isVisible());
        QVERIFY(f.app->mainWindow().isVisible());
    }
}

void TestShell::aboutVersionShowsInTopLeftCorner_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("shown");
    // Rows locate the edge: (99, 99) shows the label, while 100 on either axis hides it.
    QTest::newRow("inside") << QPoint(50, 50) << true;
    QTest::newRow("last pixel inside") << QPoint(99, 99) << true;
    QTest::newRow("right of it") << QPoint(100, 10) << false;
    QTest::newRow("below it") << QPoint(10, 100) << false;
    QTest::newRow("far away") << QPoint(400, 300) << false;
}

void TestShell::aboutVersionShowsInTopLeftCorner()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, shown);
    AppFixture f;
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    vote.ShowPage(7);
    AboutPage &about = vote.aboutPage();
    QCOMPARE(about.LabVer->text(), QStringLiteral("Ver: 21.7.6-b729w8"));
    // A first move inside shows the label, so the second move decides whether it stays.
    about.Image_AboutMouseMove(QPoint(50, 50));
    about.Image_AboutMouseMove(pointer);
    QCOMPARE(about.LabVer->isVisible(), shown);
    // A Leave event on the image hides the label in every row.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(about.Image_About, &leave);
    QVERIFY(!about.LabVer->isVisible());
}

void TestShell::missingPicturesAreReported()
{
    AppFixture f;
    // Deletes both pictures before the pages or the splash load them.
    QFile::remove(f.data.file(QStringLiteral("About.bmp")));
    QFile::remove(f.data.file(QStringLiteral("Logo.jpg")));
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    vote.ShowPage(7);
    f.app->splash().ShowModal();
    // Two warnings in order: the About page picture first, the splash picture second.
    QCOMPARE(f.dialogs.texts(QStringLiteral("warning")),
             (QStringList{QStringLiteral("\n 请确认有是否有名为About.bmp的图片文件存在!  "),
                          QStringLiteral("\n 请确认有是否有名为Logo.jpg的启动文件存在!  ")}));
    QCOMPARE(f.dialogs.shown.last().title, QStringLiteral(" 加裁文件出错!"));
    // The splash timer still runs after the warning.
    QVERIFY(f.app->splash().Timer->isActive()); // the splash goes on without its picture
}

// Builds a TessaroApplication before the test object, so every slot runs under the program's own
// application class.
int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    TestShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell.moc"
