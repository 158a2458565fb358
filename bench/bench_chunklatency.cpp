// Time from the host's last byte to the chunk on the window thread, over 200
// replies, against a bare reader with the same 80 ms rule in the same process
// (a thread that polls the line and ends a chunk after 80 ms of silence).

#include "BenchKit.h"
#include "PtyPair.h"
#include "base/SharedState.h"
#include "link/Chunker.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "link/SerialLink.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <thread>

namespace {

// Each of the three slots times 200 replies. figuresOf and print rely on this same count.
constexpr int Rounds = 200;
// An eight-byte reply. It is short enough to arrive as one read, so each write should become
// exactly one chunk.
const QByteArray Reply = QByteArray::fromHex("a1a2a3a4a5a6a7a8");

struct Figures
{
    double min = 0, median = 0, p95 = 0, max = 0;
};

// Sorts the samples and reads fixed ranks. For 200 samples the median is index 100 and p95 is
// index 190, the 191st smallest.
Figures figuresOf(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms.at(ms.size() / 2), ms.at(ms.size() * 95 / 100), ms.last()};
}

void print(const char *who, const Figures &f)
{
    qInfo("%s over %d replies: min %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms", who, Rounds, f.min,
          f.median, f.p95, f.max);
}

} // namespace

// QtTest runs the slots in declaration order. The three figures are filled one by one and compared
// in cleanupTestCase; a slot that fails leaves its figures at 0.
class BenchChunkLatency final : public QObject
{
    Q_OBJECT

private slots:
    void bareReader();
    void serialLink();
    void hostLink();
    void cleanupTestCase();

private:
    Figures m_bare;
    Figures m_link;
    Figures m_host;
};

void BenchChunkLatency::bareReader()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    // Non-blocking, so a read after poll wakes can never stall the reader thread.
    const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    QElapsedTimer clock;
    clock.start();
    // Atomic because the reader thread writes it while the test thread polls it; -1 means no chunk
    // has ended since the last write.
    std::atomic<qint64> endedAt{-1};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        qint64 pending = 0;
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            // While bytes are pending, poll waits GapMs, and a timeout then ends the chunk. With
            // nothing pending it wakes every 20 ms only to check stop. For example, 8 bytes
            // arrive, pending becomes 8, the GapMs wait expires, and endedAt is set.
            const int n = ::poll(&p, 1, pending > 0 ? Chunker::GapMs : 20);
            if (n > 0) {
                char buf[256];
                const ssize_t got = ::read(fd, buf, sizeof buf);
                // A failed or empty read adds nothing to pending.
                pending += got > 0 ? got : 0;
            } else if (n == 0 && pending > 0) {
                pending = 0;
                endedAt = clock.nsecsElapsed();
            }
        }
    });
    QList<double> ms;
    for (int i = 0; i < Rounds; ++i) {
        endedAt = -1;
        QVERIFY(pty.write(Reply));
        const qint64 writtenAt = clock.nsecsElapsed();
        // Waits up to a second while spinning the event loop. Each latency includes the full
        // silence gap that ends a chunk.
        QTRY_VERIFY_WITH_TIMEOUT(endedAt >= 0, 1000);
        ms.append(double(endedAt - writtenAt) / 1e6);
    }
    stop = true;
    reader.join();
    ::close(fd);
    m_bare = figuresOf(ms);
    print("bare reader", m_bare);
}

void BenchChunkLatency::serialLink()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SerialLink link;
    QVERIFY(link.open(pty.slavePath()));
    QElapsedTimer clock;
    clock.start();
    qint64 handledAt = -1;
    // Connected before the spy, so the time is recorded by the time spy.wait returns.
    connect(&link, &SerialLink::chunkReceived, this, [&] { handledAt = clock.nsecsElapsed(); });
    QSignalSpy spy(&link, &SerialLink::chunkReceived);
    QList<double> ms;
    for (int i = 0; i < Rounds; ++i) {
        handledAt = -1;
        QVERIFY(pty.write(Reply));
        const qint64 writtenAt = clock.nsecsElapsed();
        QVERIFY(spy.wait(1000));
        QVERIFY(handledAt > 0);
        ms.append(double(handledAt - writtenAt) / 1e6);
    }
    // 200 replies must give exactly 200 chunks, none split and none merged.
    QCOMPARE(spy.count(), Rounds); // one chunk per reply
    m_link = figuresOf(ms);
    print("serial link, on the window thread", m_link);
}

// The same through the operation queue to the waiting operation's handler.
void BenchChunkLatency::hostLink()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SharedState state;
    HostLink link(state);
    // The work model sends replies to the handlers.
    link.RunModel = RunModelName::WorkModel;
    QVERIFY(link.serial().open(pty.slavePath()));
    QElapsedTimer clock;
    clock.start();
    qint64 handledAt = -1;
    int handled = 0;
    link.handlers.lineCheck = [&](int) {
        handledAt = clock.nsecsElapsed();
        ++handled;
    };
    QList<double> ms;
    for (int i = 0; i < Rounds; ++i) {
        handledAt = -1;
        // The operation is awaited before the write, so the chunk is dispatched to the line-check
        // handler.
        link.Await(Tag::LineCheck);
        QVERIFY(pty.write(Reply));
        const qint64 writtenAt = clock.nsecsElapsed();
        QTRY_VERIFY_WITH_TIMEOUT(handledAt > 0, 1000);
        ms.append(double(handledAt - writtenAt) / 1e6);
    }
    // Every reply must reach the handler exactly once.
    QCOMPARE(handled, Rounds);
    m_host = figuresOf(ms);
    print("host link, at the handler", m_host);
}

void BenchChunkLatency::cleanupTestCase()
{
    // Nothing is compared unless both the bare and serial-link slots produced figures.
    if (m_bare.median <= 0 || m_link.median <= 0)
        return;
    // Each value is a ratio of link over bare.
    qInfo("serial link against the bare reader: median %.3f, p95 %.3f (1.000 = as fast)", m_link.median / m_bare.median,
          m_link.p95 / m_bare.p95);
    // The 80 ms of silence that ends a reply is in both figures.
    Bench::row("last byte to chunk, serial link, median (wall)", m_link.median, m_bare.median, "ms", "-");
    if (m_host.median > 0) {
        qInfo("host link against the bare reader: median %.3f, p95 %.3f", m_host.median / m_bare.median,
              m_host.p95 / m_bare.p95);
        Bench::row("last byte to handler, host link, median (wall)", m_host.median, m_bare.median, "ms", "-");
    }
}

QTEST_GUILESS_MAIN(BenchChunkLatency)
#include "bench_chunklatency.moc"
