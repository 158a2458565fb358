#include "TcpPeer.h"
#include "link/HostFrame.h"
#include "link/SerialLink.h"

#include <QSignalSpy>
#include <QTest>

// (pause before the write in ms, number of bytes) as the host sends them.
using Sends = QList<QPair<int, int>>;
using Sizes = QList<int>;

// The link to a serial device server over TCP: the same chunks, frames and
// loss reports as on a serial line.
class TestTcpLink final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedConnectionFailsToOpen();
    void chunking_data();
    void chunking();
    void framesLeaveInOrderAndNotWhileClosed();
    void closeSendsWhatWasWrittenAndIsNoLoss();
    void lossIsReportedOncePerConnectionAndNotRetried();
};

static QByteArray Pattern(int size, int seed)
{
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b.append(char((i * 7 + seed) % 256));
    return b;
}

void TestTcpLink::refusedConnectionFailsToOpen()
{
    quint16 port = 0;
    {
        TcpPeer gone;
        QVERIFY(gone.isValid());
        port = gone.port();
    } // nothing listens there any more
    SerialLink link;
    QSignalSpy lost(&link, &SerialLink::linkLost);
    QVERIFY(!link.open(QStringLiteral("tcp://127.0.0.1:%1").arg(port)));
    QVERIFY(!link.isOpen());
    link.write(HostFrame(0xF0, 0xC0)); // must not crash
    QTest::qWait(300);
    QCOMPARE(lost.count(), 0); // a failed open is no loss
}

void TestTcpLink::chunking_data()
{
    QTest::addColumn<Sends>("sends");
    QTest::addColumn<Sizes>("sizes");
    QTest::newRow("one reply") << Sends{{0, 8}} << Sizes{8};
    QTest::newRow("two replies back to back") << Sends{{0, 5}, {20, 5}} << Sizes{10};
    QTest::newRow("two replies with a pause") << Sends{{0, 5}, {250, 5}} << Sizes{5, 5};
    QTest::newRow("1030 bytes") << Sends{{0, 1030}} << Sizes{1024, 6};
    QTest::newRow("2048 bytes") << Sends{{0, 2048}} << Sizes{1024, 1024};
}

void TestTcpLink::chunking()
{
    QFETCH(Sends, sends);
    QFETCH(Sizes, sizes);
    TcpPeer peer;
    QVERIFY(peer.isValid());
    SerialLink link;
    QVERIFY(link.open(peer.address()));
    QVERIFY(peer.accept());
    QSignalSpy spy(&link, &SerialLink::chunkReceived);

    QByteArray sent;
    for (const auto &[pause, count] : sends) {
        if (pause > 0)
            QTest::qWait(pause);
        const QByteArray bytes = Pattern(count, int(sent.size()));
        QVERIFY(peer.write(bytes));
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

void TestTcpLink::framesLeaveInOrderAndNotWhileClosed()
{
    TcpPeer peer;
    QVERIFY(peer.isValid());
    SerialLink link;
    link.write(HostFrame(0x01, 0x01)); // never opened
    QVERIFY(link.open(peer.address()));
    QVERIFY(peer.accept());
    link.setRts(true); // no modem lines over TCP: ignored
    QByteArray expected;
    for (int i = 0; i < 40; ++i) {
        const QByteArray frame = HostFrame(0xE0, quint8(i));
        link.write(frame);
        expected += frame;
    }
    link.setRts(false);
    QCOMPARE(peer.read(int(expected.size()), 3000).toHex(), expected.toHex());
    link.close();
    QVERIFY(!link.isOpen());
    link.write(HostFrame(0x02, 0x02)); // closed: discarded
    QTRY_VERIFY_WITH_TIMEOUT(peer.peerClosed(), 3000);
    QCOMPARE(peer.readFor(100), QByteArray());
}

void TestTcpLink::closeSendsWhatWasWrittenAndIsNoLoss()
{
    TcpPeer peer;
    QVERIFY(peer.isValid());
    SerialLink link;
    QSignalSpy lost(&link, &SerialLink::linkLost);
    QVERIFY(link.open(peer.address()));
    QVERIFY(peer.accept());
    // The unit reset at the end of the program, then the close.
    link.write(HostFrame(0xF8, 0xE0));
    link.write(HostFrame(0xF8, 0xE0));
    link.close();
    QCOMPARE(peer.read(6, 3000).toHex(' '), QByteArray("f8 e0 27 f8 e0 27"));
    QTest::qWait(300);
    QCOMPARE(lost.count(), 0);
}

void TestTcpLink::lossIsReportedOncePerConnectionAndNotRetried()
{
    TcpPeer peer;
    QVERIFY(peer.isValid());
    SerialLink link;
    QSignalSpy lost(&link, &SerialLink::linkLost);
    QSignalSpy chunks(&link, &SerialLink::chunkReceived);
    QVERIFY(link.open(peer.address()));
    QVERIFY(peer.accept());
    QVERIFY(peer.write("last words"));
    QTest::qWait(20);
    peer.closePeer();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 3000);
    // What came before the loss is still delivered, as one chunk.
    QTRY_COMPARE_WITH_TIMEOUT(chunks.count(), 1, 2000);
    QCOMPARE(chunks.at(0).at(0).toByteArray(), QByteArray("last words"));
    QVERIFY(!link.isOpen());
    link.write(HostFrame(0xF0, 0xC0)); // discarded, no crash
    // No reconnection behind the operator's back.
    QTest::qWait(1000);
    QCOMPARE(lost.count(), 1);
    QVERIFY(!peer.hasPendingConnection());

    // Only an explicit open connects again: a new cycle, reported again.
    QVERIFY(link.open(peer.address()));
    QVERIFY(peer.accept());
    link.write(HostFrame(0xF0, 0xC0));
    QCOMPARE(peer.read(3, 2000).toHex(' '), QByteArray("f0 c0 4f"));
    peer.closePeer();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 2, 3000);
    QTest::qWait(500);
    QCOMPARE(lost.count(), 2);
}

QTEST_GUILESS_MAIN(TestTcpLink)
#include "tst_tcplink.moc"
