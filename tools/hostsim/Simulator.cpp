/*
 * Runs the simulated host from a Qt event loop. Bytes from the line device go to the session, and
 * the replies it plans are queued with absolute due times in m_pending. A single-shot precise
 * timer writes each reply when it falls due, and a periodic timer feeds automatic delegate
 * activity through the same queue. Command lines from a script or standard input run from a
 * zero-delay timer until one of them asks for a pause, a wait condition, a drop or a quit. Log
 * lines go to m_log with a timestamp and command output goes to m_out. Dropping or reopening the
 * connection discards replies that are still queued.
 */
#include "Simulator.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

namespace hostsim {

namespace {
// Poll interval while a command's wait-for condition is unmet: the command timer restarts with it
// until CommandInterpreter::waitSatisfied returns true.
constexpr int kWaitForPollMs = 50;
}

// m_interpreter is built from m_session, so m_session must stay declared before it in the header.
// The device and the timers are children of this object and are destroyed with it.
Simulator::Simulator(quint32 seed, QObject *parent)
    : QObject(parent)
    , m_session(seed)
    , m_interpreter(m_session)
    , m_device(new LineDevice(this))
    , m_writeTimer(new QTimer(this))
    , m_commandTimer(new QTimer(this))
    , m_autoTimer(new QTimer(this))
{
    // m_clock is the time base both for due times and for the timestamps the session gets with
    // received bytes, so it must run before any byte arrives.
    m_clock.start();
    // Session log lines go through writeLog, so they get the same timestamp and the same target as
    // the simulator's own lines.
    m_session.setLogger([this](const QString &line) { writeLog(line); });
    // One shot per arming: flushDue rearms it for the next due reply, so only one deadline is
    // pending at a time.
    m_writeTimer->setSingleShot(true);
    m_writeTimer->setTimerType(Qt::PreciseTimer);
    connect(m_writeTimer, &QTimer::timeout, this, &Simulator::flushDue);
    m_commandTimer->setSingleShot(true);
    connect(m_commandTimer, &QTimer::timeout, this, &Simulator::runCommands);
    // Every kAutoTickMs the session's autoTick output is queued exactly like a reply to a request.
    m_autoTimer->setInterval(kAutoTickMs);
    connect(m_autoTimer, &QTimer::timeout, this, [this] { schedule(m_session.autoTick()); });
    m_autoTimer->start();
    connect(m_device, &LineDevice::received, this, &Simulator::onReceived);
    connect(m_device, &LineDevice::peerGone, this, [this] { writeLog(QStringLiteral("-- program closed the port")); });
    // A new connection is a fresh line: nothing of a half-read frame is kept.
    connect(m_device, &LineDevice::peerBack, this, [this] { m_pending.clear(); });
    // A second handler on peerBack: both lambdas run on each reopen, the clear first, in
    // connection order.
    connect(m_device, &LineDevice::peerBack, this, [this] { writeLog(QStringLiteral("-- program opened the port")); });
}

Simulator::~Simulator() = default;

// Does nothing without a log file. Each line is flushed so a process reading the file while it
// grows sees whole lines at once.
void Simulator::writeLog(const QString &line)
{
    if (!m_log)
        return;
    const QString stamp = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    std::fprintf(m_log, "%s %s\n", qPrintable(stamp), line.toLocal8Bit().constData());
    std::fflush(m_log);
}

// Empty text prints nothing, so commands with no output leave no blank lines.
void Simulator::print(const QString &text)
{
    if (!m_out || text.isEmpty())
        return;
    std::fprintf(m_out, "%s\n", text.toLocal8Bit().constData());
    std::fflush(m_out);
}

void Simulator::onReceived(const QByteArray &bytes)
{
    // The receive time is given in ms since construction so the session can time its replies.
    schedule(m_session.receive(bytes, m_clock.elapsed()));
}

// Turns relative delays into absolute due times without reordering. Example: the last pending
// reply is due at 1030, now is 1000 and a write asks for 20 ms; 1020 is raised to 1030. The queue
// therefore stays sorted by dueMs. Flushing at once sends zero-delay writes within this call.
void Simulator::schedule(const QList<PlannedWrite> &writes)
{
    const qint64 now = m_clock.elapsed();
    for (const PlannedWrite &write : writes) {
        // Replies leave in the order they were made, even if the delay shrank meanwhile.
        qint64 due = now + write.delayMs;
        if (!m_pending.isEmpty())
            due = qMax(due, m_pending.last().dueMs);
        m_pending.append({due, write.bytes});
    }
    flushDue();
}

// Writes, in queue order, every reply whose time has come. A failed write is logged and its bytes
// are dropped, not retried. The timer is then rearmed for the new head, and qMax keeps the
// interval from going negative.
void Simulator::flushDue()
{
    const qint64 now = m_clock.elapsed();
    while (!m_pending.isEmpty() && m_pending.first().dueMs <= now) {
        const Pending next = m_pending.takeFirst();
        if (!m_device->write(next.bytes))
            writeLog(QStringLiteral("-- %1 bytes not delivered: the port is closed on the program's side")
                         .arg(next.bytes.size()));
    }
    if (!m_pending.isEmpty())
        m_writeTimer->start(int(qMax<qint64>(0, m_pending.first().dueMs - now)));
}

// Lines are appended behind any still queued. When the timer is already active (a pause or a wait
// in progress), they wait their turn, so a wait set by an earlier line also holds for later ones.
void Simulator::queueCommands(const QStringList &lines)
{
    m_commands.append(lines);
    if (!m_commandTimer->isActive())
        m_commandTimer->start(0);
}

// A pending wait-for is checked before anything else. While it is unmet, nothing runs and the
// check repeats every kWaitForPollMs. Otherwise lines run one by one until a quit, a pause or a
// new wait stops the loop.
void Simulator::runCommands()
{
    if (!m_waitFor.isEmpty()) {
        if (!m_interpreter.waitSatisfied(m_waitFor)) {
            m_commandTimer->start(kWaitForPollMs);
            return;
        }
        m_waitFor.clear();
    }
    while (!m_commands.isEmpty()) {
        const QString line = m_commands.takeFirst();
        const CommandInterpreter::Outcome outcome = m_interpreter.execute(line);
        // Blank and '#' lines are still executed but are left out of the log.
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1Char('#')))
            writeLog(QStringLiteral("cmd: %1").arg(line.trimmed()));
        print(outcome.output.join(QLatin1Char('\n')));
        // Reports made by the command are queued right after it, ahead of anything a later line
        // produces.
        schedule(m_session.takeReports());
        if (outcome.drop) {
            const bool dropped = m_device->dropPeer();
            writeLog(dropped ? QStringLiteral("-- connection dropped") : QStringLiteral("-- drop: no connection to drop"));
            print(dropped ? QStringLiteral("dropped") : QStringLiteral("error: no TCP connection to drop"));
            // Replies still waiting belonged to that connection.
            m_pending.clear();
        }
        if (outcome.quit) {
            // Lines still queued after a quit are never run.
            emit quitRequested();
            return;
        }
        // A pause leaves the remaining lines queued; the timer resumes them.
        if (outcome.waitMs > 0) {
            m_commandTimer->start(outcome.waitMs);
            return;
        }
        if (!outcome.waitFor.isEmpty()) {
            m_waitFor = outcome.waitFor;
            m_commandTimer->start(kWaitForPollMs);
            return;
        }
    }
}

