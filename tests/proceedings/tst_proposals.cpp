/*
 * Drives the proposal page through a BallotFixture: adding, numbering, selecting and deleting
 * proposals, what a selection shows on buttons, labels and the audience screen, saved screen fonts
 * and how the grid draws long titles. Confirmation dialogs are answered in advance by queueing
 * booleans on the fixture's dialogs. The messages they show are read back and compared with
 * PageFile entries of the language texts. The selection follows the data module's voteFile cursor,
 * so tests move that cursor and call ShowRecord to refresh the page.
 */
#include "BallotFixture.h"

#include "app/TessaroApplication.h"
#include "base/SharedState.h"
#include "proceedings/ResultWindow.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
// Looks up a message under the PageFile section of the language texts, for comparison with the
// dialog texts the page showed.
QString fileText(const char *key)
{
    return ReadLangText(QStringLiteral("PageFile"), QString::fromLatin1(key));
}

// Walks the voteFile cursor from first to end and returns each row's FileID as text, in table
// order; it leaves the cursor past the last row.
QStringList numbers(DataModule &db)
{
    QStringList out;
    TableCursor &t = db.voteFile();
    for (t.first(); !t.eof(); t.next())
        out << t.fieldAsText(QStringLiteral("FileID"));
    return out;
}

// Puts the cursor on the row and runs the page's refresh, as a click does.
void select(BallotFixture &b, int row)
{
    // Rows count from 0 and are reached by stepping `next()` from `first()`, so `row` must lie
    // within the table.
    TableCursor &t = b.app->data().voteFile();
    t.first();
    for (int i = 0; i < row; ++i)
        t.next();
    b.file.ShowRecord();
}
} // namespace

class TestProposals final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbering_data();
    void numbering();
    void tableThatTakesNoNumber();
    void electionAsksForNames_data();
    void electionAsksForNames();
    void selectionShowsStateAndPreview();
    void deleteAllAnsweredNoReselectsFirst();
    void deleteRefusedWhileBallotRuns();
    void deletedProposalIsNoLongerSelected_data();
    void deletedProposalIsNoLongerSelected();
    void resultNeedsASelection();
    void proposalKeepsItsScreenFont();
    void longTextStaysOnItsRow();
};

void TestProposals::numbering_data()
{
    QTest::addColumn<int>("deleteRow"); // -1: none
    QTest::addColumn<QStringList>("after");
    // New numbers follow the highest remaining FileID and gaps are not refilled: removing 3 of 1,
    // 2, 3 gives 3 again, while removing 2 gives 4.
    QTest::newRow("1, 2, 3 then 4") << -1 << QStringList{"1", "2", "3", "4"};
    QTest::newRow("3 deleted: 3 again") << 2 << QStringList{"1", "2", "3"};
    QTest::newRow("2 deleted: 4") << 1 << QStringList{"1", "3", "4"};
}

void TestProposals::numbering()
{
    QFETCH(int, deleteRow);
    BallotFixture b;
    for (int i = 0; i < 3; ++i)
        b.addProposal(0, QStringLiteral("p%1").arg(i + 1));
    QCOMPARE(numbers(b.app->data()), (QStringList{"1", "2", "3"}));
    if (deleteRow >= 0) {
        select(b, deleteRow);
        // The queued true answers the delete confirmation before the click raises it.
        b.dialogs.answers.enqueue(true);
        QTest::mouseClick(b.file.Bitn_ListDeleOne, Qt::LeftButton);
        QCOMPARE(b.dialogs.texts(QStringLiteral("message")).last(), fileText("MsgHadDel"));
    }
    b.addProposal(0, QStringLiteral("next"));
    QTEST(numbers(b.app->data()), "after");
    // The new proposal is the selection, its boxes emptied.
    QCOMPARE(QString::number(b.file.SelectedProposal), numbers(b.app->data()).last());
    QVERIFY(b.file.RichEdit_FileName->toPlainText().isEmpty());
}

