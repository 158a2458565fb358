/*
 * Tests the plausibility checks that run on host replies before any count is used. It covers the
 * hall size read from a setting, count replies for votes and for three- or five-candidate
 * elections, grading replies against the sign-in count, and replies of one byte per unit. Count
 * and grading replies go first through a Tally reader and then through the matching Plausible
 * function. Each `_data` slot lists rows of reply bytes, hall size and the expected `Check`, and
 * its partner slot fetches one row and compares.
 */
#include "Bytes.h"
#include "proceedings/Plausible.h"

#include <QTest>

using Plausible::Check;

// Registering `Check` as a metatype lets it serve as a QTest data column in `addColumn` and
// `QFETCH`.
Q_DECLARE_METATYPE(Plausible::Check)

// Every ballot type and the sign-in, read from the bytes the host sends, so a
// change in how replies are read shows here too.
class TstPlausible : public QObject
{
    Q_OBJECT
private slots:
    void unitsInSystem_data();
    void unitsInSystem();
    void countReplies_data();
    void countReplies();
    void grading_data();
    void grading();
    void unitReplies_data();
    void unitReplies();
    void ballotUnitReplies_data();
    void ballotUnitReplies();
};

void TstPlausible::unitsInSystem_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("units");
    QTest::newRow("40") << "40" << 40;
    // Blanks around the number are accepted: " 300 " reads as 300.
    QTest::newRow("blanks") << " 300 " << 300;
    QTest::newRow("500") << "500" << 500;
    // A setting that names no hall never lets more pass than the protocol's limit.
    QTest::newRow("501") << "501" << 500;
    // Zero, a negative number, an empty setting and "4O" with a letter O all fall back to 500, the
    // same result as 501.
    QTest::newRow("0") << "0" << 500;
    QTest::newRow("negative") << "-7" << 500;
    QTest::newRow("empty") << "" << 500;
    QTest::newRow("letters") << "4O" << 500;
}

void TstPlausible::unitsInSystem()
{
    QFETCH(QString, setting);
    QFETCH(int, units);
    QCOMPARE(Plausible::UnitsInSystem(setting), units);
}

