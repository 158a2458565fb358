/*
 * Checks a chunker that groups bytes read from a link into replies. Bytes that arrive less than a
 * gap apart join one chunk, a chunk is cut as soon as it reaches the size limit, and a pending
 * chunk is handed over only when a caller asks with a time at or past its deadline. Every call
 * takes an explicit timestamp in nanoseconds, so the tests set the time by hand and need no timers
 * or event loop. The table rows feed some reads, expire once and compare chunk sizes. The single
 * tests pin the deadline arithmetic and the separate path for bytes read after a stall.
 */
#include "link/Chunker.h"

#include <QTest>

// (time in ms, number of bytes) fed to the chunker; the chunker counts nanoseconds.
using Feeds = QList<QPair<qint64, int>>;
using Sizes = QList<int>;

class TestChunker final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chunks_data();
    void chunks();
    void deadlineFollowsLastByte();
    void deadlineIsExact();
    void waitingBytesJoinTheReply();
};

// Turns the table's millisecond times into the nanoseconds the chunker takes, so 80 ms becomes
// 80'000'000 ns.
static constexpr qint64 Ms = 1'000'000;

void TestChunker::chunks_data()
{
    QTest::addColumn<Feeds>("feeds");
    QTest::addColumn<qint64>("expireAt");
    QTest::addColumn<Sizes>("sizes");     // every chunk completed, in order
    QTest::addColumn<bool>("stillPending");

    QTest::newRow("one reply, gap passed") << Feeds{{0, 10}} << qint64(80) << Sizes{10} << false;
    QTest::newRow("one reply, gap not yet passed") << Feeds{{0, 10}} << qint64(79) << Sizes{} << true;
    // The second read lands at 79 ms, one under the gap, so it joins the first. The deadline moves
    // to 79 + 80 = 159 ms, and there expire hands over all 10 bytes.
    QTest::newRow("back to back replies are one chunk") << Feeds{{0, 5}, {79, 5}} << qint64(159) << Sizes{10} << false;
    QTest::newRow("pieces under the gap") << Feeds{{0, 1}, {50, 1}, {100, 1}, {150, 1}} << qint64(230) << Sizes{4} << false;
    QTest::newRow("gap of 80 splits") << Feeds{{0, 5}, {80, 5}} << qint64(160) << Sizes{5, 5} << false;
    // The read at 500 ms comes after the first chunk's deadline at 80 ms. The feed itself closes
    // those 3 bytes before it starts a new chunk, which expires at 580 ms.
    QTest::newRow("late timer, gap already passed") << Feeds{{0, 3}, {500, 4}} << qint64(580) << Sizes{3, 4} << false;
    // A chunk that hits the size limit is returned by feed at once, so an expire at 1 ms finds
    // nothing pending.
    QTest::newRow("1024 at once") << Feeds{{0, 1024}} << qint64(1) << Sizes{1024} << false;
    QTest::newRow("1025 at once") << Feeds{{0, 1025}} << qint64(80) << Sizes{1024, 1} << false;
    QTest::newRow("1025 in two reads") << Feeds{{0, 1000}, {10, 25}} << qint64(90) << Sizes{1024, 1} << false;
    QTest::newRow("1024 then more without a gap") << Feeds{{0, 1024}, {5, 3}} << qint64(85) << Sizes{1024, 3} << false;
    // 3000 bytes split as 1024 + 1024 + 952, and only the last part waits for the gap.
    QTest::newRow("3000 bytes") << Feeds{{0, 3000}} << qint64(80) << Sizes{1024, 1024, 952} << false;
    // The empty read at 70 ms does not move the deadline, so the two bytes still expire at 80 ms
    // and not at 150.
    QTest::newRow("empty read changes nothing") << Feeds{{0, 2}, {70, 0}} << qint64(80) << Sizes{2} << false;
}

