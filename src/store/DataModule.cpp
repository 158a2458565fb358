/*
 * Keeps the conference data in one SQLite file, reached through a named Qt connection that belongs
 * to this instance alone. The constructor opens the file, sets WAL with full sync, owner-only
 * permissions and a checkpoint after each commit, checks integrity, migrates older schema
 * versions, and then opens the proposal table. Setting, VoteFile and TxtOnly are read and edited
 * through TableCursor objects on that connection. Migration, the bulk delete and ballot results
 * bypass the cursors and run raw statements between BEGIN IMMEDIATE and COMMIT, with a rollback on
 * any exception. Secrets are stored only as hashes, and backups go through VACUUM INTO to a
 * temporary file that is renamed over the target.
 */
#include "store/DataModule.h"

#include "base/AtomicWrite.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "store/IniFile.h"
#include "store/PasswordHash.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QDateTime>

namespace {
// Table names, used both to build the cursors and to label errors.
const QString Setting = QStringLiteral("Setting");
const QString VoteFile = QStringLiteral("VoteFile");
const QString TxtOnly = QStringLiteral("TxtOnly");
// Column names used by the helpers below; isSecretField compares them without regard to case.
const QString PassWordField = QStringLiteral("PassWord");
const QString SerialNameField = QStringLiteral("SerialName");
const QString FileIdField = QStringLiteral("FileID");

// The access codes that start the program without host, as the records a
// first start writes: hashed once, so that the program file does not hold them.
const char *const DefaultAccessCodeHashes[3] = {
    "pbkdf2-sha256$300000$52AbdmfIj3BPboXBFFXkfA==$aQ+9bHUtfyRRdi6mjnMnOZ0AQZPuZW3YrbLUQGBMP6M=",
    "pbkdf2-sha256$300000$PHkpJVsDs2ZmRfXHT1eglw==$uNv0z5YYgOQ1RoDIJoBdhDwwh35w7n6tUvIyjou2Xe0=",
    "pbkdf2-sha256$300000$0LFFwPk727jMJ3WD0c5O3g==$hqg/f0LRrGwSIVfoD7B2JMUk4+W5h4y6n5iv+sWa4Ek=",
};

// Gives each DataModule its own connection name, because QSqlDatabase keeps connections in a
// process-wide registry keyed by name; the first instance gets tessaro-db-0.
QAtomicInt g_connectionCounter;

// Closes the Setting table however the helper ends.
class SettingScope
{
public:
    // Opens the table and moves to its first record, the Setting row that the first start inserts.
    explicit SettingScope(TableCursor &t) : m_t(t)
    {
        m_t.open();
        m_t.first();
    }
    // Runs on every exit from the helper, thrown ones included, so the table is closed again after
    // each read or write; cancel comes before close.
    ~SettingScope()
    {
        m_t.cancel();
        m_t.close();
    }
    // Not copyable, since a copy would cancel and close the same table a second time.
    SettingScope(const SettingScope &) = delete;
    SettingScope &operator=(const SettingScope &) = delete;

private:
    TableCursor &m_t;
};

// Edits the record under the cursor. When setField or post throws, the edit is cancelled before
// the exception travels on, so the cursor does not stay in edit state.
void writeCurrent(TableCursor &t, const QString &field, const QString &value)
{
    t.edit();
    try {
        t.setField(field, value);
        t.post();
    } catch (...) {
        t.cancel();
        throw;
    }
}
} // namespace

// Resolved against the data root on every call; exec also uses it to label its errors.
QString DataModule::databaseFile()
{
    return DataRoot::path(QStringLiteral("ChDat.db"));
}

