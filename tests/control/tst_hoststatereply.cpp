/*
 * Checks how ReadHostStateReply turns a host state reply into optional fields, reading a field
 * only when the given length, limited to the buffer, reaches its byte. It also checks how the
 * speaking-rule helpers build level frames, judge the four hub counts and order the automatic
 * setup steps. Replies come from Reply() and LongReply(), zero except the listed bytes, so each
 * row names only the bytes that matter. An absent field is an empty std::optional, registered as a
 * metatype and printed as "(none)" on failure.
 */
#include "control/HostStateReply.h"
#include "control/SpeakingRules.h"

#include "StateReplies.h"

#include <QTest>

namespace {
using Opt = std::optional<int>;


// Bytes of a typical long reply from the host.
QByteArray LongReply(int length = 35)
{
    // Byte 18 is 0, so no 250s are added: total 40, expected 38, signed-in 12 from byte 19; bytes
    // 31 and 32 give hubs 10 and 20.
    return Reply(length, {{0, 40}, {1, 38}, {3, 0xFE}, {4, 0x84}, {6, 0x86}, {7, 15}, {8, 0x9C},
                          {9, 20}, {10, 22}, {11, 24}, {12, 26}, {13, 28}, {14, 30}, {15, 0x31},
                          {18, 0x00}, {19, 12}, {28, 0}, {31, 10}, {32, 20}, {33, 0}, {34, 0}});
}
} // namespace

// Lets QTest columns and QFETCH carry std::optional<int>.
Q_DECLARE_METATYPE(std::optional<int>)

namespace QTest {
// QTest prints failed comparisons with this and frees the string, hence qstrdup.
template<>
char *toString(const std::optional<int> &value)
{
    return qstrdup(value ? QByteArray::number(*value).constData() : "(none)");
}
} // namespace QTest

class TestHostStateReply final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counts_data();
    void counts();
    void codes_data();
    void codes();
    void levelsAndChairman_data();
    void levelsAndChairman();
    void hubs_data();
    void hubs();
    void readsOnlyWithinTheBuffer();
    void levelFrames_data();
    void levelFrames();
    void hubRules_data();
    void hubRules();
    void setupStepsInOrder();
};

void TestHostStateReply::counts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Opt>("total");
    QTest::addColumn<Opt>("expected");
    QTest::addColumn<Opt>("signedIn");
    QTest::addColumn<bool>("longForm");
    // 0x21 at byte 18 adds one 250 to byte 0 and two to byte 1: total 10+250=260, expected
    // 7+500=507; 0x01 at byte 28 adds 250 to byte 19, giving 253.
    QTest::newRow("nibbles 0x21") << Reply(35, {{0, 10}, {1, 7}, {18, 0x21}, {19, 3}, {28, 0x01}})
                                  << Opt(260) << Opt(507) << Opt(253) << true;
    QTest::newRow("no 250s") << LongReply() << Opt(40) << Opt(38) << Opt(12) << true;
    // A 19-byte reply is long form; 0x10 adds 250 to expected only (6+250=256), and signed-in
    // needs byte 28.
    QTest::newRow("19 bytes: long, signed-in not carried")
        << Reply(19, {{0, 5}, {1, 6}, {18, 0x10}}) << Opt(5) << Opt(256) << Opt() << true;
    // 0xF1 at byte 28 adds one 250 to 100, so only its low nibble counts.
    QTest::newRow("29 bytes carry the signed-in count")
        << Reply(29, {{19, 100}, {28, 0xF1}}) << Opt(0) << Opt(0) << Opt(350) << true;
    // A short reply carries neither the 250s nor the expected and signed-in counts.
    QTest::newRow("short 18 bytes") << Reply(18, {{0, 10}, {1, 7}}) << Opt(10) << Opt() << Opt() << false;
    QTest::newRow("one byte") << Reply(1, {{0, 33}}) << Opt(33) << Opt() << Opt() << false;
    QTest::newRow("empty") << QByteArray() << Opt() << Opt() << Opt() << false;
}

void TestHostStateReply::counts()
{
    QFETCH(QByteArray, reply);
    const HostStateReply r = ReadHostStateReply(reply, int(reply.size()));
    QTEST(r.total, "total");
    QTEST(r.expected, "expected");
    QTEST(r.signedIn, "signedIn");
    QTEST(r.longForm, "longForm");
}

