#pragma once

#include "Frame.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

class QRandomGenerator;

namespace hostsim {

constexpr int kMaxUnits = 500;

enum class MicState : quint8 { Idle, Speaking, Requesting, Next };

// Speaking modes by the host's mode codes (command 0xF0).
enum class SpeakMode : quint8 { Fifo, Lilo, Limit, Open, ChairOnly, Request, Auto };

// The ballot the host is collecting. Vote and the one-of-three election share
// their start and stop frames, so the host cannot tell them apart.
enum class BallotKind : quint8 {
    None, VoteOrThreeOne, ThreeSeveral, FiveOne, FiveSeveral, Grading, Appraisal
};

// What the host answers to a frame.
enum class ReplyKind : quint8 {
    None, Hello, Version, LineCheck, SignIn, VoteCounts, ThreeCounts, FiveCounts,
    Grading, PerUnit, State, CameraReadBack
};

struct HostIdentity
{
    quint8 ident0 = 0xF0;
    quint8 ident1 = 0xF1;
    quint8 hostType = 0xF2;
    std::array<quint8, 16> version{12, 1, 3, 0, 2, 0, 1, 0, 5, 4, 0, 0, 3, 1, 0, 0};
};

// Everything the program can set on the host. Codes are kept as sent, so
// the state reply gives back exactly what arrived.
struct HostSettings
{
    quint8 modeCode = 0xFE;
    quint8 micCode = 0x84;        // 0x80 + microphones open at once
    quint8 toneCode = 0x86;       // chairman prompt tone off
    quint8 autoCloseTime = 0xFC;  // automatic close off
    quint8 closeTimeCode = 0x9C;  // close (mute) time not used
    int chairmanCount = 1;
    bool voiceActivation = false;
    int voiceLevel = 50;          // 2..100
    bool cardReader = false;
    bool displays = true;
    // Level steps 0..20 as the host takes them; the program's positions are twice that.
    int treble = 10, middle = 10, bass = 10, lineIn = 10, phone = 10, volume = 10;
    int expectedCount = 40;
    int signedInSent = -1;        // -1: none sent since the sign-in started
    std::array<int, 4> hubBranches{40, 0, 0, 0};
    int renumberNext = -1;        // number given to the next unit pressed
    bool reporting = false;       // seat-map state reports on
    bool speakWithoutSignIn = false;
};

struct CameraState
{
    int selected = 1;             // 1..8
    int type = 1;                 // 1..5 (A..E)
    int speedIndex = 3;           // 0..6 (1200..57600)
    int motionSpeed = 4;          // 1..8, stepped by speed up/down
    QString motion;               // empty when still
    int position = 0;             // changes with every movement
    QMap<int, int> presets;       // unit -> position
    int maintenanceStores = 0;
    int panoramaPosition = -1;
    int panoramaUnit = -1;
    bool atPanorama = false;
};

// What the delegates really pressed in a ballot, counted from the units' keys
// when the stop frame arrives, whatever the reply then looks like on the line.
struct BallotTruth
{
    int number = 0;                 // stops seen so far, this one included
    BallotKind kind = BallotKind::None;
    bool wasOpen = false;           // the ballot of the stop frame was running
    std::array<int, 5> keys{};      // units holding key 1..5 (grading: 0, 25, 50, 75, 100 points)
    int noKey = 0;                  // on-line units that pressed nothing
    int signedIn = 0;               // units signed in at the host
    int points = 0;                 // grading: every point given

    QString text() const;
};

struct FrameEffect
{
    QString meaning;
    ReplyKind reply = ReplyKind::None;
};

// The hall as the host sees it. Pure state and rules: no timers and no I/O,
// so every reply can be checked without a device.
class HostModel final
{
public:
    HostModel();

    // --- frames from the program
    FrameEffect apply(const Frame &frame, qint64 nowMs);

    // --- the hall
    int unitCount() const { return m_unitCount; }
    void setUnitCount(int count);
    bool isOnline(int unit) const;
    void setOnline(int unit, bool online);
    int onlineCount() const;

