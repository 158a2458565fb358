#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <optional>

// Cuts the received byte stream into chunks the way the host's replies are
// read: a chunk ends when 80 ms pass after its last byte, or at 1024 bytes.
// Pure: it is told the time, so it runs under a fake clock in tests and the
// serial worker drives it from readyRead and one single-shot timer.
class Chunker final
{
public:
    static constexpr int GapMs = 80;
    static constexpr int MaxChunk = 1024;

    // Bytes received at nowMs (monotonic). Returns the chunks completed, in
    // order: a pending chunk whose gap had already passed, then full chunks.
    QList<QByteArray> feed(const QByteArray &bytes, qint64 nowMs);
    // The pending chunk when nowMs >= its last byte + GapMs.
    std::optional<QByteArray> expire(qint64 nowMs);
    // When the pending chunk completes, if there is one.
    std::optional<qint64> deadline() const;
    bool hasPending() const { return !m_pending.isEmpty(); }
    // The pending bytes, regardless of time (a closing port hands them on).
    std::optional<QByteArray> flush();

private:
    QByteArray m_pending;
    qint64 m_lastByteMs = 0;
};
