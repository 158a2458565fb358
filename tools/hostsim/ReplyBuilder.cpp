/*
 * Turns the model's state into the raw bytes of each host reply; build picks the encoder by
 * ReplyKind, and the counting replies take their numbers from keyCount and notPressedCount. Counts
 * beyond one byte are split into a low part modulo 250 and a four-bit high part, packed two to a
 * byte in fixed slots. Slots that no encoder sets stay zero.
 */
#include "ReplyBuilder.h"

namespace hostsim::ReplyBuilder {

namespace {

// Splits a count as high*250 + low: 260 gives low 10 and high 1, and 500 gives low 0 and high 2.
// The high part keeps only four bits, so counts from 4000 upward wrap.
quint8 low(int count) { return quint8(count % 250); }
quint8 high(int count) { return quint8((count / 250) & 0x0F); }

} // namespace

QByteArray hello(const HostIdentity &identity)
{
    QByteArray out;
    out.append(char(identity.ident0));
    out.append(char(identity.ident1));
    out.append(char(identity.hostType));
    return out;
}

QByteArray version(const HostIdentity &identity)
{
    QByteArray out;
    for (quint8 b : identity.version)
        out.append(char(b));
    return out;
}

QByteArray lineCheck(const HostModel &model)
{
    QByteArray out;
    // One byte per unit in unit order: 0 for an off-line unit, otherwise the unit's byte from
    // unitByte.
    for (int unit = 1; unit <= model.unitCount(); ++unit)
        out.append(char(model.isOnline(unit) ? unitByte(unit) : 0));
    return out;
}

QByteArray signIn(const HostModel &model)
{
    QByteArray out;
    for (int unit = 1; unit <= model.unitCount(); ++unit)
        out.append(char(model.isSignedIn(unit) ? unitByte(unit) : 0));
    return out;
}

QByteArray voteCounts(int yes, int no, int abstain, int notPressed)
{
    QByteArray out(8, '\0');
    out[0] = char(low(yes));
    out[1] = char(low(no));
    out[2] = char(low(abstain));
    out[3] = char(low(notPressed));
    // high(yes) fills byte 5, no and abstain share byte 6 as upper and lower nibble, and
    // not-pressed takes the upper nibble of byte 7; byte 4 stays zero.
    out[5] = char(high(yes));
    out[6] = char((high(no) << 4) | high(abstain));
    out[7] = char(high(notPressed) << 4);
    return out;
}

QByteArray threeCounts(const std::array<int, 3> &c)
{
    QByteArray out(8, '\0');
    for (size_t i = 0; i < 3; ++i)
        out[qsizetype(i)] = char(low(c[i]));
    out[5] = char(high(c[0]));
    out[6] = char((high(c[1]) << 4) | high(c[2]));
    return out;
}

QByteArray fiveCounts(const std::array<int, 5> &c)
{
    // Bytes 5, 6 and 10 stay zero, and the five high parts follow in bytes 7 to 9.
    QByteArray out(11, '\0');
    for (size_t i = 0; i < 5; ++i)
        out[qsizetype(i)] = char(low(c[i]));
    out[7] = char(high(c[0]));
    out[8] = char((high(c[1]) << 4) | high(c[2]));
    out[9] = char((high(c[3]) << 4) | high(c[4]));
    return out;
}

QByteArray grading(const std::array<int, 5> &counts)
{
    QByteArray out;
    // There are no high parts here: each count is one byte, capped at 255.
    for (int count : counts)
        out.append(char(qMin(count, 255)));
    return out;
}

QByteArray perUnit(const HostModel &model)
{
    QByteArray out;
    for (int unit = 1; unit <= model.unitCount(); ++unit) {
        const quint8 mask = model.keyMask(unit);
        // Key bit 0x01 wins over 0x02, and 0x02 wins over 0x04; an on-line unit holding none of
        // these gets a code of its own.
        quint8 b = 0x00;
        if (!model.isOnline(unit))
            b = 0x00;
        else if (mask & 0x01)
            b = 0x3C;
        else if (mask & 0x02)
            b = 0x38;
        else if (mask & 0x04)
            b = 0x1C;
        else
            b = 0x3E;
        out.append(char(b));
    }
    return out;
}

QByteArray state(const HostModel &model)
{
    const HostSettings &s = model.settings();
    const int total = model.unitCount();
    const int expected = s.expectedCount;
    const int signedIn = model.reportedSignedIn();
    // Level steps 0..20 are sent as positions twice as large, clamped to 0..40: step 10 gives 20,
    // and step 25 gives 40.
    auto position = [](int step) { return char(qBound(0, step * 2, 40)); };

    QByteArray out(35, '\0');
    out[0] = char(low(total));
    out[1] = char(low(expected));
    out[3] = char(s.modeCode);
    out[4] = char(s.micCode);
    out[6] = char(s.toneCode);
    out[7] = char(s.autoCloseTime);
    out[8] = char(s.closeTimeCode);
    out[9] = position(s.treble);
    out[10] = position(s.middle);
    out[11] = position(s.bass);
    out[12] = position(s.lineIn);
    out[13] = position(s.phone);
    out[14] = position(s.volume);
    // Sent as 0x30 plus the count, so one chairman gives 0x31.
    out[15] = char(0x30 + s.chairmanCount);
    // For example, 300 units and 40 expected give byte 0 = 50, byte 1 = 40 and byte 18 = 0x01.
    out[18] = char((high(expected) << 4) | high(total));
    out[19] = char(low(signedIn));
    out[28] = char(high(signedIn));
    for (size_t i = 0; i < 4; ++i)
        out[qsizetype(31 + i)] = char(s.hubBranches[i]);
    return out;
}

QByteArray cameraReadBack(const HostModel &model)
{
    const CameraState &cam = model.camera();
    QByteArray out;
    out.append(char(cam.selected));
    out.append(char(cam.type));
    // The speed index is sent as its read-back code, not as the index itself.
    out.append(char(cameraSpeedCode(cam.speedIndex)));
    return out;
}

QByteArray build(ReplyKind kind, const HostModel &model)
{
    switch (kind) {
    case ReplyKind::None: return {};
    case ReplyKind::Hello: return hello(model.identity());
    case ReplyKind::Version: return version(model.identity());
    case ReplyKind::LineCheck: return lineCheck(model);
    case ReplyKind::SignIn: return signIn(model);
    case ReplyKind::VoteCounts:
        // The three vote counts are the units holding key bits 0, 1 and 2, followed by the on-line
        // units that pressed nothing.
        return voteCounts(model.keyCount(0), model.keyCount(1), model.keyCount(2),
                          model.notPressedCount());
    case ReplyKind::ThreeCounts:
        return threeCounts({model.keyCount(0), model.keyCount(1), model.keyCount(2)});
    case ReplyKind::FiveCounts:
        return fiveCounts({model.keyCount(0), model.keyCount(1), model.keyCount(2),
                           model.keyCount(3), model.keyCount(4)});
    case ReplyKind::Grading:
        return grading({model.keyCount(0), model.keyCount(1), model.keyCount(2),
                        model.keyCount(3), model.keyCount(4)});
    case ReplyKind::PerUnit: return perUnit(model);
    case ReplyKind::State: return state(model);
    case ReplyKind::CameraReadBack: return cameraReadBack(model);
    }
    return {};
}

} // namespace hostsim::ReplyBuilder