// The connection name is fixed in the initializer because each cursor below is built on it.
DataModule::DataModule(QObject *parent)
    : QObject(parent),
      m_connection(QStringLiteral("tessaro-db-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
    m_setting = std::make_unique<TableCursor>(m_connection, Setting);
    m_voteFile = std::make_unique<TableCursor>(m_connection, VoteFile);
    m_txtOnly = std::make_unique<TableCursor>(m_connection, TxtOnly);
    // A constructor that throws gets no destructor call, so this path closes and removes the
    // connection itself before rethrowing.
    try {
        openDatabase();
        m_voteFile->open();
    } catch (...) {
        {
            // The handle lives in its own block so that it is destroyed before removeDatabase,
            // which expects no open handle to the connection to remain.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
        throw;
    }
}

DataModule::~DataModule()
{
    // Cursors are released first because they use the connection that is removed below; the handle
    // is scoped as in the constructor's failure path.
    m_setting.reset();
    m_voteFile.reset();
    m_txtOnly.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// Runs one statement on the already open connection (false means it is not opened again). Any
// failure throws DatabaseError naming the file and the driver's message.
void DataModule::exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(sql))
        throw DatabaseError(QStringLiteral("%1: %2").arg(databaseFile(), q.lastError().text()));
}

// Puts one statement in its own write transaction. BEGIN IMMEDIATE takes the write lock at the
// start, so a busy lock fails before anything has changed.
void DataModule::execWrite(const QString &sql)
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        exec(sql);
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // The rollback's own result is ignored, so the exception that leaves is the original one.
        QSqlQuery rollback(QSqlDatabase::database(m_connection, false));
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// The order is open, journal mode, sync, permissions, checkpointing, integrity check, then version
// and migration, so migration only ever runs on a file that passed the check.
void DataModule::openDatabase()
{
    const QString file = databaseFile();
    // Registers the connection under m_connection; every later query reaches it through
    // database(m_connection, false).
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    // Another program may hold the write lock for a moment; the window never
    // waits seconds for it: a post that cannot get it fails and says so.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=300"));
    // SQLite creates a missing file here, which is how a first start begins.
    if (!db.open())
        throw DatabaseError(QStringLiteral("Cannot open the database %1: %2").arg(file, db.lastError().text()));

    QSqlQuery q(db);
    // WAL with full sync: a returned post survives a crash and a power loss.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()
        || q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        throw DatabaseError(QStringLiteral("Cannot use the database %1: %2").arg(file, q.lastError().text()));
    q.finish();
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // It holds the password hashes: the owner's alone, like its log files.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(file + suffix))
            QFile::setPermissions(file + suffix, QFile::ReadOwner | QFile::WriteOwner);
    // Operators copy the data folder during a meeting: each commit is folded
    // into ChDat.db at once, so the file alone holds the last results.
    exec(QStringLiteral("PRAGMA wal_autocheckpoint=1"));

    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        throw DatabaseError(QStringLiteral("Cannot check the database %1: %2").arg(file, q.lastError().text()));
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    q.finish();
    // Only exactly one row reading "ok" passes; an empty result fails as well.
    if (problems != QStringList{QStringLiteral("ok")})
        throw DatabaseError(QStringLiteral("The database %1 is damaged: %2").arg(file, problems.join(QLatin1Char('\n'))));

    // A new file reports 0, so a first start runs every migration step.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw DatabaseError(QStringLiteral("Cannot read the database %1: %2").arg(file, q.lastError().text()));
    const int version = q.value(0).toInt();
    q.finish();
    // A file with a version at or above SchemaVersion is used as it is.
    if (version < SchemaVersion)
        migrate(version);
}

// Each step brings the file from one version to the next; a later version adds
// its fields in a new step. The whole migration is one transaction.
void DataModule::migrate(int fromVersion)
{
    // Hash before taking the write lock: it takes a while.
    QStringList secrets;
    // The order in secrets is fixed: the password hash at 0 and the three access code records at 1
    // to 3, read by position in the insert below.
    if (fromVersion < 1) {
        secrets << PasswordHash::hash(QString());
        // The default codes are already in hashed form and are stored as they are, not hashed
        // again.
        for (const char *code : DefaultAccessCodeHashes)
            secrets << QString::fromLatin1(code);
    }

    // A failure in any step rolls back every step, user_version included, so the next open starts
    // the migration again from the same version.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (fromVersion < 1) {
            // AUTOINCREMENT keeps the RecId of a deleted record from being handed to a later one.
            exec(QStringLiteral("CREATE TABLE Setting (RecId INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " PassWord TEXT, SerialName TEXT,"
                                " AccessCode1 TEXT, AccessCode2 TEXT, AccessCode3 TEXT)"));
            exec(QStringLiteral("CREATE TABLE VoteFile (RecId INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " FileID INTEGER, FileName TEXT, FileTxt TEXT, VoteYesOrNo TEXT,"
                                " VoteType INTEGER, Font INTEGER,"
                                " ResultD1 INTEGER, ResultD2 INTEGER, ResultD3 INTEGER, ResultD4 INTEGER, ResultD5 INTEGER,"
                                " NoPress INTEGER, PassOrNo TEXT, Date TEXT, WaitNameEnb TEXT,"
                                " WaitName1 TEXT, WaitName2 TEXT, WaitName3 TEXT, WaitName4 TEXT, WaitName5 TEXT)"));
            exec(QStringLiteral("CREATE TABLE TxtOnly (RecId INTEGER PRIMARY KEY AUTOINCREMENT, DISTXT TEXT)"));
            exec(QStringLiteral("CREATE TABLE CheckLine (RecId INTEGER PRIMARY KEY AUTOINCREMENT)"));

            // The single Setting row; SerialName starts as COM1.
            QSqlQuery ins(QSqlDatabase::database(m_connection, false));
            ins.prepare(QStringLiteral("INSERT INTO Setting (PassWord, SerialName, AccessCode1, AccessCode2, AccessCode3)"
                                       " VALUES (?, ?, ?, ?, ?)"));
            ins.addBindValue(secrets.at(0));
            ins.addBindValue(QStringLiteral("COM1"));
            ins.addBindValue(secrets.at(1));
            ins.addBindValue(secrets.at(2));
            ins.addBindValue(secrets.at(3));
            if (!ins.exec())
                throw DatabaseError(QStringLiteral("Cannot create the database: %1").arg(ins.lastError().text()));

            // Eight banners; the first carries a sample, the others start empty.
            QSqlQuery banner(QSqlDatabase::database(m_connection, false));
            banner.prepare(QStringLiteral("INSERT INTO TxtOnly (DISTXT) VALUES (?)"));
            // Records inserted in this order become banners 1 to 8; only the first gets the sample
            // text.
            for (int i = 1; i <= 8; ++i) {
                banner.bindValue(0, i == 1 ? QStringLiteral("欢迎参加本次会议") : QStringLiteral(""));
                if (!banner.exec())
                    throw DatabaseError(QStringLiteral("Cannot create the database: %1").arg(banner.lastError().text()));
            }
        }
        if (fromVersion < 2) {
            // Every stored ballot result, kept when a later run replaces it in VoteFile.
            exec(QStringLiteral("CREATE TABLE VoteHistory (HistId INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " FileID INTEGER, RunKey TEXT, StoredAt TEXT, StopTag TEXT, FileName TEXT, Date TEXT,"
                                " ResultD1 INTEGER, ResultD2 INTEGER, ResultD3 INTEGER, ResultD4 INTEGER,"
                                " ResultD5 INTEGER, NoPress INTEGER, PassOrNo TEXT, WaitNameEnb TEXT,"
                                " WaitName1 TEXT, WaitName2 TEXT, WaitName3 TEXT, WaitName4 TEXT, WaitName5 TEXT)"));
            exec(QStringLiteral("CREATE INDEX VoteHistoryByFile ON VoteHistory (FileID, RunKey)"));
        }
        // Each old history row is linked to the lowest RecId of a VoteFile record with the same
        // FileID, a stored result (VoteYesOrNo = 'Yes') and the same name, with NULL names counted
        // as empty. A row with no match gets NULL, and BallotHistory's IN filter never selects
        // NULL.
        if (fromVersion < 3) {
            // History was kept by the proposal number, which a new proposal reuses.
            // Rows go to the proposal of the same number and title that has a
            // result; what fits none (a deleted proposal's) stays out of sight.
            exec(QStringLiteral("ALTER TABLE VoteHistory ADD COLUMN ProposalRec INTEGER"));
            exec(QStringLiteral("UPDATE VoteHistory SET ProposalRec = (SELECT MIN(v.RecId) FROM VoteFile v"
                                " WHERE v.FileID = VoteHistory.FileID AND v.VoteYesOrNo = 'Yes'"
                                " AND COALESCE(v.FileName, '') = COALESCE(VoteHistory.FileName, ''))"));
            exec(QStringLiteral("CREATE INDEX IF NOT EXISTS VoteHistoryByProposal ON VoteHistory (ProposalRec, RunKey)"));
            // Fires for each deleted row, so DeleteAllProposals also clears all history inside the
            // same statement.
            exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS VoteFileDeletesHistory AFTER DELETE ON VoteFile"
                                " BEGIN DELETE FROM VoteHistory WHERE ProposalRec = OLD.RecId; END"));
        }
        // Set inside the transaction, so the new number is only kept together with the steps that
        // justify it.
        exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion));
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery rollback(QSqlDatabase::database(m_connection, false));
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Case-insensitive, like SQLite column names, so a write to "password" is hashed too.
bool DataModule::isSecretField(const QString &field)
{
    static const QStringList secrets{PassWordField, QStringLiteral("AccessCode1"), QStringLiteral("AccessCode2"),
                                     QStringLiteral("AccessCode3")};
    return secrets.contains(field, Qt::CaseInsensitive);
}

