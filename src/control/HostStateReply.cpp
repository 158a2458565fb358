/*
 * Fills a HostStateReply from one state reply chunk, setting a field only when its byte lies
 * within the carried length and holds an accepted value. A length of 19 or more marks the long
 * form, whose counts add a nibble of byte 18 or 28 as 250s. A length of 10 or more carries the
 * levels.
 */
#include "control/HostStateReply.h"

#include "link/Commands.h"

HostStateReply ReadHostStateReply(const QByteArray &buffer, int length)
{
    HostStateReply r;
    const int n = qBound(0, length, int(buffer.size()));
    const auto has = [n](int index) { return index < n; };
    const auto at = [&buffer](int index) { return quint8(buffer.at(index)); };
    // Low byte plus a nibble of 250s.
    const auto count = [&at](int low, int nibble) { return at(low) + nibble * 250; };

    r.longForm = n >= HostStateReply::LongFormLength;
    if (has(0))
        r.total = r.longForm ? count(0, at(18) & 0x0F) : at(0);
    if (r.longForm) {
        // Byte 18 is always present here, since the long form needs 19 bytes.
        r.expected = count(1, at(18) >> 4);
        if (has(28))
            r.signedIn = count(19, at(28) & 0x0F);
    }
    if (has(3))
        r.modeEntry = EntryOfCode(Cmd::SpeakingModeValues, at(3));
    // Codes from 0x81 map to entries from 0: 0x83 gives entry 2.
    if (has(4) && at(4) >= 0x81 && at(4) <= 0x80 + Cmd::MaxMicrophones)
        r.micEntry = at(4) - 0x81;
    if (has(6) && (at(6) == Cmd::ToneOn.value || at(6) == Cmd::ToneOff.value))
        r.chairmanTone = at(6) == Cmd::ToneOn.value;
    if (has(7))
        r.autoCloseTime = at(7) <= 250 ? at(7) : 0;
    if (has(8))
        r.closeTimeEntry = EntryOfCode(Cmd::MuteTimeValues, at(8));

    r.levelsCarried = n >= HostStateReply::LevelsLength;
    if (r.levelsCarried) {
        for (int i = 0; i < HostStateReply::LevelCount; ++i)
            if (has(9 + i) && at(9 + i) <= 40)
                r.levels[size_t(i)] = at(9 + i);
        r.chairmanCarried = has(15);
        // A code of 0x35 gives a count of 5.
        if (r.chairmanCarried && at(15) >= 0x31 && at(15) <= 0x3F)
            r.chairmanCount = at(15) & 0x0F;
    }
    if (r.longForm)
        for (int i = 0; i < HostStateReply::HubCount; ++i)
            if (has(31 + i))
                r.hubs[size_t(i)] = at(31 + i);
    return r;
}
