/*
 * Checks DataModule as the program's store. The cases cover creating ChDat.db at first start,
 * cursor movement and lookup through FindProposal, field reads and writes through the Read and
 * Write helpers, NextFileId, deletions, password and access-code hashing, the ProposalTableModel
 * grid, durability when a writer child is killed, backups, the data folder's permissions and
 * settings file writes. Each test builds its own data folder through TestData. OtherWriter opens a
 * second connection that stands for another program: it plants rows the editor would refuse and
 * reads what is committed on disk. The rlimit, signal and symlink cases use POSIX calls.
 */
#include "ScriptedDialogs.h"
#include "SqliteFile.h"
#include "TestData.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "store/DataModule.h"
#include "store/IniFile.h"
#include "store/PasswordHash.h"
#include "store/ProposalTableModel.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>

using FindResult = DataModule::FindResult;
// Lets QVariant hold FindResult, which QTest::addColumn and QFETCH need to use it as a data
// column.
Q_DECLARE_METATYPE(FindResult)

namespace {

// Another program writing the database file: a connection of its own.
class OtherWriter
{
public:
    // Like the peer connection in the ballot tests, but with a busy timeout of 5000 ms, so its
    // statements wait for a lock held by DataModule instead of failing at once.
    OtherWriter()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(DataModule::databaseFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        db.open();
    }
    // The handle is destroyed in the inner scope before removeDatabase, so no handle to the
    // connection is alive when Qt removes it.
    ~OtherWriter()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    // Values are bound by position rather than pasted into the SQL, so text ids and NULL ids
    // arrive in the table exactly as given. Returns false if either prepare or exec fails.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        if (!q.prepare(sql))
            return false;
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }
    // Collects the first column of every result row, with NULL shown as "<null>"; a failed
    // statement gives an empty list.
    QStringList column(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(name(), false));
        QStringList out;
        if (q.exec(sql)) {
            while (q.next())
                out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        }
        return out;
    }

private:
    static QString name() { return QStringLiteral("other-writer"); }
};

// Proposals as the proposal page makes them; a null id gives a record without one.
void addProposals(DataModule &db, const QVariantList &ids)
{
    // Each id is written as text through setField. For a null id the FileID field is left unset
    // and the FileName is just "title ". The cursor ends on the last posted record.
    TableCursor &t = db.voteFile();
    for (const QVariant &id : ids) {
        t.append();
        if (!id.isNull())
            t.setField(QStringLiteral("FileID"), id.toString());
        t.setField(QStringLiteral("FileName"), QStringLiteral("title ") + id.toString());
        t.setField(QStringLiteral("VoteYesOrNo"), QStringLiteral("No"));
        t.setField(QStringLiteral("Font"), 85);
        t.post();
    }
}

// FileID values the editor would refuse (text, blanks) arrive from other writers.
void addRawProposals(const QVariantList &ids)
{
    // Inserts go directly into the file, bypassing the module's cursor, which shows them only
    // after it is reopened or refreshed. A failing QVERIFY here returns from this helper only, and
    // the test goes on to its next step.
    OtherWriter w;
    for (const QVariant &id : ids)
        QVERIFY(w.exec(QStringLiteral("INSERT INTO VoteFile (FileID, FileName) VALUES (?, 'raw')"), {id}));
}

// Walks the cursor from the first record to the end, so the cursor is left past the last record.
QStringList fileIds(TableCursor &t)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.fieldAsText(QStringLiteral("FileID"));
    return out;
}

} // namespace

class TestDatabase final : public QObject
{
    Q_OBJECT

private slots:
    void firstStart();
    void damagedFileIsRefused();
    void portName();
    void reopenGoesToFirst();
    void findProposal_data();
    void findProposal();
    void readField_data();
    void readField();
    void writeField_data();
    void writeField();
    void nextFileId_data();
    void nextFileId();
    void deleteAllThenNumberOne();
    void tableOrderIsCreationOrder();
    void valuesSurviveReopen();
    void otherWritersSeenAfterRefresh();
    void password();
    void accessCodes_data();
    void accessCodes();
    void legacyPlainPassword();
    void cheaperHashesRehashedAtLogin_data();
    void cheaperHashesRehashedAtLogin();
    void gridFollowsTheCursor();
    void durableAfterKill();
    void fileAloneHoldsTheLastPost();
    void backupCopyIsWhole();
    void backupIntoTheDataFolderRefused_data();
    void backupIntoTheDataFolderRefused();
    void failedBackupKeepsTheOldCopy();
    void dataFolderIsPrivate();
    void staleTemporariesRemovedAtStart_data();
    void staleTemporariesRemovedAtStart();
    void settingsWriteLeavesNoTemporary();
};

// Starting on an empty folder creates ChDat.db with an empty VoteFile, eight TxtOnly rows (the
// first with text, the last empty), one Setting row with SerialName COM1, and a hashed empty
// password.
void TestDatabase::firstStart()
{
    TestData data(false);
    {
        DataModule db;
        QVERIFY(QFile::exists(data.file(QStringLiteral("ChDat.db"))));
        QCOMPARE(db.voteFile().recordCount(), 0);
        QVERIFY(db.voteFile().isActive());
        QCOMPARE(db.txtOnly().recordCount(), 8);
        QCOMPARE(db.ReadTxtOnlyField(QStringLiteral("DISTXT")).isEmpty(), false);
        db.txtOnly().last();
        QCOMPARE(db.ReadTxtOnlyField(QStringLiteral("DISTXT")), QString());
        QCOMPARE(db.ReadSettingField(QStringLiteral("SerialName")), QStringLiteral("COM1"));
        // The empty password logs in until the operator sets one; it is stored hashed.
        QVERIFY(PasswordHash::isHashed(db.ReadStoredPassword()));
        QVERIFY(db.PasswordMatches(QString()));
        // Each listed column must exist in the new VoteFile table.
        for (const char *f : {"FileID", "FileName", "FileTxt", "VoteYesOrNo", "VoteType", "Font", "ResultD1", "ResultD5",
                              "NoPress", "PassOrNo", "Date", "WaitNameEnb", "WaitName1", "WaitName5"})
            QVERIFY2(db.voteFile().fieldIndex(QString::fromLatin1(f)) >= 0, f);
    }
    // A second start finds the version and adds nothing.
    DataModule db;
    OtherWriter w;
    QCOMPARE(w.column(QStringLiteral("PRAGMA user_version")), QStringList{QString::number(DataModule::SchemaVersion)});
    QCOMPARE(w.column(QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("wal")});
    QCOMPARE(w.column(QStringLiteral("SELECT COUNT(*) FROM Setting")), QStringList{QStringLiteral("1")});
    QCOMPARE(w.column(QStringLiteral("SELECT COUNT(*) FROM TxtOnly")), QStringList{QStringLiteral("8")});
    QCOMPARE(w.column(QStringLiteral("SELECT name FROM sqlite_master WHERE name='CheckLine'")).size(), 1);
}

