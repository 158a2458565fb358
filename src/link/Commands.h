#pragma once

#include "link/HostFrame.h"

#include <QString>
#include <array>

// Every (command, value) pair the program sends to the host. Code elsewhere
// names a pair from here and never writes a raw byte pair; the contract test
// pins each one to its bytes.
namespace Cmd {

// ---- Link and queries -------------------------------------------------------
inline constexpr CommandPair Hello{0xF0, 0xC0};
inline constexpr CommandPair VersionQuery{0xE0, 0xE2};
inline constexpr CommandPair StateQuery{0xE0, 0xE0};
inline constexpr CommandPair CameraReadBack{0xE0, 0xE1};

// ---- Line check, sign-in, reset ---------------------------------------------
inline constexpr CommandPair LineCheck{0xF0, 0xE0};
inline constexpr CommandPair SignInStart{0xF0, 0xF0};
inline constexpr CommandPair SignInEnd{0xF0, 0xF8};
inline constexpr CommandPair SignInAgain{0xF0, 0xFC};
inline constexpr CommandPair SpeakWithoutSignIn{0xF0, 0xF2};
inline constexpr CommandPair UnitReset{0xF8, 0xE0};

// ---- Ballots ----------------------------------------------------------------
// Indexed by BallotType: 0 vote, 1 election 3-1, 2 election 3-3, 3 election 5-1,
// 4 election 5-5, 5 grading, 6 appraisal.
struct BallotPairs
{
    CommandPair start;
    CommandPair stop;
    const char *stopTag;        // tag set at start
    const char *refreshStopTag; // tag set at start when the result is refreshed automatically
    QString tag(bool autoRefresh) const
    {
        return QString::fromLatin1(autoRefresh ? refreshStopTag : stopTag);
    }
};
inline constexpr int BallotTypeCount = 7;
inline constexpr std::array<BallotPairs, BallotTypeCount> Ballots{{
    {{0xF8, 0xF0}, {0xF8, 0xF8}, "VoteStop", "Vote_Brush"},
    {{0xF8, 0xF0}, {0xF8, 0xF8}, "ThreeOneStop", "ThreeOneStop"},
    {{0xE0, 0xCE}, {0xE0, 0xCC}, "ThreeMuchStop", "ThreeMuchStop"},
    {{0xE0, 0xC0}, {0xE0, 0xFC}, "FiveOneStop", "FiveOneStop"},
    {{0xE0, 0xFE}, {0xE0, 0xE6}, "FiveMuchStop", "FiveMuchStop"},
    {{0xE0, 0xF0}, {0xE0, 0xF8}, "MarkStop", "MarkStop"},
    {{0xF8, 0xF3}, {0xF8, 0xF4}, "PingYiStop", "PingYiStop"},
}};
inline constexpr CommandPair VoteRefresh{0xF8, 0xF1};      // reply under "Vote_Brush"
inline constexpr CommandPair AppraisalRefresh{0xF8, 0xF5}; // reply under "PingYiStop"

// ---- Units and speaking -----------------------------------------------------
// Commands whose value is a unit byte (UnitByte) or a count.
inline constexpr quint8 OpenUnit = 0xCE;
inline constexpr quint8 CloseUnit = 0xCC;
inline constexpr quint8 CloseAllValue = 0xFB;
inline constexpr CommandPair CloseAll{CloseUnit, CloseAllValue};
inline constexpr quint8 UnitCount = 0xC0;   // also hub branch 1
inline constexpr quint8 HubBranch2 = 0xBF;
inline constexpr quint8 HubBranch3 = 0xBE;
inline constexpr quint8 HubBranch4 = 0xBD;
inline constexpr quint8 Renumber = 0xC6;    // numbers the unit pressed next

// Speaking mode, by entry 0..6 of the mode list.
inline constexpr quint8 SpeakingModeCommand = 0xF0;
inline constexpr std::array<quint8, 7> SpeakingModeValues{0xFE, 0x9C, 0xE6, 0xCE, 0xC6, 0xCC, 0x9E};
constexpr CommandPair SpeakingMode(int entry)
{
    return {SpeakingModeCommand, SpeakingModeValues[std::size_t(entry)]};
}

// Microphones open at once, 1..12.
inline constexpr quint8 MicrophonesCommand = 0x80;
inline constexpr int MaxMicrophones = 12;
constexpr CommandPair Microphones(int n)
{
    return {MicrophonesCommand, quint8(0x80 + n)};
}

// Close (mute) time, by entry 0..8 of its list.
inline constexpr quint8 MuteTimeCommand = 0x80;
inline constexpr std::array<quint8, 9> MuteTimeValues{0x9C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0x98, 0x9E};
constexpr CommandPair MuteTime(int entry)
{
    return {MuteTimeCommand, MuteTimeValues[std::size_t(entry)]};
}

// Number of chairman units, by entry i (0-based) of the chairman count list.
inline constexpr quint8 ChairmanCountCommand = 0x80;
constexpr CommandPair ChairmanCount(int entry)
{
    return {ChairmanCountCommand, quint8(0x31 + entry)};
}

inline constexpr CommandPair ToneOn{0xF0, 0x8C};
inline constexpr CommandPair ToneOff{0xF0, 0x86};
inline constexpr CommandPair VoiceActivationOn{0xF0, 0xE3};
inline constexpr CommandPair VoiceActivationOff{0xF0, 0xE4};
inline constexpr CommandPair CardOn{0xF0, 0x8F};  // "Card_Enb"
inline constexpr CommandPair CardOff{0xF0, 0x80}; // "Card_Dis"
inline constexpr CommandPair LcdOn{0x80, 0x0A};   // "LCD_Enb"
inline constexpr CommandPair LcdOff{0x80, 0x0B};  // "LCD_Dis"

// Automatic close time of a speaker: seconds 1..250, or off.
inline constexpr quint8 AutoCloseTime = 0xFE;
inline constexpr quint8 AutoCloseOffValue = 0xFC;
constexpr CommandPair AutoClose(int seconds)
{
    return {AutoCloseTime, quint8(seconds)};
}
inline constexpr CommandPair AutoCloseOff{AutoCloseTime, AutoCloseOffValue};

// Audio levels: one command, one value range per control (slider position / 2 + range start).
inline constexpr quint8 AudioLevel = 0xF2;
inline constexpr quint8 MainVolumeStart = 1;
inline constexpr quint8 TrebleStart = 51;
inline constexpr quint8 MiddleStart = 101;
inline constexpr quint8 BassStart = 151;
inline constexpr quint8 HeadphoneStart = 201;
constexpr CommandPair AudioLevelPair(quint8 rangeStart, int sliderPosition)
{
    return {AudioLevel, quint8(sliderPosition / 2 + rangeStart)};
}
// Line input volume 1..21 (slider position / 2 + 1).
inline constexpr quint8 LineInput = 0xE4;
constexpr CommandPair LineInputLevel(int sliderPosition)
{
    return {LineInput, quint8(sliderPosition / 2 + 1)};
}
// Voice-activation sound level 2..100 (102 - slider position).
inline constexpr quint8 VoiceLevelCommand = 0xF0;
constexpr CommandPair VoiceLevel(int sliderPosition)
{
    return {VoiceLevelCommand, quint8(102 - sliderPosition)};
}

// Seat-map state reporting.
inline constexpr CommandPair SeatReportOn{0x80, 0xF8};
inline constexpr CommandPair SeatReportOff{0x80, 0xF0};

// ---- Camera -----------------------------------------------------------------
inline constexpr quint8 CameraCommand = 0xE6;     // camera choice and movements
inline constexpr quint8 CameraSetupCommand = 0xEE; // camera type and line speed
inline constexpr quint8 PanoramaPoint = 0xC9;     // value 0..250
constexpr CommandPair SelectCamera(int n) // 1..8
{
    return {CameraCommand, quint8(n)};
}
constexpr CommandPair CameraType(int entry) // 0..4 = A..E
{
    return {CameraSetupCommand, quint8(0x8A + entry)};
}
// Entry 7 is the same pair as camera type A.
constexpr CommandPair CameraLineSpeed(int entry) // 0..7
{
    return {CameraSetupCommand, quint8(0x83 + entry)};
}
inline constexpr CommandPair CameraUp{0xE6, 0xCC};
inline constexpr CommandPair CameraDown{0xE6, 0xC6};
inline constexpr CommandPair CameraLeft{0xE6, 0x9E};
inline constexpr CommandPair CameraRight{0xE6, 0x9C};
inline constexpr CommandPair CameraZoomIn{0xE6, 0xF8};
inline constexpr CommandPair CameraZoomOut{0xE6, 0xC0};
inline constexpr CommandPair CameraIrisOpen{0xE6, 0xFC};
inline constexpr CommandPair CameraIrisClose{0xE6, 0xFE};
inline constexpr CommandPair CameraStop{0xE6, 0xCF};
inline constexpr CommandPair CameraSpeedUp{0xE6, 0xE6};
inline constexpr CommandPair CameraSpeedDown{0xE6, 0xCE};
inline constexpr CommandPair PresetStore{0xE6, 0xF0};
inline constexpr CommandPair PresetStoreSet{0xE6, 0xE4}; // unit field holds "Set"
inline constexpr CommandPair PresetClear{0xE6, 0xF2};
inline constexpr CommandPair PanoramaStore{0xE6, 0xF6};
inline constexpr CommandPair PanoramaRecall{0xE6, 0xF5};

// ---- Delegates (two-part counts) --------------------------------------------
inline constexpr quint8 MustComeCount = 0xFC;
inline constexpr quint8 SignedInCount = 0xFB;

} // namespace Cmd

