/*
 * Checks the pure tallying and formatting functions of the Tally namespace without a running
 * application (QTEST_APPLESS_MAIN). It covers parsing host replies into vote, candidate, grade and
 * key counts and the threshold and appraisal verdicts. It also covers pass-percent parsing,
 * grading averages, result and countdown texts, refresh intervals and new proposal numbers. Each
 * case is a data row traced against the expected numbers.
 */
#include "Bytes.h"
#include "proceedings/Refresh.h"
#include "proceedings/Tally.h"

#include <QTest>

#include <cstring>

using namespace Tally;

namespace {
// Wraps a brace list as QList<int> so data rows and QTEST comparisons use one type.
QList<int> ints(std::initializer_list<int> values)
{
    return QList<int>(values);
}
} // namespace

class TstTally : public QObject
{
    Q_OBJECT
private slots:
    void voteCounts_data();
    void voteCounts();
    void candidateCounts_data();
    void candidateCounts();
    void shortReplyAfterLongNeverReadsOldBytes();
    void grades();
    void keyCounts_data();
    void keyCounts();
    void verdict_data();
    void verdict();
    void appraisal_data();
    void appraisal();
    void passPercent_data();
    void passPercent();
    void gradingAverage_data();
    void gradingAverage();
    void texts();
    void refreshInterval_data();
    void refreshInterval();
    void countdown();
    void proposalNumber_data();
    void proposalNumber();
};

void TstTally::voteCounts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<bool>("high");
    // Five bytes give the four low counts from bytes 0 to 3; byte 4 is never used as a count.
    QTest::newRow("5 bytes: low parts only") << Bytes({10, 3, 1, 6, 0xFF}) << true << ints({10, 3, 1, 6}) << false;
    // With eight bytes, nibbles from bytes 5 to 7 add 250 each. Byte 5's low nibble 1 makes the
    // first count 0 + 250 = 250.
    QTest::newRow("8 bytes: high parts") << Bytes({0, 5, 0, 2, 0xAA, 0x01, 0x00, 0x00}) << true
                                         << ints({250, 5, 0, 2}) << true;
    // Each high nibble in its place; the unread halves are set to catch a wrong read.
    QTest::newRow("8 bytes: all four high parts") << Bytes({1, 2, 3, 4, 0xFF, 0xF2, 0x34, 0x5F}) << true
                                                  << ints({501, 752, 1003, 1254}) << true;
    // Seven bytes are one short of the high parts, so only the low counts come back and
    // highPartsRead is false.
    QTest::newRow("7 bytes: no high parts") << Bytes({1, 2, 3, 4, 0xFF, 0x02, 0x34}) << true << ints({1, 2, 3, 4})
                                            << false;
    QTest::newRow("4 bytes: the low parts") << Bytes({7, 0, 0, 1}) << true << ints({7, 0, 0, 1}) << false;
    // Fewer than four bytes give no result at all.
    QTest::newRow("3 bytes: no result") << Bytes({7, 0, 0}) << false << QList<int>() << false;
    QTest::newRow("empty: no result") << QByteArray() << false << QList<int>() << false;
}

void TstTally::voteCounts()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, valid);
    const auto c = ReadVoteCounts(reply);
    QCOMPARE(c.has_value(), valid);
    if (!valid)
        return;
    QTEST(c->values, "counts");
    QTEST(c->highPartsRead, "high");
}

void TstTally::candidateCounts_data()
{
    QTest::addColumn<int>("candidates");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("counts");
    // Three candidates: byte 5's low nibble 1 and byte 6's nibbles 2 and 3 each add 250, e.g. 1 +
    // 250 = 251.
    QTest::newRow("3 of 8 bytes") << 3 << Bytes({1, 2, 3, 0xFF, 0xFF, 0xF1, 0x23, 0xFF}) << true
                                  << ints({251, 502, 753});
    // Seven bytes are too short for the high parts with three candidates, so the plain bytes are
    // returned.
    QTest::newRow("3 of 7 bytes") << 3 << Bytes({1, 2, 3, 0xFF, 0xFF, 0xF1, 0x23}) << true << ints({1, 2, 3});
    // Two bytes cannot hold three counts, and four cannot hold five, so those rows give no result.
    QTest::newRow("3 of 2 bytes") << 3 << Bytes({1, 2}) << false << QList<int>();
    // With five candidates the nibbles start at byte 7, two places past the last count byte.
    // Eleven bytes read them and ten do not.
    QTest::newRow("5 of 11 bytes") << 5 << Bytes({1, 2, 3, 4, 5, 0xFF, 0xFF, 0xF1, 0x23, 0x45, 0xFF}) << true
                                   << ints({251, 502, 753, 1004, 1255});
    QTest::newRow("5 of 10 bytes") << 5 << Bytes({1, 2, 3, 4, 5, 0xFF, 0xFF, 0xF1, 0x23, 0x45}) << true
                                   << ints({1, 2, 3, 4, 5});
    QTest::newRow("5 of 4 bytes") << 5 << Bytes({1, 2, 3, 4}) << false << QList<int>();
}

