/*
 * Holds one process-wide time scale in an atomic and multiplies every nominal interval by it, both
 * for blocking pauses and for new timers.
 */
#include "base/Timing.h"

#include <QThread>
#include <QTimer>
#include <atomic>
#include <cmath>

namespace {
std::atomic<double> g_scale{1.0};
}

namespace Timing {

void setScale(double scale)
{
    g_scale.store(scale > 0 ? scale : 1.0);
}

double scale()
{
    return g_scale.load();
}

int interval(int nominalMs)
{
    if (nominalMs <= 0)
        return 0;
    const int scaled = int(std::lround(nominalMs * g_scale.load()));
    // At scale 0.1, 500 ms becomes 50, while 4 ms rounds to 0 and is raised to 1.
    return scaled < 1 ? 1 : scaled;
}

void pause(int nominalMs)
{
    const int ms = interval(nominalMs);
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

} // namespace Timing

QTimer *Timing::namedTimer(QObject *owner, const char *name, int nominalMs)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval(nominalMs));
    return timer;
}
