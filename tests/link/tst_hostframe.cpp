/*
 * Pins the bytes the host puts on the link. Each command goes out as a three-byte frame of
 * command, value and check byte. The tests check chosen frames, prove the checksum rule over all
 * 65536 pairs, and cover the two helpers that fit unit numbers and counts into byte values. A
 * catalogue table then fixes every named command pair, and every single command byte of the
 * command set, to its expected bytes. A last table checks which text tag each ballot type reports
 * when stopped or refreshed.
 */
#include "link/Commands.h"
#include "link/HostFrame.h"

#include <QTest>

class TestHostFrame final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameBytes_data();
    void frameBytes();
    void everyFrameSumsToFF();
    void unitByte_data();
    void unitByte();
    void twoPartCount_data();
    void twoPartCount();
    void catalogue_data();
    void catalogue();
    void ballotTags_data();
    void ballotTags();
};

void TestHostFrame::frameBytes_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("wire");
    // The check byte is 0xFF minus the sum of command and value, taken modulo 256. Here 0xF0 +
    // 0xC0 = 0x1B0, whose low byte 0xB0 leaves 0x4F.
    QTest::newRow("hello") << 0xF0 << 0xC0 << QByteArray::fromHex("F0C04F");
    QTest::newRow("line check") << 0xF0 << 0xE0 << QByteArray::fromHex("F0E02F");
    QTest::newRow("unit reset") << 0xF8 << 0xE0 << QByteArray::fromHex("F8E027");
    // 0x80 + 0x80 wraps to 0x00, so the check byte is the full 0xFF. The all-ones row wraps the
    // other way: 0x1FE leaves 0x01.
    QTest::newRow("sum wraps to 0") << 0x80 << 0x80 << QByteArray::fromHex("8080FF");
    QTest::newRow("all zero") << 0x00 << 0x00 << QByteArray::fromHex("0000FF");
    QTest::newRow("all ones") << 0xFF << 0xFF << QByteArray::fromHex("FFFF01");
    // A count of 300 has the high part 0xFB. Framed after command 0xFC, the sum 0x1F7 leaves a
    // check byte of 0x08.
    QTest::newRow("must-come high of 300") << 0xFC << 0xFB << QByteArray::fromHex("FCFB08");
}

void TestHostFrame::frameBytes()
{
    QFETCH(int, command);
    QFETCH(int, value);
    QFETCH(QByteArray, wire);
    QCOMPARE(HostFrame(quint8(command), quint8(value)).toHex(' '), wire.toHex(' '));
    // CheckByte must agree with the third byte that HostFrame builds.
    QCOMPARE(CheckByte(quint8(command), quint8(value)), quint8(wire.at(2)));
}

void TestHostFrame::everyFrameSumsToFF()
{
    // Walks all 256 × 256 pairs rather than samples. Any pair whose frame breaks the sum-to-0xFF
    // rule, or alters the first two bytes, fails here.
    for (int c = 0; c < 256; ++c) {
        for (int v = 0; v < 256; ++v) {
            const QByteArray f = HostFrame(quint8(c), quint8(v));
            QCOMPARE(f.size(), 3);
            QCOMPARE(quint8(f.at(0)), quint8(c));
            QCOMPARE(quint8(f.at(1)), quint8(v));
            const int sum = (quint8(f.at(0)) + quint8(f.at(1)) + quint8(f.at(2))) % 256;
            if (sum != 0xFF)
                QFAIL(qPrintable(QStringLiteral("pair %1,%2 sums to %3").arg(c).arg(v).arg(sum)));
        }
    }
}

void TestHostFrame::unitByte_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("byte");
    // Unit numbers run from 1 to 250 in one byte and then start again at 1, so the byte never
    // holds 0: 251 gives 1, 499 gives 249 and 500 gives 250.
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("35") << 35 << 0x23;
    QTest::newRow("249") << 249 << 249;
    QTest::newRow("250 is not 0") << 250 << 250;
    QTest::newRow("251 wraps") << 251 << 1;
    QTest::newRow("499") << 499 << 249;
    QTest::newRow("500 is not 0") << 500 << 250;
}

void TestHostFrame::unitByte()
{
    QFETCH(int, unit);
    QFETCH(int, byte);
    QCOMPARE(int(UnitByte(unit)), byte);
}

