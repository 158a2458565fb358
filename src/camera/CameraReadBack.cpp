/*
 * Turns the first bytes of a read-back chunk into box entries: camera and type bytes count from 1,
 * and the speed byte is looked up in a code table, where byte 96 gives entry 3.
 */
#include "camera/CameraReadBack.h"

#include <array>

namespace {
constexpr std::array<int, 7> SpeedCodes{12, 24, 48, 96, 192, 38, 57};

std::optional<int> Entry(int byte, int count)
{
    if (byte < 1 || byte > count)
        return std::nullopt;
    return byte - 1;
}
} // namespace

CameraReadBack DecodeCameraReadBack(const QByteArray &buffer, int length)
{
    const int n = qBound(0, qMin(length, 3), int(buffer.size()));
    // A missing byte reads -1, which neither Entry nor the speed table accepts.
    auto byteAt = [&](int i) { return i < n ? int(quint8(buffer.at(i))) : -1; };
    CameraReadBack out;
    out.camera = Entry(byteAt(0), 8);
    out.type = Entry(byteAt(1), 5);
    for (int i = 0; i < int(SpeedCodes.size()); ++i)
        if (byteAt(2) == SpeedCodes[std::size_t(i)])
            out.speed = i;
    return out;
}