// Reading happens in readStdinLine each time the descriptor becomes readable.
void Simulator::readStandardInput()
{
    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, &Simulator::readStdinLine);
}

// Reads up to 4096 bytes per activation and cuts lines only at '\n'. A partial line stays in
// m_stdinBuffer until its newline or end of input arrives. Example: "auto on\nsig" queues "auto
// on" and keeps "sig".
void Simulator::readStdinLine()
{
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // n <= 0 covers both end of file and a read error. The notifier is disabled so it stops
    // firing, and a last line without a newline is still queued.
    if (n <= 0) {
        // End of input: the simulator goes on serving the line.
        m_stdin->setEnabled(false);
        if (!m_stdinBuffer.isEmpty())
            queueCommands({QString::fromLocal8Bit(m_stdinBuffer)});
        m_stdinBuffer.clear();
        return;
    }
    // Each complete line is queued through queueCommands, so stdin lines run after any script
    // lines already queued.
    m_stdinBuffer.append(buffer, n);
    QStringList lines;
    qsizetype end;
    while ((end = m_stdinBuffer.indexOf('\n')) >= 0) {
        lines << QString::fromLocal8Bit(m_stdinBuffer.left(end));
        m_stdinBuffer.remove(0, end + 1);
    }
    if (!lines.isEmpty())
        queueCommands(lines);
}

} // namespace hostsim
