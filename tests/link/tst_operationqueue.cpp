/*
 * Exercises OperationQueue on its own with a script interpreter and a manual clock, so ordering,
 * time-outs, polling and late replies are checked without a port or timers. Run keeps the clock,
 * the event log and the ids returned by submit. The queue's start callback writes the start
 * entries, while step turns each script word into submit, take, advance, expire or cancel calls.
 * After every take, expiry and cancel, step calls advance, which lets the next held operation
 * start. Row scripts compare the whole log; two more tests check the deadline and the pending and
 * waiting queries directly.
 */
#include "link/OperationQueue.h"

#include <QTest>

// The queue driven by a script against a manual clock. Each step is one of:
//   "ask TAG [timeout] [poll:KIND] [late]"  an operation (TAG "-" waits for no reply)
//   "chunk"                                   a chunk arrives; its owner is recorded, then advance
//   "throw"                                   a chunk whose handler throws: advance still runs
//   "at MS"                                   the clock moves to MS and time-outs are checked
//   "cancel N"                                the operation asked N-th (1-based) is withdrawn
// Recorded: "start:TAG#N" when an operation's frames go, "reply:TAG#N",
// "late:TAG#N", "stream:TAG", "dropped", "timeout:TAG#N".
namespace {

struct Run
{
    qint64 now = 0;
    QStringList log;
    QList<quint64> ids;
    // Declared after log because the start callback writes to it and members are built in
    // declaration order.
    OperationQueue queue{[this](const Operation &op) { log << QStringLiteral("start:%1#%2").arg(name(op)).arg(index(op.id)); }};

    // An empty tag, the script's "-", is logged as "-".
    static QString name(const Operation &op) { return op.tag.isEmpty() ? QStringLiteral("-") : op.tag; }
    // Ids count from 1 in the order operations were asked; a poll that took a
    // held one's place has that one's id.
    static int index(quint64 id) { return int(id); }

    PollKind kind(const QString &word)
    {
        if (word == QLatin1String("poll:refresh"))
            return PollKind::Refresh;
        if (word == QLatin1String("poll:level"))
            return PollKind::Level;
        if (word == QLatin1String("poll:seat"))
            return PollKind::SeatMap;
        return PollKind::None;
    }

    void step(const QString &line)
    {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("ask")) {
            Operation op;
            op.tag = w[1] == QLatin1String("-") ? QString() : w[1];
            // A step with no number keeps a 1000 ms time-out.
            op.timeoutMs = 1000;
            // Words after the tag may come in any order: a number sets the time-out, "late" keeps
            // late replies, and any other word is read as a poll kind, with unknown words giving
            // PollKind::None.
            for (const QString &word : w.mid(2)) {
                bool number = false;
                const int ms = word.toInt(&number);
                if (number)
                    op.timeoutMs = ms;
                else if (word == QLatin1String("late"))
                    op.keepsLateReply = true;
                else
                    op.poll = kind(word);
            }
            ids << queue.submit(op, now);
        } else if (w[0] == QLatin1String("chunk") || w[0] == QLatin1String("throw")) {
            // take decides who owns the chunk before advance moves the queue on, so the logged
            // owner is the one current when the chunk arrived.
            const OperationQueue::Delivery d = queue.take();
            switch (d.owner) {
            case OperationQueue::Owner::Waiting: log << QStringLiteral("reply:%1#%2").arg(name(d.op)).arg(index(d.op.id)); break;
            case OperationQueue::Owner::Late: log << QStringLiteral("late:%1#%2").arg(name(d.op)).arg(index(d.op.id)); break;
            case OperationQueue::Owner::Stream: log << QStringLiteral("stream:%1").arg(d.op.tag); break;
            case OperationQueue::Owner::Nobody: log << QStringLiteral("dropped"); break;
            }
            // The throw is caught here and advance runs in the catch block, standing in for a
            // handler that fails but must still end its operation.
            if (w[0] == QLatin1String("throw")) {
                try {
                    throw std::runtime_error("handler failed");
                } catch (const std::exception &) {
                    queue.advance(now);
                }
            } else {
                queue.advance(now);
            }
        } else if (w[0] == QLatin1String("at")) {
            now = w[1].toLongLong();
            // Loops because one clock jump can end several operations: each expiry is logged, then
            // advance starts the next before expire is asked again.
            while (const auto ended = queue.expire(now)) {
                log << QStringLiteral("timeout:%1#%2").arg(name(*ended)).arg(index(ended->id));
                queue.advance(now);
            }
        } else if (w[0] == QLatin1String("cancel")) {
            // The script's 1-based index is turned into the id saved when that operation was
            // asked.
            queue.cancel(ids.at(w[1].toInt() - 1));
            queue.advance(now);
        } else if (w[0] == QLatin1String("stream")) {
            // "stream TAG" sets the stream tag; a bare "stream" clears it, since value(1) gives a
            // null string when the word is missing.
            queue.setStreamTag(w.value(1));
        } else {
            QFAIL(qPrintable(QStringLiteral("bad step ") + line));
        }
    }
};

} // namespace