void TstPlausible::countReplies_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("units");
    QTest::addColumn<Check>("check");

    // These two rows differ only in the fourth byte, 14 against 15, and the check flips from
    // Plausible to Damaged in a hall of 40.
    QTest::newRow("vote: whole hall") << "vote" << Bytes({20, 5, 1, 14, 0, 0, 0, 0}) << 40 << Check::Plausible;
    QTest::newRow("vote: one over the hall") << "vote" << Bytes({20, 5, 1, 15, 0, 0, 0, 0}) << 40 << Check::Damaged;
    QTest::newRow("vote: one count over the hall") << "vote" << Bytes({41, 0, 0, 0, 0, 0, 0, 0}) << 40
                                                   << Check::Damaged;
    // The simulator's garbage: 3340 / 847 / 2044 in a 40-unit hall.
    QTest::newRow("vote: garbage") << "vote" << Bytes({0x5A, 0x61, 0x2C, 0xEB, 0xB6, 0x7D, 0x38, 0xC7}) << 40
                                   << Check::Damaged;
    // An eight-byte reply carries high parts, so a hall of 300 can be judged in full; the
    // four-byte replies below lack them.
    QTest::newRow("vote: high parts in a big hall") << "vote" << Bytes({8, 5, 0, 30, 0, 0x01, 0x00, 0x00}) << 300
                                                    << Check::Plausible;
    // 258 for arrives as 8 without its high part.
    QTest::newRow("vote: low parts only, big hall") << "vote" << Bytes({8, 5, 0, 30}) << 300
                                                    << Check::MissingHighParts;
    // These rows fix the cut-off: a four-byte reply is flagged MissingHighParts in a hall of 250
    // but accepted in a hall of 249.
    QTest::newRow("vote: low parts only, 250 units") << "vote" << Bytes({8, 5, 0, 30}) << 250
                                                     << Check::MissingHighParts;
    QTest::newRow("vote: low parts only, 249 units") << "vote" << Bytes({8, 5, 0, 30}) << 249
                                                     << Check::Plausible;
    // Damaged outranks MissingHighParts: the low parts alone already exceed what a hall of 300
    // allows.
    QTest::newRow("vote: low parts only but already too many") << "vote" << Bytes({200, 200, 0, 0}) << 300
                                                               << Check::Damaged;
    // The largest hall UnitsInSystem allows, 500, with a high part set, is still Plausible.
    QTest::newRow("vote: 500 units, all for") << "vote" << Bytes({250, 0, 0, 0, 0, 0x01, 0, 0}) << 500
                                              << Check::Plausible;

    // In a one-of ballot the counts together may not pass the hall: 10+20+10 is 40 and fits, while
    // 10+20+11 is 41 and is Damaged.
    QTest::newRow("three of one: fits") << "three-one" << Bytes({10, 20, 10, 0, 0, 0, 0, 0}) << 40
                                        << Check::Plausible;
    QTest::newRow("three of one: sum over") << "three-one" << Bytes({10, 20, 11, 0, 0, 0, 0, 0}) << 40
                                            << Check::Damaged;
    // When a voter may pick several candidates, only each single count is bounded: 40, 40 and 40
    // pass in a hall of 40, but a lone 41 does not.
    QTest::newRow("three several: sum over is fine") << "three-many" << Bytes({40, 40, 40, 0, 0, 0, 0, 0}) << 40
                                                     << Check::Plausible;
    QTest::newRow("three several: one over") << "three-many" << Bytes({41, 0, 0, 0, 0, 0, 0, 0}) << 40
                                             << Check::Damaged;
    // Here the high part alone puts a count over a 40-unit hall, though its low byte is just 1.
    QTest::newRow("three several: high part over") << "three-many" << Bytes({1, 0, 0, 0, 0, 0x01, 0, 0}) << 40
                                                   << Check::Damaged;
    QTest::newRow("three: low only, big hall") << "three-one" << Bytes({1, 2, 3}) << 300
                                               << Check::MissingHighParts;
    // These five-candidate replies are eleven bytes: five 8s make 40 and fit, and raising the
    // first to 9 makes 41.
    QTest::newRow("five of one: fits") << "five-one" << Bytes({8, 8, 8, 8, 8, 0, 0, 0, 0, 0, 0}) << 40
                                       << Check::Plausible;
    QTest::newRow("five of one: sum over") << "five-one" << Bytes({9, 8, 8, 8, 8, 0, 0, 0, 0, 0, 0}) << 40
                                           << Check::Damaged;
    QTest::newRow("five several: each fits") << "five-many" << Bytes({40, 40, 40, 40, 40, 0, 0, 0, 0, 0, 0})
                                             << 40 << Check::Plausible;
    // 10 bytes are too few for the high parts of five candidates.
    QTest::newRow("five: low only, big hall") << "five-many" << Bytes({1, 2, 3, 4, 5, 0, 0, 0, 0, 0}) << 300
                                              << Check::MissingHighParts;
    // The same ten-byte reply is Plausible in a hall of 40, where missing high parts cannot
    // matter.
    QTest::newRow("five: low only, small hall") << "five-many" << Bytes({1, 2, 3, 4, 5, 0, 0, 0, 0, 0}) << 40
                                                << Check::Plausible;
}

void TstPlausible::countReplies()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, reply);
    QFETCH(int, units);
    QFETCH(Check, check);
    // The type string picks reader and check. "vote" goes through ReadVoteCounts and VoteReply.
    // Any other type reads five candidate counts if it starts with "five" and three otherwise, and
    // passes the one-of flag when it ends with "-one".
    if (type == QLatin1String("vote")) {
        const auto counts = Tally::ReadVoteCounts(reply);
        // A reply that fails to parse stops the row here, before any plausibility check.
        QVERIFY(counts);
        QCOMPARE(Plausible::VoteReply(*counts, units), check);
        return;
    }
    const auto counts = Tally::ReadCandidateCounts(reply, type.startsWith(QLatin1String("five")) ? 5 : 3);
    QVERIFY(counts);
    QCOMPARE(Plausible::ElectionReply(*counts, units, type.endsWith(QLatin1String("-one"))), check);
}

