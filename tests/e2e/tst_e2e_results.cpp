/*
 * Runs a ballot and an appraisal against the host simulator and checks what the program then
 * shows: the result window's pie slices and print text, and the per-unit cells of the detail list
 * while refreshing is on. Each test starts the program, enters a proposal with enterNewProposal
 * and drives presses through simulator commands. A failed check inside a helper leaves QtTest's
 * failure flag set, so each test checks that flag before going on.
 */
#include "E2eStartUp.h"

#include "app/TessaroApplication.h"
#include "proceedings/FilePage.h"
#include "proceedings/ResultWindow.h"
#include "proceedings/DetailListWindow.h"
#include "proceedings/VotePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QTextEdit>

// Results after a ballot against the host simulator: the result view of the
// stored counts, and the detail list of an appraisal refreshed while it runs.
class TestEndToEndResults final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void voteResultShowsTheStoredCounts();
    void appraisalDetailListShowsWhoPressedWhat();

private:
    // A new proposal of the type, entered on the ballot page; sign-in is taken as done.
    static void enterNewProposal(E2eFixture &f, int type);
};

void TestEndToEndResults::enterNewProposal(E2eFixture &f, int type)
{
    // Marks sign-in as done with 12 of 12 present, so the ballot can start without a sign-in
    // round; 12 matches the --units both tests pass.
    Tessaro &app = *f.app;
    app.state().SignInDone = true;
    app.state().SignedInCount = 12;
    app.state().ExpectedCount = 12;
    MainWindow &vote = app.mainWindow();
    vote.ShowPage(2);
    FilePage &file = vote.filePage();
    file.RichEdit_FileName->setPlainText(QStringLiteral("关于预算草案"));
    file.RichEdit_FileTxt->setPlainText(QStringLiteral("全文"));
    file.ComboBox_FileMode->setCurrentIndex(type);
    file.Bitn_SaveFile->click();
    // QTRY_VERIFY polls, so the select button is clicked only once the save has enabled it.
    QTRY_VERIFY(file.Btn_SeleVoteList->isEnabled());
    file.Btn_SeleVoteList->click();
    QCOMPARE(vote.pageControl()->currentIndex(), 3);
}

void TestEndToEndResults::voteResultShowsTheStoredCounts()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    E2eStartUp(f);
    // A failed QVERIFY or QCOMPARE inside E2eStartUp returns only from that helper, so the test
    // checks the failure flag itself.
    if (QTest::currentTestFailed())
        return;
    f.app->state().LanguageCode = QStringLiteral("1");
    enterNewProposal(f, 0);
    if (QTest::currentTestFailed())
        return;
    VotePage &page = f.app->mainWindow().votePage();
    page.Btn_VoteStart->click();
    QTRY_VERIFY_WITH_TIMEOUT(f.simLog().contains("start"), 30000);
    f.sim("press 1-5 for");
    f.sim("press 6,7 against");
    f.sim("press 8 abstain");
    QTest::qWait(200);
    page.Btn_VoteStop->click();
    QTRY_VERIFY2_WITH_TIMEOUT(page.Btn_ResultView->isEnabled(), f.simLog().constData(), 30000);

    page.Btn_ResultView->click();
    ResultWindow &rv = f.app->results();
    QTRY_VERIFY(rv.isVisible());
    QStringList labels;
    for (const QPieSlice *s : rv.Series1->slices())
        labels << s->label();
    // Twelve units: 1–5 pressed for (5), 6 and 7 against (2), 8 abstained (1), and 9–12 pressed
    // nothing (4), in that slice order.
    QCOMPARE(labels, (QStringList{"赞成: 5", "反对: 2", "弃权: 1", "未按键: 4"}));
    QVERIFY(rv.RichEdit_ResultPrint->toPlainText().contains(QStringLiteral("关于预算草案")));
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

void TestEndToEndResults::appraisalDetailListShowsWhoPressedWhat()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    // Written before E2eStartUp, so these options are already in the settings when the program
    // starts; the visibility checks on the two check boxes below rely on them.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("AutoBrushVoteEnb"), QStringLiteral("1"));
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("BrushVoteViewEnb"), QStringLiteral("1"));
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("str_pressResults_enb"), QStringLiteral("1"));
    E2eStartUp(f);
    if (QTest::currentTestFailed())
        return;
    f.app->state().LanguageCode = QStringLiteral("1");
    // Unit 12 is off line, so its appraisal cell below is expected to read as a dash.
    f.sim("offline 12");
    enterNewProposal(f, 6);
    if (QTest::currentTestFailed())
        return;
    VotePage &page = f.app->mainWindow().votePage();
    QVERIFY(page.CheckBox_AutoBrushVote->isVisible());
    page.CheckBox_AutoBrushVote->setChecked(true);
    QVERIFY(page.CheckBox_ViewList->isVisible());
    page.CheckBox_ViewList->click();
    DetailListWindow &grid = f.app->detailList();
    QVERIFY(grid.isVisible());
    page.Btn_VoteStart->click();
    QTest::qWait(300);
    f.sim("appraise 1,2 satisfied");
    f.sim("appraise 3 basic");
    f.sim("appraise 4 not");
    // Waits for unit 4's appraisal, the last one sent, before checking the rest. The grid has a
    // header row plus one row per unit (13 for 12); units 1, 3 and 4 each land on a different
    // ballot label, while unit 5 (no press) and off-line unit 12 show a dash.
    QTRY_COMPARE_WITH_TIMEOUT(grid.Cell(3, 4), QStringLiteral("   弃权"), 30000);
    QCOMPARE(grid.RowCount(), 13);
    QCOMPARE(grid.Cell(2, 1), QStringLiteral("   是"));
    QCOMPARE(grid.Cell(3, 1), QStringLiteral("   赞成"));
    QCOMPARE(grid.Cell(3, 3), QStringLiteral("   反对"));
    QCOMPARE(grid.Cell(2, 5), QStringLiteral("   -"));
    QCOMPARE(grid.Cell(3, 12), QStringLiteral("   -")); // off line
    grid.close();
    // Closing the detail list is expected to uncheck the vote page's view-list box.
    QVERIFY(!page.CheckBox_ViewList->isChecked());
}

int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    TestEndToEndResults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_results.moc"