class TestOperationQueue final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void script_data();
    void script();
    void deadlineIsTheOperationsOwn();
    void pendingAndWaiting();
};

void TestOperationQueue::script_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("idle: starts at once, reply ends it")
        << QStringList{"ask LineCheck", "chunk", "chunk"}
        << QStringList{"start:LineCheck#1", "reply:LineCheck#1", "dropped"};
    // CheckSysSet waits while MeetingPlace and the no-reply frame are held; each reply starts the
    // next held one, and the no-reply frame starts without waiting for anything.
    QTest::newRow("one waits at a time; the rest in order")
        << QStringList{"ask CheckSysSet", "ask MeetingPlace", "ask -", "chunk", "chunk"}
        << QStringList{"start:CheckSysSet#1", "reply:CheckSysSet#1", "start:MeetingPlace#2",
                       "reply:MeetingPlace#2", "start:-#3"};
    // A no-reply frame asked while idle starts at once; one asked behind a waiting operation stays
    // held until that reply, then goes ahead of the next held one.
    QTest::newRow("frames without reply go at once when idle, never overtake a held one")
        << QStringList{"ask -", "ask SignIn", "ask -", "ask VoteStop", "ask -", "chunk", "chunk"}
        << QStringList{"start:-#1", "start:SignIn#2", "reply:SignIn#2", "start:-#3", "start:VoteStop#4",
                       "reply:VoteStop#4", "start:-#5"};
    // LineCheck, asked at 0 with 1000 ms, ends at 1000 and not 999; SignIn then starts at 1000 and
    // ends at 1500, not 1499. The last chunk finds nobody waiting.
    QTest::newRow("time-out ends the wait and starts the next")
        << QStringList{"ask LineCheck 1000", "ask SignIn 500", "at 999", "at 1000", "at 1499", "at 1500", "chunk"}
        << QStringList{"start:LineCheck#1", "timeout:LineCheck#1", "start:SignIn#2", "timeout:SignIn#2", "dropped"};
    QTest::newRow("a reply in time: no time-out later")
        << QStringList{"ask VoteStop 1000", "at 400", "chunk", "at 5000"}
        << QStringList{"start:VoteStop#1", "reply:VoteStop#1"};
    // With late set, the first chunk after the time-out still goes to VoteStop, but only once.
    QTest::newRow("late reply kept for its own operation while nothing else started")
        << QStringList{"ask VoteStop 1000 late", "at 1000", "chunk", "chunk"}
        << QStringList{"start:VoteStop#1", "timeout:VoteStop#1", "late:VoteStop#1", "dropped"};
    QTest::newRow("late reply after another wait started and ended: nobody's")
        << QStringList{"ask VoteStop 1000 late", "at 1000", "ask LineCheck 500", "at 1500", "chunk"}
        << QStringList{"start:VoteStop#1", "timeout:VoteStop#1", "start:LineCheck#2", "timeout:LineCheck#2", "dropped"};
    QTest::newRow("a frame that waits for nothing keeps the late claim")
        << QStringList{"ask VoteStop 1000 late", "at 1000", "ask -", "chunk"}
        << QStringList{"start:VoteStop#1", "timeout:VoteStop#1", "start:-#2", "late:VoteStop#1"};
    QTest::newRow("a cancelled claim: nobody's")
        << QStringList{"ask VoteStop 1000 late", "at 1000", "cancel 1", "chunk"}
        << QStringList{"start:VoteStop#1", "timeout:VoteStop#1", "dropped"};
    QTest::newRow("late reply never reaches the next waiting operation")
        << QStringList{"ask VoteStop 1000 late", "ask SignIn", "at 1000", "chunk", "chunk"}
        << QStringList{"start:VoteStop#1", "timeout:VoteStop#1", "start:SignIn#2", "reply:SignIn#2", "dropped"};
    QTest::newRow("without the late rule a late reply is dropped")
        << QStringList{"ask GetMcuVer 1000", "at 1000", "chunk"}
        << QStringList{"start:GetMcuVer#1", "timeout:GetMcuVer#1", "dropped"};
    // Four refresh polls: the first waits, the second is held and the third and fourth merge into
    // it, giving two replies and one dropped chunk.
    QTest::newRow("polls coalesce: one waiting, one held")
        << QStringList{"ask Vote_Brush poll:refresh", "ask Vote_Brush poll:refresh", "ask Vote_Brush poll:refresh",
                       "ask Vote_Brush poll:refresh", "chunk", "chunk", "chunk"}
        << QStringList{"start:Vote_Brush#1", "reply:Vote_Brush#1", "start:Vote_Brush#2", "reply:Vote_Brush#2",
                       "dropped"};
    // The second level poll merges into the first even with a refresh poll asked between, and the
    // held level poll keeps its place ahead of the refresh one.
    QTest::newRow("kinds coalesce apart; the held poll keeps its place")
        << QStringList{"ask CheckSysSet", "ask - poll:level", "ask Vote_Brush poll:refresh", "ask - poll:level",
                       "chunk", "chunk"}
        << QStringList{"start:CheckSysSet#1", "reply:CheckSysSet#1", "start:-#2", "start:Vote_Brush#3",
                       "reply:Vote_Brush#3"};
    // Poll #1 starts at 0 and times out at 1000; the polls asked at 400 and 800 merge into one
    // held operation, which starts as #2.
    QTest::newRow("unanswered polls: the time-out counts from the first")
        << QStringList{"ask Vote_Brush 1000 poll:refresh", "at 400", "ask Vote_Brush 1000 poll:refresh", "at 800",
                       "ask Vote_Brush 1000 poll:refresh", "at 1000"}
        << QStringList{"start:Vote_Brush#1", "timeout:Vote_Brush#1", "start:Vote_Brush#2"};
    QTest::newRow("a stop held behind an unanswered poll gets its own reply")
        << QStringList{"ask Vote_Brush poll:refresh", "ask VoteStop", "chunk", "chunk"}
        << QStringList{"start:Vote_Brush#1", "reply:Vote_Brush#1", "start:VoteStop#2", "reply:VoteStop#2"};
    // Cancelling the waiting SignIn starts LineCheck at once, and SignIn's deadline no longer
    // fires at 1000.
    QTest::newRow("cancel the waiting one: its time-out goes, the next starts")
        << QStringList{"ask SignIn 1000", "ask LineCheck 5000", "cancel 1", "at 1000", "chunk"}
        << QStringList{"start:SignIn#1", "start:LineCheck#2", "reply:LineCheck#2"};
    QTest::newRow("cancel a held one: never sent")
        << QStringList{"ask CheckSysSet", "ask MeetingPlace", "cancel 2", "chunk", "chunk"}
        << QStringList{"start:CheckSysSet#1", "reply:CheckSysSet#1", "dropped"};
    // "throw" ends VoteStop as a normal reply though it keeps late replies, so the next chunk is
    // dropped and no time-out comes at 2000.
    QTest::newRow("a handler that throws still ends its operation")
        << QStringList{"ask VoteStop 1000 late", "ask -", "throw", "chunk", "at 2000"}
        << QStringList{"start:VoteStop#1", "reply:VoteStop#1", "start:-#2", "dropped"};
    // With a stream tag set, a chunk nobody waits for goes to the stream; a waiting MeetingPlace
    // takes its own reply first; once the tag is cleared the chunk is dropped.
    QTest::newRow("stream: chunks nobody waits for; a waiting operation comes first")
        << QStringList{"stream MeetingPlace", "chunk", "ask MeetingPlace", "chunk", "chunk", "stream", "chunk"}
        << QStringList{"stream:MeetingPlace", "start:MeetingPlace#1", "reply:MeetingPlace#1", "stream:MeetingPlace",
                       "dropped"};
}

