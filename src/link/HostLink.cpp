/*
 * Sends frames to the host through an OperationQueue that lets one tagged operation wait for its
 * reply at a time and holds the rest in order. Each received chunk is copied into the fixed reply
 * buffer and passed, by the tag of the operation that owns it, to the matching handler hook.
 * afterChange runs after each change to the queue: it advances the queue and re-arms the
 * single-shot timer at its deadline, and expiry runs the operation's time-out callback. In test
 * mode no frame is written.
 */
#include "link/HostLink.h"

#include "base/Dialogs.h"
#include "base/Timing.h"
#include "link/PortNames.h"
#include "store/IniFile.h"

#include <QLoggingCategory>
#include <cstring>

Q_LOGGING_CATEGORY(lcLink, "tessaro.link")

namespace {
constexpr int TwoPartPauseMs = 500;
// Taken after every open attempt, successful or not.
constexpr int AfterOpenPauseMs = 5;

// Every tag whose reply goes to the ballot result handler; Vote_Brush is the stop tag of an
// automatically refreshed vote.
bool IsBallotTag(const QString &tag)
{
    return tag == Tag::VoteStop || tag == Tag::MarkStop || tag == Tag::ThreeOneStop
        || tag == Tag::ThreeMuchStop || tag == Tag::Vote_Brush || tag == Tag::FiveOneStop
        || tag == Tag::FiveMuchStop || tag == Tag::PingYiStop;
}

template<typename F, typename... Args>
void Call(const F &hook, Args... args)
{
    // An unset hook makes the chunk a no-op, while its operation still ends.
    if (hook)
        hook(args...);
}
} // namespace

