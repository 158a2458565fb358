/*
 * Declares the simulator object that owns the host session, the command interpreter built on it,
 * the line device and three timers (write, command and automatic tick). Only set-up calls are
 * public; everything else runs from signals and timers once the event loop starts.
 */
#pragma once

#include "CommandInterpreter.h"
#include "HostSession.h"
#include "LineDevice.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <cstdio>

class QSocketNotifier;
class QTimer;

namespace hostsim {

// Runs the host: the line device, the timed replies, the command lines from
// a scenario file and from standard input, the automatic delegates and the log.
class Simulator final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Simulator)

public:
    // Period in ms of the automatic delegates' tick.
    static constexpr int kAutoTickMs = 400;

    explicit Simulator(quint32 seed, QObject *parent = nullptr);
    ~Simulator() override;

    HostSession &session() { return m_session; }
    LineDevice &device() { return *m_device; }

    void setLogFile(std::FILE *file) { m_log = file; }
    void setOutput(std::FILE *file) { m_out = file; }
    void queueCommands(const QStringList &lines);
    void readStandardInput();

signals:
    void quitRequested();

private:
    void onReceived(const QByteArray &bytes);
    void schedule(const QList<PlannedWrite> &writes);
    void flushDue();
    void runCommands();
    void readStdinLine();
    void writeLog(const QString &line);
    void print(const QString &text);

    // A reply waiting for its time. dueMs is read on m_clock, and the list stays sorted because
    // schedule never queues a due time below the last one.
    struct Pending
    {
        qint64 dueMs;
        QByteArray bytes;
    };

    HostSession m_session;
    // Constructed from m_session, which is why m_session is declared before it.
    CommandInterpreter m_interpreter;
    LineDevice *m_device;
    QElapsedTimer m_clock;
    QList<Pending> m_pending;
    QTimer *m_writeTimer;
    QTimer *m_commandTimer;
    QTimer *m_autoTimer;
    QStringList m_commands;
    // Non-empty while command execution is held until the interpreter reports this condition met.
    QString m_waitFor;
    QSocketNotifier *m_stdin = nullptr;
    // Standard input received after the last newline.
    QByteArray m_stdinBuffer;
    // Log and output default to stderr and stdout; setLogFile and setOutput replace them.
    std::FILE *m_log = stderr;
    std::FILE *m_out = stdout;
};

} // namespace hostsim
