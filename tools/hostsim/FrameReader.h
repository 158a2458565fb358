#pragma once

#include "Frame.h"

namespace hostsim {

// Cuts the byte stream from the program into frames. A window of three bytes
// whose check does not add up is not a frame: the reader drops its first byte
// and tries again one byte further on, so it finds the frame boundary again
// after garbage or a lost byte.
class FrameReader final
{
public:
    struct Result
    {
        QList<Frame> frames;
        QByteArray dropped; // bytes thrown away while resynchronising
    };

    Result feed(const QByteArray &bytes);

    // Runs of bytes that did not form a frame (one per bad frame).
    int badFrames() const { return m_badFrames; }
    int droppedBytes() const { return m_droppedBytes; }
    int buffered() const { return int(m_buffer.size()); }
    void clear() { m_buffer.clear(); m_inBadRun = false; }

private:
    QByteArray m_buffer;
    int m_badFrames = 0;
    int m_droppedBytes = 0;
    bool m_inBadRun = false;
};

} // namespace hostsim
