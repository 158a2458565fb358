/*
 * Checks how DataModule stores a ballot result. StoreBallotResult writes the counts onto the
 * current VoteFile record and adds an entry to VoteHistory, which BallotHistory reads back. Each
 * test builds a fresh data folder through TestData, adds proposals through the voteFile cursor,
 * places the cursor with FindProposal and then stores. Results are checked both through the module
 * and through Peer, a second SQLite connection that sees only what reached the file. The cases
 * cover the fields each stop tag writes, history per run key, all-or-nothing stores, files from
 * older schema versions, history removed with its proposal, and a writer child process killed
 * while it works.
 */
#include "TestData.h"
#include "base/Convert.h"
#include "store/DataModule.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// A second connection on the database file, as another program would have.
class Peer
{
public:
    // Registers a connection under the fixed name on the module's database file. If opening fails,
    // exec later returns false and row returns an empty list.
    Peer()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(DataModule::databaseFile());
        db.open();
    }
    // The inner scope destroys the QSqlDatabase handle before removeDatabase, so no handle to the
    // connection is still alive when Qt removes it.
    ~Peer()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }
    // Every Peer uses the same connection name, so a copy would close and remove the connection a
    // second time; the tests scope their Peers so that no two exist at once.
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    // Runs one statement on the peer connection and reports only whether it succeeded; any result
    // rows are dropped.
    bool exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        return q.exec(sql);
    }
    // Returns the first result row as text, with NULL shown as "<null>" so that it can be told
    // apart from empty text in comparisons. A failed statement or an empty result gives an empty
    // list.
    QStringList row(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        QStringList out;
        if (q.exec(sql) && q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                out << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        }
        return out;
    }

private:
    static QString name() { return QStringLiteral("peer"); }
};

// PassOrNo "untouched" and ResultD5 99 act as markers: a store that leaves them alone shows them
// unchanged in the expected rows. After the post the cursor stays on the new record, which
// secondRunKeepsTheFirstInHistory relies on because it stores without calling FindProposal.
void addProposal(DataModule &db, int number)
{
    TableCursor &t = db.voteFile();
    t.append();
    t.setField(QStringLiteral("FileID"), number);
    t.setField(QStringLiteral("FileName"), QStringLiteral("title %1").arg(number));
    t.setField(QStringLiteral("VoteYesOrNo"), QStringLiteral("No"));
    t.setField(QStringLiteral("PassOrNo"), QStringLiteral("untouched"));
    t.setField(QStringLiteral("ResultD5"), 99);
    t.post();
}

// A VoteStop result whose first count is forCount and whose other values are fixed; the run key
// decides whether two stores share one history entry.
BallotResult vote(int forCount, const QString &runKey)
{
    BallotResult r;
    r.stopTag = QStringLiteral("VoteStop");
    r.results = {forCount, 2, 3};
    r.noPress = 4;
    r.passOrNo = QStringLiteral("\n通过");
    r.date = QStringLiteral("2026/12/13, 01:02:03");
    r.runKey = runKey;
    return r;
}

// The column order matches the thirteen expected values of each row in
// storesTheFieldsOfItsType_data; %1 takes the FileID.
const QString Fields = QStringLiteral("SELECT VoteYesOrNo, ResultD1, ResultD2, ResultD3, ResultD4, ResultD5, NoPress,"
                                      " PassOrNo, Date, WaitNameEnb, WaitName1, WaitName3, WaitName4 FROM VoteFile"
                                      " WHERE FileID = %1");
} // namespace

class TstBallotStore final : public QObject
{
    Q_OBJECT
private slots:
    void storesTheFieldsOfItsType_data();
    void storesTheFieldsOfItsType();
    void secondRunKeepsTheFirstInHistory();
    void pollsOfOneRunKeepOneEntry();
    void failedStoreLeavesNoHalfResult();
    void noCurrentProposal();
    void olderFileGetsTheHistory();
    void deletedProposalTakesItsHistory_data();
    void deletedProposalTakesItsHistory();
    void migratedHistoryStaysWithItsProposal();
    void durableAfterKill();
};

