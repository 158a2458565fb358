/*
 * Drives HostLink over a pseudo-terminal pair. The test plays the host on the master side and
 * checks the exact bytes, dialog texts and handler calls that result. Fixture builds the settings,
 * dialogs, shared state and link, and routes every reply handler into one call log; unless told
 * not to, it also opens the port. Its reply helper writes host bytes and waits for the link's
 * chunk signal. The tests cover the send guard per run model and readiness, unit and two-part
 * count framing, tag-based dispatch, the fixed 1024-byte reply buffer, port failures and chunk
 * latency.
 */
#include "LinkFixture.h"
#include "base/SharedState.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <thread>

using Lengths = QList<int>;

namespace {

// A data folder, dialogs, a cable and the link on it.
struct Fixture
{
    TestData data{false};
    ScriptedDialogs boxes;
    SharedState state;
    PtyPair pty;
    // Declared after state because members are built in declaration order and the link takes the
    // shared state in its constructor.
    HostLink link{state};
    // Each handler appends its hook name and the length it got, e.g. "lineCheck:4" for a four-byte
    // chunk, so tests compare whole call sequences.
    QStringList calls; // "hook:length" per handler call

    explicit Fixture(bool open = true)
    {
        // Points the link's settings at this fixture's slave device before any open, so
        // OpenHostPort reaches the pty.
        WriteLinkSettings(data, pty.slavePath());
        // Work model is the default so the host-readiness guard applies; the guard rows override
        // it per case.
        link.RunModel = RunModelName::WorkModel;
        // One recorder per handler; name must be a literal with static lifetime because the inner
        // lambda keeps only the pointer.
        auto record = [this](const char *name) {
            return [this, name](int length) { calls.append(QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(length)); };
        };
        link.handlers.meetingPlace = record("meetingPlace");
        link.handlers.lineCheck = record("lineCheck");
        link.handlers.signIn = record("signIn");
        link.handlers.checkSysSet = record("checkSysSet");
        link.handlers.ballotResult = record("ballotResult");
        link.handlers.helloReply = record("helloReply");
        link.handlers.versionReport = record("versionReport");
        link.handlers.videoSet = record("videoSet");
        // Tests that call SPCommReceiveData directly or write their own port settings pass false
        // and keep the port closed.
        if (open)
            link.OpenHostPort();
    }

    // The host answers; returns once the link has taken the chunks.
    bool reply(const QByteArray &bytes, int chunks = 1)
    {
        // The spy is attached before writing so a chunk that arrives quickly is not missed.
        QSignalSpy spy(&link.serial(), &SerialLink::chunkReceived);
        if (!pty.write(bytes))
            return false;
        // Polls up to 100 × 50 ms, about 5 s, stopping once enough chunks have come; the result is
        // true only for exactly that many, so an extra split chunk also fails.
        for (int i = 0; i < 100 && spy.count() < chunks; ++i)
            spy.wait(50);
        return spy.count() == chunks;
    }
};

// Bytes repeat every 50 positions from first, so Filled(1030, 'A') has 'A' at 0, 50, 100 and so
// on, and buffer checks can tell which chunk's bytes lie at which offset.
QByteArray Filled(int size, char first)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(first + i % 50);
    return b;
}

} // namespace

class TestHostLink final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Scales the link's delays to a tenth for every test, so the 500 ms two-part pause lasts about
    // 50 ms; cleanup restores full scale.
    void initTestCase() { Timing::setScale(0.1); }
    void cleanupTestCase() { Timing::setScale(1.0); }

    void guard_data();
    void guard();
    void eachRefusedFrameShowsOneMessage();
    void unitCommand_data();
    void unitCommand();
    void twoPartCount_data();
    void twoPartCount();
    void dispatch_data();
    void dispatch();
    void handlerCannotKeepItsTag();
    void longReply_data();
    void longReply();
    void oversizeChunkIsCut();
    void openFailure_data();
    void openFailure();
    void unplugShowsOneMessagePerCycle();
    void latency();
};

