/*
 * Opens the host's end of the line in one of three forms and turns its traffic into the received
 * signal, with peerGone and peerBack telling whether the program is on the other end. A
 * pseudo-terminal or serial device is watched by a QSocketNotifier. When a read on it ends, or
 * fails with something other than EINTR or EAGAIN, the notifier is switched off and a 100 ms timer
 * probes with one-byte reads until the program is back. In TCP mode one accepted loopback socket
 * at a time carries the bytes. write refuses to send while no peer is there.
 */
#include "LineDevice.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace hostsim {

namespace {

constexpr int kPeerPollMs = 100;

QString lastError(const char *what)
{
    // Reads errno at once, so it must be called right after the failing call, before anything else
    // can change it.
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool makeRaw(int fd, bool serialLine)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    // cfmakeraw turns off line editing, echo and signal characters. The serial case then adds
    // 38400 baud, eight data bits, no parity, one stop bit and no hardware or software flow
    // control, with CLOCAL so modem lines are ignored.
    cfmakeraw(&tio);
    if (serialLine) {
        cfsetispeed(&tio, B38400);
        cfsetospeed(&tio, B38400);
        tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    }
    // A read returns as soon as one byte is there, with no inter-byte timer.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

} // namespace

LineDevice::LineDevice(QObject *parent)
    : QObject(parent)
    , m_pollTimer(new QTimer(this))
{
    m_pollTimer->setInterval(kPeerPollMs);
    connect(m_pollTimer, &QTimer::timeout, this, &LineDevice::pollPeer);
}

LineDevice::~LineDevice()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LineDevice::openPseudoTerminal(QString *error)
{
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *error = lastError("posix_openpt");
        return false;
    }
    // The slave side cannot be opened until grantpt and unlockpt have succeeded.
    if (grantpt(fd) != 0 || unlockpt(fd) != 0) {
        *error = lastError("grantpt/unlockpt");
        ::close(fd);
        return false;
    }
    const char *name = ptsname(fd);
    if (!name) {
        *error = lastError("ptsname");
        ::close(fd);
        return false;
    }
    m_portPath = QString::fromLocal8Bit(name);
    // Raw on the program's side too, so that no byte is turned into a line
    // end or a signal before the program has set the port up itself.
    const int peer = ::open(name, O_RDWR | O_NOCTTY);
    if (peer < 0 || !makeRaw(peer, false)) {
        *error = lastError("raw mode of the program's side");
        if (peer >= 0)
            ::close(peer);
        ::close(fd);
        return false;
    }
    ::close(peer);
    makeRaw(fd, false);
    m_fd = fd;
    m_pseudo = true;
    startWatching();
    return true;
}

bool LineDevice::makeLink(const QString &linkPath, QString *error)
{
    const QFileInfo old(linkPath);
    // exists() follows the link, so a dangling link counts as absent; isSymLink catches it, and it
    // is replaced as well.
    if (old.isSymLink() || old.exists()) {
        if (!old.isSymLink()) {
            *error = QStringLiteral("%1 exists and is not a link; not replaced").arg(linkPath);
            return false;
        }
        QFile::remove(linkPath);
    }
    if (::symlink(m_portPath.toLocal8Bit().constData(), linkPath.toLocal8Bit().constData()) != 0) {
        *error = lastError("symlink");
        return false;
    }
    m_linkPath = linkPath;
    return true;
}

bool LineDevice::openSerialDevice(const QString &path, QString *error)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *error = lastError("open");
        return false;
    }
    if (!makeRaw(fd, true)) {
        *error = lastError("serial line settings");
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_pseudo = false;
    m_portPath = path;
    startWatching();
    return true;
}

bool LineDevice::listenTcp(quint16 port, QString *error)
{
    m_server = new QTcpServer(this);
    // Loopback only: the simulator is no service for the network.
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        *error = QStringLiteral("listen on 127.0.0.1:%1: %2").arg(port).arg(m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return false;
    }
    // With port 0 the system picks a free port, and serverPort() then gives the real one for
    // portPath.
    m_portPath = QStringLiteral("tcp://127.0.0.1:%1").arg(m_server->serverPort());
    m_peerGone = true; // nobody connected yet
    connect(m_server, &QTcpServer::newConnection, this, &LineDevice::acceptPeer);
    return true;
}