// A file of 4096 'x' bytes is not a SQLite database, so the constructor throws DatabaseError. If
// the failed start had replaced the file with a new database, the second start would succeed
// instead of throwing.
void TestDatabase::damagedFileIsRefused()
{
    TestData data(false);
    data.write(QStringLiteral("ChDat.db"), QByteArray(4096, 'x'));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, DataModule());
    // The failed start leaves nothing behind: the next one reports the same.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, DataModule());
}

// The settings file says COM2 and the database says COM1; ReadStoredPortName returns the database
// value. WriteStoredPortName then updates both places, which the ini read confirms.
void TestDatabase::portName()
{
    TestData data;
    DataModule db;
    QVERIFY(WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("UART"), QStringLiteral("COM2")));
    db.WriteSettingField(QStringLiteral("SerialName"), QStringLiteral("COM1"));

    QCOMPARE(db.ReadStoredPortName(), QStringLiteral("COM1"));

    db.WriteStoredPortName(QStringLiteral("COM3"));
    QCOMPARE(db.ReadStoredPortName(), QStringLiteral("COM3"));
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("UART")), QStringLiteral("COM3"));
}

// recNo counts from 1, so the last of three records is 3.
void TestDatabase::reopenGoesToFirst()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    addProposals(db, {1, 2, 3});
    db.voteFile().last();
    QCOMPARE(db.voteFile().recNo(), 3);
    db.ReopenProposalTable();
    QCOMPARE(db.voteFile().recNo(), 1);
    QCOMPARE(db.ReadVoteFileField(QStringLiteral("FileID")), QStringLiteral("1"));
    // Also from past the end.
    db.voteFile().last();
    // Calling next on the last record moves the cursor past the end, where eof is true.
    db.voteFile().next();
    QVERIFY(db.voteFile().eof());
    db.ReopenProposalTable();
    QCOMPARE(db.voteFile().recNo(), 1);
}

// The ids are inserted raw, in this order. In "first duplicate wins in a scan", the current record
// (FileID 2) does not match 7, so the scan from the first record stops at record 1 although record
// 3 also holds 7. In "text in the current record", the current record holds "x" and the result is
// Failed at record 2, although record 1 would match.
void TestDatabase::findProposal_data()
{
    QTest::addColumn<QVariantList>("ids");     // proposals in table order
    QTest::addColumn<int>("startRecNo");       // current record before; 0 = past the end
    QTest::addColumn<int>("number");
    QTest::addColumn<FindResult>("result");
    QTest::addColumn<int>("endRecNo");         // 0 = past the end

    // A null of integer type, so the bound FileID is a NULL number rather than text.
    const QVariant null{QMetaType(QMetaType::LongLong)};
    QTest::newRow("empty table") << QVariantList{} << 0 << 1 << FindResult::NotFound << 0;
    // Two records carry 7: the current one wins, the cursor does not move.
    QTest::newRow("current matches") << QVariantList{7, 2, 7} << 3 << 7 << FindResult::Found << 3;
    QTest::newRow("scan from first") << QVariantList{1, 2, 3, 4} << 4 << 2 << FindResult::Found << 2;
    QTest::newRow("first duplicate wins in a scan") << QVariantList{7, 2, 7} << 2 << 7 << FindResult::Found << 1;
    QTest::newRow("last record") << QVariantList{1, 2, 3} << 1 << 3 << FindResult::Found << 3;
    QTest::newRow("missing") << QVariantList{1, 2, 3} << 2 << 9 << FindResult::NotFound << 0;
    QTest::newRow("from past the end") << QVariantList{1, 2, 3} << 0 << 2 << FindResult::Found << 2;
    QTest::newRow("blanks around the number") << QVariantList{QStringLiteral(" 5 "), 6} << 2 << 5 << FindResult::Found << 1;
    // The scan stops with Failed on the record holding "x" instead of skipping it.
    QTest::newRow("text in the scan") << QVariantList{1, QStringLiteral("x"), 3} << 1 << 3 << FindResult::Failed << 2;
    QTest::newRow("text in the current record") << QVariantList{1, QStringLiteral("x")} << 2 << 1 << FindResult::Failed << 2;
    QTest::newRow("no number in the scan") << QVariantList{1, null, 3} << 1 << 3 << FindResult::Failed << 2;
    // The match at record 2 is found before the scan reaches the record holding "x", so that text
    // never causes a failure.
    QTest::newRow("text after the match") << QVariantList{1, 2, QStringLiteral("x")} << 1 << 2 << FindResult::Found << 2;
}