// The value is copied into the returned string before the scope closes the table.
QString DataModule::ReadSettingField(const QString &field)
{
    SettingScope scope(*m_setting);
    return m_setting->fieldAsText(field);
}

// The hash is computed before the table is opened, so the table is not held open while hashing.
void DataModule::WriteSettingField(const QString &field, const QString &value)
{
    const QString stored = isSecretField(field) ? PasswordHash::hash(value) : value;
    SettingScope scope(*m_setting);
    writeCurrent(*m_setting, field, stored);
}

QString DataModule::ReadStoredPassword()
{
    return ReadSettingField(PassWordField);
}

void DataModule::WriteStoredPassword(const QString &plain)
{
    WriteSettingField(PassWordField, plain);
}

// verify decides on the stored form, and needsRehash then checks whether that form is out of date.
// Only a candidate that matched is written back, and WriteStoredPassword hashes it.
bool DataModule::PasswordMatches(const QString &candidate)
{
    const QString stored = ReadStoredPassword();
    if (!PasswordHash::verify(candidate, stored))
        return false;
    // A password carried over in clear, or hashed at a lower cost, is
    // hashed anew at its first use.
    if (PasswordHash::needsRehash(stored))
        WriteStoredPassword(candidate);
    return true;
}

bool DataModule::AccessCodeMatches(int index, const QString &candidate)
{
    // Guards the field name built below, where an index of 2 reads AccessCode2.
    if (index < 1 || index > 3)
        return false;
    const QString field = QStringLiteral("AccessCode%1").arg(index);
    const QString stored = ReadSettingField(field);
    // Access codes only ever exist hashed; anything else is not a code.
    if (!PasswordHash::isHashed(stored) || !PasswordHash::verify(candidate, stored))
        return false;
    // As with the password, only a matching code is written back, through WriteSettingField, which
    // hashes it.
    if (PasswordHash::needsRehash(stored))
        WriteSettingField(field, candidate);
    return true;
}

