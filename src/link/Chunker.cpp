/*
 * Splits received bytes into chunks that end at MaxChunk bytes or after an 80 ms silence. feed
 * first closes a pending chunk whose gap already passed, then appends through feedWaiting; expire,
 * deadline and flush let a timer or a closing port end the pending chunk.
 */
#include "link/Chunker.h"

QList<QByteArray> Chunker::feed(const QByteArray &bytes, qint64 nowNs)
{
    QList<QByteArray> done;
    if (bytes.isEmpty())
        return done;
    // The timer may not have run yet; a gap that already passed still ends the chunk.
    if (auto expired = expire(nowNs))
        done.append(*expired);
    done += feedWaiting(bytes, nowNs);
    return done;
}

QList<QByteArray> Chunker::feedWaiting(const QByteArray &bytes, qint64 nowNs)
{
    QList<QByteArray> done;
    if (bytes.isEmpty())
        return done;
    qsizetype from = 0;
    while (from < bytes.size()) {
        // Takes only what fits before MaxChunk: with 1000 pending and 100 new bytes, 24 complete
        // the chunk and the other 76 start the next.
        const qsizetype take = qMin(bytes.size() - from, qsizetype(MaxChunk) - m_pending.size());
        m_pending.append(bytes.constData() + from, take);
        from += take;
        if (m_pending.size() == MaxChunk) {
            done.append(m_pending);
            m_pending.clear();
        }
    }
    // Stamped once, after the whole read, so the gap counts from these bytes however late they
    // were read.
    m_lastByteNs = nowNs;
    return done;
}

std::optional<QByteArray> Chunker::expire(qint64 nowNs)
{
    if (m_pending.isEmpty() || nowNs < m_lastByteNs + GapNs)
        return std::nullopt;
    return flush();
}

std::optional<qint64> Chunker::deadline() const
{
    if (m_pending.isEmpty())
        return std::nullopt;
    return m_lastByteNs + GapNs;
}

std::optional<QByteArray> Chunker::flush()
{
    if (m_pending.isEmpty())
        return std::nullopt;
    QByteArray chunk;
    chunk.swap(m_pending);
    return chunk;
}
