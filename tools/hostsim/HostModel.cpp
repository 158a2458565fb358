/*
 * Simulates the host of a conference system. apply dispatches each decoded frame by command byte
 * to handlers that change settings, sign-in, ballot, speaking and camera state, and each returns a
 * FrameEffect with a text and, for some values, a reply kind. Delegate actions come either from a
 * caller or from autoStep, and they change the same state through the same checks. Speaking
 * changes queue two-byte seat-map reports in m_reports, which takeReports hands out. Each ballot
 * stop freezes the counts as a BallotTruth that takeTruth returns once, and describe renders the
 * whole state as text.
 */
#include "HostModel.h"

#include <QRandomGenerator>
#include <QStringList>

namespace hostsim {

namespace {

struct ModeEntry
{
    quint8 code;
    SpeakMode mode;
    const char *name;
};

// Maps the F0 value byte to a speaking mode and its display name; speakMode reads a code missing
// from this table as Fifo.
constexpr ModeEntry kModes[] = {
    {0xFE, SpeakMode::Fifo, "FIFO"},      {0x9C, SpeakMode::Lilo, "LILO"},
    {0xE6, SpeakMode::Limit, "LIMIT"},    {0xCE, SpeakMode::Open, "open"},
    {0xC6, SpeakMode::ChairOnly, "chairman only"},
    {0xCC, SpeakMode::Request, "request"}, {0x9E, SpeakMode::Auto, "AUTO"},
};

// Returns a pointer into the static table, so it stays valid for the program's lifetime; nullptr
// means the byte is not a mode code.
const ModeEntry *modeByCode(quint8 code)
{
    for (const auto &entry : kModes)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

struct CloseTimeEntry
{
    quint8 code;
    const char *name;
};

// Close-time codes accepted by apply80; none of them fall in the 0x81..0x8C microphone range that
// apply80 checks first.
constexpr CloseTimeEntry kCloseTimes[] = {
    {0x9C, "not used"}, {0xC1, "1 s"},  {0xC2, "2 s"},  {0xC3, "3 s"}, {0xC4, "5 s"},
    {0xC5, "15 s"},     {0xC6, "30 s"}, {0x98, "60 s"}, {0x9E, "code 0x9E"},
};

const char *closeTimeName(quint8 code)
{
    for (const auto &entry : kCloseTimes)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

// Indexed by camera speed index 0..6: EE values 0x83..0x89 select an index, e.g. 0x86 gives index
// 3 and the text "96 00".
constexpr int kSpeedCodes[] = {12, 24, 48, 96, 192, 38, 57};

// A unit of 0 means unitFromByte rejected the byte, so the raw byte is shown instead.
QString unitText(int unit, quint8 value)
{
    if (unit == 0)
        return QStringLiteral("unit byte %1 (no such unit)").arg(value);
    return QStringLiteral("unit %1").arg(unit);
}

} // namespace

// Out-of-range indexes give 0 instead of reading past the table.
int cameraSpeedCode(int speedIndex)
{
    return speedIndex >= 0 && speedIndex < 7 ? kSpeedCodes[speedIndex] : 0;
}

QString micStateName(MicState state)
{
    switch (state) {
    case MicState::Idle: return QStringLiteral("idle");
    case MicState::Speaking: return QStringLiteral("speaking");
    case MicState::Requesting: return QStringLiteral("requesting");
    case MicState::Next: return QStringLiteral("next");
    }
    return {};
}

QString ballotName(BallotKind kind)
{
    switch (kind) {
    case BallotKind::None: return QStringLiteral("none");
    case BallotKind::VoteOrThreeOne: return QStringLiteral("vote / election one of three");
    case BallotKind::ThreeSeveral: return QStringLiteral("election several of three");
    case BallotKind::FiveOne: return QStringLiteral("election one of five");
    case BallotKind::FiveSeveral: return QStringLiteral("election several of five");
    case BallotKind::Grading: return QStringLiteral("grading");
    case BallotKind::Appraisal: return QStringLiteral("appraisal");
    }
    return {};
}

HostModel::HostModel()
{
    m_online.fill(true);
}

// ---------------------------------------------------------------- the hall

void HostModel::setUnitCount(int count)
{
    // Clamps the count, e.g. 0 becomes 1. When the count shrinks, each unit above the new count is
    // closed and dequeued first, so no speaker or queue entry points past m_unitCount; markNext
    // then re-marks the head of what is left.
    count = qBound(1, count, kMaxUnits);
    for (int unit = count + 1; unit <= m_unitCount; ++unit) {
        close(unit);
        dequeue(unit);
    }
    m_unitCount = count;
    m_settings.expectedCount = count;
    // Hub branch 1 holds the wire byte, not the count: 300 units store 50.
    m_settings.hubBranches[0] = unitByte(count);
    markNext();
}

bool HostModel::isOnline(int unit) const
{
    return validUnit(unit) && m_online[size_t(unit)];
}

void HostModel::setOnline(int unit, bool online)
{
    // Accepts any unit up to kMaxUnits rather than m_unitCount, so a unit's flag survives while
    // the count is smaller.
    if (unit < 1 || unit > kMaxUnits)
        return;
    m_online[size_t(unit)] = online;
    if (!online) {
        // A speaker going off line frees a microphone, so afterRelease lets a last-in-last-out
        // queue move up before the unit is also removed from the queue.
        if (m_speakers.contains(unit)) {
            close(unit);
            afterRelease();
        }
        dequeue(unit);
        markNext();
    }
}

int HostModel::onlineCount() const
{
    int count = 0;
    for (int unit = 1; unit <= m_unitCount; ++unit)
        count += m_online[size_t(unit)] ? 1 : 0;
    return count;
}

int HostModel::unitFromByte(quint8 value) const
{
    // Two units can share a byte (1 and 251); the host takes the lower one.
    if (value < 1 || value > 250)
        return 0;
    // Byte values above 250 and 0 give 0; with 100 units, byte 150 also gives 0, and units 251 and
    // up can never be named by a byte.
    return validUnit(value) ? value : 0;
}

// ---------------------------------------------------------------- sign-in

QString HostModel::signIn(int unit)
{
    // The checks run in this order, and an empty string means success, which callers such as
    // autoStep test with isEmpty.
    if (!validUnit(unit))
        return QStringLiteral("no unit %1").arg(unit);
    if (!m_online[size_t(unit)])
        return QStringLiteral("unit %1 is off line").arg(unit);
    if (!m_signInOpen)
        return QStringLiteral("no sign-in is open");
    m_signed[size_t(unit)] = true;
    return {};
}

bool HostModel::isSignedIn(int unit) const
{
    return validUnit(unit) && m_signed[size_t(unit)];
}

int HostModel::signedInCount() const
{
    int count = 0;
    for (int unit = 1; unit <= m_unitCount; ++unit)
        count += m_signed[size_t(unit)] ? 1 : 0;
    return count;
}

int HostModel::reportedSignedIn() const
{
    // signedInSent stays -1 until an FB pair completes, and sign-in start resets it, so until then
    // the real count is reported.
    return m_settings.signedInSent >= 0 ? m_settings.signedInSent : signedInCount();
}

// ---------------------------------------------------------------- ballots

QString HostModel::pressKey(int unit, int bit, bool several)
{
    if (!validUnit(unit))
        return QStringLiteral("no unit %1").arg(unit);
    if (!m_online[size_t(unit)])
        return QStringLiteral("unit %1 is off line").arg(unit);
    // Callers pass a bit of 0..4 as a key; one bit per key, so grading 75 points sets 0x08.
    auto &mask = m_keys[size_t(unit)];
    const auto key = quint8(1u << bit);
    if (several) {
        // Several-key ballots accumulate keys: pressing candidates 2 and 4 gives 0x02 | 0x08 =
        // 0x0A.
        mask |= key;
        return {};
    }
    // The first key of a unit counts; a second press changes nothing.
    if (mask != 0)
        return QStringLiteral("unit %1 has already pressed").arg(unit);
    mask = key;
    return {};
}

QString HostModel::pressVote(int unit, int choice)
{
    if (m_ballot != BallotKind::VoteOrThreeOne)
        return QStringLiteral("no vote is running");
    if (choice < 1 || choice > 3)
        return QStringLiteral("bad vote key");
    return pressKey(unit, choice - 1, false);
}

QString HostModel::pressCandidate(int unit, int candidate)
{
    int candidates = 0;
    bool several = false;
    // VoteOrThreeOne serves both the vote and the one-of-three election, so the same keys count
    // for either.
    switch (m_ballot) {
    case BallotKind::VoteOrThreeOne: candidates = 3; break;
    case BallotKind::ThreeSeveral: candidates = 3; several = true; break;
    case BallotKind::FiveOne: candidates = 5; break;
    case BallotKind::FiveSeveral: candidates = 5; several = true; break;
    default: return QStringLiteral("no election is running");
    }
    if (candidate < 1 || candidate > candidates)
        return QStringLiteral("candidate must be 1..%1").arg(candidates);
    return pressKey(unit, candidate - 1, several);
}

QString HostModel::pressGrade(int unit, int points)
{
    if (m_ballot != BallotKind::Grading)
        return QStringLiteral("no grading is running");
    // Points map to bits 0..4: 0 to bit 0, 25 to bit 1, up to 100 to bit 4.
    if (points < 0 || points > 100 || points % 25 != 0)
        return QStringLiteral("points must be 0, 25, 50, 75 or 100");
    return pressKey(unit, points / 25, false);
}

QString HostModel::pressAppraisal(int unit, int choice)
{
    if (m_ballot != BallotKind::Appraisal)
        return QStringLiteral("no appraisal is running");
    if (choice < 1 || choice > 3)
        return QStringLiteral("bad appraisal key");
    return pressKey(unit, choice - 1, false);
}

quint8 HostModel::keyMask(int unit) const
{
    return validUnit(unit) ? m_keys[size_t(unit)] : 0;
}

int HostModel::keyCount(int bit) const
{
    int count = 0;
    // Counts every unit up to m_unitCount with the bit set, including units that pressed and then
    // went off line.
    for (int unit = 1; unit <= m_unitCount; ++unit)
        count += (m_keys[size_t(unit)] >> bit) & 1;
    return count;
}

int HostModel::notPressedCount() const
{
    int count = 0;
    for (int unit = 1; unit <= m_unitCount; ++unit)
        count += (m_online[size_t(unit)] && m_keys[size_t(unit)] == 0) ? 1 : 0;
    return count;
}

// ---------------------------------------------------------------- speaking

SpeakMode HostModel::speakMode() const
{
    const ModeEntry *entry = modeByCode(m_settings.modeCode);
    return entry ? entry->mode : SpeakMode::Fifo;
}

MicState HostModel::micState(int unit) const
{
    // A unit is never both speaking and waiting: open removes it from the queue and enqueue
    // refuses speakers.
    if (m_speakers.contains(unit))
        return MicState::Speaking;
    if (m_queue.contains(unit))
        return unit == m_nextUnit ? MicState::Next : MicState::Requesting;
    return MicState::Idle;
}

void HostModel::report(quint8 code, int unit)
{
    // With reporting off, speaking changes leave no trace for the seat map.
    if (!m_settings.reporting)
        return;
    m_reports.append(char(code));
    // Each report is a code and a unit byte: 0xF8 open, 0xF0 idle, 0xC0 requesting, 0xFC next;
    // opening unit 260 appends F8 0A.
    m_reports.append(char(unitByte(unit)));
}

QByteArray HostModel::takeReports()
{
    QByteArray out;
    // Swapping hands out the bytes and leaves m_reports empty for the next batch.
    out.swap(m_reports);
    return out;
}

int HostModel::delegateSpeakerCount() const
{
    int count = 0;
    // Chairman units do not count against the microphone limit.
    for (int unit : m_speakers)
        count += isChair(unit) ? 0 : 1;
    return count;
}

void HostModel::open(int unit)
{
    // Leaving the queue for the floor is reported as speaking only.
    if (m_queue.removeOne(unit) && m_nextUnit == unit)
        m_nextUnit = 0;
    if (m_speakers.contains(unit))
        return;
    m_speakers.append(unit);
    // The last opened unit is the one a camera preset store is filed under.
    m_lastOpened = unit;
    m_camera.atPanorama = false;
    report(0xF8, unit);
}

void HostModel::close(int unit)
{
    // Closing a unit that does not speak reports nothing.
    if (m_speakers.removeOne(unit))
        report(0xF0, unit);
}

void HostModel::enqueue(int unit)
{
    // Keeps the queue free of duplicates and of speakers.
    if (m_queue.contains(unit) || m_speakers.contains(unit))
        return;
    m_queue.append(unit);
    report(0xC0, unit);
}

void HostModel::dequeue(int unit)
{
    if (!m_queue.removeOne(unit))
        return;
    if (m_nextUnit == unit)
        m_nextUnit = 0;
    // Does not mark a new next; callers follow with markNext or afterRelease.
    if (!m_speakers.contains(unit))
        report(0xF0, unit);
}

void HostModel::markNext()
{
    // Keeps m_nextUnit equal to the queue head. With queue [7, 9] and 7 as next, releasing 7
    // leaves [9]; 7 no longer waits so it gets no C0 report, and 9 gets FC.
    const int first = m_queue.isEmpty() ? 0 : m_queue.first();
    if (first == m_nextUnit)
        return;
    // An old next that still waits but is no longer first is repainted as requesting.
    if (m_nextUnit != 0 && m_queue.contains(m_nextUnit))
        report(0xC0, m_nextUnit);
    m_nextUnit = first;
    if (first != 0)
        report(0xFC, first);
}

void HostModel::closeOldestDelegate()
{
    // m_speakers is in opening order, so the first non-chairman is the oldest delegate; with only
    // chairmen speaking nothing closes.
    for (int unit : m_speakers) {
        if (!isChair(unit)) {
            close(unit);
            return;
        }
    }
}

void HostModel::afterRelease()
{
    // In last-in-last-out mode the waiting units move up as microphones free up.
    if (speakMode() == SpeakMode::Lilo) {
        // open removes the head from the queue, so the loop ends: with a limit of 4, three
        // delegates speaking and queue [5, 6], only 5 opens.
        while (!m_queue.isEmpty() && delegateSpeakerCount() < micLimit())
            open(m_queue.first());
    }
    markNext();
}

QString HostModel::pressTalk(int unit)
{
    if (!validUnit(unit))
        return QStringLiteral("no unit %1").arg(unit);
    if (!m_online[size_t(unit)])
        return QStringLiteral("unit %1 is off line").arg(unit);
    if (m_speakers.contains(unit))
        return QStringLiteral("unit %1 already speaks").arg(unit);
    // After a C6 frame the next press only takes the stored number and consumes it; speaking state
    // stays as it was.
    if (m_settings.renumberNext >= 0) {
        const int number = m_settings.renumberNext;
        m_settings.renumberNext = -1;
        return QStringLiteral("unit %1 takes the number %2 (renumbering; nothing else happens)")
            .arg(unit).arg(number);
    }
    // Computed before the chairman test; chairmen open whatever the count.
    const bool full = delegateSpeakerCount() >= micLimit();
    if (isChair(unit)) {
        open(unit);
    } else {
        switch (speakMode()) {
        case SpeakMode::ChairOnly:
            return QStringLiteral("only chairman units may speak");
        case SpeakMode::Request:
            enqueue(unit);
            break;
        case SpeakMode::Open:
            open(unit);
            break;
        case SpeakMode::Fifo:
        case SpeakMode::Auto:
            // First-in-first-out and AUTO make room by closing the oldest delegate, so the press
            // always succeeds.
            if (full)
                closeOldestDelegate();
            open(unit);
            break;
        case SpeakMode::Lilo:
            // Last-in-last-out makes the unit wait; afterRelease opens it when a microphone frees
            // up.
            if (full)
                enqueue(unit);
            else
                open(unit);
            break;
        case SpeakMode::Limit:
            // LIMIT refuses outright, and the unit is not queued.
            if (full)
                return QStringLiteral("%1 microphones are open already").arg(micLimit());
            open(unit);
            break;
        }
    }
    markNext();
    return {};
}

QString HostModel::requestTalk(int unit)
{
    if (!validUnit(unit))
        return QStringLiteral("no unit %1").arg(unit);
    if (!m_online[size_t(unit)])
        return QStringLiteral("unit %1 is off line").arg(unit);
    if (m_speakers.contains(unit))
        return QStringLiteral("unit %1 already speaks").arg(unit);
    // Queues in every speaking mode; a repeated request changes nothing.
    enqueue(unit);
    markNext();
    return {};
}

QString HostModel::releaseTalk(int unit)
{
    // A speaker is closed, a waiting unit leaves the queue, and afterRelease then refills and
    // re-marks.
    if (m_speakers.contains(unit))
        close(unit);
    else if (m_queue.contains(unit))
        dequeue(unit);
    else
        return QStringLiteral("unit %1 neither speaks nor waits").arg(unit);
    afterRelease();
    return {};
}

void HostModel::closeAll(bool chairmenToo)
{
    // The queue is cleared and chairmen are kept without any per-unit report; a single pair stands
    // for all of it.
    const QList<int> speakers = m_speakers;
    m_queue.clear();
    m_nextUnit = 0;
    QList<int> kept;
    for (int unit : speakers)
        if (!chairmenToo && isChair(unit))
            kept.append(unit);
    m_speakers = kept;
    // The seat map repaints everything idle on this pair and then puts the
    // chairmen it knows as speaking back.
    if (m_settings.reporting) {
        m_reports.append(char(0xE0));
        m_reports.append(char(0xF0));
    }
}

void HostModel::resetUnits()
{
    // Closes chairmen too and ends any ballot without a truth record; signed-in flags and the last
    // truth are left as they are.
    closeAll(true);
    m_signInOpen = false;
    m_ballot = BallotKind::None;
    m_keys.fill(0);
    m_settings.renumberNext = -1;
}

// ---------------------------------------------------------------- automatic delegates

QStringList HostModel::autoStep(QRandomGenerator &rng)
{
    QStringList done;
    // bounded(100) gives 0..99, so chance(30) succeeds for 30 of the 100 values.
    auto chance = [&rng](int percent) { return int(rng.bounded(100)) < percent; };
    // Sign-in takes priority over ballots, and ballots over speaking, so one step only acts in one
    // phase.
    if (m_signInOpen) {
        for (int unit = 1; unit <= m_unitCount; ++unit)
            if (m_online[size_t(unit)] && !m_signed[size_t(unit)] && chance(30)
                && signIn(unit).isEmpty())
                done << QStringLiteral("unit %1 signs in").arg(unit);
        return done;
    }
    if (m_ballot != BallotKind::None) {
        for (int unit = 1; unit <= m_unitCount; ++unit) {
            // Units that already pressed are skipped, so in several-key ballots a simulated unit
            // presses one key only.
            if (!m_online[size_t(unit)] || m_keys[size_t(unit)] != 0 || !chance(25))
                continue;
            QString refused;
            QString what;
            switch (m_ballot) {
            case BallotKind::VoteOrThreeOne: {
                const int key = 1 + int(rng.bounded(3));
                refused = pressVote(unit, key);
                what = QStringLiteral("key %1").arg(key);
                break;
            }
            case BallotKind::ThreeSeveral:
            case BallotKind::FiveOne:
            case BallotKind::FiveSeveral: {
                // Five-candidate ballots pick 1..5, the three-candidate one 1..3.
                const int top = m_ballot == BallotKind::ThreeSeveral ? 3 : 5;
                const int candidate = 1 + int(rng.bounded(top));
                refused = pressCandidate(unit, candidate);
                what = QStringLiteral("candidate %1").arg(candidate);
                break;
            }
            case BallotKind::Grading: {
                // 0..4 times 25 gives one of the five valid grades.
                const int points = 25 * int(rng.bounded(5));
                refused = pressGrade(unit, points);
                what = QStringLiteral("%1 points").arg(points);
                break;
            }
            case BallotKind::Appraisal: {
                const int key = 1 + int(rng.bounded(3));
                refused = pressAppraisal(unit, key);
                what = QStringLiteral("key %1").arg(key);
                break;
            }
            case BallotKind::None: break;
            }
            if (refused.isEmpty())
                done << QStringLiteral("unit %1 presses %2").arg(unit).arg(what);
        }
        return done;
    }
    // Between sign-in and ballots a delegate now and then asks to speak or stops.
    if (chance(15)) {
        // Assumes m_unitCount is at least 1, which setUnitCount keeps. An off-line unit makes
        // pressTalk fail, so nothing is logged for it.
        const int unit = 1 + int(rng.bounded(m_unitCount));
        if (micState(unit) == MicState::Idle) {
            if (pressTalk(unit).isEmpty())
                done << QStringLiteral("unit %1 presses its microphone button").arg(unit);
        } else if (releaseTalk(unit).isEmpty()) {
            done << QStringLiteral("unit %1 releases").arg(unit);
        }
    }
    return done;
}

// ---------------------------------------------------------------- frames

int HostModel::setUnitCountFromByte(quint8 value)
{
    // The byte names several counts (50 and 300); the host keeps the one
    // nearest to the count it already has.
    int best = value;
    // Candidates step by 250 up to kMaxUnits. With 280 units and byte 50, 50 is 230 away and 300
    // is 20 away, so 300 wins; a tie keeps the lower count.
    for (int count = value; count <= kMaxUnits; count += 250)
        if (qAbs(count - m_unitCount) < qAbs(best - m_unitCount))
            best = count;
    // setUnitCount overwrites the expected count, so it is saved and put back.
    const int expected = m_settings.expectedCount;
    setUnitCount(best);
    m_settings.expectedCount = expected;
    m_settings.hubBranches[0] = value;
    return best;
}

FrameEffect HostModel::apply(const Frame &frame, qint64 nowMs)
{
    const quint8 c = frame.command;
    const quint8 v = frame.value;
    // nowMs reaches only the two-part count decoders.
    switch (c) {
    case 0xF0: return applyF0(v);
    case 0xF8: return applyF8(v);
    case 0xE0: return applyE0(v);
    case 0x80: return apply80(v);
    case 0xE6:
    case 0xEE:
    case 0xC9: return applyCamera(c, v);
    case 0xCE: {
        const int unit = unitFromByte(v);
        // Opens regardless of speaking mode or microphone limit; unknown or off-line units are
        // skipped.
        if (unit == 0 || !m_online[size_t(unit)])
            return {QStringLiteral("open %1: not done").arg(unitText(unit, v))};
        open(unit);
        markNext();
        return {QStringLiteral("open %1").arg(unitText(unit, v))};
    }
    case 0xCC: {
        if (v == 0xFB) {
            closeAll(false);
            return {QStringLiteral("close all units")};
        }
        const int unit = unitFromByte(v);
        // Goes through releaseTalk so a waiting unit leaves the queue and the queue moves up.
        if (unit != 0 && micState(unit) != MicState::Idle)
            releaseTalk(unit);
        return {QStringLiteral("close %1").arg(unitText(unit, v))};
    }
    case 0xC0: {
        if (v < 1 || v > 250)
            return {QStringLiteral("unit count byte %1 ignored").arg(v)};
        const int count = setUnitCountFromByte(v);
        return {QStringLiteral("unit count %1 (hub branch 1: %2)").arg(count).arg(v)};
    }
    case 0xBF:
    case 0xBE:
    case 0xBD: {
        // BF gives branch 2, BE 3, BD 4; branch 1 is set by C0.
        const int branch = 0xC0 - c + 1;
        m_settings.hubBranches[size_t(branch - 1)] = v;
        return {QStringLiteral("hub branch %1: %2 units").arg(branch).arg(v)};
    }
    case 0xC6:
        // The byte is stored as it stands except 250, which is stored as 0.
        m_settings.renumberNext = v == 250 ? 0 : v;
        return {QStringLiteral("next unit pressed gets number byte %1").arg(v)};
    case 0xFE:
        m_settings.autoCloseTime = v;
        // 0xFC means off; every other byte is taken as minutes.
        return {v == 0xFC ? QStringLiteral("automatic close off")
                          : QStringLiteral("automatic close after %1 min").arg(v)};
    case 0xF2: {
        struct Band { int start; int *level; const char *name; };
        const Band bands[] = {
            {1, &m_settings.volume, "main volume"}, {51, &m_settings.treble, "treble"},
            {101, &m_settings.middle, "middle"},    {151, &m_settings.bass, "bass"},
            {201, &m_settings.phone, "headphone volume"},
        };
        for (const Band &band : bands) {
            // Each band spans 21 bytes mapped to steps 0..20: byte 60 is treble step 9; bytes
            // between bands, such as 22..50, match none.
            if (v >= band.start && v <= band.start + 20) {
                *band.level = v - band.start;
                return {QStringLiteral("%1 step %2").arg(QLatin1String(band.name)).arg(v - band.start)};
            }
        }
        return {QStringLiteral("level value %1 outside every band").arg(v)};
    }
    case 0xE4:
        if (v >= 1 && v <= 21) {
            // Bytes 1..21 map to steps 0..20.
            m_settings.lineIn = v - 1;
            return {QStringLiteral("line input step %1").arg(v - 1)};
        }
        return {QStringLiteral("line input value %1 out of range").arg(v)};
    case 0xFC:
    case 0xFB: {
        const bool expected = c == 0xFC;
        // Each count has its own decoder, so a high part of one is never completed by a low part
        // of the other.
        auto &decoder = expected ? m_expectedDecoder : m_signedDecoder;
        const char *what = expected ? "must-come count" : "signed-in count";
        const auto count = decoder.feed(v, nowMs);
        if (!count)
            return {QStringLiteral("%1, high part %2").arg(QLatin1String(what)).arg(v)};
        if (expected)
            m_settings.expectedCount = *count;
        else
            m_settings.signedInSent = *count;
        return {QStringLiteral("%1 = %2").arg(QLatin1String(what)).arg(*count)};
    }
    default:
        return {QStringLiteral("unknown command")};
    }
}

FrameEffect HostModel::applyF0(quint8 v)
{
    // Fixed values are checked first, then mode codes, then 2..100 as a voice level; the three
    // sets do not overlap.
    switch (v) {
    case 0xC0: return {QStringLiteral("hello"), ReplyKind::Hello};
    case 0xE0: return {QStringLiteral("line check"), ReplyKind::LineCheck};
    case 0xF0:
        m_signInOpen = true;
        // A fresh sign-in forgets earlier sign-ins and any count the program sent; "sign-in again"
        // reopens without clearing.
        m_signed.fill(false);
        m_settings.signedInSent = -1;
        return {QStringLiteral("sign-in start")};
    case 0xF8:
        m_signInOpen = false;
        return {QStringLiteral("sign-in end"), ReplyKind::SignIn};
    case 0xFC:
        m_signInOpen = true;
        return {QStringLiteral("sign-in again")};
    case 0xF2:
        m_settings.speakWithoutSignIn = true;
        return {QStringLiteral("speaking without sign-in")};
    case 0x8C: m_settings.toneCode = v; return {QStringLiteral("chairman tone on")};
    case 0x86: m_settings.toneCode = v; return {QStringLiteral("chairman tone off")};
    case 0xE3: m_settings.voiceActivation = true; return {QStringLiteral("voice activation on")};
    case 0xE4: m_settings.voiceActivation = false; return {QStringLiteral("voice activation off")};
    case 0x8F: m_settings.cardReader = true; return {QStringLiteral("card reader on")};
    case 0x80: m_settings.cardReader = false; return {QStringLiteral("card reader off")};
    default: break;
    }
    if (const ModeEntry *entry = modeByCode(v)) {
        m_settings.modeCode = v;
        // Re-marks the queue head; the existing speakers and queue stay as they are.
        markNext();
        return {QStringLiteral("speaking mode %1").arg(QLatin1String(entry->name))};
    }
    if (v >= 2 && v <= 100) {
        m_settings.voiceLevel = v;
        return {QStringLiteral("voice activation level %1").arg(v)};
    }
    return {QStringLiteral("unknown F0 value")};
}

FrameEffect HostModel::applyF8(quint8 v)
{
    switch (v) {
    case 0xE0:
        resetUnits();
        return {QStringLiteral("unit reset")};
    case 0xF0:
        // Starting clears every unit's keys so earlier presses do not count.
        m_ballot = BallotKind::VoteOrThreeOne;
        m_keys.fill(0);
        return {QStringLiteral("vote / election 3-1 start")};
    case 0xF8:
        // noteStop records the counts and ends the ballot; the reply kinds tell the caller which
        // answer to send.
        noteStop(BallotKind::VoteOrThreeOne);
        return {QStringLiteral("vote / election 3-1 stop"), ReplyKind::VoteCounts};
    case 0xF1:
        return {QStringLiteral("vote refresh"), ReplyKind::PerUnit};
    case 0xF3:
        m_ballot = BallotKind::Appraisal;
        m_keys.fill(0);
        return {QStringLiteral("appraisal start")};
    case 0xF4:
        noteStop(BallotKind::Appraisal);
        return {QStringLiteral("appraisal stop"), ReplyKind::PerUnit};
    case 0xF5:
        return {QStringLiteral("appraisal refresh"), ReplyKind::PerUnit};
    default:
        return {QStringLiteral("unknown F8 value")};
    }
}

FrameEffect HostModel::applyE0(quint8 v)
{
    // Starting a ballot while another runs discards the running one's keys with no truth record.
    auto start = [this](BallotKind kind) {
        m_ballot = kind;
        m_keys.fill(0);
    };
    switch (v) {
    case 0xE2: return {QStringLiteral("version query"), ReplyKind::Version};
    case 0xE0: return {QStringLiteral("host state query"), ReplyKind::State};
    case 0xE1: return {QStringLiteral("camera read-back"), ReplyKind::CameraReadBack};
    case 0xCE: start(BallotKind::ThreeSeveral); return {QStringLiteral("election 3-3 start")};
    case 0xCC: noteStop(BallotKind::ThreeSeveral); return {QStringLiteral("election 3-3 stop"), ReplyKind::ThreeCounts};
    case 0xC0: start(BallotKind::FiveOne); return {QStringLiteral("election 5-1 start")};
    case 0xFC: noteStop(BallotKind::FiveOne); return {QStringLiteral("election 5-1 stop"), ReplyKind::FiveCounts};
    case 0xFE: start(BallotKind::FiveSeveral); return {QStringLiteral("election 5-5 start")};
    case 0xE6: noteStop(BallotKind::FiveSeveral); return {QStringLiteral("election 5-5 stop"), ReplyKind::FiveCounts};
    case 0xF0: start(BallotKind::Grading); return {QStringLiteral("grading start")};
    case 0xF8: noteStop(BallotKind::Grading); return {QStringLiteral("grading stop"), ReplyKind::Grading};
    default: return {QStringLiteral("unknown E0 value")};
    }
}

FrameEffect HostModel::apply80(quint8 v)
{
    // 0x81..0x8C give 1 to 12 microphones; afterRelease then lets waiting units take any room the
    // new setting gives.
    if (v >= 0x81 && v <= 0x8C) {
        m_settings.micCode = v;
        afterRelease();
        return {QStringLiteral("%1 microphones at once").arg(v - 0x80)};
    }
    if (const char *name = closeTimeName(v)) {
        m_settings.closeTimeCode = v;
        return {QStringLiteral("close time %1").arg(QLatin1String(name))};
    }
    if (v >= 0x31 && v <= 0x3F) {
        // The low nibble is the count, 1..15.
        m_settings.chairmanCount = v & 0x0F;
        return {QStringLiteral("%1 chairman units").arg(v & 0x0F)};
    }
    switch (v) {
    case 0x0A: m_settings.displays = true; return {QStringLiteral("unit displays on")};
    case 0x0B: m_settings.displays = false; return {QStringLiteral("unit displays off")};
    case 0xF8: m_settings.reporting = true; return {QStringLiteral("seat-map reports on")};
    case 0xF0: m_settings.reporting = false; return {QStringLiteral("seat-map reports off")};
    default: return {QStringLiteral("unknown 80 value")};
    }
}

void HostModel::setCamera(int selected, int type, int speedIndex)
{
    m_camera.selected = selected;
    m_camera.type = type;
    m_camera.speedIndex = speedIndex;
}

FrameEffect HostModel::applyCamera(quint8 c, quint8 v)
{
    CameraState &cam = m_camera;
    if (c == 0xC9) {
        // The unit byte is stored raw, not turned into a unit number.
        cam.panoramaUnit = v;
        return {QStringLiteral("panorama point for %1").arg(v)};
    }
    if (c == 0xEE) {
        if (v >= 0x8A && v <= 0x8E) {
            // 0x8A..0x8E give types 1..5, shown as A..E.
            cam.type = v - 0x8A + 1;
            return {QStringLiteral("camera type %1").arg(QChar('A' + cam.type - 1))};
        }
        if (v >= 0x83 && v <= 0x89) {
            cam.speedIndex = v - 0x83;
            return {QStringLiteral("camera line speed %1 00").arg(kSpeedCodes[cam.speedIndex])};
        }
        return {QStringLiteral("unknown EE value")};
    }
    // Values 1..8 are camera numbers; every other value is a motion or preset command.
    if (v >= 1 && v <= 8) {
        cam.selected = v;
        return {QStringLiteral("select camera %1").arg(v)};
    }
    // position is a counter that each movement step increments; presets and the panorama store its
    // value, and any movement leaves the panorama.
    auto move = [&cam](const char *what) {
        cam.motion = QLatin1String(what);
        cam.atPanorama = false;
        ++cam.position;
        return FrameEffect{QStringLiteral("camera %1").arg(QLatin1String(what))};
    };
    switch (v) {
    case 0xCC: return move("up");
    case 0xC6: return move("down");
    case 0x9E: return move("left");
    case 0x9C: return move("right");
    case 0xF8: return move("zoom in");
    case 0xC0: return move("zoom out");
    case 0xFC: return move("iris open");
    case 0xFE: return move("iris close");
    case 0xCF: cam.motion.clear(); return {QStringLiteral("camera stop")};
    // Motion speed stays within 1..8.
    case 0xE6: cam.motionSpeed = qMin(8, cam.motionSpeed + 1); return {QStringLiteral("camera speed up")};
    case 0xCE: cam.motionSpeed = qMax(1, cam.motionSpeed - 1); return {QStringLiteral("camera speed down")};
    case 0xF0:
        // The preset belongs to the unit whose microphone was opened last.
        if (m_lastOpened == 0)
            return {QStringLiteral("store preset: no unit open, nothing stored")};
        // A later store for the same unit overwrites its preset.
        cam.presets[m_lastOpened] = cam.position;
        return {QStringLiteral("store preset for unit %1").arg(m_lastOpened)};
    case 0xE4: ++cam.maintenanceStores; return {QStringLiteral("store preset (maintenance)")};
    case 0xF2: cam.presets.clear(); return {QStringLiteral("clear presets")};
    case 0xF6: cam.panoramaPosition = cam.position; return {QStringLiteral("store panorama")};
    // Recall only sets the flag; position keeps its value.
    case 0xF5: cam.atPanorama = true; return {QStringLiteral("recall panorama")};
    default: return {QStringLiteral("unknown E6 value")};
    }
}

// ---------------------------------------------------------------- truth

void HostModel::noteStop(BallotKind kind)
{
    BallotTruth t;
    // Truths are numbered from 1 upward.
    t.number = (m_lastTruth ? m_lastTruth->number : 0) + 1;
    t.kind = kind;
    // Counts are taken even when a different ballot or none was running, and the running ballot
    // ends either way.
    t.wasOpen = m_ballot == kind;
    for (int bit = 0; bit < 5; ++bit)
        t.keys[size_t(bit)] = keyCount(bit);
    t.noKey = notPressedCount();
    t.signedIn = signedInCount();
    if (kind == BallotKind::Grading)
        t.points = 25 * t.keys[1] + 50 * t.keys[2] + 75 * t.keys[3] + 100 * t.keys[4];
    m_lastTruth = t;
    // Makes the new truth available to exactly one takeTruth call.
    m_truthTaken = false;
    m_ballot = BallotKind::None;
}

std::optional<BallotTruth> HostModel::takeTruth()
{
    // A second call after the same stop returns nullopt until another stop records a truth.
    if (m_truthTaken)
        return std::nullopt;
    m_truthTaken = true;
    return m_lastTruth;
}

QString BallotTruth::text() const
{
    return QStringLiteral("truth #%1 %2: keys %3 %4 %5 %6 %7, no key %8, signed in %9, points %10%11")
        .arg(number).arg(ballotName(kind))
        .arg(keys[0]).arg(keys[1]).arg(keys[2]).arg(keys[3]).arg(keys[4])
        .arg(noKey).arg(signedIn).arg(points)
        .arg(wasOpen ? QString() : QStringLiteral(" (not running)"));
}

// ---------------------------------------------------------------- show

QString HostModel::describe() const
{
    QStringList out;
    const HostSettings &s = m_settings;
    QStringList offline;
    for (int unit = 1; unit <= m_unitCount; ++unit)
        if (!m_online[size_t(unit)])
            offline << QString::number(unit);
    out << QStringLiteral("units %1, on line %2, off line: %3")
               .arg(m_unitCount).arg(onlineCount()).arg(offline.isEmpty() ? QStringLiteral("none") : offline.join(','));
    out << QStringLiteral("sign-in %1, signed in %2, expected %3, signed-in count sent %4, speak without sign-in %5")
               .arg(m_signInOpen ? "open" : "closed").arg(signedInCount()).arg(s.expectedCount)
               .arg(s.signedInSent).arg(s.speakWithoutSignIn ? "yes" : "no");
    out << QStringLiteral("ballot: %1, not pressed %2, keys %3 %4 %5 %6 %7")
               .arg(ballotName(m_ballot)).arg(notPressedCount())
               .arg(keyCount(0)).arg(keyCount(1)).arg(keyCount(2)).arg(keyCount(3)).arg(keyCount(4));
    out << (m_lastTruth ? QStringLiteral("last ") + m_lastTruth->text() : QStringLiteral("last truth: none"));
    const ModeEntry *mode = modeByCode(s.modeCode);
    QStringList speakers;
    for (int unit : m_speakers)
        speakers << QString::number(unit);
    QStringList queue;
    for (int unit : m_queue)
        queue << QString::number(unit) + (unit == m_nextUnit ? QStringLiteral("(next)") : QString());
    out << QStringLiteral("mode %1, %2 microphones, chairmen %3, speaking: %4, waiting: %5, reports %6")
               .arg(mode ? QLatin1String(mode->name) : QLatin1String("?")).arg(micLimit())
               .arg(s.chairmanCount).arg(speakers.join(',')).arg(queue.join(','))
               .arg(s.reporting ? "on" : "off");
    out << QStringLiteral("close time 0x%1, automatic close %2, tone %3, voice %4 level %5, card %6, displays %7, renumber %8")
               .arg(s.closeTimeCode, 2, 16, QChar('0')).arg(s.autoCloseTime)
               .arg(s.toneCode == 0x8C ? "on" : "off").arg(s.voiceActivation ? "on" : "off")
               .arg(s.voiceLevel).arg(s.cardReader ? "on" : "off").arg(s.displays ? "on" : "off")
               .arg(s.renumberNext);
    out << QStringLiteral("levels (steps): volume %1, treble %2, middle %3, bass %4, headphone %5, line %6")
               .arg(s.volume).arg(s.treble).arg(s.middle).arg(s.bass).arg(s.phone).arg(s.lineIn);
    out << QStringLiteral("hub branches %1 %2 %3 %4")
               .arg(s.hubBranches[0]).arg(s.hubBranches[1]).arg(s.hubBranches[2]).arg(s.hubBranches[3]);
    QStringList presets;
    // Only the units that have presets are listed, not their positions.
    for (auto it = m_camera.presets.cbegin(); it != m_camera.presets.cend(); ++it)
        presets << QString::number(it.key());
    out << QStringLiteral("camera %1 type %2 speed %3, motion '%4', presets: %5, panorama unit %6%7")
               .arg(m_camera.selected).arg(QChar('A' + m_camera.type - 1))
               .arg(kSpeedCodes[m_camera.speedIndex]).arg(m_camera.motion)
               .arg(presets.join(',')).arg(m_camera.panoramaUnit)
               .arg(m_camera.atPanorama ? QStringLiteral(" (at panorama)") : QString());
    return out.join('\n');
}

} // namespace hostsim