void TestDatabase::findProposal()
{
    QFETCH(QVariantList, ids);
    QFETCH(int, startRecNo);
    QFETCH(int, number);
    QFETCH(FindResult, result);
    QFETCH(int, endRecNo);

    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    addRawProposals(ids);
    db.ReopenProposalTable();
    TableCursor &t = db.voteFile();
    // The end position is reached with last and then next. Any other position is reached from
    // record 1 with startRecNo - 1 calls to next, since the reopen leaves the cursor on record 1.
    if (startRecNo == 0) {
        t.last();
        t.next();
    } else {
        for (int i = 1; i < startRecNo; ++i)
            t.next();
    }
    QCOMPARE(t.recNo(), startRecNo);

    QCOMPARE(db.FindProposal(number), result);
    QCOMPARE(t.recNo(), endRecNo);
    QCOMPARE(t.eof(), endRecNo == 0);
    // Past the end there is no record, so a field read throws ConversionError. A found FileID is
    // trimmed because the " 5 " row keeps its blanks.
    if (endRecNo == 0)
        QVERIFY_THROWS_EXCEPTION(ConversionError, db.ReadVoteFileField(QStringLiteral("FileID")));
    else if (result == FindResult::Found)
        QCOMPARE(db.ReadVoteFileField(QStringLiteral("FileID")).trimmed(), QString::number(number));
}

// A null expected value marks a failed read. QStringLiteral("") is empty but not null, so "written
// empty text" expects a successful read of empty text.
void TestDatabase::readField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected"); // null = the read fails with a conversion error

    // A proposal as made by the proposal page, never balloted.
    QTest::newRow("number") << QStringLiteral("FileID") << QStringLiteral("4");
    // Field names are looked up without regard to case.
    QTest::newRow("number, any case") << QStringLiteral("fileid") << QStringLiteral("4");
    QTest::newRow("written empty text") << QStringLiteral("FileTxt") << QStringLiteral("");
    QTest::newRow("whole number field") << QStringLiteral("Font") << QStringLiteral("85");
    QTest::newRow("date never balloted") << QStringLiteral("Date") << QString();
    QTest::newRow("result never stored") << QStringLiteral("ResultD1") << QString();
    QTest::newRow("no-press never stored") << QStringLiteral("NoPress") << QString();
}

// The record is built the way the proposal page builds one, then the table is reopened so the
// reads come from what was posted.
void TestDatabase::readField()
{
    QFETCH(QString, field);
    QFETCH(QString, expected);

    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    TableCursor &t = db.voteFile();
    t.append();
    t.setField(QStringLiteral("FileID"), QStringLiteral("4"));
    t.setField(QStringLiteral("FileName"), QStringLiteral("budget"));
    t.setField(QStringLiteral("FileTxt"), QString());
    t.setField(QStringLiteral("VoteYesOrNo"), QStringLiteral("No"));
    t.setField(QStringLiteral("Font"), 85);
    t.post();
    db.ReopenProposalTable();

    // A field that was never set is NULL. Both ReadVoteFileField and fieldAsInt throw for it
    // instead of returning 0 or empty text.
    if (expected.isNull()) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, db.ReadVoteFileField(field));
        QVERIFY_THROWS_EXCEPTION(ConversionError, t.fieldAsInt(field));
    } else {
        QCOMPARE(db.ReadVoteFileField(field), expected);
    }
}

// In "result with leading blank", " 12" is stored as the number 12. In "empty into a number", the
// write succeeds but leaves the field NULL, so later reads throw. "unknown field" and the
// statement-like name both make the write throw DatabaseError.
void TestDatabase::writeField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack"); // "<conversion>" / "<database>": the write throws; "<none>": reads fail

    QTest::newRow("result") << QStringLiteral("ResultD1") << QStringLiteral("12") << QStringLiteral("12");
    QTest::newRow("result with leading blank") << QStringLiteral("ResultD2") << QStringLiteral(" 12") << QStringLiteral("12");
    QTest::newRow("negative") << QStringLiteral("NoPress") << QStringLiteral("-3") << QStringLiteral("-3");
    QTest::newRow("text into a number") << QStringLiteral("ResultD1") << QStringLiteral("abc") << QStringLiteral("<conversion>");
    QTest::newRow("empty into a number") << QStringLiteral("ResultD1") << QString() << QStringLiteral("<none>");
    QTest::newRow("verdict line") << QStringLiteral("PassOrNo") << QStringLiteral("\n通过") << QStringLiteral("\n通过");
    QTest::newRow("empty verdict") << QStringLiteral("PassOrNo") << QString() << QString();
    QTest::newRow("date") << QStringLiteral("Date") << QStringLiteral("2026/12/12, 10:00:00")
                          << QStringLiteral("2026/12/12, 10:00:00");
    // The quote, double quote and comment marker come back unchanged, which shows the value is
    // bound rather than spliced into SQL.
    QTest::newRow("quote in value") << QStringLiteral("WaitName1") << QStringLiteral("O'Brien\"; --")
                                    << QStringLiteral("O'Brien\"; --");
    QTest::newRow("unknown field") << QStringLiteral("Nothing") << QStringLiteral("1") << QStringLiteral("<database>");
    // A field name is looked up, never pasted into the statement.
    QTest::newRow("statement as field name") << QStringLiteral("FileName\"=1; DELETE FROM VoteFile; --")
                                             << QStringLiteral("1") << QStringLiteral("<database>");
}

