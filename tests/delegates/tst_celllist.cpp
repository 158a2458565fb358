/*
 * Qt Test cases that drive the name-list window through an application fixture. Each test builds
 * its own AppFixture and writes a NamList.mdb file into its data store. It then opens the window,
 * either from the main window's page buttons or with ShowList, and clicks the window's controls.
 * The checks cover what was written back to the name-list and settings files, the grid contents,
 * the dialogs the fixture recorded, the shared application state and the frames a connected host
 * received. The helpers at the top build the name-list file and the expected host frames, so every
 * test starts from a known list A of each kind.
 */
#include "AppFixture.h"

#include "widgets/StringGrid.h"
#include "app/MainWindow.h"
#include "delegates/NameList.h"
#include "delegates/NameListWindow.h"
#include "link/HostFrame.h"
#include "proceedings/FilePage.h"
#include "proceedings/SignInPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Reads a caption or message for the key from the FrmNameList language section, so expectations
// follow the loaded language texts rather than fixed strings.
QString lang(const char *key)
{
    return ReadLangText(QStringLiteral("FrmNameList"), QString::fromLatin1(key));
}

// Reads one key back from the name-list file; the tests use it to check what a button stored.
QString names(const char *section, const char *key)
{
    return ReadIniText(Files::NameList, QString::fromLatin1(section), QString::fromLatin1(key));
}

// A name-list file with one delegate list of n names and one candidate list of m.
QByteArray nameFile(int delegates, int candidates, const char *current = "CellNamList=CellListName-A\r\n"
                                                                          "SeleNamList=SeleListName-A\r\n")
{
    // The SeleNamList section holds the current-list pointers taken from current, both NameEnb
    // switches start at 1, and then list A of each kind follows. For example, nameFile(2, 1) gives
    // CellListName-A with Num=2, 1=D1, 2=D2 and SeleListName-A with Num=1, 1=C1. Passing a current
    // without a SeleNamList line leaves no current candidate list.
    QByteArray out = QByteArray("[SeleNamList]\r\n") + current + "[NameEnb]\r\nSignInNameEnb=1\r\nSeleNameEnb=1\r\n";
    out += "[CellListName-A]\r\nNum=" + QByteArray::number(delegates) + "\r\n";
    for (int k = 1; k <= delegates; ++k)
        out += QByteArray::number(k) + "=D" + QByteArray::number(k) + "\r\n";
    out += "[SeleListName-A]\r\nNum=" + QByteArray::number(candidates) + "\r\n";
    for (int k = 1; k <= candidates; ++k)
        out += QByteArray::number(k) + "=C" + QByteArray::number(k) + "\r\n";
    return out;
}

// Two host frames with the same command byte, one carrying each byte of the pair, sent back to
// back.
QByteArray frames(quint8 command, std::pair<quint8, quint8> parts)
{
    return HostFrame(command, parts.first) + HostFrame(command, parts.second);
}
} // namespace

class TestCellList final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showInBothModes_data();
    void showInBothModes();
    void listNumWithinItsLimit_data();
    void listNumWithinItsLimit();
    void chooseList_data();
    void chooseList();
    void countButtons_data();
    void countButtons();
    void addUpToTheLimit_data();
    void addUpToTheLimit();
    void deleteAllThenAddKeepsOlderKeys();
    void candidateModeWithoutListRefusesToAdd();
    void renameAndDeleteLast();
    void longNameIsCutAtWholeCharacters();
    void nameSwitchesAreStored();
    void loadCandidateNamesFillsSharedState();
};

// Rows pair each mode with the number of names nameFile(7, 3) puts in that mode's list A.
void TestCellList::showInBothModes_data()
{
    QTest::addColumn<bool>("candidate");
    QTest::addColumn<int>("rows");
    QTest::newRow("delegate list") << false << 7;
    QTest::newRow("candidate list") << true << 3;
}