QString DataModule::ReadStoredPortName()
{
    // The settings file keeps a copy; the database value is the one in force.
    const QString fromSettings = ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("UART"));
    Q_UNUSED(fromSettings);
    return ReadSettingField(SerialNameField);
}

// The database is written first and then the settings file. A failed file write throws after the
// database already holds the new name.
void DataModule::WriteStoredPortName(const QString &name)
{
    WriteSettingField(SerialNameField, name);
    if (!WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("UART"), name))
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(DataRoot::path(Files::Settings)));
}

// Reads whichever record the cursor is on, as left by FindProposal or an earlier move.
QString DataModule::ReadVoteFileField(const QString &field)
{
    m_voteFile->open();
    return m_voteFile->fieldAsText(field);
}

void DataModule::WriteVoteFileField(const QString &field, const QString &value)
{
    m_voteFile->open();
    writeCurrent(*m_voteFile, field, value);
}

// open is called on every use; the header describes this as opening on first use.
TableCursor &DataModule::txtOnly()
{
    m_txtOnly->open();
    return *m_txtOnly;
}

QString DataModule::ReadTxtOnlyField(const QString &field)
{
    return txtOnly().fieldAsText(field);
}

void DataModule::WriteTxtOnlyField(const QString &field, const QString &value)
{
    writeCurrent(txtOnly(), field, value);
}

