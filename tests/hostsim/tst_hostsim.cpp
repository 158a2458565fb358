// The host simulator checked against the reply layouts the program reads.

#include "CommandInterpreter.h"
#include "FrameReader.h"
#include "HostModel.h"
#include "HostSession.h"
#include "ReplyBuilder.h"
#include "Simulator.h"

#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace hostsim;

using Bytes = QByteArray;
using Frames = QList<QPair<int, int>>;

// Registers Fault so faults_data can use it as a column type.
Q_DECLARE_METATYPE(hostsim::Fault)

namespace {

Bytes hex(const char *text)
{
    // Turns the hex text of a test row into its bytes.
    return QByteArray::fromHex(text);
}

// Feeds (command, value) pairs as checked frames; returns every byte planned.
Bytes feed(HostSession &session, const Frames &frames, qint64 nowMs = 0)
{
    Bytes out;
    for (const auto &[c, v] : frames) {
        // Frame::bytes() appends the check byte, so callers give only the command and the value.
        const Frame frame{quint8(c), quint8(v)};
        // Planned writes also carry delays; only their bytes are kept, in order. nowMs is the
        // session's clock, which lets twoPartCounts put time between two frames.
        for (const PlannedWrite &write : session.receive(frame.bytes(), nowMs))
            out.append(write.bytes);
    }
    return out;
}

void run(HostSession &session, const QStringList &commands)
{
    // One interpreter runs the whole list on the same session in order; the first refused command
    // fails the test and shows its output.
    CommandInterpreter interpreter(session);
    for (const QString &line : commands) {
        const auto outcome = interpreter.execute(line);
        QVERIFY2(outcome.ok, qPrintable(line + QLatin1String(": ") + outcome.output.join(' ')));
    }
}

// Plays steps in order: "> F8F0" sends that frame, anything else is a text
// command. Returns what the last frame was answered with.
Bytes play(HostSession &session, const QStringList &steps, bool *allAccepted = nullptr)
{
    CommandInterpreter interpreter(session);
    Bytes last;
    bool accepted = true;
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('>'))) {
            // The text after '>' is the command and the value in hex; feed adds the check byte.
            const Bytes pair = QByteArray::fromHex(step.mid(1).trimmed().toLatin1());
            // Each frame's answer replaces last, so a frame answered with nothing leaves it empty.
            last = feed(session, {{quint8(pair[0]), quint8(pair[1])}});
        } else {
            // execute runs before the &&, so every command is tried and one refusal leaves
            // accepted false.
            accepted = interpreter.execute(step).ok && accepted;
        }
    }
    if (allAccepted)
        *allAccepted = accepted;
    return last;
}

// Reads from a non-blocking descriptor until n bytes came or the time is up.
Bytes readFor(int fd, qsizetype n, int timeoutMs = 3000)
{
    Bytes got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < n && clock.elapsed() < timeoutMs) {
        char buffer[256];
        // On a non-blocking descriptor read returns -1 when nothing is waiting. That and end of
        // file both fall to a 5 ms qWait, which also lets the event loop run.
        const ssize_t r = ::read(fd, buffer, sizeof buffer);
        if (r > 0)
            got.append(buffer, r);
        else
            QTest::qWait(5);
    }
    // Holds fewer than n bytes when time ran out; callers compare the size.
    return got;
}

} // namespace

// Checks the host simulator piece by piece: the checked frame and its reader, the unit byte, reply
// layouts built from counts and from presses, the true tally it logs, faults and text commands. It
// also runs the simulator program over a pseudo-terminal and over TCP.
class TestHostSim final : public QObject
{
    Q_OBJECT

private slots:
    void frameBytes_data();
    void frameBytes();
    void unitByte_data();
    void unitByte();
    void frameReader_data();
    void frameReader();
    void twoPartCounts_data();
    void twoPartCounts();
    void voteCountLayout_data();
    void voteCountLayout();
    void electionCountLayouts_data();
    void electionCountLayouts();
    void ballotRepliesFromPresses_data();
    void ballotRepliesFromPresses();
    void trueTally_data();
    void trueTally();
    void lineCheck_data();
    void lineCheck();
    void signInReply_data();
    void signInReply();
    void helloAndVersion_data();
    void helloAndVersion();
    void stateReply_data();
    void stateReply();
    void cameraReadBack();
    void seatMapReports_data();
    void seatMapReports();
    void faults_data();
    void faults();
    void unitLists_data();
    void unitLists();
    void refusedCommands_data();
    void refusedCommands();
    void ptyInProcessSurvivesReopen();
    void programOverPty();
    void programOverTcp();
};

// ------------------------------------------------------------------ frames

void TestHostSim::frameBytes_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("value");
    QTest::addColumn<Bytes>("wire");
    // Each check byte brings the frame's sum to 0xFF modulo 256: F0 + C0 + 4F = 0x1FF. In the last
    // row 80 + 80 = 0x100 wraps to 0x00, so the check is FF.
    QTest::newRow("hello") << 0xF0 << 0xC0 << hex("F0C04F");
    QTest::newRow("line check") << 0xF0 << 0xE0 << hex("F0E02F");
    QTest::newRow("unit reset") << 0xF8 << 0xE0 << hex("F8E027");
    QTest::newRow("sum wraps to zero") << 0x80 << 0x80 << hex("8080FF");
}

void TestHostSim::frameBytes()
{
    QFETCH(int, command);
    QFETCH(int, value);
    QFETCH(Bytes, wire);
    QCOMPARE((Frame{quint8(command), quint8(value)}.bytes()), wire);
}