void TestCellList::showInBothModes()
{
    QFETCH(bool, candidate);
    QFETCH(int, rows);
    AppFixture f;
    f.data.write(QStringLiteral("NamList.mdb"), nameFile(7, 3));
    NameListWindow &w = f.app->nameList();
    // The delegate list is opened from the sign-in page and the candidate list from the file page,
    // so the matching page is shown before the click.
    QPushButton *opener = candidate ? f.app->mainWindow().filePage().Btn_CallSeleListFrm
                                    : f.app->mainWindow().signInPage().Btn_CellList;
    f.app->mainWindow().show();
    f.app->mainWindow().ShowPage(candidate ? 2 : 1);
    // Set before the window opens so that Edit_SignInCome can be checked to show this count.
    f.app->state().SignedInCount = 12;
    opener->click();
    QVERIFY(w.isVisible());
    QCOMPARE(w.CandidateMode, candidate);
    QCOMPARE(w.windowTitle(), lang("FrmCaption"));
    // The grid holds one header row plus one row per name; row 0 carries the column captions
    // checked further down.
    QCOMPARE(w.ValueListEditor->RowCount(), rows + 1);
    // Cell takes column then row, so Cell(1, 2) is the name of the second entry: D2 or C2.
    QCOMPARE(w.ValueListEditor->Cell(1, 2), QStringLiteral("%1%2").arg(candidate ? "C" : "D").arg(2));
    // The list chooser has eight entries; the chooseList rows show indices 0 to 3 are delegate
    // lists and 4 to 7 are candidate lists, so list A of the current mode is index 0 or 4.
    QCOMPARE(w.ComboBox_NamList->count(), 8);
    QCOMPARE(w.ComboBox_NamList->currentIndex(), candidate ? 4 : 0);
    QCOMPARE(w.ComboBox_NamList_s->count(), 4);
    QCOMPARE(w.ComboBox_NamList_s->currentIndex(), 0);
    QCOMPARE(w.ComboBox_NamList_s->itemText(0), lang(candidate ? "FileListNameSa" : "FileListNameCa"));
    // ListKind is 2 for a delegate list and 1 for a candidate list;
    // candidateModeWithoutListRefusesToAdd shows 0 when no candidate list is current.
    QCOMPARE(w.ListKind, quint8(candidate ? 1 : 2));
    // The expected-count button and the sign-in name switch exist only in delegate mode, and the
    // candidate name switch only in candidate mode.
    QCOMPARE(w.Bitn_SetMustCome->isVisible(), !candidate);
    QCOMPARE(w.CheckBox_SeleNameEnb->isVisible(), candidate);
    QCOMPARE(w.CheckBox_SignNameEnb->isVisible(), !candidate);
    QCOMPARE(w.Bitn_NamAdd->text(), lang(candidate ? "BtnAddSele" : "BtnAddCell"));
    QCOMPARE(w.ValueListEditor->Cell(1, 0), lang(candidate ? "SeleName" : "CellName"));
    QCOMPARE(w.Edit_SignInCome->text(), QStringLiteral("12"));
    QCOMPARE(w.Edit_MustCome->text(), ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MustCome")));
    QVERIFY(w.CheckBox_SignNameEnb->isChecked());
}

// Num is clipped to 250 for delegates and 5 for candidates; a clipped list is reported in one
// message rather than an error.
void TestCellList::listNumWithinItsLimit_data()
{
    QTest::addColumn<bool>("candidate");
    QTest::addColumn<QByteArray>("num");
    QTest::addColumn<int>("rows");    // names shown
    QTest::addColumn<bool>("told");   // the operator is told the list was cut
    QTest::newRow("delegates as stored") << false << QByteArray("7") << 7 << false;
    QTest::newRow("delegates 99999999") << false << QByteArray("99999999") << 250 << true;
    QTest::newRow("candidates as stored") << true << QByteArray("3") << 3 << false;
    QTest::newRow("candidates 6") << true << QByteArray("6") << 5 << true;
}

void TestCellList::listNumWithinItsLimit()
{
    QFETCH(bool, candidate);
    QFETCH(QByteArray, num);
    QFETCH(int, rows);
    QFETCH(bool, told);
    AppFixture f;
    QByteArray file = nameFile(7, 3);
    // Only the Num line of the list under test is rewritten; the other list keeps its stored
    // count.
    file.replace(candidate ? "[SeleListName-A]\r\nNum=3" : "[CellListName-A]\r\nNum=7",
                 (candidate ? "[SeleListName-A]\r\nNum=" : "[CellListName-A]\r\nNum=") + num);
    f.data.write(QStringLiteral("NamList.mdb"), file);
    NameListWindow &w = f.app->nameList();
    f.app->mainWindow().show();
    f.app->mainWindow().ShowPage(candidate ? 2 : 1);
    // Dialogs recorded before the click are dropped, so the counts below come from opening the
    // window alone.
    f.dialogs.clear();
    (candidate ? f.app->mainWindow().filePage().Btn_CallSeleListFrm : f.app->mainWindow().signInPage().Btn_CellList)->click();
    QVERIFY(w.isVisible());
    QCOMPARE(w.ValueListEditor->RowCount(), rows + 1);
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 0);
    QCOMPARE(f.dialogs.count(QStringLiteral("message")), told ? 1 : 0);
    if (told)
        QVERIFY(f.dialogs.texts(QStringLiteral("message")).first().contains(QString::number(rows)));
}

