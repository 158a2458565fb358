#pragma once

#include "proceedings/Tally.h"

#include <QByteArrayView>
#include <QString>

#include <array>

// Whether a reply of the host can be a true answer for the hall at all. A
// reply that fails is never stored or shown: noise on the line, a reply cut
// short or split by a pause must not become a result.
namespace Plausible {

// The most units the protocol addresses.
constexpr int MaxUnits = 500;
// From this count on a count needs its high part (low + 250 x high).
constexpr int HighPartFrom = 250;

enum class Check {
    Plausible,
    Damaged,          // a count or a length the hall cannot give
    MissingHighParts, // low parts only, in a hall where a count may reach 250
    Short,            // fewer units reported than the hall has
    UnknownKeys,      // per-unit bytes that are no key state
};

// The units in the system from SysSet/SysMuch; the protocol's limit when the
// setting holds no usable count, so a check never passes more than any hall.
int UnitsInSystem(const QString &sysMuch);

// Vote: each count and the four together within the units.
Check VoteReply(const Tally::Counts &counts, int units);
// Elections: each count within the units; in a one-of election also their sum.
Check ElectionReply(const Tally::Counts &counts, int units, bool oneOf);
// Grading: the delegates who graded are no more than the units, nor than the
// signed-in delegates the average is taken over (when a sign-in counted any).
Check GradingReply(const std::array<int, 5> &grades, int units, int signedIn);
// One byte per unit (vote polls, appraisals, sign-in): never more bytes than
// units; fewer is Short.
Check UnitReply(QByteArrayView reply, int units);
// A per-unit ballot reply (vote poll, appraisal): as UnitReply, and
// UnknownKeys when a byte is neither a key state nor 0x00 (a unit that did
// not answer). Such a unit is not counted; when noise spoilt the byte, a
// delegate's press would silently become "not pressed", so the operator
// decides.
Check BallotUnitReply(QByteArrayView reply, int units);
// The units of a per-unit ballot reply whose byte is no key state.
int UnknownKeyCount(QByteArrayView reply);

} // namespace Plausible