void TestHostSim::unitByte_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("byte");
    // Units up to 250 are their own byte and above that 250 is taken off: 251 gives 1, 500 gives
    // 250, and 250 itself stays 250.
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("249") << 249 << 249;
    QTest::newRow("250") << 250 << 250;
    QTest::newRow("251") << 251 << 1;
    QTest::newRow("500") << 500 << 250;
}

void TestHostSim::unitByte()
{
    QFETCH(int, unit);
    QFETCH(int, byte);
    QCOMPARE(int(hostsim::unitByte(unit)), byte);
}

void TestHostSim::frameReader_data()
{
    QTest::addColumn<QList<Bytes>>("chunks");
    QTest::addColumn<Bytes>("frames");     // command, value pairs found
    // badFrames counts the reader's rejects; buffered counts the bytes it holds for a frame not
    // yet complete.
    QTest::addColumn<int>("badFrames");
    QTest::addColumn<int>("buffered");
    QTest::newRow("two clean frames") << QList<Bytes>{hex("F0C04FF0E02F")} << hex("F0C0F0E0") << 0 << 0;
    // The two stray bytes 01 02 count as one bad frame before the reader finds F0C04F.
    QTest::newRow("garbage before good frames")
        << QList<Bytes>{hex("0102F0C04FF8E027")} << hex("F0C0F8E0") << 1 << 0;
    // F0 E0 30 sums to 0x200, not 0xFF modulo 256, so that frame is dropped and the reader picks
    // up again at F8.
    QTest::newRow("bad check in the middle")
        << QList<Bytes>{hex("F0C04FF0E030F8E027")} << hex("F0C0F8E0") << 1 << 0;
    QTest::newRow("frame split over reads")
        << QList<Bytes>{hex("F0"), hex("C0"), hex("4FF0E0"), hex("2F")} << hex("F0C0F0E0") << 0 << 0;
    // A frame that lost its first byte leaves C0 4F, which is one bad frame, and the next frame is
    // still read.
    QTest::newRow("lost byte, then frames") << QList<Bytes>{hex("C04FF8E027")} << hex("F8E0") << 1 << 0;
    // F0 E0 has no check byte yet, so it gives no frame, two buffered bytes and no bad frame.
    QTest::newRow("partial frame waits") << QList<Bytes>{hex("F0C04FF0E0")} << hex("F0C0") << 0 << 2;
}

void TestHostSim::frameReader()
{
    QFETCH(QList<Bytes>, chunks);
    QFETCH(Bytes, frames);
    QFETCH(int, badFrames);
    QFETCH(int, buffered);
    // One reader takes all the chunks, so a frame split over reads is joined; found lists each
    // frame's command and value bytes.
    FrameReader reader;
    Bytes found;
    for (const Bytes &chunk : chunks)
        for (const Frame &f : reader.feed(chunk).frames)
            found.append(char(f.command)).append(char(f.value));
    QCOMPARE(found, frames);
    QCOMPARE(reader.badFrames(), badFrames);
    QCOMPARE(reader.buffered(), buffered);
}

void TestHostSim::twoPartCounts_data()
{
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<int>("expected");
    // The first frame of a pair gives a high part and the second the low part: 0xFB then 0x32 is
    // 250 + 50 = 300, 0x00 then 0x28 is 40, and 0xFC then 0x00 is 500.
    QTest::newRow("300") << Frames{{0xFC, 0xFB}, {0xFC, 0x32}} << QList<qint64>{0, 500} << 300;
    QTest::newRow("40") << Frames{{0xFC, 0x00}, {0xFC, 0x28}} << QList<qint64>{0, 500} << 40;
    QTest::newRow("250") << Frames{{0xFC, 0xFB}, {0xFC, 0x00}} << QList<qint64>{0, 500} << 250;
    QTest::newRow("500") << Frames{{0xFC, 0xFC}, {0xFC, 0x00}} << QList<qint64>{0, 500} << 500;
    // The low part comes 5000 ms after the high part instead of 500, so the high part is dropped
    // and only 0x32 = 50 counts.
    QTest::newRow("stale high part forgotten")
        << Frames{{0xFC, 0xFB}, {0xFC, 0x32}} << QList<qint64>{0, 5000} << 50;
}

void TestHostSim::twoPartCounts()
{
    QFETCH(Frames, frames);
    QFETCH(QList<qint64>, times);
    QFETCH(int, expected);
    HostSession session;
    // Each frame is fed at its own time from the times column.
    for (qsizetype i = 0; i < frames.size(); ++i)
        feed(session, {frames[i]}, times[i]);
    QCOMPARE(session.model().settings().expectedCount, expected);

    // The signed-in count takes the same two frames under its own command.
    HostSession signedSession;
    for (qsizetype i = 0; i < frames.size(); ++i)
        feed(signedSession, {{0xFB, frames[i].second}}, times[i]);
    const Bytes state = ReplyBuilder::state(signedSession.model());
    // The state reply keeps the low part in byte 19 and the high part in the low nibble of byte
    // 28, so 300 reads as 50 + 250 × 1.
    QCOMPARE(quint8(state[19]) + 250 * (quint8(state[28]) & 0x0F), expected);
}

// ------------------------------------------------------------------ ballots