HostLink::HostLink(SharedState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_replyBuffer(ReplyBufferSize, '\0')
    , m_queue([this](const Operation &op) { startOperation(op); })
{
    // The clock behind now(): queue times and deadlines are milliseconds since construction.
    m_clock.start();
    m_timeout.setSingleShot(true);
    // Precise, so a time-out is not coarsened away from the queue's deadline.
    m_timeout.setTimerType(Qt::PreciseTimer);
    connect(&m_timeout, &QTimer::timeout, this, &HostLink::onTimeout);
    connect(&m_serial, &SerialLink::chunkReceived, this, &HostLink::SPCommReceiveData);
    connect(&m_serial, &SerialLink::linkLost, this, &HostLink::onLinkLost);
}

QString HostLink::OperationTag() const
{
    if (const Operation *w = m_queue.waiting())
        return w->tag;
    if (const Operation *late = m_queue.late())
        return late->tag;
    if (!m_queue.streamTag().isEmpty())
        return m_queue.streamTag();
    return Tag::DoNothing;
}

bool HostLink::Pending(quint64 id) const
{
    // Request returns 0 for refused frames, so id 0 is never pending.
    return id != 0 && m_queue.pending(id);
}

bool HostLink::refused(const QList<CommandPair> &frames)
{
    // Once the host is ready, or in test mode, nothing is refused.
    if (m_state.HostReady || RunModel == RunModelName::TestModel)
        return false;
    // A single frame other than hello or state query refuses the whole list, with one message.
    for (const CommandPair &pair : frames) {
        if (pair != Cmd::Hello && pair != Cmd::StateQuery) {
            dialogs().message(ReadLangText(QStringLiteral("FrmUart"), QStringLiteral("MsgUartChkErr")));
            return true;
        }
    }
    return false;
}

void HostLink::writeFrame(CommandPair pair)
{
    // Request does not check test mode, so its operations are queued and still await replies, but
    // their frames stop here.
    if (RunModel == RunModelName::TestModel)
        return;
    const QByteArray frame = HostFrame(pair.command, pair.value);
    m_serial.write(frame);
    Q_EMIT frameSent(frame);
}

void HostLink::startOperation(const Operation &op)
{
    for (qsizetype i = 0; i < op.frames.size(); ++i) {
        // Pauses only between frames: three frames with pauseMs 100 give two pauses.
        if (i > 0 && op.pauseMs > 0)
            Timing::pause(op.pauseMs);
        writeFrame(op.frames.at(i));
    }
}

void HostLink::SendCommand(quint8 command, quint8 value)
{
    SendCommand(CommandPair{command, value});
}

void HostLink::SendCommand(CommandPair pair)
{
    if (RunModel == RunModelName::TestModel)
        return;
    if (refused({pair}))
        return;
    Operation op;
    op.frames = {pair};
    m_queue.submit(std::move(op), now());
}

void HostLink::SendUnitCommand(quint8 command, int unit)
{
    // Unit 250 and unit 500 go as 250; unit 251 goes as 1.
    SendCommand(command, UnitByte(unit));
}

void HostLink::SendTwoPartCount(quint8 command, int count)
{
    // Each half passes through SendCommand on its own, so each is checked for refusal separately.
    const auto [high, low] = TwoPartCount(count);
    SendCommand(command, high);
    Timing::pause(TwoPartPauseMs);
    SendCommand(command, low);
}

quint64 HostLink::Request(LinkRequest request)
{
    if (refused(request.frames))
        return 0;
    Operation op;
    op.tag = request.tag;
    op.frames = std::move(request.frames);
    op.pauseMs = request.pauseMs;
    // Without a tag nothing is awaited, so there is no time-out; otherwise the nominal time goes
    // through Timing::interval.
    op.timeoutMs = request.tag.isEmpty() ? 0 : Timing::interval(request.timeoutMs);
    op.poll = request.poll;
    op.keepsLateReply = request.keepsLateReply;
    op.context = std::move(request.context);
    const quint64 id = m_queue.submit(std::move(op), now());
    // Kept aside by id so a reply, Cancel or CancelAll can drop it before it runs.
    if (request.timedOut)
        m_timedOut.insert(id, std::move(request.timedOut));
    // Lets the queue start or hold the new operation, and re-arms the timer for the resulting
    // deadline.
    afterChange();
    return id;
}

quint64 HostLink::Await(const QString &tag, int timeoutMs)
{
    LinkRequest r;
    r.tag = tag;
    r.timeoutMs = timeoutMs;
    return Request(std::move(r));
}

void HostLink::Cancel(quint64 id)
{
    if (id == 0)
        return;
    // The callback is dropped even when the queue no longer knows the id; the timer is only
    // re-armed if the queue changed.
    m_timedOut.remove(id);
    if (m_queue.cancel(id))
        afterChange();
}

void HostLink::CancelAll()
{
    m_queue.clear();
    m_timedOut.clear();
    // Stopped directly instead of through afterChange, since the queue was just cleared.
    m_timeout.stop();
}

void HostLink::CancelHeld(PollKind kind)
{
    // The timer is not re-armed here.
    m_queue.dropHeld(kind);
}

void HostLink::afterChange()
{
    m_queue.advance(now());
    if (const auto deadline = m_queue.deadline())
        m_timeout.start(int(qMax<qint64>(0, *deadline - now())));
    else
        m_timeout.stop();
}

void HostLink::onTimeout()
{
    const std::optional<Operation> ended = m_queue.expire(now());
    // When the queue reports nothing expired, only the timer is re-armed.
    if (!ended) {
        afterChange();
        return;
    }
    // take removes the callback, so it runs at most once.
    const std::function<void()> timedOut = m_timedOut.take(ended->id);
    // The next operation starts even when the time-out's handler throws.
    struct Next
    {
        HostLink *link;
        ~Next() { link->afterChange(); }
    } next{this};
    if (timedOut)
        timedOut();
}

bool HostLink::OpenHostPort()
{
    const QString path = ResolvePortName(PortName);
    // An empty resolved path counts as a failure without an open attempt.
    const bool ok = !path.isEmpty() && m_serial.open(path);
    if (!ok)
        dialogs().message(ReadLangText(QStringLiteral("FrmUart"), QStringLiteral("MsgUartOpenErr")));
    Timing::pause(AfterOpenPauseMs);
    return ok;
}

void HostLink::ClosePort()
{
    m_serial.close();
}

bool HostLink::IsPortOpen() const
{
    return m_serial.isOpen();
}

void HostLink::SetRts(bool on)
{
    m_serial.setRts(on);
}

void HostLink::SPCommReceiveData(const QByteArray &chunk)
{
    // Handlers read ReplyBuffer by the length they are given: never more than it holds.
    const int length = int(qMin<qsizetype>(chunk.size(), ReplyBufferSize));
    // Overwrites only the start of the buffer, which keeps its fixed size; a 1500-byte chunk keeps
    // its first 1024 bytes.
    std::memcpy(m_replyBuffer.data(), chunk.constData(), size_t(length));

    // take decides who owns this chunk: nobody, the stream, an operation whose late reply is still
    // taken, or the operation.
    OperationQueue::Delivery d = m_queue.take();
    if (d.owner == OperationQueue::Owner::Nobody) {
        // Logs at most the first 64 bytes, in hex.
        qCInfo(lcLink, "dropped %d bytes no operation waited for: %s", int(chunk.size()),
               chunk.left(64).toHex(' ').constData());
        Q_EMIT chunkDropped(chunk);
        return;
    }
    // The reply ends the operation, so its time-out callback must not run later; stream deliveries
    // skip this.
    if (d.owner != OperationQueue::Owner::Stream)
        m_timedOut.remove(d.op.id);
    // Held in m_current so handlers can read Current() and CurrentIsLate() while they run.
    m_current = std::move(d.op);
    m_currentLate = d.owner == OperationQueue::Owner::Late;
    // Whatever the handler does, even throw, its operation has ended and the next one starts.
    struct Next
    {
        HostLink *link;
        ~Next()
        {
            link->m_current = Operation{};
            link->m_currentLate = false;
            link->afterChange();
        }
    } next{this};

    // Each tag reaches at most one hook; a tag with no row here, such as SerchSpk, is consumed
    // with no handler.
    const QString &tag = m_current.tag;
    if (tag == Tag::MeetingPlace)
        Call(handlers.meetingPlace, length);
    else if (tag == Tag::LineCheck)
        Call(handlers.lineCheck, length);
    else if (tag == Tag::SignIn)
        Call(handlers.signIn, length);
    else if (tag == Tag::CheckSysSet)
        Call(handlers.checkSysSet, length);
    else if (IsBallotTag(tag))
        Call(handlers.ballotResult, length);
    else if (tag == Tag::StartSeleTestCom)
        Call(handlers.helloReply, length);
    else if (tag == Tag::GetMcuVer)
        Call(handlers.versionReport, length);
    else if (tag == Tag::GetVideoSet)
        Call(handlers.videoSet, length);
}

void HostLink::onLinkLost()
{
    // Only informs the user; the queue and port are left as they are.
    dialogs().message(ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError")));
}
