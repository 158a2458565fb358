#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace hostsim {

// One three-byte frame from the program: command, value, check.
struct Frame final
{
    quint8 command = 0;
    quint8 value = 0;

    static quint8 checkByte(quint8 command, quint8 value)
    {
        return quint8(0xFF - quint8(command + value));
    }
    static bool isValid(quint8 command, quint8 value, quint8 check)
    {
        return quint8(command + value + check) == 0xFF;
    }
    QByteArray bytes() const;
    friend bool operator==(const Frame &a, const Frame &b)
    {
        return a.command == b.command && a.value == b.value;
    }
};

// A unit number 1..500 on the wire: n mod 250, with 250 for whole multiples.
quint8 unitByte(int unit);

// Bytes as "F0 C0 4F".
QString hexText(const QByteArray &bytes);

// The must-come and signed-in counts come as two frames of one command: a
// high byte (0, or 0xFA + count / 250) and then a low byte. A high byte that
// waits longer than the limit for its low byte is forgotten, so one lost
// frame does not poison the next count.
class TwoPartDecoder final
{
public:
    static constexpr qint64 kPendingLimitMs = 2000;

    // Returns the whole count when this frame completes one.
    std::optional<int> feed(quint8 value, qint64 nowMs);
    bool pending() const { return m_high >= 0; }

private:
    int m_high = -1;
    qint64 m_since = 0;
};

} // namespace hostsim
