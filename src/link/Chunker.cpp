#include "link/Chunker.h"

QList<QByteArray> Chunker::feed(const QByteArray &bytes, qint64 nowMs)
{
    QList<QByteArray> done;
    if (bytes.isEmpty())
        return done;
    // The timer may not have run yet; a gap that already passed still ends the chunk.
    if (auto expired = expire(nowMs))
        done.append(*expired);
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype take = qMin(bytes.size() - from, qsizetype(MaxChunk) - m_pending.size());
        m_pending.append(bytes.constData() + from, take);
        from += take;
        if (m_pending.size() == MaxChunk) {
            done.append(m_pending);
            m_pending.clear();
        }
    }
    m_lastByteMs = nowMs;
    return done;
}

std::optional<QByteArray> Chunker::expire(qint64 nowMs)
{
    if (m_pending.isEmpty() || nowMs < m_lastByteMs + GapMs)
        return std::nullopt;
    return flush();
}

std::optional<qint64> Chunker::deadline() const
{
    if (m_pending.isEmpty())
        return std::nullopt;
    return m_lastByteMs + GapMs;
}

std::optional<QByteArray> Chunker::flush()
{
    if (m_pending.isEmpty())
        return std::nullopt;
    QByteArray chunk;
    chunk.swap(m_pending);
    return chunk;
}
