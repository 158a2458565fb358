/*
 * Drives the ballot page of the main window through a BallotFixture whose host end of the link the
 * test reads and writes, and whose dialog boxes it records with their kind, title and text. Each
 * test builds its own fixture, adds and enters a proposal, then starts the ballot, stops it and
 * feeds the host's reply, in that order. The test then checks the frames sent, the shared state
 * flags, the buttons, the screen text and the stored fields. Countdown and refresh timers are
 * often stopped so that the test ticks them by hand and fixes the order of polls, stops and
 * replies. Data-driven slots run every ballot type and several reply shapes through this one path.
 */
#include "BallotFixture.h"
#include "widgets/Cursor.h"

#include "app/TessaroApplication.h"
#include "base/Convert.h"
#include "base/SharedState.h"
#include "proceedings/AutoRefresh.h"
#include "proceedings/SignInPage.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlDatabase>

using Ballot = BallotFixture;

namespace {
// "{Key}" stands for the ballot page's language text Key.
QString Expand(QString pattern)
{
    // Static, so the pattern is built once for all calls; the capture holds the word characters
    // between the braces, which are used as the key.
    static const QRegularExpression key(QStringLiteral("\\{(\\w+)\\}"));
    // After each replacement the pattern is matched again from the start, because the new text
    // shifts every later position; the loop ends when no {Key} is left. For "{MsgSeleResult}
    // \n{MsgSeleMan1}1 票" the first pass fills in the heading and the second the first candidate's
    // label.
    for (QRegularExpressionMatch m = key.match(pattern); m.hasMatch(); m = key.match(pattern))
        pattern.replace(m.capturedStart(), m.capturedLength(), VoteText(m.captured(1).toLatin1().constData()));
    return pattern;
}

// Actions are looked up by object name among the window's children, and findChild gives null when
// none matches. The tests use this for Menu_File, whose enabled state shows whether the operator
// may leave the ballot page.
QAction *menu(MainWindow &vote, const char *name)
{
    return vote.findChild<QAction *>(QString::fromLatin1(name));
}

// A ballot on the entered proposal, start to stored result.
void runBallot(Ballot &b, const QByteArray &reply)
{
    // Neither the start frame nor the stop frame is read off the host end here, so callers that
    // read later frames must take these off first.
    b.start();
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    b.reply(reply);
}

// A vote with automatic refresh whose first poll has gone out and is not
// answered yet; the refresh timer is stopped: the test ticks it itself.
void pollSentUnanswered(Ballot &b)
{
    b.addProposal(0);
    b.enter();
    // The box is ticked before the start, so the start itself turns on automatic refresh, which
    // refreshedVote checks through RefreshMode and the timer.
    b.page.CheckBox_AutoBrushVote->setChecked(true);
    b.start();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].start));
    // The timer is stopped only after the start frame has been read, so from here on polls come
    // only from the test's own ticks.
    b.vote.autoRefresh().Timer_AutoSignIn->stop();
    // One tick sends one poll. No reply is given, so the poll stays outstanding for the caller.
    b.page.onRefreshTick();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::VoteRefresh));
}

// A vote with automatic refresh and the first time limit, its start frame
// taken off the wire and its timers stopped: the test ticks them itself.
void startTimedRefreshedVote(Ballot &b)
{
    b.addProposal(0);
    b.enter();
    b.page.CheckBox_AutoBrushVote->setChecked(true);
    // Index 1 is the five-second limit, as countdownOfFiveSeconds reads back from Edit_Time.
    b.page.ComboBox_LimiTime->setCurrentIndex(1);
    b.start();
    // The start frame is read and dropped, so that later reads see only polls and the stop.
    b.host.read(3, 10000);
    // Both timers are stopped. Countdown ticks and refresh ticks then come only from the test, in
    // the order it chooses.
    b.vote.autoRefresh().Timer_AutoSignIn->stop();
    b.vote.votePage().Timer_DisWaitTime->stop();
}

} // namespace

// QTest runs the private slots in the order they are declared; a slot that has a _data partner
// runs once for each row the partner adds.
class TestBallot final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyType_data();
    void everyType();
    void electionWithCandidateNames_data();
    void electionWithCandidateNames();
    void startWithoutSignInChangesOnlyCounts();
    void testModeStartsWithoutSignIn();
    void countdownOfFiveSeconds();
    void soundInTheLastTenSecondsOnly();
    void storedLimitOutsideTheListHasNoCountdown();
    void noReplyGivesEr56AndLateReplyIsTallied();
    void lateReplyAfterANewStartIsNobodys();
    void verdict_data();
    void verdict();
    void emptyPassPercentIsRefusedAtStart();
    void badSettingUndoesNothingSent();
    void tallyErrorEndsTheBallotWhole();
    void resultThatCannotBeStoredSaysSo();
    void shortCountReplyIsReportedNotStored();
    void implausibleReplyIsNeverTheResult_data();
    void implausibleReplyIsNeverTheResult();
    void refreshedVote();
    void refreshedAppraisalStoresEveryPoll();
    void timedRefreshedBallotEndsWithItsStop();
    void pollOutstandingAtTheEndStopsAtNextTick();
    void stopWhilePollUnansweredWaitsForThePoll();
    void unansweredPollsEndWithErr29();
    void secondRunKeepsBothInHistory();
    void nextEntryDropsThePreviousResult();
    void nextEntryShowsTheChosenLimit();
    void proposalListShowsTheBallotJustRun();
    void pageChangeResetsUnits();
    void closeRefusedWhileBallotRuns();
};

