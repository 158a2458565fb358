/*
 * Decodes the host's byte replies into counts, grades and key tallies, and turns them into
 * verdicts, averages and display texts. The count readers first take one low byte per count,
 * refusing a reply shorter than the count list. They then add 250 times a nibble packed into later
 * bytes, only when the reply reaches the needed length. Verdicts compare single-precision ratios
 * with a percentage, and the text builders pair captions with counts up to the shorter list.
 */
#include "proceedings/Tally.h"

#include "base/Convert.h"

#include <algorithm>

namespace Tally {

namespace {
// Each high nibble is worth 250, so a count reaches at most 255 + 250 × 15 = 4005.
constexpr int HighWeight = 250;

int byteAt(QByteArrayView reply, qsizetype i)
{
    // Going through quint8 keeps bytes of 0x80 and above at 128..255 instead of sign-extending the
    // char.
    return quint8(reply.at(i));
}
int lowNibble(QByteArrayView reply, qsizetype i)
{
    return byteAt(reply, i) & 0x0F;
}
int highNibble(QByteArrayView reply, qsizetype i)
{
    return (byteAt(reply, i) >> 4) & 0x0F;
}

// One value per byte from the reply's start; a reply shorter than count gives none rather than a
// partial list.
std::optional<Counts> lowParts(QByteArrayView reply, int count)
{
    if (reply.size() < count)
        return std::nullopt;
    Counts c;
    for (int i = 0; i < count; ++i)
        c.values << byteAt(reply, i);
    return c;
}

// Where each count's high nibble sits: byte and whether it is the high half.
struct HighPart
{
    int byte;
    bool upper;
};

// Expects c.values to already hold count entries from lowParts. A reply shorter than needed leaves
// the low values and highPartsRead false. Example: part {5, false} with byte 5 = 0x23 adds 250 × 3
// = 750.
void addHighParts(Counts &c, QByteArrayView reply, const HighPart *parts, int count, int needed)
{
    if (reply.size() < needed)
        return;
    for (int i = 0; i < count; ++i) {
        const int part = parts[i].upper ? highNibble(reply, parts[i].byte) : lowNibble(reply, parts[i].byte);
        c.values[i] += HighWeight * part;
    }
    c.highPartsRead = true;
}

// A basis below 1 counts as 1, so there is no division by zero: count 3 with basis 0 gives ratio
// 3.
float singleRatio(int count, int basis)
{
    return float(double(count) / double(basis < 1 ? 1 : basis));
}
// Both sides of ReachesThreshold are cast to float, so 50 percent becomes 0.5f before the
// comparison.
float singleThreshold(int percent)
{
    return float(double(percent) * 0.01);
}
} // namespace

std::optional<Counts> ReadVoteCounts(QByteArrayView reply)
{
    auto c = lowParts(reply, 4);
    if (!c)
        return c;
    // Byte 4 is not read. Count 0's high nibble is the low half of byte 5, count 1's the high half
    // of byte 6, and so on.
    static const HighPart parts[] = {{5, false}, {6, true}, {6, false}, {7, true}};
    addHighParts(*c, reply, parts, 4, 8);
    return c;
}

std::optional<Counts> ReadCandidateCounts(QByteArrayView reply, int candidates)
{
    // Only 3 or 5 candidates are read; any other number gives none.
    if (candidates == 3) {
        auto c = lowParts(reply, 3);
        if (!c)
            return c;
        static const HighPart parts[] = {{5, false}, {6, true}, {6, false}};
        addHighParts(*c, reply, parts, 3, 8);
        return c;
    }
    if (candidates == 5) {
        auto c = lowParts(reply, 5);
        if (!c)
            return c;
        // The high parts start at byte 7, and the reply must reach 11 bytes before any of them is
        // added.
        static const HighPart parts[] = {{7, false}, {8, true}, {8, false}, {9, true}, {9, false}};
        addHighParts(*c, reply, parts, 5, 11);
        return c;
    }
    return std::nullopt;
}

std::optional<std::array<int, 5>> ReadGrades(QByteArrayView reply)
{
    // Grades have no high parts, so each is at most 255.
    if (reply.size() < 5)
        return std::nullopt;
    std::array<int, 5> g{};
    for (int i = 0; i < 5; ++i)
        g[size_t(i)] = byteAt(reply, i);
    return g;
}

KeyCounts CountKeys(QByteArrayView reply)
{
    KeyCounts k;
    // Every byte is one unit. Bytes matching no key code are skipped, so the four tallies can sum
    // to less than the reply length.
    for (const char b : reply) {
        switch (quint8(b)) {
        case 0x3C: ++k.first; break;
        case 0x38: ++k.second; break;
        case 0x1C: ++k.third; break;
        case 0x3E: ++k.none; break;
        default: break;
        }
    }
    return k;
}

int NotPressed(int signedIn, const KeyCounts &keys)
{
    const int pressed = keys.first + keys.second + keys.third;
    // Example: 40 signed in and 30 pressed gives 10. With 20 signed in and 25 pressed, keys.none
    // is returned instead.
    return signedIn >= pressed ? signedIn - pressed : keys.none;
}

bool ReachesThreshold(int count, int basis, int percent)
{
    return singleRatio(count, basis) >= singleThreshold(percent);
}

Appraisal AppraisalVerdict(int satisfied, int basically, int basis, int percent)
{
    // Satisfied alone is tested first, then satisfied plus basically. Example: basis 100 and 60
    // percent, with 40 satisfied and 25 basically: 0.40 fails, 0.65 passes, so the verdict is
    // Basically.
    if (ReachesThreshold(satisfied, basis, percent))
        return Appraisal::Satisfied;
    if (ReachesThreshold(satisfied + basically, basis, percent))
        return Appraisal::Basically;
    return Appraisal::NotSatisfied;
}

std::optional<int> PassPercent(const QString &text)
{
    int v = 0;
    // Whitespace is trimmed first. Unparsable text, 0, negatives and values above 100 give none.
    if (!TryStrToInt(text.trimmed(), &v) || v <= 0 || v > 100)
        return std::nullopt;
    return v;
}

Average GradingAverage(const std::array<int, 5> &grades, int signedIn)
{
    Average a;
    // The first grade is worth 0 points and adds nothing. Example: grades {1,2,3,4,0} give 50 +
    // 150 + 300 = 500 points.
    a.points = 25 * grades[1] + 50 * grades[2] + 75 * grades[3] + 100 * grades[4];
    const int d = signedIn > 0 ? signedIn : 1;
    a.whole = a.points / d;
    // Integer division truncates both parts. Points 467 over 10 signed in give whole 46 and tenths
    // 7; a signedIn of 0 divides by 1.
    a.tenths = ((a.points % d) * 10) / d;
    return a;
}

QString CountText(const CountTexts &texts, const QList<int> &counts)
{
    QString t = QLatin1Char('\n') + texts.heading + QStringLiteral("\n\n");
    const qsizetype n = std::min(texts.labels.size(), counts.size());
    for (qsizetype i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        t += texts.labels.at(i) + QString::number(counts.at(i));
        // The unit word goes on every line but the last, also on the last when unitOnLast is set,
        // and never when unitOnCounts is false.
        if (texts.unitOnCounts && (!last || texts.unitOnLast))
            t += texts.unitWord;
        if (!last)
            t += QStringLiteral(" \n");
    }
    return t;
}

QString ElectionText(const QString &heading, const QString &separator, const QStringList &names,
                     const QList<int> &counts, const QString &unitWord, bool withColon)
{
    QString t = heading + separator;
    const qsizetype n = std::min(names.size(), counts.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The line break goes before every line but the first, so the text has no trailing line
        // end.
        if (i > 0)
            t += QStringLiteral(" \n");
        t += names.at(i) + (withColon ? QStringLiteral(": ") : QString()) + QString::number(counts.at(i)) + unitWord;
    }
    return t;
}

QString GradingText(const QString &heading, const Average &average, const QString &pointWord)
{
    // Whole 46 and tenths 7 print as "46.7" followed by pointWord.
    return heading + QStringLiteral(" \n  ") + QString::number(average.whole) + QLatin1Char('.')
        + QString::number(average.tenths) + pointWord;
}

int LimitSecondsFor(int index)
{
    static const int seconds[] = {0, 5, 10, 15, 30, 45, 60, 90, 120, 150, 180, 240, 480};
    // Index 4 gives 30 seconds and index 12 gives 480; -1 or 13 gives 0.
    return index >= 0 && index < int(std::size(seconds)) ? seconds[index] : 0;
}

QString TimeText(int seconds)
{
    // Both fields are zero-padded to two digits, so 125 gives "  02:05". Past 99 minutes, the
    // minute field just grows wider.
    return QStringLiteral("  %1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString CountdownText(int ballotType, int remaining, bool builtInLanguage)
{
    QString prompt;
    // Type 0 takes the first prompt, 1 to 4 the second, 5 the third, and any other value the last.
    // Only the type-0 prompt begins with a line break.
    if (builtInLanguage) {
        if (ballotType == 0)
            prompt = QStringLiteral("\n表决开始, \n请按表决键!");
        else if (ballotType >= 1 && ballotType <= 4)
            prompt = QStringLiteral("选举开始, \n请按选举键!");
        else if (ballotType == 5)
            prompt = QStringLiteral("评分开始, \n请按评分键!");
        else
            prompt = QStringLiteral("评议开始, \n请按评议键!");
        return prompt + QStringLiteral("\n剩余时间: \n") + TimeText(remaining);
    }
    if (ballotType == 0)
        prompt = QStringLiteral("\nVote start, \nPlease press key!");
    else if (ballotType >= 1 && ballotType <= 4)
        prompt = QStringLiteral("Elect start, \nPlease press key!");
    else if (ballotType == 5)
        prompt = QStringLiteral("Grade start, \nPlease press key!");
    else
        prompt = QStringLiteral("Appraised start, \nPlease press key!");
    return prompt + QStringLiteral("\nWait time: \n") + TimeText(remaining);
}

QString CollectingText(bool builtInLanguage)
{
    return builtInLanguage ? QStringLiteral("请稍后: \n数据采集中...") : QStringLiteral("Please wait: \nRead data....");
}

std::optional<int> NewProposalNumber(const QList<int> &numbers)
{
    const int c = int(numbers.size());
    // One above the highest number, or 1 for an empty table. Examples: {1,2,3} gives 4, while
    // {1,1,1} gives j 2, which is not above r 3, so the result is none.
    const int j = c < 1 ? 1 : *std::max_element(numbers.cbegin(), numbers.cend()) + 1;
    const int r = c;
    const int k = c > 0 ? numbers.last() : 0;
    if (j <= r || k >= j)
        return std::nullopt;
    return j;
}

} // namespace Tally
