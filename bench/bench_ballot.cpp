// The tally of result replies through the ballot page (reply dispatch, counts,
// detail list, texts on the page and the audience window, the store), against
// the bare counting and text rules in the same run; and a stored result (one
// transaction, WAL, synchronous=FULL) against a bare SQLite insert with the
// same settings.

#include "BenchKit.h"
#include "ScriptedDialogs.h"
#include "TestData.h"

#include "app/MainWindow.h"
#include "app/Tessaro.h"
#include "base/SharedState.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "proceedings/FilePage.h"
#include "proceedings/Tally.h"
#include "proceedings/VotePage.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {
// Both the length of every poll reply and the signed-in and expected counts set in initTestCase,
// so the not-pressed figure is Units minus the three counted keys.
constexpr int Units = 500;

QByteArray perUnitReply()
{
    // Picked by (i * 7) % 5, so for i = 0..4 the index runs 0, 2, 4, 1, 3. Every five units use
    // each of the five bytes once, and 500 units give 100 of each.
    static const char keys[] = {0x3C, 0x38, 0x1C, 0x3E, 0x00};
    QByteArray reply;
    for (int i = 0; i < Units; ++i)
        reply.append(keys[(i * 7) % 5]);
    return reply;
}

// Sorts its own copy and takes index size / 2, the upper of the two middle values for an even
// count. 200 samples give the 101st smallest. Nanoseconds come back as microseconds.
double medianUs(QList<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return double(ns.at(ns.size() / 2)) / 1000.0;
}
} // namespace

// Drives replies through the whole application and times them against the bare rules. The app
// built in initTestCase stays up for every slot.
class BenchBallot final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void baselineCountingAndText();
    void perUnitVotePoll();
    void perUnitAppraisal();
    void countReply();
    void storedResultAgainstBareInsert();
    void perUnitPollAgainstBareCount();

private:
    // Sends one request and then feeds the reply bytes to the link, as the host line would deliver
    // them.
    void tally(const QString &tag, const QByteArray &reply);

    // Built in initTestCase in this order and reset in the reverse order, so the application is
    // gone before the test data and scripted dialogs are torn down.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TestData> m_data;
    std::unique_ptr<Tessaro> m_app;
};

void BenchBallot::initTestCase()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_data = std::make_unique<TestData>();
    m_app = std::make_unique<Tessaro>();
    MainWindow &vote = m_app->mainWindow();
    vote.show();
    // Both counts equal Units, so a full reply accounts for every unit the page expects.
    m_app->state().SignedInCount = Units;
    m_app->state().ExpectedCount = Units;
    m_app->state().LanguageCode = QStringLiteral("1");
    // One proposal row with FileID 1. It matches the BallotProposal set below, the proposal 1 each
    // tally request names, and the FindProposal(1) checked before every stored result.
    TableCursor &t = m_app->data().voteFile();
    t.append();
    t.setField(QStringLiteral("FileID"), 1);
    t.setField(QStringLiteral("FileName"), QStringLiteral("bench"));
    t.setField(QStringLiteral("VoteYesOrNo"), QStringLiteral("No"));
    t.post();
    vote.votePage().BallotProposal = 1;
}

void BenchBallot::cleanupTestCase()
{
    m_app.reset();
    m_data.reset();
    m_dialogs.reset();
}

void BenchBallot::tally(const QString &tag, const QByteArray &reply)
{
    HostLink &link = m_app->link();
    LinkRequest request;
    request.tag = tag;
    request.context.proposal = 1;
    // Only the vote-poll tag goes out as a refresh poll; every other tag carries no poll kind.
    request.poll = tag == Tag::Vote_Brush ? PollKind::Refresh : PollKind::None;
    // The request is registered before the bytes arrive, so the reply has a waiting request to be
    // matched against.
    link.Request(request);
    link.SPCommReceiveData(reply);
}

// The baseline: key counting and text building alone, with no page, window or store around them.
void BenchBallot::baselineCountingAndText()
{
    const QByteArray reply = perUnitReply();
    // A title, four labels taken in the order of the four counts passed to CountText (for,
    // against, abstain, not pressed), and a suffix after each number.
    const Tally::CountTexts texts{QStringLiteral("表决结果:"),
                                  {QStringLiteral("赞成: "), QStringLiteral("反对: "), QStringLiteral("弃权: "),
                                   QStringLiteral("未按键: ")},
                                  QStringLiteral(" 票")};
    QString text;
    QBENCHMARK {
        const Tally::KeyCounts k = Tally::CountKeys(reply);
        text = Tally::CountText(texts, {k.first, k.second, k.third, Tally::NotPressed(Units, k)});
    }
    // Keeps the benchmarked text in use and checks that the rules produced something.
    QVERIFY(!text.isEmpty());
}

void BenchBallot::perUnitVotePoll()
{
    // Refresh mode is on only for this benchmark and back to 0 afterwards, so later slots see the
    // page as initTestCase left it.
    m_app->mainWindow().votePage().RefreshMode = 1;
    const QByteArray reply = perUnitReply();
    QBENCHMARK {
        tally(Tag::Vote_Brush, reply);
    }
    m_app->mainWindow().votePage().RefreshMode = 0;
}