// A noPress of -1 leaves both noPress and passOrNo unset. In "grading", ResultD3 and ResultD4 stay
// null while ResultD5 keeps the marker 99, and PassOrNo stays "untouched". With three names,
// WaitNameEnb is "1", WaitName1 holds the first name, WaitName3 the third and WaitName4 is null.
// Without names WaitNameEnb is "0". Only the five-count row overwrites ResultD5.
void TstBallotStore::storesTheFieldsOfItsType_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<int>("noPress"); // -1: not set
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("withNames");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("vote") << "VoteStop" << QList<int>{10, 3, 1} << 6 << QStringList() << false
                          << QStringList{"Yes", "10", "3", "1", "<null>", "99", "6", "\nP", "D", "<null>", "<null>",
                                         "<null>", "<null>"};
    QTest::newRow("grading") << "MarkStop" << QList<int>{56, 2} << -1 << QStringList() << false
                             << QStringList{"Yes", "56", "2", "<null>", "<null>", "99", "<null>", "untouched", "D",
                                            "<null>", "<null>", "<null>", "<null>"};
    QTest::newRow("election with names")
        << "ThreeOneStop" << QList<int>{5, 3, 0} << -1 << QStringList{"甲", "乙", "丙"} << true
        << QStringList{"Yes", "5", "3", "0", "<null>", "99", "<null>", "untouched", "D", "1", "甲", "丙", "<null>"};
    QTest::newRow("election without names")
        << "FiveMuchStop" << QList<int>{1, 2, 3, 4, 5} << -1 << QStringList() << true
        << QStringList{"Yes", "1", "2", "3", "4", "5", "<null>", "untouched", "D", "0", "<null>", "<null>", "<null>"};
}

// Two proposals are added and only the second is made current, so the untouched first one shows
// that a store writes to the current record alone.
void TstBallotStore::storesTheFieldsOfItsType()
{
    QFETCH(QString, tag);
    QFETCH(QList<int>, results);
    QFETCH(int, noPress);
    QFETCH(QStringList, names);
    QFETCH(bool, withNames);
    TestData data(false);
    DataModule db;
    addProposal(db, 1);
    addProposal(db, 2);
    QCOMPARE(db.FindProposal(2), DataModule::FindResult::Found);
    BallotResult r;
    r.stopTag = tag;
    r.results = results;
    if (noPress >= 0) {
        r.noPress = noPress;
        r.passOrNo = QStringLiteral("\nP");
    }
    if (withNames)
        r.waitNames = names;
    r.date = QStringLiteral("D");
    r.runKey = QStringLiteral("k");
    db.StoreBallotResult(r);
    // The cursor shows the stored values at once and stays on the proposal.
    QCOMPARE(db.ReadVoteFileField(QStringLiteral("FileID")), QStringLiteral("2"));
    QCOMPARE(db.ReadVoteFileField(QStringLiteral("VoteYesOrNo")), QStringLiteral("Yes"));
    // Reading through a separate connection shows that the values were committed to the file, not
    // only held by the cursor.
    Peer p;
    QTEST(p.row(Fields.arg(2)), "expected");
    QCOMPARE(p.row(Fields.arg(1)).first(), QStringLiteral("No"));
    // One store gives one history entry, which also carries the proposal's FileName as it was when
    // the result was stored.
    const auto history = db.BallotHistory(2);
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().stopTag, tag);
    QCOMPARE(history.first().results, results);
    QCOMPARE(history.first().waitNames, names);
    QCOMPARE(history.first().fileName, QStringLiteral("title 2"));
}

// Two different run keys give two history entries in the order they were stored, while the
// proposal's own fields hold only the latest result.
void TstBallotStore::secondRunKeepsTheFirstInHistory()
{
    TestData data(false);
    DataModule db;
    addProposal(db, 7);
    db.StoreBallotResult(vote(11, QStringLiteral("first")));
    db.StoreBallotResult(vote(22, QStringLiteral("second")));
    QCOMPARE(db.ReadVoteFileField(QStringLiteral("ResultD1")), QStringLiteral("22"));
    const auto history = db.BallotHistory(7);
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(0).results.first(), 11);
    QCOMPARE(history.at(1).results.first(), 22);
    QVERIFY(history.at(0).storedAt <= history.at(1).storedAt);
    // A number that was never balloted has an empty history.
    QVERIFY(db.BallotHistory(8).isEmpty());
}