// One row per ballot type 0 to 6. Each row gives the start and stop frames, the language key shown
// at the start, the host's count reply, the six stored fields, the result text with {Key}
// placeholders and the hall size written to SysMuch.
void TestBallot::everyType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("startFrame");
    QTest::addColumn<QByteArray>("stopFrame");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("stored"); // ResultD1..D5, NoPress
    QTest::addColumn<QString>("resultText");
    QTest::addColumn<int>("units"); // a count of 250 or more needs a hall that big

    // Builds a host frame from two byte values; everyType compares it byte for byte with the three
    // bytes read off the link.
    const auto f = [](int c, int v) { return HostFrame(quint8(c), quint8(v)); };
    // For a vote, the first three reply bytes become ResultD1 to D3 and the fourth becomes
    // NoPress, while D4 and D5 stay null.
    QTest::newRow("vote") << 0 << f(0xF8, 0xF0) << f(0xF8, 0xF8) << "TxtVoteStart_1" << Bytes({10, 3, 1, 6, 0})
                          << QStringList{"10", "3", "1", "<null>", "<null>", "6"}
                          << "\n{MsgVoteResult}\n\n{MsgYesMuch}10 票 \n{MsgNoMuch}3 票 \n{MsgAbstMuch}1 票 \n{MsgNoneMuch}6" << 40;
    // For three candidates only the first three fields are filled, and NoPress stays null, unlike
    // in the vote row.
    QTest::newRow("elect 1 of 3") << 1 << f(0xF8, 0xF0) << f(0xF8, 0xF8) << "TxtSeleStart_1"
                                  << Bytes({5, 3, 0, 0, 0, 0x01, 0x00, 0x00})
                                  << QStringList{"255", "3", "0", "<null>", "<null>", "<null>"}
                                  << "{MsgSeleResult} \n{MsgSeleMan1}255 票 \n{MsgSeleMan2}3 票 \n{MsgSeleMan3}0 票" << 300;
    // The three reply bytes are stored in order as D1 to D3, with no no-press count.
    QTest::newRow("elect of 3") << 2 << f(0xE0, 0xCE) << f(0xE0, 0xCC) << "TxtSeleStart_1" << Bytes({1, 2, 3})
                                << QStringList{"1", "2", "3", "<null>", "<null>", "<null>"}
                                << "{MsgSeleResult} \n{MsgSeleMan1}1 票 \n{MsgSeleMan2}2 票 \n{MsgSeleMan3}3 票" << 40;
    QTest::newRow("elect 1 of 5") << 3 << f(0xE0, 0xC0) << f(0xE0, 0xFC) << "TxtSeleStart_1"
                                  << Bytes({1, 2, 3, 4, 5}) << QStringList{"1", "2", "3", "4", "5", "<null>"}
                                  << "{MsgSeleResult}\n{MsgSeleMan1}1 票 \n{MsgSeleMan2}2 票 \n{MsgSeleMan3}3 票 \n"
                                     "{MsgSeleMan4}4 票 \n{MsgSeleMan5}5 票" << 40;
    QTest::newRow("elect of 5") << 4 << f(0xE0, 0xFE) << f(0xE0, 0xE6) << "TxtSeleStart_1"
                                << Bytes({1, 2, 3, 4, 5, 0, 0, 0, 0, 0x10, 0xFF})
                                << QStringList{"1", "2", "3", "254", "5", "<null>"}
                                << "{MsgSeleResult}\n{MsgSeleMan1}1 票 \n{MsgSeleMan2}2 票 \n{MsgSeleMan3}3 票 \n"
                                   "{MsgSeleMan4}254 票 \n{MsgSeleMan5}5 票" << 300;
    // The screen shows one score, while its two parts are stored in D1 and D2.
    QTest::newRow("grading") << 5 << f(0xE0, 0xF0) << f(0xE0, 0xF8) << "TxtMarkStart_1" << Bytes({0, 2, 0, 1, 1})
                             << QStringList{"11", "2", "<null>", "<null>", "<null>", "<null>"}
                             << "{MsgMarkResult} \n  11.2分" << 40;
    // 20 signed in: 3 + 2 + 1 pressed, 14 not.
    QTest::newRow("appraisal") << 6 << f(0xF8, 0xF3) << f(0xF8, 0xF4) << "TxtPingYiStart_1"
                               << Bytes({0x3C, 0x3C, 0x3C, 0x38, 0x38, 0x1C, 0x3E, 0x00, 0x99})
                               << QStringList{"3", "2", "1", "<null>", "<null>", "14"}
                               << "\n{MsgPingYiResult}\n\n{MsgManYiMuch}3 票 \n{MsgJiBengManYiMuch}2 票 \n"
                                  "{MsgBuManYiMuch}1 票 \n{MsgNoneMuch}14" << 40;
}

void TestBallot::everyType()
{
    QFETCH(int, type);
    QFETCH(QByteArray, startFrame);
    QFETCH(QByteArray, stopFrame);
    QFETCH(QString, startText);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, stored);
    QFETCH(QString, resultText);
    QFETCH(int, units);
    Ballot b;
    // The hall size and the switches are written before the proposal is entered.
    // VotePassDisplayEnb 0 keeps a verdict off the result text, and SeleNameEnb 0 gives elections
    // numbered labels instead of names.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QString::number(units));
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("VotePassDisplayEnb"), QStringLiteral("0"));
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SeleNameEnb"), QStringLiteral("0"));
    b.addProposal(type);
    b.enter();
    // Entering the proposal moves the window to page 3. The File menu is off there while a ballot
    // can run.
    QCOMPARE(b.vote.pageControl()->currentIndex(), 3);
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    QVERIFY(!menu(b.vote, "Menu_File")->isEnabled());

    // After the start the link carries exactly this type's start frame, VotingActive is 1, unit
    // mode is on, and the start button is off so a second start cannot overlap the first.
    b.start();
    QCOMPARE(b.host.read(3, 10000), startFrame);
    QCOMPARE(b.app->state().VotingActive, 1);
    QVERIFY(b.app->state().UnitModeActive);
    QVERIFY(b.page.Btn_VoteStop->isEnabled());
    QVERIFY(!b.page.Btn_VoteStart->isEnabled());
    QVERIFY(b.screenText().contains(VoteText(startText.toLatin1().constData())));

    // The stop frame follows and VotingActive drops to 0 at once, but Timer_Vote keeps running
    // until the count arrives, while the File menu is already back on.
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    QCOMPARE(b.host.read(3, 10000), stopFrame);
    QCOMPARE(b.app->state().VotingActive, 0);
    QVERIFY(b.vote.votePage().Timer_Vote->isActive());
    QVERIFY(menu(b.vote, "Menu_File")->isEnabled());

    // The reply ends the wait: Timer_Vote stops and the link's operation tag returns to DoNothing.
    b.reply(reply);
    QVERIFY(!b.vote.votePage().Timer_Vote->isActive());
    QCOMPARE(b.link().OperationTag(), Tag::DoNothing);
    const QString expected = Expand(resultText);
    // The result view and the audience screen must show the same expanded text.
    QCOMPARE(b.page.RichEdit_ResultView->toPlainText(), expected);
    QCOMPARE(b.screenText(), expected);
    // VoteYesOrNo turns Yes only once a result is stored; the failure tests check that it stays
    // No.
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("Yes"));
    const QStringList actual{b.field("ResultD1"), b.field("ResultD2"), b.field("ResultD3"),
                             b.field("ResultD4"), b.field("ResultD5"), b.field("NoPress")};
    QCOMPARE(actual, stored);
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    QVERIFY(b.page.Btn_ResultView->isEnabled());
    // The stored row also receives a date.
    QVERIFY(!b.field("Date").isEmpty());
}