// index is the chooser position (0 to 3 delegate lists, 4 to 7 candidate lists). An empty message
// means the choice is accepted, and then key and section give the pointer written.
void TestCellList::chooseList_data()
{
    QTest::addColumn<bool>("candidate");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("section");
    QTest::newRow("delegate B in delegate mode") << false << 1 << "" << "CellNamList" << "CellListName-B";
    QTest::newRow("candidate D in candidate mode") << true << 7 << "" << "SeleNamList" << "SeleListName-D";
    QTest::newRow("delegate list in candidate mode") << true << 2 << "MsgNameListErr" << "" << "";
    QTest::newRow("candidate list in delegate mode") << false << 5 << "MsgSeleListErr" << "" << "";
    // An index of -1 leaves the chooser with no selection.
    QTest::newRow("nothing chosen") << false << -1 << "MsgNoSeleList" << "" << "";
}

void TestCellList::chooseList()
{
    QFETCH(bool, candidate);
    QFETCH(int, index);
    QFETCH(QString, message);
    QFETCH(QString, key);
    QFETCH(QString, section);
    AppFixture f;
    const QByteArray before = nameFile(3, 2);
    f.data.write(QStringLiteral("NamList.mdb"), before);
    NameListWindow &w = f.app->nameList();
    w.ShowList(candidate);
    w.ComboBox_NamList->setCurrentIndex(index);
    w.Btn_SelNamList->click();
    if (!message.isEmpty()) {
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang(message.toLatin1())});
        // A refused choice leaves the name-list file byte-for-byte as written.
        QCOMPARE(f.data.read(QStringLiteral("NamList.mdb")), before);
        return;
    }
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(ReadIniText(Files::NameList, QStringLiteral("SeleNamList"), key), section);
    // SetSeleOrCell records which kind of list was chosen last.
    QCOMPARE(names("SeleNamList", "SetSeleOrCell"), candidate ? QStringLiteral("Sele") : QStringLiteral("Cell"));
    QCOMPARE(w.ListSection, section);
    // Lists B and D do not exist in nameFile, so choosing one shows only the header row.
    QCOMPARE(w.ValueListEditor->RowCount(), 1); // the new list is empty
}

// Counts from 1 to 1250 are sent to the host, expected counts with command 0xFC and signed-in
// counts with 0xFB. An empty sent means the value is refused with a message and nothing is sent.
void TestCellList::countButtons_data()
{
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sent"); // empty: refused
    QTest::newRow("expected 15") << true << "15" << frames(0xFC, {0x00, 0x0F});
    QTest::newRow("expected 250") << true << "250" << frames(0xFC, {0xFB, 0x00});
    QTest::newRow("expected 300") << true << "300" << frames(0xFC, {0xFB, 0x32});
    QTest::newRow("expected 1250") << true << "1250" << frames(0xFC, {0xFF, 0x00});
    QTest::newRow("expected 0") << true << "0" << QByteArray();
    QTest::newRow("expected 1251") << true << "1251" << QByteArray();
    QTest::newRow("expected abc") << true << "abc" << QByteArray();
    QTest::newRow("signed in 600") << false << "600" << frames(0xFB, {0xFC, 0x64});
    QTest::newRow("signed in 15") << false << "15" << frames(0xFB, {0x00, 0x0F});
    QTest::newRow("signed in 0") << false << "0" << QByteArray();
    QTest::newRow("signed in 1251") << false << "1251" << QByteArray();
    QTest::newRow("signed in abc") << false << "abc" << QByteArray();
}