// Four polls under the same run key fold into a single entry that keeps only the last poll: its
// first count is 4, and its noPress of 4 comes from vote().
void TstBallotStore::pollsOfOneRunKeepOneEntry()
{
    TestData data(false);
    DataModule db;
    addProposal(db, 3);
    for (int s = 1; s <= 4; ++s) {
        BallotResult r = vote(s, QStringLiteral("appraisal run"));
        r.stopTag = QStringLiteral("PingYiStop");
        db.StoreBallotResult(r);
    }
    const auto history = db.BallotHistory(3);
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().results.first(), 4);
    QCOMPARE(history.first().noPress, std::optional<int>(4));
}

// A trigger added through the peer connection makes every insert into VoteHistory abort, so the
// store fails halfway through.
void TstBallotStore::failedStoreLeavesNoHalfResult()
{
    TestData data(false);
    DataModule db;
    addProposal(db, 1);
    {
        // The history cannot be written: the proposal's own fields must stay too.
        Peer p;
        QVERIFY(p.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VoteHistory"
                                      " BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.StoreBallotResult(vote(5, QStringLiteral("k"))));
    Peer p;
    // The first three columns of Fields are VoteYesOrNo, ResultD1 and ResultD2. They stay "No",
    // null and null, so the VoteFile update was undone together with the refused history insert.
    QCOMPARE(p.row(Fields.arg(1)).mid(0, 3), (QStringList{"No", "<null>", "<null>"}));
    QCOMPARE(db.ReadVoteFileField(QStringLiteral("VoteYesOrNo")), QStringLiteral("No"));
    // The connection is usable again afterwards.
    QVERIFY(p.exec(QStringLiteral("DROP TRIGGER refuse")));
    // Once the trigger is dropped, the same store succeeds, which shows that the failed store left
    // no transaction open.
    db.StoreBallotResult(vote(5, QStringLiteral("k")));
    QCOMPARE(db.ReadVoteFileField(QStringLiteral("ResultD1")), QStringLiteral("5"));
}

// With an empty table there is no current record. The store throws ConversionError instead of
// writing anywhere.
void TstBallotStore::noCurrentProposal()
{
    TestData data(false);
    DataModule db;
    QCOMPARE(db.FindProposal(1), DataModule::FindResult::NotFound);
    QVERIFY_THROWS_EXCEPTION(ConversionError, db.StoreBallotResult(vote(1, QString())));
}

// The first DataModule is scoped so that its connection closes before the peer drops VoteHistory
// and sets user_version to 1, which makes the file look like an older one. The next DataModule
// recreates the table, so a store gets a history entry again.
void TstBallotStore::olderFileGetsTheHistory()
{
    TestData data(false);
    {
        DataModule db;
        addProposal(db, 1);
    }
    {
        Peer p;
        QVERIFY(p.exec(QStringLiteral("DROP TABLE VoteHistory")));
        QVERIFY(p.exec(QStringLiteral("PRAGMA user_version=1")));
    }
    DataModule db;
    QCOMPARE(db.FindProposal(1), DataModule::FindResult::Found);
    db.StoreBallotResult(vote(9, QStringLiteral("k")));
    QCOMPARE(db.BallotHistory(1).size(), 1);
}

void TstBallotStore::deletedProposalTakesItsHistory_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("delete one") << false;
    QTest::newRow("delete all") << true;
}

// Covers both ways of deleting: deleting the current record through the cursor, and closing the
// cursor, deleting all proposals and reopening.
void TstBallotStore::deletedProposalTakesItsHistory()
{
    QFETCH(bool, all);
    TestData data(false);
    DataModule db;
    addProposal(db, 1);
    addProposal(db, 2);
    QCOMPARE(db.FindProposal(1), DataModule::FindResult::Found);
    db.StoreBallotResult(vote(20, QStringLiteral("a")));
    QCOMPARE(db.FindProposal(2), DataModule::FindResult::Found);
    db.StoreBallotResult(vote(7, QStringLiteral("b")));

    if (all) {
        db.voteFile().close();
        db.DeleteAllProposals();
        db.ReopenProposalTable();
    } else {
        QCOMPARE(db.FindProposal(1), DataModule::FindResult::Found);
        db.voteFile().deleteCurrent();
    }
    // The number comes again with a new proposal: it has no past.
    addProposal(db, 1);
    // A new proposal that reuses number 1 starts with an empty history.
    QVERIFY(db.BallotHistory(1).isEmpty());
    Peer p;
    // The count is taken directly in VoteHistory, so the old entry with ResultD1 20 is gone from
    // the table, not just hidden from BallotHistory.
    QCOMPARE(p.row(QStringLiteral("SELECT COUNT(*) FROM VoteHistory WHERE ResultD1 = 20")),
             QStringList{QStringLiteral("0")});
    // Proposal 2 keeps its entry only when proposal 1 was deleted on its own.
    QCOMPARE(db.BallotHistory(2).size(), all ? 0 : 1);

    // Its own first result is its whole history.
    QCOMPARE(db.FindProposal(1), DataModule::FindResult::Found);
    db.StoreBallotResult(vote(3, QStringLiteral("c")));
    const auto history = db.BallotHistory(1);
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().results.first(), 3);
}