// The two election types lay out the space between the heading and the first name differently,
// which the separator column records.
void TestBallot::electionWithCandidateNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("separator");
    QTest::newRow("one of three: a blank before the first name") << 1 << " \n";
    QTest::newRow("several of three: the first name on the next line") << 2 << "\n";
}

// The name list is switched on, and the section named by SeleNamList gets Num 3 and the keys 1 to
// 3 as the candidates in order.
void TestBallot::electionWithCandidateNames()
{
    QFETCH(int, type);
    QFETCH(QString, separator);
    Ballot b;
    const QString list = QStringLiteral("Cands");
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SeleNameEnb"), QStringLiteral("1"));
    WriteIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("SeleNamList"), list);
    WriteIniText(Files::NameList, list, QStringLiteral("Num"), QStringLiteral("3"));
    const QStringList names{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")};
    for (int i = 0; i < 3; ++i)
        WriteIniText(Files::NameList, list, QString::number(i + 1), names[i]);
    b.addProposal(type);
    b.enter();
    b.start();
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    // The reply bytes 4, 0 and 2 appear against the names in the same order.
    b.reply(Bytes({4, 0, 2}));
    QCOMPARE(b.page.RichEdit_ResultView->toPlainText(),
             VoteText("MsgSeleResult") + separator
                 + QStringLiteral("张三: 4 票 \n李四: 0 票 \n王五: 2 票"));
    // The names are stored with the result. The fourth name slot stays null because only three
    // candidates exist.
    QCOMPARE(b.field("WaitNameEnb"), QStringLiteral("1"));
    QCOMPARE((QStringList{b.field("WaitName1"), b.field("WaitName2"), b.field("WaitName3"), b.field("WaitName4")}),
             (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("<null>")}));
}

// Without sign-in the start is refused with one warning, and the only thing the refused start
// changes is zeroing BallotCounts; nothing is sent and the page stays ready.
void TestBallot::startWithoutSignInChangesOnlyCounts()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    b.app->state().SignInDone = false;
    // Non-zero counts set beforehand make it visible that the refused start resets them.
    b.page.BallotCounts = {1, 2, 3, 4};
    b.start();
    QCOMPARE(b.dialogs.count(QStringLiteral("warning")), 1);
    QCOMPARE(b.dialogs.shown.last().title, QStringLiteral(" System "));
    QCOMPARE(b.dialogs.shown.last().text, QStringLiteral("\n") + VoteText("MsgLogFirst"));
    QCOMPARE(b.page.BallotCounts, (std::array<qint32, 4>{}));
    QCOMPARE(b.hostReads(200), QByteArray());
    QCOMPARE(b.app->state().VotingActive, 0);
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    QVERIFY(!b.page.Btn_VoteStop->isEnabled());
    QVERIFY(b.page.Btn_ExitVoteFile->isEnabled());
}

// Test mode, together with the link's run model set to TestModel, lets the start go ahead without
// sign-in and without a warning.
void TestBallot::testModeStartsWithoutSignIn()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    b.app->state().SignInDone = false;
    b.app->state().TestModeFlag = true;
    b.link().RunModel = RunModelName::TestModel;
    b.start();
    QCOMPARE(b.dialogs.count(QStringLiteral("warning")), 0);
    QCOMPARE(b.app->state().VotingActive, 1);
    // The start waits for no reply: nothing is awaited while delegates press.
    QCOMPARE(b.link().OperationTag(), Tag::DoNothing);
    // Only the stop sets an awaited operation, VoteStop.
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    QCOMPARE(b.link().OperationTag(), Tag::VoteStop);
}

void TestBallot::countdownOfFiveSeconds()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    b.page.ComboBox_LimiTime->setCurrentIndex(1);
    // Choosing a limit shows it in the time field at once, with two leading blanks.
    QCOMPARE(b.page.Edit_Time->text(), QStringLiteral("  00:05"));
    b.start();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].start));
    QVERIFY(b.vote.votePage().Timer_DisWaitTime->isActive());
    QVERIFY(b.page.Btn_VoteStop->isEnabled());
    // Ticks by hand: each one is a second.
    b.vote.votePage().Timer_DisWaitTime->stop();
    // Each tick lowers the shown time by one second and the screen text ends with the same value.
    // No frame goes out before zero.
    for (const char *shown : {"  00:04", "  00:03", "  00:02", "  00:01"}) {
        b.page.onCountdownTick();
        QCOMPARE(b.page.Edit_Time->text(), QString::fromLatin1(shown));
        QVERIFY(b.screenText().endsWith(QString::fromLatin1(shown)));
        QVERIFY(b.screenText().contains(QStringLiteral("剩余时间")));
        QCOMPARE(b.hostReads(50), QByteArray());
    }
    // The fifth tick reaches zero. The screen shows the wait message, the page sends the stop
    // frame without any click, and the stop button turns off.
    b.page.onCountdownTick();
    QCOMPARE(b.page.Edit_Time->text(), QStringLiteral("  00:00"));
    QCOMPARE(b.screenText(), QStringLiteral("请稍后: \n数据采集中..."));
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].stop));
    QCOMPARE(b.app->state().VotingActive, 0);
    QVERIFY(!b.page.Btn_VoteStop->isEnabled());
    // The count is then stored as for a hand-stopped ballot, so D1 is 12.
    b.reply(Bytes({12, 0, 0, 8}));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("12"));
}

