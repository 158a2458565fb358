/*
 * End-to-end tests that drive the application's pages against the host simulator and check three
 * things: a damaged, short or split host reply is not stored as a result, ballot history follows
 * the proposal, and the result window shows, prints and exports the proposal asked for. Each test
 * builds an E2eFixture for a hall size, writes that size to the settings with setHall and runs
 * E2eStartUp. It then triggers menu actions, clicks buttons and sends text commands to the
 * simulator through f.sim. Faults are set just before the replies they should spoil, the
 * operator's answers are queued in f.dialogs.answers before the question comes, and
 * f.dialogs.shown records every box.
 */
#include "E2eStartUp.h"

#include "app/MainWindow.h"
#include "app/TessaroApplication.h"
#include "link/HostLink.h"
#include "proceedings/FilePage.h"
#include "proceedings/SignInPage.h"
#include "proceedings/ResultWindow.h"
#include "proceedings/ReportWindow.h"
#include "proceedings/VotePage.h"
#include "store/DataModule.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

// Results an assembly can rely on, against the host simulator: a damaged,
// short or split reply never becomes a result; history belongs to the
// proposal; the result window shows (and prints) what it was asked for.
class TestEndToEndTrust final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void voteReplyFaults_data();
    void voteReplyFaults();
    void appraisalWithASpoiltKeyIsStoredOnlyWhenTheOperatorSays();
    void signInReplyFaults_data();
    void signInReplyFaults();
    void reusedNumberStartsWithoutHistory();
    void resultWindowFollowsTheProposalAskedFor();

private:
    // Writes the hall size to both SysSet keys, SysMuch and MustCome; every test calls it before
    // E2eStartUp.
    static void setHall(int units);
    // Sign-in of `who` on the sign-in page: start, presses, end.
    static void runSignIn(E2eFixture &f, const QByteArray &who);
    // Every unit of the hall signed in, and the result taken.
    static void everyoneSignsIn(E2eFixture &f, int units);
    // A new proposal of the type, entered on the ballot page and started.
    static void startBallot(E2eFixture &f, const QString &title, int type = 0);
    // Clicks stop once it is enabled, then waits until the page can start again and the link is
    // back at Tag::DoNothing, so callers look at results only after the link has gone idle.
    static void stopBallot(E2eFixture &f);
    // The same proposal balloted again on a sound line, with these presses.
    static void ballotAgain(E2eFixture &f, const QByteArrayList &presses);
    // Field of the ballot page's current proposal as text, or an empty string when the field is
    // null.
    static QString stored(E2eFixture &f, const char *field);
    static int countOf(const QByteArray &log, const QByteArray &what);
    static QByteArray shownBoxes(const E2eFixture &f);
};

QByteArray TestEndToEndTrust::shownBoxes(const E2eFixture &f)
{
    QStringList boxes;
    // One line per box as "kind: text", so a failed wait on f.dialogs.shown prints each box the
    // operator would have seen.
    for (const ScriptedDialogs::Shown &s : f.dialogs.shown)
        boxes << s.kind + QStringLiteral(": ") + s.text;
    return boxes.join(QLatin1Char('\n')).toUtf8();
}

void TestEndToEndTrust::setHall(int units)
{
    for (const char *key : {"SysMuch", "MustCome"})
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key), QString::number(units));
}

int TestEndToEndTrust::countOf(const QByteArray &log, const QByteArray &what)
{
    // runSignIn compares this count before and after a click to notice a new "sign-in start" line
    // in the simulator log.
    return int(log.count(what));
}

