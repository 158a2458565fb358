/*
 * Window-free rules of the conference control page. They parse the operator's numbers, turn a
 * close time or a level bar position into the frame the host gets, and check the hub branch
 * counts. They also hold the fixed table of automatic setup steps, which a caller looks up one
 * tick at a time.
 */
#include "control/SpeakingRules.h"

#include "base/Convert.h"
#include "link/Commands.h"

std::optional<int> NumberInRange(const QString &text, int min, int max)
{
    // The text is trimmed before parsing, so " 12 " with range 1..250 gives 12, while "0", "251"
    // or "12a" give empty.
    int n = 0;
    if (!TryStrToInt(text.trimmed(), &n) || n < min || n > max)
        return std::nullopt;
    return n;
}

quint8 AutoCloseValue(int minutes)
{
    // Only zero is remapped: 15 goes out as 15, and 0 goes out as the off value from the command
    // table.
    return minutes == 0 ? Cmd::AutoCloseOffValue : quint8(minutes);
}

CommandPair LevelFrame(Level level, int position)
{
    // Each bar picks its command builder and passes the slider position; line input and the voice
    // level have builders of their own instead of a start-offset pair.
    switch (level) {
    case Level::Treble: return Cmd::AudioLevelPair(Cmd::TrebleStart, position);
    case Level::Mediant: return Cmd::AudioLevelPair(Cmd::MiddleStart, position);
    case Level::Bass: return Cmd::AudioLevelPair(Cmd::BassStart, position);
    case Level::LineIn: return Cmd::LineInputLevel(position);
    case Level::Phone: return Cmd::AudioLevelPair(Cmd::HeadphoneStart, position);
    case Level::Volume: return Cmd::AudioLevelPair(Cmd::MainVolumeStart, position);
    case Level::AutoLeve: return Cmd::VoiceLevel(position);
    }
    // Reached only for a value outside the enumeration, which gives an empty pair.
    return {};
}

std::optional<int> HubTotal(const QStringList &fields)
{
    // Blank fields are skipped, so {"3", "", "4", ""} totals 7, while a field such as "x" makes
    // the whole result empty at once.
    int total = 0;
    for (const QString &f : fields) {
        if (f.isEmpty())
            continue;
        int n = 0;
        if (!TryStrToInt(f, &n))
            return std::nullopt;
        total += n;
    }
    return total;
}

int HubCountsError(const QStringList &fields)
{
    // The checks run in this order, so a blank field gives 5 even when another field is not a
    // number or out of range; likewise 6 wins over 7.
    for (const QString &f : fields)
        if (f.isEmpty())
            return 5;
    QList<int> counts;
    for (const QString &f : fields) {
        int n = 0;
        if (!TryStrToInt(f, &n))
            return -1;
        counts << n;
    }
    for (int n : counts)
        if (n < 1)
            return 6;
    for (int n : counts)
        if (n > 250)
            return 7;
    return 0;
}

const std::array<SetupStep, 17> &AutoSetupSteps()
{
    using S = SetupStep;
    // Steps sit on odd ticks 1..33, step k at tick 2k-1, leaving an idle tick between frames; each
    // text is the built-in caption shown when the language file has no entry for it.
    static const std::array<SetupStep, 17> steps{{
        {1, "步骤1: 系统复位", S::Frame, Cmd::UnitReset, Level::Treble, 0},
        {3, "步骤2: 设置系统人数=35", S::Frame, {Cmd::UnitCount, 35}, Level::Treble, 0},
        {5, "步骤3: 设为自动模式", S::Frame, Cmd::SpeakingMode(6), Level::Treble, 0},
        {7, "步骤4: 设置自动时间15分", S::Frame, Cmd::AutoClose(15), Level::Treble, 0},
        {9, "步骤5: 设为先进先出", S::StoreModeThenFrame, Cmd::SpeakingMode(0), Level::Treble, 0},
        {11, "步骤6: 设发言人数=3", S::Frame, Cmd::Microphones(3), Level::Treble, 0},
        {13, "步骤7: 静音时间为30秒", S::Frame, Cmd::MuteTime(7), Level::Treble, 0},
        {15, "步骤8: 禁用静音时间", S::Frame, Cmd::MuteTime(0), Level::Treble, 0},
        {17, "步骤9: 设置主席数量=1", S::Frame, Cmd::ChairmanCount(0), Level::Treble, 0},
        {19, "步骤10: 禁用主席提示音", S::Frame, Cmd::ToneOff, Level::Treble, 0},
        {21, "步骤11: 禁用IC卡", S::Frame, Cmd::CardOff, Level::Treble, 0},
        {23, "步骤12: 设置高音", S::Bar, {}, Level::Treble, 33},
        {25, "步骤13: 设置中音", S::Bar, {}, Level::Mediant, 35},
        {27, "步骤14: 设置低音", S::Bar, {}, Level::Bass, 37},
        {29, "步骤15: 设置线路输入", S::Bar, {}, Level::LineIn, 35},
        {31, "步骤16: 设置耳机音量", S::Bar, {}, Level::Phone, 20},
        {33, "步骤17: 设置系统音量", S::Bar, {}, Level::Volume, 35},
    }};
    return steps;
}

const SetupStep *AutoSetupStep(int tick)
{
    // A linear search over the 17 steps: even ticks and ticks past 33 find none.
    for (const SetupStep &s : AutoSetupSteps())
        if (s.tick == tick)
            return &s;
    return nullptr;
}
