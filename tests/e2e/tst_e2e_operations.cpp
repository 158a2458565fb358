#include "E2eStartUp.h"

#include "widgets/Cursor.h"
#include "app/MainWindow.h"
#include "app/TessaroApplication.h"
#include "control/SystemSetPage.h"
#include "control/SeatMapWindow.h"
#include "link/HostLink.h"
#include "proceedings/FilePage.h"
#include "proceedings/SignInPage.h"
#include "proceedings/VotePage.h"
#include "store/DataModule.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

// One line, one operation at a time: each flow is a way two operations used
// to meet on the line, against a host that is slow, loses a reply or says
// something unasked.
class TestEndToEndOperations final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seatMapOpenedWhileTheStateQueryWaits();
    void lateCountAfterEr56IsStoredOnItsOwnProposal();
    void er56DoesNotFireDuringTheNextBallot();
    void stopWhileAPollIsUnansweredStoresTheCounts();
    void tallyErrorEndsTheBallotAndAStrayChunkIsNobodys();
    void signInStartAgainWhileTheResultIsAwaited();
    void badSignInStyleLeavesThePageAsItWas();

private:
    // The main window with the host answered, units 1 … signedIn signed in, on the proposal list.
    static void ready(E2eFixture &f, int signedIn);
    // A new proposal of this type, entered and started.
    static int startBallot(E2eFixture &f, int type, const QString &title, bool refresh = false);
    static QString stored(E2eFixture &f, int proposal, const char *field);
    static bool menusEnabled(E2eFixture &f)
    {
        return f.app->mainWindow().findChild<QAction *>(QStringLiteral("Menu_File"))->isEnabled();
    }
    static QString setting(const char *key)
    {
        return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
    }
    static void setSetting(const char *key, const QString &value)
    {
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key), value);
    }
};

void TestEndToEndOperations::ready(E2eFixture &f, int signedIn)
{
    E2eStartUp(f);
    E2eSignIn(f, signedIn);
    f.app->mainWindow().findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
}

int TestEndToEndOperations::startBallot(E2eFixture &f, int type, const QString &title, bool refresh)
{
    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    FilePage &file = vote.filePage();
    file.RichEdit_FileName->setPlainText(title);
    file.ComboBox_FileMode->setCurrentIndex(type);
    f.dialogs.answers.enqueue(true);
    QTest::mouseClick(file.Bitn_SaveFile, Qt::LeftButton);
    QTest::mouseClick(file.Btn_SeleVoteList, Qt::LeftButton);
    VotePage &page = vote.votePage();
    page.CheckBox_AutoBrushVote->setChecked(refresh);
    QTest::mouseClick(page.Btn_VoteStart, Qt::LeftButton);
    f.sim("waitfor ballot");
    return page.BallotProposal;
}

QString TestEndToEndOperations::stored(E2eFixture &f, int proposal, const char *field)
{
    DataModule &db = f.app->data();
    db.FindProposal(proposal);
    const TableCursor &t = db.voteFile();
    return t.fieldIsNull(QString::fromLatin1(field)) ? QString() : t.fieldAsText(QString::fromLatin1(field));
}

// The seat map's line check is held until the control page's state query has
// its reply: each reply reaches its own operation.
void TestEndToEndOperations::seatMapOpenedWhileTheStateQueryWaits()
{
    // The real clock: the map's start-up bar lasts long enough for both replies.
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")}, 1.0);
    setSetting("SysMuch", QStringLiteral("12"));
    E2eStartUp(f);
    f.sim("offline 3");
    f.sim("delay 300 e0e0");
    MainWindow &vote = f.app->mainWindow();
    SystemSetPage &control = vote.systemSetPage();
    vote.findChild<QAction *>(QStringLiteral("Menu_Set"))->trigger();
    QCOMPARE(f.app->link().OperationTag(), Tag::CheckSysSet);
    SeatMapWindow &map = f.app->seatMap();
    QTest::mouseClick(control.Btn_OpenGrndFrm, Qt::LeftButton);
    QVERIFY(map.isVisible());
    QTRY_VERIFY2_WITH_TIMEOUT(map.MapInitDone, f.simLog().constData(), 60000);
    QCOMPARE(control.reportLine(7), ReadLangText(QStringLiteral("PagSysSet"), QStringLiteral("MsgStateOK")));
    QCOMPARE(map.OfflineList, QList<quint8>{3});
    QCOMPARE(map.UnitPanel(3)->colour(), SeatMapWindow::Offline);
    QCOMPARE(map.UnitPanel(5)->colour(), SeatMapWindow::Idle);
    // The line check went out after the state reply, not beside it.
    const QByteArray log = f.simLog();
    QVERIFY2(log.indexOf("state reply") < log.indexOf("<- F0 E0"), log.constData());
    f.dialogs.answers.enqueue(true);
    QTest::mouseClick(map.Bitn_Exit, Qt::LeftButton);
    QVERIFY(!map.isVisible());
}

