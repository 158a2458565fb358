#include "screen/SlideConverter.h"

#include "base/Timing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {
QString g_program;
QString g_cacheFolder;

QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

// Private to the user: converted decks may hold confidential slides.
bool makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

SlideFileKind SlideFileKindOf(const QString &path)
{
    const QString s = suffixOf(path);
    if (s == QLatin1String("pdf"))
        return SlideFileKind::Pdf;
    if (!SlideImportFilter(path).isEmpty())
        return SlideFileKind::Presentation;
    return SlideFileKind::Unknown;
}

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

QString SlideCacheName(const QString &absolutePath, qint64 size, const QDateTime &modified)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(absolutePath.toUtf8());
    h.addData(QByteArray(1, '\0'));
    h.addData(QByteArray::number(size));
    h.addData(QByteArray(1, '\0'));
    h.addData(QByteArray::number(modified.toMSecsSinceEpoch()));
    return QString::fromLatin1(h.result().toHex()) + QStringLiteral(".pdf");
}

void SlideConverter::setProgram(const QString &program)
{
    g_program = program;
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
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tessaro/slides");
}

SlideConverter::SlideConverter(QObject *parent)
    : QObject(parent)
{
}

SlideConverter::~SlideConverter()
{
    stopProcess();
}

void SlideConverter::convert(const QString &file)
{
    stopProcess();
    const QFileInfo info(file);
    m_source = info.absoluteFilePath();
    const auto later = [this](auto signalEmit) { QTimer::singleShot(0, this, signalEmit); };
    const QString source = m_source;
    if (!info.isFile() || !info.isReadable()) {
        later([this, source] { Q_EMIT failed(source, QStringLiteral("无法读取文件 %1。").arg(source)); });
        return;
    }
    if (SlideFileKindOf(source) == SlideFileKind::Pdf) {
        later([this, source] { Q_EMIT finished(source, source); });
        return;
    }
    if (SlideFileKindOf(source) != SlideFileKind::Presentation) {
        later([this, source] { Q_EMIT failed(source, QStringLiteral("%1 不是演示文稿。").arg(source)); });
        return;
    }
    const QString cache = cacheFolder();
    m_target = cache + QLatin1Char('/') + SlideCacheName(source, info.size(), info.lastModified());
    if (QFileInfo::exists(m_target)) {
        const QString target = m_target;
        later([this, source, target] { Q_EMIT finished(source, target); });
        return;
    }
    const QString soffice = program();
    if (soffice.isEmpty()) {
        later([this, source] {
            Q_EMIT failed(source, QStringLiteral("转换 %1 需要 LibreOffice,请安装软件包 %2。")
                                      .arg(source, packageName()));
        });
        return;
    }
    if (!makePrivateFolder(cache)) {
        later([this, source, cache] { Q_EMIT failed(source, QStringLiteral("无法创建文件夹 %1。").arg(cache)); });
        return;
    }

    m_work = new QTemporaryDir(cache + QStringLiteral("/work-XXXXXX"));
    if (!m_work->isValid()) {
        delete m_work;
        m_work = nullptr;
        later([this, source, cache] { Q_EMIT failed(source, QStringLiteral("无法在 %1 中创建文件夹。").arg(cache)); });
        return;
    }
    // A profile of our own: a running office of the user neither blocks nor
    // receives the conversion. Kept between runs, it makes later starts quicker.
    const QString profile = QUrl::fromLocalFile(cache + QStringLiteral("/profile")).toString();
    // An argument list, never a shell line: the file name reaches the converter
    // as one argument whatever characters it holds, and being absolute it
    // cannot be taken for an option.
    const QStringList args{QStringLiteral("-env:UserInstallation=") + profile,
                           QStringLiteral("--headless"),
                           QStringLiteral("--norestore"),
                           QStringLiteral("--nolockcheck"),
                           QStringLiteral("--infilter=") + SlideImportFilter(source),
                           QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"),
                           QStringLiteral("--outdir"),
                           m_work->path(),
                           source};
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Its own process group, so a stop on time-out also ends the office the
    // launcher started.
    m_process->setChildProcessModifier([] { ::setsid(); });
    connect(m_process, &QProcess::finished, this, &SlideConverter::processEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            fail(QStringLiteral("无法启动 %1:%2").arg(program(), m_process->errorString()));
    });
    m_limit = new QTimer(this);
    m_limit->setObjectName(QStringLiteral("Timer_SlideConvert"));
    m_limit->setSingleShot(true);
    connect(m_limit, &QTimer::timeout, this, &SlideConverter::timedOut);
    m_limit->start(Timing::interval(m_timeLimitMs));
    m_process->start(soffice, args);
}

void SlideConverter::cancel()
{
    stopProcess();
}

void SlideConverter::processEnded()
{
    if (!m_process)
        return;
    const QString output = QString::fromLocal8Bit(m_process->readAll()).trimmed();
    const QString made = m_work->path() + QLatin1Char('/') + QFileInfo(m_source).completeBaseName() + QStringLiteral(".pdf");
    if (m_process->exitStatus() != QProcess::NormalExit || !QFileInfo(made).isFile() || QFileInfo(made).size() == 0) {
        fail(QStringLiteral("LibreOffice 无法转换 %1。%2").arg(m_source, output.isEmpty() ? QString() : QStringLiteral("\n") + output));
        return;
    }
    // Into the cache under a temporary name first: a deck in the cache is
    // always complete.
    const QString partial = m_target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::rename(made, partial) || !QFile::rename(partial, m_target)) {
        QFile::remove(partial);
        fail(QStringLiteral("无法把转换后的幻灯片存入 %1。").arg(cacheFolder()));
        return;
    }
    const QString source = m_source;
    const QString target = m_target;
    stopProcess();
    Q_EMIT finished(source, target);
}

void SlideConverter::timedOut()
{
    fail(QStringLiteral("LibreOffice 未能在限定时间内转换 %1。").arg(m_source));
}

void SlideConverter::fail(const QString &message)
{
    const QString source = m_source;
    stopProcess();
    Q_EMIT failed(source, message);
}

void SlideConverter::stopProcess()
{
    if (m_limit) {
        m_limit->stop();
        m_limit->deleteLater();
        m_limit = nullptr;
    }
    if (m_process) {
        QProcess *p = m_process;
        m_process = nullptr;
        p->disconnect(this);
        if (p->state() != QProcess::NotRunning) {
            const qint64 pid = p->processId();
            if (pid > 0)
                ::kill(-pid_t(pid), SIGKILL);
            p->kill();
            p->waitForFinished(1000);
        }
        p->deleteLater();
    }
    delete m_work;
    m_work = nullptr;
}