// The first block makes a current-schema file with one result stored for proposal 1 under run key
// "now". The second block replaces the history with the older shape keyed by FileID alone and sets
// user_version to 2, so the next DataModule upgrades it.
void TstBallotStore::migratedHistoryStaysWithItsProposal()
{
    TestData data(false);
    {
        DataModule db;
        addProposal(db, 1);
        addProposal(db, 2);
        QCOMPARE(db.FindProposal(1), DataModule::FindResult::Found);
        db.StoreBallotResult(vote(20, QStringLiteral("now")));
    }
    {
        // A file of the schema that kept history by number: proposal 1 was
        // balloted twice; a deleted proposal 2 left a row that today's
        // proposal 2 (never balloted) would show; number 3 has no proposal.
        Peer p;
        // The trigger is dropped together with the VoteHistory table it belongs to, before the
        // older-shape table is created.
        QVERIFY(p.exec(QStringLiteral("DROP TRIGGER VoteFileDeletesHistory")));
        QVERIFY(p.exec(QStringLiteral("DROP TABLE VoteHistory")));
        QVERIFY(p.exec(QStringLiteral(
            "CREATE TABLE VoteHistory (HistId INTEGER PRIMARY KEY AUTOINCREMENT,"
            " FileID INTEGER, RunKey TEXT, StoredAt TEXT, StopTag TEXT, FileName TEXT, Date TEXT,"
            " ResultD1 INTEGER, ResultD2 INTEGER, ResultD3 INTEGER, ResultD4 INTEGER,"
            " ResultD5 INTEGER, NoPress INTEGER, PassOrNo TEXT, WaitNameEnb TEXT,"
            " WaitName1 TEXT, WaitName2 TEXT, WaitName3 TEXT, WaitName4 TEXT, WaitName5 TEXT)")));
        QVERIFY(p.exec(QStringLiteral("INSERT INTO VoteHistory (FileID, RunKey, StopTag, FileName, ResultD1) VALUES"
                                      " (1, 'r1', 'VoteStop', 'title 1', 11),"
                                      " (2, 'r2', 'VoteStop', 'an old title', 99),"
                                      " (1, 'now', 'VoteStop', 'title 1', 20),"
                                      " (3, 'r3', 'VoteStop', 'title 3', 33)")));
        QVERIFY(p.exec(QStringLiteral("PRAGMA user_version=2")));
    }
    DataModule db;
    // After the upgrade, proposal 1 has two entries: counts 11, then 20. The old row numbered 2 is
    // not attached to today's proposal 2.
    const auto first = db.BallotHistory(1);
    QCOMPARE(first.size(), 2);
    QCOMPARE(first.at(0).results.first(), 11);
    QCOMPARE(first.at(1).results.first(), 20);
    QVERIFY(db.BallotHistory(2).isEmpty());
    addProposal(db, 3);
    // A proposal added later under number 3 does not pick up the row that number 3 left behind.
    QVERIFY(db.BallotHistory(3).isEmpty());
    // Out of sight, not lost.
    Peer p;
    // All four old rows remain in the table.
    QCOMPARE(p.row(QStringLiteral("SELECT COUNT(*) FROM VoteHistory")), QStringList{QStringLiteral("4")});
    // A later run of proposal 1 adds to its history.
    QCOMPARE(db.FindProposal(1), DataModule::FindResult::Found);
    db.StoreBallotResult(vote(21, QStringLiteral("later")));
    QCOMPARE(db.BallotHistory(1).size(), 3);
}

