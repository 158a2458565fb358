#pragma once

#include "base/SharedState.h"
#include "link/Commands.h"
#include "link/HostFrame.h"
#include "link/OperationQueue.h"
#include "link/SerialLink.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// The rows of the receive dispatch: the handler of each waiting operation.
// An empty function is an empty hook. Handlers with an int get the length of
// the chunk and read ReplyBuffer themselves; Current() tells whose reply it is.
struct ReplyHandlers
{
    std::function<void(int)> meetingPlace, lineCheck, signIn, checkSysSet, ballotResult, helloReply;
    // The buffer holds older bytes behind a short reply: only `length` are its own.
    std::function<void(int)> versionReport, videoSet;
};

// What one action asks of the line: its frames and, with a tag, the reply it
// waits for, its time-out and what happens then.
struct LinkRequest
{
    QString tag;
    QList<CommandPair> frames;
    int pauseMs = 0;              // nominal, between two frames
    int timeoutMs = 0;            // nominal
    PollKind poll = PollKind::None;
    bool keepsLateReply = false;
    OperationContext context;
    std::function<void()> timedOut;
};

// The link state of the run and the one way frames reach the host. Lives on
// the window thread; owned by the port dialog. One operation waits for its
// reply at a time; the others are held in order (OperationQueue).
class HostLink final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HostLink)

public:
    static constexpr int ReplyBufferSize = 1024;
    // 61 ticks of 200 ms: the reply time-out of line check, sign-in and ballots.
    static constexpr int ReplyTimeoutMs = 12200;

    explicit HostLink(SharedState &state, QObject *parent = nullptr);

    QString RunModel;
    QString PortName = QStringLiteral("COM1");
    // Always ReplyBufferSize bytes: the last chunk from offset 0, and behind it
    // what earlier, longer chunks left.
    const QByteArray &ReplyBuffer() const { return m_replyBuffer; }
    ReplyHandlers handlers;

    // The tag of the operation that owns the next chunk: the waiting one, the
    // one whose late reply is still taken, or the stream; else "DoNothing".
    QString OperationTag() const;
    // The operation whose reply is being handled (inside a handler).
    const Operation &Current() const { return m_current; }
    bool CurrentIsLate() const { return m_currentLate; }

    // A frame that waits for no reply; held behind a waiting operation, so frames
    // keep the order they were asked in. Dropped silently in test mode; before
    // the host has answered only the hello and the state query pass, any other
    // frame is refused with a message.
    void SendCommand(quint8 command, quint8 value);
    void SendCommand(CommandPair pair);
    void SendUnitCommand(quint8 command, int unit);
    // Two frames of the same command, a pause of 500 ms between them.
    void SendTwoPartCount(quint8 command, int count);

    // Starts or holds an operation; 0 when its frames were refused.
    quint64 Request(LinkRequest request);
    // Waits for a reply under this tag without sending anything.
    quint64 Await(const QString &tag, int timeoutMs = ReplyTimeoutMs);
    // Ends or withdraws an operation with its time-out.
    void Cancel(quint64 id);
    void CancelHeld(PollKind kind);
    // Ends every operation: frames asked for afterwards go at once.
    void CancelAll();
    // True while an operation with this tag waits or is held.
    bool Pending(const QString &tag) const { return m_queue.pending(tag); }
    bool Pending(quint64 id) const;
    // Chunks nobody waits for go to this tag's handler; empty: dropped.
    void SetStreamTag(const QString &tag) { m_queue.setStreamTag(tag); }

    // Opens the port PortName resolves to; a failure is shown and the caller
    // goes on with a closed port.
    bool OpenHostPort();
    void ClosePort();
    bool IsPortOpen() const;
    void SetRts(bool on);

    // The receive dispatcher, called once per chunk on the window thread.
    void SPCommReceiveData(const QByteArray &chunk);

    SerialLink &serial() { return m_serial; }

Q_SIGNALS:
    void frameSent(const QByteArray &frame);
    // Bytes no operation waited for, as logged.
    void chunkDropped(const QByteArray &chunk);

private:
    bool refused(const QList<CommandPair> &frames);
    void startOperation(const Operation &op);
    void writeFrame(CommandPair pair);
    void afterChange();
    void onTimeout();
    void onLinkLost();
    qint64 now() const { return m_clock.elapsed(); }

    SharedState &m_state;
    SerialLink m_serial;
    QByteArray m_replyBuffer;
    OperationQueue m_queue;
    QElapsedTimer m_clock;
    QTimer m_timeout;
    QHash<quint64, std::function<void()>> m_timedOut;
    Operation m_current;
    bool m_currentLate = false;
};