// Values of OperationTag: the operation that owns the next received chunk.
namespace Tag {
inline const QString DoNothing = QStringLiteral("DoNothing");
inline const QString SerchSpk = QStringLiteral("SerchSpk");
inline const QString MeetingPlace = QStringLiteral("MeetingPlace");
inline const QString AutoSerchSpk = QStringLiteral("AutoSerchSpk");
inline const QString LineCheck = QStringLiteral("LineCheck");
inline const QString SignIn = QStringLiteral("SignIn");
inline const QString CheckSysSet = QStringLiteral("CheckSysSet");
inline const QString VoteStop = QStringLiteral("VoteStop");
inline const QString MarkStop = QStringLiteral("MarkStop");
inline const QString ThreeOneStop = QStringLiteral("ThreeOneStop");
inline const QString ThreeMuchStop = QStringLiteral("ThreeMuchStop");
inline const QString Vote_Brush = QStringLiteral("Vote_Brush");
inline const QString FiveOneStop = QStringLiteral("FiveOneStop");
inline const QString FiveMuchStop = QStringLiteral("FiveMuchStop");
inline const QString PingYiStop = QStringLiteral("PingYiStop");
inline const QString SeleTestCom = QStringLiteral("SeleTestCom");
inline const QString StartSeleTestCom = QStringLiteral("StartSeleTestCom");
inline const QString GetMcuVer = QStringLiteral("GetMcuVer");
inline const QString GetVideoSet = QStringLiteral("GetVideoSet");
} // namespace Tag

namespace RunModelName {
inline const QString WorkModel = QStringLiteral("WorkModel");
inline const QString TestModel = QStringLiteral("TestModel");
inline const QString OtherModel = QStringLiteral("OtherModel");
} // namespace RunModelName
