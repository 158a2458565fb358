#pragma once

#include "proceedings/ResultReport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct BallotHistoryEntry;

// The meeting's record: one document for the whole meeting with its
// attendance and every ballot run on every proposal. This half knows no
// widgets or documents; it turns the facts into titled blocks that the page
// lays out as PDF, ODT or print.

// The texts of the record (section MeetRecord, the type names of PageFile and
// the result labels of PagView). A text the language file lacks keeps the
// built-in Chinese one.
struct RecordTexts
{
    QString Title, MeetingName, MeetingDate;
    QString Attendance, Expected, SignedIn, Absent, OverExpected, NoSignIn, PresentNames, AbsentNames;
    QString Proposals, ProposalNo, FileName, FileContn, NotBalloted, NoProposals;
    QString RunNo, RunTime, RunType, RunCounts, RunVerdict;
    QString PrintDate;
    QString TypeNames[7];
    ResultTexts result;

    using Lookup = std::function<QString(const QString &section, const QString &key)>;
    static RecordTexts read(const Lookup &lang);
    static RecordTexts builtIn();
};

struct RecordDelegate
{
    int unit = 0;
    QString name;
    bool signedIn = false;
};

struct RecordAttendance
{
    // A sign-in result has arrived in this run; otherwise only the expected count is known.
    bool known = false;
    int expected = 0;
    int signedIn = 0;
    int absent = 0;
    // More signed in than expected: the absent count is no number.
    bool overExpected = false;
    // The name list is on: names of who came and who did not.
    bool namesOn = false;
    QList<RecordDelegate> units;
};

// One ballot run as the proposal keeps it.
struct RecordRun
{
    QString time;
    int type = -1;             // BallotType; -1 when the stop tag is unknown
    QList<int> results;        // ResultD1 ...
    std::optional<int> noPress;
    QString verdict;           // as stored (a leading line break is dropped)
    bool names = false;        // the candidates were named
    QStringList waitNames;
};

struct RecordProposal
{
    int fileId = 0;
    QString title;
    QString text;
    int type = 0;
    bool balloted = false;
    QList<RecordRun> runs;     // oldest first
};

struct MeetingFacts
{
    QString title;
    QString date;
    RecordAttendance attendance;
    QList<RecordProposal> proposals;
    QString printedAt;
};

struct RecordBlock
{
    enum class Kind { Title, Heading, Line, Runs };
    Kind kind = Kind::Line;
    QString text;
    QStringList headings;      // Runs only: what each column of a row is
    QList<QStringList> rows;   // Runs only: one row per ballot run

    bool operator==(const RecordBlock &o) const = default;
};

struct MeetingRecordDocument
{
    QString title;
    QList<RecordBlock> blocks;

    // Every block's text, tables row by row with tabs: what the record says.
    QString plainText() const;
};

// A run from the history; the type is found from the stop tag.
RecordRun RunOfHistory(const BallotHistoryEntry &entry);
// A run from the result stored on the proposal itself (a result kept before the
// database had a history).
RecordRun RunOfStoredRecord(const StoredRecord &record);

// "赞成: 12, 反对: 3, ..." for a run.
QString RunCountsText(const RecordRun &run, const RecordTexts &texts, bool builtInLanguage);

MeetingRecordDocument BuildMeetingRecord(const MeetingFacts &facts, const RecordTexts &texts, bool builtInLanguage);

class DataModule;
// Every proposal of the table in table order with every ballot run on it,
// oldest first; the cursor does not move.
QList<RecordProposal> RecordProposals(DataModule &db);
