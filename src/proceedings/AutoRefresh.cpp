#include "proceedings/AutoRefresh.h"

#include "app/TFormVote.h"
#include "app/Tessaro.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "proceedings/Refresh.h"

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
    HostLink &link = m_form.app().link();
    link.OperationTag = Tag::SignIn;
    // Not reset: unanswered polls add up to one time-out.
    m_form.Timer_SignIn->start();
    link.SendCommand(Cmd::SignInEnd);
    Timing::pause(300);
    link.SendCommand(Cmd::SignInAgain);
}