void TestHostStateReply::codes_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Opt>("mode");
    QTest::addColumn<Opt>("mic");
    QTest::addColumn<Opt>("closeTime");
    QTest::addColumn<Opt>("autoClose");
    QTest::addColumn<int>("tone"); // -1 not carried, 0 off, 1 on
    QTest::newRow("typical") << LongReply() << Opt(0) << Opt(3) << Opt(0) << Opt(15) << 0;
    // Bytes 3, 4, 6 and 8 are codes turned into entries, while byte 7 is the auto-close time
    // itself.
    QTest::newRow("request mode, 12 mics, 60 s, tone on")
        << Reply(9, {{3, 0xCC}, {4, 0x8C}, {6, 0x8C}, {7, 250}, {8, 0x98}}) << Opt(5) << Opt(11) << Opt(7)
        << Opt(250) << 1;
    QTest::newRow("auto mode, 1 mic, code 0x9E") << Reply(9, {{3, 0x9E}, {4, 0x81}, {8, 0x9E}, {7, 0}})
                                                 << Opt(6) << Opt(0) << Opt(8) << Opt(0) << -1;
    // 252 and 251 in byte 7 both read as an auto-close time of 0.
    QTest::newRow("close off 252 reads 0") << Reply(9, {{7, 252}}) << Opt() << Opt() << Opt() << Opt(0) << -1;
    QTest::newRow("251 reads 0") << Reply(9, {{7, 251}}) << Opt() << Opt() << Opt() << Opt(0) << -1;
    // Codes outside their tables leave the entry without a value rather than a default.
    QTest::newRow("codes outside their tables") << Reply(9, {{3, 0x12}, {4, 0x80}, {6, 0x87}, {8, 0xC7}})
                                                << Opt() << Opt() << Opt() << Opt(0) << -1;
    QTest::newRow("0x8D is no mic code") << Reply(5, {{4, 0x8D}}) << Opt() << Opt() << Opt() << Opt() << -1;
    // A four-byte reply reaches byte 3 only, so only the mode is read.
    QTest::newRow("four bytes carry the mode only") << Reply(4, {{3, 0xE6}}) << Opt(2) << Opt() << Opt() << Opt()
                                                    << -1;
}

void TestHostStateReply::codes()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, tone);
    const HostStateReply r = ReadHostStateReply(reply, int(reply.size()));
    QTEST(r.modeEntry, "mode");
    QTEST(r.micEntry, "mic");
    QTEST(r.closeTimeEntry, "closeTime");
    QTEST(r.autoCloseTime, "autoClose");
    QCOMPARE(r.chairmanTone.has_value() ? int(*r.chairmanTone) : -1, tone);
}

void TestHostStateReply::levelsAndChairman_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<Opt>>("levels");
    QTest::addColumn<bool>("chairmanCarried");
    QTest::addColumn<Opt>("chairman");
    // Bytes 9 to 14 are the six levels and byte 15 the chairman byte; 0x31 reads one chairman.
    QTest::newRow("long") << LongReply() << QList<Opt>{20, 22, 24, 26, 28, 30} << true << Opt(1);
    // 41 at byte 10 reads as no level while 40 at byte 9 is kept; 0x33 gives three chairmen.
    QTest::newRow("three chairmen") << Reply(16, {{15, 0x33}, {9, 40}, {10, 41}})
                                    << QList<Opt>{40, Opt(), 0, 0, 0, 0} << true << Opt(3);
    QTest::newRow("0x3F") << Reply(16, {{15, 0x3F}}) << QList<Opt>{0, 0, 0, 0, 0, 0} << true << Opt(15);
    // 0x20 and 0x30 leave the chairman count empty though the byte is carried.
    QTest::newRow("0x20 blanks") << Reply(16, {{15, 0x20}}) << QList<Opt>{0, 0, 0, 0, 0, 0} << true << Opt();
    QTest::newRow("0x30 blanks") << Reply(16, {{15, 0x30}}) << QList<Opt>{0, 0, 0, 0, 0, 0} << true << Opt();
    // Twelve bytes reach three levels but not the chairman byte.
    QTest::newRow("12 bytes: three bars") << Reply(12, {{9, 2}, {10, 4}, {11, 6}})
                                          << QList<Opt>{2, 4, 6, Opt(), Opt(), Opt()} << false << Opt();
    QTest::newRow("9 bytes: no bars") << Reply(9, {}) << QList<Opt>(6) << false << Opt();
}

void TestHostStateReply::levelsAndChairman()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<Opt>, levels);
    const HostStateReply r = ReadHostStateReply(reply, int(reply.size()));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(r.levels[size_t(i)], levels[i]);
    QTEST(r.chairmanCarried, "chairmanCarried");
    QTEST(r.chairmanCount, "chairman");
}

void TestHostStateReply::hubs_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<Opt>>("hubs");
    // Hubs are bytes 31 to 34; ten trailing 0x77 bytes in the last row change nothing.
    QTest::newRow("35 bytes") << LongReply() << QList<Opt>{10, 20, 0, 0};
    QTest::newRow("33 bytes carry two") << LongReply(33) << QList<Opt>{10, 20, Opt(), Opt()};
    QTest::newRow("19 bytes carry none") << LongReply(19) << QList<Opt>(4);
    QTest::newRow("short reply") << LongReply(12) << QList<Opt>(4);
    QTest::newRow("longer reply, bytes after 34 ignored")
        << (LongReply() + QByteArray(10, char(0x77))) << QList<Opt>{10, 20, 0, 0};
}

void TestHostStateReply::hubs()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<Opt>, hubs);
    const HostStateReply r = ReadHostStateReply(reply, int(reply.size()));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(r.hubs[size_t(i)], hubs[i]);
}

