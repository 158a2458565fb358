/*
 * Runs each ballot type through the whole program against the host simulator. ready() logs in and
 * signs delegates in, and startBallot() saves a proposal of one type and starts its ballot.
 * Simulator commands then press keys for the delegates, and stopAndWaitForResult() stops the
 * ballot and waits for the program to go quiet. Results are checked three ways: the vote page's
 * result text, the counts the page keeps, and the fields stored for the proposal, read through
 * stored(). Each test builds its own fixture, so every test starts a new simulator.
 */
#include "E2eStartUp.h"

#include "app/MainWindow.h"
#include "app/TessaroApplication.h"
#include "link/HostLink.h"
#include "proceedings/FilePage.h"
#include "proceedings/SignInPage.h"
#include "proceedings/VotePage.h"
#include "screen/AudienceWindow.h"
#include "store/DataModule.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

// Ballots from the proposal list to the stored result, against the host
// simulator with delegates pressing keys.
class TestEndToEndBallot final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void voteWithVerdict();
    void electionWithCandidateNames();
    void grading();
    void appraisalWithAutomaticRefresh();
    void voteRunTwiceKeepsBothResults();

private:
    // Up to the main window with the host answered, delegates 1 … n signed in
    // at their keys, on the proposal list.
    static void ready(E2eFixture &f, int signedIn);
    // Creates a proposal of the type, enters its ballot and starts it.
    static void startBallot(E2eFixture &f, int type, bool refresh = false);
    static void stopAndWaitForResult(E2eFixture &f);
    static QString stored(E2eFixture &f, const char *field);
};

// Checks the program's own count of signed-in delegates against the number of units that pressed,
// then opens the file page that startBallot() fills in.
void TestEndToEndBallot::ready(E2eFixture &f, int signedIn)
{
    E2eStartUp(f);
    E2eSignIn(f, signedIn);
    QCOMPARE(int(f.app->state().SignedInCount), signedIn);
    f.app->mainWindow().findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
}

// The type is both the proposal-mode combo index and part of the proposal name, so each type gets
// its own name (type 2 gives "E2E 提案 2"). The true is queued before the save click so that a
// question asked during the save is answered yes.
void TestEndToEndBallot::startBallot(E2eFixture &f, int type, bool refresh)
{
    MainWindow &vote = f.app->mainWindow();
    FilePage &file = vote.filePage();
    file.RichEdit_FileName->setPlainText(QStringLiteral("E2E 提案 %1").arg(type));
    file.ComboBox_FileMode->setCurrentIndex(type);
    f.dialogs.answers.enqueue(true);
    QTest::mouseClick(file.Bitn_SaveFile, Qt::LeftButton);
    QTest::mouseClick(file.Btn_SeleVoteList, Qt::LeftButton);
    VotePage &page = vote.votePage();
    // Choosing the vote list must have moved the main window to the vote page, index 3.
    QCOMPARE(vote.pageControl()->currentIndex(), 3);
    page.CheckBox_AutoBrushVote->setChecked(refresh);
    QTest::mouseClick(page.Btn_VoteStart, Qt::LeftButton);
    // Returns once the simulator has logged the command. The key presses sent right after it are
    // held by the simulator until its ballot has begun, so they do not land before the ballot is
    // open on the host.
    f.sim("waitfor ballot");
}

void TestEndToEndBallot::stopAndWaitForResult(E2eFixture &f)
{
    VotePage &page = f.app->mainWindow().votePage();
    QTRY_VERIFY_WITH_TIMEOUT(page.Btn_VoteStop->isEnabled(), 30000);
    QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    // The result counts as in only when Start is enabled again, automatic refresh is off
    // (RefreshMode 0) and the link has no operation pending. The last 2000 bytes of the simulator
    // log go into the failure message.
    QTRY_VERIFY2_WITH_TIMEOUT(page.Btn_VoteStart->isEnabled() && page.RefreshMode == 0
                                  && f.app->link().OperationTag() == Tag::DoNothing,
                              f.simLog().right(2000).constData(), 30000);
}

// Positions the data module on the vote page's current proposal and reads one field of its vote
// record. A null field comes back as an empty QString, so tests can compare it with plain text.
QString TestEndToEndBallot::stored(E2eFixture &f, const char *field)
{
    DataModule &db = f.app->data();
    db.FindProposal(f.app->mainWindow().votePage().BallotProposal);
    const TableCursor &t = db.voteFile();
    return t.fieldIsNull(QString::fromLatin1(field)) ? QString() : t.fieldAsText(QString::fromLatin1(field));
}

void TestEndToEndBallot::voteWithVerdict()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    ready(f, 12);
    startBallot(f, 0);
    f.sim("press 1-6 for");
    f.sim("press 7-8 against");
    f.sim("press 9 abstain");
    stopAndWaitForResult(f);
    VotePage &page = f.app->mainWindow().votePage();
    const QString text = page.RichEdit_ResultView->toPlainText();
    // Twelve units are signed in: 6 for, 2 against and 1 abstain leave 12 - 9 = 3 that pressed
    // nothing, the fourth count.
    QCOMPARE(page.BallotCounts, (std::array<int, 4>{6, 2, 1, 3}));
    QVERIFY2(text.contains(QStringLiteral("6 票")), qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral("\n") + ReadLangText(QStringLiteral("PageVote"), QStringLiteral("MsgVotePass"))));
    // The audience window shows exactly the vote page's result text.
    QCOMPARE(f.app->audience().RichEdit_View->toPlainText(), text);
    QCOMPARE(stored(f, "VoteYesOrNo"), QStringLiteral("Yes"));
    QCOMPARE((QStringList{stored(f, "ResultD1"), stored(f, "ResultD2"), stored(f, "ResultD3"), stored(f, "NoPress")}),
             (QStringList{"6", "2", "1", "3"}));
    QVERIFY(stored(f, "PassOrNo").contains(ReadLangText(QStringLiteral("PageVote"), QStringLiteral("MsgVotePass"))));
}

