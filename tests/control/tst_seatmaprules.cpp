/*
 * Checks the seat map's plain rules table by table, with no window or application. The tables
 * cover which panel a unit uses, where a panel sits on the design grid, which units a line check
 * answer marks off line, how a report chunk decodes into pairs, and how the chairman speaking list
 * adds, removes and reports. Each decoder gets a 1024-byte buffer with the chunk at its front and
 * the chunk's real size passed separately. Reading past that size would therefore pick up stale
 * bytes and change the result.
 */
#include "Bytes.h"
#include "control/SeatMapRules.h"

#include <QTest>

using namespace SeatMap;

namespace {

// A reply buffer as the link keeps it: the chunk, then stale bytes behind it.
QByteArray Buffer(const QByteArray &chunk)
{
    // Filled with 0x5A behind the chunk, the way stale bytes stay behind a shorter reply.
    return chunk + QByteArray(1024 - chunk.size(), char(0x5A));
}
} // namespace

using Pairs = QList<ReportPair>;
using Units = QList<quint8>;
// Lets QFETCH carry a list of report pairs.
Q_DECLARE_METATYPE(Pairs)

class TestSeatMapRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unitPanel_data();
    void unitPanel();
    void designPosition_data();
    void designPosition();
    void offlineUnits_data();
    void offlineUnits();
    void decodeReports_data();
    void decodeReports();
    void chairSpeakList_data();
    void chairSpeakList();
};

void TestSeatMapRules::unitPanel_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("panel");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("250") << 250 << 250;
    // Unit 0 and every unit above 250 share the spare panel 255.
    QTest::newRow("0 spare") << 0 << 255;
    QTest::newRow("251 spare") << 251 << 255;
    QTest::newRow("255 spare") << 255 << 255;
}

void TestSeatMapRules::unitPanel()
{
    QFETCH(int, unit);
    QFETCH(int, panel);
    QCOMPARE(UnitPanel(quint8(unit)), panel);
}

void TestSeatMapRules::designPosition_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("1") << 1 << QPoint(8, 8);
    // Fifteen panels per row, 56 pixels apart across and 32 down, starting at (8, 8).
    QTest::newRow("15 ends the row") << 15 << QPoint(8 + 56 * 14, 8);
    QTest::newRow("16 starts the next") << 16 << QPoint(8, 40);
    // Panel 250 has index 249: row 249 / 15 = 16, column 249 % 15 = 9.
    QTest::newRow("250") << 250 << QPoint(8 + 56 * 9, 8 + 32 * 16);
    QTest::newRow("spare") << 255 << QPoint(912, 592);
}

void TestSeatMapRules::designPosition()
{
    QFETCH(int, panel);
    QFETCH(QPoint, position);
    QCOMPARE(DesignPosition(panel), position);
}

void TestSeatMapRules::offlineUnits_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<Units>("offline");
    // Position n should hold n; the 0 at position 3 marks unit 3.
    QTest::newRow("1 2 0 4: unit 3") << Bytes({1, 2, 0, 4}) << Units{3};
    QTest::newRow("all on line") << Bytes({1, 2, 3}) << Units{};
    QTest::newRow("wrong number is off line") << Bytes({1, 7, 3}) << Units{2};
    QTest::newRow("empty chunk") << QByteArray() << Units{};
    QByteArray hall;
    for (int i = 1; i <= 260; ++i)
        hall.append(char(i <= 250 ? i : i - 250));
    // Unit 250 is zeroed; positions 251 to 260 hold 1 to 10, which would count as off line if
    // read.
    hall[249] = 0;
    // Bytes past unit 250 repeat the first units and are not read.
    QTest::newRow("260 units: only up to 250") << hall << Units{250};
}

void TestSeatMapRules::offlineUnits()
{
    QFETCH(QByteArray, chunk);
    QFETCH(Units, offline);
    QCOMPARE(OfflineUnits(Buffer(chunk), int(chunk.size())), offline);
}