void TstTally::candidateCounts()
{
    QFETCH(int, candidates);
    QFETCH(QByteArray, reply);
    QFETCH(bool, valid);
    const auto c = ReadCandidateCounts(reply, candidates);
    QCOMPARE(c.has_value(), valid);
    if (valid)
        QTEST(c->values, "counts");
}

void TstTally::shortReplyAfterLongNeverReadsOldBytes()
{
    // The receive buffer still holds the tail of a long reply behind a short one;
    // the tally sees only the chunk's own length.
    QByteArray buffer(1024, '\0');
    const QByteArray longReply = Bytes({9, 9, 9, 9, 9, 0x0F, 0xFF, 0xF0, 0x3C, 0x3C});
    std::memcpy(buffer.data(), longReply.constData(), size_t(longReply.size()));
    const QByteArray shortReply = Bytes({1, 2, 3, 4, 5});
    std::memcpy(buffer.data(), shortReply.constData(), size_t(shortReply.size()));
    // A view of only the short reply's length, so anything read beyond byte 4 would be the stale
    // tail.
    const QByteArrayView chunk(buffer.constData(), shortReply.size());

    const auto vote = ReadVoteCounts(chunk);
    QVERIFY(vote);
    QCOMPARE(vote->values, ints({1, 2, 3, 4}));
    QVERIFY(!vote->highPartsRead);
    // The first three bytes 1 2 3 match no key code, so all four key counts stay 0.
    const KeyCounts keys = CountKeys(QByteArrayView(buffer.constData(), 3));
    QCOMPARE(keys.first + keys.second + keys.third + keys.none, 0);
}

void TstTally::grades()
{
    // Four bytes are too few for five grades. With six, the first five are taken and the 77 is
    // ignored.
    QVERIFY(!ReadGrades(Bytes({1, 2, 3, 4})));
    const auto g = ReadGrades(Bytes({0, 2, 0, 1, 1, 77}));
    QVERIFY(g);
    QCOMPARE(*g, (std::array<int, 5>{0, 2, 0, 1, 1}));
}

void TstTally::keyCounts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<QList<int>>("expected"); // first, second, third, none, not pressed
    // 0x3C counts as first, 0x38 as second, 0x1C as third and 0x3E as none, giving 3, 2, 1 and 4.
    const QByteArray ten = Bytes({0x3C, 0x3C, 0x3C, 0x38, 0x38, 0x1C, 0x3E, 0x3E, 0x3E, 0x3E});
    // Not pressed is signed-in minus the three key counts: 8 − 6 = 2.
    QTest::newRow("8 signed in") << ten << 8 << ints({3, 2, 1, 4, 2});
    // When 5 signed in is below the 6 pressed, the none count 4 is used instead of a negative
    // number.
    QTest::newRow("5 signed in keeps the host count") << ten << 5 << ints({3, 2, 1, 4, 4});
    // When exactly 6 are signed in, 6 − 6 gives 0 not pressed.
    QTest::newRow("6 signed in: none left") << ten << 6 << ints({3, 2, 1, 4, 0});
    // Only 0x3C and 0x38 match here; the 10 signed in minus these 2 gives 8.
    QTest::newRow("other bytes are not counted")
        << Bytes({0x00, 0x3D, 0xFF, 0x3C, 0x1E, 0x38, 0x3F}) << 10 << ints({1, 1, 0, 0, 8});
    QTest::newRow("empty reply") << QByteArray() << 3 << ints({0, 0, 0, 0, 3});
}

void TstTally::keyCounts()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, signedIn);
    QFETCH(QList<int>, expected);
    const KeyCounts k = CountKeys(reply);
    QCOMPARE(ints({k.first, k.second, k.third, k.none, NotPressed(signedIn, k)}), expected);
}

void TstTally::verdict_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("basis");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("passes");
    QTest::newRow("10 of 20 at 50 %: exactly") << 10 << 20 << 50 << true;
    QTest::newRow("9 of 20 at 50 %: below") << 9 << 20 << 50 << false;
    // 2/3 in single precision is about 0.6667, below 0.67, so the 67 % threshold fails while 66 %
    // passes.
    QTest::newRow("2 of 3 at 67 %: single precision") << 2 << 3 << 67 << false;
    QTest::newRow("2 of 3 at 66 %") << 2 << 3 << 66 << true;
    QTest::newRow("1 of 3 at 33 %") << 1 << 3 << 33 << true;
    QTest::newRow("7 of 10 at 70 %") << 7 << 10 << 70 << true;
    QTest::newRow("all at 100 %") << 40 << 40 << 100 << true;
    // A basis of 0 is taken as 1, so 1 passes at 100 %, but 0 of 0 still fails even at 1 %.
    QTest::newRow("basis 0 counts as 1") << 1 << 0 << 100 << true;
    QTest::newRow("none of 0") << 0 << 0 << 1 << false;
}

