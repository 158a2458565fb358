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
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Each read must see the file as it is on disk now, yet parsing a name list on
// every caption would be slow, and on this kind of machine even one system
// call per read costs more than the look-up. So a parsed file is kept per name
// and trusted without asking the system while the kernel's change notices
// (inotify on its folder) report nothing for it. A notice, or a folder that
// cannot be watched, sends the next read to stat(): the parse stays only while
// it shows the very same file (inode, size, change and modification times to
// the nanosecond). File times advance in coarse steps, so a file changed within
// the last moments could change again without its times moving; such a file
// is compared byte for byte until it has aged.
//
// Notices are taken by a small thread, so a change made outside the program is
// seen moments after it was made; writes through this file are seen at once.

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
    QString path;      // as resolved from the data root
    QByteArray native; // the path for the system calls
    QByteArray folder; // its folder and name, as change notices name them
    QByteArray name;
    int watch = -1;     // the folder's watch; -1: none
    bool fresh = false; // watched, and no notice since the last check
    bool racy = true;
    FileId id;
    std::shared_ptr<const Ini::Document> doc; // null: no such file
};

QMutex g_mutex;
QHash<QString, Entry> g_cache; // by the name the caller gave

// Numbered keys of one section as last read, valid while the parse they came
// from is current: a reply handler reads the same 500 names at every poll.
struct Numbered {
    std::shared_ptr<const Ini::Document> doc; // held, so its address names this parse alone
    QStringList values;
};
QHash<QString, Numbered> g_numbered; // by file and section
constexpr qsizetype NumberedKept = 16;
int g_rootGeneration = -1;

// The kernel's change notices for the folders of cached files. Everything here
// runs under g_mutex, on the notice thread as on the callers' threads, so a
// notice read from the kernel is applied before anyone else can ask.
class Notices final
{
    Q_DISABLE_COPY_MOVE(Notices)
public:
    Notices() = default;
    ~Notices()
    {
        if (m_thread.joinable()) {
            const quint64 one = 1;
            (void)!::write(m_stop, &one, sizeof one);
            m_thread.join();
        }
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_stop >= 0)
            ::close(m_stop);
    }

    // The watch of folder; -1 when it cannot be watched.
    int watch(const QByteArray &folder)
    {
        if (!start())
            return -1;
        const auto it = m_folders.constFind(folder);
        if (it != m_folders.constEnd())
            return *it;
        constexpr uint32_t mask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
                                  | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        const int wd = ::inotify_add_watch(m_fd, folder.constData(), mask);
        if (wd >= 0)
            m_folders.insert(folder, wd);
        return wd;
    }

    // Applies every notice the kernel holds now.
    void drain()
    {
        if (m_fd < 0)
            return;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                apply(*e);
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
    }

private:
    bool start()
    {
        if (m_fd >= 0)
            return true;
        if (m_failed)
            return false;
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_stop = ::eventfd(0, EFD_CLOEXEC);
        if (m_fd < 0 || m_stop < 0) {
            m_failed = true;
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
            return false;
        }
        m_thread = std::thread([this] { run(); });
        return true;
    }

    void run()
    {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stop, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents)
                return;
            if (fds[0].revents) {
                const QMutexLocker lock(&g_mutex);
                drain();
            }
        }
    }

    static void forget(const inotify_event &e, bool anyName)
    {
        const QByteArray name(e.name, qsizetype(qstrnlen(e.name, e.len)));
        const bool created = e.mask & (IN_CREATE | IN_MOVED_TO);
        for (Entry &entry : g_cache) {
            if (entry.watch != e.wd)
                continue;
            // A missing file may appear under another letter case.
            if (anyName || entry.name == name || (!entry.doc && created))
                entry.fresh = false;
        }
    }

    void apply(const inotify_event &e)
    {
        if (e.mask & IN_Q_OVERFLOW) {
            for (Entry &entry : g_cache)
                entry.fresh = false;
            return;
        }
        if (e.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
            forget(e, true);
            // The folder's path no longer leads here: watch it afresh.
            for (auto it = m_folders.begin(); it != m_folders.end();) {
                if (*it == e.wd)
                    it = m_folders.erase(it);
                else
                    ++it;
            }
            for (Entry &entry : g_cache) {
                if (entry.watch == e.wd)
                    entry.watch = -1;
            }
            if (!(e.mask & IN_IGNORED))
                ::inotify_rm_watch(m_fd, e.wd);
            return;
        }
        forget(e, e.len == 0);
    }

    int m_fd = -1;
    int m_stop = -1;
    bool m_failed = false;
    QHash<QByteArray, int> m_folders;
    std::thread m_thread;
};

// Declared after the cache: stopped before the cache goes away.
Notices g_notices;

bool isRacy(const FileId &id, qint64 checkedAt)
{
    return std::max(ns(id.mtime), ns(id.ctime)) >= checkedAt - RacyWindowNs;
}

// Another data root (tests, --data) names other files.
void followRoot()
{
    const int generation = DataRoot::generation();
    if (generation != g_rootGeneration) {
        g_cache.clear();
        g_rootGeneration = generation;
    }
}

