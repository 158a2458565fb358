#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

// QTRY_* sleeps 10 ms between looks, so a window ticking every few
// milliseconds crawls under it; this waits inside the event loop instead.
template <typename Predicate>
bool WaitUntil(Predicate done, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer tick;
        tick.setSingleShot(true);
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
        tick.start(1);
        loop.exec();
    }
    return true;
}