void TestHostSim::voteCountLayout_data()
{
    QTest::addColumn<QList<int>>("counts"); // for, against, abstain, not pressed
    QTest::addColumn<Bytes>("reply");
    // Each count goes as count mod 250 in one of the first four bytes, with count div 250 in a
    // nibble of the last four. For example, 260 is 0A with a high part of 1, and 500 is 00 with 2.
    QTest::newRow("small counts") << QList<int>{10, 3, 1, 6} << hex("0A03010600000000");
    QTest::newRow("250 for: high nibble in byte 5")
        << QList<int>{250, 5, 0, 2} << hex("0005000200010000");
    QTest::newRow("every high part in its nibble")
        << QList<int>{260, 251, 10, 300} << hex("0A010A3200011010");
    QTest::newRow("500 not pressed") << QList<int>{0, 0, 0, 500} << hex("0000000000000020");
}

void TestHostSim::voteCountLayout()
{
    QFETCH(QList<int>, counts);
    QFETCH(Bytes, reply);
    // ReplyBuilder builds the layout from counts alone, without a session.
    QCOMPARE(ReplyBuilder::voteCounts(counts[0], counts[1], counts[2], counts[3]), reply);
}

void TestHostSim::electionCountLayouts_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<Bytes>("reply");
    // Three counts fill eight bytes and five counts fill eleven, each split like the vote counts;
    // for example, 501 is 01 with a high part of 2.
    QTest::newRow("three, small") << QList<int>{7, 8, 9} << hex("0708090000000000");
    QTest::newRow("three, above 249") << QList<int>{250, 260, 501} << hex("000A010000011200");
    QTest::newRow("five, small") << QList<int>{1, 2, 3, 4, 5} << hex("0102030405000000000000");
    QTest::newRow("five, above 249")
        << QList<int>{250, 251, 500, 3, 260} << hex("000100030A000001120100");
}

void TestHostSim::electionCountLayouts()
{
    QFETCH(QList<int>, counts);
    QFETCH(Bytes, reply);
    // The length of the row picks the builder.
    if (counts.size() == 3)
        QCOMPARE(ReplyBuilder::threeCounts({counts[0], counts[1], counts[2]}), reply);
    else
        QCOMPARE(ReplyBuilder::fiveCounts({counts[0], counts[1], counts[2], counts[3], counts[4]}), reply);
}

void TestHostSim::ballotRepliesFromPresses_data()
{
    // units sets the hall. In each row the first frame opens the ballot, the commands press keys,
    // and only the last frame's answer is compared.
    QTest::addColumn<int>("units");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Bytes>("reply");

    // Units 1 to 250 press for and 251 to 255 against, and unit 260 is off line. That leaves units
    // 256 to 259 with no press, giving 4 not pressed, and 250 goes as 00 with a high part of 1.
    QTest::newRow("vote: 250 for among 260 units")
        << 260 << QStringList{"> F8F0", "press 1-250 for", "press 251-255 against", "offline 260", "> F8F8"}
        << hex("0005000400010000");
    // Unit 1 pressed for and then against, and only for counts. Units 2 to 4 make 3 not pressed,
    // and off-line unit 5 counts nowhere.
    QTest::newRow("first key counts")
        << 5 << QStringList{"> F8F0", "press 1 for", "press 1 against", "offline 5", "> F8F8"}
        << hex("0100000300000000");
    QTest::newRow("vote poll per unit")
        << 10 << QStringList{"> F8F0", "press 1-3 for", "press 4-5 against", "press 6 abstain", "> F8F1"}
        << hex("3C3C3C38381C3E3E3E3E");
    // Poll replies carry one byte per unit; unit 2 is off line and answers 0x00.
    QTest::newRow("off-line unit answers 0x00")
        << 4 << QStringList{"> F8F0", "offline 2", "press 3 against", "> F8F1"} << hex("3E00383E");
    // Unit 1 took keys 1 and 3 and unit 2 took key 3, so the counts are 1, 0, 2.
    QTest::newRow("election 3-3 several keys")
        << 4 << QStringList{"> E0CE", "elect 1 1", "elect 1 3", "elect 2 3", "> E0CC"}
        << hex("0100020000000000");
    // Units 1 and 2 chose key 5, unit 3 key 4 and unit 4 key 1, so the counts are 1, 0, 0, 1, 2.
    QTest::newRow("election 5-1")
        << 6 << QStringList{"> E0C0", "elect 1-2 5", "elect 3 4", "elect 4 1", "> E0FC"}
        << hex("0100000102000000000000");
    // Unit 1 took keys 2 and 4 and unit 2 took key 2, so the counts are 0, 2, 0, 1, 0.
    QTest::newRow("election 5-5")
        << 3 << QStringList{"> E0FE", "elect 1 2", "elect 1 4", "elect 2 2", "> E0E6"}
        << hex("0002000100000000000000");
    // Two 25s, a 75 and a 100 give 0 2 0 1 1 in five bytes.
    QTest::newRow("grading worked example")
        << 6 << QStringList{"> E0F0", "grade 1-2 25", "grade 3 75", "grade 4 100", "> E0F8"}
        << hex("0002000101");
    QTest::newRow("appraisal refresh")
        << 5 << QStringList{"> F8F3", "appraise 1 satisfied", "appraise 2 basic", "appraise 3 not", "> F8F5"}
        << hex("3C381C3E3E");
    QTest::newRow("appraisal stop")
        << 3 << QStringList{"> F8F3", "appraise 2 satisfied", "> F8F4"} << hex("3E3C3E");
    // A new start drops the earlier press, leaving 0 for and all 3 units not pressed.
    QTest::newRow("restart clears keys")
        << 3 << QStringList{"> F8F0", "press 1 for", "> F8F8", "> F8F0", "> F8F8"} << hex("0000000300000000");
    // A grade sent after the stop is refused, and the second stop still answers zeros.
    QTest::newRow("keys refused after the stop")
        << 3 << QStringList{"> E0F0", "> E0F8", "grade 1 50", "> E0F8"} << hex("0000000000");
}