void TstPlausible::grading_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<Check>("check");
    // With 4 signed in, the two rows differ only in the last byte, and the second is Damaged.
    QTest::newRow("4 graded, 4 signed in") << Bytes({0, 2, 0, 1, 1}) << 40 << 4 << Check::Plausible;
    // An average over 100 points: more graded than signed in.
    QTest::newRow("5 graded, 4 signed in") << Bytes({0, 2, 0, 1, 2}) << 40 << 4 << Check::Damaged;
    // A signed-in count of 0 means no sign-in was taken, so the hall of 40 is the bound; the next
    // row differs only in its last byte and fails.
    QTest::newRow("no sign-in: the hall bounds") << Bytes({10, 10, 10, 5, 5}) << 40 << 0 << Check::Plausible;
    QTest::newRow("no sign-in: over the hall") << Bytes({10, 10, 10, 5, 6}) << 40 << 0 << Check::Damaged;
    QTest::newRow("garbage") << Bytes({0x5A, 0x61, 0x2C, 0xEB, 0xB6}) << 40 << 30 << Check::Damaged;
    // A sign-in larger than the hall does not widen the bound: 60 signed in of a 40-unit hall
    // still fails.
    QTest::newRow("more signed in than the hall") << Bytes({0, 0, 0, 0, 41}) << 40 << 60 << Check::Damaged;
}

void TstPlausible::grading()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, units);
    QFETCH(int, signedIn);
    QFETCH(Check, check);
    const auto grades = Tally::ReadGrades(reply);
    QVERIFY(grades);
    QCOMPARE(Plausible::GradingReply(*grades, units, signedIn), check);
}

void TstPlausible::unitReplies_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("units");
    QTest::addColumn<Check>("check");
    // Length alone decides: equal to the hall is Plausible, longer is Damaged, shorter is Short.
    QTest::newRow("one byte per unit") << 40 << 40 << Check::Plausible;
    QTest::newRow("one byte over") << 41 << 40 << Check::Damaged;
    // Noise at line rate: 1021 signed in of a 40-unit hall.
    QTest::newRow("a whole chunk of noise") << 1024 << 40 << Check::Damaged;
    // 150 of 300: cut short or split by a pause.
    QTest::newRow("half the hall") << 150 << 300 << Check::Short;
    QTest::newRow("one byte") << 1 << 40 << Check::Short;
    // 500 bytes for 500 units, the top of the range UnitsInSystem allows, is Plausible.
    QTest::newRow("500 units") << 500 << 500 << Check::Plausible;
}

void TstPlausible::unitReplies()
{
    QFETCH(int, length);
    QFETCH(int, units);
    QFETCH(Check, check);
    // Sign-in, vote poll and appraisal all send one byte per unit; what the
    // byte says does not matter for the length.
    for (const char fill : {char(0x00), char(0x3C), char(0x07)}) {
        // `QByteArray(length, fill)` builds a reply of `length` copies of one byte, so only the
        // length varies between rows.
        const QByteArray reply(length, fill);
        QCOMPARE(Plausible::UnitReply(reply, units), check);
    }
}

void TstPlausible::ballotUnitReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("units");
    QTest::addColumn<Check>("check");
    // for, against, abstain, nothing pressed, no answer
    const QByteArray keys = QByteArray::fromHex("3c381c3e00");
    // Five known key bytes for five units; the two rows below reuse them against halls of 8,
    // giving Short, and 4, giving Damaged.
    QTest::newRow("every key state") << keys << 5 << Check::Plausible;
    QTest::newRow("fewer units than the hall") << keys << 8 << Check::Short;
    QTest::newRow("more units than the hall") << keys << 4 << Check::Damaged;
    // The last byte of 0x3C inverted: a "for" that would become "not pressed".
    QTest::newRow("last byte spoilt") << QByteArray::fromHex("3c381c3ec3") << 5 << Check::UnknownKeys;
    QTest::newRow("a sign-in flag is no key") << QByteArray::fromHex("3c01") << 2 << Check::UnknownKeys;
    // A short reply with an unknown key gives UnknownKeys, but an over-long one gives Damaged on
    // the next row. So a length overrun outranks bad keys, while a short length does not hide
    // them.
    QTest::newRow("short and spoilt") << QByteArray::fromHex("3cff") << 40 << Check::UnknownKeys;
    QTest::newRow("too long and spoilt") << QByteArray::fromHex("3cff3c") << 2 << Check::Damaged;
    // An empty reply is Short, not Damaged.
    QTest::newRow("empty") << QByteArray() << 40 << Check::Short;
}

void TstPlausible::ballotUnitReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, units);
    QFETCH(Check, check);
    QCOMPARE(Plausible::BallotUnitReply(reply, units), check);
    // UnknownKeyCount is checked on its own. It must be nonzero for every UnknownKeys row and for
    // the Damaged row holding 0xff, and zero everywhere else.
    QCOMPARE(Plausible::UnknownKeyCount(reply) > 0, check == Check::UnknownKeys || reply.contains(char(0xff)));
}

QTEST_GUILESS_MAIN(TstPlausible)
#include "tst_plausible.moc"
