#include "PtyPair.h"
#include "link/HostFrame.h"
#include "link/SerialLink.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <csignal>
#include <ctime>
#include <sys/wait.h>

// (pause before the write in ms, number of bytes) as the host sends them.
using Sends = QList<QPair<int, int>>;
using Sizes = QList<int>;

class TestSerialLink final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openMissingDeviceFails();
    void chunking_data();
    void chunking();
    void stallInsideReply_data();
    void stallInsideReply();
    void staleBytesBeforeOpenAreDropped();
    void writesLeaveInCallOrder();
    void writesWhileClosedAreDiscarded();
    void modemLinesOnPtyAreNotFatal();
    void unplugGivesOneLossPerCycle();
    void portLivesOnItsOwnThread();
};

static QByteArray Pattern(int size, int seed)
{
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b.append(char((i * 7 + seed) % 256));
    return b;
}

void TestSerialLink::openMissingDeviceFails()
{
    SerialLink link;
    QVERIFY(!link.open(QStringLiteral("/dev/tessaro-no-such-device")));
    QVERIFY(!link.isOpen());
    link.write(HostFrame(0xF0, 0xC0)); // must not crash
}

void TestSerialLink::chunking_data()
{
    QTest::addColumn<Sends>("sends");
    QTest::addColumn<Sizes>("sizes");
    QTest::newRow("one reply") << Sends{{0, 8}} << Sizes{8};
    QTest::newRow("two replies back to back") << Sends{{0, 5}, {20, 5}} << Sizes{10};
    QTest::newRow("two replies with a pause") << Sends{{0, 5}, {250, 5}} << Sizes{5, 5};
    QTest::newRow("1030 bytes") << Sends{{0, 1030}} << Sizes{1024, 6};
    QTest::newRow("2048 bytes") << Sends{{0, 2048}} << Sizes{1024, 1024};
}

void TestSerialLink::chunking()
{
    QFETCH(Sends, sends);
    QFETCH(Sizes, sizes);
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialLink link;
    QVERIFY(link.open(pty.slavePath()));
    QSignalSpy spy(&link, &SerialLink::chunkReceived);

    QByteArray sent;
    for (const auto &[pause, count] : sends) {
        if (pause > 0)
            QTest::qWait(pause);
        const QByteArray bytes = Pattern(count, int(sent.size()));
        QVERIFY(pty.write(bytes));
        sent += bytes;
    }
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), sizes.size(), 3000);
    QTest::qWait(200); // nothing more comes
    Sizes got;
    QByteArray joined;
    for (const auto &args : spy) {
        const QByteArray chunk = args.at(0).toByteArray();
        got.append(int(chunk.size()));
        joined += chunk;
    }
    QCOMPARE(got, sizes);
    QCOMPARE(joined, sent);
}

// The host side runs in a child process that sends a 500-byte reply at the
// line rate (10 bytes per 2.6 ms) and, after 200 bytes, either holds this
// whole process off the processor (SIGSTOP ... SIGCONT) or stays silent itself.
static void SleepNs(long ns)
{
    timespec t{ns / 1'000'000'000L, ns % 1'000'000'000L};
    while (::nanosleep(&t, &t) != 0) {
    }
}

void TestSerialLink::stallInsideReply_data()
{
    QTest::addColumn<int>("stallMs");   // this process stopped for
    QTest::addColumn<int>("silenceMs"); // the host silent for
    QTest::addColumn<Sizes>("sizes");
    QTest::newRow("stall 85 ms") << 85 << 0 << Sizes{500};
    QTest::newRow("stall 100 ms") << 100 << 0 << Sizes{500};
    QTest::newRow("stall 300 ms") << 300 << 0 << Sizes{500};
    // Longer than the gap by a margin: bytes already waiting when a late timer
    // runs belong to the reply, so a busy machine must not make this a stall.
    QTest::newRow("real silence of 200 ms still ends the chunk") << 0 << 200 << Sizes{200, 300};
}

void TestSerialLink::stallInsideReply()
{
    QFETCH(int, stallMs);
    QFETCH(int, silenceMs);
    QFETCH(Sizes, sizes);
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialLink link;
    QVERIFY(link.open(pty.slavePath()));
    QSignalSpy spy(&link, &SerialLink::chunkReceived);
    const QByteArray reply = Pattern(500, 3);

    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        if (silenceMs > 0) {
            // Whole halves, so that only the silence can end a chunk.
            const bool ok = pty.write(reply.left(200));
            SleepNs(long(silenceMs) * 1'000'000L);
            ::_exit(ok && pty.write(reply.mid(200)) ? 0 : 1);
        }
        constexpr long PieceNs = 2'604'167; // 10 bytes at 38400 baud
        long stallLeftNs = -1;
        for (int at = 0; at < reply.size(); at += 10) {
            if (at == 200) {
                ::kill(parent, SIGSTOP);
                stallLeftNs = long(stallMs) * 1'000'000L;
            }
            if (!pty.write(reply.mid(at, 10)))
                ::_exit(1);
            SleepNs(PieceNs);
            if (stallLeftNs >= 0)
                stallLeftNs -= PieceNs;
        }
        if (stallLeftNs > 0)
            SleepNs(stallLeftNs);
        ::kill(parent, SIGCONT);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 3000);
    QTest::qWait(300); // nothing more comes
    Sizes got;
    QByteArray joined;
    for (const auto &args : spy) {
        got.append(int(args.at(0).toByteArray().size()));
        joined += args.at(0).toByteArray();
    }
    QCOMPARE(got, sizes);
    QCOMPARE(joined, reply);
}

