/*
 * Runs the slide helper as a child process and trades requests for small page pictures with it
 * over its standard input and output. Each view keeps at most one waiting wish, and sendNext puts
 * one request in flight at a time, held in m_busy until readPictures has read its header and all
 * its pixels straight into an image; then drawn is emitted and the next request goes out. A reply
 * that matches no request, or a helper slower than the time limit, gets the helper killed.
 * helperEnded then clears the in-flight state, counts a failure and starts a new helper if wishes
 * wait; after three failures none is started again.
 */
#include "screen/SlideSketcher.h"

#include "screen/SlideWire.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcSketch, "tessaro.slides")

// A helper that keeps ending is left alone: the program draws first pictures itself.
constexpr int MaxFailures = 3;
// A small picture takes milliseconds; this is for a helper that hangs, even
// on a machine that is very busy.
constexpr int DefaultTimeLimit = 5000;

// Shared by every sketcher; while it is empty, program() searches beside the application.
QString &namedProgram()
{
    static QString path;
    return path;
}

} // namespace

SlideSketcher::SlideSketcher(QObject *parent)
    : QObject(parent), m_deadline(new QTimer(this))
{
    // Real time, not the program's scaled pauses: it guards another process.
    m_deadline->setObjectName(QStringLiteral("Timer_SlideHelper"));
    m_deadline->setSingleShot(true);
    m_deadline->setInterval(DefaultTimeLimit);
    // The timer runs from each request sent until its reply is whole; killing ends the process,
    // and its finished signal reaches helperEnded, which counts a failure.
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (!m_process)
            return;
        // A reader stuck on a page would hold every later first picture.
        qCWarning(lcSketch) << "the slide helper did not answer in time; it is stopped";
        m_process->kill();
    });
}

SlideSketcher::~SlideSketcher()
{
    if (!m_process)
        return;
    // Disconnected first so that finishing during the wait below does not run helperEnded, which
    // would count a failure and start a new helper.
    m_process->disconnect(this);
    // It holds nothing worth a goodbye.
    m_process->kill();
    m_process->waitForFinished(2000);
}

QString SlideSketcher::program()
{
    if (!namedProgram().isEmpty())
        return namedProgram();
    const QString dir = QCoreApplication::applicationDirPath();
    // Tried in order; canonicalFilePath resolves the "..", and an empty result means no helper was
    // found.
    for (const QString &candidate :
         {dir + QStringLiteral("/tessaro-slides"), dir + QStringLiteral("/../libexec/tessaro/tessaro-slides")}) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isExecutable())
            return file.canonicalFilePath();
    }
    return {};
}

void SlideSketcher::setTimeLimit(int ms)
{
    m_deadline->setInterval(ms);
}

void SlideSketcher::setProgram(const QString &path)
{
    namedProgram() = path;
}

bool SlideSketcher::usable() const
{
    // A running helper counts as usable even past the failure limit; otherwise program() searches
    // the disk on each call.
    return m_process || (m_failures < MaxFailures && !program().isEmpty());
}

bool SlideSketcher::start()
{
    if (m_process)
        return true;
    if (m_failures >= MaxFailures)
        return false;
    const QString helper = program();
    if (helper.isEmpty())
        return false;
    m_process = new QProcess(this);
    m_process->setProgram(helper);
    // The helper's errors go to the program's own error output, keeping its standard output for
    // replies only.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &SlideSketcher::readPictures);
    connect(m_process, &QProcess::finished, this, &SlideSketcher::helperEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A helper that never ran sends no "finished".
        if (error == QProcess::FailedToStart)
            helperEnded();
    });
    // Starting is asynchronous: true is returned before the helper runs, and a failure arrives
    // later through errorOccurred.
    m_process->start(QIODevice::ReadWrite);
    return true;
}

void SlideSketcher::open(quint64 load, const QString &file)
{
    if (start())
        m_process->write(SlideWire::EncodeRequest({load, -1, QSize(0, 0), file}));
}