void TestEndToEndTrust::runSignIn(E2eFixture &f, const QByteArray &who)
{
    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_Sign"))->trigger();
    SignInPage &signIn = vote.signInPage();
    // Counting first lets the wait below tell a fresh "sign-in start" from one logged by an
    // earlier sign-in in the same test, as signInReplyFaults signs in twice.
    const int starts = countOf(f.simLog(), "sign-in start");
    QTRY_VERIFY(signIn.Btn_SignInStart->isEnabled());
    QTest::mouseClick(signIn.Btn_SignInStart, Qt::LeftButton);
    // The presses are sent only after the simulator has logged the start; the host simulator tests
    // show a sign-in press refused while no sign-in is open.
    QTRY_VERIFY_WITH_TIMEOUT(countOf(f.simLog(), "sign-in start") > starts, 3000);
    f.sim("signin " + who);
    // Stop is clicked without waiting; callers wait on SignInDone or on the page's state for the
    // result.
    QTest::mouseClick(signIn.Btn_SignInStop, Qt::LeftButton);
}

void TestEndToEndTrust::everyoneSignsIn(E2eFixture &f, int units)
{
    // "1-N" is the simulator's range form, so units 1 to N sign in; the wait allows 5 s for the
    // result to be taken.
    runSignIn(f, "1-" + QByteArray::number(units));
    QTRY_VERIFY_WITH_TIMEOUT(f.app->state().SignInDone, 5000);
}

void TestEndToEndTrust::startBallot(E2eFixture &f, const QString &title, int type)
{
    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    FilePage &file = vote.filePage();
    file.RichEdit_FileName->setPlainText(title);
    // type is the file-mode combo index; the tests pass 0 by default and 6 for the appraisal.
    file.ComboBox_FileMode->setCurrentIndex(type);
    QTest::mouseClick(file.Bitn_SaveFile, Qt::LeftButton);
    // Polled because the save may enable the list button later than the click returns.
    QTRY_VERIFY(file.Btn_SeleVoteList->isEnabled());
    QTest::mouseClick(file.Btn_SeleVoteList, Qt::LeftButton);
    VotePage &page = vote.votePage();
    // Index 3 of the page control is where the list button must lead. A failed check here returns
    // from this helper only, which is why callers test QTest::currentTestFailed() afterwards.
    QCOMPARE(vote.pageControl()->currentIndex(), 3);
    QTest::mouseClick(page.Btn_VoteStart, Qt::LeftButton);
    f.sim("waitfor ballot");
}

void TestEndToEndTrust::stopBallot(E2eFixture &f)
{
    VotePage &page = f.app->mainWindow().votePage();
    // Allows 2 s for the ballot to be running before stop can be pressed.
    QTRY_VERIFY_WITH_TIMEOUT(page.Btn_VoteStop->isEnabled(), 2000);
    QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    // Up to 8 s for the stop's reply to be handled; on failure the last 2000 bytes of the
    // simulator log show what the host did.
    QTRY_VERIFY2_WITH_TIMEOUT(page.Btn_VoteStart->isEnabled() && f.app->link().OperationTag() == Tag::DoNothing,
                              f.simLog().right(2000).constData(), 8000);
}

void TestEndToEndTrust::ballotAgain(E2eFixture &f, const QByteArrayList &presses)
{
    VotePage &page = f.app->mainWindow().votePage();
    // Faults are cleared before the start so the retried ballot's replies arrive whole.
    f.sim("fault none");
    // No wait here: the previous stopBallot must already have left the page ready to start.
    QVERIFY(page.Btn_VoteStart->isEnabled());
    QTest::mouseClick(page.Btn_VoteStart, Qt::LeftButton);
    f.sim("waitfor ballot");
    for (const QByteArray &press : presses)
        f.sim(press);
    stopBallot(f);
}

QString TestEndToEndTrust::stored(E2eFixture &f, const char *field)
{
    DataModule &db = f.app->data();
    // FindProposal places the data module at the ballot page's proposal, and voteFile() is then
    // read at that record.
    db.FindProposal(f.app->mainWindow().votePage().BallotProposal);
    const TableCursor &t = db.voteFile();
    return t.fieldIsNull(QString::fromLatin1(field)) ? QString() : t.fieldAsText(QString::fromLatin1(field));
}

