#pragma once

#include "FrameReader.h"
#include "HostModel.h"

#include <QHash>
#include <QRandomGenerator>

#include <functional>

namespace hostsim {

enum class Fault : quint8 { None, NoReply, Short, Garbage, Split, BadCheck };

QString faultName(Fault fault);
std::optional<Fault> faultFromName(const QString &name);

// One write to the line, due delayMs after the moment it was planned.
struct PlannedWrite
{
    int delayMs = 0;
    QByteArray bytes;
    friend bool operator==(const PlannedWrite &a, const PlannedWrite &b)
    {
        return a.delayMs == b.delayMs && a.bytes == b.bytes;
    }
};

// The host between the line and the model: cuts the incoming bytes into
// frames, lets the model act on them and plans the answers, with the chosen
// delay and fault. Knows nothing of devices or clocks; the caller gives the time.
class HostSession final
{
public:
    using Logger = std::function<void(const QString &)>;

    static constexpr int kDefaultDelayMs = 20;
    static constexpr int kDefaultSplitPauseMs = 150;

    explicit HostSession(quint32 seed = 1);

    HostModel &model() { return m_model; }
    const HostModel &model() const { return m_model; }
    const FrameReader &reader() const { return m_reader; }

    void setLogger(Logger logger) { m_logger = std::move(logger); }
    void setDelay(int ms) { m_delayMs = qMax(0, ms); }
    int delay() const { return m_delayMs; }
    // The reply to one command (command byte << 8 | value byte) waits this long instead.
    void setCommandDelay(quint16 pair, int ms) { m_commandDelays.insert(pair, qMax(0, ms)); }
    void clearCommandDelays() { m_commandDelays.clear(); }
    // The next `count` replies to this command are never sent.
    void loseReplies(quint16 pair, int count) { m_lost.insert(pair, qMax(0, count)); }
    // Bytes the host sends unasked, with the next reports.
    void queueStray(const QByteArray &bytes) { m_stray.append(bytes); }
    void setFault(Fault fault, int splitPauseMs = kDefaultSplitPauseMs);
    Fault fault() const { return m_fault; }
    int splitPause() const { return m_splitPauseMs; }
    void setAutoDelegates(bool on) { m_auto = on; }
    bool autoDelegates() const { return m_auto; }

    // Bytes from the program: the writes that answer them.
    QList<PlannedWrite> receive(const QByteArray &bytes, qint64 nowMs);
    // Seat-map reports caused by delegates (text commands, automatic delegates).
    QList<PlannedWrite> takeReports();
    // One round of the automatic delegates, when they are on.
    QList<PlannedWrite> autoTick();

    // How a reply leaves the host under a fault.
    static QList<PlannedWrite> plan(const QByteArray &reply, Fault fault, int delayMs,
                                    int splitPauseMs);

private:
    QList<PlannedWrite> send(const QByteArray &reply, const QString &what, int delayMs);
    void log(const QString &line) const;

    HostModel m_model;
    FrameReader m_reader;
    QRandomGenerator m_rng;
    Logger m_logger;
    int m_delayMs = kDefaultDelayMs;
    QHash<quint16, int> m_commandDelays;
    QHash<quint16, int> m_lost;
    QByteArray m_stray;
    Fault m_fault = Fault::None;
    int m_splitPauseMs = kDefaultSplitPauseMs;
    bool m_auto = false;
};

} // namespace hostsim
