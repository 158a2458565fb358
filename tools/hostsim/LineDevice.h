#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

namespace hostsim {

// The host's end of the line: a pseudo-terminal whose other end the program
// opens as its serial port, or a real serial device at 38400 8N1. Both raw.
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

    QString portPath() const { return m_portPath; }
    bool isOpen() const { return m_fd >= 0; }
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

    int m_fd = -1;
    bool m_pseudo = false;
    bool m_peerGone = false;
    QString m_portPath;
    QString m_linkPath;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_pollTimer = nullptr;
};

} // namespace hostsim
