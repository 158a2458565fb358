#include "LinkFixture.h"
#include "base/SharedState.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"

#include <QElapsedTimer>
#include <stdexcept>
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
    HostLink link{state};
    QStringList calls; // "hook:length" per handler call

    explicit Fixture(bool open = true)
    {
        WriteLinkSettings(data, pty.slavePath());
        link.RunModel = RunModelName::WorkModel;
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
        if (open)
            link.OpenHostPort();
    }

    // The host answers; returns once the link has taken the chunks.
    bool reply(const QByteArray &bytes, int chunks = 1)
    {
        QSignalSpy spy(&link.serial(), &SerialLink::chunkReceived);
        if (!pty.write(bytes))
            return false;
        for (int i = 0; i < 100 && spy.count() < chunks; ++i)
            spy.wait(50);
        return spy.count() == chunks;
    }
};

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
    void nobodyWaits();
    void handlerSeesItsOperation();
    void handlerErrorEndsItsOperation();
    void timeOutIsTheOperationsOwn();
    void longReply_data();
    void longReply();
    void oversizeChunkIsCut();
    void openFailure_data();
    void openFailure();
    void unplugShowsOneMessagePerCycle();
    void oneReplyIsOneChunk();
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
    f.link.SendCommand(Cmd::Hello);
    f.link.SendCommand(Cmd::StateQuery);
    QCOMPARE(f.boxes.texts(QStringLiteral("message")), (QStringList{MsgChk, MsgChk, MsgChk}));
    QCOMPARE(f.pty.readFor(150).toHex(' '), QByteArray("f0 c0 4f e0 e0 3f"));
}

void TestHostLink::unitCommand_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QByteArray>("wire");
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

    // The host's side reads on its own thread, as the wire would.
    QByteArray got;
    std::thread host([&] {
        QElapsedTimer waited;
        waited.start();
        while (got.size() < 6 && waited.elapsed() < 30000)
            got += f.pty.read(1, 50);
    });
    // When each frame is handed to the link, on the window thread.
    QElapsedTimer clock;
    clock.start();
    QList<qint64> handedAt;
    QObject::connect(&f.link, &HostLink::frameSent, &f.link, [&] { handedAt << clock.elapsed(); });
    f.link.SendTwoPartCount(quint8(command), count);
    host.join();

    QCOMPARE(got.left(3).toHex(' '), first);
    QCOMPARE(got.mid(3).toHex(' '), second);
    // 500 ms at the test's clock scale of 0.1 between the two.
    QCOMPARE(handedAt.size(), 2);
    QVERIFY2(handedAt[1] - handedAt[0] >= Timing::interval(500),
             qPrintable(QStringLiteral("frames handed over %1 ms apart").arg(handedAt[1] - handedAt[0])));
}

void TestHostLink::dispatch_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("hook");     // empty: no handler runs

    const QString none;
    QTest::newRow("LineCheck") << Tag::LineCheck << "lineCheck:4";
    QTest::newRow("SignIn") << Tag::SignIn << "signIn:4";
    QTest::newRow("CheckSysSet") << Tag::CheckSysSet << "checkSysSet:4";
    QTest::newRow("VoteStop") << Tag::VoteStop << "ballotResult:4";
    QTest::newRow("MarkStop") << Tag::MarkStop << "ballotResult:4";
    QTest::newRow("ThreeOneStop") << Tag::ThreeOneStop << "ballotResult:4";
    QTest::newRow("ThreeMuchStop") << Tag::ThreeMuchStop << "ballotResult:4";
    QTest::newRow("Vote_Brush") << Tag::Vote_Brush << "ballotResult:4";
    QTest::newRow("FiveOneStop") << Tag::FiveOneStop << "ballotResult:4";
    QTest::newRow("FiveMuchStop") << Tag::FiveMuchStop << "ballotResult:4";
    QTest::newRow("PingYiStop") << Tag::PingYiStop << "ballotResult:4";
    QTest::newRow("StartSeleTestCom") << Tag::StartSeleTestCom << "helloReply:4";
    QTest::newRow("GetMcuVer") << Tag::GetMcuVer << "versionReport:4";
    QTest::newRow("GetVideoSet") << Tag::GetVideoSet << "videoSet:4";
    QTest::newRow("MeetingPlace") << Tag::MeetingPlace << "meetingPlace:4";
    QTest::newRow("SerchSpk: nothing") << Tag::SerchSpk << none;
    QTest::newRow("unknown tag") << QStringLiteral("Whatever") << none;
    QTest::newRow("case matters") << QStringLiteral("linecheck") << none;
    QTest::newRow("no trimming") << QStringLiteral("LineCheck ") << none;
}