// The first block writes through one DataModule; the second opens a new one, so the readback comes
// from the file.
void TestDatabase::writeField()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, readBack);

    TestData data(TestData::Start::EmptyWithDatabase);
    {
        DataModule db;
        addProposals(db, {1, 2});
        QCOMPARE(db.FindProposal(2), FindResult::Found);
        if (readBack.startsWith(QLatin1String("<conversion>"))) {
            QVERIFY_THROWS_EXCEPTION(ConversionError, db.WriteVoteFileField(field, value));
        } else if (readBack.startsWith(QLatin1String("<database>"))) {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, db.WriteVoteFileField(field, value));
        } else {
            db.WriteVoteFileField(field, value);
        }
        // A refused write leaves the cursor usable on the same record.
        QCOMPARE(db.voteFile().state(), TableCursor::State::Browse);
        QCOMPARE(db.ReadVoteFileField(QStringLiteral("FileID")), QStringLiteral("2"));
    }
    DataModule db;
    QCOMPARE(db.voteFile().recordCount(), 2);
    QCOMPARE(db.FindProposal(2), FindResult::Found);
    // Any other readBack that starts with '<' means the write threw, so there is nothing to read
    // back.
    if (readBack == QLatin1String("<none>"))
        QVERIFY_THROWS_EXCEPTION(ConversionError, db.ReadVoteFileField(field));
    else if (!readBack.startsWith(QLatin1Char('<')))
        QCOMPARE(db.ReadVoteFileField(field), readBack);
    // The other record is untouched.
    QCOMPARE(db.FindProposal(1), FindResult::Found);
    // Record 1's ResultD1 is still NULL, so the write reached only the current record.
    QVERIFY_THROWS_EXCEPTION(ConversionError, db.ReadVoteFileField(QStringLiteral("ResultD1")));
    QCOMPARE(db.ReadVoteFileField(QStringLiteral("FileName")), QStringLiteral("title 1"));
}

// The expected value is the highest numeric FileID plus 1. For example, {1, 9} gives 10, so the
// gap is not reused. A NULL id is passed over, while a text id makes the call throw
// ConversionError, coded as 0.
void TestDatabase::nextFileId_data()
{
    QTest::addColumn<QVariantList>("ids");
    QTest::addColumn<int>("expected"); // 0: conversion error

    QTest::newRow("empty") << QVariantList{} << 1;
    QTest::newRow("in order") << QVariantList{1, 2, 3} << 4;
    QTest::newRow("highest not last") << QVariantList{5, 2} << 6;
    QTest::newRow("gap is not reused") << QVariantList{1, 9} << 10;
    QTest::newRow("blanks around") << QVariantList{QStringLiteral(" 7 ")} << 8;
    QTest::newRow("no number") << QVariantList{QVariant(QMetaType(QMetaType::LongLong)), 2} << 3;
    QTest::newRow("text") << QVariantList{1, QStringLiteral("x")} << 0;
}

// The rows arrive from another connection without a reopen, and NextFileId still counts them, so
// it reads the file rather than the cursor's snapshot.
void TestDatabase::nextFileId()
{
    QFETCH(QVariantList, ids);
    QFETCH(int, expected);

    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    addRawProposals(ids);
    if (expected == 0)
        QVERIFY_THROWS_EXCEPTION(ConversionError, db.NextFileId());
    else
        QCOMPARE(db.NextFileId(), expected);
}

// The cursor is placed on the last record before deleting, so the delete does not depend on its
// position. After the delete, numbering starts again at 1, and the cursor is empty and at the end
// both before and after a reopen.
void TestDatabase::deleteAllThenNumberOne()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    addProposals(db, {1, 2, 5});
    QCOMPARE(db.NextFileId(), 6);
    db.voteFile().last();
    db.DeleteAllProposals();
    QCOMPARE(db.NextFileId(), 1);
    QVERIFY(db.voteFile().isEmpty());
    QVERIFY(db.voteFile().eof());
    db.ReopenProposalTable();
    QVERIFY(db.voteFile().isEmpty());
    addProposals(db, {db.NextFileId()});
    QCOMPARE(fileIds(db.voteFile()), QStringList{QStringLiteral("1")});
}

// Records stay in the order they were added, 3, 1, 2, not in FileID order.
void TestDatabase::tableOrderIsCreationOrder()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    addProposals(db, {3, 1, 2});
    TableCursor &t = db.voteFile();
    QCOMPARE(fileIds(t), (QStringList{"3", "1", "2"}));
    QCOMPARE(db.FindProposal(1), FindResult::Found);
    // Deleting a middle record moves the cursor to the record after it.
    t.deleteCurrent();
    QCOMPARE(t.fieldAsText(QStringLiteral("FileID")), QStringLiteral("2"));
    t.deleteCurrent(); // the last one: the cursor goes to the new last record
    QCOMPARE(t.fieldAsText(QStringLiteral("FileID")), QStringLiteral("3"));
    // After appending, the cursor stands on the last new record, which is the third one.
    addProposals(db, {9, 4});
    QCOMPARE(t.recNo(), 3);
    QCOMPARE(fileIds(t), (QStringList{"3", "9", "4"}));
    db.ReopenProposalTable();
    QCOMPARE(fileIds(t), (QStringList{"3", "9", "4"}));
}

// Every value is written in one DataModule and checked in a fresh one. The vote field goes to
// record 2, where the cursor stays after addProposals. The TxtOnly value goes to the third row,
// reached from first with two calls to next.
void TestDatabase::valuesSurviveReopen()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    {
        DataModule db;
        addProposals(db, {1, 2});
        db.WriteVoteFileField(QStringLiteral("ResultD3"), QStringLiteral("17"));
        db.WriteSettingField(QStringLiteral("SerialName"), QStringLiteral("COM2"));
        db.WriteStoredPassword(QStringLiteral("sesam"));
        TableCursor &b = db.txtOnly();
        b.first();
        b.next();
        b.next();
        db.WriteTxtOnlyField(QStringLiteral("DISTXT"), QStringLiteral("第三届代表大会"));
    }
    DataModule db;
    QCOMPARE(db.FindProposal(2), FindResult::Found);
    QCOMPARE(db.ReadVoteFileField(QStringLiteral("ResultD3")), QStringLiteral("17"));
    QCOMPARE(db.ReadSettingField(QStringLiteral("SerialName")), QStringLiteral("COM2"));
    QVERIFY(db.PasswordMatches(QStringLiteral("sesam")));
    TableCursor &b = db.txtOnly();
    b.first();
    b.next();
    b.next();
    QCOMPARE(b.recNo(), 3);
    QCOMPARE(db.ReadTxtOnlyField(QStringLiteral("DISTXT")), QStringLiteral("第三届代表大会"));
}