void TestHostFrame::twoPartCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    // Counts under 250 go whole into the low byte, with a zero high byte. From 250 up, the low
    // byte holds the count modulo 250 and the high byte rises with each 250: 0xFB for one, 0xFC
    // for two. So 300 becomes 0xFB, 50.
    QTest::newRow("0") << 0 << 0x00 << 0x00;
    QTest::newRow("40") << 40 << 0x00 << 0x28;
    QTest::newRow("249") << 249 << 0x00 << 249;
    QTest::newRow("250") << 250 << 0xFB << 0x00;
    QTest::newRow("300") << 300 << 0xFB << 0x32;
    QTest::newRow("499") << 499 << 0xFB << 249;
    QTest::newRow("500") << 500 << 0xFC << 0x00;
}

void TestHostFrame::twoPartCount()
{
    QFETCH(int, count);
    QFETCH(int, high);
    QFETCH(int, low);
    // TwoPartCount returns the two bytes as a pair, high byte first.
    const auto [h, l] = TwoPartCount(count);
    QCOMPARE(int(h), high);
    QCOMPARE(int(l), low);
}

// Every pair the program may send, pinned to its bytes in one table.
void TestHostFrame::catalogue_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("wantCommand");
    QTest::addColumn<int>("wantValue");
    // row takes a full command pair. cmd takes a command that stands alone as one byte and records
    // its value as 0, so both kinds fit the same four columns.
    auto row = [](const char *name, CommandPair p, int c, int v) {
        QTest::newRow(name) << int(p.command) << int(p.value) << c << v;
    };
    auto cmd = [](const char *name, quint8 c, int want) {
        QTest::newRow(name) << int(c) << 0 << want << 0;
    };

    row("hello", Cmd::Hello, 0xF0, 0xC0);
    row("version query", Cmd::VersionQuery, 0xE0, 0xE2);
    row("state query", Cmd::StateQuery, 0xE0, 0xE0);
    row("camera read-back", Cmd::CameraReadBack, 0xE0, 0xE1);
    row("line check", Cmd::LineCheck, 0xF0, 0xE0);
    row("sign-in start", Cmd::SignInStart, 0xF0, 0xF0);
    row("sign-in end", Cmd::SignInEnd, 0xF0, 0xF8);
    row("sign-in again", Cmd::SignInAgain, 0xF0, 0xFC);
    row("speak without sign-in", Cmd::SpeakWithoutSignIn, 0xF0, 0xF2);
    row("unit reset", Cmd::UnitReset, 0xF8, 0xE0);

    // The vote and the 3-1 election send the same start and stop pairs. Only the tags checked in
    // ballotTags tell them apart.
    row("vote start", Cmd::Ballots[0].start, 0xF8, 0xF0);
    row("vote stop", Cmd::Ballots[0].stop, 0xF8, 0xF8);
    row("election 3-1 start", Cmd::Ballots[1].start, 0xF8, 0xF0);
    row("election 3-1 stop", Cmd::Ballots[1].stop, 0xF8, 0xF8);
    row("election 3-3 start", Cmd::Ballots[2].start, 0xE0, 0xCE);
    row("election 3-3 stop", Cmd::Ballots[2].stop, 0xE0, 0xCC);
    row("election 5-1 start", Cmd::Ballots[3].start, 0xE0, 0xC0);
    row("election 5-1 stop", Cmd::Ballots[3].stop, 0xE0, 0xFC);
    row("election 5-5 start", Cmd::Ballots[4].start, 0xE0, 0xFE);
    row("election 5-5 stop", Cmd::Ballots[4].stop, 0xE0, 0xE6);
    row("grading start", Cmd::Ballots[5].start, 0xE0, 0xF0);
    row("grading stop", Cmd::Ballots[5].stop, 0xE0, 0xF8);
    row("appraisal start", Cmd::Ballots[6].start, 0xF8, 0xF3);
    row("appraisal stop", Cmd::Ballots[6].stop, 0xF8, 0xF4);
    row("vote refresh", Cmd::VoteRefresh, 0xF8, 0xF1);
    row("appraisal refresh", Cmd::AppraisalRefresh, 0xF8, 0xF5);

    cmd("open unit", Cmd::OpenUnit, 0xCE);
    cmd("close unit", Cmd::CloseUnit, 0xCC);
    row("close all", Cmd::CloseAll, 0xCC, 0xFB);
    cmd("unit count", Cmd::UnitCount, 0xC0);
    cmd("hub branch 2", Cmd::HubBranch2, 0xBF);
    cmd("hub branch 3", Cmd::HubBranch3, 0xBE);
    cmd("hub branch 4", Cmd::HubBranch4, 0xBD);
    cmd("renumber", Cmd::Renumber, 0xC6);

    // Speaking modes 0 to 6 and mute times 0 to 8 are listed byte for byte, since their values do
    // not rise with the index.
    const int modes[] = {0xFE, 0x9C, 0xE6, 0xCE, 0xC6, 0xCC, 0x9E};
    static const char *modeNames[] = {"mode 0", "mode 1", "mode 2", "mode 3", "mode 4", "mode 5", "mode 6"};
    for (int i = 0; i < 7; ++i)
        row(modeNames[i], Cmd::SpeakingMode(i), 0xF0, modes[i]);
    // Microphone counts show in the value byte above 0x80: 1 gives 0x81 and 12 gives 0x8C.
    row("1 microphone", Cmd::Microphones(1), 0x80, 0x81);
    row("3 microphones", Cmd::Microphones(3), 0x80, 0x83);
    row("12 microphones", Cmd::Microphones(12), 0x80, 0x8C);
    const int mutes[] = {0x9C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0x98, 0x9E};
    static const char *muteNames[] = {"mute 0", "mute 1", "mute 2", "mute 3", "mute 4", "mute 5", "mute 6", "mute 7", "mute 8"};
    for (int i = 0; i < 9; ++i)
        row(muteNames[i], Cmd::MuteTime(i), 0x80, mutes[i]);
    // Chairman entries start at 0x31: entry 0 gives 0x31 and entry 3 gives 0x34.
    row("chairman entry 0", Cmd::ChairmanCount(0), 0x80, 0x31);
    row("chairman entry 3", Cmd::ChairmanCount(3), 0x80, 0x34);
    row("tone on", Cmd::ToneOn, 0xF0, 0x8C);
    row("tone off", Cmd::ToneOff, 0xF0, 0x86);
    row("voice activation on", Cmd::VoiceActivationOn, 0xF0, 0xE3);
    row("voice activation off", Cmd::VoiceActivationOff, 0xF0, 0xE4);
    row("card on", Cmd::CardOn, 0xF0, 0x8F);
    row("card off", Cmd::CardOff, 0xF0, 0x80);
    row("lcd on", Cmd::LcdOn, 0x80, 0x0A);
    row("lcd off", Cmd::LcdOff, 0x80, 0x0B);
    // Auto-close seconds go straight into the value byte, 15 as 0x0F and 250 as 0xFA. Off uses
    // 0xFC.
    row("auto close 15 s", Cmd::AutoClose(15), 0xFE, 0x0F);
    row("auto close 250 s", Cmd::AutoClose(250), 0xFE, 0xFA);
    row("auto close off", Cmd::AutoCloseOff, 0xFE, 0xFC);
    // Each audio setting has its own start value, and levels 0 to 40 cover 21 values from there.
    // So main volume spans 1 to 21 and treble spans 51 to 71.
    row("main volume lowest", Cmd::AudioLevelPair(Cmd::MainVolumeStart, 0), 0xF2, 1);
    row("main volume highest", Cmd::AudioLevelPair(Cmd::MainVolumeStart, 40), 0xF2, 21);
    row("treble lowest", Cmd::AudioLevelPair(Cmd::TrebleStart, 0), 0xF2, 51);
    row("treble highest", Cmd::AudioLevelPair(Cmd::TrebleStart, 40), 0xF2, 71);
    row("middle lowest", Cmd::AudioLevelPair(Cmd::MiddleStart, 0), 0xF2, 101);
    row("bass highest", Cmd::AudioLevelPair(Cmd::BassStart, 40), 0xF2, 171);
    row("headphone highest", Cmd::AudioLevelPair(Cmd::HeadphoneStart, 40), 0xF2, 221);
    row("line input lowest", Cmd::LineInputLevel(0), 0xE4, 1);
    row("line input highest", Cmd::LineInputLevel(40), 0xE4, 21);
    // The voice level runs backwards: slider 2 gives 100 and slider 100 gives 2.
    row("voice level slider 2", Cmd::VoiceLevel(2), 0xF0, 100);
    row("voice level slider 100", Cmd::VoiceLevel(100), 0xF0, 2);
    row("seat reporting on", Cmd::SeatReportOn, 0x80, 0xF8);
    row("seat reporting off", Cmd::SeatReportOff, 0x80, 0xF0);

    row("camera 1", Cmd::SelectCamera(1), 0xE6, 1);
    row("camera 8", Cmd::SelectCamera(8), 0xE6, 8);
    row("camera type A", Cmd::CameraType(0), 0xEE, 0x8A);
    row("camera type E", Cmd::CameraType(4), 0xEE, 0x8E);
    row("line speed 0", Cmd::CameraLineSpeed(0), 0xEE, 0x83);
    // Line speed 7 yields the same pair as camera type A, and this row records that overlap.
    row("line speed 7 equals type A", Cmd::CameraLineSpeed(7), 0xEE, 0x8A);
    row("camera up", Cmd::CameraUp, 0xE6, 0xCC);
    row("camera down", Cmd::CameraDown, 0xE6, 0xC6);
    row("camera left", Cmd::CameraLeft, 0xE6, 0x9E);
    row("camera right", Cmd::CameraRight, 0xE6, 0x9C);
    row("zoom in", Cmd::CameraZoomIn, 0xE6, 0xF8);
    row("zoom out", Cmd::CameraZoomOut, 0xE6, 0xC0);
    row("iris open", Cmd::CameraIrisOpen, 0xE6, 0xFC);
    row("iris close", Cmd::CameraIrisClose, 0xE6, 0xFE);
    row("camera stop", Cmd::CameraStop, 0xE6, 0xCF);
    row("speed up", Cmd::CameraSpeedUp, 0xE6, 0xE6);
    row("speed down", Cmd::CameraSpeedDown, 0xE6, 0xCE);
    row("preset store", Cmd::PresetStore, 0xE6, 0xF0);
    row("preset store Set", Cmd::PresetStoreSet, 0xE6, 0xE4);
    row("preset clear", Cmd::PresetClear, 0xE6, 0xF2);
    row("panorama store", Cmd::PanoramaStore, 0xE6, 0xF6);
    row("panorama recall", Cmd::PanoramaRecall, 0xE6, 0xF5);
    cmd("panorama point", Cmd::PanoramaPoint, 0xC9);

    // 0xFC here is the same byte that frameBytes uses as the command in its must-come row.
    cmd("must-come count", Cmd::MustComeCount, 0xFC);
    cmd("signed-in count", Cmd::SignedInCount, 0xFB);
}