void TestHostLink::guard_data()
{
    QTest::addColumn<QString>("runModel");
    QTest::addColumn<bool>("hostReady");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QStringList>("messages");

    const QString work = RunModelName::WorkModel;
    const QString test = RunModelName::TestModel;
    // In the work model before the host is ready only the hello (0xF0 with 0xC0) and the state
    // query (0xE0 with 0xE0) go out; any other pair, even 0xC0 on another command, is refused with
    // MsgChk. The test model sends nothing and shows nothing, ready or not.
    QTest::newRow("not ready: hello passes") << work << false << 0xF0 << 0xC0 << QByteArray("f0 c0 4f") << QStringList{};
    QTest::newRow("not ready: state query passes") << work << false << 0xE0 << 0xE0 << QByteArray("e0 e0 3f") << QStringList{};
    QTest::newRow("not ready: line check refused") << work << false << 0xF0 << 0xE0 << QByteArray() << QStringList{MsgChk};
    QTest::newRow("not ready: unit reset refused") << work << false << 0xF8 << 0xE0 << QByteArray() << QStringList{MsgChk};
    QTest::newRow("not ready: hello value on other command refused") << work << false << 0xE0 << 0xC0 << QByteArray() << QStringList{MsgChk};
    QTest::newRow("ready: line check passes") << work << true << 0xF0 << 0xE0 << QByteArray("f0 e0 2f") << QStringList{};
    QTest::newRow("test mode: even the hello is dropped") << test << false << 0xF0 << 0xC0 << QByteArray() << QStringList{};
    QTest::newRow("test mode: refused frame shows nothing") << test << false << 0xF0 << 0xE0 << QByteArray() << QStringList{};
    QTest::newRow("test mode, ready: dropped") << test << true << 0xF0 << 0xE0 << QByteArray() << QStringList{};
    QTest::newRow("login check: hello passes") << RunModelName::OtherModel << false << 0xF0 << 0xC0 << QByteArray("f0 c0 4f") << QStringList{};
}

void TestHostLink::guard()
{
    QFETCH(QString, runModel);
    QFETCH(bool, hostReady);
    QFETCH(int, command);
    QFETCH(int, value);
    QFETCH(QByteArray, wire);
    QFETCH(QStringList, messages);

    Fixture f;
    QVERIFY(f.link.IsPortOpen());
    f.link.RunModel = runModel;
    f.state.HostReady = hostReady;
    QSignalSpy sent(&f.link, &HostLink::frameSent);
    f.link.SendCommand(quint8(command), quint8(value));
    // An empty expected wire means nothing may reach the host end, and frameSent must fire only
    // for a frame that went out.
    QCOMPARE(f.pty.readFor(150).toHex(' '), wire);
    QCOMPARE(sent.count(), wire.isEmpty() ? 0 : 1);
    QCOMPARE(f.boxes.texts(QStringLiteral("message")), messages);
}

void TestHostLink::eachRefusedFrameShowsOneMessage()
{
    Fixture f;
    f.link.SendCommand(Cmd::LineCheck);
    f.link.SendCommand(Cmd::UnitReset);
    f.link.SendCommand(Cmd::SignInStart);
    // Three refusals give three boxes, one each; the hello and the state query still go out in
    // call order.
    f.link.SendCommand(Cmd::Hello);
    f.link.SendCommand(Cmd::StateQuery);
    QCOMPARE(f.boxes.texts(QStringLiteral("message")), (QStringList{MsgChk, MsgChk, MsgChk}));
    QCOMPARE(f.pty.readFor(150).toHex(' '), QByteArray("f0 c0 4f e0 e0 3f"));
}

void TestHostLink::unitCommand_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QByteArray>("wire");
    // Units above 250 expect the same frames as the low rows: 251 goes out like unit 1 and 500
    // like unit 250.
    QTest::newRow("unit 1") << 1 << QByteArray("ce 01 30");
    QTest::newRow("unit 250") << 250 << QByteArray("ce fa 37");
    QTest::newRow("unit 251") << 251 << QByteArray("ce 01 30");
    QTest::newRow("unit 500") << 500 << QByteArray("ce fa 37");
}

void TestHostLink::unitCommand()
{
    QFETCH(int, unit);
    QFETCH(QByteArray, wire);
    Fixture f;
    f.state.HostReady = true;
    f.link.SendUnitCommand(Cmd::OpenUnit, unit);
    QCOMPARE(f.pty.readFor(150).toHex(' '), wire);
}

void TestHostLink::twoPartCount_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    // Each count is split over two frames with the same command byte; both frames and the pause
    // between them are checked.
    QTest::newRow("must-come 300") << int(Cmd::MustComeCount) << 300 << QByteArray("fc fb 08") << QByteArray("fc 32 d1");
    QTest::newRow("must-come 40") << int(Cmd::MustComeCount) << 40 << QByteArray("fc 00 03") << QByteArray("fc 28 db");
    QTest::newRow("signed-in 500") << int(Cmd::SignedInCount) << 500 << QByteArray("fb fc 08") << QByteArray("fb 00 04");
}