void TestHostSim::ballotRepliesFromPresses()
{
    QFETCH(int, units);
    QFETCH(QStringList, steps);
    QFETCH(Bytes, reply);
    HostSession session;
    session.model().setUnitCount(units);
    // Hex with spaces makes a failing row show byte by byte where the replies differ.
    QCOMPARE(play(session, steps).toHex(' '), reply.toHex(' '));
}

void TestHostSim::trueTally_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("truth");

    // 12 units: 5 for, 2 against and 1 abstain, with unit 12 off line, so units 9 to 11 make no
    // key 3. The "signed in 4" comes from the sign-in opened in trueTally.
    QTest::newRow("vote")
        << QStringList{"signin 1-4", "> F8F0", "press 1-5 for", "press 6,7 against", "press 8 abstain", "offline 12", "> F8F8"}
        << "truth #1 vote / election one of three: keys 5 2 1 0 0, no key 3, signed in 4, points 0";
    // Unit 2 presses after the stop and is left out of the tally.
    QTest::newRow("counted at the stop, not after")
        << QStringList{"> F8F0", "press 1 for", "> F8F8", "press 2 for"}
        << "truth #1 vote / election one of three: keys 1 0 0 0 0, no key 11, signed in 0, points 0";
    QTest::newRow("election 5-5, several keys")
        << QStringList{"> E0FE", "elect 1 2", "elect 1 4", "elect 2 2", "> E0E6"}
        << "truth #1 election several of five: keys 0 2 0 1 0, no key 10, signed in 0, points 0";
    // Points are the sum of the grades: 25 + 25 + 75 + 100 = 225.
    QTest::newRow("grading")
        << QStringList{"> E0F0", "grade 1-2 25", "grade 3 75", "grade 4 100", "> E0F8"}
        << "truth #1 grading: keys 0 2 0 1 1, no key 8, signed in 0, points 225";
    QTest::newRow("appraisal after polls")
        << QStringList{"> F8F3", "appraise 1 satisfied", "> F8F5", "appraise 2 not", "> F8F5", "> F8F4"}
        << "truth #1 appraisal: keys 1 0 1 0 0, no key 10, signed in 0, points 0";
    // Each stop logs a truth line numbered in turn, so the second stop's line is #2.
    QTest::newRow("second run numbered")
        << QStringList{"> E0CE", "> E0CC", "> E0C0", "elect 3 5", "> E0FC"}
        << "truth #2 election one of five: keys 0 0 0 0 1, no key 11, signed in 0, points 0";
    // A stop with nothing running still logs a truth line, marked not running.
    QTest::newRow("stop without a running ballot")
        << QStringList{"> E0CC"} << "truth #1 election several of three: keys 0 0 0 0 0, no key 12, signed in 0, points 0 (not running)";
}

void TestHostSim::trueTally()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, truth);
    HostSession session;
    session.model().setUnitCount(12);
    // Sign-in presses need an open sign-in.
    feed(session, {{0xF0, 0xF0}});
    QStringList log;
    // Log lines are collected from here on; only those starting with "truth" are kept.
    session.setLogger([&log](const QString &line) { log << line; });
    play(session, steps);
    QStringList truths;
    for (const QString &line : std::as_const(log))
        if (line.startsWith(QLatin1String("truth")))
            truths << line;
    QVERIFY(!truths.isEmpty());
    QCOMPARE(truths.last(), truth);
    // Each stop is told once; `show` keeps the last.
    QCOMPARE(truths.size(), truth.mid(7, 1).toInt());
    // describe() carries the last truth after the word "last".
    QVERIFY(session.model().describe().contains(QStringLiteral("last ") + truth));
}

// ------------------------------------------------------------------ line check, sign-in

void TestHostSim::lineCheck_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("offline");
    QTest::addColumn<QList<int>>("positions"); // 1-based units to look at
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<int>("length");
    // The reply has one byte per unit: its unit byte when on line and 0x00 when off. So 249, 250
    // and 251 give F9, FA and 01, and with 500 units 498 and 500 give F8 and FA.
    QTest::newRow("all on line") << 3 << QString() << QList<int>{1, 2, 3} << hex("010203") << 3;
    QTest::newRow("unit 2 off line") << 3 << QString("2") << QList<int>{1, 2, 3} << hex("010003") << 3;
    QTest::newRow("units 250 and 251") << 251 << QString() << QList<int>{249, 250, 251} << hex("F9FA01") << 251;
    QTest::newRow("unit 250 off line") << 251 << QString("250") << QList<int>{249, 250, 251} << hex("F90001") << 251;
    QTest::newRow("500 units") << 500 << QString("499") << QList<int>{498, 499, 500} << hex("F800FA") << 500;
}