void TestProposals::tableThatTakesNoNumber()
{
    BallotFixture b;
    {
        // A second, named SQLite connection to the same file writes two rows sharing FileID 1,
        // outside the data module.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(DataModule::databaseFile());
        QVERIFY(db.open());
        QSqlQuery ins(db);
        QVERIFY(ins.exec(QStringLiteral("INSERT INTO VoteFile (FileID, FileName, VoteYesOrNo) VALUES (1, 'a', 'No'), (1, 'b', 'No')")));
    }
    // The inner scope has released the connection's handle, which Qt needs before removeDatabase
    // can drop it while nothing still uses it.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    // Adding now fails: only the error message is shown, no row is added, and the two FileID 1
    // rows remain.
    b.addProposal(0, QStringLiteral("third"));
    QCOMPARE(b.dialogs.texts(QStringLiteral("message")), QStringList{fileText("MsgNewFileErr")});
    QCOMPARE(numbers(b.app->data()), (QStringList{"1", "1"}));
    // The text stays for another try.
    QCOMPARE(b.file.RichEdit_FileName->toPlainText(), QStringLiteral("third"));
}

void TestProposals::electionAsksForNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("asks");
    // Types 0 to 6; only types 1 to 4 expect the enter-name message.
    for (int t = 0; t <= 6; ++t)
        QTest::addRow("type %d", t) << t << (t >= 1 && t <= 4);
}

void TestProposals::electionAsksForNames()
{
    QFETCH(int, type);
    QFETCH(bool, asks);
    BallotFixture b;
    b.addProposal(type);
    QCOMPARE(b.dialogs.texts(QStringLiteral("message")).contains(fileText("MsgEnterName")), asks);
    QCOMPARE(b.file.SelectedType, type);
    // The chosen type is also written to the stored VoteType field.
    QCOMPARE(b.app->data().ReadVoteFileField(QStringLiteral("VoteType")), QString::number(type));
}

void TestProposals::selectionShowsStateAndPreview()
{
    BallotFixture b;
    for (int i = 0; i < 5; ++i)
        b.addProposal(0, QStringLiteral("题目%1").arg(i + 1));
    // The audience view gets text first, so the next select shows whether the preview replaces it.
    b.app->audience().RichEdit_View->setPlainText(QStringLiteral("before"));
    select(b, 4);
    // A proposal not yet balloted shows its number with a not-yet-voted note, enables the enter
    // button and disables the result button.
    QCOMPARE(b.file.Label_ViewTitlNum->text(), QStringLiteral("您已选择了第 5 号提案, 尚未表决!"));
    QCOMPARE(b.file.Btn_SeleVoteList->text(), QStringLiteral("进入表决"));
    QVERIFY(b.file.Btn_SeleVoteList->isEnabled());
    QVERIFY(!b.file.BitBtn_Serch->isEnabled());
    // The preview is the title and then the body, each after a line break.
    QCOMPARE(b.screenText(), QStringLiteral("\n题目5\n\n题目5 内容"));

    // With both to-screen boxes cleared, selecting another row leaves the audience text as it was.
    b.file.CheckBox_toScreen_M->setChecked(false);
    b.file.CheckBox_toScreen_S->setChecked(false);
    b.app->audience().RichEdit_View->setPlainText(QStringLiteral("kept"));
    select(b, 2);
    QCOMPARE(b.screenText(), QStringLiteral("kept"));

    // Neither "Yes" nor "No": the buttons keep their state.
    b.app->data().WriteVoteFileField(QStringLiteral("VoteYesOrNo"), QStringLiteral("?"));
    // The buttons are set against their earlier state, so any change ShowRecord made would be
    // seen.
    b.file.Btn_SeleVoteList->setEnabled(false);
    b.file.BitBtn_Serch->setEnabled(true);
    b.file.ShowRecord();
    QVERIFY(!b.file.Btn_SeleVoteList->isEnabled());
    QVERIFY(b.file.BitBtn_Serch->isEnabled());
    // With an unknown state, the label ends after the number and carries no state note.
    QCOMPARE(b.file.Label_ViewTitlNum->text(), QStringLiteral("您已选择了第 3 号提案, "));
}