// A second DataModule in the same process adds record 3. The first cursor keeps showing two
// records until refresh.
void TestDatabase::otherWritersSeenAfterRefresh()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    addProposals(db, {1, 2});
    {
        DataModule other;
        addProposals(other, {3});
        QCOMPARE(other.voteFile().recordCount(), 3);
    }
    QCOMPARE(db.voteFile().recordCount(), 2);
    db.voteFile().refresh();
    QCOMPARE(db.voteFile().recordCount(), 3);

    // A record removed by another program is not written back by a stale snapshot.
    QCOMPARE(db.FindProposal(2), FindResult::Found);
    {
        OtherWriter w;
        QVERIFY(w.exec(QStringLiteral("DELETE FROM VoteFile WHERE FileID=2")));
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.WriteVoteFileField(QStringLiteral("ResultD1"), QStringLiteral("5")));
    db.ReopenProposalTable();
    QCOMPARE(fileIds(db.voteFile()), (QStringList{"1", "3"}));
}

// Only the empty password matches at first. After a change, only the new secret matches.
void TestDatabase::password()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    QVERIFY(db.PasswordMatches(QString()));
    QVERIFY(!db.PasswordMatches(QStringLiteral("x")));

    db.WriteStoredPassword(QStringLiteral("4711"));
    const QString stored = db.ReadStoredPassword();
    QVERIFY(PasswordHash::isHashed(stored));
    QVERIFY(!stored.contains(QStringLiteral("4711")));
    QVERIFY(db.PasswordMatches(QStringLiteral("4711")));
    QVERIFY(!db.PasswordMatches(QString()));
    // The stored hash offered as a candidate does not match, so the stored value is never compared
    // directly with what the operator typed.
    QVERIFY(!db.PasswordMatches(stored));

    // The plain field write used by the password change hashes as well.
    db.WriteSettingField(QStringLiteral("PassWord"), QStringLiteral("0815"));
    QVERIFY(PasswordHash::isHashed(db.ReadSettingField(QStringLiteral("PassWord"))));
    QVERIFY(db.PasswordMatches(QStringLiteral("0815")));
    QVERIFY(!db.PasswordMatches(QStringLiteral("4711")));

    // The password and the three seeded access codes are read from Setting joined into one string,
    // and none of them may appear in clear text.
    OtherWriter w;
    const QStringList raw = w.column(QStringLiteral("SELECT PassWord || AccessCode1 || AccessCode2 || AccessCode3 FROM Setting"));
    QCOMPARE(raw.size(), 1);
    for (const char *secret : {"0815", "31904265", "702413", "47193628"})
        QVERIFY2(!raw.first().contains(QLatin1String(secret)), secret);
}

// Each of the three slots matches only its own code. Indexes outside 1 to 3 never match, blanks
// are not trimmed, and an empty candidate is refused.
void TestDatabase::accessCodes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("matches");

    QTest::newRow("first") << 1 << QStringLiteral("31904265") << true;
    QTest::newRow("second") << 2 << QStringLiteral("702413") << true;
    QTest::newRow("third") << 3 << QStringLiteral("47193628") << true;
    QTest::newRow("second code in first slot") << 1 << QStringLiteral("702413") << false;
    QTest::newRow("first code in third slot") << 3 << QStringLiteral("31904265") << false;
    QTest::newRow("blanks are the caller's to remove") << 2 << QStringLiteral(" 702413 ") << false;
    QTest::newRow("empty") << 1 << QString() << false;
    QTest::newRow("no slot 0") << 0 << QStringLiteral("31904265") << false;
    QTest::newRow("no slot 4") << 4 << QStringLiteral("31904265") << false;
}

void TestDatabase::accessCodes()
{
    QFETCH(int, index);
    QFETCH(QString, candidate);
    QFETCH(bool, matches);

    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    QCOMPARE(db.AccessCodeMatches(index, candidate), matches);
}

// Another writer plants a clear-text password and an empty AccessCode1, as an older file could
// hold.
void TestDatabase::legacyPlainPassword()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    {
        OtherWriter w;
        QVERIFY(w.exec(QStringLiteral("UPDATE Setting SET PassWord='1234', AccessCode1=''")));
    }
    // A wrong candidate leaves the clear text in place, as the next line checks.
    QVERIFY(!db.PasswordMatches(QStringLiteral("12345")));
    QCOMPARE(db.ReadStoredPassword(), QStringLiteral("1234"));
    QVERIFY(db.PasswordMatches(QStringLiteral("1234")));
    // Once matched, the clear text is replaced by its hash.
    QVERIFY(PasswordHash::isHashed(db.ReadStoredPassword()));
    QVERIFY(db.PasswordMatches(QStringLiteral("1234")));
    // An access code that is not hashed is no code at all (an empty one must not open test mode).
    QVERIFY(!db.AccessCodeMatches(1, QString()));
}

// A hash from an older, cheaper setting still opens, and is replaced by one
// at today's cost only when the secret was given right.
void TestDatabase::cheaperHashesRehashedAtLogin_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("secret");
    QTest::newRow("password") << QStringLiteral("PassWord") << QStringLiteral("4711");
    QTest::newRow("access code") << QStringLiteral("AccessCode2") << QStringLiteral("702413");
}

