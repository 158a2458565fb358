/*
 * Turns the host's line-check and state-report bytes into unit lists and report pairs, keeps the
 * chairman speaking slots, and gives each panel its design position. Every read is bounded by both
 * the given length and the buffer size, so a negative length or a short buffer yields fewer
 * entries, never a read past the end.
 */
#include "control/SeatMapRules.h"

namespace SeatMap {
namespace {
constexpr int PerRow = 15;
constexpr int Margin = 8;
constexpr int StepX = 56;
constexpr int StepY = 32;
// Where the spare panel stands, apart from the 15-column grid.
const QPoint SparePosition{912, 592};

constexpr quint8 CodeAllClosed = 0xE0;
constexpr quint8 UnitAllClosed = 0xF0;
constexpr quint8 CodeStopped = 0xF0;
constexpr quint8 CodeSpeaks = 0xF8;
constexpr quint8 CodeApplies = 0xC0;
constexpr quint8 CodeNext = 0xFC;
} // namespace

// Byte 0 and bytes 251..255 all share the spare panel 255.
int UnitPanel(quint8 unit)
{
    return unit >= 1 && unit <= PanelUnits ? unit : SparePanel;
}

QPoint DesignPosition(int panel)
{
    if (panel < 1 || panel > PanelUnits)
        return SparePosition;
    // Panel 1 gives (8, 8), panel 15 gives (8 + 56*14, 8) = (800, 8), and panel 16 starts row two
    // at (8, 40).
    return {Margin + StepX * ((panel - 1) % PerRow), Margin + StepY * ((panel - 1) / PerRow)};
}

QList<quint8> OfflineUnits(const QByteArray &buffer, int length)
{
    // Example: buffer {1, 0, 3} with length 3 gives n = 3, and only byte 1 differs from its unit
    // number 2, so the result is {2}.
    const int n = qBound(0, qMin(length, PanelUnits), int(buffer.size()));
    QList<quint8> out;
    for (int i = 0; i < n; ++i)
        if (quint8(buffer.at(i)) != quint8(i + 1))
            out.append(quint8(i + 1));
    return out;
}

QList<ReportPair> DecodeReports(const QByteArray &buffer, int length, int unitCount)
{
    // Example: length 5 gives n = 2 pairs and the fifth byte is not read.
    const int n = qBound(0, length, int(buffer.size())) / 2;
    QList<ReportPair> out;
    for (int i = 0; i < n; ++i) {
        const auto code = quint8(buffer.at(2 * i));
        const auto unit = quint8(buffer.at(2 * i + 1));
        // Tested before the unit range check, so the pair is kept even when 0xF0 exceeds
        // unitCount.
        if (code == CodeAllClosed && unit == UnitAllClosed) {
            out.append({Report::AllClosed, unit});
            continue;
        }
        if (unit == 0 || unit > unitCount)
            continue;
        switch (code) {
        case CodeStopped: out.append({Report::Stopped, unit}); break;
        case CodeSpeaks: out.append({Report::Speaks, unit}); break;
        case CodeApplies: out.append({Report::Applies, unit}); break;
        case CodeNext: out.append({Report::Next, unit}); break;
        default: break;
        }
    }
    return out;
}

void ChairSpeakList::add(quint8 unit, int chairmanCount)
{
    if (unit == 0 || unit > chairmanCount)
        return;
    // Taken slots always come before empty ones, because remove closes gaps. Finding the first
    // empty slot therefore ends the search for a duplicate. With all 24 slots taken, the unit is
    // silently not kept.
    for (quint8 &slot : m_slots) {
        if (slot == unit)
            return;
        if (slot == 0) {
            slot = unit;
            return;
        }
    }
}

void ChairSpeakList::remove(quint8 unit, int chairmanCount)
{
    if (unit == 0 || unit > chairmanCount)
        return;
    for (int i = 0; i < Slots; ++i) {
        if (m_slots[std::size_t(i)] != unit)
            continue;
        for (int j = i; j < Slots - 1; ++j)
            m_slots[std::size_t(j)] = m_slots[std::size_t(j + 1)];
        m_slots[Slots - 1] = 0;
        return;
    }
}

QList<quint8> ChairSpeakList::speaking(int chairmanCount) const
{
    QList<quint8> out;
    // Slots at and beyond chairmanCount are never reported, even when they hold a unit.
    for (int i = 0; i < qMin(chairmanCount, Slots); ++i) {
        const quint8 unit = m_slots[std::size_t(i)];
        if (unit >= 1 && unit <= chairmanCount)
            out.append(unit);
    }
    return out;
}

} // namespace SeatMap
