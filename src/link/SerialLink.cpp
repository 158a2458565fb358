#include "link/SerialLink.h"

#include "link/Chunker.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSemaphore>
#include <QSerialPort>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace {
// How often an open port is checked for a vanished device: Qt does not
// report a hang-up on the read side.
constexpr int HealthCheckMs = 200;
constexpr int JoinTimeoutMs = 3000;
}

// Owns the QSerialPort; lives and runs on the serial thread only.
class PortWorker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortWorker)

public:
    PortWorker()
        : m_port(new QSerialPort(this))
        , m_chunkTimer(new QTimer(this))
        , m_healthTimer(new QTimer(this))
    {
        m_clock.start();
        m_chunkTimer->setSingleShot(true);
        m_chunkTimer->setTimerType(Qt::PreciseTimer);
        m_healthTimer->setInterval(HealthCheckMs);
        connect(m_port, &QSerialPort::readyRead, this, &PortWorker::onReadyRead);
        connect(m_port, &QSerialPort::errorOccurred, this, &PortWorker::onError);
        connect(m_chunkTimer, &QTimer::timeout, this, &PortWorker::onChunkTimer);
        connect(m_healthTimer, &QTimer::timeout, this, &PortWorker::checkHealth);
    }

    // Returns the cycle number of the new connection, 0 on failure.
    quint64 openPort(const QString &path)
    {
        closePort();
        m_port->setPortName(path);
        if (!m_port->open(QIODevice::ReadWrite)) {
            m_port->clearError();
            return 0;
        }
        const bool lineOk = m_port->setBaudRate(QSerialPort::Baud38400)
            && m_port->setDataBits(QSerialPort::Data8)
            && m_port->setParity(QSerialPort::NoParity)
            && m_port->setStopBits(QSerialPort::OneStop)
            && m_port->setFlowControl(QSerialPort::NoFlowControl);
        if (!lineOk) {
            m_port->close();
            m_port->clearError();
            return 0;
        }
        setModemLine([this] { m_port->setDataTerminalReady(false); });
        setModemLine([this] { m_port->setRequestToSend(false); });
        // Stale bytes from before the open are not a reply to anything we send.
        m_port->clear();
        m_path = path;
        m_lost = false;
        m_healthTimer->start();
        return ++m_cycle;
    }

    void closePort()
    {
        m_healthTimer->stop();
        m_chunkTimer->stop();
        m_chunker.flush();
        // Frames handed over before the close (the unit reset at exit) still leave.
        if (m_port->isOpen() && m_port->bytesToWrite() > 0)
            m_port->waitForBytesWritten(200);
        if (m_port->isOpen())
            m_port->close();
        m_port->clearError();
    }

    void writeBytes(const QByteArray &bytes)
    {
        if (!m_port->isOpen())
            return;
        m_port->write(bytes);
        m_port->flush();
    }

    void setRts(bool on)
    {
        if (m_port->isOpen())
            setModemLine([this, on] { m_port->setRequestToSend(on); });
    }

Q_SIGNALS:
    void chunkReady(const QByteArray &chunk);
    void lost(const QString &reason, quint64 cycle);