void TestCellList::countButtons()
{
    QFETCH(bool, expected);
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);
    AppFixture f;
    // The host must be connected for the accepted rows to have frames to read.
    f.connectHost();
    const QString key = expected ? QStringLiteral("MustCome") : QStringLiteral("HadCome");
    // Kept so that a refused value can be shown to leave the stored setting alone.
    const QString storedBefore = ReadIniText(Files::Settings, QStringLiteral("SysSet"), key);
    // Both counts are preset so the test can tell which one a button changes: only the
    // expected-count button updates ExpectedCount, and SignedInCount stays 7 either way.
    f.app->state().ExpectedCount = 40;
    f.app->state().SignedInCount = 7;
    NameListWindow &w = f.app->nameList();
    w.ShowList(false);
    (expected ? w.Edit_MustCome : w.Edit_SignInCome)->setText(text);
    // Timed from just before the click, because the click does not return until both frames are
    // sent.
    QElapsedTimer clock;
    clock.start();
    (expected ? w.Bitn_SetMustCome : w.Bitn_SetHadCome)->click();
    if (sent.isEmpty()) {
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")),
                 QStringList{expected ? lang("MsgSetComeErr") : lang("MsgSetSignInErr")});
        QCOMPARE(f.hostReads(), QByteArray());
        QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), key), storedBefore);
        QCOMPARE(f.app->state().ExpectedCount, quint16(40));
        return;
    }
    // The handler waits the (scaled) 500 ms between the frames before it returns.
    QVERIFY(clock.elapsed() >= Timing::interval(500) - 5);
    // Waits up to ten seconds for six bytes from the host, which must match both frames in order.
    QCOMPARE(f.host.read(6, 10000), sent);
    // An accepted value is stored under the key exactly as typed.
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), key), text);
    QCOMPARE(f.app->state().ExpectedCount, quint16(expected ? text.toInt() : 40));
    QCOMPARE(f.app->state().SignedInCount, quint16(7));
}

// before is the size of the list under test ahead of one add; the limit is 5 candidates or 250
// delegates, and an empty list must also take a first name.
void TestCellList::addUpToTheLimit_data()
{
    QTest::addColumn<bool>("candidate");
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("candidate 4 -> 5") << true << 4 << true;
    QTest::newRow("candidate 5 -> 6") << true << 5 << false;
    QTest::newRow("delegate 249 -> 250") << false << 249 << true;
    QTest::newRow("delegate 250 -> 251") << false << 250 << false;
    QTest::newRow("empty delegate list") << false << 0 << true;
}

void TestCellList::addUpToTheLimit()
{
    QFETCH(bool, candidate);
    QFETCH(int, before);
    QFETCH(bool, accepted);
    AppFixture f;
    // The other list holds one name, so only the list under test is near its limit.
    f.data.write(QStringLiteral("NamList.mdb"), candidate ? nameFile(1, before) : nameFile(before, 1));
    NameListWindow &w = f.app->nameList();
    w.ShowList(candidate);
    // The blanks around the name are trimmed before storing, as the check on the new key shows.
    w.Edit_NamAdd->setText(QStringLiteral("  新人  "));
    w.Bitn_NamAdd->click();
    const char *section = candidate ? "SeleListName-A" : "CellListName-A";
    // One confirmation question is asked whether the add is then accepted or refused at the limit.
    QCOMPARE(f.dialogs.count(QStringLiteral("question")), 1);
    if (!accepted) {
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")),
                 QStringList{lang(candidate ? "MsgSeleListOver" : "MsgCellListOver")});
        QCOMPARE(names(section, "Num"), QString::number(before));
        QCOMPARE(w.ValueListEditor->RowCount(), before + 1);
        return;
    }
    // The new name goes under key before + 1, for example key 250 when 249 names were stored.
    const QString k = QString::number(before + 1);
    QCOMPARE(names(section, "Num"), k);
    QCOMPARE(ReadIniText(Files::NameList, QString::fromLatin1(section), k), QStringLiteral("新人"));
    QCOMPARE(w.ValueListEditor->RowCount(), before + 2);
    // Column 0 shows the key number of each row.
    QCOMPARE(w.ValueListEditor->Cell(0, before + 1), k);
}

