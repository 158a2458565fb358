#include "base/DataRoot.h"

#include "base/AtomicWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <atomic>
#include <optional>
#include <unistd.h>

namespace {
QString g_root;
std::atomic<int> g_generation{0};
// Names resolved once: looking each one up again costs a system call per
// settings read. Only names found on disk are kept, so a file that appears
// later (in any letter case) is still found.
QMutex g_namesMutex;
QHash<QString, QString> g_names;

void rootChanged()
{
    const QMutexLocker lock(&g_namesMutex);
    g_names.clear();
    g_generation.fetch_add(1, std::memory_order_release);
}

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
// The old platform's file names ignore letter case ("english.lng" is
// English.lng): a name missing as written is looked up that way, part by part.
std::optional<QString> resolveIgnoringCase(const QString &relative)
{
    QString at = g_root;
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return std::nullopt; // only names inside the data folder
        const QString direct = at + QLatin1Char('/') + part;
        if (QFileInfo::exists(direct)) {
            at = direct;
            continue;
        }
        QString found;
        const QStringList entries = QDir(at).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString &entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty())
            return std::nullopt;
        at += QLatin1Char('/') + found;
    }
    return at;
}
} // namespace

namespace DataRoot {

QString shippedFolder(const QString &appDir)
{
    const QDir dir(appDir);
    const QString beside = dir.absoluteFilePath(QStringLiteral("DataBase"));
    if (QFileInfo(beside).isDir())
        return beside;
    const QString installed = QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("../share/tessaro/DataBase")));
    if (QFileInfo(installed).isDir())
        return installed;
    return {};
}

QString init(const QString &appDir)
{
    const QString beside = QDir(appDir).absoluteFilePath(QStringLiteral("DataBase"));
    // Only the folder beside the program is used in place; an installed
    // template stays as shipped even for a user who could write it (root).
    if (QFileInfo(beside).isDir() && folderWritable(beside)) {
        g_root = beside;
        rootChanged();
        removeStaleTemporaries();
        return g_root;
    }
    const QString shipped = shippedFolder(appDir);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                         + QStringLiteral("/DataBase");
    if (!shipped.isEmpty())
        seedCopy(shipped, user);
    else
        QDir().mkpath(user);
    // The database beside the settings holds the password hashes: private.
    QFile::setPermissions(user, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    g_root = user;
    rootChanged();
    removeStaleTemporaries();
    return g_root;
}

bool initAt(const QString &folder, const QString &appDir, QString *error)
{
    const QString target = QDir(folder).absolutePath();
    if (!QDir().mkpath(target)) {
        *error = QStringLiteral("%1: cannot make the folder").arg(target);
        return false;
    }
    if (!folderWritable(target)) {
        *error = QStringLiteral("%1: cannot write in the folder").arg(target);
        return false;
    }
    const QString shipped = shippedFolder(appDir);
    if (!shipped.isEmpty() && QDir(shipped).absolutePath() != target)
        seedCopy(shipped, target);
    g_root = target;
    rootChanged();
    removeStaleTemporaries();
    return true;
}

int removeStaleTemporaries()
{
    // A settings write killed half-way leaves its temporary beside the file;
    // nothing else would ever remove it. Only names with the program's mark:
    // "ChSet.mdb.backup" is the operator's.
    const QDir dir(g_root);
    int removed = 0;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (AtomicWrite::isTemporaryName(name) && QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

void setRoot(const QString &folder)
{
    g_root = QDir(folder).absolutePath();
    rootChanged();
}

int generation()
{
    return g_generation.load(std::memory_order_acquire);
}

QString root()
{
    return g_root;
}

namespace {
// Resolves afresh; found tells whether a file or folder of that name is there.
QString resolve(const QString &relative, bool *found)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1String("./")))
        rel.remove(0, 2);
    if (rel.startsWith(QLatin1String("DataBase/"), Qt::CaseInsensitive))
        rel.remove(0, 9);
    const QString exact = g_root + QLatin1Char('/') + rel;
    if (rel.isEmpty() || ::access(QFile::encodeName(exact).constData(), F_OK) == 0) {
        *found = true;
        return exact;
    }
    const std::optional<QString> other = resolveIgnoringCase(rel);
    *found = other.has_value();
    return other.value_or(exact);
}

QString resolveAndKeep(const QString &relative)
{
    bool found = false;
    const QString resolved = resolve(relative, &found);
    if (found)
        g_names.insert(relative, resolved);
    return resolved;
}
} // namespace

QString path(const QString &relative)
{
    const QMutexLocker lock(&g_namesMutex);
    const auto it = g_names.constFind(relative);
    if (it != g_names.constEnd())
        return *it;
    return resolveAndKeep(relative);
}

QString resolveAgain(const QString &relative)
{
    const QMutexLocker lock(&g_namesMutex);
    g_names.remove(relative);
    return resolveAndKeep(relative);
}

} // namespace DataRoot
