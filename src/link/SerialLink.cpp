#include "link/SerialLink.h"

#include "link/Chunker.h"
#include "link/PortNames.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSemaphore>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#endif

namespace {
// How often an open port is checked for a vanished device: Qt does not
// report a hang-up on the read side.
constexpr int HealthCheckMs = 200;
constexpr int JoinTimeoutMs = 3000;
constexpr int ConnectTimeoutMs = 1000;
}

// Owns the line, a QSerialPort or, for a "tcp://HOST:PORT" name, a
// QTcpSocket to a serial device server; lives and runs on the link thread only.
// Both are cut into chunks by the same rule.
class PortWorker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortWorker)

public:
    PortWorker()
        : m_port(new QSerialPort(this))
        , m_socket(new QTcpSocket(this))
        , m_chunkTimer(new QTimer(this))
        , m_healthTimer(new QTimer(this))
    {
        m_clock.start();
        m_chunkTimer->setSingleShot(true);
        m_chunkTimer->setTimerType(Qt::PreciseTimer);
        m_healthTimer->setInterval(HealthCheckMs);
        connect(m_port, &QSerialPort::readyRead, this, &PortWorker::onReadyRead);
        connect(m_port, &QSerialPort::errorOccurred, this, &PortWorker::onError);
        connect(m_socket, &QTcpSocket::readyRead, this, &PortWorker::onReadyRead);
        connect(m_socket, &QTcpSocket::errorOccurred, this, &PortWorker::onSocketError);
        connect(m_socket, &QTcpSocket::disconnected, this, [this] {
            if (m_io == m_socket && !m_closing)
                reportLostLater(QStringLiteral("%1: connection closed by the other end").arg(m_path));
        });
        connect(m_chunkTimer, &QTimer::timeout, this, &PortWorker::onChunkTimer);
        connect(m_healthTimer, &QTimer::timeout, this, &PortWorker::checkHealth);
    }

    // Returns the cycle number of the new connection, 0 on failure.
    quint64 openPort(const QString &path)
    {
        closePort();
        const auto endpoint = ParseTcpPortName(path);
        if (endpoint ? !openSocket(*endpoint) : !openSerial(path))
            return 0;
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
        m_closing = true;
        // Frames handed over before the close (the unit reset at exit) still leave.
        if (m_io == m_port) {
            if (m_port->isOpen() && m_port->bytesToWrite() > 0)
                m_port->waitForBytesWritten(200);
            if (m_port->isOpen())
                m_port->close();
            m_port->clearError();
        } else if (m_io == m_socket) {
            if (m_socket->state() == QAbstractSocket::ConnectedState) {
                if (m_socket->bytesToWrite() > 0)
                    m_socket->waitForBytesWritten(200);
                m_socket->disconnectFromHost();
                if (m_socket->state() != QAbstractSocket::UnconnectedState)
                    m_socket->waitForDisconnected(200);
            }
            m_socket->abort();
        }
        m_closing = false;
        m_io = nullptr;
    }

    void writeBytes(const QByteArray &bytes)
    {
        if (!lineUp())
            return;
        m_io->write(bytes);
        if (m_io == m_port)
            m_port->flush();
        else
            m_socket->flush();
    }

    void setRts(bool on)
    {
        // A device server in plain TCP mode carries no modem lines.
        if (m_io == m_port && m_port->isOpen())
            setModemLine([this, on] { m_port->setRequestToSend(on); });
    }

Q_SIGNALS:
    void chunkReady(const QByteArray &chunk);
    void lost(const QString &reason, quint64 cycle);