void TestCellList::deleteAllThenAddKeepsOlderKeys()
{
    AppFixture f;
    f.data.write(QStringLiteral("NamList.mdb"), nameFile(4, 0));
    NameListWindow &w = f.app->nameList();
    w.ShowList(false);
    // The queued No answers the confirmation of the first clear; the second clear has no queued
    // answer and goes ahead.
    f.dialogs.answers.enqueue(false);
    w.Bitn_ClrAllCell->click(); // No: nothing happens
    QCOMPARE(names("CellListName-A", "Num"), QStringLiteral("4"));
    // Text placed in the add field to show that clearing the list also empties it.
    w.Edit_NamAdd->setText(QStringLiteral("x"));
    w.Bitn_ClrAllCell->click();
    QCOMPARE(names("CellListName-A", "Num"), QStringLiteral("0"));
    QCOMPARE(w.ValueListEditor->RowCount(), 1);
    QVERIFY(w.Edit_NamAdd->text().isEmpty());
    w.Edit_NamAdd->setText(QStringLiteral("新一"));
    w.Bitn_NamAdd->click();
    // With Num back at 0 the add reuses key 1, so D1 is overwritten while keys 2 to 4 stay in the
    // file.
    QCOMPARE(names("CellListName-A", "Num"), QStringLiteral("1"));
    QCOMPARE(names("CellListName-A", "1"), QStringLiteral("新一"));
    QCOMPARE(w.ValueListEditor->RowCount(), 2);
    // Readers by unit number still find the keys left behind.
    QCOMPARE(NameList::CurrentDelegateName(3), QStringLiteral("D3"));
    // Shown again, the grid still lists only Num names, so the keys left behind never reappear.
    w.ShowList(false);
    QCOMPARE(w.ValueListEditor->RowCount(), 2);
}

void TestCellList::candidateModeWithoutListRefusesToAdd()
{
    AppFixture f;
    // Only the delegate pointer is set, so no candidate list is current.
    f.data.write(QStringLiteral("NamList.mdb"), nameFile(2, 0, "CellNamList=CellListName-A\r\n"));
    NameListWindow &w = f.app->nameList();
    w.ShowList(true);
    // With no current candidate list, ListKind is 0, the window falls back to delegate list A and
    // the second chooser has no selection.
    QCOMPARE(w.ListKind, quint8(0));
    QCOMPARE(w.ListSection, QStringLiteral("CellListName-A"));
    QCOMPARE(w.ComboBox_NamList_s->currentIndex(), -1);
    QCOMPARE(w.ValueListEditor->RowCount(), 3); // delegate list A on show
    w.Edit_NamAdd->setText(QStringLiteral("Ann"));
    w.Bitn_NamAdd->click();
    // The add is refused and the delegate list it fell back to is not changed.
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("MsgPleaseSeleFirst")});
    QCOMPARE(names("CellListName-A", "Num"), QStringLiteral("2"));
    f.dialogs.clear();
    w.ComboBox_NamList_s->setCurrentIndex(1);
    // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand as a user
    // choice would.
    w.ComboBox_NamList_s->activated(1);
    w.Btn_SelNamList->click();
    // The refused add left Ann in the field, so this click adds it to the newly chosen list B.
    w.Bitn_NamAdd->click();
    QVERIFY(f.dialogs.texts(QStringLiteral("message")).isEmpty());
    QCOMPARE(names("SeleListName-B", "1"), QStringLiteral("Ann"));
}