// Starts from a refreshed first record and steps forward while the record number is not n and a
// later record exists, at most BannerCount steps. For example, five records and n = 7 stop on
// record 5, and n = 3 stops on record 3.
bool DataModule::goToBanner(int n)
{
    TableCursor &t = txtOnly();
    t.refresh();
    t.first();
    if (t.eof())
        return false;
    for (int steps = 0; steps < BannerCount && t.recNo() != n && t.recNo() < t.recordCount(); ++steps)
        t.next();
    return true;
}

// A NULL DISTXT reads as an empty string and is not passed through fieldAsText.
QString DataModule::ReadBanner(int n)
{
    if (!goToBanner(n))
        return {};
    TableCursor &t = txtOnly();
    return t.fieldIsNull(QStringLiteral("DISTXT")) ? QString() : t.fieldAsText(QStringLiteral("DISTXT"));
}

// An n outside 1 to BannerCount is ignored without error. Missing records are appended empty until
// record n exists: n = 6 on a three-record table appends three, and goToBanner then lands on
// record 6 itself.
void DataModule::WriteBanner(int n, const QString &text)
{
    if (n < 1 || n > BannerCount)
        return;
    TableCursor &t = txtOnly();
    t.refresh();
    while (t.recordCount() < n) {
        t.append();
        try {
            t.setField(QStringLiteral("DISTXT"), QString());
            t.post();
        } catch (...) {
            t.cancel();
            throw;
        }
    }
    goToBanner(n);
    writeCurrent(t, QStringLiteral("DISTXT"), text);
}

// Close and open re-read the table, so records changed outside this cursor become visible.
void DataModule::ReopenProposalTable()
{
    m_voteFile->close();
    m_voteFile->open();
    m_voteFile->first();
}

// The current record is checked first, so looking up the number already under the cursor does not
// move it; otherwise the scan starts at the first record. A FileID that TryStrToInt rejects
// returns Failed at once, even when a later record would match. The step count limits the loop to
// one pass plus the final eof check.
DataModule::FindResult DataModule::FindProposal(int number)
{
    TableCursor &t = *m_voteFile;
    t.open();
    if (t.isEmpty())
        return FindResult::NotFound;
    int id = 0;
    if (t.hasCurrent()) {
        if (!TryStrToInt(t.fieldIsNull(FileIdField) ? QString() : t.fieldAsText(FileIdField).trimmed(), &id))
            return FindResult::Failed;
        if (id == number)
            return FindResult::Found;
    }
    t.first();
    const int steps = t.recordCount() + 1;
    for (int i = 0; i < steps; ++i) {
        if (t.eof())
            return FindResult::NotFound;
        if (!TryStrToInt(t.fieldIsNull(FileIdField) ? QString() : t.fieldAsText(FileIdField).trimmed(), &id))
            return FindResult::Failed;
        if (id == number)
            return FindResult::Found;
        t.next();
    }
    return FindResult::NotFound;
}

