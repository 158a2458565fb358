// Time of one post of a proposal with its result (append + post, then the
// result field written), as the ballot pages do, over 200 posts. The
// baseline in the same run is the same pair of statements through a bare
// SQLite connection with the journal the database had before (WAL, full
// sync, no checkpoint after each post).

#include "BenchKit.h"
#include "base/DataRoot.h"
#include "store/DataModule.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {
// 200 posts per side. median and p95 read ranks 100 and 190 of the sorted times.
constexpr int Posts = 200;

// Sorts a copy and returns index size / 2, the upper middle for an even count.
double median(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}
double p95(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() * 95 / 100);
}
} // namespace

// Both figures start at 0, and cleanupTestCase prints nothing unless both slots set theirs.
class BenchPost final : public QObject
{
    Q_OBJECT

private slots:
    void bareWal();
    void databasePost();
    void cleanupTestCase();

private:
    double m_bare = 0;
    double m_post = 0;
};

void BenchPost::bareWal()
{
    QTemporaryDir dir;
    {
        // A named connection, removed only after the block has closed its handles.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(dir.filePath(QStringLiteral("bare.db")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous=FULL")));
        // Column names as in the program's VoteFile table, so both sides write the same fields.
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE VoteFile (RecId INTEGER PRIMARY KEY AUTOINCREMENT, FileID INTEGER,"
                                      " FileName TEXT, ResultD1 INTEGER)")));
        QList<double> ms;
        // FileID starts at 1 and equals i, so the update's WHERE clause hits exactly the row just
        // inserted.
        for (int i = 1; i <= Posts; ++i) {
            QElapsedTimer t;
            t.start();
            // Preparing sits inside the timed span, so every post pays for its two statements in
            // full.
            QSqlQuery ins(db);
            ins.prepare(QStringLiteral("INSERT INTO VoteFile (FileID, FileName) VALUES (?, ?)"));
            ins.addBindValue(i);
            ins.addBindValue(QStringLiteral("proposal %1").arg(i));
            QVERIFY(ins.exec());
            QSqlQuery upd(db);
            upd.prepare(QStringLiteral("UPDATE VoteFile SET ResultD1=? WHERE FileID=?"));
            upd.addBindValue(i);
            upd.addBindValue(i);
            QVERIFY(upd.exec());
            ms.append(double(t.nsecsElapsed()) / 1e6);
        }
        m_bare = median(ms);
        qInfo("bare WAL connection: median %.2f ms, p95 %.2f ms per post with result", m_bare, p95(ms));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
}

void BenchPost::databasePost()
{
    QTemporaryDir dir;
    // Set before DataModule is built, so paths taken from DataRoot resolve inside this temporary
    // directory.
    DataRoot::setRoot(dir.path());
    DataModule db;
    QList<double> ms;
    for (int i = 1; i <= Posts; ++i) {
        QElapsedTimer t;
        t.start();
        TableCursor &c = db.voteFile();
        c.append();
        c.setField(QStringLiteral("FileID"), i);
        c.setField(QStringLiteral("FileName"), QStringLiteral("proposal %1").arg(i));
        // The row is posted first and its result written after, in two steps, as the ballot pages
        // do.
        c.post();
        db.WriteVoteFileField(QStringLiteral("ResultD1"), QString::number(i));
        ms.append(double(t.nsecsElapsed()) / 1e6);
    }
    m_post = median(ms);
    qInfo("conference database: median %.2f ms, p95 %.2f ms per post with result (goal: median under 10 ms)", m_post,
          p95(ms));
}

void BenchPost::cleanupTestCase()
{
    if (m_bare > 0 && m_post > 0) {
        qInfo("conference database against the bare WAL connection: %.2f times the median", m_post / m_bare);
        // The ratio column is program over bare WAL.
        Bench::row("result posted to the database, median (wall)", m_post, m_bare, "ms", "< 10 ms");
    }
}

QTEST_GUILESS_MAIN(BenchPost)
#include "bench_post.moc"
