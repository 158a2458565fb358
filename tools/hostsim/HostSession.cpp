/*
 * Sits between the line and HostModel. receive feeds raw bytes to the FrameReader, lets the model
 * apply each whole frame, has ReplyBuilder turn the chosen reply kind into bytes and appends any
 * seat-map reports the frame caused. send then runs the result through plan, which shapes it by
 * the current fault into zero, one or two timed writes, and logs what left or was held back. The
 * session owns the random generator it hands to the model's automatic delegates, so a fixed seed
 * gives repeatable runs.
 */
#include "HostSession.h"

#include "ReplyBuilder.h"

namespace hostsim {

namespace {

struct FaultEntry
{
    Fault fault;
    const char *name;
};

// One table serves both directions of the fault-name lookup, and names are matched exactly, so
// letter case matters.
constexpr FaultEntry kFaults[] = {
    {Fault::None, "none"},       {Fault::NoReply, "noreply"}, {Fault::Short, "short"},
    {Fault::Garbage, "garbage"}, {Fault::Split, "split"},     {Fault::BadCheck, "badcheck"},
};

// This is the label for the log. None gives an empty text, which receive uses to log seat-map
// reports under their own name.
QString replyName(ReplyKind kind)
{
    switch (kind) {
    case ReplyKind::None: return {};
    case ReplyKind::Hello: return QStringLiteral("hello reply");
    case ReplyKind::Version: return QStringLiteral("version reply");
    case ReplyKind::LineCheck: return QStringLiteral("line-check reply");
    case ReplyKind::SignIn: return QStringLiteral("sign-in reply");
    case ReplyKind::VoteCounts: return QStringLiteral("vote count reply");
    case ReplyKind::ThreeCounts: return QStringLiteral("three-candidate count reply");
    case ReplyKind::FiveCounts: return QStringLiteral("five-candidate count reply");
    case ReplyKind::Grading: return QStringLiteral("grading reply");
    case ReplyKind::PerUnit: return QStringLiteral("per-unit key reply");
    case ReplyKind::State: return QStringLiteral("state reply");
    case ReplyKind::CameraReadBack: return QStringLiteral("camera read-back reply");
    }
    return {};
}

} // namespace

QString faultName(Fault fault)
{
    for (const auto &entry : kFaults)
        if (entry.fault == fault)
            return QLatin1String(entry.name);
    return {};
}

std::optional<Fault> faultFromName(const QString &name)
{
    for (const auto &entry : kFaults)
        if (name == QLatin1String(entry.name))
            return entry.fault;
    // An unknown name, or the right name in another letter case, gives no fault at all rather than
    // None.
    return std::nullopt;
}

HostSession::HostSession(quint32 seed)
    : m_rng(seed)
{
}

void HostSession::setFault(Fault fault, int splitPauseMs)
{
    m_fault = fault;
    // A negative pause is clamped to 0, so the second half of a split never comes before the
    // first.
    m_splitPauseMs = qMax(0, splitPauseMs);
}

void HostSession::log(const QString &line) const
{
    if (m_logger)
        m_logger(line);
}

QList<PlannedWrite> HostSession::plan(const QByteArray &reply, Fault fault, int delayMs,
                                      int splitPauseMs)
{
    // An empty reply yields no writes under every fault, so there is nothing for a fault to spoil.
    if (reply.isEmpty())
        return {};
    switch (fault) {
    case Fault::None:
        return {{delayMs, reply}};
    case Fault::NoReply:
        return {};
    case Fault::Short: {
        // Half the reply, at least one byte, is cut from the end: 5 bytes keep the first 3, 4 keep
        // 2, and a 1-byte reply keeps nothing, so nothing is sent.
        const qsizetype cut = qMax<qsizetype>(1, reply.size() / 2);
        if (cut >= reply.size())
            return {};
        return {{delayMs, reply.left(reply.size() - cut)}};
    }
    case Fault::Garbage: {
        // The junk has the same length as the reply, but each byte depends only on its position,
        // not on the reply's content.
        QByteArray junk(reply.size(), '\0');
        for (qsizetype i = 0; i < junk.size(); ++i)
            junk[i] = char(0x5A ^ quint8(i * 0x3B));
        return {{delayMs, junk}};
    }
    case Fault::Split: {
        if (reply.size() < 2)
            return {{delayMs, reply}};
        // An odd length puts the extra byte first: 5 bytes go as 3 now and 2 after splitPauseMs
        // more.
        const qsizetype first = (reply.size() + 1) / 2;
        return {{delayMs, reply.left(first)}, {delayMs + splitPauseMs, reply.mid(first)}};
    }
    case Fault::BadCheck: {
        // Host replies carry no check of their own; the last byte, where a
        // frame keeps its check, is the one spoilt.
        QByteArray spoilt = reply;
        // Inverting every bit guarantees the byte differs; for example, 0x12 becomes 0xED.
        spoilt[spoilt.size() - 1] = char(~quint8(spoilt.back()));
        return {{delayMs, spoilt}};
    }
    }
    return {};
}

QList<PlannedWrite> HostSession::send(const QByteArray &reply, const QString &what)
{
    const QList<PlannedWrite> writes = plan(reply, m_fault, m_delayMs, m_splitPauseMs);
    if (reply.isEmpty())
        return writes;
    QString faultText;
    if (m_fault != Fault::None)
        faultText = QStringLiteral(" [fault %1]").arg(faultName(m_fault));
    if (writes.isEmpty()) {
        log(QStringLiteral("-> (nothing: %1 held back, %2 bytes)%3").arg(what).arg(reply.size()).arg(faultText));
        return writes;
    }
    for (const PlannedWrite &write : writes)
        log(QStringLiteral("-> %1  %2, %3 bytes after %4 ms%5")
                .arg(hexText(write.bytes), what).arg(write.bytes.size()).arg(write.delayMs).arg(faultText));
    return writes;
}

QList<PlannedWrite> HostSession::receive(const QByteArray &bytes, qint64 nowMs)
{
    QList<PlannedWrite> writes;
    const FrameReader::Result result = m_reader.feed(bytes);
    if (!result.dropped.isEmpty())
        log(QStringLiteral("<- %1  dropped: no valid frame (%2 bad so far)")
                .arg(hexText(result.dropped)).arg(m_reader.badFrames()));
    for (const Frame &frame : result.frames) {
        const FrameEffect effect = m_model.apply(frame, nowMs);
        log(QStringLiteral("<- %1  %2").arg(hexText(frame.bytes()), effect.meaning));
        // The truth is taken right after apply, so a stop frame's count is logged next to the
        // frame that ended the ballot.
        if (const std::optional<BallotTruth> truth = m_model.takeTruth())
            log(truth->text());
        QByteArray out = ReplyBuilder::build(effect.reply, m_model);
        QString what = replyName(effect.reply);
        // Reports are taken after the reply is built, so those caused by this frame travel behind
        // its reply in the same planned writes.
        const QByteArray reports = m_model.takeReports();
        if (!reports.isEmpty()) {
            out.append(reports);
            what = what.isEmpty() ? QStringLiteral("seat-map reports") : what + QStringLiteral(" + seat-map reports");
        }
        // Each frame of one chunk gets its own planned writes, in arrival order, all timed from
        // the same moment.
        writes.append(send(out, what));
    }
    return writes;
}

QList<PlannedWrite> HostSession::takeReports()
{
    return send(m_model.takeReports(), QStringLiteral("seat-map reports"));
}

QList<PlannedWrite> HostSession::autoTick()
{
    // When automatic delegates are off, the generator is not used and no reports are taken.
    if (!m_auto)
        return {};
    for (const QString &line : m_model.autoStep(m_rng))
        log(QStringLiteral("auto: %1").arg(line));
    return takeReports();
}

} // namespace hostsim
