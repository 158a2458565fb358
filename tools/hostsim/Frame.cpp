#include "Frame.h"

namespace hostsim {

QByteArray Frame::bytes() const
{
    QByteArray out(3, '\0');
    out[0] = char(command);
    out[1] = char(value);
    out[2] = char(checkByte(command, value));
    return out;
}

quint8 unitByte(int unit)
{
    const int rest = unit % 250;
    return quint8(rest == 0 ? 250 : rest);
}

QString hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

std::optional<int> TwoPartDecoder::feed(quint8 value, qint64 nowMs)
{
    if (m_high >= 0 && nowMs - m_since > kPendingLimitMs)
        m_high = -1;
    if (m_high >= 0) {
        const int count = value + 250 * m_high;
        m_high = -1;
        return count;
    }
    if (value == 0 || value >= 0xFA) {
        m_high = value == 0 ? 0 : value - 0xFA;
        m_since = nowMs;
        return std::nullopt;
    }
    // A low byte without its high byte: the high one was lost, and a count
    // below 250 is the only reading that needs no guess.
    return int(value);
}

} // namespace hostsim
