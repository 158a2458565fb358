/*
 * Runs start-up, sign-in and a ballot over a TCP line to the host simulator instead of a serial
 * port, once to a normal end and once with the line dropped mid-ballot. signIn and startVote go
 * through the same pages as the serial tests, and stored reads a field of the vote page's current
 * proposal from the data module. The dropped-line test checks for one loss message, a stop that
 * ends in Er56, and no stored result or new connection.
 */
#include "E2eStartUp.h"

#include "app/MainWindow.h"
#include "app/TessaroApplication.h"
#include "link/HostLink.h"
#include "proceedings/FilePage.h"
#include "proceedings/SignInPage.h"
#include "proceedings/VotePage.h"
#include "store/DataModule.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>

// The host behind a serial device server: the program reaches the simulator
// over tcp://127.0.0.1:PORT, through the same port dialog and pages.
class TestEndToEndTcp final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUpSignInAndVote();
    void connectionDroppedMidBallot();

private:
    static void signIn(E2eFixture &f, int units);
    static void startVote(E2eFixture &f);
    static QString stored(E2eFixture &f, const char *field);
};

void TestEndToEndTcp::signIn(E2eFixture &f, int units)
{
    E2eSignIn(f, units);
    // E2eSignIn signs in the given units; this check makes sure the program counted each of them.
    QCOMPARE(int(f.app->state().SignedInCount), units);
}

void TestEndToEndTcp::startVote(E2eFixture &f)
{
    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    FilePage &file = vote.filePage();
    file.RichEdit_FileName->setPlainText(QStringLiteral("网络表决"));
    file.ComboBox_FileMode->setCurrentIndex(0);
    // Answers yes to the dialog the save is expected to raise.
    f.dialogs.answers.enqueue(true);
    QTest::mouseClick(file.Bitn_SaveFile, Qt::LeftButton);
    QTest::mouseClick(file.Btn_SeleVoteList, Qt::LeftButton);
    VotePage &page = vote.votePage();
    page.CheckBox_AutoBrushVote->setChecked(false);
    QTest::mouseClick(page.Btn_VoteStart, Qt::LeftButton);
    f.sim("waitfor ballot");
}

QString TestEndToEndTcp::stored(E2eFixture &f, const char *field)
{
    DataModule &db = f.app->data();
    // Positions the data module on the proposal being balloted before reading; a null field comes
    // back as an empty string, which is how the dropped-line test sees that no count was stored.
    db.FindProposal(f.app->mainWindow().votePage().BallotProposal);
    const TableCursor &t = db.voteFile();
    return t.fieldIsNull(QString::fromLatin1(field)) ? QString() : t.fieldAsText(QString::fromLatin1(field));
}

void TestEndToEndTcp::startUpSignInAndVote()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("10")}, 0.25, E2eFixture::Line::Tcp);
    QVERIFY2(f.address().startsWith(QLatin1String("tcp://127.0.0.1:")), qPrintable(f.address()));
    E2eStartUp(f);
    QVERIFY(f.app->link().IsPortOpen());
    signIn(f, 10);
    startVote(f);
    f.sim("press 1-7 for");
    f.sim("press 8 against");
    VotePage &page = f.app->mainWindow().votePage();
    QTRY_VERIFY_WITH_TIMEOUT(page.Btn_VoteStop->isEnabled(), 30000);
    QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(page.Btn_VoteStart->isEnabled() && f.app->link().OperationTag() == Tag::DoNothing,
                              f.simLog().right(2000).constData(), 30000);
    // Ten units: 1–7 for (7), 8 against (1), none abstained (0), and units 9 and 10 pressed
    // nothing (2).
    QCOMPARE(page.BallotCounts, (std::array<int, 4>{7, 1, 0, 2}));
    QCOMPARE((QStringList{stored(f, "ResultD1"), stored(f, "ResultD2"), stored(f, "ResultD3"), stored(f, "NoPress")}),
             (QStringList{"7", "1", "0", "2"}));
    QCOMPARE(stored(f, "VoteYesOrNo"), QStringLiteral("Yes"));
    const QString lost = ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError"));
    // A lost-connection message here would mean the TCP line closed during a normal ballot.
    QVERIFY2(!f.dialogs.texts(QStringLiteral("message")).contains(lost), qPrintable(f.dialogs.texts(QStringLiteral("message")).join('|')));
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

void TestEndToEndTcp::connectionDroppedMidBallot()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("10")}, 0.25, E2eFixture::Line::Tcp);
    E2eStartUp(f);
    signIn(f, 10);
    startVote(f);
    f.sim("press 1-6 for");
    f.dialogs.clear();
    // Taken before the drop, so the end can show the proposal's stored verdict is unchanged.
    const QString balloted = stored(f, "VoteYesOrNo");
    QVERIFY(balloted != QLatin1String("Yes"));

    // The device server loses the line in the middle of the ballot.
    f.sim("drop");
    const QString lost = ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError"));
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.texts(QStringLiteral("message")).count(lost), 1, 30000);
    // After the drop the program's side of the line is closed as well, with exactly one
    // connection-lost message.
    QVERIFY(!f.app->link().IsPortOpen());

    // Stop: the frame has nowhere to go, the reply time-out tells the operator.
    VotePage &page = f.app->mainWindow().votePage();
    QTRY_VERIFY_WITH_TIMEOUT(page.Btn_VoteStop->isEnabled(), 30000);
    // With the line closed the stop frame has nowhere to go, so the operation ends through the
    // reply time-out's Er56 warning and the start button comes back.
    QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("warning")) == 1, 30000);
    QVERIFY(f.dialogs.texts(QStringLiteral("warning")).first().contains(QLatin1String("Er56")));
    QVERIFY(page.Btn_VoteStart->isEnabled());

    // One message for the one loss; no result stored from a ballot that never answered.
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")).count(lost), 1);
    QCOMPARE(f.dialogs.count(QStringLiteral("message")), 1);
    QCOMPARE(stored(f, "ResultD1"), QString());
    QCOMPARE(stored(f, "VoteYesOrNo"), balloted);
    // No ballot history for the proposal: a ballot whose stop was never answered leaves no record.
    QCOMPARE(f.app->data().BallotHistory(page.BallotProposal).size(), 0);
    // Nothing connected again behind the operator's back.
    QCOMPARE(f.simLog().count("-- program opened the port"), 1);
}

int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    TestEndToEndTcp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_tcp.moc"