void BenchBallot::perUnitAppraisal()
{
    const QByteArray reply = perUnitReply();
    QBENCHMARK {
        tally(Tag::PingYiStop, reply);
    }
}

void BenchBallot::countReply()
{
    // The length is given explicitly because the literal holds a zero byte, which would otherwise
    // end the array early.
    const QByteArray reply("\x0A\x03\x01\x06\x00\x01\x10\x20", 8);
    QBENCHMARK {
        tally(Tag::VoteStop, reply);
    }
}

void BenchBallot::storedResultAgainstBareInsert()
{
    // Two hundred timed inserts on each side. Both medians are taken over the same count.
    constexpr int Rounds = 200;
    DataModule &db = m_app->data();
    BallotResult r;
    r.stopTag = QStringLiteral("VoteStop");
    r.results = {10, 3, 1};
    r.noPress = 6;
    r.passOrNo = QStringLiteral("\n通过");
    r.date = QStringLiteral("2026/12/13, 01:02:03");

    // The bare insert: its own file, the same journal and sync settings.
    const QString bareFile = m_data->file(QStringLiteral("bare.db"));
    QList<qint64> bare;
    {
        // A connection of its own name, so it stays apart from whatever connection the program
        // holds. It is removed only after the block has closed and its last handle has gone.
        QSqlDatabase bareDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        bareDb.setDatabaseName(bareFile);
        QVERIFY(bareDb.open());
        QSqlQuery q(bareDb);
        // The same journal and sync settings as the stored result, so both sides pay the same disk
        // cost per commit.
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous=FULL")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (a INTEGER, b INTEGER, c INTEGER, d INTEGER, e TEXT, f TEXT)")));
        QSqlQuery ins(bareDb);
        ins.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)"));
        // The statement is prepared once, outside the loop. Each round times only binding and one
        // exec, and each exec commits on its own.
        for (int i = 0; i < Rounds; ++i) {
            QElapsedTimer clock;
            clock.start();
            for (const QVariant &v : {QVariant(10), QVariant(3), QVariant(1), QVariant(6), QVariant(r.passOrNo.value()),
                                      QVariant(r.date)})
                ins.addBindValue(v);
            QVERIFY(ins.exec());
            bare << clock.nsecsElapsed();
        }
        bareDb.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));

    QList<qint64> store;
    for (int i = 0; i < Rounds; ++i) {
        // The lookup runs before the clock starts, so the stored figure holds StoreBallotResult
        // alone.
        QCOMPARE(db.FindProposal(1), DataModule::FindResult::Found);
        // The run key changes each round, so no two stored results share one.
        r.runKey = QString::number(i);
        QElapsedTimer clock;
        clock.start();
        db.StoreBallotResult(r);
        store << clock.nsecsElapsed();
    }
    const double bareUs = medianUs(bare);
    const double storeUs = medianUs(store);
    // The ratio is store over bare: 2.00 means the store takes twice the median of the bare
    // insert.
    qInfo("stored result: median %.1f us; bare insert: median %.1f us; ratio %.2f", storeUs, bareUs,
          storeUs / bareUs);
    // The goal is read off the table, not asserted: a busy disk is no fault of the program.
    Bench::row("ballot result stored (wall)", storeUs / 1000.0, bareUs / 1000.0, "ms", "< 10 ms");
}

// One per-unit poll reply of the hall as the program handles it, against
// counting the same keys and writing the same text with nothing around it.
void BenchBallot::perUnitPollAgainstBareCount()
{
    // Rounds alternate bare and program work, so both sides meet the same load and cache state
    // over the 200 rounds.
    constexpr int Rounds = 200;
    const QByteArray reply = perUnitReply();
    const Tally::CountTexts texts{QStringLiteral("表决结果:"),
                                  {QStringLiteral("赞成: "), QStringLiteral("反对: "), QStringLiteral("弃权: "),
                                   QStringLiteral("未按键: ")},
                                  QStringLiteral(" 票")};
    QList<qint64> bare, poll;
    QString text;
    m_app->mainWindow().votePage().RefreshMode = 1;
    for (int i = 0; i < Rounds; ++i) {
        // Bench::Clock measures thread CPU time, so pauses and other processes stay out of both
        // figures.
        const Bench::Clock b;
        const Tally::KeyCounts k = Tally::CountKeys(reply);
        text = Tally::CountText(texts, {k.first, k.second, k.third, Tally::NotPressed(Units, k)});
        bare << b.cpuNs();
        const Bench::Clock c;
        tally(Tag::Vote_Brush, reply);
        poll << c.cpuNs();
    }
    // Refresh mode goes back to 0 before the checks, so a failed check below cannot leave it on.
    m_app->mainWindow().votePage().RefreshMode = 0;
    QVERIFY(!text.isEmpty());
    // Both medians stay in microseconds, and the ratio column is poll over bare.
    Bench::row("per-unit vote poll reply, 500 units", medianUs(poll), medianUs(bare), "us", "-");
}

QTEST_MAIN(BenchBallot)
#include "bench_ballot.moc"
