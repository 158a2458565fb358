#pragma once

#include "link/HostFrame.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The rules of the conference control page that need no window.

// A whole number typed by the operator (blanks around allowed) within
// [min, max], or empty.
std::optional<int> NumberInRange(const QString &text, int min, int max);

// Automatic close time in minutes 0..250: 0 (off) goes out as 252.
quint8 AutoCloseValue(int minutes);

// Words stored in WorkMode, by speaking mode position 0..6.
inline constexpr std::array<const char *, 7> WorkModeWords{"FIFO", "LILO", "LIMIT", "TREE", "C.Only", "REQUEST", "AUTO"};

// The seven level bars, in the order of the host's state reply for the first six.
enum class Level { Treble, Mediant, Bass, LineIn, Phone, Volume, AutoLeve };
inline constexpr int LevelCount = 7;
CommandPair LevelFrame(Level level, int position);

// Hub branches: the total of the four fields (an empty field counts 0), or
// empty while a field holds something that is not a number.
std::optional<int> HubTotal(const QStringList &fields);

// The check of the four branch counts before they are sent: 0 when they may
// go out, else the error number 5 (empty field), 6 (below 1), 7 (above 250),
// or -1 for a field that is not a number.
int HubCountsError(const QStringList &fields);

// One step of the automatic setup, acting on its odd tick.
struct SetupStep
{
    enum Kind { Frame, StoreModeThenFrame, Bar };
    int tick;
    const char *text;
    Kind kind;
    CommandPair frame; // Frame, StoreModeThenFrame
    Level level;       // Bar
    int position;      // Bar
};
inline constexpr int SetupEndTick = 35;
const std::array<SetupStep, 17> &AutoSetupSteps();
// The step of a tick, or null for a tick that does nothing.
const SetupStep *AutoSetupStep(int tick);
