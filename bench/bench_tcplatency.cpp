// Time from the host's last byte to the chunk on the window thread over TCP
// (a serial device server), over 200 replies, against a bare socket reader
// with the same 80 ms rule in the same process (a thread that polls the
// socket and ends a chunk after 80 ms of silence).

#include "BenchKit.h"
#include "TcpPeer.h"
#include "link/Chunker.h"
#include "link/SerialLink.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Each benchmark writes the reply this many times, and figuresOf indexes into a list of exactly
// this length, so 200 entries give the median at index 100 and p95 at index 190.
constexpr int Rounds = 200;
// Eight bytes sent with a single write per round; both readers time from just after that write
// until their own gap rule closes the chunk.
const QByteArray Reply = QByteArray::fromHex("a1a2a3a4a5a6a7a8");

// One run's summary in milliseconds, stored per test so cleanupTestCase can compare the two runs
// after both have finished.
struct Figures
{
    double min = 0, median = 0, p95 = 0, max = 0;
};

// Sorts its own copy, so the caller's list is left as it was. The median is the element at size/2,
// which is the upper middle for an even count. Both callers reach this only after every round has
// appended a value.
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

// Returns a blocking loopback socket connected to port, or -1 after closing it when connect fails;
// TCP_NODELAY is set only on the success path.
int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

} // namespace

// QtTest runs the private slots in declaration order, so bareReader and tcpLink have both stored
// their figures before cleanupTestCase reads them.
class BenchTcpLatency final : public QObject
{
    Q_OBJECT

private slots:
    void bareReader();
    void tcpLink();
    void cleanupTestCase();

private:
    Figures m_bare;
    Figures m_link;
};

void BenchTcpLatency::bareReader()
{
    TcpPeer peer;
    QVERIFY(peer.isValid());
    const int fd = connectTo(peer.port());
    QVERIFY(fd >= 0);
    QVERIFY(peer.accept());
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> endedAt{-1};
    std::atomic<bool> stop{false};
    // The reader thread plays the part of the link: it polls with a 20 ms timeout while idle and
    // with Chunker::GapMs once bytes are pending. A poll that times out with bytes pending ends
    // the chunk, so the measured time includes that gap, just as the link's does.
    std::thread reader([&] {
        qint64 pending = 0;
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            const int n = ::poll(&p, 1, pending > 0 ? Chunker::GapMs : 20);
            if (n > 0) {
                char buf[256];
                const ssize_t got = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                pending += got > 0 ? got : 0;
            } else if (n == 0 && pending > 0) {
                pending = 0;
                endedAt = clock.nsecsElapsed();
            }
        }
    });
    QList<double> ms;
    for (int i = 0; i < Rounds; ++i) {
        // Reset before the write so the wait below catches the end of this round's chunk, not the
        // previous round's.
        endedAt = -1;
        QVERIFY(peer.write(Reply));
        const qint64 writtenAt = clock.nsecsElapsed();
        QTRY_VERIFY_WITH_TIMEOUT(endedAt >= 0, 1000);
        ms.append(double(endedAt - writtenAt) / 1e6);
    }
    // The flag is seen only between polls, so join can wait up to one idle poll of 20 ms.
    stop = true;
    reader.join();
    ::close(fd);
    m_bare = figuresOf(ms);
    print("bare socket reader", m_bare);
}

void BenchTcpLatency::tcpLink()
{
    TcpPeer peer;
    QVERIFY(peer.isValid());
    SerialLink link;
    QVERIFY(link.open(peer.address()));
    QVERIFY(peer.accept());
    QElapsedTimer clock;
    clock.start();
    qint64 handledAt = -1;
    // The lambda stamps the moment chunkReceived is delivered on the thread running this test,
    // which is the window thread being measured.
    connect(&link, &SerialLink::chunkReceived, this, [&] { handledAt = clock.nsecsElapsed(); });
    QSignalSpy spy(&link, &SerialLink::chunkReceived);
    QList<double> ms;
    for (int i = 0; i < Rounds; ++i) {
        handledAt = -1;
        QVERIFY(peer.write(Reply));
        const qint64 writtenAt = clock.nsecsElapsed();
        QVERIFY(spy.wait(1000));
        // A positive stamp proves the lambda ran for this round and not just the spy.
        QVERIFY(handledAt > 0);
        ms.append(double(handledAt - writtenAt) / 1e6);
    }
    // More signals than replies would mean a reply arrived split into several chunks.
    QCOMPARE(spy.count(), Rounds); // one chunk per reply
    m_link = figuresOf(ms);
    print("link over TCP, on the window thread", m_link);
}

void BenchTcpLatency::cleanupTestCase()
{
    // A failed or skipped test leaves its figures at zero, so nothing is compared and no division
    // by zero happens.
    if (m_bare.median <= 0 || m_link.median <= 0)
        return;
    qInfo("link over TCP against the bare socket reader: median %.3f, p95 %.3f (1.000 = as fast)",
          m_link.median / m_bare.median, m_link.p95 / m_bare.p95);
    Bench::row("last byte to chunk, link over TCP, median (wall)", m_link.median, m_bare.median, "ms", "-");
}

QTEST_GUILESS_MAIN(BenchTcpLatency)
#include "bench_tcplatency.moc"
