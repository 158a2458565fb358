#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <optional>

// Cuts the received byte stream into chunks the way the host's replies are
// read: a chunk ends when 80 ms pass after its last byte, or at 1024 bytes.
// Pure: it is told the time (nanoseconds, monotonic), so it runs under a fake
// clock in tests and the serial worker drives it from readyRead and one
// single-shot timer.
class Chunker final
{
public:
    static constexpr int GapMs = 80;
    static constexpr qint64 GapNs = qint64(GapMs) * 1'000'000;
    static constexpr int MaxChunk = 1024;

    // Bytes stamped nowNs. Returns the chunks completed, in order: a pending
    // chunk whose gap had already passed, then full chunks.
    QList<QByteArray> feed(const QByteArray &bytes, qint64 nowNs);
    // Bytes that were already waiting in the port: they belong to the pending
    // chunk however late they are read (a stalled reader is no gap on the
    // wire). Only full chunks are returned.
    QList<QByteArray> feedWaiting(const QByteArray &bytes, qint64 nowNs);
    // The pending chunk when nowNs >= its last byte + GapNs.
    std::optional<QByteArray> expire(qint64 nowNs);
    // When the pending chunk completes, if there is one.
    std::optional<qint64> deadline() const;
    bool hasPending() const { return !m_pending.isEmpty(); }
    // The pending bytes, regardless of time (a closing port hands them on).
    std::optional<QByteArray> flush();

private:
    QByteArray m_pending;
    qint64 m_lastByteNs = 0;
};