// Each of twelve rounds starts the ballot writer child at the next free number and kills it after
// 150 to 549 ms, since bounded(400) gives 0 to 399. Then it checks that the file is consistent and
// that every number the child reported is fully stored.
void TstBallotStore::durableAfterKill()
{
    TestData data(false);
    { DataModule create; }

    int next = 1;
    int killedWithWork = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.start(QStringLiteral(BALLOT_WRITER_CHILD), {data.root(), QString::number(next)});
        QVERIFY(child.waitForStarted());
        QTest::qWait(150 + int(QRandomGenerator::global()->bounded(400)));
        child.kill(); // SIGKILL: wherever it is, inside a transaction or not
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(child.readAllStandardError().isEmpty(), "the writer reported an error");

        QList<int> stored;
        // After splitting on newlines, the last element is whatever follows the final newline.
        // That is either empty or a partly printed number, so it is skipped and only complete
        // lines count.
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            stored << lines.at(i).toInt();
        // Counts the rounds in which the child had reported at least one store, so the final check
        // proves that some kills hit a writer that was actually working.
        killedWithWork += stored.isEmpty() ? 0 : 1;

        {
            Peer p;
            QCOMPARE(p.row(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
            // Every result in the file is whole, reported or not.
            QCOMPARE(p.row(QStringLiteral("SELECT COUNT(*) FROM VoteFile WHERE VoteYesOrNo = 'Yes' AND NOT"
                                          " (ResultD1 = FileID AND ResultD2 = FileID + 1 AND ResultD3 = FileID + 2"
                                          " AND NoPress = FileID + 3 AND PassOrNo = char(10) || 'passed ' || FileID"
                                          " AND Date = 'date ' || FileID)")),
                     QStringList{QStringLiteral("0")});
            // The child stores each proposal once under a new run key, so a whole store gives
            // exactly one history row per balloted record. A record that was posted but killed
            // before its store stays "No" and counts on neither side.
            QCOMPARE(p.row(QStringLiteral("SELECT (SELECT COUNT(*) FROM VoteFile WHERE VoteYesOrNo = 'Yes')"
                                          " = (SELECT COUNT(*) FROM VoteHistory)")),
                     QStringList{QStringLiteral("1")});
        }
        DataModule db;
        for (int i : stored) {
            QCOMPARE(db.FindProposal(i), DataModule::FindResult::Found);
            QCOMPARE(db.ReadVoteFileField(QStringLiteral("VoteYesOrNo")), QStringLiteral("Yes"));
            QCOMPARE(db.ReadVoteFileField(QStringLiteral("ResultD3")), QString::number(i + 2));
            QCOMPARE(db.BallotHistory(i).size(), 1);
        }
        // The next round starts past every number already in the file, so a leftover record with a
        // "No" vote never collides with a new one.
        next = db.NextFileId();
    }
    QVERIFY(killedWithWork > 0);
}

QTEST_GUILESS_MAIN(TstBallotStore)
#include "tst_ballotstore.moc"
