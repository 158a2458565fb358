#pragma once

#include <QObject>
#include <functional>

class TFormVote;

// The one refresh timer (Timer_AutoSignIn) of a real-time sign-in and of a
// refreshed vote or appraisal. The sign-in poll lives here; the ballot page
// plugs its finishing step and poll into ballotTick.
class AutoRefresh final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoRefresh)
public:
    explicit AutoRefresh(TFormVote &form);

    // Starts the timer at the interval for that many units.
    void Start(int unitCount);
    void Stop();

    // Runs on each tick while RefreshMode is 1 or 2 and no sign-in is refreshed.
    std::function<void()> ballotTick;

    void Timer_AutoSignInTimer();

private:
    void pollSignIn();

    TFormVote &m_form;
};
