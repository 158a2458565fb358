#pragma once

#include "link/HostFrame.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

// What a reply belongs to besides its handler: the ballot's proposal and run,
// the sign-in's run.
struct OperationContext
{
    int proposal = 0;
    QString run;
};

// Periodic requests: at most one of each kind is held behind the one waiting.
enum class PollKind { None, Refresh, SeatMap, Level };

// One action on the line: the frames it sends and, when it has a tag, the one
// reply it waits for and how long.
struct Operation
{
    QString tag;                 // the reply handler; empty: waits for no reply
    QList<CommandPair> frames;
    int pauseMs = 0;             // nominal pause between two frames
    qint64 timeoutMs = 0;        // from the start; only with a tag
    PollKind poll = PollKind::None;
    // A reply after the time-out is still this operation's, until another
    // operation that waits for a reply starts.
    bool keepsLateReply = false;
    OperationContext context;
    quint64 id = 0;              // given by the queue

    bool awaitsReply() const { return !tag.isEmpty(); }
};

// One line, one operation at a time. Pure: the clock is given to every call,
// and starting an operation (sending its frames) is the caller's, through the
// starter. The queue decides whom a chunk belongs to and when a wait has ended.
class OperationQueue final
{
public:
    using Starter = std::function<void(const Operation &)>;

    explicit OperationQueue(Starter starter);

    // Starts the operation at once when nothing waits, else holds it in order.
    // A poll of a kind already held takes the held one's place (its newer frames
    // count). Returns the operation's id.
    quint64 submit(Operation op, qint64 now);

    enum class Owner { Waiting, Late, Stream, Nobody };
    struct Delivery
    {
        Owner owner = Owner::Nobody;
        Operation op;           // the waiting or late operation
    };
    // A chunk arrived: whose it is. A waiting operation ends with it. The next
    // held operation starts only at advance(), after the reply was handled.
    Delivery take();

    // The waiting operation whose time-out has passed at `now`, ended.
    std::optional<Operation> expire(qint64 now);
    // When the waiting operation times out; none while nothing waits.
    std::optional<qint64> deadline() const;

    // Starts held operations while nothing waits.
    void advance(qint64 now);

    // Ends or withdraws an operation, waiting or held; its time-out goes with it.
    bool cancel(quint64 id);
    // Withdraws every held poll of this kind (a waiting one runs to its end).
    void dropHeld(PollKind kind);
    // Ends every operation, waiting, held or late.
    void clear();

    // The chunks nobody waits for go to this tag's handler (the seat map's reports).
    void setStreamTag(const QString &tag) { m_streamTag = tag; }
    QString streamTag() const { return m_streamTag; }

    const Operation *waiting() const { return m_waiting ? &*m_waiting : nullptr; }
    // The timed-out operation whose late reply is still its own.
    const Operation *late() const { return m_late ? &*m_late : nullptr; }
    bool pending(quint64 id) const;
    // True while an operation with this tag waits or is held.
    bool pending(const QString &tag) const;
    int heldCount() const { return int(m_held.size()); }

private:
    void start(Operation op, qint64 now);

    Starter m_starter;
    std::optional<Operation> m_waiting;
    qint64 m_deadline = 0;
    std::deque<Operation> m_held;
    std::optional<Operation> m_late;
    QString m_streamTag;
    quint64 m_nextId = 1;
};