// The planted hash uses only 1000 iterations. It is spliced into the SQL directly; the hash text
// here contains no quote.
void TestDatabase::cheaperHashesRehashedAtLogin()
{
    QFETCH(QString, field);
    QFETCH(QString, secret);
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    const QString cheap = PasswordHash::hash(secret, 1000);
    {
        OtherWriter w;
        QVERIFY(w.exec(QStringLiteral("UPDATE Setting SET %1='%2'").arg(field, cheap)));
    }
    const auto matches = [&](const QString &candidate) {
        return field == QLatin1String("PassWord") ? db.PasswordMatches(candidate) : db.AccessCodeMatches(2, candidate);
    };
    QVERIFY(!matches(secret + QLatin1Char('0')));
    QCOMPARE(db.ReadSettingField(field), cheap); // a wrong entry changes nothing
    QVERIFY(matches(secret));
    const QString renewed = db.ReadSettingField(field);
    QVERIFY(renewed != cheap);
    // The second '$'-separated field of the renewed hash is its iteration count, which must be the
    // current default.
    QCOMPARE(renewed.section(QLatin1Char('$'), 1, 1).toInt(), PasswordHash::DefaultIterations);
    QVERIFY(!PasswordHash::needsRehash(renewed));
    QVERIFY(matches(secret));
    QCOMPARE(db.ReadSettingField(field), renewed); // hashed once, not at every login
}

// The model wraps the cursor. Column 1 shows FileName, column 2 the text and column 3 VoteYesOrNo.
// currentRowChanged reports the row counted from 0.
void TestDatabase::gridFollowsTheCursor()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    addProposals(db, {1, 2});
    ProposalTableModel model(db.voteFile());
    QSignalSpy current(&model, &ProposalTableModel::currentRowChanged);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("title 2"));
    QCOMPARE(model.data(model.index(1, 2)).toString(), QString()); // text never written
    QCOMPARE(model.data(model.index(1, 3)).toString(), QStringLiteral("No"));

    // A new proposal shows at once, a result written through the helpers too.
    addProposals(db, {3});
    QCOMPARE(model.rowCount(), 3);
    // Adding a third proposal moves the cursor onto it, reported as row 2.
    QCOMPARE(current.last().at(0).toInt(), 2);
    QCOMPARE(db.FindProposal(1), FindResult::Found);
    QCOMPARE(current.last().at(0).toInt(), 0);
    db.WriteVoteFileField(QStringLiteral("VoteYesOrNo"), QStringLiteral("Yes"));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("Yes"));
    QCOMPARE(db.FindProposal(9), FindResult::NotFound);
    // A failed lookup leaves the cursor past the end, which the model reports as row -1.
    QCOMPARE(current.last().at(0).toInt(), -1);

    // The row count stays 0 after deleting, after closing the cursor and after reopening the
    // table.
    db.DeleteAllProposals();
    QCOMPARE(model.rowCount(), 0);
    db.voteFile().close();
    QCOMPARE(model.rowCount(), 0);
    db.ReopenProposalTable();
    QCOMPARE(model.rowCount(), 0);
}

// Four rounds each start the writer child at the next free number. Each waits until the child
// prints something, then kills it 0 to 499 ms later.
void TestDatabase::durableAfterKill()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    { DataModule create; }

    int next = 1;
    for (int round = 0; round < 4; ++round) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(DB_WRITER_CHILD), {data.root(), QString::number(next)});
        QVERIFY(child.waitForStarted(60000));
        // Killed somewhere after its first post, however slow the machine.
        QVERIFY2(child.waitForReadyRead(60000), "the writer never posted");
        const int killAfter = int(QRandomGenerator::global()->bounded(500));
        QTest::qWait(killAfter);
        child.kill(); // SIGKILL: no destructor, no flush of anything unsaved
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // Only whole lines were reported as posted.
        QList<int> posted;
        // After splitting on newlines, the last element follows the final newline and may be a
        // partly printed number, so only the complete lines before it are counted.
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            posted << lines.at(i).toInt();
        QVERIFY2(child.readAllStandardError().isEmpty(), "the writer reported an error");

        {
            OtherWriter w;
            // The writer is scoped so that its connection is closed before the DataModule opens
            // the file.
            QCOMPARE(w.column(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        }
        DataModule db;
        // Every number the child reported must be in the file with its ResultD1.
        for (int i : posted) {
            QCOMPARE(db.FindProposal(i), FindResult::Found);
            QCOMPARE(db.ReadVoteFileField(QStringLiteral("ResultD1")), QString::number(i));
        }
        qInfo("round %d: killed %d ms after the first post, %lld posts reported, all present; %d records in the table", round + 1,
              killAfter, static_cast<long long>(posted.size()), db.voteFile().recordCount());
        QVERIFY(!posted.isEmpty());
        // The next round starts past every number in the file, including records posted after the
        // last complete report.
        next = db.NextFileId();
    }
}

// What an operator gets who copies ChDat.db (and nothing beside it) while
// the program runs, right after a post.
void TestDatabase::fileAloneHoldsTheLastPost()
{
    // Only ChDat.db is copied, without its -wal file, and the copy is opened from a separate
    // TestData folder. Seeing i records and the latest ResultD1 in it shows that each post and
    // write had reached the main file when the call returned.
    TestData data(TestData::Start::EmptyWithDatabase);
    QTemporaryDir copies;
    DataModule db;
    for (int i = 1; i <= 3; ++i) {
        TableCursor &t = db.voteFile();
        t.append();
        t.setField(QStringLiteral("FileID"), i);
        t.post();
        db.WriteVoteFileField(QStringLiteral("ResultD1"), QString::number(40 + i));
        const QString copy = copies.filePath(QStringLiteral("copy%1.db").arg(i));
        QVERIFY(QFile::copy(data.file(QStringLiteral("ChDat.db")), copy));
        TestData elsewhere(TestData::Start::Empty);
        QVERIFY(QFile::copy(copy, elsewhere.file(QStringLiteral("ChDat.db"))));
        QFile::setPermissions(elsewhere.file(QStringLiteral("ChDat.db")), QFile::ReadOwner | QFile::WriteOwner);
        // This DataModule opens the copy, because constructing elsewhere pointed the data root at
        // its folder.
        DataModule copied;
        QCOMPARE(copied.voteFile().recordCount(), i);
        QCOMPARE(copied.FindProposal(i), FindResult::Found);
        QCOMPARE(copied.ReadVoteFileField(QStringLiteral("ResultD1")), QString::number(40 + i));
    }
}