void TestSerialLink::staleBytesBeforeOpenAreDropped()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    QVERIFY(pty.write("stale"));
    SerialLink link;
    QSignalSpy spy(&link, &SerialLink::chunkReceived);
    QVERIFY(link.open(pty.slavePath()));
    QVERIFY(pty.write("fresh"));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 2000);
    QTest::qWait(150);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("fresh"));
}

void TestSerialLink::writesLeaveInCallOrder()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialLink link;
    QVERIFY(link.open(pty.slavePath()));
    QByteArray expected;
    for (int i = 0; i < 200; ++i) {
        const QByteArray f = HostFrame(quint8(i), quint8(255 - i));
        link.write(f);
        expected += f;
    }
    QCOMPARE(pty.read(expected.size(), 3000).toHex(), expected.toHex());
}

void TestSerialLink::writesWhileClosedAreDiscarded()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialLink link;
    link.write(HostFrame(0x01, 0x01)); // never opened
    QVERIFY(link.open(pty.slavePath()));
    link.close();
    QVERIFY(!link.isOpen());
    link.write(HostFrame(0x02, 0x02)); // closed again
    QCOMPARE(pty.readFor(200), QByteArray());

    QVERIFY(link.open(pty.slavePath()));
    link.write(HostFrame(0xF0, 0xC0));
    QCOMPARE(pty.read(3, 2000).toHex(' '), QByteArray("f0 c0 4f"));
    QCOMPARE(pty.readFor(100), QByteArray()); // the discarded bytes did not come later
}

void TestSerialLink::modemLinesOnPtyAreNotFatal()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialLink link;
    QSignalSpy lost(&link, &SerialLink::linkLost);
    QSignalSpy chunks(&link, &SerialLink::chunkReceived);
    QVERIFY(link.open(pty.slavePath())); // DTR and RTS off were refused by the pty
    link.setRts(true);
    link.write(HostFrame(0xF0, 0xC0));
    link.setRts(false);
    QCOMPARE(pty.read(3, 2000).toHex(' '), QByteArray("f0 c0 4f"));
    QVERIFY(pty.write("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(chunks.count(), 1, 2000);
    QTest::qWait(300);
    QVERIFY(link.isOpen());
    QCOMPARE(lost.count(), 0);
}

void TestSerialLink::unplugGivesOneLossPerCycle()
{
    SerialLink link;
    QSignalSpy lost(&link, &SerialLink::linkLost);
    QSignalSpy chunks(&link, &SerialLink::chunkReceived);
    {
        PtyPair pty;
        QVERIFY(pty.isValid());
        QVERIFY(link.open(pty.slavePath()));
        QVERIFY(pty.write("last words"));
        QTest::qWait(20);
        pty.closeMaster();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 3000);
        QTest::qWait(700);
        QCOMPARE(lost.count(), 1);
        QVERIFY(!link.isOpen());
        // What came before the loss is still delivered.
        QCOMPARE(chunks.count(), 1);
        QCOMPARE(chunks.at(0).at(0).toByteArray(), QByteArray("last words"));
        link.write(HostFrame(0xF0, 0xC0)); // discarded, no crash
        link.close();
    }
    // A new connection is a new cycle: its loss is reported again.
    PtyPair again;
    QVERIFY(again.isValid());
    QVERIFY(link.open(again.slavePath()));
    link.write(HostFrame(0xF0, 0xC0));
    QCOMPARE(again.read(3, 2000).toHex(' '), QByteArray("f0 c0 4f"));
    again.closeMaster();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 2, 3000);
    QTest::qWait(500);
    QCOMPARE(lost.count(), 2);
}

void TestSerialLink::portLivesOnItsOwnThread()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialLink link;
    QVERIFY(link.open(pty.slavePath()));
    QThread *threadOfChunk = nullptr;
    connect(&link, &SerialLink::chunkReceived, this, [&] { threadOfChunk = QThread::currentThread(); });
    // A window handler that blocks does not hold back a frame it already wrote.
    link.write(HostFrame(0xF0, 0xE0));
    QThread::msleep(100);
    // Already on the wire while this thread slept.
    QCOMPARE(pty.read(3, 5).toHex(' '), QByteArray("f0 e0 2f"));
    QVERIFY(pty.write("x"));
    QTRY_VERIFY_WITH_TIMEOUT(threadOfChunk != nullptr, 2000);
    QCOMPARE(threadOfChunk, QThread::currentThread());
}

QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