void TestOperationQueue::script()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    Run run;
    for (const QString &s : std::as_const(steps))
        run.step(s);
    QCOMPARE(run.log, expected);
}

void TestOperationQueue::deadlineIsTheOperationsOwn()
{
    Run run;
    run.step(QStringLiteral("at 100"));
    run.step(QStringLiteral("ask CheckSysSet 2000"));
    run.step(QStringLiteral("ask SignIn 12200"));
    // CheckSysSet was asked and started at 100, so its deadline is 100 + 2000 = 2100.
    QCOMPARE(run.queue.deadline(), std::optional<qint64>(2100));
    run.step(QStringLiteral("at 700"));
    // The reply at 700 starts SignIn, so its deadline becomes 700 + 12200 = 12900.
    run.step(QStringLiteral("chunk"));
    // The held one's time runs from its own start, not from when it was asked.
    QCOMPARE(run.queue.deadline(), std::optional<qint64>(12900));
    run.step(QStringLiteral("chunk"));
    // After the second reply nothing waits, so there is no deadline.
    QCOMPARE(run.queue.deadline(), std::nullopt);
}

void TestOperationQueue::pendingAndWaiting()
{
    Run run;
    run.step(QStringLiteral("ask SignIn"));
    run.step(QStringLiteral("ask VoteStop"));
    QVERIFY(run.queue.pending(QStringLiteral("SignIn")));
    QVERIFY(run.queue.pending(QStringLiteral("VoteStop")));
    // pending accepts a tag or an id; ids.at(1) is VoteStop, still held.
    QVERIFY(run.queue.pending(run.ids.at(1)));
    QCOMPARE(run.queue.waiting()->tag, QStringLiteral("SignIn"));
    // One waiting and one held operation give a held count of 1: the waiting one is not counted.
    QCOMPARE(run.queue.heldCount(), 1);
    run.step(QStringLiteral("chunk"));
    QVERIFY(!run.queue.pending(QStringLiteral("SignIn")));
    QVERIFY(!run.queue.pending(run.ids.at(0)));
    run.step(QStringLiteral("chunk"));
    QVERIFY(!run.queue.pending(QStringLiteral("VoteStop")));
    QVERIFY(!run.queue.waiting());
}

QTEST_GUILESS_MAIN(TestOperationQueue)
#include "tst_operationqueue.moc"
