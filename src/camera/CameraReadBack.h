#pragma once

#include <QByteArray>
#include <optional>

// The host's answer to the camera read-back, as entry indices of the camera,
// type and line-speed boxes. A byte that is missing from the chunk or lies
// outside its listed values gives no index: that box keeps its choice.
struct CameraReadBack
{
    std::optional<int> camera; // 0..7
    std::optional<int> type;   // 0..4
    std::optional<int> speed;  // 0..6
};

// Reads only the first min(3, length) bytes of the chunk in buffer.
CameraReadBack DecodeCameraReadBack(const QByteArray &buffer, int length);