// The statement runs around the cursor in its own transaction, and the VoteFileDeletesHistory
// trigger empties VoteHistory with it.
void DataModule::DeleteAllProposals()
{
    execWrite(QStringLiteral("Delete from VoteFile"));
    // A snapshot still showing deleted proposals would offer them for editing.
    if (m_voteFile->isActive())
        m_voteFile->refresh();
}

// FileIDs 3, 7 and " 5 " give 8 (the values are trimmed), and a table without a non-NULL FileID
// gives 1.
int DataModule::NextFileId()
{
    // From the file, not the snapshot: another program may have added one.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT FileID FROM VoteFile WHERE FileID IS NOT NULL")))
        throw DatabaseError(QStringLiteral("VoteFile: %1").arg(q.lastError().text()));
    int highest = 0;
    while (q.next())
        highest = std::max(highest, StrToInt(q.value(0).toString().trimmed()));
    return highest + 1;
}

namespace {
// ResultD and WaitName columns exist five times each, so longer lists are cut to five.
constexpr int MaxResults = 5;

// Executes an already prepared query; what labels the error.
void run(QSqlQuery &q, const QString &what)
{
    if (!q.exec())
        throw DatabaseError(QStringLiteral("%1: %2").arg(what, q.lastError().text()));
}

// An empty optional becomes a NULL int, so NoPress is stored as NULL and not as 0.
QVariant nullable(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}
} // namespace

void DataModule::StoreBallotResult(const BallotResult &result)
{
    TableCursor &t = *m_voteFile;
    t.open();
    // The proposal is addressed by RecId because the update below goes around the cursor.
    const qint64 recId = t.currentRecordId();
    if (recId < 0)
        throw ConversionError(QStringLiteral("VoteFile: no current proposal"));
    // A FileID without a number throws here, before anything is written.
    const int fileId = t.fieldAsInt(FileIdField);
    const QString fileName = t.fieldIsNull(QStringLiteral("FileName")) ? QString() : t.fieldAsText(QStringLiteral("FileName"));

    // VoteFile gets the fields of this type only; the history row gets them all.
    QStringList sets{QStringLiteral("VoteYesOrNo = ?"), QStringLiteral("Date = ?")};
    QVariantList values{QStringLiteral("Yes"), result.date};
    for (int i = 0; i < std::min<int>(int(result.results.size()), MaxResults); ++i) {
        sets << QStringLiteral("ResultD%1 = ?").arg(i + 1);
        values << result.results.at(i);
    }
    if (result.noPress) {
        sets << QStringLiteral("NoPress = ?");
        values << *result.noPress;
    }
    if (result.passOrNo) {
        sets << QStringLiteral("PassOrNo = ?");
        values << *result.passOrNo;
    }
    QString nameEnb;
    QStringList names;
    if (result.waitNames) {
        // An empty name list is stored as WaitNameEnb "0" with no names; a non-empty one as "1"
        // with up to five names.
        nameEnb = result.waitNames->isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        sets << QStringLiteral("WaitNameEnb = ?");
        values << nameEnb;
        names = result.waitNames->mid(0, MaxResults);
        for (int i = 0; i < names.size(); ++i) {
            sets << QStringLiteral("WaitName%1 = ?").arg(i + 1);
            values << names.at(i);
        }
    }

    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        QSqlQuery update(db);
        update.prepare(QStringLiteral("UPDATE VoteFile SET %1 WHERE RecId = ?").arg(sets.join(QStringLiteral(", "))));
        for (const QVariant &v : std::as_const(values))
            update.addBindValue(v);
        update.addBindValue(recId);
        run(update, VoteFile);
        // No matching row means the record was deleted after the cursor read it, for example by
        // another program; the throw rolls the transaction back.
        if (update.numRowsAffected() != 1)
            throw DatabaseError(QStringLiteral("VoteFile: the proposal %1 is gone").arg(fileId));

        // Unlike VoteFile, a history row always fills all five result and name columns, with NULL
        // for missing results and default strings for missing names.
        const QString storedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        QVariantList row{storedAt, result.stopTag, fileName, result.date};
        for (int i = 0; i < MaxResults; ++i)
            row << (i < result.results.size() ? QVariant(result.results.at(i)) : QVariant(QMetaType::fromType<int>()));
        row << nullable(result.noPress) << result.passOrNo.value_or(QString()) << nameEnb;
        for (int i = 0; i < MaxResults; ++i)
            row << names.value(i);
        // The column order matches the order of the values in row, for both the update and the
        // insert.
        static const QString columns = QStringLiteral("StoredAt, StopTag, FileName, Date, ResultD1, ResultD2, ResultD3,"
                                                      " ResultD4, ResultD5, NoPress, PassOrNo, WaitNameEnb, WaitName1,"
                                                      " WaitName2, WaitName3, WaitName4, WaitName5");

        // A non-empty runKey first tries to overwrite this proposal's row for the same run, and a
        // new row is inserted only when none exists. An empty runKey therefore always adds a row.
        bool replaced = false;
        if (!result.runKey.isEmpty()) {
            QSqlQuery replace(db);
            replace.prepare(QStringLiteral("UPDATE VoteHistory SET (%1) = (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                           " WHERE ProposalRec = ? AND RunKey = ?").arg(columns));
            for (const QVariant &v : std::as_const(row))
                replace.addBindValue(v);
            replace.addBindValue(recId);
            replace.addBindValue(result.runKey);
            run(replace, QStringLiteral("VoteHistory"));
            replaced = replace.numRowsAffected() > 0;
        }
        if (!replaced) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO VoteHistory (ProposalRec, FileID, RunKey, %1)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(columns));
            insert.addBindValue(recId);
            insert.addBindValue(fileId);
            insert.addBindValue(result.runKey);
            for (const QVariant &v : std::as_const(row))
                insert.addBindValue(v);
            run(insert, QStringLiteral("VoteHistory"));
        }
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    // Runs only after a successful commit, so the cursor shows the stored values.
    t.refresh();
}

