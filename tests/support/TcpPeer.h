#pragma once

#include "WaitUntil.h"

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

// A serial device server in TCP server mode, standing in for the cable over
// the network: listens on 127.0.0.1, the test holds the accepted connection.
class TcpPeer final
{
public:
    TcpPeer() { m_server.listen(QHostAddress::LocalHost, 0); }
    TcpPeer(const TcpPeer &) = delete;
    TcpPeer &operator=(const TcpPeer &) = delete;

    bool isValid() const { return m_server.isListening(); }
    QString address() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }

    // The next connection the program makes.
    bool accept(int timeoutMs = 3000)
    {
        if (!WaitUntil([this] { return m_server.hasPendingConnections(); }, timeoutMs))
            return false;
        m_peer.reset(m_server.nextPendingConnection());
        m_peer->setParent(nullptr);
        m_peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return true;
    }
    bool hasPendingConnection() const { return m_server.hasPendingConnections(); }

    bool write(const QByteArray &bytes)
    {
        if (!m_peer || m_peer->write(bytes) != bytes.size())
            return false;
        return m_peer->waitForBytesWritten(1000) || m_peer->bytesToWrite() == 0;
    }

    // Exactly n bytes, or what came before the deadline.
    QByteArray read(int n, int timeoutMs)
    {
        if (!m_peer)
            return {};
        WaitUntil([&] { return m_peer->bytesAvailable() >= n || m_peer->state() != QAbstractSocket::ConnectedState; },
                  timeoutMs);
        return m_peer->read(n);
    }

    // Whatever arrives within ms.
    QByteArray readFor(int ms)
    {
        if (!m_peer)
            return {};
        WaitUntil([] { return false; }, ms);
        return m_peer->readAll();
    }

    bool peerClosed() const { return !m_peer || m_peer->state() == QAbstractSocket::UnconnectedState; }

    // The server drops the connection (its serial side went away).
    void closePeer()
    {
        if (m_peer)
            m_peer->close();
    }

    void stopListening() { m_server.close(); }

private:
    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_peer;
};