void TestBallot::soundInTheLastTenSecondsOnly()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    // Spies on the prompt sound signal. Ticking the box plays the sound once, and that play is
    // cleared so that only plays during the countdown are counted.
    QSignalSpy played(&b.page, &VotePage::promptSoundPlayed);
    QTest::mouseClick(b.page.CheckBox_Snd, Qt::LeftButton);
    QCOMPARE(played.size(), 1); // once when ticked
    played.clear();
    b.page.ComboBox_LimiTime->setCurrentIndex(4); // 30 s
    b.start();
    b.vote.votePage().Timer_DisWaitTime->stop();
    QList<int> playedAt;
    // Thirty ticks run the 30-second limit down to zero. RemainingSeconds is read after each tick
    // that added a play.
    for (int tick = 0; tick < 30; ++tick) {
        const qsizetype before = played.size();
        b.page.onCountdownTick();
        if (played.size() > before)
            playedAt << b.page.RemainingSeconds;
    }
    // Plays happen at 10 down to 1, and at neither 11 nor 0: ten plays in thirty ticks.
    QCOMPARE(playedAt, (QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

void TestBallot::storedLimitOutsideTheListHasNoCountdown()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    // Index -1 leaves no entry chosen, and timeLimitChosen then sets LimitSeconds to 0, which
    // means no limit.
    b.page.ComboBox_LimiTime->setCurrentIndex(-1); // as a stored 13 … 20 restores it
    b.page.timeLimitChosen();
    QCOMPARE(b.page.LimitSeconds, 0);
    b.start();
    // With a limit of 0 the countdown timer does not start, yet the ballot runs and can be stopped
    // by hand.
    QVERIFY(!b.vote.votePage().Timer_DisWaitTime->isActive());
    QVERIFY(b.page.Btn_VoteStop->isEnabled());
    QCOMPARE(b.app->state().VotingActive, 1);
}

void TestBallot::noReplyGivesEr56AndLateReplyIsTallied()
{
    Ballot b;
    b.addProposal(0, QStringLiteral("first"));
    b.enter();
    const int balloted = b.page.BallotProposal;
    b.start();
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    // Six bytes are read: the first three are the start frame and the last three the stop.
    QCOMPARE(b.host.read(6, 10000).right(3), Frame(Cmd::Ballots[0].stop));
    QVERIFY(b.vote.votePage().Timer_Vote->isActive());
    // The stop's own time-out: one box, the page ready again.
    QTRY_COMPARE_WITH_TIMEOUT(b.dialogs.count(QStringLiteral("warning")), 1, 30000);
    QCOMPARE(b.dialogs.shown.last().title, QStringLiteral(" 系统提示!"));
    QVERIFY(b.dialogs.shown.last().text.contains(QStringLiteral("Er56")));
    QTRY_VERIFY_WITH_TIMEOUT(!b.vote.votePage().Timer_Vote->isActive(), 10000);
    QCOMPARE(b.page.ProgressBar_Vote->value(), 0);
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    QVERIFY(!BusyCursorShown());
    // After the time-out the ballot is not stored, yet the tag stays VoteStop, so the link still
    // takes a count that comes late.
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("No"));
    QCOMPARE(b.link().OperationTag(), Tag::VoteStop);

    // The operator enters the other proposal; the late count is still the first one's.
    b.vote.ShowPage(2);
    b.addProposal(0, QStringLiteral("second"));
    b.enter();
    QVERIFY(b.page.BallotProposal != balloted);
    const int second = b.page.BallotProposal;
    // The late count lands on the proposal in BallotProposal at the start, not on the one entered
    // since. No second warning is shown.
    b.reply(Bytes({7, 1, 1, 11}));
    QCOMPARE(b.fieldOf(balloted, "VoteYesOrNo"), QStringLiteral("Yes"));
    QCOMPARE(b.fieldOf(balloted, "ResultD1"), QStringLiteral("7"));
    QCOMPARE(b.fieldOf(second, "VoteYesOrNo"), QStringLiteral("No"));
    QCOMPARE(b.fieldOf(second, "ResultD1"), QStringLiteral("<null>"));
    QCOMPARE(b.dialogs.count(QStringLiteral("warning")), 1);
}

void TestBallot::lateReplyAfterANewStartIsNobodys()
{
    Ballot b;
    b.addProposal(0, QStringLiteral("first"));
    b.enter();
    const int balloted = b.page.BallotProposal;
    b.start();
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(b.dialogs.count(QStringLiteral("warning")), 1, 30000);
    b.vote.ShowPage(2);
    b.addProposal(0, QStringLiteral("second"));
    b.enter();
    const int second = b.page.BallotProposal;
    // readFor clears whatever is left on the host end, so the next read sees only the new start
    // frame.
    b.host.readFor(50);
    b.start();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].start));
    // The old ballot's count now: stored nowhere, the new ballot still runs.
    b.hostSends(Bytes({7, 1, 1, 11}));
    // The new start replaced the awaited stop, so the old count matches nothing. Both proposals
    // stay No, the new ballot keeps running and the File menu stays off.
    QCOMPARE(b.fieldOf(balloted, "VoteYesOrNo"), QStringLiteral("No"));
    QCOMPARE(b.fieldOf(second, "VoteYesOrNo"), QStringLiteral("No"));
    QCOMPARE(b.app->state().VotingActive, 1);
    QVERIFY(b.page.Btn_VoteStop->isEnabled());
    QVERIFY(!b.vote.findChild<QAction *>(QStringLiteral("Menu_File"))->isEnabled());
    // Its own stop gets its own count.
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].stop));
    // Only the count after the new ballot's own stop is stored, and it goes to the second
    // proposal.
    b.reply(Bytes({3, 2, 1, 14}));
    QCOMPARE(b.fieldOf(second, "ResultD1"), QStringLiteral("3"));
    QCOMPARE(b.fieldOf(balloted, "VoteYesOrNo"), QStringLiteral("No"));
    QCOMPARE(b.dialogs.count(QStringLiteral("warning")), 1);
}

// signedIn is written to the state before the start; signedInAfter is what the state must hold
// once the result is in.
void TestBallot::verdict_data()
{
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<int>("forCount");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("signedInAfter");
    // With a 50 % pass mark, 10 of 20 is exactly half and passes, while 9 of 20 is 45 % and fails.
    QTest::newRow("10 of 20 at 50 %") << 20 << 10 << "MsgVotePass" << 20;
    QTest::newRow("9 of 20") << 20 << 9 << "MsgVotePassNot" << 20;
    // A sign-in count of zero is raised to 1 for the verdict, so 1 for-vote is 100 %, and that 1
    // remains in the state afterwards.
    QTest::newRow("nobody signed in counts as 1 and stays 1") << 0 << 1 << "MsgVotePass" << 1;
}