// Rows are selected through ProposalRec, which belongs to the proposals now numbered number.
// Columns are read by position: 6 to 10 are results, 11 NoPress, 12 PassOrNo, 13 WaitNameEnb and
// 14 to 18 names. NULL results and empty names are skipped, so both lists can be shorter than
// five.
QList<BallotHistoryEntry> DataModule::BallotHistory(int number)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT HistId, StoredAt, RunKey, StopTag, FileName, Date, ResultD1, ResultD2, ResultD3,"
                             " ResultD4, ResultD5, NoPress, PassOrNo, WaitNameEnb, WaitName1, WaitName2, WaitName3,"
                             " WaitName4, WaitName5 FROM VoteHistory"
                             " WHERE ProposalRec IN (SELECT RecId FROM VoteFile WHERE FileID = ?) ORDER BY HistId"));
    q.addBindValue(number);
    run(q, QStringLiteral("VoteHistory"));
    QList<BallotHistoryEntry> out;
    while (q.next()) {
        BallotHistoryEntry e;
        e.id = q.value(0).toLongLong();
        e.storedAt = q.value(1).toString();
        e.runKey = q.value(2).toString();
        e.stopTag = q.value(3).toString();
        e.fileName = q.value(4).toString();
        e.date = q.value(5).toString();
        for (int i = 0; i < MaxResults; ++i) {
            if (!q.value(6 + i).isNull())
                e.results << q.value(6 + i).toInt();
        }
        if (!q.value(11).isNull())
            e.noPress = q.value(11).toInt();
        e.passOrNo = q.value(12).toString();
        e.waitNameEnb = q.value(13).toString();
        for (int i = 0; i < MaxResults; ++i) {
            if (!q.value(14 + i).toString().isEmpty())
                e.waitNames << q.value(14 + i).toString();
        }
        out << e;
    }
    return out;
}

