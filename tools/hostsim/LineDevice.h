#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class QTimer;

namespace hostsim {

// The host's end of the line: a pseudo-terminal whose other end the program
// opens as its serial port, a real serial device at 38400 8N1 (both raw), or
// a TCP port on 127.0.0.1 as a serial device server offers it.
class LineDevice final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineDevice)

public:
    explicit LineDevice(QObject *parent = nullptr);
    ~LineDevice() override;

    // Creates a pseudo-terminal; portPath() is the path for the program.
    bool openPseudoTerminal(QString *error);
    // Makes linkPath a symbolic link to portPath(), replacing an old link.
    bool makeLink(const QString &linkPath, QString *error);
    bool openSerialDevice(const QString &path, QString *error);
    // Listens on 127.0.0.1 only (port 0: any free one); portPath() then is
    // "tcp://127.0.0.1:PORT". One connection at a time: a new one replaces the old.
    bool listenTcp(quint16 port, QString *error);
    // Closes the program's connection as a device server that lost the line
    // would; the port keeps listening. False when nothing was connected.
    bool dropPeer();

    QString portPath() const { return m_portPath; }
    bool isOpen() const { return m_fd >= 0 || m_server; }
    // Writes all bytes at once; false when nobody is on the other end.
    bool write(const QByteArray &bytes);

signals:
    void received(const QByteArray &bytes);
    void peerGone();
    void peerBack();

private:
    void startWatching();
    void readAvailable();
    void pollPeer();
    void acceptPeer();

    int m_fd = -1;
    bool m_pseudo = false;
    bool m_peerGone = false;
    QString m_portPath;
    QString m_linkPath;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_pollTimer = nullptr;
    QTcpServer *m_server = nullptr;
    QTcpSocket *m_peer = nullptr;
};

} // namespace hostsim