void TestHostLink::dispatch()
{
    QFETCH(QString, tag);
    QFETCH(QString, hook);
    Fixture f;
    QCOMPARE(f.link.OperationTag(), Tag::DoNothing);
    f.link.Await(tag);
    QCOMPARE(f.link.OperationTag(), tag);
    QVERIFY(f.reply(QByteArray::fromHex("0a0b0c0d")));
    QCOMPARE(f.calls, hook.isEmpty() ? QStringList() : QStringList{hook});
    // Each operation takes exactly one chunk.
    QCOMPARE(f.link.OperationTag(), Tag::DoNothing);
    // Whatever the tag, the chunk is kept.
    QCOMPARE(f.link.ReplyBuffer().size(), 1024);
    QCOMPARE(f.link.ReplyBuffer().left(5).toHex(' '), QByteArray("0a 0b 0c 0d 00"));
}

void TestHostLink::nobodyWaits()
{
    Fixture f(false);
    QSignalSpy dropped(&f.link, &HostLink::chunkDropped);
    f.link.SPCommReceiveData("ab");
    QCOMPARE(f.calls, QStringList());
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(f.link.ReplyBuffer().left(3), QByteArray("ab\0", 3));
}

void TestHostLink::handlerSeesItsOperation()
{
    Fixture f(false);
    QString seenInHandler;
    OperationContext context;
    f.link.handlers.lineCheck = [&](int) {
        seenInHandler = f.link.Current().tag;
        context = f.link.Current().context;
        // What the handler asks starts once it has returned.
        f.link.Await(Tag::SignIn);
    };
    LinkRequest check;
    check.tag = Tag::LineCheck;
    check.timeoutMs = 5000;
    check.context = {7, QStringLiteral("run")};
    f.link.Request(check);
    f.link.SPCommReceiveData("x");
    QCOMPARE(seenInHandler, Tag::LineCheck);
    QCOMPARE(context.proposal, 7);
    QCOMPARE(context.run, QStringLiteral("run"));
    QCOMPARE(f.link.OperationTag(), Tag::SignIn);
    QCOMPARE(f.link.Current().tag, QString());
}

void TestHostLink::handlerErrorEndsItsOperation()
{
    Fixture f(false);
    f.state.HostReady = true;
    QSignalSpy sent(&f.link, &HostLink::frameSent);
    f.link.handlers.ballotResult = [](int) { throw std::runtime_error("style setting is not a number"); };
    LinkRequest stop;
    stop.tag = Tag::VoteStop;
    stop.frames = {Cmd::Ballots[0].stop};
    stop.timeoutMs = 5000;
    stop.keepsLateReply = true;
    f.link.Request(stop);
    f.link.SendCommand(Cmd::UnitReset);
    QCOMPARE(sent.count(), 1);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.link.SPCommReceiveData("12345"));
    // The held frame went; a stray chunk afterwards is nobody's.
    QCOMPARE(sent.count(), 2);
    QCOMPARE(f.link.OperationTag(), Tag::DoNothing);
    f.link.handlers.ballotResult = [&](int n) { f.calls << QStringLiteral("ballotResult:%1").arg(n); };
    f.link.SPCommReceiveData("12345");
    QCOMPARE(f.calls, QStringList());
}

void TestHostLink::timeOutIsTheOperationsOwn()
{
    Fixture f(false);
    f.state.HostReady = true;
    QStringList ended;
    LinkRequest first;
    first.tag = Tag::LineCheck;
    first.timeoutMs = 200; // 20 ms at this scale
    first.timedOut = [&] { ended << QStringLiteral("first"); };
    LinkRequest second = first;
    second.tag = Tag::SignIn;
    second.timeoutMs = 100000;
    second.timedOut = [&] { ended << QStringLiteral("second"); };
    const quint64 a = f.link.Request(first);
    f.link.Request(second);
    QTRY_COMPARE_WITH_TIMEOUT(ended, QStringList{QStringLiteral("first")}, 10000);
    QVERIFY(!f.link.Pending(a));
    QCOMPARE(f.link.OperationTag(), Tag::SignIn);
    // A cancelled operation's time-out never fires.
    LinkRequest third = first;
    third.timedOut = [&] { ended << QStringLiteral("third"); };
    const quint64 c = f.link.Request(third);
    f.link.SPCommReceiveData("x"); // the sign-in's reply
    QCOMPARE(f.link.OperationTag(), Tag::LineCheck);
    f.link.Cancel(c);
    QCOMPARE(f.link.OperationTag(), Tag::DoNothing);
    QTest::qWait(100);
    QCOMPARE(ended, QStringList{QStringLiteral("first")});
}