bool DataModule::IsInDataFolder(const QString &file)
{
    // Resolves links and ".." for a path that exists, and otherwise falls back to the cleaned
    // absolute path.
    const auto canonical = [](const QString &path) {
        const QString c = QFileInfo(path).canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
    };
    const QString root = canonical(DataRoot::root());
    const auto inside = [&root](const QString &path) {
        // Comparing against root plus "/" keeps a sibling such as /data2 from counting as inside
        // /data.
        return path == root || path.startsWith(root + QLatin1Char('/'));
    };
    const QFileInfo info(file);
    // The folder as the file system resolves it (links, "..") and, for a
    // name that exists, what that name leads to.
    return inside(canonical(info.absolutePath()) + QLatin1Char('/') + info.fileName())
           || (info.exists() && inside(canonical(file)));
}

void DataModule::BackupTo(const QString &target)
{
    // Never onto the live database or anything beside it: a copy written there
    // would replace what it copies.
    if (IsInDataFolder(target))
        throw DatabaseError(QStringLiteral("%1 lies in the data folder %2").arg(target, DataRoot::root()));
    // Written beside the target and renamed over it only when whole: a failed
    // copy leaves the previous one as it was. The temporary is made private
    // before a byte is written, as the copy holds the password hashes.
    QTemporaryFile copy(AtomicWrite::temporaryTemplate(target));
    // open creates the temporary so that its name is reserved. It is closed again so SQLite can
    // write to that path, and VACUUM INTO accepts an existing file only when it is empty.
    if (!copy.open())
        throw DatabaseError(QStringLiteral("Cannot write the copy %1: %2").arg(target, copy.errorString()));
    copy.close();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    // The path is bound as a parameter and never spliced into the SQL text.
    q.addBindValue(copy.fileName());
    if (!q.exec())
        throw DatabaseError(QStringLiteral("Cannot write the copy %1: %2").arg(target, q.lastError().text()));
    // The permissions are set again on the written file before it takes the target's name.
    QFile::setPermissions(copy.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    if (!AtomicWrite::commit(copy.fileName(), target, &error))
        throw DatabaseError(QStringLiteral("Cannot write the copy %1: %2").arg(target, error));
    // Called only after commit, when the file already carries the target's name; on any earlier
    // throw the QTemporaryFile destructor still deletes the temporary.
    copy.setAutoRemove(false);
}

bool OfferDatabaseBackup(DataModule &db)
{
    // Proposes a file in the home folder whose name carries the local date and minute.
    const QString proposed = QDir::homePath() + QStringLiteral("/ChDat-%1.db")
                                                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")));
    // Looks the text up in the language file under PagSysSet and falls back to the built-in text.
    const auto text = [](const char *key, const QString &builtIn) {
        return ReadLangTextOr(QStringLiteral("PagSysSet"), QString::fromLatin1(key), builtIn);
    };
    const QString target =
        dialogs().saveFileName(text("BtnBackupDb", QStringLiteral("备份数据库")), proposed, QStringLiteral("*.db"));
    if (target.isEmpty())
        return false;
    // Checked here as well so the refusal shows its own message naming the folder, instead of the
    // failure text that BackupTo's exception would produce.
    if (DataModule::IsInDataFolder(target)) {
        dialogs().error(text("MsgBackupInDataFolder", QStringLiteral("备份不能存入程序的数据文件夹,请选择其他文件夹: "))
                        + QDir::toNativeSeparators(DataRoot::root()));
        return false;
    }
    try {
        db.BackupTo(target);
    } catch (const DatabaseError &e) {
        dialogs().error(text("MsgBackupFailed", QStringLiteral("数据库备份失败,原有的备份文件未被改动。")) + QLatin1Char('\n')
                        + QString::fromUtf8(e.what()));
        return false;
    }
    dialogs().message(text("MsgBackupDone", QStringLiteral("数据库已备份至: ")) + QDir::toNativeSeparators(target));
    return true;
}
