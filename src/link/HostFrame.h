#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <utility>

// One (command, value) pair as the host understands it.
struct CommandPair
{
    quint8 command;
    quint8 value;
    friend constexpr bool operator==(CommandPair, CommandPair) = default;
};

// The check byte makes command + value + check sum to 0xFF modulo 256.
quint8 CheckByte(quint8 command, quint8 value);

// The three bytes on the wire: command, value, check.
QByteArray HostFrame(quint8 command, quint8 value);

// A unit number or count n (1..500) in one byte: n mod 250, and 250 for whole
// multiples of 250, so that unit 250 and unit 500 are not sent as 0.
quint8 UnitByte(int n);

// A count sent as two frames of the same command: (high, low).
// (0, c) below 250, else (0xFA + c / 250, c % 250).
std::pair<quint8, quint8> TwoPartCount(int c);
