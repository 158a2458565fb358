/*
 * Appends incoming bytes to a buffer and slides a three-byte window over it, taking windows whose
 * check adds up as frames and dropping one byte otherwise; an incomplete tail waits for the next
 * feed.
 */
#include "FrameReader.h"

namespace hostsim {

FrameReader::Result FrameReader::feed(const QByteArray &bytes)
{
    Result result;
    m_buffer.append(bytes);
    qsizetype pos = 0;
    while (m_buffer.size() - pos >= 3) {
        const auto c = quint8(m_buffer[pos]);
        const auto v = quint8(m_buffer[pos + 1]);
        const auto k = quint8(m_buffer[pos + 2]);
        if (Frame::isValid(c, v, k)) {
            result.frames.append(Frame{c, v});
            pos += 3;
            m_inBadRun = false;
            continue;
        }
        // Consecutive dropped bytes count as one bad frame.
        if (!m_inBadRun) {
            ++m_badFrames;
            m_inBadRun = true;
        }
        result.dropped.append(char(c));
        ++m_droppedBytes;
        ++pos;
    }
    m_buffer.remove(0, pos);
    return result;
}

} // namespace hostsim
