#pragma once

#include "ScriptedDialogs.h"
#include "TestData.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Tessaro;

// A whole meeting, cycle after cycle: the real program in this process,
// driven through its windows by their object names, against the host
// simulator with automatic delegates. Every stored, shown and exported ballot
// result is compared with what the simulator says the delegates pressed.

struct RehearsalOptions
{
    int minutes = 0;          // cycles until this much time has passed; 0: one cycle
    bool faults = false;      // spoil a ballot's reply now and then
    int units = 40;
    quint32 seed = 1;
    double timeScale = 0.5;   // the program's timers and pauses (the 80 ms chunk gap stays real)
    bool shortCycle = false;  // the test suite's cycle: one of each kind of step, fewer ballots
};

// The simulator's account of one ballot: what the units really pressed.
struct SimTruth
{
    int number = 0;
    std::array<int, 5> keys{};
    int noKey = 0;
    int signedIn = 0;
    int points = 0;
    bool wasOpen = true;

    // Parsed from a "truth #…" log line.
    static std::optional<SimTruth> parse(const QString &line);
};

struct RehearsalFigures
{
    int cycles = 0;
    int ballots = 0;          // ballots run to the end
    int compared = 0;         // results compared with the truth (stored, shown, window, PDF, CSV, record)
    int differing = 0;        // comparisons that differ from the truth
    int storedWrong = 0;      // stored results that differ (part of differing)
    int faulted = 0;          // ballots whose reply the simulator spoilt
    int refused = 0;          // of those: nothing stored, or the earlier result kept
    int split = 0;            // replies the program reported as incomplete
    int lost = 0;             // replies the program waited for in vain (time-out warnings)
    int errorBoxes = 0;       // error boxes and other warnings
    int stalls = 0;           // steps that did not reach their end in time
    QStringList notes;

    RehearsalFigures &operator+=(const RehearsalFigures &o);
    QString summary() const;
};

struct ProcessSample
{
    qint64 rssKb = 0;
    int openFiles = 0;
    int threads = 0;
    // This process, from /proc, after handing free heap back to the system.
    static ProcessSample now();
};

// The text of a meeting record's PDF as a reader follows it: without the page
// numbers that break a run's paragraph.
QString RecordPdfText(const QString &pdf);

// One result of a cycle as the record must hold it.
struct CycleResult
{
    int fileId = 0;
    QString title;
    QString countsText;       // as the record words it
};

class Rehearsal final
{
public:
    using Printer = std::function<void(const QString &)>;

    Rehearsal(const RehearsalOptions &options, Printer print);
    ~Rehearsal();
    Rehearsal(const Rehearsal &) = delete;
    Rehearsal &operator=(const Rehearsal &) = delete;

    // The simulator up, the program started to its main window with the host answered.
    bool start();
    // One meeting: line check, sign-in, proposals and their ballots, result
    // window and exports, seat map, camera, slides, state query, backup, the
    // meeting's record. Returns the cycle's figures (added to totals()).
    RehearsalFigures runCycle(int cycle);

    const RehearsalFigures &totals() const { return m_totals; }
    // Resident kB left behind by each kind of step, summed over the cycles.
    const QMap<QString, qint64> &stepGrowth() const { return m_stepGrowth; }
    Tessaro &app() const { return *m_app; }
    ScriptedDialogs &dialogs() { return m_dialogs; }
    QString workFile(const QString &name) const { return m_work.filePath(name); }

    // The meeting's record of the last cycle and the results it must hold.
    QString recordPdf() const { return m_recordPdf; }
    QString recordOdt() const { return m_recordOdt; }
    const QList<CycleResult> &cycleResults() const { return m_cycleResults; }

    // One command line to the simulator.
    void sim(const QString &command);
    QString simShow();
    QString simLogTail(int bytes = 3000) const;

private:
    struct BallotPlan
    {
        int type = 0;
        bool refresh = false;
        int limitIndex = 0;   // 0 none, 1 five seconds
        bool again = false;   // run a second time on the same proposal
    };

    bool waitFor(const std::function<bool()> &condition, int ms, const QString &what);
    void note(const QString &text);
    void compare(const QString &what, const QString &shown, const QString &truth, bool stored = false);
    std::optional<SimTruth> newTruth();
    void readLog();

    void resetMeeting();
    void lineCheck();
    void signIn(bool realTime);
    bool createProposal(int type, const QString &title);
    void ballot(const BallotPlan &plan);
    bool runBallot(const BallotPlan &plan, const QString &title, bool fault);
    void checkResultWindow(int fileId, int type, const QList<int> &values, const QString &gradeLabel);
    void seatMap();
    void cameraReadBack();
    void slides();
    void stateQuery();
    void backup();
    void meetingRecord();
    // Counts the boxes shown since the last call into the cycle's figures.
    void countBoxes();

    RehearsalOptions m_options;
    Printer m_print;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TestData> m_data;
    QTemporaryDir m_work;
    QProcess m_sim;
    QString m_simLogFile;
    qint64 m_logOffset = 0;
    QList<SimTruth> m_truths;
    int m_lastTruth = 0;
    std::unique_ptr<Tessaro> m_app;
    RehearsalFigures m_cycle;
    RehearsalFigures m_totals;
    int m_cycleNo = 0;
    int m_boxesSeen = 0;
    QString m_recordPdf, m_recordOdt;
    QList<CycleResult> m_cycleResults;
    QMap<QString, qint64> m_stepGrowth;
    quint32 m_rand = 1;
    int random(int below);
};