void LineDevice::acceptPeer()
{
    // Drains every pending connection; each one replaces the one before, so only the last stays.
    while (QTcpSocket *next = m_server->nextPendingConnection()) {
        if (m_peer) {
            // Its signals are cut before abort, so the old socket's handlers cannot report
            // anything about the new peer.
            m_peer->disconnect(this);
            m_peer->abort();
            m_peer->deleteLater();
        }
        m_peer = next;
        // LowDelayOption turns off Nagle's algorithm, so short replies leave at once instead of
        // being held back to be merged.
        m_peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(m_peer, &QTcpSocket::readyRead, this, [this, peer = m_peer] {
            const QByteArray bytes = peer->readAll();
            if (!bytes.isEmpty())
                emit received(bytes);
        });
        connect(m_peer, &QTcpSocket::disconnected, this, [this, peer = m_peer] {
            // The socket is captured by value, so a late signal from a socket already replaced or
            // dropped is ignored.
            if (peer != m_peer)
                return;
            m_peer->deleteLater();
            m_peer = nullptr;
            m_peerGone = true;
            emit peerGone();
        });
        m_peerGone = false;
        emit peerBack();
    }
}

bool LineDevice::dropPeer()
{
    if (!m_peer)
        return false;
    QTcpSocket *peer = m_peer;
    // m_peer is cleared and the signals are cut before abort, so peerGone is emitted here once and
    // not again by the disconnected handler.
    m_peer = nullptr;
    peer->disconnect(this);
    peer->abort();
    peer->deleteLater();
    m_peerGone = true;
    emit peerGone();
    return true;
}

void LineDevice::startWatching()
{
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LineDevice::readAvailable);
}

void LineDevice::readAvailable()
{
    QByteArray bytes;
    char buffer[1024];
    for (;;) {
        // Reads until the descriptor is empty, so everything available is emitted as one received
        // chunk.
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        // EIO (or end of file): the program has closed its side. The master
        // stays ours; look again now and then until the program is back.
        m_notifier->setEnabled(false);
        if (!m_peerGone) {
            m_peerGone = true;
            emit peerGone();
        }
        m_pollTimer->start();
        break;
    }
    if (!bytes.isEmpty())
        emit received(bytes);
}

void LineDevice::pollPeer()
{
    char byte;
    const ssize_t n = ::read(m_fd, &byte, 1);
    // EIO or an interrupted read means the program is still away, so the timer simply waits for
    // the next tick.
    if (n < 0 && (errno == EIO || errno == EINTR))
        return;
    if (n == 0)
        return;
    // Any other outcome, a byte or even EAGAIN, means the program's side is open again: polling
    // stops and the notifier takes over.
    m_pollTimer->stop();
    if (m_peerGone) {
        m_peerGone = false;
        emit peerBack();
    }
    m_notifier->setEnabled(true);
    if (n > 0) {
        // The probed byte is emitted before readAvailable drains the rest, keeping the bytes in
        // line order.
        emit received(QByteArray(1, byte));
        readAvailable();
    }
}

bool LineDevice::write(const QByteArray &bytes)
{
    if (m_server) {
        if (!m_peer || m_peer->state() != QAbstractSocket::ConnectedState)
            return false;
        // One write, so that a reply is not split by the simulator itself.
        const bool all = m_peer->write(bytes) == bytes.size();
        m_peer->flush();
        return all;
    }
    // Bytes written while the program's side is closed would wait in the
    // terminal and reach the program as stale data when it opens again.
    if (m_fd < 0 || m_peerGone)
        return false;
    qsizetype done = 0;
    int tries = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // EAGAIN is retried with a 1 ms sleep, 49 times at most, so a full buffer blocks for
        // roughly 50 ms before the write gives up with part of the bytes sent.
        if (n < 0 && (errno == EINTR || (errno == EAGAIN && ++tries < 50))) {
            if (errno == EAGAIN)
                ::usleep(1000);
            continue;
        }
        return false;
    }
    // tcdrain waits until a real serial port has put every byte on the wire; the pseudo-terminal
    // skips it.
    if (!m_pseudo)
        tcdrain(m_fd);
    return true;
}

} // namespace hostsim