void TestCellList::renameAndDeleteLast()
{
    AppFixture f;
    f.data.write(QStringLiteral("NamList.mdb"), nameFile(3, 0));
    NameListWindow &w = f.app->nameList();
    w.ShowList(false);
    QTest::mouseClick(w.ValueListEditor->viewport(), Qt::LeftButton, {},
                      w.ValueListEditor->visualRect(w.ValueListEditor->model()->index(1, 1)).center());
    QCOMPARE(w.SelectedRow, 2);
    QCOMPARE(w.Edit_NamChange->text(), QStringLiteral("D2"));
    w.Edit_NamChange->setText(QStringLiteral("改名"));
    w.Bitn_NamChange->click();
    QCOMPARE(names("CellListName-A", "2"), QStringLiteral("改名"));
    QCOMPARE(w.ValueListEditor->Cell(1, 2), QStringLiteral("改名"));
    // The arrow keys choose the row the rename acts on.
    QTest::keyClick(w.ValueListEditor, Qt::Key_Down);
    QCOMPARE(w.SelectedRow, 3);
    QCOMPARE(w.Edit_NamChange->text(), QStringLiteral("D3"));
    w.Edit_NamChange->setText(QStringLiteral("第三"));
    w.Bitn_NamChange->click();
    QCOMPARE(names("CellListName-A", "3"), QStringLiteral("第三"));
    QCOMPARE(names("CellListName-A", "2"), QStringLiteral("改名"));

    // Deleting the last name only lowers Num; the key of the removed name stays in the file.
    w.Bitn_ClrLastOne->click();
    QCOMPARE(names("CellListName-A", "Num"), QStringLiteral("2"));
    QCOMPARE(names("CellListName-A", "3"), QStringLiteral("第三")); // the key stays
    // Two names remain, plus the header row.
    QCOMPARE(w.ValueListEditor->RowCount(), 3);

    // An empty list: nothing to rename, nothing to delete.
    w.Bitn_ClrAllCell->click();
    f.dialogs.clear();
    // Renaming with no names left is refused with a message.
    w.Bitn_NamChange->click();
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("MsgChangeCellErr")});
    // Deleting the last name from an empty list keeps Num at 0.
    w.Bitn_ClrLastOne->click();
    QCOMPARE(names("CellListName-A", "Num"), QStringLiteral("0"));
}

void TestCellList::longNameIsCutAtWholeCharacters()
{
    AppFixture f;
    f.data.write(QStringLiteral("NamList.mdb"), nameFile(0, 0));
    NameListWindow &w = f.app->nameList();
    w.ShowList(false);
    // Each character is inserted separately so the field's input limit applies as it would while
    // typing; the eleventh character is refused.
    for (const QChar c : QStringLiteral("一二三四五六七八九十壹"))
        w.Edit_NamAdd->insert(QString(c)); // as typed, one character at a time
    QCOMPARE(w.Edit_NamAdd->text(), QStringLiteral("一二三四五六七八九十"));
    // Given all eleven characters at once, the stored name is still cut to ten.
    w.Edit_NamAdd->setText(QStringLiteral("一二三四五六七八九十壹"));
    w.Bitn_NamAdd->click();
    QCOMPARE(names("CellListName-A", "1"), QStringLiteral("一二三四五六七八九十"));
}

// Each click of a name switch stores 0 or 1 at once, without any other button.
void TestCellList::nameSwitchesAreStored()
{
    AppFixture f;
    f.data.write(QStringLiteral("NamList.mdb"), nameFile(1, 1));
    NameListWindow &w = f.app->nameList();
    w.ShowList(false);
    w.CheckBox_SignNameEnb->click();
    QCOMPARE(names("NameEnb", "SignInNameEnb"), QStringLiteral("0"));
    w.CheckBox_SignNameEnb->click();
    QCOMPARE(names("NameEnb", "SignInNameEnb"), QStringLiteral("1"));
    w.ShowList(true);
    w.CheckBox_SeleNameEnb->click();
    QCOMPARE(names("NameEnb", "SeleNameEnb"), QStringLiteral("0"));
}

void TestCellList::loadCandidateNamesFillsSharedState()
{
    AppFixture f;
    f.data.write(QStringLiteral("NamList.mdb"), nameFile(1, 2));
    // Element 0 receives the candidate count and the later elements receive the names by key; with
    // two candidates, element 3 stays empty.
    QVERIFY(f.app->nameList().LoadCandidateNames());
    QCOMPARE(f.app->state().CandidateNames[0], QStringLiteral("2"));
    QCOMPARE(f.app->state().CandidateNames[2], QStringLiteral("C2"));
    QCOMPARE(f.app->state().CandidateNames[3], QString());
}

QTEST_MAIN(TestCellList)
#include "tst_celllist.moc"
