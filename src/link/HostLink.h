#pragma once

#include "base/SharedState.h"
#include "link/Commands.h"
#include "link/HostFrame.h"
#include "link/SerialLink.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

// The rows of the receive dispatch: the handler of each waiting operation.
// An empty function is an empty hook. Handlers with an int get the length of
// the chunk and read ReplyBuffer themselves.
struct ReplyHandlers
{
    std::function<void(int)> meetingPlace, lineCheck, signIn, checkSysSet, ballotResult, helloReply;
    // The buffer holds older bytes behind a short reply: only `length` are its own.
    std::function<void(int)> versionReport, videoSet;
};

// The link state of the run and the one way frames reach the host. Lives on
// the window thread; owned by the port dialog.
class HostLink final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HostLink)

public:
    static constexpr int ReplyBufferSize = 1024;

    explicit HostLink(SharedState &state, QObject *parent = nullptr);

    QString OperationTag;
    QString RunModel;
    QString PortName = QStringLiteral("COM1");
    // Always ReplyBufferSize bytes: the last chunk from offset 0, and behind it
    // what earlier, longer chunks left.
    const QByteArray &ReplyBuffer() const { return m_replyBuffer; }
    ReplyHandlers handlers;

    // Dropped silently in test mode; before the host has answered only the
    // hello and the state query pass, any other frame is refused with a message.
    void SendCommand(quint8 command, quint8 value);
    void SendCommand(CommandPair pair);
    void SendUnitCommand(quint8 command, int unit);
    // Two frames of the same command, a pause of 500 ms between them.
    void SendTwoPartCount(quint8 command, int count);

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

private:
    void onLinkLost();

    SharedState &m_state;
    SerialLink m_serial;
    QByteArray m_replyBuffer;
};