void TestHostSim::lineCheck()
{
    QFETCH(int, units);
    QFETCH(QString, offline);
    QFETCH(QList<int>, positions);
    QFETCH(Bytes, bytes);
    QFETCH(int, length);
    HostSession session;
    // The hall size is set through the text command here.
    run(session, {QStringLiteral("units %1").arg(units)});
    if (!offline.isEmpty())
        run(session, {QStringLiteral("offline ") + offline});
    const Bytes reply = feed(session, {{0xF0, 0xE0}});
    // The reply's length equals the number of units.
    QCOMPARE(reply.size(), length);
    Bytes picked;
    for (int unit : positions)
        picked.append(reply[unit - 1]);
    QCOMPARE(picked, bytes);
}

void TestHostSim::signInReply_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Bytes>("reply");
    QTest::addColumn<bool>("accepted");
    // With four units the reply has four bytes: a signed-in unit's byte at its place and zero
    // elsewhere.
    QTest::newRow("two signed in") << QStringList{"> F0F0", "signin 2,4", "> F0F8"} << hex("00020004") << true;
    QTest::newRow("nobody yet") << QStringList{"> F0F0", "> F0F8"} << hex("00000000") << true;
    // accepted is false when any command in the row was refused, here a sign-in press while no
    // sign-in is open.
    QTest::newRow("not open: refused") << QStringList{"signin 1", "> F0F8"} << hex("00000000") << false;
    QTest::newRow("closed by the end") << QStringList{"> F0F0", "> F0F8", "signin 1", "> F0F8"}
                                       << hex("00000000") << false;
    QTest::newRow("off line unit refused") << QStringList{"> F0F0", "offline 3", "signin 3", "> F0F8"}
                                           << hex("00000000") << false;
    // F0FC opens the sign-in again and keeps unit 1, so units 1 and 3 are both in the reply.
    QTest::newRow("again keeps earlier")
        << QStringList{"> F0F0", "signin 1", "> F0F8", "> F0FC", "signin 3", "> F0F8"} << hex("01000300") << true;
    // A new F0F0 start drops the earlier four.
    QTest::newRow("new start clears")
        << QStringList{"> F0F0", "signin 1-4", "> F0F8", "> F0F0", "> F0F8"} << hex("00000000") << true;
    // The F8E0 reset closes the sign-in, so the later press is refused.
    QTest::newRow("reset ends the sign-in")
        << QStringList{"> F0F0", "> F8E0", "signin 2", "> F0F8"} << hex("00000000") << false;
}

void TestHostSim::signInReply()
{
    QFETCH(QStringList, steps);
    QFETCH(Bytes, reply);
    QFETCH(bool, accepted);
    HostSession session;
    session.model().setUnitCount(4);
    bool allAccepted = false;
    QCOMPARE(play(session, steps, &allAccepted), reply);
    QCOMPARE(allAccepted, accepted);
    // Every row ends with the sign-in closed.
    QVERIFY(!session.model().signInOpen());
}

void TestHostSim::helloAndVersion_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<Frames>("frame");
    QTest::addColumn<Bytes>("reply");
    // By default the hello answers F0 F1 F2. ident sets the first two bytes and hosttype the
    // third, even an unknown 0xF7.
    QTest::newRow("hello default") << QStringList{} << Frames{{0xF0, 0xC0}} << hex("F0F1F2");
    QTest::newRow("hello f1f2 f5") << QStringList{"ident f1f2", "hosttype 0xF5"} << Frames{{0xF0, 0xC0}}
                                   << hex("F1F2F5");
    QTest::newRow("hello unknown type") << QStringList{"hosttype 0xF7"} << Frames{{0xF0, 0xC0}} << hex("F0F1F7");
    QTest::newRow("version 16 bytes") << QStringList{} << Frames{{0xE0, 0xE2}}
                                      << hex("0C010300020001000504000003010000");
}

void TestHostSim::helloAndVersion()
{
    QFETCH(QStringList, commands);
    QFETCH(Frames, frame);
    QFETCH(Bytes, reply);
    HostSession session;
    // Commands run first, then the frame, whose whole answer is compared.
    run(session, commands);
    QCOMPARE(feed(session, frame), reply);
}

// ------------------------------------------------------------------ state reply

void TestHostSim::stateReply_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<Bytes>("values");
    // Positions index the 35-byte state reply from 0; in the defaults row, 40 units show as 0x28
    // at bytes 0, 1 and 31.
    QTest::newRow("defaults")
        << 40 << Frames{} << QList<int>{0, 1, 3, 4, 6, 7, 8, 15, 18, 19, 31}
        << hex("2828FE8486FC9C31000028");
    QTest::newRow("speaking settings")
        << 40 << Frames{{0xF0, 0xCC}, {0x80, 0x83}, {0xF0, 0x8C}, {0xFE, 0x0F}, {0x80, 0x98}, {0x80, 0x33}}
        << QList<int>{3, 4, 6, 7, 8, 15} << hex("CC838C0F9833");
    // A later FE frame replaces the earlier value at byte 7: 0x0F then 0xFC leaves FC.
    QTest::newRow("automatic close off sent as 252") << 40 << Frames{{0xFE, 0x0F}, {0xFE, 0xFC}}
                                                     << QList<int>{7} << hex("FC");
    QTest::newRow("levels as positions")
        << 40 << Frames{{0xF2, 0x43}, {0xF2, 0x76}, {0xF2, 0xA9}, {0xE4, 0x12}, {0xF2, 0xD3}, {0xF2, 0x12}}
        << QList<int>{9, 10, 11, 12, 13, 14} << hex("202224221422");
    // The 0xC0 frame puts its value into bytes 0 and 31 in both rows; only byte 18 differs between
    // them.
    QTest::newRow("unit count 300 from its byte") << 290 << Frames{{0xC0, 0x32}}
                                                  << QList<int>{0, 18, 31} << hex("321132");
    QTest::newRow("unit count 35 from the setup") << 40 << Frames{{0xC0, 0x23}}
                                                  << QList<int>{0, 18, 31} << hex("230023");
    // The signed-in frames 0xFC then 0x01 give 500 + 1 = 501, so byte 19 holds 1 and byte 28 holds
    // 2, read as twoPartCounts does. The must-come frames 0xFB then 0x32 put 0x32 at byte 1.
    QTest::newRow("must-come and signed-in above 249")
        << 40 << Frames{{0xFC, 0xFB}, {0xFC, 0x32}, {0xFB, 0xFC}, {0xFB, 0x01}}
        << QList<int>{1, 18, 19, 28} << hex("32100102");
    // Frames 0xC0, 0xBF, 0xBE and 0xBD fill bytes 31 to 34 in that order.
    QTest::newRow("hub branches")
        << 40 << Frames{{0xC0, 0x32}, {0xBF, 0x3C}, {0xBE, 0x46}, {0xBD, 0x50}}
        << QList<int>{31, 32, 33, 34} << hex("323C4650");
}