bool SlideSketcher::want(quintptr view, quint64 load, const QString &file, int page, QSize size)
{
    if (!start())
        return false;
    const Wish wish{view, load, file, page, size};
    // Replacing in place keeps the view's place in the queue; a wish already in flight is not
    // affected.
    const auto older = std::find_if(m_wishes.begin(), m_wishes.end(), [view](const Wish &w) { return w.view == view; });
    if (older != m_wishes.end())
        *older = wish;
    else
        m_wishes.append(wish);
    sendNext();
    return true;
}

void SlideSketcher::sendNext()
{
    // At most one request in flight, so replies come back in the order sent.
    if (m_busy || m_wishes.isEmpty() || !m_process)
        return;
    m_busy = m_wishes.takeFirst();
    m_process->write(SlideWire::EncodeRequest({m_busy->load, m_busy->page, m_busy->size, m_busy->file}));
    m_deadline->start();
}

void SlideSketcher::readPictures()
{
    if (!m_process)
        return;
    for (;;) {
        if (!m_reply) {
            // Nothing is taken until the whole header has arrived.
            if (m_process->bytesAvailable() < SlideWire::HeaderSize)
                return;
            SlideWire::Reply reply;
            const SlideWire::Read read = SlideWire::DecodeReplyHeader(m_process->read(SlideWire::HeaderSize), &reply);
            // A reply with an invalid size is accepted without a picture; any valid size must
            // equal the size asked for.
            const bool ours = read == SlideWire::Read::Done && m_busy && reply.load == m_busy->load
                              && reply.page == m_busy->page
                              && (!reply.size.isValid() || reply.size == m_busy->size);
            if (ours && reply.size.isValid())
                m_picture = QImage(reply.size, QImage::Format_RGB32);
            // The reply's byte count must equal the RGB32 image's, e.g. 160×90 gives 57600, or the
            // stream's position is lost.
            if (!ours || (reply.size.isValid() && m_picture.sizeInBytes() != reply.pictureBytes())) {
                // Nothing after it can be trusted to start where it seems to.
                qCWarning(lcSketch) << "the slide helper sent what nobody asked for; it is stopped";
                m_picture = QImage();
                m_process->kill();
                return;
            }
            m_reply = reply;
            m_got = 0;
        }
        // Straight into the picture: the one copy there is.
        if (m_got < m_reply->pictureBytes()) {
            const qint64 n = m_process->read(reinterpret_cast<char *>(m_picture.bits()) + m_got,
                                             m_reply->pictureBytes() - m_got);
            if (n > 0)
                m_got += n;
            if (m_got < m_reply->pictureBytes())
                return;
        }
        // The state is reset and the next request sent before emitting, so the helper draws while
        // slots run, and a want() from a slot cannot send a second request.
        const Wish wish = *m_busy;
        m_busy.reset();
        m_reply.reset();
        m_deadline->stop();
        const QImage picture = std::exchange(m_picture, QImage());
        sendNext();
        // A reply without a picture drops its wish silently; the loop then goes on to replies
        // already buffered.
        if (!picture.isNull())
            Q_EMIT drawn(wish.view, wish.load, wish.page, wish.size, picture);
    }
}

void SlideSketcher::helperEnded()
{
    if (!m_process)
        return;
    if (m_process->error() == QProcess::FailedToStart)
        qCWarning(lcSketch).noquote() << "the slide helper did not start:" << m_process->errorString();
    else if (m_process->exitStatus() == QProcess::CrashExit)
        qCWarning(lcSketch).noquote() << "the slide helper ended by a signal";
    else
        qCWarning(lcSketch).noquote() << "the slide helper ended with exit code" << m_process->exitCode();
    m_process->disconnect(this);
    // deleteLater, because this can run inside a signal of the process itself.
    m_process->deleteLater();
    m_process = nullptr;
    m_reply.reset();
    m_picture = QImage();
    // The request in flight is dropped, not queued again.
    m_busy.reset();
    m_deadline->stop();
    ++m_failures;
    // A new helper gets no open request; it loads the deck from the file named in the next wish.
    if (!m_wishes.isEmpty() && start())
        sendNext();
}
