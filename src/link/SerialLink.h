#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

class PortWorker;

// The serial line to the host: a serial port, or a serial device server
// reached over TCP ("tcp://HOST:PORT"). This object lives on the window thread;
// the line itself lives in a worker on the thread "tessaro-serial" and is reached
// only through queued calls, so a window handler that pauses does not hold
// back frames it has already written. Received bytes are cut into chunks by
// the Chunker rule and handed back in arrival order.
class SerialLink final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SerialLink)

public:
    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // Opens devicePath with 38400 8N1, no flow control, DTR and RTS off, and
    // drops whatever the driver still held; or connects to a tcp:// address
    // (at most a second). Waits for the worker. Never retried by itself.
    bool open(const QString &devicePath);
    void close();
    bool isOpen() const { return m_open; }
    // Queued; returns at once. Frames leave in call order; discarded while closed.
    void write(const QByteArray &bytes);
    // Queued; a port without modem lines (a pseudo-terminal) ignores it.
    void setRts(bool on);

Q_SIGNALS:
    void chunkReceived(const QByteArray &chunk);
    // The device vanished, the port failed or the connection was closed or
    // broke: at most once per successful open.
    void linkLost(const QString &reason);

private:
    void onLost(const QString &reason, quint64 cycle);

    QThread m_thread;
    PortWorker *m_worker = nullptr;
    bool m_open = false;
    bool m_lostReported = false;
    quint64 m_cycle = 0;
};