private:
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

    // A port without modem lines refuses these; that is not a link failure.
    template<typename F>
    void setModemLine(F call)
    {
        m_inModemCall = true;
        call();
        m_inModemCall = false;
        m_port->clearError();
    }

    void onReadyRead()
    {
        if (m_draining)
            return; // takeWaiting() collects these bytes itself
        const QByteArray bytes = takeWaiting();
        if (bytes.isEmpty()) {
            checkHealth();
            return;
        }
        // However late this read runs, the bytes were waiting in the port
        // and so belong to the pending reply: only the timer ends a chunk.
        for (const QByteArray &chunk : m_chunker.feedWaiting(bytes, nowNs()))
            Q_EMIT chunkReady(chunk);
        armChunkTimer();
    }

    void onChunkTimer()
    {
        // A stalled thread wakes to an overdue timer while the rest of the
        // reply already sits in the driver.
        const QByteArray waiting = takeWaiting();
        if (!waiting.isEmpty()) {
            for (const QByteArray &chunk : m_chunker.feedWaiting(waiting, nowNs()))
                Q_EMIT chunkReady(chunk);
        } else if (auto chunk = m_chunker.expire(nowNs())) {
            Q_EMIT chunkReady(*chunk);
        }
        armChunkTimer();
    }

    // Everything the port holds now: QSerialPort's buffer plus what the
    // driver has that the event loop has not read yet.
    QByteArray takeWaiting()
    {
        QByteArray bytes = m_port->readAll();
#ifdef Q_OS_UNIX
        while (m_port->isOpen()) {
            pollfd p{int(m_port->handle()), POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
                break;
            m_draining = true;
            const bool got = m_port->waitForReadyRead(0);
            m_draining = false;
            const QByteArray more = m_port->readAll();
            if (!got || more.isEmpty())
                break;
            bytes += more;
        }
#endif
        return bytes;
    }

    void armChunkTimer()
    {
        const auto deadline = m_chunker.deadline();
        if (!deadline) {
            m_chunkTimer->stop();
            return;
        }
        // Whole milliseconds rounded up: the timer never fires before the
        // deadline, and at most 1 ms after it.
        const qint64 leftNs = qMax<qint64>(0, *deadline - nowNs());
        m_chunkTimer->start(int((leftNs + 999'999) / 1'000'000));
    }

    void onError(QSerialPort::SerialPortError error)
    {
        if (m_inModemCall || error == QSerialPort::NoError || !m_port->isOpen())
            return;
        // Not from inside QSerialPort's own notification handler.
        if (error == QSerialPort::ResourceError)
            QMetaObject::invokeMethod(this, [this, text = m_port->errorString()] { reportLost(text); }, Qt::QueuedConnection);
        else if (error == QSerialPort::ReadError || error == QSerialPort::WriteError)
            QMetaObject::invokeMethod(this, &PortWorker::checkHealth, Qt::QueuedConnection);
    }

    void checkHealth()
    {
        if (!m_port->isOpen() || m_lost)
            return;
        if (!QFileInfo::exists(m_path)) {
            reportLost(QStringLiteral("%1: device removed").arg(m_path));
            return;
        }
#ifdef Q_OS_UNIX
        pollfd p{int(m_port->handle()), POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
            reportLost(QStringLiteral("%1: line hung up").arg(m_path));
#endif
    }

    void reportLost(const QString &reason)
    {
        if (m_lost || !m_port->isOpen())
            return;
        m_lost = true;
        // What arrived before the loss is still a reply.
        m_chunkTimer->stop();
        if (auto chunk = m_chunker.flush())
            Q_EMIT chunkReady(*chunk);
        closePort();
        Q_EMIT lost(reason, m_cycle);
    }

    QSerialPort *m_port;
    QTimer *m_chunkTimer;
    QTimer *m_healthTimer;
    Chunker m_chunker;
    QElapsedTimer m_clock;
    QString m_path;
    quint64 m_cycle = 0;
    bool m_lost = false;
    bool m_inModemCall = false;
    bool m_draining = false;
};

SerialLink::SerialLink(QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("tessaro-serial"));
    QSemaphore ready;
    // The worker is made on its own thread so that everything it creates
    // (port, notifiers, timers) belongs there.
    const auto made = connect(&m_thread, &QThread::started, &m_thread, [this, &ready] {
        m_worker = new PortWorker;
        connect(m_worker, &PortWorker::chunkReady, this, &SerialLink::chunkReceived, Qt::QueuedConnection);
        connect(m_worker, &PortWorker::lost, this, &SerialLink::onLost, Qt::QueuedConnection);
        ready.release();
    }, Qt::DirectConnection);
    m_thread.start();
    ready.acquire();
    disconnect(made);
}

SerialLink::~SerialLink()
{
    PortWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] {
        worker->closePort();
        delete worker;
    }, Qt::BlockingQueuedConnection);
    m_worker = nullptr;
    m_thread.quit();
    // Joined with a time limit, never terminated.
    if (!m_thread.wait(QDeadlineTimer(JoinTimeoutMs)))
        qWarning("serial thread did not stop in time");
}

bool SerialLink::open(const QString &devicePath)
{
    quint64 cycle = 0;
    PortWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, &cycle, devicePath] { cycle = worker->openPort(devicePath); },
                              Qt::BlockingQueuedConnection);
    m_open = cycle != 0;
    if (m_open) {
        m_cycle = cycle;
        m_lostReported = false;
    }
    return m_open;
}

void SerialLink::close()
{
    PortWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->closePort(); }, Qt::BlockingQueuedConnection);
    m_open = false;
    // A closed line cannot be lost any more.
    m_lostReported = true;
}

void SerialLink::write(const QByteArray &bytes)
{
    if (!m_open)
        return;
    PortWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, bytes] { worker->writeBytes(bytes); }, Qt::QueuedConnection);
}

void SerialLink::setRts(bool on)
{
    PortWorker *worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker, on] { worker->setRts(on); }, Qt::QueuedConnection);
}

void SerialLink::onLost(const QString &reason, quint64 cycle)
{
    // A report from an earlier connection is stale once the port was reopened.
    if (cycle != m_cycle || m_lostReported)
        return;
    m_lostReported = true;
    m_open = false;
    Q_EMIT linkLost(reason);
}

#include "SerialLink.moc"
