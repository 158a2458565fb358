/*
 * Runs one line's operations so that at most one waits for a reply at a time, holding the rest in
 * a first-in, first-out deque. submit either starts an operation through the starter or holds it.
 * take attributes each incoming chunk to the waiting operation, then the late one, then the stream
 * tag. expire ends a wait whose deadline has passed. take, expire and cancel never start the next
 * operation, so the caller calls advance afterwards.
 */
#include "link/OperationQueue.h"

#include <algorithm>

OperationQueue::OperationQueue(Starter starter)
    : m_starter(std::move(starter))
{
}

quint64 OperationQueue::submit(Operation op, qint64 now)
{
    // A newer poll of a kind already held replaces the held one in place, keeping its id and queue
    // position, so no new id is spent.
    if (op.poll != PollKind::None) {
        const auto held = std::find_if(m_held.begin(), m_held.end(),
                                       [&op](const Operation &h) { return h.poll == op.poll; });
        if (held != m_held.end()) {
            op.id = held->id;
            *held = std::move(op);
            return held->id;
        }
    }
    op.id = m_nextId++;
    const quint64 id = op.id;
    // Holds the operation even when nothing waits if others are already held, so it cannot
    // overtake them.
    if (m_waiting || !m_held.empty())
        m_held.push_back(std::move(op));
    else
        start(std::move(op), now);
    return id;
}

void OperationQueue::start(Operation op, qint64 now)
{
    // Another wait ends the claim of an earlier, timed-out operation; a frame
    // that waits for nothing cannot be answered, so the claim stays.
    if (op.awaitsReply()) {
        // Only operations with a tag set m_waiting, so advance keeps starting tagless ones until
        // one that waits is reached.
        m_late.reset();
        m_waiting = op;
        m_deadline = now + op.timeoutMs;
    }
    m_starter(op);
}

void OperationQueue::advance(qint64 now)
{
    while (!m_waiting && !m_held.empty()) {
        Operation next = std::move(m_held.front());
        m_held.pop_front();
        start(std::move(next), now);
    }
}

OperationQueue::Delivery OperationQueue::take()
{
    if (m_waiting) {
        Delivery d{Owner::Waiting, std::move(*m_waiting)};
        m_waiting.reset();
        return d;
    }
    if (m_late) {
        Delivery d{Owner::Late, std::move(*m_late)};
        m_late.reset();
        return d;
    }
    // The stream tag is not consumed, so every unclaimed chunk goes to it for as long as it is
    // set.
    if (!m_streamTag.isEmpty()) {
        Delivery d{Owner::Stream, {}};
        d.op.tag = m_streamTag;
        return d;
    }
    return {};
}

std::optional<Operation> OperationQueue::expire(qint64 now)
{
    // The deadline counts as reached: started at 1000 with timeoutMs 500, expire(1499) returns
    // nothing and expire(1500) ends it.
    if (!m_waiting || now < m_deadline)
        return std::nullopt;
    Operation ended = std::move(*m_waiting);
    m_waiting.reset();
    if (ended.keepsLateReply)
        m_late = ended;
    return ended;
}

std::optional<qint64> OperationQueue::deadline() const
{
    if (!m_waiting)
        return std::nullopt;
    return m_deadline;
}

// Frees the line without starting the next held operation; advance does that.
bool OperationQueue::cancel(quint64 id)
{
    if (m_waiting && m_waiting->id == id) {
        m_waiting.reset();
        return true;
    }
    if (m_late && m_late->id == id) {
        m_late.reset();
        return true;
    }
    const auto it = std::find_if(m_held.begin(), m_held.end(), [id](const Operation &h) { return h.id == id; });
    if (it == m_held.end())
        return false;
    m_held.erase(it);
    return true;
}

void OperationQueue::clear()
{
    m_waiting.reset();
    m_held.clear();
    m_late.reset();
}

void OperationQueue::dropHeld(PollKind kind)
{
    std::erase_if(m_held, [kind](const Operation &h) { return h.poll == kind; });
}

// The late operation is not counted as pending.
bool OperationQueue::pending(const QString &tag) const
{
    if (m_waiting && m_waiting->tag == tag)
        return true;
    return std::any_of(m_held.begin(), m_held.end(), [&tag](const Operation &h) { return h.tag == tag; });
}

bool OperationQueue::pending(quint64 id) const
{
    if (m_waiting && m_waiting->id == id)
        return true;
    return std::any_of(m_held.begin(), m_held.end(), [id](const Operation &h) { return h.id == id; });
}