void TestEndToEndTrust::voteReplyFaults_data()
{
    // In a hall of 300, 258 for is 8 + 250: its high part must arrive.
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<QString>("kind"); // the one box the operator sees
    // Garbage gets a plain message with the damaged-reply text; short and split are put to the
    // operator as a question naming the hall size.
    QTest::newRow("garbage") << QByteArray("garbage") << "message";
    QTest::newRow("short") << QByteArray("short") << "question";
    QTest::newRow("split") << QByteArray("split") << "question";
}

void TestEndToEndTrust::voteReplyFaults()
{
    QFETCH(QByteArray, fault);
    QFETCH(QString, kind);
    // 300 units: 258 for, 12 against (units 259 to 270) and 30 with no press. The fault is set
    // after the presses so it hits the stop's reply.
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("300")});
    setHall(300);
    E2eStartUp(f);
    if (QTest::currentTestFailed())
        return;
    everyoneSignsIn(f, 300);
    QCOMPARE(int(f.app->state().SignedInCount), 300);

    startBallot(f, QStringLiteral("预算"));
    if (QTest::currentTestFailed())
        return;
    // Boxes from start-up and sign-in are dropped, so the count below covers the stop alone.
    f.dialogs.clear();
    f.sim("press 1-258 for");
    f.sim("press 259-270 against");
    f.sim("fault " + fault);
    // The operator declines a result with parts missing.
    f.dialogs.answers.enqueue(false);
    stopBallot(f);
    if (QTest::currentTestFailed())
        return;
    VotePage &page = f.app->mainWindow().votePage();
    // Exactly one box: the fault is reported once, whichever form it takes.
    QTRY_VERIFY2_WITH_TIMEOUT(f.dialogs.shown.size() == 1, shownBoxes(f).constData(), 3000);
    QCOMPARE(f.dialogs.shown.first().kind, kind);
    if (kind == QLatin1String("message"))
        QCOMPARE(f.dialogs.shown.first().text,
                 ReadLangText(QStringLiteral("PageVote"), QStringLiteral("MsgReplyDamaged")));
    else
        QVERIFY2(f.dialogs.shown.first().text.contains(QStringLiteral("300")),
                 qPrintable(f.dialogs.shown.first().text));
    // The operator said no, so the proposal stays unvoted, with no history row and an empty result
    // view.
    QCOMPARE(stored(f, "VoteYesOrNo"), QStringLiteral("No"));
    QVERIFY(f.app->data().BallotHistory(page.BallotProposal).isEmpty());
    QVERIFY(page.RichEdit_ResultView->toPlainText().isEmpty());

    // The rest of a split reply comes to nothing. (Let it arrive first: a
    // chunk that comes after the next start is that ballot's business.)
    if (fault == "split") {
        // These are the last four bytes of an eight-byte vote reply for 258 for with every other
        // count below 250. Their 01 is the high part of 258 = 8 + 250, as in the 250-for row of
        // the host simulator's layout test.
        const QByteArray rest("\x00\x01\x00\x00", 4);
        QTRY_COMPARE_WITH_TIMEOUT(f.app->link().ReplyBuffer().left(4), rest, 3000);
        // With that chunk in the buffer the link stays idle, nothing is stored and no second box
        // appears, so a leftover half is not taken as a reply.
        QCOMPARE(f.app->link().OperationTag(), Tag::DoNothing);
        QCOMPARE(stored(f, "VoteYesOrNo"), QStringLiteral("No"));
        QCOMPARE(f.dialogs.shown.size(), 1);
    }

    // The page takes the ballot again.
    ballotAgain(f, {"press 1-258 for", "press 259-270 against"});
    // The sound retry stores 258 for and 12 against, and the history holds one ballot because the
    // declined attempt added none. The box count is still one, so the retry raised no question.
    QTRY_COMPARE_WITH_TIMEOUT(stored(f, "ResultD1"), QStringLiteral("258"), 3000);
    QCOMPARE(stored(f, "ResultD2"), QStringLiteral("12"));
    QCOMPARE(f.app->data().BallotHistory(page.BallotProposal).size(), 1);
    QCOMPARE(f.dialogs.shown.size(), 1);
}