void TestHostStateReply::readsOnlyWithinTheBuffer()
{
    // A length beyond the buffer, or negative, reads what is there and no more.
    const QByteArray twelve = LongReply(12);
    const HostStateReply over = ReadHostStateReply(twelve, 1000);
    QVERIFY(!over.longForm);
    QVERIFY(!over.hubs[0].has_value());
    QCOMPARE(over.levels[2], Opt(24));
    const HostStateReply negative = ReadHostStateReply(twelve, -3);
    QVERIFY(!negative.total.has_value());
    // Bytes behind the given length are not read (what an earlier, longer reply left).
    const HostStateReply part = ReadHostStateReply(LongReply(), 12);
    QVERIFY(!part.longForm);
    QVERIFY(!part.levels[3].has_value());
    QVERIFY(!part.chairmanCarried);
}

void TestHostStateReply::levelFrames_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("value");
    // Expected command and value per level and position, ends 0 and 40 included; voice runs
    // downward as its position rises (2 → 0x64, 100 → 0x02).
    QTest::newRow("treble 0") << int(Level::Treble) << 0 << 0xF2 << 0x33;
    QTest::newRow("treble 33") << int(Level::Treble) << 33 << 0xF2 << 0x43;
    QTest::newRow("middle 35") << int(Level::Mediant) << 35 << 0xF2 << 0x76;
    QTest::newRow("bass 37") << int(Level::Bass) << 37 << 0xF2 << 0xA9;
    QTest::newRow("bass 40") << int(Level::Bass) << 40 << 0xF2 << 0xAB;
    QTest::newRow("line in 35") << int(Level::LineIn) << 35 << 0xE4 << 0x12;
    QTest::newRow("line in 0") << int(Level::LineIn) << 0 << 0xE4 << 0x01;
    QTest::newRow("headphone 20") << int(Level::Phone) << 20 << 0xF2 << 0xD3;
    QTest::newRow("headphone 40") << int(Level::Phone) << 40 << 0xF2 << 0xDD;
    QTest::newRow("volume 35") << int(Level::Volume) << 35 << 0xF2 << 0x12;
    QTest::newRow("volume 40") << int(Level::Volume) << 40 << 0xF2 << 0x15;
    QTest::newRow("voice 2") << int(Level::AutoLeve) << 2 << 0xF0 << 0x64;
    QTest::newRow("voice 100") << int(Level::AutoLeve) << 100 << 0xF0 << 0x02;
}

void TestHostStateReply::levelFrames()
{
    QFETCH(int, level);
    QFETCH(int, position);
    const CommandPair p = LevelFrame(Level(level), position);
    QTEST(int(p.command), "command");
    QTEST(int(p.value), "value");
}

void TestHostStateReply::hubRules_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<Opt>("total");
    QTest::addColumn<int>("error");
    // HubTotal adds the fields even out of range (-5+20+3+3=21), counts an empty field as 0 and
    // gives nothing when a field is not a number.
    QTest::newRow("50 60 70 80") << QStringList{"50", "60", "70", "80"} << Opt(260) << 0;
    QTest::newRow("1 and 250") << QStringList{"1", "250", "250", "1"} << Opt(502) << 0;
    // HubCountsError gives 0 when all pass, 5 for an empty field, 6 below 1, 7 above 250, -1 for a
    // non-number; empty outranks a non-number, below 1 outranks above 250.
    QTest::newRow("empty field") << QStringList{"10", "", "0", "0"} << Opt(10) << 5;
    QTest::newRow("zero") << QStringList{"10", "20", "0", "0"} << Opt(30) << 6;
    QTest::newRow("minus five") << QStringList{"-5", "20", "3", "3"} << Opt(21) << 6;
    QTest::newRow("251") << QStringList{"251", "20", "3", "3"} << Opt(277) << 7;
    QTest::newRow("below 1 before above 250") << QStringList{"251", "0", "3", "3"} << Opt(257) << 6;
    QTest::newRow("not a number") << QStringList{"1x", "20", "3", "3"} << Opt() << -1;
    QTest::newRow("empty before not a number") << QStringList{"1x", "", "3", "3"} << Opt() << 5;
}

void TestHostStateReply::hubRules()
{
    QFETCH(QStringList, fields);
    QTEST(HubTotal(fields), "total");
    QTEST(HubCountsError(fields), "error");
}

void TestHostStateReply::setupStepsInOrder()
{
    // Odd ticks 1..33, one step each; even ticks and the end do nothing here.
    int tick = 1;
    // AutoSetupStep must return the very element of AutoSetupSteps for its tick, compared by
    // address.
    for (const SetupStep &s : AutoSetupSteps()) {
        QCOMPARE(s.tick, tick);
        QCOMPARE(AutoSetupStep(tick), &s);
        QVERIFY(!AutoSetupStep(tick + 1));
        tick += 2;
    }
    // Ending on SetupEndTick shows the steps leave no odd tick out.
    QCOMPARE(tick, SetupEndTick);
    QVERIFY(!AutoSetupStep(SetupEndTick));
}

// The helpers under test run without a QApplication.
QTEST_APPLESS_MAIN(TestHostStateReply)
#include "tst_hoststatereply.moc"
