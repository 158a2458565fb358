#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <array>

// The pure rules of the seat map: how the host's answers are read, which
// chairman units still speak, and where a panel stands by design.
namespace SeatMap {

// Units with a panel of their own; above this the host's unit bytes repeat.
inline constexpr int PanelUnits = 250;
// The spare panel, for unit bytes 0 and 251..255.
inline constexpr int SparePanel = 255;

// Unit number (as a byte) to the number of its panel: 1..250 their own, any
// other byte the spare.
int UnitPanel(quint8 unit);

// The design position of a unit's panel within the ground: 15 per row.
QPoint DesignPosition(int panel);

// Line-check answer: byte i belongs to unit i + 1; a byte that differs from
// the unit's number marks it off line. Only units 1..min(length, 250) are
// read, in order.
QList<quint8> OfflineUnits(const QByteArray &buffer, int length);

enum class Report : quint8 { AllClosed, Stopped, Speaks, Applies, Next };

struct ReportPair
{
    Report report;
    quint8 unit; // 0xF0 for AllClosed
    friend bool operator==(const ReportPair &, const ReportPair &) = default;
};

// State reports: floor(length / 2) pairs (code, unit); an odd last byte is
// ignored. Pairs with an unknown code, a unit byte of 0 or above unitCount
// are dropped; "all closed" (E0, F0) is kept whatever the count.
QList<ReportPair> DecodeReports(const QByteArray &buffer, int length, int unitCount);

// The chairman units the host reported as speaking: 24 slots, 0 = empty.
class ChairSpeakList
{
public:
    static constexpr int Slots = 24;

    // Only units 1..chairmanCount are kept; a unit already held stays once.
    void add(quint8 unit, int chairmanCount);
    // Later slots move up one; the last becomes empty.
    void remove(quint8 unit, int chairmanCount);
    void clear() { m_slots.fill(0); }
    // The chairmen among the first chairmanCount slots, in slot order.
    QList<quint8> speaking(int chairmanCount) const;
    const std::array<quint8, Slots> &units() const { return m_slots; }

private:
    std::array<quint8, Slots> m_slots{};
};

} // namespace SeatMap
