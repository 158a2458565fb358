#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The rules of a ballot's result: reading the host's replies, the counts, the
// verdicts and the texts shown to the operator and the audience. No widgets,
// no files: the ballot page feeds them and shows what they give.
namespace Tally {

// ---- Reading replies --------------------------------------------------------

// A count reply read within its own length. Positions the reply does not
// reach are never taken from an earlier reply: a reply too short for the low
// parts is not a result at all, and high parts are only read from a reply
// long enough to hold them all.
struct Counts
{
    QList<int> values;       // low + 250 x high
    bool highPartsRead = false;
};

// Vote: for, against, abstain, not pressed. High parts need 8 bytes.
std::optional<Counts> ReadVoteCounts(QByteArrayView reply);
// Elections of 3 (high parts need 8 bytes) or 5 candidates (11 bytes).
std::optional<Counts> ReadCandidateCounts(QByteArrayView reply, int candidates);
// Grading: how many gave 0, 25, 50, 75 and 100 points; one byte each.
std::optional<std::array<int, 5>> ReadGrades(QByteArrayView reply);

// Per-unit reply: one key byte per unit. Other bytes (a unit that did not
// answer, noise) are not counted.
struct KeyCounts
{
    int first = 0;   // 0x3C: for / satisfied
    int second = 0;  // 0x38: against / basically satisfied
    int third = 0;   // 0x1C: abstain / not satisfied
    int none = 0;    // 0x3E: no key pressed
};
KeyCounts CountKeys(QByteArrayView reply);

// The signed-in delegates who pressed nothing; the host's own "no key" count
// when more keys were counted than delegates signed in.
int NotPressed(int signedIn, const KeyCounts &keys);

// ---- Verdicts (ratios in single precision, as the old consoles decide) -------

// The basis of a verdict is never 0: it stands for 1 then.
bool ReachesThreshold(int count, int basis, int percent);

enum class Appraisal { Satisfied, Basically, NotSatisfied };
Appraisal AppraisalVerdict(int satisfied, int basically, int basis, int percent);

// The pass percentage of the box: a whole number 1 .. 100, else none.
std::optional<int> PassPercent(const QString &text);

// ---- Grading ----------------------------------------------------------------

struct Average
{
    int points = 0;
    int whole = 0;
    int tenths = 0;  // truncated, never rounded up
};
Average GradingAverage(const std::array<int, 5> &grades, int signedIn);

// ---- Texts ------------------------------------------------------------------

// The captions of the count lines in their order, and the unit word (" 票"
// with the built-in language, else empty).
struct CountTexts
{
    QString heading;
    QStringList labels;
    QString unitWord;
    bool unitOnLast = false;  // the last count has no unit word
    bool unitOnCounts = true; // a live vote shows no unit word at all
};

// "\n" + heading + "\n\n" + one line per count ("label" + count + unit + " \n"),
// the last without its line end.
QString CountText(const CountTexts &texts, const QList<int> &counts);

// Heading, separator, then "name: count unit" lines. With names the separator
// is " \n" for one-of elections and "\n" for several-of; without names it is
// " \n" for three candidates and "\n" for five.
QString ElectionText(const QString &heading, const QString &separator, const QStringList &names,
                     const QList<int> &counts, const QString &unitWord, bool withColon);

QString GradingText(const QString &heading, const Average &average, const QString &pointWord);

// ---- Course of a ballot -------------------------------------------------------

// Seconds of the time-limit positions; 0 (no limit) for a position outside.
int LimitSecondsFor(int index);
// "  mm:ss" of the remaining-time display.
QString TimeText(int seconds);
// The audience window during a countdown.
QString CountdownText(int ballotType, int remaining, bool builtInLanguage);
QString CollectingText(bool builtInLanguage);

// ---- Proposal numbers ---------------------------------------------------------

// The number a new proposal gets from the numbers of the table in table
// order, or none when the table is in no state to take one (a number below
// its record position, or a last record that is not the highest).
std::optional<int> NewProposalNumber(const QList<int> &numbers);

} // namespace Tally