// The stop's reply comes after Er56; the operator has entered another proposal
// meanwhile. The count belongs to the proposal that was balloted.
void TestEndToEndOperations::lateCountAfterEr56IsStoredOnItsOwnProposal()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("8")});
    ready(f, 8);
    VotePage &page = f.app->mainWindow().votePage();
    const int first = startBallot(f, 0, QStringLiteral("first"));
    f.sim("press 1-5 for");
    f.sim("press 6 against");
    // Later than the stop's time-out (12.2 s at a quarter: about 3 s).
    f.sim("delay 6000 f8f8");
    QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("warning")), 1, 30000);
    QVERIFY(f.dialogs.shown.last().text.contains(QStringLiteral("Er56")));
    QVERIFY(menusEnabled(f));

    // Another proposal is entered before the late reply comes.
    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    FilePage &file = vote.filePage();
    file.RichEdit_FileName->setPlainText(QStringLiteral("second"));
    f.dialogs.answers.enqueue(true);
    QTest::mouseClick(file.Bitn_SaveFile, Qt::LeftButton);
    QTest::mouseClick(file.Btn_SeleVoteList, Qt::LeftButton);
    const int second = page.BallotProposal;
    QVERIFY(second != first);

    QTRY_COMPARE_WITH_TIMEOUT(stored(f, first, "VoteYesOrNo"), QStringLiteral("Yes"), 30000);
    QCOMPARE(stored(f, first, "ResultD1"), QStringLiteral("5"));
    QCOMPARE(stored(f, first, "ResultD2"), QStringLiteral("1"));
    QCOMPARE(stored(f, second, "VoteYesOrNo"), QStringLiteral("No"));
    QCOMPARE(stored(f, second, "ResultD1"), QString());
    QCOMPARE(f.app->data().BallotHistory(first).size(), 1);
    QCOMPARE(f.app->data().BallotHistory(second).size(), 0);
    QCOMPARE(f.dialogs.count(QStringLiteral("warning")), 1);
}

// An unanswered stop ends with its own Er56; the next ballot runs undisturbed.
void TestEndToEndOperations::er56DoesNotFireDuringTheNextBallot()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("8")});
    ready(f, 8);
    VotePage &page = f.app->mainWindow().votePage();
    startBallot(f, 0, QStringLiteral("first"));
    f.sim("lose f8f8");
    QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("warning")), 1, 30000);

    const int second = startBallot(f, 0, QStringLiteral("second"));
    const qsizetype resetsBefore = f.simLog().count("unit reset");
    f.sim("press 1-4 for");
    // Longer than a whole reply time-out: no earlier one may fire meanwhile.
    QTest::qWait(Timing::interval(HostLink::ReplyTimeoutMs) + 1000);
    QCOMPARE(f.dialogs.count(QStringLiteral("warning")), 1);
    QVERIFY(!menusEnabled(f));
    QVERIFY(!page.Btn_VoteStart->isEnabled());
    QVERIFY(page.Btn_VoteStop->isEnabled());
    QCOMPARE(f.app->state().VotingActive, 1);
    QCOMPARE(f.simLog().count("unit reset"), resetsBefore);

    QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(stored(f, second, "ResultD1"), QStringLiteral("4"), 30000);
    QCOMPARE(f.dialogs.count(QStringLiteral("warning")), 1);
}

// A host slower than the poll interval: the stop waits for the poll's reply,
// which is read as a poll, and then gets its own count.
void TestEndToEndOperations::stopWhileAPollIsUnansweredStoresTheCounts()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("8")});
    ready(f, 8);
    VotePage &page = f.app->mainWindow().votePage();
    const int proposal = startBallot(f, 0, QStringLiteral("refreshed"), true);
    QCOMPARE(page.RefreshMode, 1);
    f.sim("press 1-3 for");
    f.sim("press 4 against");
    f.sim("delay 2500 f8f1");
    // A poll goes out and waits.
    const qsizetype pollsBefore = f.simLog().count("vote refresh");
    QTRY_VERIFY_WITH_TIMEOUT(f.simLog().count("vote refresh") > pollsBefore, 30000);
    QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(page.Btn_VoteStart->isEnabled() && f.app->link().OperationTag() == Tag::DoNothing
                                  && stored(f, proposal, "VoteYesOrNo") == QLatin1String("Yes"),
                              f.simLog().right(3000).constData(), 60000);
    QCOMPARE(stored(f, proposal, "ResultD1"), QStringLiteral("3"));
    QCOMPARE(stored(f, proposal, "ResultD2"), QStringLiteral("1"));
    QCOMPARE(stored(f, proposal, "ResultD3"), QStringLiteral("0"));
    QCOMPARE(stored(f, proposal, "NoPress"), QStringLiteral("4"));
    QCOMPARE(f.dialogs.count(QStringLiteral("warning")), 0);
}