void TestHostLink::twoPartCount()
{
    QFETCH(int, command);
    QFETCH(int, count);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    Fixture f;
    f.state.HostReady = true;

    // The host's side reads on its own thread, as the wire would: the first
    // frame must be out while the window thread still pauses.
    QByteArray got;
    // The times are written on the host thread and read only after join, which orders the reads
    // after the writes.
    qint64 firstAt = -1, secondAt = -1;
    QElapsedTimer clock;
    clock.start();
    std::thread host([&] {
        // Reads in small steps so each frame is stamped as soon as its third or sixth byte is in;
        // gives up after 3 s if fewer than 6 bytes came.
        while (got.size() < 6 && clock.elapsed() < 3000) {
            got += f.pty.read(1, 50);
            if (firstAt < 0 && got.size() >= 3)
                firstAt = clock.elapsed();
            if (secondAt < 0 && got.size() >= 6)
                secondAt = clock.elapsed();
        }
    });
    // Returns only after both frames are sent; join then waits for the host side to finish
    // collecting.
    f.link.SendTwoPartCount(quint8(command), count);
    host.join();

    // The first three bytes are the first frame. The pause check asks for 40 ms rather than the
    // scaled 50, leaving 10 ms of slack for the host thread's polling.
    QCOMPARE(got.left(3).toHex(' '), first);
    QCOMPARE(got.mid(3).toHex(' '), second);
    // 500 ms at the test's clock scale of 0.1.
    QVERIFY2(secondAt - firstAt >= 40, qPrintable(QStringLiteral("frames %1 ms apart").arg(secondAt - firstAt)));
}

void TestHostLink::dispatch_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("hook");     // empty: no handler runs
    QTest::addColumn<QString>("tagAfter");

    const QString none;
    // MeetingPlace runs its handler and keeps its tag. The line check, sign-in, system-set,
    // hello-reply, version and video tags run theirs and reset to DoNothing, and every stop tag
    // and Vote_Brush share ballotResult. The rest, including empty and unknown tags, run nothing
    // and stay, and matching is exact, with no case folding or trimming.
    QTest::newRow("SerchSpk") << Tag::SerchSpk << none << Tag::SerchSpk;
    QTest::newRow("MeetingPlace") << Tag::MeetingPlace << "meetingPlace:4" << Tag::MeetingPlace;
    QTest::newRow("AutoSerchSpk") << Tag::AutoSerchSpk << none << Tag::AutoSerchSpk;
    QTest::newRow("LineCheck") << Tag::LineCheck << "lineCheck:4" << Tag::DoNothing;
    QTest::newRow("SignIn") << Tag::SignIn << "signIn:4" << Tag::DoNothing;
    QTest::newRow("CheckSysSet") << Tag::CheckSysSet << "checkSysSet:4" << Tag::DoNothing;
    QTest::newRow("VoteStop") << Tag::VoteStop << "ballotResult:4" << Tag::DoNothing;
    QTest::newRow("MarkStop") << Tag::MarkStop << "ballotResult:4" << Tag::DoNothing;
    QTest::newRow("ThreeOneStop") << Tag::ThreeOneStop << "ballotResult:4" << Tag::DoNothing;
    QTest::newRow("ThreeMuchStop") << Tag::ThreeMuchStop << "ballotResult:4" << Tag::DoNothing;
    QTest::newRow("Vote_Brush") << Tag::Vote_Brush << "ballotResult:4" << Tag::DoNothing;
    QTest::newRow("FiveOneStop") << Tag::FiveOneStop << "ballotResult:4" << Tag::DoNothing;
    QTest::newRow("FiveMuchStop") << Tag::FiveMuchStop << "ballotResult:4" << Tag::DoNothing;
    QTest::newRow("PingYiStop") << Tag::PingYiStop << "ballotResult:4" << Tag::DoNothing;
    QTest::newRow("SeleTestCom") << Tag::SeleTestCom << none << Tag::SeleTestCom;
    QTest::newRow("StartSeleTestCom") << Tag::StartSeleTestCom << "helloReply:4" << Tag::DoNothing;
    QTest::newRow("GetMcuVer") << Tag::GetMcuVer << "versionReport:4" << Tag::DoNothing;
    QTest::newRow("GetVideoSet") << Tag::GetVideoSet << "videoSet:4" << Tag::DoNothing;
    QTest::newRow("DoNothing") << Tag::DoNothing << none << Tag::DoNothing;
    QTest::newRow("empty at start") << QString() << none << QString();
    QTest::newRow("unknown tag") << QStringLiteral("Whatever") << none << QStringLiteral("Whatever");
    QTest::newRow("case matters") << QStringLiteral("linecheck") << none << QStringLiteral("linecheck");
    QTest::newRow("no trimming") << QStringLiteral("LineCheck ") << none << QStringLiteral("LineCheck ");
}

