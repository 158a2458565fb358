// Reading a 500-name list through ReadIniText, against parsing the file from
// disk on every call (what the old program's profile functions did).

#include "BenchKit.h"
#include "base/DataRoot.h"
#include "store/IniDocument.h"
#include "store/IniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <limits>

namespace {

// Each timed run makes 1000 reads. Keys cycle modulo Names, so every one of the 500 keys is read
// twice.
constexpr int Calls = 1000;
constexpr int Names = 500;
// The section read by every call. It names the 500-entry list built below.
const QString List = QStringLiteral("代表名单");

// Builds the name-list profile: a 20-entry section and a 500-entry one, each with a Num count, in
// CRLF lines. The text is encoded as GB18030 bytes.
QByteArray nameListFile()
{
    const QString family = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂");
    QString text = QStringLiteral("[SeleNamList]\r\nCellNamList=代表名单\r\nSeleNamList=候选名单\r\n"
                                  "SetSeleOrCell=Cell\r\n\r\n[NameEnb]\r\nSignInNameEnb=1\r\n"
                                  "SeleNameEnb=1\r\nPlaceNameEnb=0\r\n\r\n[候选名单]\r\nNum=20\r\n");
    for (int i = 1; i <= 20; ++i)
        text += QStringLiteral("%1=%2%3\r\n").arg(i).arg(family[i % family.size()]).arg(given[i % given.size()]);
    text += QStringLiteral("\r\n[代表名单]\r\nNum=%1\r\n").arg(Names);
    for (int i = 1; i <= Names; ++i)
        text += QStringLiteral("%1=%2%3%4\r\n")
                    .arg(i)
                    .arg(family[i % family.size()])
                    .arg(given[(i * 7) % given.size()])
                    .arg(given[(i * 13) % given.size()]);
    // The written file holds GB18030 bytes, so every read has to decode that encoding.
    return QStringEncoder("GB18030")(text);
}

} // namespace

class BenchIniFile final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cachedRead();
    void parseEveryCall();
    void readJustAfterWrite();
    void cleanupTestCase();

private:
    struct Times {
        qint64 wallNs = 0;
        // Measured through CLOCK_THREAD_CPUTIME_ID.
        qint64 cpuNs = 0; // this thread only: unaffected by other programs' load
    };
    template<typename Read>
    Times bestOf(int rounds, Read read);

    // Lives as long as the test object, so the data root set in initTestCase stays valid through
    // cleanupTestCase.
    QTemporaryDir m_dir;
    QStringList m_keys;
    Times m_cached;
    Times m_parsed;
};

static qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Runs the full set of calls `rounds` times and keeps the minimum wall time and the minimum CPU
// time separately, so the two bests may come from different rounds. Both start at the qint64
// maximum, so the first round always replaces them.
template<typename Read>
BenchIniFile::Times BenchIniFile::bestOf(int rounds, Read read)
{
    Times best{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()};
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const qint64 cpu = threadCpuNs();
        for (int i = 0; i < Calls; ++i)
            read(m_keys.at(i % Names));
        best.cpuNs = std::min(best.cpuNs, threadCpuNs() - cpu);
        best.wallNs = std::min(best.wallNs, timer.nsecsElapsed());
    }
    return best;
}

void BenchIniFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The root must be set before DataRoot::path is used, so the file lands in the temporary
    // directory.
    DataRoot::setRoot(m_dir.path());
    QFile file(DataRoot::path(Files::NameList));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(nameListFile());
    file.close();
    for (int i = 1; i <= Names; ++i)
        m_keys.append(QString::number(i));
    // The list as it stands in use: not written in the last moments, when the
    // reader still compares bytes because file times may not have moved yet.
    QTest::qSleep(2200);
    // Key "500" is the last entry of the list. The cached reader must return exactly what a fresh
    // parse of the same file returns.
    QVERIFY(!ReadIniText(Files::NameList, List, QStringLiteral("500")).isEmpty());
    QCOMPARE(ReadIniText(Files::NameList, List, QStringLiteral("500")),
             Ini::readUncached(DataRoot::path(Files::NameList), List, QStringLiteral("500")));
}

void BenchIniFile::cachedRead()
{
    // Counting non-empty results keeps every read's result in use and proves keys were found.
    int found = 0;
    QBENCHMARK {
        for (int i = 0; i < Calls; ++i)
            found += !ReadIniText(Files::NameList, List, m_keys.at(i % Names)).isEmpty();
    }
    QVERIFY(found > 0);
    // 20 rounds for the cheap cached read but only 3 for parsing, which costs far more per round.
    m_cached = bestOf(20, [](const QString &key) { (void)ReadIniText(Files::NameList, List, key); });
}

void BenchIniFile::parseEveryCall()
{
    int found = 0;
    QBENCHMARK {
        for (int i = 0; i < Calls; ++i)
            found += !Ini::readUncached(DataRoot::path(Files::NameList), List, m_keys.at(i % Names)).isEmpty();
    }
    QVERIFY(found > 0);
    m_parsed = bestOf(3, [](const QString &key) {
        (void)Ini::readUncached(DataRoot::path(Files::NameList), List, key);
    });
}

// Within moments of a change the reader compares the file's bytes instead of
// trusting its times: the cost of reads right after a write.
void BenchIniFile::readJustAfterWrite()
{
    // Writing to another section makes the file freshly changed without touching the names being
    // read.
    QVERIFY(WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("PlaceNameEnb"),
                         QStringLiteral("1")));
    // These reads run while the reader still compares bytes.
    const Times fresh = bestOf(3, [](const QString &key) { (void)ReadIniText(Files::NameList, List, key); });
    qInfo("right after a write (bytes compared): %.2f us per call wall clock, %.2f us thread CPU time",
          double(fresh.wallNs) / Calls / 1000.0, double(fresh.cpuNs) / Calls / 1000.0);
}

void BenchIniFile::cleanupTestCase()
{
    // Both figures must exist, otherwise a failed slot would be reported as a zero time.
    if (m_cached.wallNs <= 0 || m_parsed.wallNs <= 0)
        return;
    const auto report = [](const char *clock, qint64 cachedNs, qint64 parsedNs) {
        const double cached = double(cachedNs) / Calls / 1000.0;
        const double parsed = double(parsedNs) / Calls / 1000.0;
        // The divisor is clamped to 1 ns, so a zero cached time cannot divide by zero.
        const double ratio = double(parsedNs) / double(std::max<qint64>(cachedNs, 1));
        qInfo("%s, best of runs of %d calls: ReadIniText on an unchanged %d-name list %.2f us per call; "
              "parsing every call %.1f us; %.0f times faster (goals: under 5 us, at least 20 times): %s",
              clock, Calls, Names, cached, parsed, ratio, (cached < 5.0 && ratio >= 20.0) ? "met" : "NOT met");
    };
    report("wall clock", m_cached.wallNs, m_parsed.wallNs);
    report("thread CPU time", m_cached.cpuNs, m_parsed.cpuNs);
    // The table row uses thread CPU time per call, in microseconds, with parsing as the baseline.
    Bench::row("cached INI read", double(m_cached.cpuNs) / Calls / 1000.0, double(m_parsed.cpuNs) / Calls / 1000.0,
               "us", "<= 1.5 us, no system call");
}

QTEST_GUILESS_MAIN(BenchIniFile)
#include "bench_inifile.moc"