void TestBallot::verdict()
{
    QFETCH(int, signedIn);
    QFETCH(int, forCount);
    QFETCH(QString, verdict);
    Ballot b;
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("VotePassDisplayEnb"), QStringLiteral("1"));
    b.addProposal(0);
    b.enter();
    QVERIFY(b.page.PassDisplay);
    // The sign-in radio button is chosen, and the rows vary SignedInCount, against which the
    // verdict is checked.
    b.page.RadioButton_SignIn->setChecked(true);
    b.page.Edit_Pass->setText(QStringLiteral("50"));
    b.app->state().SignedInCount = quint16(signedIn);
    b.start();
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    // The first reply byte is the for-count; the other three are zero.
    b.reply(Bytes({forCount, 0, 0, 0}));
    const QString text = QStringLiteral("\n") + VoteText(verdict.toLatin1().constData());
    QVERIFY(b.page.RichEdit_ResultView->toPlainText().endsWith(text));
    // PassOrNo stores the verdict with its leading newline, the same text the result view ends
    // with.
    QCOMPARE(b.field("PassOrNo"), text);
    QTEST(int(b.app->state().SignedInCount), "signedInAfter");
}

void TestBallot::emptyPassPercentIsRefusedAtStart()
{
    Ballot b;
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("VotePassDisplayEnb"), QStringLiteral("1"));
    b.addProposal(0);
    b.enter();
    // Clearing the box shows no message yet; the check waits until the start.
    b.page.Edit_Pass->clear();
    QCOMPARE(b.dialogs.count(QStringLiteral("message")), 0); // emptied silently
    b.start();
    // The start is refused with MsgVotePassErr alone, and no frame is sent.
    QCOMPARE(b.dialogs.texts(QStringLiteral("message")), QStringList{VoteText("MsgVotePassErr")});
    QCOMPARE(b.hostReads(200), QByteArray());
    QCOMPARE(b.app->state().VotingActive, 0);
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    // Without a verdict an empty box is no reason to refuse.
    b.page.CheckBox_VotePassEnb->click();
    QVERIFY(!b.page.PassDisplay);
    b.start();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].start));
}

void TestBallot::badSettingUndoesNothingSent()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    b.page.CheckBox_AutoBrushVote->setChecked(true);
    // A hall size that is not a number makes StartBallot throw ConversionError. StartBallot is
    // called directly so the exception reaches QVERIFY_THROWS_EXCEPTION.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("forty"));
    QVERIFY_THROWS_EXCEPTION(ConversionError, b.page.StartBallot());
    // Nothing may be left half started. No frame is sent, VotingActive is 0, the refresh timer is
    // off and RefreshMode is 0 even though auto refresh was ticked, and the buttons are as they
    // were before the start.
    QCOMPARE(b.hostReads(200), QByteArray());
    QCOMPARE(b.app->state().VotingActive, 0);
    QVERIFY(!b.vote.autoRefresh().Timer_AutoSignIn->isActive());
    QCOMPARE(b.page.RefreshMode, 0);
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    QVERIFY(b.page.Btn_ExitVoteFile->isEnabled());
    QVERIFY(!b.page.Btn_VoteStop->isEnabled());

    // The result's style is checked at the start too.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("40"));
    // With the hall size valid again, a bad ScrnAligVoteEnd must also be refused at the start, and
    // the message must name both the key and ChSet.mdb.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("ScrnAligVoteEnd"), QStringLiteral("x"));
    // Auto refresh is unticked, so that the style key is the only fault left.
    b.page.CheckBox_AutoBrushVote->setChecked(false);
    try {
        b.page.StartBallot();
        QFAIL("a bad result style was not refused");
    } catch (const ConversionError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("ScrnAligVoteEnd")) && e.message().contains(QStringLiteral("ChSet.mdb")),
                 qPrintable(e.message()));
    }
    QCOMPARE(b.hostReads(200), QByteArray());
    QCOMPARE(b.app->state().VotingActive, 0);
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
}

// A style spoilt while the ballot runs: the result is stored, the ballot ends
// whole, and a stray chunk afterwards is nobody's result.
void TestBallot::tallyErrorEndsTheBallotWhole()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    b.start();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].start));
    // The style is spoilt after the start has passed its checks, so only the tally meets it.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("ScrnAligVoteEnd"), QStringLiteral("x"));
    // The stop is asked for through requestStop, and the stop frame is read and dropped.
    b.page.requestStop();
    b.host.read(3, 10000);
    // The tally fails on the style, yet the count is stored. There is one error box naming the
    // key, D1 is 4, and the result view is not empty.
    b.reply(Bytes({4, 3, 2, 1}));
    QCOMPARE(b.dialogs.count(QStringLiteral("error")), 1);
    QVERIFY(b.dialogs.texts(QStringLiteral("error")).first().contains(QStringLiteral("ScrnAligVoteEnd")));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("4"));
    QCOMPARE(b.page.RichEdit_ResultView->toPlainText().isEmpty(), false);
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    QVERIFY(b.page.Btn_ResultView->isEnabled());
    QVERIFY(b.vote.findChild<QAction *>(QStringLiteral("Menu_File"))->isEnabled());
    QVERIFY(!BusyCursorShown());
    // A later chunk from the host changes nothing and raises no second error.
    b.hostSends(Bytes({9, 9, 9, 9, 9}));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("4"));
    QCOMPARE(b.dialogs.count(QStringLiteral("error")), 1);
}

// Another program holds the database: the result is not stored, the operator
// is told so in plain words, and the page is ready for another ballot.
void TestBallot::resultThatCannotBeStoredSaysSo()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    b.start();
    const QString other = QStringLiteral("other-writer");
    {
        // A second connection on the same SQLite file takes a write lock with BEGIN IMMEDIATE, so
        // the page's write of the result fails while the lock is held.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(DataModule::databaseFile());
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    b.reply(Bytes({4, 3, 2, 1}));
    {
        QSqlDatabase db = QSqlDatabase::database(other, false);
        // The lock is released only after the reply, once the failed write has happened.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    // removeDatabase comes after both scopes have dropped their QSqlDatabase handles, since Qt
    // wants no handle to a named connection still alive when it is removed.
    QSqlDatabase::removeDatabase(other);
    // The operator sees MsgResultNotStored, and no message or error box may show the driver's
    // "locked" text.
    QCOMPARE(b.dialogs.texts(QStringLiteral("message")).last(), VoteText("MsgResultNotStored"));
    for (const QString &text : b.dialogs.texts(QStringLiteral("message")) + b.dialogs.texts(QStringLiteral("error")))
        QVERIFY2(!text.contains(QStringLiteral("locked")), qPrintable(text));
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("No"));
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    QVERIFY(b.vote.findChild<QAction *>(QStringLiteral("Menu_File"))->isEnabled());
    QVERIFY(!BusyCursorShown());
    // A later chunk stores nothing either.
    b.hostSends(Bytes({9, 9, 9, 9, 9}));
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("No"));
}

