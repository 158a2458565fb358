#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The console's own version, as the line check page and the host's version
// text show it.
inline constexpr char ConsoleVersionText[] = "Ver: 21.7.6-b729w8";

// The state that several pages share, held once by the program and handed
// to every page by reference.
struct SharedState
{
    // Link and mode
    bool HostReady = false;     // the host answered the hello or a state query
    bool TestModeFlag = false;  // running without host

    // Proceedings
    int VotingActive = 0;       // 0 idle, 1 or 2 a ballot is running
    bool SignInDone = false;
    bool AutoRefreshSignIn = false;
    bool UnitModeActive = false;  // sign-in or a ballot was started on the units
    QString WorkFolder;

    quint16 UnitCount = 0;
    quint16 ExpectedCount = 0;
    quint16 SignedInCount = 0;
    quint16 AbsentCount = 0;
    quint16 ChairmanCount = 0;

    QString LanguageCode;
    quint8 ReplyTicks = 0;      // 200 ms ticks of the reply time-outs
    std::array<qint32, 4> BallotCounts{}; // for, against, abstain, not pressed
    int RefreshMode = 0;        // 1 vote, 2 appraisal with automatic refresh; 0 otherwise

    // [0] candidate count as stored, [1] … [5] candidate names (LoadCandidateNames).
    std::array<QString, 6> CandidateNames;

    bool SystemTabShown = false;
};