// The result's style spoilt while the ballot runs: the result is stored, the
// ballot ends whole, and bytes the host sends unasked later store nothing.
void TestEndToEndOperations::tallyErrorEndsTheBallotAndAStrayChunkIsNobodys()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("8")});
    ready(f, 8);
    VotePage &page = f.app->mainWindow().votePage();
    const int proposal = startBallot(f, 0, QStringLiteral("styled"));
    f.sim("press 1-2 for");
    setSetting("ScrnAligVoteEnd", QStringLiteral("centre"));
    QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("error")), 1, 30000);
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).first().contains(QStringLiteral("ScrnAligVoteEnd")));
    QCOMPARE(stored(f, proposal, "ResultD1"), QStringLiteral("2"));
    QVERIFY(page.Btn_VoteStart->isEnabled());
    QVERIFY(menusEnabled(f));
    QVERIFY(!BusyCursorShown());
    QCOMPARE(f.app->link().OperationTag(), Tag::DoNothing);

    const auto historyBefore = f.app->data().BallotHistory(proposal);
    QCOMPARE(historyBefore.size(), 1);
    f.sim("stray 0901020304");
    QTRY_VERIFY_WITH_TIMEOUT(f.simLog().contains("stray bytes"), 30000);
    QTest::qWait(400); // past the chunk gap
    QCOMPARE(stored(f, proposal, "ResultD1"), QStringLiteral("2"));
    const auto historyAfter = f.app->data().BallotHistory(proposal);
    QCOMPARE(historyAfter.size(), 1);
    QCOMPARE(historyAfter.first().results, historyBefore.first().results);
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
}

// A slow host's sign-in list still awaited: a second start is refused and
// sends nothing; the list arrives and is the first sign-in's.
void TestEndToEndOperations::signInStartAgainWhileTheResultIsAwaited()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("6")});
    E2eStartUp(f);
    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_Sign"))->trigger();
    SignInPage &page = vote.signInPage();
    QTest::mouseClick(page.Btn_SignInStart, Qt::LeftButton);
    f.sim("waitfor signin");
    f.sim("signin 1-4");
    f.sim("delay 2000 f0f8");
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.simLog().contains("sign-in end"), 30000);
    QVERIFY(page.Btn_SignInStart->isEnabled());
    f.dialogs.clear();
    QTest::mouseClick(page.Btn_SignInStart, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")),
             QStringList{ReadLangText(QStringLiteral("PageSign"), QStringLiteral("MsgSignInAwaited"))});
    QTRY_VERIFY_WITH_TIMEOUT(f.app->state().SignInDone, 30000);
    QCOMPARE(int(f.app->state().SignedInCount), 4);
    QCOMPARE(f.simLog().count("sign-in start"), 1);
    QVERIFY(menusEnabled(f));
    QVERIFY(page.Btn_SignInStart->isEnabled());
    QVERIFY(!page.Btn_SignInStop->isEnabled());
    QCOMPARE(f.dialogs.count(QStringLiteral("warning")), 0);
}

// A malformed style setting of the sign-in: one box naming it, nothing sent,
// the page as it was. Corrected, the sign-in runs.
void TestEndToEndOperations::badSignInStyleLeavesThePageAsItWas()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("6")});
    E2eStartUp(f);
    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_Sign"))->trigger();
    SignInPage &page = vote.signInPage();
    const QString good = setting("ScrnAligSignInStar");
    setSetting("ScrnAligSignInStar", QStringLiteral("left"));
    QTest::mouseClick(page.Btn_SignInStart, Qt::LeftButton);
    const QStringList errors = f.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("ScrnAligSignInStar")) && errors.first().contains(QStringLiteral("ChSet.mdb")),
             qPrintable(errors.first()));
    QVERIFY(menusEnabled(f));
    QVERIFY(page.Btn_SignInStart->isEnabled());
    QVERIFY(!page.Btn_SignInStop->isEnabled());
    QVERIFY(!f.app->state().UnitModeActive);

    setSetting("ScrnAligSignInStar", good);
    QTest::mouseClick(page.Btn_SignInStart, Qt::LeftButton);
    f.sim("waitfor signin");
    f.sim("signin 1-2");
    QCOMPARE(f.simLog().count("sign-in start"), 1);
    // Spoilt while the sign-in is open: the list is still handled whole.
    setSetting("ScrnFontSizeSignInEnd", QStringLiteral("big"));
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.app->state().SignInDone && f.dialogs.count(QStringLiteral("error")) == 2, 30000);
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).last().contains(QStringLiteral("ScrnFontSizeSignInEnd")));
    QCOMPARE(int(f.app->state().SignedInCount), 2);
    QCOMPARE(page.ProgressBar_SignIn->value(), 0);
    QVERIFY(page.Btn_SignInStart->isEnabled());
    QVERIFY(menusEnabled(f));
}

int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    TestEndToEndOperations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_operations.moc"