void TestHostLink::dispatch()
{
    QFETCH(QString, tag);
    QFETCH(QString, hook);
    QFETCH(QString, tagAfter);
    Fixture f;
    f.link.OperationTag = tag;
    // Four host bytes arrive as one chunk, so each handler sees length 4.
    QVERIFY(f.reply(QByteArray::fromHex("0a0b0c0d")));
    QCOMPARE(f.calls, hook.isEmpty() ? QStringList() : QStringList{hook});
    QCOMPARE(f.link.OperationTag, tagAfter);
    // Whatever the tag, the chunk is kept.
    QCOMPARE(f.link.ReplyBuffer().size(), 1024);
    // The fifth byte is still zero because only four bytes were written over the zeroed buffer.
    QCOMPARE(f.link.ReplyBuffer().left(5).toHex(' '), QByteArray("0a 0b 0c 0d 00"));
}

void TestHostLink::handlerCannotKeepItsTag()
{
    // Port left closed; the chunk is fed straight into SPCommReceiveData, so no pty traffic is
    // involved.
    Fixture f(false);
    QString seenInHandler;
    f.link.handlers.lineCheck = [&](int) {
        seenInHandler = f.link.OperationTag;
        f.link.OperationTag = Tag::SignIn;
    };
    f.link.OperationTag = Tag::LineCheck;
    f.link.SPCommReceiveData("x");
    // The handler runs before the reset, so the tag it set is overwritten.
    QCOMPARE(seenInHandler, Tag::LineCheck);
    QCOMPARE(f.link.OperationTag, Tag::DoNothing);
}

void TestHostLink::longReply_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("tagAfter");
    // 1030 bytes arrive as a 1024-byte chunk and a 6-byte one. A resetting tag like LineCheck
    // handles only the first, since the tag is DoNothing by the second; MeetingPlace keeps its tag
    // and handles both.
    QTest::newRow("second chunk ignored") << Tag::LineCheck << QStringList{"lineCheck:1024"} << Tag::DoNothing;
    QTest::newRow("seat map gets both") << Tag::MeetingPlace << QStringList{"meetingPlace:1024", "meetingPlace:6"} << Tag::MeetingPlace;
    QTest::newRow("nobody waits") << Tag::DoNothing << QStringList{} << Tag::DoNothing;
}

void TestHostLink::longReply()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, calls);
    QFETCH(QString, tagAfter);
    Fixture f;
    // Before any reply the buffer already exists as 1024 zero bytes.
    QCOMPARE(f.link.ReplyBuffer(), QByteArray(1024, '\0'));
    f.link.OperationTag = tag;
    const QByteArray reply = Filled(1030, 'A');
    QVERIFY(f.reply(reply, 2));
    QCOMPARE(f.calls, calls);
    QCOMPARE(f.link.OperationTag, tagAfter);
    // The short second chunk lies over the start of the first; the rest of
    // the first stays behind it.
    QCOMPARE(f.link.ReplyBuffer().size(), 1024);
    // With Filled data this shows bytes 0 to 5 now hold reply bytes 1024 to 1029, while bytes 6 to
    // 1023 still hold the first chunk's.
    QCOMPARE(f.link.ReplyBuffer().left(6), reply.mid(1024));
    QCOMPARE(f.link.ReplyBuffer().mid(6), reply.mid(6, 1018));
}

void TestHostLink::oversizeChunkIsCut()
{
    Fixture f(false);
    f.link.OperationTag = Tag::MeetingPlace;
    // A 2000-byte chunk is cut to 1024: the handler gets length 1024 and the buffer holds the
    // first 1024 bytes.
    f.link.SPCommReceiveData(Filled(2000, 'a'));
    QCOMPARE(f.calls, QStringList{"meetingPlace:1024"});
    QCOMPARE(f.link.ReplyBuffer(), Filled(1024, 'a'));
}

void TestHostLink::openFailure_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("mapped");
    // One name maps to a device that does not exist; the other has no mapping and no device at
    // that place in the system list.
    QTest::newRow("mapped device missing") << QStringLiteral("COM1") << QStringLiteral("/dev/tessaro-no-such-port");
    QTest::newRow("no device for the name") << QStringLiteral("COM99") << QString();
}