void TestChunker::chunks()
{
    QFETCH(Feeds, feeds);
    QFETCH(qint64, expireAt);
    QFETCH(Sizes, sizes);
    QFETCH(bool, stillPending);

    Chunker chunker;
    QByteArray sent;
    QList<QByteArray> got;
    for (const auto &[at, count] : feeds) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes.append(char((sent.size() + i) % 251));
        sent += bytes;
        got += chunker.feed(bytes, at * Ms);
    }
    // One expire collects whatever is still waiting. Rows whose expireAt falls before the deadline
    // expect nothing here.
    if (auto last = chunker.expire(expireAt * Ms))
        got.append(*last);

    Sizes gotSizes;
    QByteArray joined;
    for (const QByteArray &c : got) {
        gotSizes.append(int(c.size()));
        joined += c;
    }
    QCOMPARE(gotSizes, sizes);
    QCOMPARE(chunker.hasPending(), stillPending);
    // No byte lost, doubled or reordered.
    if (!stillPending)
        QCOMPARE(joined, sent);
    else
        QVERIFY(sent.startsWith(joined));
}

void TestChunker::deadlineFollowsLastByte()
{
    Chunker chunker;
    QVERIFY(!chunker.deadline());
    QVERIFY(!chunker.expire(1000 * Ms));
    chunker.feed("ab", 100 * Ms);
    // The deadline is the time of the last byte plus the gap: 100 + 80 = 180 ms, then 230 ms after
    // the byte at 150 ms.
    QCOMPARE(chunker.deadline(), std::optional<qint64>(180 * Ms));
    chunker.feed("c", 150 * Ms);
    QCOMPARE(chunker.deadline(), std::optional<qint64>(230 * Ms));
    QVERIFY(!chunker.expire(229 * Ms));
    QCOMPARE(chunker.expire(230 * Ms), std::optional<QByteArray>("abc"));
    QVERIFY(!chunker.deadline());
    QVERIFY(!chunker.hasPending());
    // A chunk ended by size leaves nothing to wait for.
    chunker.feed(QByteArray(Chunker::MaxChunk, 'x'), 300 * Ms);
    QVERIFY(!chunker.deadline());
}

// No rounding to whole milliseconds: one nanosecond short is too early.
void TestChunker::deadlineIsExact()
{
    Chunker chunker;
    const qint64 at = 1'234'567;
    chunker.feed("a", at);
    QCOMPARE(chunker.deadline(), std::optional<qint64>(at + Chunker::GapNs));
    QVERIFY(!chunker.expire(at + Chunker::GapNs - 1));
    QCOMPARE(chunker.expire(at + Chunker::GapNs), std::optional<QByteArray>("a"));
}

// Bytes read late after a stall belong to the pending reply; size still cuts.
void TestChunker::waitingBytesJoinTheReply()
{
    Chunker chunker;
    // Unlike feed, feedWaiting does not close the pending chunk when the gap has passed. The bytes
    // at 500 ms join "ab" and push the deadline to 580 ms.
    QVERIFY(chunker.feedWaiting("ab", 0).isEmpty());
    QVERIFY(chunker.feedWaiting("cd", 500 * Ms).isEmpty());
    QCOMPARE(chunker.deadline(), std::optional<qint64>(580 * Ms));
    // The full-size read fills the pending chunk to the limit: the 4 old bytes plus 1020 new ones
    // come out, and the last 4 stay pending.
    const QList<QByteArray> full = chunker.feedWaiting(QByteArray(Chunker::MaxChunk, 'x'), 600 * Ms);
    QCOMPARE(full.size(), 1);
    QCOMPARE(full.first(), "abcd" + QByteArray(Chunker::MaxChunk - 4, 'x'));
    QCOMPARE(chunker.expire(680 * Ms), std::optional<QByteArray>(QByteArray(4, 'x')));
    QVERIFY(chunker.feedWaiting(QByteArray(), 700 * Ms).isEmpty());
    QVERIFY(!chunker.hasPending());
}

QTEST_APPLESS_MAIN(TestChunker)
#include "tst_chunker.moc"
