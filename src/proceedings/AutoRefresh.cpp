/*
 * Drives one repeating timer. On each tick it reads the shared state and either sends a sign-in
 * poll through the host link or calls the ballot page's ballotTick callback. Start sets the
 * interval from the unit count before starting. Stop halts the timer and cancels any poll held as
 * PollKind::Refresh.
 */
#include "proceedings/AutoRefresh.h"

#include "base/SharedState.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "proceedings/Refresh.h"
#include "services/PageServices.h"

#include <QTimer>

AutoRefresh::AutoRefresh(PageServices &services, QObject *parent)
    : QObject(parent), Timer_AutoSignIn(Timing::namedTimer(this, "Timer_AutoSignIn", 4000)), m_services(services)
{
    setObjectName(QStringLiteral("AutoRefresh"));
    connect(Timer_AutoSignIn, &QTimer::timeout, this, &AutoRefresh::onRefreshTick);
}

void AutoRefresh::Start(int unitCount)
{
    Timer_AutoSignIn->setInterval(Timing::interval(RefreshIntervalMs(unitCount)));
    Timer_AutoSignIn->start();
}

void AutoRefresh::Stop()
{
    Timer_AutoSignIn->stop();
    m_services.link().CancelHeld(PollKind::Refresh);
}

void AutoRefresh::onRefreshTick()
{
    const SharedState &st = m_services.state();
    // Sign-in wins: while AutoRefreshSignIn is set, ballotTick is not called even in RefreshMode 1
    // or 2. An unset ballotTick is skipped, not called.
    if (st.AutoRefreshSignIn)
        pollSignIn();
    else if ((st.RefreshMode == 1 || st.RefreshMode == 2) && ballotTick)
        ballotTick();
}

void AutoRefresh::pollSignIn()
{
    // Held behind an unanswered one, never piled up.
    LinkRequest poll;
    poll.tag = Tag::SignIn;
    poll.frames = {Cmd::SignInEnd, Cmd::SignInAgain};
    poll.pauseMs = 300;
    poll.timeoutMs = HostLink::ReplyTimeoutMs;
    poll.poll = PollKind::Refresh;
    poll.timedOut = [this] { Q_EMIT signInPollTimedOut(); };
    Q_EMIT signInPollSent(m_services.link().Request(std::move(poll)));
}