// The target already exists with other content and group and other read rights, and its name has a
// space and non-ASCII letters. BackupTo replaces it twice.
void TestDatabase::backupCopyIsWhole()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    TableCursor &t = db.voteFile();
    t.append();
    t.setField(QStringLiteral("FileID"), 7);
    t.post();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("备份 copy.db"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older copy");
    old.close();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    db.BackupTo(target);
    db.BackupTo(target); // replaced again
    QCOMPARE(SqliteValue(target, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(SqliteValue(target, QStringLiteral("SELECT FileID FROM VoteFile")), QStringLiteral("7"));
    // The copy holds the password hashes: for its owner only.
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                     | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // The copy ends up with owner read and write only, whatever rights the old file had.
    QCOMPARE(QFileInfo(target).permissions() & all, QFile::ReadOwner | QFile::WriteOwner);
    // Only the copy is left in the folder, with no temporary beside it.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("备份 copy.db")});
    // A folder that does not exist makes the backup throw DatabaseError.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db.BackupTo(elsewhere.filePath(QStringLiteral("no-such-folder/copy.db"))));
}

void TestDatabase::backupIntoTheDataFolderRefused_data()
{
    // The targets cover the live file, its WAL, the settings, new files inside the folder or a
    // sub-folder, a path through "..", and a path through a symlink from outside.
    QTest::addColumn<QString>("target"); // relative to the data folder; "@" is a link to it from outside
    QTest::addColumn<QString>("language");
    QTest::newRow("the live database") << "ChDat.db" << "Chinese.lng";
    QTest::newRow("the live database, English") << "ChDat.db" << "English.lng";
    QTest::newRow("its log") << "ChDat.db-wal" << "Chinese.lng";
    QTest::newRow("the settings") << "ChSet.mdb" << "English.lng";
    QTest::newRow("a new file beside them") << "copy.db" << "Chinese.lng";
    QTest::newRow("a sub-folder") << "sub/copy.db" << "Chinese.lng";
    QTest::newRow("through ..") << "sub/../ChDat.db" << "Chinese.lng";
    QTest::newRow("through a linked folder") << "@/ChDat.db" << "English.lng";
}

// Backing up onto the live file once deleted it and every later result with
// it: refused with a message in the run's language, and the database goes on.
void TestDatabase::backupIntoTheDataFolderRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, language);
    // The Shipped start provides the language files. MenuFileName in ChSet.mdb picks the language
    // whose refusal text is expected.
    TestData data(TestData::Start::Shipped);
    QVERIFY(WriteIniText(QStringLiteral("ChSet.mdb"), QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), language));
    QDir(data.root()).mkpath(QStringLiteral("sub"));
    QTemporaryDir outside;
    QVERIFY(QFile::link(data.root(), outside.filePath(QStringLiteral("link"))));
    // For "@" the path runs through a symlink outside the data folder that points at it, so the
    // refusal has to see where the link leads.
    const QString path = target.startsWith(QLatin1Char('@')) ? outside.filePath(QStringLiteral("link")) + target.mid(1)
                                                             : data.file(target);
    // Held in a unique_ptr so the module can be closed at the end before the file is opened again.
    auto db = std::make_unique<DataModule>();
    // The file list and the settings bytes taken here must match afterwards, so the refused backup
    // created, removed and changed nothing.
    const QStringList before = QDir(data.root()).entryList(QDir::Files | QDir::Hidden);
    const QByteArray settings = data.read(QStringLiteral("ChSet.mdb"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, db->BackupTo(path));
    ScriptedDialogs dialogs;
    // The scripted file dialog returns the refused path. OfferDatabaseBackup then returns false
    // and shows one error that starts with the language's text, with no success message.
    dialogs.files.enqueue(path);
    QVERIFY(!OfferDatabaseBackup(*db));
    const QString refusal = ReadLangText(QStringLiteral("PagSysSet"), QStringLiteral("MsgBackupInDataFolder"));
    QVERIFY(!refusal.isEmpty());
    QCOMPARE(dialogs.count(QStringLiteral("error")), 1);
    QVERIFY(dialogs.shown.last().text.startsWith(refusal));
    QCOMPARE(dialogs.count(QStringLiteral("message")), 0);

    QCOMPARE(QDir(data.root()).entryList(QDir::Files | QDir::Hidden), before);
    QCOMPARE(data.read(QStringLiteral("ChSet.mdb")), settings);
    QVERIFY(!QFileInfo::exists(data.file(QStringLiteral("sub/copy.db"))));
    // Results stored after the refusal are there at the next start.
    TableCursor &t = db->voteFile();
    t.append();
    t.setField(QStringLiteral("FileID"), 1);
    t.setField(QStringLiteral("FileName"), QStringLiteral("after"));
    t.post();
    QCOMPARE(db->FindProposal(1), FindResult::Found);
    BallotResult r;
    r.stopTag = QStringLiteral("VoteStop");
    r.results = {20, 5, 1};
    r.noPress = 14;
    r.date = QStringLiteral("13.12.2026, 10:00:00");
    db->StoreBallotResult(r);
    // Closing the first module before the second opens shows that the result reached the file.
    db.reset();
    DataModule again;
    QCOMPARE(again.FindProposal(1), FindResult::Found);
    QCOMPARE(again.ReadVoteFileField(QStringLiteral("ResultD1")), QStringLiteral("20"));
    QCOMPARE(SqliteValue(DataModule::databaseFile(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A copy that cannot be finished (here: the file size limit stands in for a
// full disk) leaves the previous copy as it was and no temporary beside it.
void TestDatabase::failedBackupKeepsTheOldCopy()
{
    TestData data(TestData::Start::EmptyWithDatabase);
    DataModule db;
    // Fifty records with 200-character names make the copy larger than 8192 bytes, so it cannot be
    // completed under the limit set below.
    for (int i = 1; i <= 50; ++i) {
        TableCursor &t = db.voteFile();
        t.append();
        t.setField(QStringLiteral("FileID"), i);
        t.setField(QStringLiteral("FileName"), QString(200, QLatin1Char('x')));
        t.post();
    }
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("copy.db"));
    db.BackupTo(target);
    const QByteArray oldCopy = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(oldCopy.size() > 8192);

    struct rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that passing the size limit makes the write fail with an error instead
    // of killing the test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 8192;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        db.BackupTo(target);
    } catch (const DatabaseError &) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(threw);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The previous copy is byte for byte unchanged, and it is the only file in the folder.
    QCOMPARE(f.readAll(), oldCopy);
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("copy.db")});
}

// Test mode points QStandardPaths at a test location. Since the temporary program folder has no
// DataBase folder, DataRoot::init picks the per-user application data folder.
void TestDatabase::dataFolderIsPrivate()
{
    const QString previous = DataRoot::root();
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir program; // no DataBase folder beside it: the per-user copy is used
    const QString root = DataRoot::init(program.path());
    QVERIFY(root.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther;
    const auto rwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The folder must be read, write and execute for its owner only.
    QCOMPARE(QFileInfo(root).permissions() & (others | rwx), rwx);
    {
        DataModule db;
        db.WriteStoredPassword(QStringLiteral("4711"));
        // Each of the database file and its -wal and -shm files that exists must be read and write
        // for its owner only.
        for (const char *suffix : {"", "-wal", "-shm"}) {
            const QString f = DataModule::databaseFile() + QLatin1String(suffix);
            if (QFileInfo::exists(f))
                QCOMPARE(QFileInfo(f).permissions() & (others | rwx), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    QVERIFY(QFileInfo::exists(DataModule::databaseFile()));
    // The per-user folder is removed and the previous root and test mode restored, so later tests
    // use their own folders.
    QDir(root).removeRecursively();
    QStandardPaths::setTestModeEnabled(false);
    DataRoot::setRoot(previous);
}

// Only a file name made of a base name, a dot, a tilde-prefixed tag and exactly six letters or
// digits counts as a leftover. Five or seven characters, a missing tilde or a missing base name
// all stay. "gone.lng" shows that the base file need not exist.
void TestDatabase::staleTemporariesRemovedAtStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    // The operator's own copies, whatever they look like.
    for (const char *name : {"ChSet.mdb", "ChSet.mdb.backup", "NamList.mdb.before", "Logo.jpg.orig01", "ChSet.mdb.a1B2c3",
                             "Chinese.lng.000000", "ChSet.mdb.bak1", "ChDat.db-wal", "ChSet.mdb.~tessaro-a1B2c",
                             "ChSet.mdb.~tessaro-a1B2c34", "ChSet.mdb.tessaro-a1B2c3", "~tessaro-a1B2c3"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    // What a settings write or a backup killed half-way leaves.
    for (const char *name : {"ChSet.mdb.~tessaro-a1B2c3", "NamList.mdb.~tessaro-ZZZZZZ", "gone.lng.~tessaro-000000"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
}

// NamList.mdb is an ordinary file beside the tested name and must survive the clean-up. The
// returned count equals the number of removed files.
void TestDatabase::staleTemporariesRemovedAtStart()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    TestData data(TestData::Start::Empty);
    data.write(QStringLiteral("NamList.mdb"), "x");
    data.write(name, "x");
    QCOMPARE(DataRoot::removeStaleTemporaries(), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(data.file(name)), !removed);
    QVERIFY(QFileInfo::exists(data.file(QStringLiteral("NamList.mdb"))));
}

// A settings write goes through a temporary the clean-up knows, and leaves
// nothing beside the file.
void TestDatabase::settingsWriteLeavesNoTemporary()
{
    TestData data(TestData::Start::Empty);
    data.write(QStringLiteral("ChSet.mdb"), "[SysSet]\r\nSysMuch=40\r\n");
    QFile::setPermissions(data.file(QStringLiteral("ChSet.mdb")), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QVERIFY(WriteIniText(QStringLiteral("ChSet.mdb"), QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("60")));
    QCOMPARE(ReadIniText(QStringLiteral("ChSet.mdb"), QStringLiteral("SysSet"), QStringLiteral("SysMuch")), QStringLiteral("60"));
    // After the write, only ChSet.mdb is in the folder, so the temporary was renamed or removed.
    QCOMPARE(QDir(data.root()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ChSet.mdb")});
    // The User flags are masked out because QFileInfo reports them for the current user, who owns
    // the file here. The remaining rights must be the ones set before the write.
    QCOMPARE(QFileInfo(data.file(QStringLiteral("ChSet.mdb"))).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // A settings file that is a link is written where it lies.
    QTemporaryDir elsewhere;
    // The file is moved elsewhere and replaced by a symlink. The write must change the target,
    // keep the link a link and leave no temporary beside the target.
    QVERIFY(QFile::rename(data.file(QStringLiteral("ChSet.mdb")), elsewhere.filePath(QStringLiteral("ChSet.mdb"))));
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("ChSet.mdb")), data.file(QStringLiteral("ChSet.mdb"))));
    QVERIFY(WriteIniText(QStringLiteral("ChSet.mdb"), QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("80")));
    QVERIFY(QFileInfo(data.file(QStringLiteral("ChSet.mdb"))).isSymLink());
    QVERIFY(ReadIniText(QStringLiteral("ChSet.mdb"), QStringLiteral("SysSet"), QStringLiteral("SysMuch")) == QStringLiteral("80"));
    QVERIFY(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("ChSet.mdb")});
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