void TestProposals::deleteAllAnsweredNoReselectsFirst()
{
    BallotFixture b;
    for (int i = 0; i < 3; ++i)
        b.addProposal(0);
    QCOMPARE(b.file.SelectedProposal, 3);
    // Answering no still moves the selection to the first proposal, and all three rows stay.
    b.dialogs.answers.enqueue(false);
    QTest::mouseClick(b.file.Bitn_ListDeleAll, Qt::LeftButton);
    QCOMPARE(b.file.SelectedProposal, 1);
    QCOMPARE(b.app->data().voteFile().recordCount(), 3);
    b.dialogs.answers.enqueue(true);
    QTest::mouseClick(b.file.Bitn_ListDeleAll, Qt::LeftButton);
    QCOMPARE(b.dialogs.texts(QStringLiteral("message")).last(), fileText("MsgHadDelAll"));
    QCOMPARE(b.app->data().voteFile().recordCount(), 0);
    // With the table empty nothing is selected, and numbering starts again at 1.
    QCOMPARE(b.file.SelectedProposal, 0);
    b.addProposal(0);
    QCOMPARE(b.file.SelectedProposal, 1);
}

void TestProposals::deleteRefusedWhileBallotRuns()
{
    BallotFixture b;
    b.addProposal(0);
    // While VotingActive is set, both delete buttons refuse with the same message and ask no
    // confirmation, so no answer is queued.
    b.app->state().VotingActive = 1;
    QTest::mouseClick(b.file.Bitn_ListDeleOne, Qt::LeftButton);
    QTest::mouseClick(b.file.Bitn_ListDeleAll, Qt::LeftButton);
    QCOMPARE(b.dialogs.texts(QStringLiteral("message")),
             (QStringList{fileText("MsgVotingCantDele"), fileText("MsgVotingCantDele")}));
    QCOMPARE(b.app->data().voteFile().recordCount(), 1);
}

void TestProposals::deletedProposalIsNoLongerSelected_data()
{
    QTest::addColumn<int>("proposals");
    QTest::addColumn<int>("selectedAfter"); // 0: nothing left to select
    QTest::addColumn<QString>("titleAfter");
    QTest::newRow("last of two: the first one is selected") << 2 << 1 << "p1";
    QTest::newRow("the only one: no selection") << 1 << 0 << "";
}

void TestProposals::deletedProposalIsNoLongerSelected()
{
    QFETCH(int, proposals);
    QFETCH(int, selectedAfter);
    QFETCH(QString, titleAfter);
    BallotFixture b;
    for (int i = 1; i <= proposals; ++i)
        b.addProposal(0, QStringLiteral("p%1").arg(i));
    // The last row is selected; its number equals the count of proposals added.
    select(b, proposals - 1);
    QCOMPARE(b.file.SelectedProposal, proposals);
    b.dialogs.answers.enqueue(true);
    QTest::mouseClick(b.file.Bitn_ListDeleOne, Qt::LeftButton);
    QCOMPARE(b.file.SelectedProposal, selectedAfter);
    QCOMPARE(b.file.RichEdit_FileName->toPlainText(), titleAfter);
    QCOMPARE(b.file.Btn_SeleVoteList->isEnabled(), selectedAfter > 0);
    // Entering now ballots what the grid shows, or nothing.
    QTest::mouseClick(b.file.Btn_SeleVoteList, Qt::LeftButton);
    QCOMPARE(b.vote.votePage().BallotProposal, selectedAfter);
}

