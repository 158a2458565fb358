#include "base/DataRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString g_root;

bool folderWritable(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open();
}

// Copies what the user copy lacks; never overwrites a file the user has.
void seedCopy(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = to + QLatin1Char('/') + rel;
        if (QFileInfo::exists(dst))
            continue;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::copy(src, dst);
        QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}
} // namespace

namespace DataRoot {

QString init(const QString &appDir)
{
    const QString shipped = QDir(appDir).absoluteFilePath(QStringLiteral("DataBase"));
    if (QFileInfo(shipped).isDir() && folderWritable(shipped)) {
        g_root = shipped;
        return g_root;
    }
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                         + QStringLiteral("/DataBase");
    if (QFileInfo(shipped).isDir())
        seedCopy(shipped, user);
    else
        QDir().mkpath(user);
    g_root = user;
    return g_root;
}

void setRoot(const QString &folder)
{
    g_root = QDir(folder).absolutePath();
}

QString root()
{
    return g_root;
}

QString path(const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1String("./")))
        rel.remove(0, 2);
    if (rel.startsWith(QLatin1String("DataBase/"), Qt::CaseInsensitive))
        rel.remove(0, 9);
    return g_root + QLatin1Char('/') + rel;
}

} // namespace DataRoot