void TestHostLink::openFailure()
{
    QFETCH(QString, portName);
    QFETCH(QString, mapped);
    Fixture f(false);
    // Settings rewritten so PortName resolves to the row's device instead of the pty path the
    // fixture wrote.
    WriteLinkSettings(f.data, mapped);
    f.link.PortName = portName;
    QVERIFY(!f.link.OpenHostPort());
    QVERIFY(!f.link.IsPortOpen());
    QCOMPARE(f.boxes.texts(QStringLiteral("message")), QStringList{MsgOpen});
    // The run goes on with a closed port: frames are dropped without a word.
    f.state.HostReady = true;
    f.link.SendCommand(Cmd::LineCheck);
    // Still one box: a closed port drops frames silently, unlike the not-ready refusal.
    QCOMPARE(f.boxes.count(QStringLiteral("message")), 1);
    QCOMPARE(f.pty.readFor(100), QByteArray());
}

void TestHostLink::unplugShowsOneMessagePerCycle()
{
    Fixture f;
    QVERIFY(f.link.IsPortOpen());
    // Closing the master end makes the device vanish under the open link.
    f.pty.closeMaster();
    // Waits up to 3 s for the first box, then 600 ms more so a repeated box in the same cycle
    // would show up.
    QTRY_COMPARE_WITH_TIMEOUT(f.boxes.count(QStringLiteral("message")), 1, 3000);
    QTest::qWait(600);
    QCOMPARE(f.boxes.texts(QStringLiteral("message")), QStringList{MsgLost});
    QVERIFY(!f.link.IsPortOpen());
    f.state.HostReady = true;
    f.link.SendCommand(Cmd::LineCheck); // discarded, no crash, no box

    // The operator plugs in again: a new connect cycle.
    PtyPair again;
    WriteLinkSettings(f.data, again.slavePath());
    QVERIFY(f.link.OpenHostPort());
    f.link.SendCommand(Cmd::LineCheck);
    // Three bytes within 2 s confirm the reopened link sends again.
    QCOMPARE(again.read(3, 2000).toHex(' '), QByteArray("f0 e0 2f"));
    again.closeMaster();
    // A second unplug gives a second box: one per connect cycle, not one per run.
    QTRY_COMPARE_WITH_TIMEOUT(f.boxes.count(QStringLiteral("message")), 2, 3000);
    QTest::qWait(400);
    QCOMPARE(f.boxes.texts(QStringLiteral("message")), (QStringList{MsgLost, MsgLost}));
}

// From the last byte the host writes to the handler running on the window
// thread. The floor is the 80 ms gap that ends a chunk, and the chunk is not
// held back past it; the 200-reply figure is in bench/.
void TestHostLink::latency()
{
    Fixture f;
    QElapsedTimer clock;
    clock.start();
    qint64 handledAt = -1;
    f.link.handlers.lineCheck = [&](int) { handledAt = clock.nsecsElapsed(); };
    QSignalSpy spy(&f.link.serial(), &SerialLink::chunkReceived);

    // An odd round count makes ms.at(Rounds / 2), index 10 of 21 sorted values, the true median.
    constexpr int Rounds = 21;
    QList<double> ms;
    for (int i = 0; i < Rounds; ++i) {
        // Set again each round because a handled LineCheck reply resets the tag to DoNothing.
        f.link.OperationTag = Tag::LineCheck;
        handledAt = -1;
        QVERIFY(f.pty.write(QByteArray::fromHex("a1a2a3a4a5a6a7a8")));
        // Stamped right after the write returns, so the figure runs from the host's last byte to
        // the handler.
        const qint64 writtenAt = clock.nsecsElapsed();
        // The spy is shared across rounds, so wait returns on this round's new chunk; handledAt
        // above zero then shows the handler already ran.
        QVERIFY(spy.wait(10000));
        QVERIFY(handledAt > 0);
        ms.append(double(handledAt - writtenAt) / 1e6);
    }
    QCOMPARE(spy.count(), Rounds); // one chunk per reply
    std::sort(ms.begin(), ms.end());
    const double median = ms.at(Rounds / 2);
    qInfo("chunk latency over %d replies: min %.2f ms, median %.2f ms, max %.2f ms", Rounds, ms.first(), median,
          ms.last());
    // Anything under 80 ms means the link ended a chunk before its quiet gap.
    QVERIFY2(ms.first() >= 80.0, "a chunk ended before the 80 ms gap");
    // How soon after the gap a chunk arrives is a speed figure: bench_chunklatency.
}

QTEST_GUILESS_MAIN(TestHostLink)
#include "tst_hostlink.moc"