// An appraisal reply has no check of its own: one byte per unit. A byte that
// is no key state must not turn a delegate's press into "not pressed"
// unless the operator says so.
void TestEndToEndTrust::appraisalWithASpoiltKeyIsStoredOnlyWhenTheOperatorSays()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("40")});
    setHall(40);
    E2eStartUp(f);
    if (QTest::currentTestFailed())
        return;
    everyoneSignsIn(f, 40);
    // File-mode index 6 makes this proposal an appraisal.
    startBallot(f, QStringLiteral("服务评议"), 6);
    if (QTest::currentTestFailed())
        return;
    f.dialogs.clear();
    // 20 satisfied, 10 basic and unit 40 satisfied leave units 31 to 39 without a press, so the
    // retry expects 21, 10, 0 and NoPress 9.
    const QByteArrayList presses{"appraise 1-20 satisfied", "appraise 21-30 basic", "appraise 40 satisfied"};
    for (const QByteArray &press : presses)
        f.sim(press);
    // A bad check keeps the reply's length but changes its last byte, as the host simulator's
    // fault test checks. The page reports this as one unknown key state: MsgReplyUnknownKeys
    // filled with 1.
    f.sim("fault badcheck");
    // The operator answers no to that question.
    f.dialogs.answers.enqueue(false);
    stopBallot(f);
    if (QTest::currentTestFailed())
        return;
    VotePage &page = f.app->mainWindow().votePage();
    QTRY_VERIFY2_WITH_TIMEOUT(f.dialogs.shown.size() == 1, shownBoxes(f).constData(), 3000);
    QCOMPARE(f.dialogs.shown.first().kind, QStringLiteral("question"));
    QCOMPARE(f.dialogs.shown.first().text,
             ReadLangText(QStringLiteral("PageVote"), QStringLiteral("MsgReplyUnknownKeys")).arg(1));
    QCOMPARE(stored(f, "VoteYesOrNo"), QStringLiteral("No"));
    QVERIFY(f.app->data().BallotHistory(page.BallotProposal).isEmpty());

    ballotAgain(f, presses);
    // A sound retry of the same presses stores the full tally and raises no new box.
    QTRY_COMPARE_WITH_TIMEOUT(stored(f, "ResultD1"), QStringLiteral("21"), 3000);
    QCOMPARE(stored(f, "ResultD2"), QStringLiteral("10"));
    QCOMPARE(stored(f, "ResultD3"), QStringLiteral("0"));
    QCOMPARE(stored(f, "NoPress"), QStringLiteral("9"));
    QCOMPARE(f.dialogs.shown.size(), 1);
}

void TestEndToEndTrust::signInReplyFaults_data()
{
    // No box-kind column here: the test body tells the garbage case from the other two.
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("garbage") << QByteArray("garbage");
    QTest::newRow("short") << QByteArray("short");
    QTest::newRow("split") << QByteArray("split");
}