void TestSeatMapRules::decodeReports_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<int>("unitCount");
    QTest::addColumn<Pairs>("pairs");
    QTest::newRow("speaks, applies") << Bytes({0xF8, 5, 0xC0, 7}) << 40
                                     << Pairs{{Report::Speaks, 5}, {Report::Applies, 7}};
    QTest::newRow("stopped, next") << Bytes({0xF0, 2, 0xFC, 3}) << 40
                                   << Pairs{{Report::Stopped, 2}, {Report::Next, 3}};
    QTest::newRow("unit 0 skipped") << Bytes({0xF8, 0, 0xF8, 1}) << 40 << Pairs{{Report::Speaks, 1}};
    QTest::newRow("above the count skipped") << Bytes({0xF8, 41, 0xF8, 40}) << 40 << Pairs{{Report::Speaks, 40}};
    // e0 with 05 gives nothing as well, while e0 f0 in the next row is kept whatever the count.
    QTest::newRow("unknown code skipped") << Bytes({0x12, 5, 0xE0, 5}) << 40 << Pairs{};
    QTest::newRow("all closed whatever the count") << Bytes({0xE0, 0xF0}) << 10 << Pairs{{Report::AllClosed, 0xF0}};
    // An odd trailing byte has no partner and is dropped.
    QTest::newRow("odd last byte ignored") << Bytes({0xF8, 5, 0xC0}) << 40 << Pairs{{Report::Speaks, 5}};
    QTest::newRow("one byte") << Bytes({0xF8}) << 40 << Pairs{};
    QTest::newRow("empty") << QByteArray() << 40 << Pairs{};
}

void TestSeatMapRules::decodeReports()
{
    QFETCH(QByteArray, chunk);
    QFETCH(int, unitCount);
    QFETCH(Pairs, pairs);
    QCOMPARE(DecodeReports(Buffer(chunk), int(chunk.size()), unitCount), pairs);
}

void TestSeatMapRules::chairSpeakList_data()
{
    // Steps "+n" add, "-n" remove, "clear"; all with the same chairman count.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("chairmen");
    QTest::addColumn<Units>("held");         // the first slots afterwards; the rest empty
    QTest::addColumn<int>("chairmenLater");  // the count when the map asks who speaks
    QTest::addColumn<Units>("speaking");
    // A unit is held only once however often it is added, and units above the chairman count are
    // never added.
    QTest::newRow("twice added once") << QStringList{"+1", "+1"} << 2 << Units{1} << 2 << Units{1};
    QTest::newRow("delegate not added") << QStringList{"+1", "+9"} << 2 << Units{1} << 2 << Units{1};
    // Removing the first unit shifts the rest forward.
    QTest::newRow("remove shifts forward") << QStringList{"+1", "+2", "+3", "-1"} << 3 << Units{2, 3} << 3
                                           << Units{2, 3};
    QTest::newRow("remove of a unit not held") << QStringList{"+1", "-2"} << 3 << Units{1} << 3 << Units{1};
    QTest::newRow("delegate not removed") << QStringList{"+2", "-9"} << 2 << Units{2} << 2 << Units{2};
    QTest::newRow("clear") << QStringList{"+1", "+2", "clear"} << 2 << Units{} << 2 << Units{};
    QTest::newRow("unit 0 ignored") << QStringList{"+0", "+1", "-0"} << 2 << Units{1} << 2 << Units{1};
    QTest::newRow("order of speaking kept") << QStringList{"+3", "+1"} << 3 << Units{3, 1} << 3 << Units{3, 1};
    // Asked with only one chairman, the held units 3 and 1 give an empty list.
    QTest::newRow("fewer chairmen later") << QStringList{"+3", "+1"} << 3 << Units{3, 1} << 1 << Units{};
    QStringList all;
    Units full;
    // Adds units 1 to 25 with 30 chairmen; the 25th is not held, as no slot is left.
    for (int n = 1; n <= 25; ++n) {
        all.append(QStringLiteral("+%1").arg(n));
        if (n <= 24)
            full.append(quint8(n));
    }
    QTest::newRow("25th finds no slot") << all << 30 << full << 30 << full;
}

void TestSeatMapRules::chairSpeakList()
{
    QFETCH(QStringList, steps);
    QFETCH(int, chairmen);
    QFETCH(Units, held);
    QFETCH(int, chairmenLater);
    QFETCH(Units, speaking);
    ChairSpeakList list;
    for (const QString &s : steps) {
        if (s == QLatin1String("clear"))
            list.clear();
        else if (s.startsWith(QLatin1Char('+')))
            list.add(quint8(s.mid(1).toInt()), chairmen);
        else
            list.remove(quint8(s.mid(1).toInt()), chairmen);
    }
    Units expected = held;
    // units() returns every slot, empty ones as 0, so the expected list is padded to Slots.
    while (expected.size() < ChairSpeakList::Slots)
        expected.append(0);
    QCOMPARE(Units(list.units().begin(), list.units().end()), expected);
    QCOMPARE(list.speaking(chairmenLater), speaking);
}

// No QApplication is created; these rules need none.
QTEST_APPLESS_MAIN(TestSeatMapRules)
#include "tst_seatmaprules.moc"