void TestHostFrame::catalogue()
{
    QFETCH(int, command);
    QFETCH(int, value);
    QFETCH(int, wantCommand);
    QFETCH(int, wantValue);
    // Values are compared as hex strings, so a failing row prints both sides in hex.
    QCOMPARE(QString::number(command, 16), QString::number(wantCommand, 16));
    QCOMPARE(QString::number(value, 16), QString::number(wantValue, 16));
}

void TestHostFrame::ballotTags_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("refreshTag");
    // Only the vote reports a different tag when refreshed. Every other ballot type uses its stop
    // tag for both.
    QTest::newRow("vote") << 0 << Tag::VoteStop << Tag::Vote_Brush;
    QTest::newRow("election 3-1") << 1 << Tag::ThreeOneStop << Tag::ThreeOneStop;
    QTest::newRow("election 3-3") << 2 << Tag::ThreeMuchStop << Tag::ThreeMuchStop;
    QTest::newRow("election 5-1") << 3 << Tag::FiveOneStop << Tag::FiveOneStop;
    QTest::newRow("election 5-5") << 4 << Tag::FiveMuchStop << Tag::FiveMuchStop;
    QTest::newRow("grading") << 5 << Tag::MarkStop << Tag::MarkStop;
    QTest::newRow("appraisal") << 6 << Tag::PingYiStop << Tag::PingYiStop;
}

void TestHostFrame::ballotTags()
{
    QFETCH(int, type);
    QFETCH(QString, tag);
    QFETCH(QString, refreshTag);
    QCOMPARE(Cmd::Ballots[std::size_t(type)].tag(false), tag);
    QCOMPARE(Cmd::Ballots[std::size_t(type)].tag(true), refreshTag);
}

// No application object is created, since everything tested is plain byte arithmetic.
QTEST_APPLESS_MAIN(TestHostFrame)
#include "tst_hostframe.moc"
