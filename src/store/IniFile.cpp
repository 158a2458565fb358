#include "store/IniFile.h"

#include "base/AtomicWrite.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "store/IniDocument.h"
#include "store/SettingRanges.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QFileInfo>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Each read must see the file as it is on disk now, yet parsing a name list on
// every caption would be slow. So a parsed file is kept per path and trusted
// only while stat() shows the very same file: same inode, size, change and
// modification times to the nanosecond. File times advance in coarse steps, so
// a file changed within the last moments could change again without its times
// moving; such a file is compared byte for byte until it has aged.

namespace {

// Longer than any file system's time step we expect (FAT keeps 2 s).
constexpr qint64 RacyWindowNs = 2'000'000'000;
constexpr int MaxCachedFiles = 16;

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{};
    timespec ctime{};

    static FileId of(const struct stat &st)
    {
        return FileId{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const FileId &o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec
               && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec
               && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

qint64 ns(const timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return ns(t);
}

struct Entry {
    QByteArray native; // the path for the system calls
    FileId id;
    bool racy = true;
    std::shared_ptr<const Ini::Document> doc;
};

QMutex g_mutex;
QHash<QString, Entry> g_cache;

bool isRacy(const FileId &id, qint64 checkedAt)
{
    return std::max(ns(id.mtime), ns(id.ctime)) >= checkedAt - RacyWindowNs;
}

void remember(const QString &path, const QByteArray &native, const FileId &id, qint64 checkedAt,
              std::shared_ptr<const Ini::Document> doc)
{
    if (g_cache.size() >= MaxCachedFiles && !g_cache.contains(path))
        g_cache.clear();
    g_cache.insert(path, Entry{native, id, isRacy(id, checkedAt), std::move(doc)});
}

enum class Load { Ok, Missing, Failed };

// Reads the whole file through one descriptor, so the identity belongs to the
// bytes read.
Load readFile(const QByteArray &nativePath, QByteArray *bytes, FileId *id)
{
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Load::Missing : Load::Failed;
    struct stat st{};
    Load result = Load::Failed;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes->resize(qsizetype(st.st_size));
        qsizetype got = 0;
        for (;;) {
            if (got == bytes->size())
                bytes->resize(got + 4096); // grew since fstat
            const ssize_t n = ::read(fd, bytes->data() + got, size_t(bytes->size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            if (n == 0) {
                bytes->resize(got);
                *id = FileId::of(st);
                result = Load::Ok;
                break;
            }
            got += n;
        }
    }
    ::close(fd);
    return result;
}

// The current parse of the file at path; null when it is missing. With
// failed set, the file exists but could not be read.
std::shared_ptr<const Ini::Document> current(const QString &path, bool *failed = nullptr)
{
    if (failed)
        *failed = false;
    const auto it = g_cache.constFind(path);
    const QByteArray native = it != g_cache.constEnd() ? it->native : QFile::encodeName(path);
    struct stat st{};
    const qint64 checkedAt = nowNs();
    if (::stat(native.constData(), &st) != 0) {
        const int error = errno;
        g_cache.remove(path);
        if (failed)
            *failed = error != ENOENT;
        return {};
    }
    if (it != g_cache.constEnd() && !it->racy && it->id == FileId::of(st))
        return it->doc;

    QByteArray bytes;
    FileId id;
    const Load load = readFile(native, &bytes, &id);
    if (load != Load::Ok) {
        g_cache.remove(path);
        if (failed)
            *failed = load == Load::Failed;
        return {};
    }
    std::shared_ptr<const Ini::Document> doc;
    const auto again = g_cache.constFind(path);
    if (again != g_cache.constEnd() && again->doc->bytes() == bytes)
        doc = again->doc;
    else
        doc = std::make_shared<const Ini::Document>(std::move(bytes));
    remember(path, native, id, checkedAt, doc);
    return doc;
}

} // namespace

namespace IniCache {
void clear()
{
    const QMutexLocker lock(&g_mutex);
    g_cache.clear();
}
} // namespace IniCache

QString ReadIniText(const QString &file, const QString &section, const QString &key)
{
    const QString path = DataRoot::path(file);
    const QMutexLocker lock(&g_mutex);
    const auto doc = current(path);
    return doc ? doc->value(section, key) : QString();
}

QStringList ReadIniTexts(const QString &file, const QString &section, const QStringList &keys)
{
    const QString path = DataRoot::path(file);
    const QMutexLocker lock(&g_mutex);
    const auto doc = current(path);
    QStringList values;
    values.reserve(keys.size());
    for (const QString &key : keys)
        values.append(doc ? doc->value(section, key) : QString());
    return values;
}

bool WriteIniText(const QString &file, const QString &section, const QString &key, const QString &value)
{
    const QString path = DataRoot::path(file);
    const QMutexLocker lock(&g_mutex);
    bool failed = false;
    const auto old = current(path, &failed);
    if (failed)
        return false; // a file we cannot read must not be replaced by a guess
    auto doc = std::make_shared<Ini::Document>(old ? *old : Ini::Document());
    if (!doc->setValue(section, key, value))
        return false;
    if (old && doc->bytes() == old->bytes())
        return true;

    const qint64 checkedAt = nowNs();
    if (!AtomicWrite::write(path, doc->bytes())) {
        g_cache.remove(path);
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    if (::stat(native.constData(), &st) == 0)
        remember(path, native, FileId::of(st), checkedAt, std::move(doc));
    else
        g_cache.remove(path);
    return true;
}

QString ReadLangText(const QString &section, const QString &key)
{
    const QString name = ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"));
    if (name.isEmpty())
        return {};
    return ReadIniText(name, section, key);
}

QString ReadLangTextOr(const QString &section, const QString &key, const QString &builtIn)
{
    const QString text = ReadLangText(section, key);
    return text.isEmpty() ? builtIn : text;
}

QString NotANumberMessage(const QString &file, const QString &section, const QString &key, const QString &value)
{
    return ReadLangTextOr(QStringLiteral("Public"), QStringLiteral("MsgSetNotNumber"),
                          QStringLiteral("设置文件 %3 的 [%2] 段中, %1 的值 \"%4\" 不是整数, 请修改。"))
        .arg(key, section, QDir::toNativeSeparators(DataRoot::path(file)), value);
}

int ReadIniNumber(const QString &file, const QString &section, const QString &key)
{
    const QString value = ReadIniText(file, section, key);
    int n = 0;
    if (!TryStrToInt(value, &n))
        throw ConversionError(NotANumberMessage(file, section, key, value));
    // Outside its sane range a number is as wrong as none: never a wrapped count.
    if (file.compare(Files::Settings, Qt::CaseInsensitive) == 0
        && section.compare(QLatin1String("SysSet"), Qt::CaseInsensitive) == 0) {
        if (const auto range = SettingRanges::Of(key); range && (n < range->min || n > range->max))
            throw ConversionError(ReadLangTextOr(QStringLiteral("Public"), QStringLiteral("MsgSetOutOfRange"),
                                                 QStringLiteral("设置文件 %3 的 [%2] 段中, %1 的值 \"%4\" 超出范围"
                                                                " (%5 至 %6), 请修改。"))
                                      .arg(key, section, QDir::toNativeSeparators(DataRoot::path(file)), value)
                                      .arg(range->min)
                                      .arg(range->max));
    }
    return n;
}

bool LanguageFileFound()
{
    const QString name = ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"));
    return !name.isEmpty() && QFileInfo(DataRoot::path(name)).isFile();
}