void TestEndToEndTrust::signInReplyFaults()
{
    QFETCH(QByteArray, fault);
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("300")});
    setHall(300);
    E2eStartUp(f);
    if (QTest::currentTestFailed())
        return;
    SignInPage &signIn = f.app->mainWindow().signInPage();
    f.dialogs.clear();
    // Set before runSignIn, so the fault is in force for this sign-in's replies; the queued false
    // declines the question that follows.
    f.sim("fault " + fault);
    f.dialogs.answers.enqueue(false);
    runSignIn(f, "1-120");
    // Waits until the sign-in has fully ended: start enabled, link idle and the page's sign-in
    // timer stopped.
    QTRY_VERIFY2_WITH_TIMEOUT(signIn.Btn_SignInStart->isEnabled() && f.app->link().OperationTag() == Tag::DoNothing
                                  && !f.app->mainWindow().signInPage().Timer_SignIn->isActive(),
                              f.simLog().right(2000).constData(), 8000);
    // The count the application saved under SysSet/SignIn.
    const QString storedCount =
        ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SignIn"));
    if (fault == "garbage") {
        // Bytes of the hall's own length say nothing but "signed in" or not:
        // what is taken still fits the hall.
        QTRY_VERIFY_WITH_TIMEOUT(f.app->state().SignInDone, 3000);
        QVERIFY(f.app->state().SignedInCount <= 300);
        QVERIFY(storedCount.toInt() <= 300);
    } else {
        // 150 of 300 units: put to the operator, who declines.
        QTRY_VERIFY2_WITH_TIMEOUT(f.dialogs.shown.size() == 1, shownBoxes(f).constData(), 3000);
        QCOMPARE(f.dialogs.shown.first().kind, QStringLiteral("question"));
        // At first, short and split alike leave the program 150 of the 300 bytes. That is half
        // rounded up, the way the host simulator's faults cut a reply (18 of 35), and the question
        // must name that 150.
        QVERIFY2(f.dialogs.shown.first().text.contains(QStringLiteral("150")), qPrintable(f.dialogs.shown.first().text));
        QVERIFY(!f.app->state().SignInDone);
        // After the refusal nothing is signed in and the saved count reads "0".
        QCOMPARE(storedCount, QStringLiteral("0"));
        QCOMPARE(int(f.app->state().SignedInCount), 0);
    }

    // The rest of a split reply (units 151 to 300, none signed in) comes to nothing.
    if (fault == "split") {
        // Waiting for the 150 zero bytes to land first makes sure the leftover has arrived and
        // still changes nothing.
        QTRY_COMPARE_WITH_TIMEOUT(f.app->link().ReplyBuffer().left(150), QByteArray(150, '\0'), 3000);
        QVERIFY(!f.app->state().SignInDone);
        QCOMPARE(f.dialogs.shown.size(), 1);
    }

    // The page signs in again.
    f.sim("fault none");
    // Boxes shown so far are counted, so the retry can be shown to raise none.
    const int shown = int(f.dialogs.shown.size());
    runSignIn(f, "1-120");
    // A sound sign-in of units 1 to 120 sets the count, the done flag and the saved setting to
    // 120.
    QTRY_COMPARE_WITH_TIMEOUT(int(f.app->state().SignedInCount), 120, 5000);
    QVERIFY(f.app->state().SignInDone);
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SignIn")), QStringLiteral("120"));
    QCOMPARE(f.dialogs.shown.size(), shown);
}

void TestEndToEndTrust::reusedNumberStartsWithoutHistory()
{
    // Deletes every proposal after a ballot, then saves a new one that gets number 1. It checks
    // that neither the history list, BallotHistory nor the CSV export shows the deleted proposal's
    // ballot.
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    setHall(12);
    E2eStartUp(f);
    if (QTest::currentTestFailed())
        return;
    everyoneSignsIn(f, 12);
    startBallot(f, QStringLiteral("旧提案"));
    if (QTest::currentTestFailed())
        return;
    f.sim("press 1-5 for");
    stopBallot(f);
    QTRY_COMPARE_WITH_TIMEOUT(stored(f, "ResultD1"), QStringLiteral("5"), 3000);

    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    FilePage &file = vote.filePage();
    file.ShowRecord();
    // One history entry: the ballot of 5 for.
    QCOMPARE(file.ListBox_History->count(), 1);

    QTest::mouseClick(file.Bitn_ListDeleAll, Qt::LeftButton);
    // Deleting all leaves the vote file empty before the new proposal is saved.
    QVERIFY(f.app->data().voteFile().isEmpty());
    file.RichEdit_FileName->setPlainText(QStringLiteral("新提案"));
    file.ComboBox_FileMode->setCurrentIndex(0);
    QTest::mouseClick(file.Bitn_SaveFile, Qt::LeftButton);
    DataModule &db = f.app->data();
    // The new proposal is found under number 1.
    QCOMPARE(db.FindProposal(1), DataModule::FindResult::Found);
    QCOMPARE(db.ReadVoteFileField(QStringLiteral("FileName")), QStringLiteral("新提案"));
    file.ShowRecord();
    // History is looked up by number, and number 1 must start with none.
    QCOMPARE(file.ListBox_History->count(), 0);
    QVERIFY(db.BallotHistory(1).isEmpty());

    // The export reads history the same way: no row of the deleted proposal.
    const QString csv = f.data.file(QStringLiteral("results.csv"));
    // The queued file name answers the save dialog that exportCsv opens.
    f.dialogs.files.enqueue(csv);
    f.app->results().exportCsv();
    const QString text = QString::fromUtf8(f.data.read(QStringLiteral("results.csv")));
    QVERIFY2(!text.contains(QStringLiteral("旧提案")), qPrintable(text));
    // Rows end in CRLF, so a single CRLF means the heading line and no data.
    QCOMPARE(text.count(QStringLiteral("\r\n")), 1); // the heading alone
}

