/*
 * Encodes host frames as command, value and check byte, and packs unit numbers and counts into
 * bytes.
 */
#include "link/HostFrame.h"

quint8 CheckByte(quint8 command, quint8 value)
{
    // Wraps modulo 256: command 0xF0 and value 0xC0 sum to 0xB0, giving check 0x4F.
    return quint8(0xFF - quint8(command + value));
}

QByteArray HostFrame(quint8 command, quint8 value)
{
    QByteArray frame(3, Qt::Uninitialized);
    frame[0] = char(command);
    frame[1] = char(value);
    frame[2] = char(CheckByte(command, value));
    return frame;
}

quint8 UnitByte(int n)
{
    const int rest = n % 250;
    return quint8(rest == 0 ? 250 : rest);
}

std::pair<quint8, quint8> TwoPartCount(int c)
{
    if (c < 250)
        return {quint8(0), quint8(c)};
    // For 600: (0xFA + 2, 100), so (0xFC, 100).
    return {quint8(0xFA + c / 250), quint8(c % 250)};
}
