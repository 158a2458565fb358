#pragma once

// Clocks and the report line every benchmark prints for bench/run-all.
//
// Times are the window thread's CPU time unless a figure says "wall": on a
// machine shared with builds, CPU time is what the work itself costs, and
// pauses the program takes on purpose (Timing::pause) are left out of it.

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Bench {

inline qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Wall and thread CPU time from construction.
class Clock
{
public:
    Clock() : m_cpu(threadCpuNs()) { m_wall.start(); }
    qint64 wallNs() const { return m_wall.nsecsElapsed(); }
    qint64 cpuNs() const { return threadCpuNs() - m_cpu; }

private:
    QElapsedTimer m_wall;
    qint64 m_cpu;
};

inline double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

inline double maximum(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

inline double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// One row of the table: what, the figure, the baseline measured in the same
// run (0: none), and the goal as text. Unit is "ms", "us" or "MB".
inline void row(const char *what, double figure, double baseline, const char *unit, const char *goal)
{
    char ratio[32] = "-";
    if (baseline > 0)
        std::snprintf(ratio, sizeof ratio, "%.2f", figure / baseline);
    char base[48] = "-";
    if (baseline > 0)
        std::snprintf(base, sizeof base, "%.2f %s", baseline, unit);
    std::printf("ROW|%s|%.2f %s|%s|%s|%s\n", what, figure, unit, base, ratio, goal);
    std::fflush(stdout);
}

} // namespace Bench
