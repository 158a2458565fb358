/*
 * Sanity checks on host replies before any result is used. Each function compares counts or reply
 * lengths with the number of units in the hall and returns a Check value; the result is Plausible
 * only when nothing is out of range. The unit count comes from UnitsInSystem, which falls back to
 * the protocol maximum.
 */
#include "proceedings/Plausible.h"

#include "base/Convert.h"

#include <numeric>

namespace Plausible {

namespace {
bool eachWithin(const QList<int> &values, int units)
{
    for (int v : values)
        if (v < 0 || v > units)
            return false;
    return true;
}

qint64 sum(const QList<int> &values)
{
    // Summed in 64 bits so that many large counts cannot overflow before the comparison with
    // units.
    return std::accumulate(values.begin(), values.end(), qint64(0));
}

Check highParts(const Tally::Counts &counts, int units)
{
    // With 250 or more units a reply without high parts is flagged; smaller halls accept low parts
    // only.
    return !counts.highPartsRead && units >= HighPartFrom ? Check::MissingHighParts : Check::Plausible;
}
} // namespace

int UnitsInSystem(const QString &sysMuch)
{
    int units = 0;
    // Example: " 120 " gives 120, while "0", "600" or non-numeric text gives 500.
    if (!TryStrToInt(sysMuch.trimmed(), &units) || units < 1 || units > MaxUnits)
        return MaxUnits;
    return units;
}

Check VoteReply(const Tally::Counts &counts, int units)
{
    if (!eachWithin(counts.values, units) || sum(counts.values) > units)
        return Check::Damaged;
    return highParts(counts, units);
}

Check ElectionReply(const Tally::Counts &counts, int units, bool oneOf)
{
    // The sum is limited only in one-of elections; otherwise each count is checked on its own.
    if (!eachWithin(counts.values, units) || (oneOf && sum(counts.values) > units))
        return Check::Damaged;
    return highParts(counts, units);
}

Check GradingReply(const std::array<int, 5> &grades, int units, int signedIn)
{
    const QList<int> values(grades.begin(), grades.end());
    const qint64 graded = sum(values);
    // Example: 100 units, 40 signed in and grades summing to 45 give Damaged. With signedIn 0, the
    // signed-in limit is skipped.
    if (!eachWithin(values, units) || graded > units || (signedIn > 0 && graded > signedIn))
        return Check::Damaged;
    return Check::Plausible;
}

Check UnitReply(QByteArrayView reply, int units)
{
    if (reply.size() > units)
        return Check::Damaged;
    if (reply.size() < units)
        return Check::Short;
    return Check::Plausible;
}

int UnknownKeyCount(QByteArrayView reply)
{
    int unknown = 0;
    for (const char b : reply) {
        switch (quint8(b)) {
        case 0x3C:
        case 0x38:
        case 0x1C:
        case 0x3E:
        case 0x00:
            break;
        default:
            ++unknown;
        }
    }
    return unknown;
}

Check BallotUnitReply(QByteArrayView reply, int units)
{
    // Overlong is tested first, so such a reply is Damaged even when it also has unknown bytes.
    // Unknown bytes take precedence over Short.
    if (reply.size() > units)
        return Check::Damaged;
    if (UnknownKeyCount(reply) > 0)
        return Check::UnknownKeys;
    return UnitReply(reply, units);
}

} // namespace Plausible