void TstTally::verdict()
{
    QFETCH(int, count);
    QFETCH(int, basis);
    QFETCH(int, percent);
    QTEST(ReachesThreshold(count, basis, percent), "passes");
}

void TstTally::appraisal_data()
{
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("basis");
    QTest::addColumn<int>("expected");
    QTest::newRow("satisfied") << 5 << 0 << 10 << int(Appraisal::Satisfied);
    // At 50 %: satisfied alone, 3 of 10, fails; satisfied plus basically, 7 of 10, passes; so the
    // verdict is Basically.
    QTest::newRow("basically: 0.3 fails, 0.7 passes") << 3 << 4 << 10 << int(Appraisal::Basically);
    // Both 2 of 10 and 4 of 10 fall below 50 %, so the result is NotSatisfied.
    QTest::newRow("not satisfied") << 2 << 2 << 10 << int(Appraisal::NotSatisfied);
}

void TstTally::appraisal()
{
    QFETCH(int, s);
    QFETCH(int, b);
    QFETCH(int, basis);
    QTEST(int(AppraisalVerdict(s, b, basis, 50)), "expected");
}

void TstTally::passPercent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: none
    QTest::newRow("50") << "50" << 50;
    // Blanks around the number are trimmed. Only 1 to 100 is accepted; 0, 101, letters and empty
    // text give no value.
    QTest::newRow("blanks") << " 7 " << 7;
    QTest::newRow("100") << "100" << 100;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("101") << "101" << -1;
    QTest::newRow("letters") << "5a" << -1;
}

void TstTally::passPercent()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(PassPercent(text).value_or(-1), expected);
}

void TstTally::gradingAverage_data()
{
    QTest::addColumn<QList<int>>("grades");
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<QList<int>>("expected"); // points, whole, tenths
    QTest::newRow("225 over 4") << ints({0, 2, 0, 1, 1}) << 4 << ints({225, 56, 2});
    // The last slot weighs 100 points per grade. 100/3 is 33.33, and the tenths digit is cut off,
    // not rounded, giving 33 and 3.
    QTest::newRow("100 over 3: 33.3, never rounded up") << ints({0, 0, 0, 0, 1}) << 3 << ints({100, 33, 3});
    QTest::newRow("200 over 3: 66.6") << ints({0, 0, 0, 0, 2}) << 3 << ints({200, 66, 6});
    // Zero signed in divides by 1, so the average equals the points, 50.
    QTest::newRow("nobody signed in divides by 1") << ints({5, 0, 1, 0, 0}) << 0 << ints({50, 50, 0});
    // Five slots of 255 give 63750, so the slot weights add up to 250.
    QTest::newRow("all full bytes") << ints({255, 255, 255, 255, 255}) << 1 << ints({63750, 63750, 0});
}

void TstTally::gradingAverage()
{
    QFETCH(QList<int>, grades);
    QFETCH(int, signedIn);
    std::array<int, 5> g{};
    for (int i = 0; i < 5; ++i)
        g[size_t(i)] = grades.at(i);
    const Average a = GradingAverage(g, signedIn);
    QTEST(ints({a.points, a.whole, a.tenths}), "expected");
}