void TestHostSim::stateReply()
{
    QFETCH(int, units);
    QFETCH(Frames, frames);
    QFETCH(QList<int>, positions);
    QFETCH(Bytes, values);
    HostSession session;
    session.model().setUnitCount(units);
    feed(session, frames);
    const Bytes reply = feed(session, {{0xE0, 0xE0}});
    // The state reply is 35 bytes in every row.
    QCOMPARE(reply.size(), 35);
    Bytes picked;
    for (int i : positions)
        picked.append(reply[i]);
    QCOMPARE(picked.toHex(' '), values.toHex(' '));
}

void TestHostSim::cameraReadBack()
{
    HostSession session;
    QCOMPARE(feed(session, {{0xE0, 0xE1}}), hex("010160"));
    // Camera 3, type B, 38400: the read-back the camera tab decodes as such.
    feed(session, {{0xE6, 0x03}, {0xEE, 0x8B}, {0xEE, 0x88}});
    QCOMPARE(feed(session, {{0xE0, 0xE1}}), hex("030226"));
    // A preset goes to the unit whose microphone was opened.
    feed(session, {{0xCE, 0x0C}, {0xE6, 0xCC}, {0xE6, 0xCF}, {0xE6, 0xF0}});
    // 0xCE 0x0C opened unit 12, so the preset is kept under 12; 0xE6 0xF2 then clears every
    // preset.
    QVERIFY(session.model().camera().presets.contains(12));
    feed(session, {{0xE6, 0xF2}});
    QVERIFY(session.model().camera().presets.isEmpty());
    // Settings made on the host itself.
    run(session, {QStringLiteral("camera 8 e 19200")});
    QCOMPARE(feed(session, {{0xE0, 0xE1}}), hex("0805c0"));
}

// ------------------------------------------------------------------ seat map

void TestHostSim::seatMapReports_data()
{
    QTest::addColumn<Frames>("setup");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<Frames>("after");
    QTest::addColumn<Bytes>("reports");
    // Reports go out only after 0x80 0xF8 switches them on; in the last row 0x80 0xF0 switches
    // them off again.
    QTest::newRow("reports off: nothing") << Frames{} << QStringList{"speak 5"} << Frames{} << Bytes();
    QTest::newRow("speaks and stops") << Frames{{0x80, 0xF8}} << QStringList{"speak 5", "release 5"}
                                      << Frames{} << hex("F805F005");
    // In request mode unit 7 asks first and is reported as next, and unit 8's request follows.
    QTest::newRow("request mode: first asker is next")
        << Frames{{0x80, 0xF8}, {0xF0, 0xCC}} << QStringList{"speak 7", "speak 8"} << Frames{}
        << hex("C007FC07C008");
    // Opening unit 7 from the host (0xCE 0x07) reports it speaking and unit 8 as next.
    QTest::newRow("host opens the next one")
        << Frames{{0x80, 0xF8}, {0xF0, 0xCC}} << QStringList{"speak 7", "speak 8"} << Frames{{0xCE, 0x07}}
        << hex("C007FC07C008F807FC08");
    // With one microphone (0x80 0x81), a second speaker closes the first: 2 opens, 2 closes, then
    // 3 opens.
    QTest::newRow("FIFO with one microphone closes the oldest")
        << Frames{{0x80, 0xF8}, {0x80, 0x81}} << QStringList{"speak 2", "speak 3"} << Frames{}
        << hex("F802F002F803");
    QTest::newRow("chairman stays on close all")
        << Frames{{0x80, 0xF8}} << QStringList{"speak 1", "speak 9"} << Frames{{0xCC, 0xFB}}
        << hex("F801F809E0F0");
    // In a hall of 260, unit 251 goes out as its unit byte 01.
    QTest::newRow("unit 251 reported by its byte")
        << Frames{{0x80, 0xF8}} << QStringList{"units 260", "speak 251"} << Frames{} << hex("F801");
    QTest::newRow("reports stop when switched off")
        << Frames{{0x80, 0xF8}, {0x80, 0xF0}} << QStringList{"speak 5"} << Frames{} << Bytes();
}