void TestEndToEndTrust::resultWindowFollowsTheProposalAskedFor()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    setHall(12);
    E2eStartUp(f);
    if (QTest::currentTestFailed())
        return;
    // The checks below match the label "赞成: 7", read with LanguageCode "1".
    f.app->state().LanguageCode = QStringLiteral("1");
    everyoneSignsIn(f, 12);
    // Two proposals, the first with 7 for and the second with 3 for, so the texts of the two can
    // be told apart.
    startBallot(f, QStringLiteral("甲提案"));
    f.sim("press 1-7 for");
    stopBallot(f);
    startBallot(f, QStringLiteral("乙提案"));
    f.sim("press 1-3 for");
    stopBallot(f);
    if (QTest::currentTestFailed())
        return;

    // "查询结果" on the ballot page: the proposal just balloted.
    MainWindow &vote = f.app->mainWindow();
    VotePage &page = vote.votePage();
    QTest::mouseClick(page.Btn_ResultView, Qt::LeftButton);
    ResultWindow &rv = f.app->results();
    QTRY_VERIFY(rv.isVisible());
    // Opened from the ballot page, the window shows the proposal balloted last.
    QVERIFY(rv.RichEdit_ResultPrint->toPlainText().contains(QStringLiteral("乙提案")));

    // "结果查询" for the first proposal while the window is open.
    vote.findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    FilePage &file = vote.filePage();
    QTableView *grid = file.DBGrid_VoteStart;
    // Row 0 is the first proposal; clicking its cell in column 1 on the viewport makes it
    // SelectedProposal 1.
    const QModelIndex first = grid->model()->index(0, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
    QCOMPARE(file.SelectedProposal, 1);
    // Searching while the window is already open must switch it to proposal 1 and drop the earlier
    // text.
    QTest::mouseClick(file.BitBtn_Serch, Qt::LeftButton);
    QVERIFY(rv.isVisible());
    QCOMPARE(rv.ViewProposal, 1);
    const QString shown = rv.RichEdit_ResultPrint->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("甲提案")) && shown.contains(QStringLiteral("赞成: 7")), qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("乙提案")));

    // Printed and exported straight away: that proposal.
    rv.CheckBox_Reaport->setChecked(false);
    QTest::mouseClick(rv.Btn_PrintView, Qt::LeftButton);
    auto *preview = f.app->report().findChild<QPrintPreviewDialog *>();
    QVERIFY(preview);
    const QString printed = f.app->report().QRRichText->toPlainText();
    QVERIFY(printed.startsWith(shown));
    preview->close();
    const QString pdf = f.data.file(QStringLiteral("result.pdf"));
    // The queued name answers the PDF save dialog. The file must not be empty, the report text
    // must still start with the shown result, and no error box may appear.
    f.dialogs.files.enqueue(pdf);
    rv.exportPdf();
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(f.app->report().QRRichText->toPlainText().startsWith(shown));
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

int main(int argc, char **argv)
{
    // The application object is built in main, before the test object, and stays alive through
    // every slot that qExec runs.
    TessaroApplication app(argc, argv);
    TestEndToEndTrust test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_trust.moc"
