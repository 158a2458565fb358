#include "link/HostLink.h"

#include "base/Dialogs.h"
#include "base/Timing.h"
#include "link/PortNames.h"
#include "store/IniFile.h"

#include <cstring>

namespace {
constexpr int TwoPartPauseMs = 500;
constexpr int AfterOpenPauseMs = 5;

bool IsBallotTag(const QString &tag)
{
    return tag == Tag::VoteStop || tag == Tag::MarkStop || tag == Tag::ThreeOneStop
        || tag == Tag::ThreeMuchStop || tag == Tag::Vote_Brush || tag == Tag::FiveOneStop
        || tag == Tag::FiveMuchStop || tag == Tag::PingYiStop;
}

template<typename F, typename... Args>
void Call(const F &hook, Args... args)
{
    if (hook)
        hook(args...);
}
} // namespace

HostLink::HostLink(SharedState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_replyBuffer(ReplyBufferSize, '\0')
{
    connect(&m_serial, &SerialLink::chunkReceived, this, &HostLink::SPCommReceiveData);
    connect(&m_serial, &SerialLink::linkLost, this, &HostLink::onLinkLost);
}

void HostLink::SendCommand(quint8 command, quint8 value)
{
    if (RunModel == RunModelName::TestModel)
        return;
    const CommandPair pair{command, value};
    if (!m_state.HostReady && pair != Cmd::Hello && pair != Cmd::StateQuery) {
        dialogs().message(ReadLangText(QStringLiteral("FrmUart"), QStringLiteral("MsgUartChkErr")));
        return;
    }
    const QByteArray frame = HostFrame(command, value);
    m_serial.write(frame);
    Q_EMIT frameSent(frame);
}

void HostLink::SendCommand(CommandPair pair)
{
    SendCommand(pair.command, pair.value);
}

void HostLink::SendUnitCommand(quint8 command, int unit)
{
    SendCommand(command, UnitByte(unit));
}

void HostLink::SendTwoPartCount(quint8 command, int count)
{
    const auto [high, low] = TwoPartCount(count);
    SendCommand(command, high);
    Timing::pause(TwoPartPauseMs);
    SendCommand(command, low);
}

bool HostLink::OpenHostPort()
{
    const QString path = ResolvePortName(PortName);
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
    std::memcpy(m_replyBuffer.data(), chunk.constData(), size_t(length));

    const QString tag = OperationTag;
    if (tag == Tag::SerchSpk)
        return;
    if (tag == Tag::MeetingPlace) {
        Call(handlers.meetingPlace, length);
        return;
    }
    if (tag == Tag::AutoSerchSpk)
        return;
    if (tag == Tag::LineCheck)
        Call(handlers.lineCheck, length);
    else if (tag == Tag::SignIn)
        Call(handlers.signIn, length);
    else if (tag == Tag::CheckSysSet)
        Call(handlers.checkSysSet, length);
    else if (IsBallotTag(tag))
        Call(handlers.ballotResult, length);
    else if (tag == Tag::SeleTestCom)
        return;
    else if (tag == Tag::StartSeleTestCom)
        Call(handlers.helloReply, length);
    else if (tag == Tag::GetMcuVer)
        Call(handlers.versionReport, length);
    else if (tag == Tag::GetVideoSet)
        Call(handlers.videoSet, length);
    else
        return;
    // Each of these operations consumes exactly one chunk.
    OperationTag = Tag::DoNothing;
}

void HostLink::onLinkLost()
{
    dialogs().message(ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError")));
}
