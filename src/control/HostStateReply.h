#pragma once

#include <QByteArray>
#include <array>
#include <optional>

// What one host state reply says, read strictly within the bytes it carries.
// Every field the reply does not carry (too short, or a code outside its
// table) is empty, so the page leaves the matching control as it was.
struct HostStateReply
{
    static constexpr int LongFormLength = 19;
    static constexpr int LevelsLength = 10;
    static constexpr int LevelCount = 6; // treble, middle, bass, line in, headphone, system volume
    static constexpr int HubCount = 4;

    bool longForm = false;
    std::optional<int> total;
    std::optional<int> expected;  // long form only
    std::optional<int> signedIn;  // long form carrying bytes 19 and 28 only
    std::optional<int> modeEntry; // 0..6 of the mode table
    std::optional<int> micEntry;  // 0..11
    std::optional<int> closeTimeEntry; // 0..8
    std::optional<int> autoCloseTime;  // 0..250; a larger byte (off) reads 0
    std::optional<bool> chairmanTone;
    bool levelsCarried = false;
    std::array<std::optional<int>, LevelCount> levels{}; // 0..40
    // Set when the chairman byte is carried: the count 1..15, or empty for a
    // code outside 0x31..0x3F (the list is then blanked).
    bool chairmanCarried = false;
    std::optional<int> chairmanCount;
    std::array<std::optional<int>, HubCount> hubs{};
};

// Reads the first `length` bytes of `buffer` (never beyond its size).
HostStateReply ReadHostStateReply(const QByteArray &buffer, int length);

// Entry of a code in a code table, or empty.
template<std::size_t N>
std::optional<int> EntryOfCode(const std::array<quint8, N> &table, quint8 code)
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == code)
            return int(i);
    return std::nullopt;
}
