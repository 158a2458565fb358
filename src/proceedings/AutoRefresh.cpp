#include "proceedings/AutoRefresh.h"

#include "app/TFormVote.h"
#include "app/Tessaro.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "proceedings/Refresh.h"
#include "proceedings/SignInPage.h"

#include <QTimer>

AutoRefresh::AutoRefresh(TFormVote &form)
    : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("AutoRefresh"));
    connect(m_form.Timer_AutoSignIn, &QTimer::timeout, this, &AutoRefresh::Timer_AutoSignInTimer);
}

void AutoRefresh::Start(int unitCount)
{
    m_form.Timer_AutoSignIn->setInterval(Timing::interval(RefreshIntervalMs(unitCount)));
    m_form.Timer_AutoSignIn->start();
}

void AutoRefresh::Stop()
{
    m_form.Timer_AutoSignIn->stop();
    m_form.app().link().CancelHeld(PollKind::Refresh);
}

void AutoRefresh::Timer_AutoSignInTimer()
{
    const SharedState &st = m_form.state();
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
    poll.timedOut = [this] { m_form.signInPage().PollTimedOut(); };
    m_form.signInPage().ShowWaitFor(m_form.app().link().Request(std::move(poll)));
}
