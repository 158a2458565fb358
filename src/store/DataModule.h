#pragma once

#include "store/TableCursor.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// One result of a ballot as the proposal keeps it. Only the fields of its type
// are set; the others of the record are left as they are.
struct BallotResult
{
    QString stopTag;                   // which reply gave it ("VoteStop", "MarkStop", ...)
    QList<int> results;                // ResultD1 ... in order
    std::optional<int> noPress;
    std::optional<QString> passOrNo;   // the verdict text, possibly empty
    std::optional<QStringList> waitNames; // elections: the candidate names, empty when none were used
    QString date;                      // the Date text as shown
    // One run of a ballot: a later result of the same run (an appraisal's
    // polls) replaces its history entry instead of adding one.
    QString runKey;
};

// An earlier result of a proposal, oldest first.
struct BallotHistoryEntry
{
    qint64 id = 0;
    QString storedAt;   // ISO date and time (UTC) of the store
    QString runKey;
    QString stopTag;
    QString fileName;
    QString date;
    QList<int> results;
    std::optional<int> noPress;
    QString passOrNo;
    QString waitNameEnb;
    QStringList waitNames;
};

// The conference database: proposals with their stored results, the operator
// password, the port name last used, the banner texts. One SQLite file
// (ChDat.db in the data root), one connection, used on the window thread.
// Errors propagate: DatabaseError for the store, ConversionError for a field
// that holds no value or no number.
class DataModule final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataModule)

public:
    enum class FindResult { Found, NotFound, Failed };

    // The schema this program writes; older files are migrated on open.
    static constexpr int SchemaVersion = 3;
    static QString databaseFile();

    // Opens (at first start: creates) the database and the proposal table.
    // Throws DatabaseError when the file cannot be opened or fails its check.
    explicit DataModule(QObject *parent = nullptr);
    ~DataModule() override;

    QString ReadSettingField(const QString &field);
    // The password and access code fields are hashed before they are stored.
    void WriteSettingField(const QString &field, const QString &value);

    // The stored (hashed) form; never the password itself.
    QString ReadStoredPassword();
    void WriteStoredPassword(const QString &plain);
    bool PasswordMatches(const QString &candidate);
    // index 1..3; any other index matches nothing.
    bool AccessCodeMatches(int index, const QString &candidate);

    QString ReadStoredPortName();
    void WriteStoredPortName(const QString &name);

    // On the current proposal; the table is opened first when closed.
    QString ReadVoteFileField(const QString &field);
    void WriteVoteFileField(const QString &field, const QString &value);
    // On the current banner record of TxtOnly.
    QString ReadTxtOnlyField(const QString &field);
    void WriteTxtOnlyField(const QString &field, const QString &value);
    // Banner n (1 … 8) is field DISTXT of record n of TxtOnly. A shorter table
    // is searched up to its last record and that one is read (nothing when the
    // table is empty). A write first adds the missing records, so saving
    // banner n never overwrites another banner.
    static constexpr int BannerCount = 8;
    QString ReadBanner(int n);
    void WriteBanner(int n, const QString &text);

    // Re-reads the proposals; the cursor ends on the first record.
    void ReopenProposalTable();
    // Puts the cursor on the proposal with this number. Not found leaves the
    // cursor past the last record; a FileID that is not a whole number gives
    // Failed.
    FindResult FindProposal(int number);
    // "Delete from VoteFile": removes every proposal.
    void DeleteAllProposals();
    // Highest FileID in the table plus one; 1 for an empty table.
    int NextFileId();

    // Stores a ballot's result on the current proposal and keeps it in the
    // history, all in one transaction: a crash or an error leaves either the
    // whole result or the previous state. Throws DatabaseError (nothing
    // written) and ConversionError when there is no current proposal.
    void StoreBallotResult(const BallotResult &result);
    // Every result stored for the proposals now numbered `number`, oldest
    // first. History belongs to the proposal's record, not to its number: a
    // deleted proposal takes its history along, and a new proposal that gets
    // a number again starts with none.
    QList<BallotHistoryEntry> BallotHistory(int number);

    TableCursor &voteFile() { return *m_voteFile; }
    // Opened on first use.
    TableCursor &txtOnly();

    // A consistent copy of the whole database in the file target (replaced
    // when it exists, and only once the copy is whole), private to the user,
    // taken while the program runs. Throws DatabaseError, also for a target
    // in the data folder.
    void BackupTo(const QString &target);
    // The file lies in the data folder, however the path names it.
    static bool IsInDataFolder(const QString &file);

    // The hashed secret fields of Setting.
    static bool isSecretField(const QString &field);

private:
    // Moves the banner cursor as the banner search does; false on an empty table.
    bool goToBanner(int n);
    void openDatabase();
    void migrate(int fromVersion);
    void exec(const QString &sql);
    void execWrite(const QString &sql);

    QString m_connection;
    std::unique_ptr<TableCursor> m_setting;
    std::unique_ptr<TableCursor> m_voteFile;
    std::unique_ptr<TableCursor> m_txtOnly;
};

// The operator's backup: asks for a file and writes a consistent copy of the
// database there. True when a copy was written; a target in the data folder
// is refused and a failure shown, in the run's language; a cancelled choice
// does nothing.
bool OfferDatabaseBackup(DataModule &db);