void TestEndToEndBallot::electionWithCandidateNames()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    // The name list is switched on and points at section E2E with three names, so election results
    // are labelled 甲, 乙, 丙 in place of numbers.
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SeleNameEnb"), QStringLiteral("1"));
    WriteIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("SeleNamList"), QStringLiteral("E2E"));
    WriteIniText(Files::NameList, QStringLiteral("E2E"), QStringLiteral("Num"), QStringLiteral("3"));
    WriteIniText(Files::NameList, QStringLiteral("E2E"), QStringLiteral("1"), QStringLiteral("甲"));
    WriteIniText(Files::NameList, QStringLiteral("E2E"), QStringLiteral("2"), QStringLiteral("乙"));
    WriteIniText(Files::NameList, QStringLiteral("E2E"), QStringLiteral("3"), QStringLiteral("丙"));
    ready(f, 12);
    startBallot(f, 2);
    // Units 1-3 press both candidate 1 and candidate 3. The counts become 甲 5 (units 1-5), 乙 2
    // (units 6-7) and 丙 3 (units 1-3).
    f.sim("elect 1-5 1");
    f.sim("elect 1-3 3");
    f.sim("elect 6-7 2");
    stopAndWaitForResult(f);
    const QString text = f.app->mainWindow().votePage().RichEdit_ResultView->toPlainText();
    QVERIFY2(text.endsWith(QStringLiteral("\n甲: 5 票 \n乙: 2 票 \n丙: 3 票")), qPrintable(text));
    // WaitNameEnb records that names were on, and WaitName2 holds the second candidate's name.
    QCOMPARE((QStringList{stored(f, "ResultD1"), stored(f, "ResultD2"), stored(f, "ResultD3"), stored(f, "WaitNameEnb"),
                          stored(f, "WaitName2")}),
             (QStringList{"5", "2", "3", "1", "乙"}));
}

void TestEndToEndBallot::grading()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    ready(f, 3);
    startBallot(f, 5);
    // There are three graders: (100 + 100 + 50) / 3 = 83.33, shown as 83.3 to one decimal.
    f.sim("grade 1-2 100");
    f.sim("grade 3 50");
    stopAndWaitForResult(f);
    const QString text = f.app->mainWindow().votePage().RichEdit_ResultView->toPlainText();
    QVERIFY2(text.endsWith(QStringLiteral("83.3分")), qPrintable(text));
    QCOMPARE((QStringList{stored(f, "ResultD1"), stored(f, "ResultD2")}), (QStringList{"83", "3"}));
}

void TestEndToEndBallot::appraisalWithAutomaticRefresh()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("8")});
    ready(f, 8);
    // With refresh on, the page goes into RefreshMode 2, in which replies are taken in while the
    // ballot is still open.
    startBallot(f, 6, true);
    VotePage &page = f.app->mainWindow().votePage();
    QCOMPARE(page.RefreshMode, 2);
    f.sim("appraise 1-3 satisfied");
    // A poll reply is stored at once: the proposal counts as balloted.
    QTRY_COMPARE_WITH_TIMEOUT(stored(f, "ResultD1"), QStringLiteral("3"), 30000);
    QCOMPARE(stored(f, "VoteYesOrNo"), QStringLiteral("Yes"));
    QVERIFY(page.RichEdit_ResultView->toPlainText().contains(
        ReadLangText(QStringLiteral("PageVote"), QStringLiteral("TxtPingYiStart_0"))));
    f.sim("appraise 4-5 basic");
    f.sim("appraise 6 not");
    stopAndWaitForResult(f);
    // Eight units: 3 satisfied, 2 basic and 1 not leave 8 - 6 = 2 that pressed nothing.
    QCOMPARE((QStringList{stored(f, "ResultD1"), stored(f, "ResultD2"), stored(f, "ResultD3"), stored(f, "NoPress")}),
             (QStringList{"3", "2", "1", "2"}));
    QVERIFY(page.RichEdit_ResultView->toPlainText().contains(
        ReadLangText(QStringLiteral("PageVote"), QStringLiteral("MsgPingYiResult"))));
    // The stores made while the ballot was open add no history entry, so one run gives exactly
    // one.
    QCOMPARE(f.app->data().BallotHistory(page.BallotProposal).size(), 1);
}

void TestEndToEndBallot::voteRunTwiceKeepsBothResults()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    ready(f, 12);
    startBallot(f, 0);
    f.sim("press 1-4 for");
    stopAndWaitForResult(f);
    VotePage &page = f.app->mainWindow().votePage();
    // Pressing Start again on the same proposal runs a second ballot on it.
    QTest::mouseClick(page.Btn_VoteStart, Qt::LeftButton);
    f.sim("waitfor ballot");
    f.sim("press 1-9 for");
    stopAndWaitForResult(f);
    // The proposal's own fields keep only the latest run (9), while its history keeps both runs,
    // oldest first.
    QCOMPARE(stored(f, "ResultD1"), QStringLiteral("9"));
    const auto history = f.app->data().BallotHistory(page.BallotProposal);
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(0).results.value(0), 4);
    QCOMPARE(history.at(1).results.value(0), 9);
    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    // The file page's history list shows the same two runs.
    vote.filePage().ShowRecord();
    QCOMPARE(vote.filePage().ListBox_History->count(), 2);
}

int main(int argc, char **argv)
{
    // The program's own application object is alive for the whole test run.
    TessaroApplication app(argc, argv);
    TestEndToEndBallot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_ballot.moc"
