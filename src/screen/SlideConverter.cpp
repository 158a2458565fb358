/*
 * Converts presentation files to PDF by running LibreOffice headless inside bubblewrap, and keeps
 * each result in a private cache keyed by the source's path, size and modification time. convert()
 * checks the file, its kind, the cache and both programs, prepares the cache, a kept profile with
 * macros off and a temporary work folder, then starts one sandboxed process together with a
 * single-shot time-limit timer. processEnded() moves the produced PDF into the cache and emits
 * finished; time-outs, start failures and bad output go through fail(). stopProcess() tears down
 * timer, process group and work folder, and every path out of a conversion runs it. The program,
 * sandbox and cache settings are file-wide and shared by all converters.
 */
#include "screen/SlideConverter.h"

#include "base/Timing.h"
#include "store/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSlides, "tessaro.slides")

namespace {
// Empty means soffice is looked up on PATH; shared by every converter.
QString g_program;
// Empty means bwrap is looked up on PATH.
QString g_sandbox;
// Empty means the folder under the user's generic cache location.
QString g_cacheFolder;

// Scripts in a deck never run, whatever the deck asks for.
const QByteArray MacrosOff =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"MacroSecurityLevel\""
    " oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"DisableMacrosExecution\""
    " oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "</oor:items>\n";

// The profile's settings keep macros off; LibreOffice adds its own entries
// to the file, which are kept as long as ours are there.
bool writeMacrosOff(const QString &profile)
{
    const QString folder = profile + QStringLiteral("/user");
    const QString file = folder + QStringLiteral("/registrymodifications.xcu");
    QFile current(file);
    // A file that already holds both entries is left alone, with whatever LibreOffice added;
    // otherwise it is replaced by only our two entries.
    if (current.open(QIODevice::ReadOnly)) {
        const QByteArray text = current.readAll();
        if (text.contains("\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value>")
            && text.contains("\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value>"))
            return true;
    }
    // The user folder does not exist before the profile's first use.
    if (!QDir().mkpath(folder))
        return false;
    QFile out(file);
    // A short write counts as failure, so convert() reports the folder instead of running with a
    // partial settings file.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(MacrosOff) == MacrosOff.size();
}

// Where a path really is, so that a bind inside the sandbox finds it.
QString realPath(const QString &path)
{
    // canonicalFilePath() is empty for a path that does not exist, so the absolute path is used
    // then; a symlinked folder resolves to its target.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

QString suffixOf(const QString &path)
{
    // Lower-cased, so "Talk.PPTX" and "talk.pptx" are the same kind.
    return QFileInfo(path).suffix().toLower();
}

// Private to the user: converted decks may hold confidential slides.
bool makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // Owner read, write and search only.
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

// Presentations are exactly the suffixes with an import filter, so the two functions cannot
// disagree.
SlideFileKind SlideFileKindOf(const QString &path)
{
    const QString s = suffixOf(path);
    if (s == QLatin1String("pdf"))
        return SlideFileKind::Pdf;
    if (!SlideImportFilter(path).isEmpty())
        return SlideFileKind::Presentation;
    return SlideFileKind::Unknown;
}

// Empty for pdf and any unknown suffix.
QString SlideImportFilter(const QString &path)
{
    const QString s = suffixOf(path);
    if (s == QLatin1String("ppt") || s == QLatin1String("pps"))
        return QStringLiteral("MS PowerPoint 97");
    if (s == QLatin1String("pptx") || s == QLatin1String("ppsx"))
        return QStringLiteral("Impress MS PowerPoint 2007 XML");
    if (s == QLatin1String("odp"))
        return QStringLiteral("impress8");
    if (s == QLatin1String("fodp"))
        return QStringLiteral("OpenDocument Presentation Flat XML");
    return {};
}

// NUL bytes separate the fields, so path "a1" with size 23 cannot hash like "a12" with size 3; the
// name is 64 hex digits plus ".pdf".
QString SlideCacheName(const QString &absolutePath, qint64 size, const QDateTime &modified)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Decks converted before the sandbox are not taken from the cache.
    h.addData(QByteArrayLiteral("sandboxed\0"));
    h.addData(absolutePath.toUtf8());
    h.addData(QByteArray(1, '\0'));
    h.addData(QByteArray::number(size));
    h.addData(QByteArray(1, '\0'));
    h.addData(QByteArray::number(modified.toMSecsSinceEpoch()));
    return QString::fromLatin1(h.result().toHex()) + QStringLiteral(".pdf");
}

QString SlideText(const char *key, const QString &builtIn, const QStringList &args)
{
    const QString text = ReadLangTextOr(QStringLiteral("PagScrn"), QString::fromLatin1(key), builtIn);
    // One pass, so that a "%2" inside a file name stays as it is.
    QString out;
    QList<bool> used(args.size(), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only one digit is read: "%10" becomes argument 1 followed by "0", and "%0" or a "%" at
        // the end stay literal because n is then 0 or -1.
        const qsizetype n = i + 1 < text.size() ? text.at(i + 1).digitValue() : -1;
        if (text.at(i) == QLatin1Char('%') && n >= 1 && n <= args.size()) {
            out += args.at(n - 1);
            used[n - 1] = true;
            // Skips the digit just consumed.
            ++i;
        } else {
            out += text.at(i);
        }
    }
    // With text "Cannot read." and args {"/a/x.ppt"}, the result is "Cannot read. /a/x.ppt".
    for (qsizetype i = 0; i < args.size(); ++i)
        if (!used.at(i))
            out += QLatin1Char(' ') + args.at(i);
    return out;
}

void SlideConverter::setProgram(const QString &program)
{
    g_program = program;
}

void SlideConverter::setSandboxProgram(const QString &program)
{
    g_sandbox = program;
}

QString SlideConverter::sandboxProgram()
{
    // A configured path that is not executable gives empty, which makes convert() fail with the
    // sandbox message rather than fall back to PATH.
    if (!g_sandbox.isEmpty())
        return QFileInfo(g_sandbox).isExecutable() ? g_sandbox : QString();
    return QStandardPaths::findExecutable(QStringLiteral("bwrap"));
}

QStringList SlideConverter::SandboxArguments(const QStringList &readable, const QStringList &writable)
{
    // No network, no view of other processes, no way back to the terminal.
    QStringList a{QStringLiteral("--unshare-all"), QStringLiteral("--die-with-parent"), QStringLiteral("--new-session"),
                  QStringLiteral("--cap-drop"), QStringLiteral("ALL"), QStringLiteral("--clearenv")};
    // The system, read-only: programs and libraries, and of /etc only what
    // the office and its fonts need.
    a << QStringLiteral("--ro-bind") << QStringLiteral("/usr") << QStringLiteral("/usr");
    // On systems where these are symlinks into /usr the link is recreated inside; real folders are
    // bound read-only and missing ones are skipped.
    for (const char *top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        const QString path = QString::fromLatin1(top);
        const QFileInfo info(path);
        if (info.isSymLink())
            a << QStringLiteral("--symlink") << info.symLinkTarget() << path;
        else if (info.isDir())
            a << QStringLiteral("--ro-bind") << path << path;
    }
    // --ro-bind-try skips paths that do not exist on this system.
    for (const char *system : {"/opt", "/etc/fonts", "/etc/ld.so.cache", "/etc/libreoffice", "/etc/alternatives",
                               "/etc/localtime", "/var/cache/fontconfig"})
        a << QStringLiteral("--ro-bind-try") << QString::fromLatin1(system) << QString::fromLatin1(system);
    // A fresh /proc, a minimal /dev and an empty /tmp that also serves as home and working folder
    // below.
    a << QStringLiteral("--proc") << QStringLiteral("/proc") << QStringLiteral("--dev") << QStringLiteral("/dev")
      << QStringLiteral("--tmpfs") << QStringLiteral("/tmp");
    // Each folder appears at its own path, so the paths handed to soffice mean the same inside the
    // sandbox.
    for (const QString &folder : readable)
        a << QStringLiteral("--ro-bind") << folder << folder;
    for (const QString &folder : writable)
        a << QStringLiteral("--bind") << folder << folder;
    // --clearenv leaves only the variables set here; LANG is carried over, C.UTF-8 when the caller
    // has none.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    a << QStringLiteral("--setenv") << QStringLiteral("PATH") << QStringLiteral("/usr/bin:/bin")
      << QStringLiteral("--setenv") << QStringLiteral("HOME") << QStringLiteral("/tmp")
      << QStringLiteral("--setenv") << QStringLiteral("TMPDIR") << QStringLiteral("/tmp")
      << QStringLiteral("--setenv") << QStringLiteral("LANG") << env.value(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"))
      << QStringLiteral("--chdir") << QStringLiteral("/tmp");
    return a;
}

QString SlideConverter::program()
{
    if (!g_program.isEmpty())
        return QFileInfo(g_program).isExecutable() ? g_program : QString();
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

void SlideConverter::setCacheFolder(const QString &folder)
{
    g_cacheFolder = folder;
}

QString SlideConverter::cacheFolder()
{
    if (!g_cacheFolder.isEmpty())
        return g_cacheFolder;
    // The default is used as given; convert() creates it when needed.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tessaro/slides");
}

SlideConverter::SlideConverter(QObject *parent)
    : QObject(parent)
{
}

SlideConverter::~SlideConverter()
{
    // A running conversion is killed and its work folder removed, with no signal emitted.
    stopProcess();
}

void SlideConverter::convert(const QString &file)
{
    // The previous run is disconnected before it is killed, so it emits nothing for the old file.
    stopProcess();
    const QFileInfo info(file);
    m_source = info.absoluteFilePath();
    // Every early outcome is posted with a zero-delay timer so it reaches the caller after
    // convert() returns; with this as context it is dropped if the converter is destroyed first.
    const auto later = [this](auto signalEmit) { QTimer::singleShot(0, this, signalEmit); };
    // A copy, because a later convert() can change m_source before the posted emit runs.
    const QString source = m_source;
    if (!info.isFile() || !info.isReadable()) {
        later([this, source] {
            Q_EMIT failed(source, SlideText("MsgSlideUnreadable", QStringLiteral("无法读取文件 %1。"), {source}));
        });
        return;
    }
    // A PDF is handed back unchanged, as both source and result.
    if (SlideFileKindOf(source) == SlideFileKind::Pdf) {
        later([this, source] { Q_EMIT finished(source, source); });
        return;
    }
    if (SlideFileKindOf(source) != SlideFileKind::Presentation) {
        later([this, source] {
            Q_EMIT failed(source, SlideText("MsgSlideNotDeck", QStringLiteral("%1 不是演示文稿。"), {source}));
        });
        return;
    }
    const QString cache = cacheFolder();
    m_target = cache + QLatin1Char('/') + SlideCacheName(source, info.size(), info.lastModified());
    // A file under this name is trusted as complete because processEnded() only renames finished
    // output to it.
    if (QFileInfo::exists(m_target)) {
        const QString target = m_target;
        later([this, source, target] { Q_EMIT finished(source, target); });
        return;
    }
    const QString soffice = program();
    if (soffice.isEmpty()) {
        later([this, source] {
            Q_EMIT failed(source, SlideText("MsgSlideNeedOffice", QStringLiteral("转换 %1 需要 LibreOffice,请安装软件包 %2。"),
                                            {source, packageName()}));
        });
        return;
    }
    const QString sandbox = sandboxProgram();
    if (sandbox.isEmpty()) {
        later([this, source] {
            Q_EMIT failed(source, SlideText("MsgSlideNeedSandbox",
                                            QStringLiteral("转换 %1 需要在隔离环境中运行 LibreOffice,请安装软件包 %2。"),
                                            {source, sandboxPackageName()}));
        });
        return;
    }
    const QString profileFolder = cache + QStringLiteral("/profile");
    // Cache, profile and macro settings in that order; any failure is reported as the cache
    // folder.
    if (!makePrivateFolder(cache) || !makePrivateFolder(profileFolder) || !writeMacrosOff(profileFolder)) {
        later([this, source, cache] {
            Q_EMIT failed(source, SlideText("MsgSlideNoFolder", QStringLiteral("无法创建文件夹 %1。"), {cache}));
        });
        return;
    }

    // The work folder sits inside the private cache and is removed with m_work in stopProcess().
    m_work = new QTemporaryDir(cache + QStringLiteral("/work-XXXXXX"));
    if (!m_work->isValid()) {
        delete m_work;
        m_work = nullptr;
        later([this, source, cache] {
            Q_EMIT failed(source, SlideText("MsgSlideNoFolder", QStringLiteral("无法创建文件夹 %1。"), {cache}));
        });
        return;
    }
    // The deck as the file system names it: the sandbox shows its folder
    // under that name and nothing beside it.
    const QString deck = realPath(source);
    const QString work = realPath(m_work->path());
    const QString profile = realPath(profileFolder);
    // Only the deck's folder is readable, not the deck's neighbours' parents.
    QStringList readable{QFileInfo(deck).absolutePath()};
    const QString programFolder = QFileInfo(realPath(soffice)).absolutePath();
    // A converter outside /usr and /opt, such as one under the home folder, needs both its real
    // folder and the folder its link lies in bound.
    if (!programFolder.startsWith(QLatin1String("/usr/")) && !programFolder.startsWith(QLatin1String("/opt/")))
        readable << programFolder << QFileInfo(soffice).absolutePath();
    // An argument list, never a shell line: the file name reaches the converter
    // as one argument whatever characters it holds, and being absolute it
    // cannot be taken for an option.
    QStringList args = SandboxArguments(readable, {work, profile});
    // A profile of our own: a running office of the user neither blocks nor
    // receives the conversion. Kept between runs, it makes later starts quicker.
    args << QStringLiteral("--") << soffice << QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString()
         << QStringLiteral("--headless") << QStringLiteral("--norestore") << QStringLiteral("--nolockcheck")
         << QStringLiteral("--infilter=") + SlideImportFilter(source) << QStringLiteral("--convert-to")
         << QStringLiteral("pdf") << QStringLiteral("--outdir") << work << deck;
    // Merged, so processEnded() reads stdout and stderr with one readAll().
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Its own process group, so a stop on time-out also ends the office the
    // launcher started.
    m_process->setChildProcessModifier([] { ::setsid(); });
    connect(m_process, &QProcess::finished, this, &SlideConverter::processEnded);
    // Only a failed start is handled here; a crash arrives through finished with a non-normal exit
    // status.
    connect(m_process, &QProcess::errorOccurred, this, [this, sandbox](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        qCWarning(lcSlides).noquote() << sandbox << m_process->errorString();
        fail(SlideText("MsgSlideSandboxFailed", QStringLiteral("无法建立 LibreOffice 的隔离环境,%1 未转换。"), {m_source}));
    });
    m_limit = new QTimer(this);
    m_limit->setObjectName(QStringLiteral("Timer_SlideConvert"));
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, &SlideConverter::timedOut);
    // Timing::interval turns the nominal limit into the actual one; the default nominal limit is
    // 120000 ms.
    m_limit->start(Timing::interval(m_timeLimitMs));
    m_process->start(sandbox, args);
}

void SlideConverter::cancel()
{
    stopProcess();
}

void SlideConverter::processEnded()
{
    // stopProcess() nulls and disconnects the process, so a late finished does nothing.
    if (!m_process)
        return;
    // The office's own words are for the log; the operator gets ours.
    const QString output = QString::fromLocal8Bit(m_process->readAll()).trimmed();
    if (!output.isEmpty())
        qCInfo(lcSlides).noquote() << m_source << output;
    // LibreOffice names its output after the deck's complete base name: "/d/My.Talk.pptx" gives
    // "My.Talk.pdf" in the work folder.
    const QString made = m_work->path() + QLatin1Char('/') + QFileInfo(realPath(m_source)).completeBaseName()
                         + QStringLiteral(".pdf");
    // The exit code is not checked; a normal exit counts as success only if a non-empty PDF
    // exists.
    if (m_process->exitStatus() != QProcess::NormalExit || !QFileInfo(made).isFile() || QFileInfo(made).size() == 0) {
        qCWarning(lcSlides).noquote() << "conversion failed:" << m_source << output;
        // bubblewrap names itself when it cannot make the sandbox.
        if (output.startsWith(QLatin1String("bwrap:")))
            fail(SlideText("MsgSlideSandboxFailed", QStringLiteral("无法建立 LibreOffice 的隔离环境,%1 未转换。"), {m_source}));
        else
            fail(SlideText("MsgSlideConvertFailed", QStringLiteral("LibreOffice 无法转换 %1。"), {m_source}));
        return;
    }
    // Into the cache under a temporary name first: a deck in the cache is
    // always complete.
    const QString partial = m_target + QStringLiteral(".part");
    // Clears a partial file left by an interrupted earlier run.
    QFile::remove(partial);
    // QFile::rename fails when the target exists, so an existing cache file is never overwritten;
    // the partial is then removed.
    if (!QFile::rename(made, partial) || !QFile::rename(partial, m_target)) {
        QFile::remove(partial);
        fail(SlideText("MsgSlideStoreFailed", QStringLiteral("无法把转换后的幻灯片存入 %1。"), {cacheFolder()}));
        return;
    }
    // Copied before stopProcess(), which deletes the work folder and may be followed by another
    // convert() from a finished handler.
    const QString source = m_source;
    const QString target = m_target;
    stopProcess();
    Q_EMIT finished(source, target);
}

void SlideConverter::timedOut()
{
    // fail() kills the whole process group, including the office the launcher started.
    fail(SlideText("MsgSlideTimeOut", QStringLiteral("LibreOffice 未能在限定时间内转换 %1。"), {m_source}));
}

void SlideConverter::fail(const QString &message)
{
    // Copied because stopProcess() runs before the signal, leaving the converter idle when
    // failed() is received.
    const QString source = m_source;
    stopProcess();
    Q_EMIT failed(source, message);
}

void SlideConverter::stopProcess()
{
    // deleteLater, since this can run inside the timer's own timeout slot.
    if (m_limit) {
        m_limit->stop();
        m_limit->deleteLater();
        m_limit = nullptr;
    }
    if (m_process) {
        QProcess *p = m_process;
        m_process = nullptr;
        // Disconnected first, so the finished and error signals caused by the kill below reach
        // neither processEnded() nor fail().
        p->disconnect(this);
        if (p->state() != QProcess::NotRunning) {
            const qint64 pid = p->processId();
            if (pid > 0)
                ::kill(-pid_t(pid), SIGKILL);
            p->kill();
            // Waits at most one second for the child to be reaped.
            p->waitForFinished(1000);
        }
        // deleteLater, since this can run inside one of the process's own signal handlers.
        p->deleteLater();
    }
    // Deleting the QTemporaryDir removes the work folder with anything still in it.
    delete m_work;
    m_work = nullptr;
}