void TestBallot::shortCountReplyIsReportedNotStored()
{
    Ballot b;
    b.addProposal(3); // five candidates need five bytes
    b.enter();
    // A long reply earlier leaves bytes in the receive buffer.
    b.link().Await(Tag::DoNothing);
    b.hostSends(Bytes({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
    b.start();
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    // Three bytes are two short of the five needed, and the leftover bytes must not make up the
    // gap. MsgReplyIncomplete is shown and nothing is stored.
    b.reply(Bytes({1, 2, 3}));
    QCOMPARE(b.dialogs.texts(QStringLiteral("message")).last(), VoteText("MsgReplyIncomplete"));
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("No"));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("<null>"));
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
}

// An empty box means the reply is taken without any dialog, and answer only matters when the box
// is a question.
void TestBallot::implausibleReplyIsNeverTheResult_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("units");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("box");   // "message": refused; "question": put to the operator
    QTest::addColumn<bool>("answer");   // to the question
    QTest::addColumn<QString>("stored"); // ResultD1 afterwards

    // 20 signed in (the fixture); units from SysMuch.
    QTest::newRow("vote: garbage") << 0 << 40 << Bytes({0x5A, 0x61, 0x2C, 0xEB, 0xB6, 0x7D, 0x38, 0xC7})
                                   << "message" << false << "<null>";
    // 20+10+5+6 is 41, one over 40 units, so the reply is refused. In the next row 20+10+5+5 is
    // exactly 40, so it is stored.
    QTest::newRow("vote: together over the hall") << 0 << 40 << Bytes({20, 10, 5, 6, 0, 0, 0, 0}) << "message"
                                                  << false << "<null>";
    QTest::newRow("vote: whole hall") << 0 << 40 << Bytes({20, 10, 5, 5, 0, 0, 0, 0}) << "" << false << "20";
    // With 300 units the reply 8, 5, 0, 30 is put to the operator, and the answer decides whether
    // D1 becomes 8. With 40 units a like reply in the small-hall row is stored without asking.
    QTest::newRow("vote: low parts only, declined") << 0 << 300 << Bytes({8, 5, 0, 30}) << "question" << false
                                                    << "<null>";
    QTest::newRow("vote: low parts only, taken") << 0 << 300 << Bytes({8, 5, 0, 30}) << "question" << true << "8";
    QTest::newRow("vote: low parts only, small hall") << 0 << 40 << Bytes({8, 5, 0, 27}) << "" << false << "8";
    // For a one-of-three election 20+20+1 is 41, which is over 40. In the several-choice row
    // below, each 30 is checked on its own and fits.
    QTest::newRow("three of one: over the hall") << 1 << 40 << Bytes({20, 20, 1, 0, 0, 0, 0, 0}) << "message"
                                                 << false << "<null>";
    QTest::newRow("three several: each fits") << 2 << 40 << Bytes({30, 30, 30, 0, 0, 0, 0, 0}) << "" << false
                                              << "30";
    QTest::newRow("five several: one over") << 4 << 40 << Bytes({1, 2, 3, 4, 5, 0, 0, 0, 0, 0x10, 0})
                                            << "message" << false << "<null>";
    QTest::newRow("grading: more graded than signed in") << 5 << 40 << Bytes({0, 10, 10, 0, 1}) << "message"
                                                         << false << "<null>";
    // The same nine appraisal bytes are refused against 8 units but put as a question against 40,
    // where the answer here is no.
    QTest::newRow("appraisal: more units than the hall") << 6 << 8 << QByteArray(9, char(0x3C)) << "message"
                                                         << false << "<null>";
    QTest::newRow("appraisal: fewer units, declined") << 6 << 40 << QByteArray(9, char(0x3C)) << "question"
                                                      << false << "<null>";
}

void TestBallot::implausibleReplyIsNeverTheResult()
{
    QFETCH(int, type);
    QFETCH(int, units);
    QFETCH(QByteArray, reply);
    QFETCH(QString, box);
    QFETCH(bool, answer);
    Ballot b;
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QString::number(units));
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SeleNameEnb"), QStringLiteral("0"));
    b.addProposal(type);
    b.enter();
    b.start();
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    // Boxes from the start and stop are cleared so that only the reply's box is counted. The
    // queued answer is what the next question returns.
    b.dialogs.clear();
    b.dialogs.answers.enqueue(answer);
    b.reply(reply);
    QTEST(b.field("ResultD1"), "stored");
    QVERIFY(!b.vote.votePage().Timer_Vote->isActive());
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    // A reply that is taken as it is raises no box at all.
    if (box.isEmpty()) {
        QVERIFY(b.dialogs.shown.isEmpty());
        return;
    }
    // One box, and only that.
    QCOMPARE(b.dialogs.shown.size(), 1);
    QCOMPARE(b.dialogs.shown.first().kind, box);
    if (box == QLatin1String("message")) {
        QCOMPARE(b.dialogs.shown.first().text, VoteText("MsgReplyDamaged"));
    } else {
        // The question names the hall size taken from SysMuch.
        QVERIFY(b.dialogs.shown.first().text.contains(QString::number(units)));
    }
    // When nothing is stored, no trace of the reply may remain: VoteYesOrNo is No, the result view
    // is empty and there is no history entry.
    if (b.field("ResultD1") == QLatin1String("<null>")) {
        QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("No"));
        QVERIFY(b.page.RichEdit_ResultView->toPlainText().isEmpty());
        QVERIFY(b.app->data().BallotHistory(b.page.BallotProposal).isEmpty());
    }
}