    // --- delegates; each returns an empty text when done, else why not
    QString signIn(int unit);
    bool isSignedIn(int unit) const;
    int signedInCount() const;
    bool signInOpen() const { return m_signInOpen; }

    QString pressVote(int unit, int choice);         // 1 for, 2 against, 3 abstain
    QString pressCandidate(int unit, int candidate); // 1..5
    QString pressGrade(int unit, int points);        // 0, 25, 50, 75, 100
    QString pressAppraisal(int unit, int choice);    // 1 satisfied, 2 basic, 3 not
    BallotKind ballot() const { return m_ballot; }
    bool ballotOpen() const { return m_ballot != BallotKind::None; }
    quint8 keyMask(int unit) const;

    QString pressTalk(int unit);      // the unit's microphone button
    QString requestTalk(int unit);    // ask to speak whatever the mode
    QString releaseTalk(int unit);    // the button again: stop or withdraw
    MicState micState(int unit) const;
    QList<int> speakers() const { return m_speakers; }
    QList<int> queue() const { return m_queue; }
    SpeakMode speakMode() const;

    // One step of delegates acting on their own while a sign-in or ballot runs.
    QStringList autoStep(QRandomGenerator &rng);

    // --- counts for the replies
    int keyCount(int bit) const;      // units whose key mask holds the bit
    int notPressedCount() const;      // on-line units that pressed nothing
    int reportedSignedIn() const;

    HostIdentity &identity() { return m_identity; }
    const HostIdentity &identity() const { return m_identity; }
    const HostSettings &settings() const { return m_settings; }
    const CameraState &camera() const { return m_camera; }
    // As set by hand on the host: camera 1..8, type 1..5, speed index 0..6.
    void setCamera(int selected, int type, int speedIndex);

    // The truth of the last stop frame, once; empty when none came since.
    std::optional<BallotTruth> takeTruth();
    const std::optional<BallotTruth> &lastTruth() const { return m_lastTruth; }

    // Seat-map reports (code, unit byte) gathered since the last call.
    QByteArray takeReports();

    QString describe() const;

private:
    bool validUnit(int unit) const { return unit >= 1 && unit <= m_unitCount; }
    bool isChair(int unit) const { return unit <= m_settings.chairmanCount; }
    int unitFromByte(quint8 value) const;
    int delegateSpeakerCount() const;
    int micLimit() const { return m_settings.micCode - 0x80; }
    QString pressKey(int unit, int bit, bool several);

    void report(quint8 code, int unit);
    void open(int unit);
    void close(int unit);
    void enqueue(int unit);
    void dequeue(int unit);
    void afterRelease();
    void markNext();
    void closeOldestDelegate();
    void closeAll(bool chairmenToo);
    void resetUnits();
    int setUnitCountFromByte(quint8 value);

    void noteStop(BallotKind kind);
    FrameEffect applyF0(quint8 v);
    FrameEffect applyF8(quint8 v);
    FrameEffect applyE0(quint8 v);
    FrameEffect apply80(quint8 v);
    FrameEffect applyCamera(quint8 c, quint8 v);

    HostIdentity m_identity;
    HostSettings m_settings;
    CameraState m_camera;
    int m_unitCount = 40;
    std::array<bool, kMaxUnits + 1> m_online{};
    std::array<bool, kMaxUnits + 1> m_signed{};
    std::array<quint8, kMaxUnits + 1> m_keys{};
    bool m_signInOpen = false;
    BallotKind m_ballot = BallotKind::None;
    QList<int> m_speakers; // in order of opening
    QList<int> m_queue;    // waiting to speak, first is next
    int m_nextUnit = 0;
    int m_lastOpened = 0;
    QByteArray m_reports;
    std::optional<BallotTruth> m_lastTruth;
    bool m_truthTaken = true;
    TwoPartDecoder m_expectedDecoder;
    TwoPartDecoder m_signedDecoder;
};

QString micStateName(MicState state);
// The read-back code of a camera line speed index 0..6 (12 for 1200 ... 57 for 57600).
int cameraSpeedCode(int speedIndex);
QString ballotName(BallotKind kind);

} // namespace hostsim