Entry &entryFor(const QString &file, const QString &path)
{
    if (g_cache.size() >= MaxCachedFiles && !g_cache.contains(file))
        g_cache.clear();
    Entry &e = g_cache[file];
    if (e.path != path || e.native.isEmpty()) {
        e = Entry{};
        e.path = path;
        e.native = QFile::encodeName(path);
        const qsizetype slash = e.native.lastIndexOf('/');
        e.folder = slash > 0 ? e.native.left(slash) : QByteArrayLiteral("/");
        e.name = e.native.mid(slash + 1);
    }
    return e;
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

// A file reached through a link changes in another folder than the one
// watched: it is checked on every read.
bool isLink(const QByteArray &native)
{
    struct stat st{};
    return ::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Brings the entry up to the file on disk.
Load check(Entry &e)
{
    // Watched before looking: a change from here on sends a notice.
    if (e.watch < 0)
        e.watch = g_notices.watch(e.folder);
    e.fresh = e.watch >= 0 && !isLink(e.native);
    struct stat st{};
    const qint64 checkedAt = nowNs();
    if (::stat(e.native.constData(), &st) != 0) {
        const int error = errno;
        e.doc.reset();
        e.id = FileId{};
        return error == ENOENT ? Load::Missing : Load::Failed;
    }
    if (e.doc && !e.racy && e.id == FileId::of(st))
        return Load::Ok;

    QByteArray bytes;
    FileId id;
    const Load load = readFile(e.native, &bytes, &id);
    if (load != Load::Ok) {
        e.doc.reset();
        e.id = FileId{};
        return load;
    }
    if (!e.doc || e.doc->bytes() != bytes)
        e.doc = std::make_shared<const Ini::Document>(std::move(bytes));
    e.id = id;
    e.racy = isRacy(id, checkedAt);
    return Load::Ok;
}

// The current parse of file; null when it is missing. With failed set, the
// file exists but could not be read. A fresh entry answers without a system
// call; a write passes mustCheck, as it edits the file as it is now.
std::shared_ptr<const Ini::Document> current(const QString &file, bool mustCheck, bool *failed = nullptr,
                                             QString *resolved = nullptr)
{
    if (failed)
        *failed = false;
    followRoot();
    const auto it = g_cache.find(file);
    if (it != g_cache.end() && it->fresh && !mustCheck) {
        if (resolved)
            *resolved = it->path;
        return it->doc;
    }
    QString path = DataRoot::path(file);
    Load load = check(entryFor(file, path));
    if (load == Load::Missing) {
        // Renamed, removed, or there now in another letter case.
        const QString again = DataRoot::resolveAgain(file);
        if (again != path) {
            path = again;
            load = check(entryFor(file, path));
        }
    }
    if (resolved)
        *resolved = path;
    if (load == Load::Failed) {
        g_cache.remove(file);
        if (failed)
            *failed = true;
        return {};
    }
    return g_cache.value(file).doc;
}

} // namespace

namespace IniCache {
void clear()
{
    const QMutexLocker lock(&g_mutex);
    g_cache.clear();
    g_numbered.clear();
}

void takeNotices()
{
    const QMutexLocker lock(&g_mutex);
    g_notices.drain();
}

std::shared_ptr<const Ini::Document> snapshot(const QString &file)
{
    const QMutexLocker lock(&g_mutex);
    auto doc = current(file, false);
    return doc ? doc : std::make_shared<const Ini::Document>();
}
} // namespace IniCache

QString ReadIniText(const QString &file, const QString &section, const QString &key)
{
    const QMutexLocker lock(&g_mutex);
    const auto doc = current(file, false);
    return doc ? doc->value(section, key) : QString();
}

QStringList ReadIniNumbered(const QString &file, const QString &section, int count)
{
    count = qMax(0, count);
    const QMutexLocker lock(&g_mutex);
    const auto doc = current(file, false);
    if (!doc) {
        QStringList none;
        none.resize(count);
        return none;
    }
    const QString id = file + QChar(u'\n') + section;
    const auto kept = g_numbered.constFind(id);
    if (kept != g_numbered.cend() && kept->doc == doc && kept->values.size() >= count)
        return kept->values.size() == count ? kept->values : kept->values.first(count);
    QStringList values;
    values.reserve(count);
    for (int n = 1; n <= count; ++n)
        values.append(doc->value(section, QString::number(n)));
    if (g_numbered.size() >= NumberedKept && kept == g_numbered.cend())
        g_numbered.clear();
    g_numbered.insert(id, Numbered{doc, values});
    return values;
}

bool WriteIniText(const QString &file, const QString &section, const QString &key, const QString &value)
{
    const QMutexLocker lock(&g_mutex);
    bool failed = false;
    QString path;
    const auto old = current(file, true, &failed, &path);
    if (failed)
        return false; // a file we cannot read must not be replaced by a guess
    auto doc = std::make_shared<Ini::Document>(old ? *old : Ini::Document());
    if (!doc->setValue(section, key, value))
        return false;
    if (old && doc->bytes() == old->bytes())
        return true;

    // Other names for the same file look again.
    for (Entry &e : g_cache) {
        if (e.path == path)
            e.fresh = false;
    }
    const qint64 checkedAt = nowNs();
    if (!AtomicWrite::write(path, doc->bytes())) {
        g_cache.remove(file);
        return false;
    }
    Entry &e = entryFor(file, path);
    struct stat st{};
    if (::stat(e.native.constData(), &st) == 0) {
        e.id = FileId::of(st);
        e.racy = isRacy(e.id, checkedAt);
        e.doc = std::move(doc);
        if (e.watch < 0)
            e.watch = g_notices.watch(e.folder);
        e.fresh = e.watch >= 0 && !isLink(e.native);
    } else {
        g_cache.remove(file);
    }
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
