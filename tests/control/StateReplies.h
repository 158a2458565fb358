#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// A host state reply of `length` bytes, zero except the given (index, value)
// pairs within it.
inline QByteArray Reply(int length, const QList<QPair<int, int>> &set)
{
    QByteArray out(length, '\0');
    for (const auto &[i, v] : set)
        if (i < length)
            out[i] = char(v);
    return out;
}
