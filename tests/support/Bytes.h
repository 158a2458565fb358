#pragma once

#include <QByteArray>

#include <initializer_list>

// Bytes as the host sends them, written as numbers.
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(quint8(v)));
    return out;
}