void TstTally::texts()
{
    const QStringList labels{QStringLiteral("赞成: "), QStringLiteral("反对: "), QStringLiteral("弃权: "),
                             QStringLiteral("未按: ")};
    CountTexts vote{QStringLiteral("表决结果:"), labels, QStringLiteral(" 票")};
    // The unit word follows only the first three counts, and each line ends with a blank before
    // the newline.
    QCOMPARE(CountText(vote, ints({10, 3, 1, 6})),
             QStringLiteral("\n表决结果:\n\n赞成: 10 票 \n反对: 3 票 \n弃权: 1 票 \n未按: 6"));
    // Turning unitOnCounts off or clearing the word gives the same bare counts.
    vote.unitOnCounts = false;
    QCOMPARE(CountText(vote, ints({1, 2, 3, 4})), QStringLiteral("\n表决结果:\n\n赞成: 1 \n反对: 2 \n弃权: 3 \n未按: 4"));
    vote.unitOnCounts = true;
    vote.unitWord.clear();
    QCOMPARE(CountText(vote, ints({1, 2, 3, 4})), QStringLiteral("\n表决结果:\n\n赞成: 1 \n反对: 2 \n弃权: 3 \n未按: 4"));

    const QStringList names{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")};
    QCOMPARE(ElectionText(QStringLiteral("选举结果:"), QStringLiteral(" \n"), names, ints({5, 3, 0}),
                          QStringLiteral(" 票"), true),
             QStringLiteral("选举结果: \n张三: 5 票 \n李四: 3 票 \n王五: 0 票"));
    // An empty unit word leaves just the count after each name.
    QCOMPARE(ElectionText(QStringLiteral("R"), QStringLiteral("\n"), names, ints({5, 3, 0}), QString(), true),
             QStringLiteral("R\n张三: 5 \n李四: 3 \n王五: 0"));
    // The last argument false uses the given labels as written, without adding a colon.
    QCOMPARE(ElectionText(QStringLiteral("R"), QStringLiteral("\n"), {QStringLiteral("C1: "), QStringLiteral("C2: ")},
                          ints({1, 2}), QString(), false),
             QStringLiteral("R\nC1: 1 \nC2: 2"));

    // Average 56 and 2 prints as 56.2 with the unit word, after a blank line break and two blanks.
    QCOMPARE(GradingText(QStringLiteral("评分结果:"), Average{225, 56, 2}, QStringLiteral("分")),
             QStringLiteral("评分结果: \n  56.2分"));
}

void TstTally::refreshInterval_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("ms");
    // Pairs of unit count and interval in ms. The interval rises in steps to 15000 at 500 to 549
    // units, then drops back to 10000 from 550.
    const int table[][2] = {{0, 1800},    {8, 1800},    {9, 1800},    {10, 2000},   {19, 2000},   {20, 2500},
                            {29, 2500},   {30, 3000},   {49, 3000},   {50, 4000},   {99, 4000},   {100, 5000},
                            {149, 5000},  {150, 6000},  {199, 6000},  {200, 7000},  {249, 7000},  {250, 8000},
                            {299, 8000},  {300, 9000},  {349, 9000},  {350, 10000}, {399, 10000}, {400, 11000},
                            {449, 11000}, {450, 12000}, {499, 12000}, {500, 15000}, {549, 15000}, {550, 10000},
                            {600, 10000}, {65535, 10000}};
    for (const auto &row : table)
        QTest::addRow("%d units", row[0]) << row[0] << row[1];
}

void TstTally::refreshInterval()
{
    QFETCH(int, units);
    QTEST(RefreshIntervalMs(units), "ms");
}

void TstTally::countdown()
{
    // Seconds are shown as mm:ss after two blanks: 480 gives 08:00.
    QCOMPARE(TimeText(4), QStringLiteral("  00:04"));
    QCOMPARE(TimeText(480), QStringLiteral("  08:00"));
    QCOMPARE(LimitSecondsFor(1), 5);
    // A stored limit of 1 gives 5 s and 12 gives 480 s; values outside this range give 0.
    QCOMPARE(LimitSecondsFor(12), 480);
    for (int stored : {-1, 13, 20})
        QCOMPARE(LimitSecondsFor(stored), 0);
    // The first argument selects the wording: 0 and 3 give the vote and election texts, and 6 with
    // false gives the English text. Only mode 0 starts with a newline.
    QCOMPARE(CountdownText(0, 65, true), QStringLiteral("\n表决开始, \n请按表决键!\n剩余时间: \n  01:05"));
    QCOMPARE(CountdownText(3, 9, true), QStringLiteral("选举开始, \n请按选举键!\n剩余时间: \n  00:09"));
    QCOMPARE(CountdownText(6, 9, false), QStringLiteral("Appraised start, \nPlease press key!\nWait time: \n  00:09"));
}

void TstTally::proposalNumber_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("expected"); // -1: the table takes none
    QTest::newRow("empty table") << QList<int>() << 1;
    // The new number is one above the highest, so a gap such as 1, 3 gives 4, and 5, 2 gives 6.
    QTest::newRow("1, 2, 3") << ints({1, 2, 3}) << 4;
    QTest::newRow("3 deleted") << ints({1, 2}) << 3;
    QTest::newRow("2 deleted") << ints({1, 3}) << 4;
    // A repeated number, or a number below its position such as 0 in the first place, makes the
    // table refuse a new number.
    QTest::newRow("two records numbered 1") << ints({1, 1}) << -1;
    QTest::newRow("last not the highest") << ints({5, 2}) << 6;
    QTest::newRow("number below its position") << ints({0, 1, 2}) << -1;
}

void TstTally::proposalNumber()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, expected);
    QCOMPARE(NewProposalNumber(numbers).value_or(-1), expected);
}

QTEST_APPLESS_MAIN(TstTally)
#include "tst_tally.moc"
