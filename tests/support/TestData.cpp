/*
 * Sets up a temporary data folder for each TestData object and points DataRoot at it, restoring
 * the earlier root when the object is destroyed. A template folder is built lazily and shared by
 * the Shipped and EmptyWithDatabase starts. It holds the shipped DataBase files plus the database
 * a DataModule makes on first open, so that slow step runs once per program. Every copied file is
 * made owner-writable so tests can change it.
 */
#include "TestData.h"

#include "base/DataRoot.h"
#include "store/DataModule.h"
#include "store/IniDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <memory>

namespace {

const QString DatabaseName = QStringLiteral("ChDat.db");

// Recreates the subfolder layout under to before each copy. QFile::copy does not overwrite, so a
// destination file that already exists is kept. A failed copy is ignored.
void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = to + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::copy(src, dst);
        // Owner read and write, so a file copied read-only can still be changed and removed by the
        // test.
        QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The shipped folder plus the database a first start makes, built once per
// test program.
const QString &templateFolder()
{
    static std::unique_ptr<QTemporaryDir> dir;
    // Built on the first call only; later calls reuse the folder, which lives until the program
    // exits.
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        // The root is switched to the template only while the DataModule exists and is then put
        // back, so the caller sees its own root again.
        const QString previous = DataRoot::root();
        copyFolder(TestData::sourceDir() + QStringLiteral("/DataBase"), dir->path());
        DataRoot::setRoot(dir->path());
        {
            DataModule db; // closing the last connection folds the log into the file
        }
        DataRoot::setRoot(previous);
    }
    static const QString path = dir->path();
    return path;
}

} // namespace

TestData::TestData(bool copyShipped)
    : TestData(copyShipped ? Start::Shipped : Start::Empty)
{
}

// m_previousRoot is read before setRoot, so the destructor restores whatever root was active at
// construction, including that of an enclosing TestData.
TestData::TestData(Start start)
    : m_previousRoot(DataRoot::root())
{
    switch (start) {
    case Start::Empty:
        break;
    case Start::EmptyWithDatabase:
        // Only the database file comes from the template; everything else in the folder stays
        // empty.
        QFile::copy(templateFolder() + QLatin1Char('/') + DatabaseName, file(DatabaseName));
        QFile(file(DatabaseName)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        break;
    case Start::Shipped:
        copyFolder(templateFolder(), m_dir.path());
        break;
    case Start::ShippedFirstStart:
        // Copied straight from the source tree, bypassing the template, so no database exists yet.
        copyFolder(sourceDir() + QStringLiteral("/DataBase"), m_dir.path());
        break;
    }
    DataRoot::setRoot(m_dir.path());
}

TestData::~TestData()
{
    DataRoot::setRoot(m_previousRoot);
}

void TestData::write(const QString &name, const QByteArray &bytes) const
{
    {
        QFile f(file(name));
        // If the file cannot be opened nothing is written, but the notices are still taken.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    // The change, made as another program would, is seen by the next read.
    IniCache::takeNotices();
}

QByteArray TestData::read(const QString &name) const
{
    QFile f(file(name));
    // A missing or unreadable file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