void TestProposals::resultNeedsASelection()
{
    BallotFixture b;
    QVERIFY(!b.file.BitBtn_Serch->isEnabled());
    b.addProposal(0);
    // Marking the row balloted and refreshing enables the result button.
    b.app->data().WriteVoteFileField(QStringLiteral("VoteYesOrNo"), QStringLiteral("Yes"));
    b.file.ShowRecord();
    QVERIFY(b.file.BitBtn_Serch->isEnabled());
    // The row under the cursor is balloted, but no proposal is selected.
    b.file.SelectedProposal = 0;
    QTest::mouseClick(b.file.BitBtn_Serch, Qt::LeftButton);
    QVERIFY(!b.app->results().isVisible());
    // ShowRecord selects the cursor row again, so the next click opens results for proposal 1.
    b.file.ShowRecord();
    QTest::mouseClick(b.file.BitBtn_Serch, Qt::LeftButton);
    QVERIFY(b.app->results().isVisible());
    QCOMPARE(b.app->results().ViewProposal, 1);
}

void TestProposals::proposalKeepsItsScreenFont()
{
    BallotFixture b;
    AudienceWindow &view = b.app->audience();
    view.SetViewFontSize(40);
    view.SetViewAlignment(3);
    QPalette pal = view.RichEdit_View->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 255));
    view.RichEdit_View->setPalette(pal);
    // With the font-save box checked, adding a proposal stores the view's font settings in the
    // Settings file under FileViewFontSetPub, with keys that begin with 1 here.
    b.file.suiCheckBox_FileFontSave->setChecked(true);
    b.addProposal(0, QStringLiteral("own font"));
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("FileViewFontSetPub"), QStringLiteral("1fontenb")),
             QStringLiteral("1"));
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("FileViewFontSetPub"), QStringLiteral("1fontAlig")),
             QStringLiteral("3"));
    // The second proposal is added with the box cleared, so it stores no font of its own.
    b.file.suiCheckBox_FileFontSave->setChecked(false);
    b.addProposal(0, QStringLiteral("plain"));

    // The view changes after both proposals exist, so only a stored setting can bring back size
    // 40, blue text and right alignment.
    view.SetViewFontSize(20);
    view.SetViewAlignment(1);
    pal.setColor(QPalette::Text, Qt::red);
    view.RichEdit_View->setPalette(pal);
    select(b, 1); // no font of its own: unchanged
    QCOMPARE(view.RichEdit_View->font().pointSize(), 20);
    // Selecting the first proposal restores size 40, the blue text and alignment 3, which shows as
    // AlignRight.
    select(b, 0);
    QCOMPARE(view.RichEdit_View->font().pointSize(), 40);
    QCOMPARE(view.RichEdit_View->palette().color(QPalette::Text), QColor(0, 0, 255));
    QVERIFY(view.RichEdit_View->alignment() & Qt::AlignRight);
}

// A long text of several lines is cut to one line in its row, with the
// whole of it as the row's hint.
void TestProposals::longTextStaysOnItsRow()
{
    BallotFixture b;
    const QString title = QStringLiteral("关于二〇二七年度财政预算执行情况和二〇二八年度财政预算草案的报告\n第二行");
    b.addProposal(0, title);
    QTableView *grid = b.file.DBGrid_VoteStart;
    QAbstractItemModel *model = grid->model();
    QVERIFY(model->rowCount() >= 1);
    // The newest proposal is the model's last row.
    const int row = model->rowCount() - 1;
    QVERIFY(!grid->wordWrap());
    // In both columns the model keeps the full text with its line break and returns it as the
    // tooltip, while the delegate's display text has none.
    for (int column : {1, 2}) {
        const QModelIndex index = model->index(row, column);
        const QString whole = model->data(index).toString();
        QVERIFY2(whole.contains(QLatin1Char('\n')), qPrintable(whole));
        QCOMPARE(model->data(index, Qt::ToolTipRole).toString(), whole);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForIndex(index));
        QVERIFY(delegate);
        QVERIFY(!delegate->displayText(whole, QLocale()).contains(QLatin1Char('\n')));
    }
}

int main(int argc, char **argv)
{
    // The program's own application type is created here, not by a QTest main macro, so the
    // fixture's windows run under it.
    TessaroApplication app(argc, argv);
    TestProposals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_proposals.moc"