private:
    qint64 nowNs() const { return m_clock.nsecsElapsed(); }

    bool lineUp() const
    {
        if (m_io == m_port)
            return m_port->isOpen();
        if (m_io == m_socket)
            return m_socket->state() == QAbstractSocket::ConnectedState;
        return false;
    }

    bool openSerial(const QString &path)
    {
        m_port->setPortName(path);
        if (!m_port->open(QIODevice::ReadWrite)) {
            m_port->clearError();
            return false;
        }
        const bool lineOk = m_port->setBaudRate(QSerialPort::Baud38400)
            && m_port->setDataBits(QSerialPort::Data8)
            && m_port->setParity(QSerialPort::NoParity)
            && m_port->setStopBits(QSerialPort::OneStop)
            && m_port->setFlowControl(QSerialPort::NoFlowControl);
        if (!lineOk) {
            m_port->close();
            m_port->clearError();
            return false;
        }
        setModemLine([this] { m_port->setDataTerminalReady(false); });
        setModemLine([this] { m_port->setRequestToSend(false); });
        // Stale bytes from before the open are not a reply to anything we send.
        m_port->clear();
        m_io = m_port;
        return true;
    }

    // Bounded, because the window thread waits for it: a server on the hall's
    // network answers within milliseconds; only a silent address takes the whole time.
    bool openSocket(const TcpEndpoint &endpoint)
    {
        m_closing = true; // the failures of a refused attempt are not a loss
        m_socket->abort();
        m_socket->connectToHost(endpoint.host, endpoint.port);
        const bool connected = m_socket->waitForConnected(ConnectTimeoutMs);
        if (!connected)
            m_socket->abort();
        m_closing = false;
        if (!connected)
            return false;
        // Three-byte frames leave at once, not when Nagle's timer allows.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        tuneDeadPeerDetection(int(m_socket->socketDescriptor()));
        m_io = m_socket;
        return true;
    }

    // A pulled network cable closes nothing: without this the loss would be
    // noticed hours later (keep-alive defaults) or never (no data pending).
    static void tuneDeadPeerDetection(int fd)
    {
#ifdef Q_OS_LINUX
        const int idleS = 5, intervalS = 2, probes = 3, unackedMs = 8000;
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleS, sizeof idleS);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalS, sizeof intervalS);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
        ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unackedMs, sizeof unackedMs);
#else
        Q_UNUSED(fd);
#endif
    }

    int lineHandle() const
    {
        if (m_io == m_port)
            return int(m_port->handle());
        if (m_io == m_socket)
            return int(m_socket->socketDescriptor());
        return -1;
    }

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
        if (m_draining || !m_io || sender() != m_io)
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

    // Everything the line holds now: the device's buffer plus what the
    // driver has that the event loop has not read yet.
    QByteArray takeWaiting()
    {
        if (!m_io)
            return {};
        QByteArray bytes = m_io->readAll();
#ifdef Q_OS_UNIX
        while (lineUp()) {
            pollfd p{lineHandle(), POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
                break;
            m_draining = true;
            const bool got = m_io->waitForReadyRead(0);
            m_draining = false;
            const QByteArray more = m_io ? m_io->readAll() : QByteArray();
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
        if (m_inModemCall || error == QSerialPort::NoError || m_io != m_port || !m_port->isOpen())
            return;
        // Not from inside QSerialPort's own notification handler.
        if (error == QSerialPort::ResourceError)
            reportLostLater(m_port->errorString());
        else if (error == QSerialPort::ReadError || error == QSerialPort::WriteError)
            QMetaObject::invokeMethod(this, &PortWorker::checkHealth, Qt::QueuedConnection);
    }

    void onSocketError(QAbstractSocket::SocketError error)
    {
        // A time-out is that of a wait of our own (closing), not of the line.
        if (m_io != m_socket || m_closing || error == QAbstractSocket::SocketTimeoutError)
            return;
        reportLostLater(QStringLiteral("%1: %2").arg(m_path, m_socket->errorString()));
    }

    // Queued, and only for the connection that failed: a later one is its own cycle.
    void reportLostLater(const QString &reason)
    {
        QMetaObject::invokeMethod(this, [this, reason, cycle = m_cycle] {
            if (cycle == m_cycle)
                reportLost(reason);
        }, Qt::QueuedConnection);
    }

    void checkHealth()
    {
        if (!m_io || m_lost)
            return;
        if (m_io == m_socket) {
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                reportLost(QStringLiteral("%1: connection closed").arg(m_path));
            return;
        }
        if (!m_port->isOpen())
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
        if (m_lost || !m_io)
            return;
        m_lost = true;
        // What arrived before the loss is still a reply.
        m_chunkTimer->stop();
        const QByteArray rest = m_io->readAll();
        for (const QByteArray &chunk : m_chunker.feedWaiting(rest, nowNs()))
            Q_EMIT chunkReady(chunk);
        if (auto chunk = m_chunker.flush())
            Q_EMIT chunkReady(*chunk);
        closePort();
        Q_EMIT lost(reason, m_cycle);
    }

    QSerialPort *m_port;
    QTcpSocket *m_socket;
    QIODevice *m_io = nullptr; // the open line: m_port, m_socket or none
    QTimer *m_chunkTimer;
    QTimer *m_healthTimer;
    Chunker m_chunker;
    QElapsedTimer m_clock;
    QString m_path;
    quint64 m_cycle = 0;
    bool m_lost = false;
    bool m_closing = false;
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