void TestBallot::refreshedVote()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    // The auto refresh box is visible for a vote.
    QVERIFY(b.page.CheckBox_AutoBrushVote->isVisible());
    b.page.CheckBox_AutoBrushVote->setChecked(true);
    b.start();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].start));
    // RefreshMode is 1 for a vote, whereas the appraisal runs in mode 2.
    QCOMPARE(b.page.RefreshMode, 1);
    QVERIFY(b.vote.autoRefresh().Timer_AutoSignIn->isActive());
    QCOMPARE(b.vote.autoRefresh().Timer_AutoSignIn->interval(), Timing::interval(3000)); // 40 units
    b.vote.autoRefresh().Timer_AutoSignIn->stop();

    b.page.onRefreshTick();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::VoteRefresh));
    // A poll reply updates BallotCounts and the screen text, but stores nothing.
    b.reply(Bytes({0x3C, 0x3C, 0x38, 0x1C, 0x3E, 0x00}));
    QCOMPARE(b.page.BallotCounts, (std::array<qint32, 4>{2, 1, 1, 16}));
    QVERIFY(b.page.RichEdit_ResultView->toPlainText().startsWith(QStringLiteral("\n") + VoteText("TxtVoteStart_0")));
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("No")); // a poll stores nothing

    // Stop while refreshing: nothing at once, the stop at the next tick.
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    // The click only sets StopRequested and turns the button off; nothing goes out until the next
    // refresh tick.
    QVERIFY(!b.page.Btn_VoteStop->isEnabled());
    QVERIFY(b.page.StopRequested);
    QCOMPARE(b.hostReads(200), QByteArray());
    // At that tick the stop frame is sent in place of a poll, RefreshMode falls to 0 and the link
    // awaits VoteStop.
    b.page.onRefreshTick();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].stop));
    QCOMPARE(b.page.RefreshMode, 0);
    QCOMPARE(b.link().OperationTag(), Tag::VoteStop);
    b.reply(Bytes({3, 1, 1, 15}));
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("Yes"));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("3"));
}

void TestBallot::refreshedAppraisalStoresEveryPoll()
{
    Ballot b;
    b.addProposal(6);
    b.enter();
    b.page.CheckBox_AutoBrushVote->setChecked(true);
    b.start();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[6].start));
    // In mode 2 each poll reply is stored as the result.
    QCOMPARE(b.page.RefreshMode, 2);
    b.vote.autoRefresh().Timer_AutoSignIn->stop();
    b.page.onRefreshTick();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::AppraisalRefresh));
    b.reply(Bytes({0x3C, 0x38}));
    // After one poll the result is already stored as Yes, while the appraisal still runs.
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("Yes"));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("1"));
    QVERIFY(!b.page.Btn_VoteStart->isEnabled()); // the appraisal still runs
    b.page.onRefreshTick();
    b.host.read(3, 10000);
    // The second poll overwrites D1 with 3 but adds no history entry, so the whole appraisal has
    // one entry.
    b.reply(Bytes({0x3C, 0x3C, 0x3C}));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("3"));
    QCOMPARE(b.app->data().BallotHistory(b.page.BallotProposal).size(), 1);
}

// Five countdown ticks of the five-second limit send the stop even with refresh on. The link then
// awaits VoteStop and the reply is taken as the count.
void TestBallot::timedRefreshedBallotEndsWithItsStop()
{
    Ballot b;
    startTimedRefreshedVote(b);
    for (int i = 0; i < 5; ++i)
        b.page.onCountdownTick();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].stop));
    QCOMPARE(b.link().OperationTag(), Tag::VoteStop);
    b.reply(Bytes({6, 0, 0, 14}));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("6"));
}

void TestBallot::pollOutstandingAtTheEndStopsAtNextTick()
{
    Ballot b;
    startTimedRefreshedVote(b);
    // A poll goes out and is left unanswered while the time runs out.
    b.page.onRefreshTick();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::VoteRefresh));
    for (int i = 0; i < 5; ++i)
        b.page.onCountdownTick();
    // Its reply would be read as the count: no stop yet.
    QCOMPARE(b.hostReads(100), QByteArray());
    // The reply that then arrives is taken as a poll, so nothing is stored.
    b.reply(Bytes({0x3C, 0x3C, 0x3E}));
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("No"));
    // The next refresh tick sends the stop that the time limit asked for, and the count that
    // follows is stored.
    b.page.onRefreshTick();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].stop));
    b.reply(Bytes({2, 0, 0, 18}));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("2"));
    QCOMPARE(b.field("NoPress"), QStringLiteral("18"));
}

// The stop pressed while a poll is unanswered: the poll's late reply is read
// as a poll, the stop goes after it and its count is the result.
void TestBallot::stopWhilePollUnansweredWaitsForThePoll()
{
    Ballot b;
    pollSentUnanswered(b);
    // A QCOMPARE that fails inside pollSentUnanswered returns only from the helper, so this check
    // ends the test there.
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    // The tick after the click ends refreshing and sets RefreshMode to 0, but the stop frame is
    // not sent while the poll is unanswered.
    b.page.onRefreshTick();
    QCOMPARE(b.page.RefreshMode, 0);
    QCOMPARE(b.hostReads(200), QByteArray()); // the stop is held behind the poll
    // The slow host's per-unit poll reply, 60 units: a poll, nothing stored.
    QByteArray perUnit(60, char(0x3C));
    // Sixty bytes arrive as the poll's reply, and only once they are read does the stop frame go
    // out.
    b.hostSends(perUnit);
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("No"));
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::Ballots[0].stop));
    b.reply(Bytes({5, 2, 1, 12}));
    QCOMPARE(b.field("ResultD1"), QStringLiteral("5"));
    QCOMPARE(b.field("ResultD2"), QStringLiteral("2"));
    QCOMPARE(b.field("NoPress"), QStringLiteral("12"));
}

