#pragma once

#include <QObject>
#include <functional>

class PageServices;
class QTimer;

// The one refresh timer (Timer_AutoSignIn) of a real-time sign-in and of a
// refreshed vote or appraisal. The sign-in poll lives here; the ballot page
// plugs its finishing step and poll into ballotTick.
class AutoRefresh final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoRefresh)
public:
    AutoRefresh(PageServices &services, QObject *parent);

    // Starts the timer at the interval for that many units.
    void Start(int unitCount);
    void Stop();

    // Runs on each tick while RefreshMode is 1 or 2 and no sign-in is refreshed.
    std::function<void()> ballotTick;

    void onRefreshTick();

    // The refresh timer (Timer_AutoSignIn).
    QTimer *const Timer_AutoSignIn;

Q_SIGNALS:
    // A sign-in poll went out as this operation; the sign-in page shows its wait.
    void signInPollSent(quint64 operation);
    // A sign-in poll got no reply in time.
    void signInPollTimedOut();

private:
    void pollSignIn();

    PageServices &m_services;
};