void TestHostSim::seatMapReports()
{
    QFETCH(Frames, setup);
    QFETCH(QStringList, commands);
    QFETCH(Frames, after);
    QFETCH(Bytes, reports);
    HostSession session;
    feed(session, setup);
    Bytes got;
    CommandInterpreter interpreter(session);
    for (const QString &line : commands) {
        QVERIFY(interpreter.execute(line).ok);
        // Reports are taken after each command, so they come out in command order, before the
        // answers to the after frames.
        for (const PlannedWrite &write : session.takeReports())
            got.append(write.bytes);
    }
    got.append(feed(session, after));
    QCOMPARE(got.toHex(' '), reports.toHex(' '));
}

// ------------------------------------------------------------------ faults

void TestHostSim::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Bytes>("reply");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<int>>("delays");
    // hello is three bytes and state is 35 filler bytes. Each row gives the sizes and delays of
    // the planned writes for a base delay of 20 ms.
    const Bytes hello = hex("F0F1F2");
    const Bytes state(35, '\x11');
    QTest::newRow("none") << Fault::None << hello << QList<int>{3} << QList<int>{20};
    QTest::newRow("noreply") << Fault::NoReply << state << QList<int>{} << QList<int>{};
    // Short keeps the first half rounded up: 3 bytes become 2, and 35 become 18.
    QTest::newRow("short hello") << Fault::Short << hello << QList<int>{2} << QList<int>{20};
    QTest::newRow("short state") << Fault::Short << state << QList<int>{18} << QList<int>{20};
    // Split sends 18 and then 17 bytes; the second write carries a delay of 170 against 20 for the
    // first.
    QTest::newRow("split pauses past 80 ms") << Fault::Split << state << QList<int>{18, 17} << QList<int>{20, 170};
    QTest::newRow("garbage") << Fault::Garbage << hello << QList<int>{3} << QList<int>{20};
    QTest::newRow("bad check") << Fault::BadCheck << hello << QList<int>{3} << QList<int>{20};
}

void TestHostSim::faults()
{
    QFETCH(Fault, fault);
    QFETCH(Bytes, reply);
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, delays);
    const QList<PlannedWrite> writes = HostSession::plan(reply, fault, 20, HostSession::kDefaultSplitPauseMs);
    QList<int> gotSizes;
    QList<int> gotDelays;
    Bytes joined;
    for (const PlannedWrite &write : writes) {
        gotSizes << int(write.bytes.size());
        gotDelays << write.delayMs;
        joined.append(write.bytes);
    }
    QCOMPARE(gotSizes, sizes);
    QCOMPARE(gotDelays, delays);
    // Besides sizes, the bytes must be: whole for none and split, a prefix for short, changed in
    // the first two for garbage, and for a bad check the first two kept with the last changed.
    switch (fault) {
    case Fault::None:
    case Fault::Split: QCOMPARE(joined, reply); break;
    case Fault::Short: QVERIFY(reply.startsWith(joined)); break;
    case Fault::Garbage: QVERIFY(joined.left(2) != reply.left(2)); break;
    case Fault::BadCheck:
        QCOMPARE(joined.left(2), reply.left(2));
        QVERIFY(joined.back() != reply.back());
        break;
    case Fault::NoReply: break;
    }

    // The session applies the fault to what it answers.
    HostSession session;
    session.setFault(fault);
    // A hello goes through a session with the fault set, and only NoReply leaves it unanswered.
    const QList<PlannedWrite> answered = session.receive(hex("F0C04F"), 0);
    QCOMPARE(answered.isEmpty(), fault == Fault::NoReply);
}

// ------------------------------------------------------------------ commands

void TestHostSim::unitLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("units");
    // A list, a range or both mixed; a unit named twice appears once.
    QTest::newRow("list") << "3,17" << QList<int>{3, 17};
    QTest::newRow("range") << "1-3" << QList<int>{1, 2, 3};
    QTest::newRow("overlap once") << "1-3,2,5" << QList<int>{1, 2, 3, 5};
    // Any bad item empties the whole list: unit 0, a backwards range, a range reaching past 500
    // even though 499 and 500 alone would pass, a word, or an empty item.
    QTest::newRow("zero") << "0" << QList<int>{};
    QTest::newRow("backwards") << "3-1" << QList<int>{};
    QTest::newRow("above 500") << "499-501" << QList<int>{};
    QTest::newRow("word") << "a" << QList<int>{};
    QTest::newRow("empty item") << "1,,2" << QList<int>{};
}

void TestHostSim::unitLists()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, units);
    QCOMPARE(CommandInterpreter::parseUnits(text), units);
}

void TestHostSim::refusedCommands_data()
{
    QTest::addColumn<QString>("line");
    // Each row must be refused, whether for a missing ballot, a bad value or an unknown word.
    QTest::newRow("press without ballot") << "press 12 for";
    QTest::newRow("bad key") << "press 12 maybe";
    QTest::newRow("grade off the scale") << "grade 3 30";
    QTest::newRow("unit beyond the hall") << "speak 41";
    QTest::newRow("units 0") << "units 0";
    QTest::newRow("units 501") << "units 501";
    QTest::newRow("unknown fault") << "fault sometimes";
    QTest::newRow("pause for a fault that has none") << "fault short 100";
    QTest::newRow("negative delay") << "delay -5";
    QTest::newRow("unknown command") << "dance";
    QTest::newRow("missing argument") << "speak";
    QTest::newRow("camera 9") << "camera 9 A 9600";
    QTest::newRow("camera type F") << "camera 1 F 9600";
    QTest::newRow("camera speed 300") << "camera 1 A 300";
}