void TestHostLink::longReply_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("second chunk ignored") << QString() << Tag::LineCheck << QStringList{"lineCheck:1024"};
    QTest::newRow("seat map gets both") << Tag::MeetingPlace << QString()
                                        << QStringList{"meetingPlace:1024", "meetingPlace:6"};
    QTest::newRow("nobody waits") << QString() << QString() << QStringList{};
}

void TestHostLink::longReply()
{
    QFETCH(QString, stream);
    QFETCH(QString, tag);
    QFETCH(QStringList, calls);
    Fixture f;
    QCOMPARE(f.link.ReplyBuffer(), QByteArray(1024, '\0'));
    f.link.SetStreamTag(stream);
    if (!tag.isEmpty())
        f.link.Await(tag);
    const QByteArray reply = Filled(1030, 'A');
    QVERIFY(f.reply(reply, 2));
    QCOMPARE(f.calls, calls);
    // The short second chunk lies over the start of the first; the rest of
    // the first stays behind it.
    QCOMPARE(f.link.ReplyBuffer().size(), 1024);
    QCOMPARE(f.link.ReplyBuffer().left(6), reply.mid(1024));
    QCOMPARE(f.link.ReplyBuffer().mid(6), reply.mid(6, 1018));
}

void TestHostLink::oversizeChunkIsCut()
{
    Fixture f(false);
    f.link.SetStreamTag(Tag::MeetingPlace);
    f.link.SPCommReceiveData(Filled(2000, 'a'));
    QCOMPARE(f.calls, QStringList{"meetingPlace:1024"});
    QCOMPARE(f.link.ReplyBuffer(), Filled(1024, 'a'));
}

void TestHostLink::openFailure_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("mapped");
    QTest::newRow("mapped device missing") << QStringLiteral("COM1") << QStringLiteral("/dev/tessaro-no-such-port");
    QTest::newRow("no device for the name") << QStringLiteral("COM99") << QString();
}

void TestHostLink::openFailure()
{
    QFETCH(QString, portName);
    QFETCH(QString, mapped);
    Fixture f(false);
    WriteLinkSettings(f.data, mapped);
    f.link.PortName = portName;
    QVERIFY(!f.link.OpenHostPort());
    QVERIFY(!f.link.IsPortOpen());
    QCOMPARE(f.boxes.texts(QStringLiteral("message")), QStringList{MsgOpen});
    // The run goes on with a closed port: frames are dropped without a word.
    f.state.HostReady = true;
    f.link.SendCommand(Cmd::LineCheck);
    QCOMPARE(f.boxes.count(QStringLiteral("message")), 1);
    QCOMPARE(f.pty.readFor(100), QByteArray());
}

void TestHostLink::unplugShowsOneMessagePerCycle()
{
    Fixture f;
    QVERIFY(f.link.IsPortOpen());
    f.pty.closeMaster();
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
    QCOMPARE(again.read(3, 2000).toHex(' '), QByteArray("f0 e0 2f"));
    again.closeMaster();
    QTRY_COMPARE_WITH_TIMEOUT(f.boxes.count(QStringLiteral("message")), 2, 3000);
    QTest::qWait(400);
    QCOMPARE(f.boxes.texts(QStringLiteral("message")), (QStringList{MsgLost, MsgLost}));
}

// A reply the host sends in one go reaches its handler as one chunk, never
// before the 80 ms gap has passed. How soon after it is a speed figure:
// bench/bench_chunklatency.
void TestHostLink::oneReplyIsOneChunk()
{
    Fixture f;
    QElapsedTimer clock;
    clock.start();
    QList<int> lengths;
    qint64 handledAt = -1;
    f.link.handlers.lineCheck = [&](int n) {
        lengths << n;
        handledAt = clock.nsecsElapsed();
    };
    QSignalSpy spy(&f.link.serial(), &SerialLink::chunkReceived);
    constexpr int Rounds = 5;
    for (int i = 0; i < Rounds; ++i) {
        f.link.Await(Tag::LineCheck);
        QVERIFY(f.pty.write(QByteArray::fromHex("a1a2a3a4a5a6a7a8")));
        const qint64 writtenAt = clock.nsecsElapsed();
        QTRY_COMPARE_WITH_TIMEOUT(lengths.size(), i + 1, 10000);
        QVERIFY2(handledAt - writtenAt >= 80'000'000, "a chunk ended before the 80 ms gap");
    }
    QCOMPARE(spy.count(), Rounds);
    QCOMPARE(lengths, QList<int>(Rounds, 8));
}

QTEST_GUILESS_MAIN(TestHostLink)
#include "tst_hostlink.moc"