void TestBallot::unansweredPollsEndWithErr29()
{
    Ballot b;
    pollSentUnanswered(b);
    if (QTest::currentTestFailed())
        return;
    // Later polls are held behind the unanswered one, never piled up: the
    // time-out counts from the first.
    b.page.onRefreshTick();
    b.page.onRefreshTick();
    QCOMPARE(b.hostReads(200), QByteArray());
    // Up to 30 s is allowed for the poll's time-out, which ends the whole ballot with an Err29
    // warning.
    QTRY_COMPARE_WITH_TIMEOUT(b.dialogs.count(QStringLiteral("warning")), 1, 30000);
    QVERIFY(b.dialogs.shown.last().text.contains(QStringLiteral("Err29")));
    QCOMPARE(b.app->state().VotingActive, 0);
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
    QVERIFY(!b.vote.autoRefresh().Timer_AutoSignIn->isActive());
    QVERIFY(b.vote.findChild<QAction *>(QStringLiteral("Menu_File"))->isEnabled());
    QCOMPARE(b.field("VoteYesOrNo"), QStringLiteral("No"));
    // The held poll died with the ballot.
    QCOMPARE(b.hostReads(300), QByteArray());
    QCOMPARE(b.link().OperationTag(), Tag::DoNothing);
}

void TestBallot::secondRunKeepsBothInHistory()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    // Two complete ballots on one proposal: the stored fields hold the later count, and the
    // history keeps both in order.
    for (int forCount : {11, 22}) {
        b.start();
        QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
        b.reply(Bytes({forCount, 0, 0, 0}));
    }
    QCOMPARE(b.field("ResultD1"), QStringLiteral("22"));
    QCOMPARE(b.app->data().BallotHistory(b.page.BallotProposal).size(), 2);
    // The File menu goes to page 2, and ShowRecord fills the history list in run order.
    menu(b.vote, "Menu_File")->trigger();
    QCOMPARE(b.vote.pageControl()->currentIndex(), 2);
    b.file.ShowRecord();
    QCOMPARE(b.file.ListBox_History->count(), 2);
    QVERIFY(b.file.ListBox_History->item(0)->text().contains(QStringLiteral("11")));
    QVERIFY(b.file.ListBox_History->item(1)->text().contains(QStringLiteral("22")));
}

void TestBallot::nextEntryDropsThePreviousResult()
{
    Ballot b;
    b.addProposal(0, QStringLiteral("第一"));
    b.enter();
    runBallot(b, Bytes({9, 1, 0, 0}));
    QVERIFY(b.page.Btn_ResultView->isEnabled());
    QVERIFY(!b.page.RichEdit_ResultView->toPlainText().isEmpty());
    // Leaving through the File menu and entering another proposal clears the earlier result and
    // turns Btn_ResultView off.
    menu(b.vote, "Menu_File")->trigger();
    b.addProposal(0, QStringLiteral("第二"));
    b.enter();
    QCOMPARE(b.page.RichEdit_NameVoteView->toPlainText(), QStringLiteral("第二"));
    QCOMPARE(b.page.RichEdit_ResultView->toPlainText(), QString());
    QVERIFY(!b.page.Btn_ResultView->isEnabled());
    QVERIFY(b.page.Btn_VoteStart->isEnabled());
}

void TestBallot::nextEntryShowsTheChosenLimit()
{
    Ballot b;
    b.addProposal(0, QStringLiteral("第一"));
    b.enter();
    b.page.ComboBox_LimiTime->setCurrentIndex(2); // 10 s
    QCOMPARE(b.page.Edit_Time->text(), QStringLiteral("  00:10"));
    // A stop before the time is up leaves the field at 00:00 and disabled.
    runBallot(b, Bytes({9, 1, 0, 0})); // stopped before the time is up
    QCOMPARE(b.page.Edit_Time->text(), QStringLiteral("  00:00"));
    QVERIFY(!b.page.Edit_Time->isEnabled());
    menu(b.vote, "Menu_File")->trigger();
    b.addProposal(0, QStringLiteral("第二"));
    b.enter();
    // Entering the next proposal shows the chosen 10 s again and enables the field.
    QCOMPARE(b.page.Edit_Time->text(), QStringLiteral("  00:10"));
    QVERIFY(b.page.Edit_Time->isEnabled());
    QVERIFY(!b.page.Btn_VoteStop->isEnabled());
}

void TestBallot::proposalListShowsTheBallotJustRun()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    runBallot(b, Bytes({7, 2, 0, 0}));
    const QString shown = b.screenText();
    b.file.RichEdit_FileName->setPlainText(QStringLiteral("下一个提案"));
    menu(b.vote, "Menu_File")->trigger();
    // Back on the file page, the proposal just balloted shows as balloted: the selection and
    // change buttons are off, search is on, the title ends in 已表决!, and there is one history
    // entry.
    QVERIFY(!b.file.SelectedOpen);
    QVERIFY(!b.file.Btn_SeleVoteList->isEnabled());
    QVERIFY(!b.file.suiBtnFileChange->isEnabled());
    QVERIFY(b.file.BitBtn_Serch->isEnabled());
    QVERIFY(b.file.Label_ViewTitlNum->text().endsWith(QStringLiteral("已表决!")));
    QCOMPARE(b.file.ListBox_History->count(), 1);
    // What is being typed and what the audience sees stay.
    QCOMPARE(b.file.RichEdit_FileName->toPlainText(), QStringLiteral("下一个提案"));
    QCOMPARE(b.screenText(), shown);
}

void TestBallot::pageChangeResetsUnits()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    b.start();
    QTest::mouseClick(b.page.Btn_VoteStop, Qt::LeftButton);
    b.reply(Bytes({1, 0, 0, 0}));
    // Leftover frames are read off so that the next read sees only what the page change sends.
    b.hostReads(100);
    QVERIFY(b.app->state().UnitModeActive);
    // Leaving the ballot page sends UnitReset and turns unit mode off.
    menu(b.vote, "Menu_File")->trigger();
    QCOMPARE(b.host.read(3, 10000), Frame(Cmd::UnitReset));
    QVERIFY(!b.app->state().UnitModeActive);
}

void TestBallot::closeRefusedWhileBallotRuns()
{
    Ballot b;
    b.addProposal(0);
    b.enter();
    b.start();
    b.host.read(3, 10000);
    // close returns false while the ballot runs, shows only MsgVotingCantExit and sends nothing.
    QVERIFY(!b.vote.close());
    QCOMPARE(b.dialogs.texts(QStringLiteral("message")), QStringList{VoteText("MsgVotingCantExit")});
    QVERIFY(b.vote.isVisible());
    QCOMPARE(b.hostReads(200), QByteArray());
}

int main(int argc, char **argv)
{
    // The application object exists before QTest::qExec runs any slot. qExec returns non-zero when
    // any test fails.
    TessaroApplication app(argc, argv);
    TestBallot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ballot.moc"