void TestHostSim::refusedCommands()
{
    QFETCH(QString, line);
    HostSession session;
    CommandInterpreter interpreter(session);
    const auto outcome = interpreter.execute(line);
    QVERIFY(!outcome.ok);
    QVERIFY(outcome.output.join(' ').contains(QLatin1String("error")) || outcome.output.join(' ').contains(QLatin1String("refused")));
    // A refused line leaves the session unchanged, so its delay stays at the default; this matters
    // most for "delay -5".
    QCOMPARE(session.delay(), HostSession::kDefaultDelayMs);
}

// ------------------------------------------------------------------ over a pseudo-terminal

void TestHostSim::ptyInProcessSurvivesReopen()
{
    Simulator simulator(1);
    // Log and output are switched off for this in-process run.
    simulator.setLogFile(nullptr);
    simulator.setOutput(nullptr);
    QString error;
    // The simulator opens the pseudo-terminal in this process, and the test plays the program's
    // side.
    QVERIFY2(simulator.device().openPseudoTerminal(&error), qPrintable(error));
    const QByteArray path = simulator.device().portPath().toLocal8Bit();

    // Two rounds of open, line check and close show that the simulator answers again after its
    // other side was closed.
    for (int round = 0; round < 2; ++round) {
        // No raw set-up on this side: the simulator has made the line raw.
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QTest::qWait(150); // the simulator notices the program's side is open again
        // A line-check frame: this hall answers with 40 bytes, the last being unit 40's byte, 40.
        QCOMPARE(::write(fd, "\xF0\xE0\x2F", 3), ssize_t(3));
        const Bytes reply = readFor(fd, 40);
        ::close(fd);
        QCOMPARE(reply.size(), 40);
        QCOMPARE(quint8(reply[39]), quint8(40));
        // Gives the simulator time to see the close before the next round opens again.
        QTest::qWait(150);
    }
}

void TestHostSim::programOverPty()
{
    QProcess program;
    // --hosttype 0xF3 sets the hello's third byte, so the answer must be F0 F1 F3.
    program.start(QStringLiteral(HOSTSIM_EXE), {QStringLiteral("--delay"), QStringLiteral("5"),
                                                QStringLiteral("--hosttype"), QStringLiteral("0xF3")});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 5000);
    // The first output line names the pseudo-terminal as "PTY /dev/..."; the path begins after the
    // four-character prefix.
    const QString first = QString::fromLocal8Bit(program.readLine()).trimmed();
    QVERIFY2(first.startsWith(QLatin1String("PTY /dev/")), qPrintable(first));
    const QByteArray path = first.mid(4).toLocal8Bit();

    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    QTest::qWait(150);
    QCOMPARE(::write(fd, "\xF0\xC0\x4F", 3), ssize_t(3));
    const Bytes reply = readFor(fd, 3);
    ::close(fd);
    QCOMPARE(reply, hex("F0F1F3"));

    // quit on standard input ends the program with exit code 0.
    program.write("quit\n");
    QVERIFY(program.waitForFinished(3000));
    QCOMPARE(program.exitCode(), 0);
}

// As a serial device server: loopback only, one connection at a time, a
// dropped connection is no end of the simulator.
void TestHostSim::programOverTcp()
{
    QProcess program;
    // --tcp 0 lets the system choose the port, which the first line reports after its last colon.
    program.start(QStringLiteral(HOSTSIM_EXE), {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--delay"),
                                                QStringLiteral("5")});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 5000);
    const QString first = QString::fromLocal8Bit(program.readLine()).trimmed();
    QVERIFY2(first.startsWith(QLatin1String("TCP tcp://127.0.0.1:")), qPrintable(first));
    const quint16 port = quint16(first.section(QLatin1Char(':'), -1).toUInt());
    QVERIFY(port > 0);

    // Bound to 127.0.0.1 itself, not to every address of the machine.
    QTcpSocket elsewhere;
    elsewhere.connectToHost(QStringLiteral("127.0.0.2"), port);
    QVERIFY(!elsewhere.waitForConnected(2000));

    // Connects, sends a hello frame and reads until three bytes arrive, 3 s pass, or a 100 ms wait
    // brings nothing. A failed connect returns the text "no connection" so the compare shows it.
    const auto hello = [port](QTcpSocket &socket) {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!socket.waitForConnected(3000))
            return Bytes("no connection");
        socket.write("\xF0\xC0\x4F", 3);
        Bytes reply;
        QElapsedTimer clock;
        clock.start();
        while (reply.size() < 3 && clock.elapsed() < 3000 && socket.waitForReadyRead(100))
            reply += socket.readAll();
        return reply;
    };
    QTcpSocket socket;
    QCOMPARE(hello(socket), hex("F0F1F2"));

    // drop makes the simulator close the client connection; the socket may already be unconnected
    // when checked, and otherwise must disconnect within 3 s.
    program.write("drop\n");
    QVERIFY(program.waitForBytesWritten(3000));
    QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(3000));

    // A new connection after the drop is answered as the first one was.
    QTcpSocket again;
    QCOMPARE(hello(again), hex("F0F1F2"));

    program.write("quit\n");
    QVERIFY(program.waitForFinished(3000));
    QCOMPARE(program.exitCode(), 0);
}

// Uses a QCoreApplication only, since these tests need no widgets.
QTEST_GUILESS_MAIN(TestHostSim)
#include "tst_hostsim.moc"
