/*
 * Drives the sign-in page against the host simulator and checks what each sign-in leaves behind:
 * the page's grid, the audience window, the shared counts and the stored setting. The helpers open
 * the page and start a sign-in, returning only once the simulator logs the start, so presses sent
 * afterwards reach an open sign-in. Each test then sends presses, clicks stop and waits on the
 * shared state or the dialog log, covering a normal end, live counting, a silent host, more
 * arrivals than expected and a second round.
 */
#include "E2eFixture.h"
#include "E2eStartUp.h"

#include "widgets/StringGrid.h"
#include "app/MainWindow.h"
#include "delegates/NameList.h"
#include "delegates/NameListWindow.h"
#include "proceedings/AutoRefresh.h"
#include "proceedings/SignInPage.h"
#include "screen/AudienceWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QTextEdit>
#include <QTimer>

namespace {
// Sign-in page texts from the PageSign section; the tests compare against these rather than fixed
// strings.
QString lang(const char *key)
{
    return ReadLangText(QStringLiteral("PageSign"), QString::fromLatin1(key));
}

// The sign-in page, the simulator's hall of `units` units.
SignInPage &openSignInPage(E2eFixture &f)
{
    f.app->mainWindow().ShowPage(1);
    return f.app->mainWindow().signInPage();
}

void startSignIn(E2eFixture &f, SignInPage &page)
{
    QTest::mouseClick(page.Btn_SignInStart, Qt::LeftButton);
    // Returns only after the simulator logs the start, so any presses the caller sends next come
    // after the host has begun the sign-in.
    QTRY_VERIFY_WITH_TIMEOUT(f.simLog().contains("sign-in start"), 30000);
}
} // namespace

// Sign-in flows against the host simulator.
class TestE2eSignIn final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unitsSignInAndOperatorEnds();
    void realTimeDisplayFollowsPresses();
    void silentHostGivesErr29();
    void moreThanExpectedNeverWraps();
    void secondSignInKeepsSignInDone();
};

void TestE2eSignIn::unitsSignInAndOperatorEnds()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    E2eStartUp(f);
    SignInPage &page = openSignInPage(f);
    page.suiCheckBox_SignEnb->setChecked(true);
    startSignIn(f, page);
    f.sim("signin 1,2,5,12");
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(f.app->state().SignInDone, f.simLog().constData(), 30000);

    const QList<int> signedIn{1, 2, 5, 12};
    StringGrid *grid = page.StringGrid_SignIn;
    AudienceWindow &view = f.app->audience();
    // One header row plus one row per unit: 13 rows for 12 units, on both the page and the
    // audience screen.
    QCOMPARE(grid->RowCount(), 13);
    QCOMPARE(view.StringGrid_View->RowCount(), 13);
    QVERIFY(view.StringGrid_View->isVisible());
    for (int unit = 1; unit <= 12; ++unit) {
        const bool in = signedIn.contains(unit);
        QCOMPARE(grid->Cell(1, unit), QStringLiteral("   ") + NameList::CurrentDelegateName(unit));
        QCOMPARE(grid->Cell(2, unit), QStringLiteral("   ") + lang(in ? "GridLogin" : "GridNotLogin"));
        for (int c = 0; c < 3; ++c)
            QCOMPARE(view.StringGrid_View->Cell(c, unit), grid->Cell(c, unit));
        QCOMPARE(view.NameLabel(unit)->text(), NameList::CurrentDelegateName(unit));
        // A name is grey (128, 128, 128) exactly when its unit did not sign in.
        QCOMPARE(view.NameLabel(unit)->palette().color(QPalette::WindowText) == QColor(128, 128, 128), !in);
    }
    const SharedState &st = f.app->state();
    QCOMPARE(st.SignedInCount, quint16(4));
    // With 4 units in, the absent count is the expected count less 4, and the audience header
    // shows both figures.
    QCOMPARE(st.AbsentCount, quint16(st.ExpectedCount - 4));
    QCOMPARE(page.Label_HadCome->text(), lang("ViewLogin") + QStringLiteral("4"));
    QCOMPARE(view.Lab_Hd2->text(), QStringLiteral("应到人数: %1    实到人数: 4    未到人数: %2  ")
                                        .arg(st.ExpectedCount).arg(st.AbsentCount));
    // The signed-in count is also written to the settings file under SysSet/SignIn.
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SignIn")), QStringLiteral("4"));
    QVERIFY(f.dialogs.texts(QStringLiteral("warning")).isEmpty());
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

void TestE2eSignIn::realTimeDisplayFollowsPresses()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("8")});
    E2eStartUp(f);
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("8"));
    SignInPage &page = openSignInPage(f);
    page.CheckBox_AutoSignIn->setChecked(true);
    startSignIn(f, page);
    f.sim("signin 3");
    // With automatic sign-in on, the count follows each press while the sign-in is still open: 1
    // after unit 3, then 3 after units 4 and 7.
    QTRY_COMPARE_WITH_TIMEOUT(f.app->state().SignedInCount, quint16(1), 30000);
    QCOMPARE(page.StringGrid_SignIn->Cell(2, 3), QStringLiteral("   ") + lang("GridLogin"));
    f.sim("signin 4,7");
    QTRY_COMPARE_WITH_TIMEOUT(f.app->state().SignedInCount, quint16(3), 30000);
    // Still open: menus locked, the screen invites more presses.
    QVERIFY(!f.app->mainWindow().findChild<QAction *>(QStringLiteral("Menu_Sign"))->isEnabled());
    QVERIFY(f.app->audience().RichEdit_View->toPlainText().contains(lang("TxtPlesPress_2")));
    QVERIFY(f.simLog().contains("sign-in again"));
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    // The auto-refresh timer must already be stopped when the click returns; the start button and
    // the page's own timer are polled for with QTRY instead.
    QVERIFY(!f.app->mainWindow().autoRefresh().Timer_AutoSignIn->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(page.Btn_SignInStart->isEnabled() && !f.app->mainWindow().signInPage().Timer_SignIn->isActive(), 30000);
    QCOMPARE(f.app->state().SignedInCount, quint16(3));
    QVERIFY(f.dialogs.texts(QStringLiteral("warning")).isEmpty());
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

void TestE2eSignIn::silentHostGivesErr29()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("8")});
    E2eStartUp(f);
    SignInPage &page = openSignInPage(f);
    startSignIn(f, page);
    // The host stops answering after the sign-in has started, so the stop gets no reply: one
    // warning, sign-in stays undone and the sign-in menu is enabled again.
    f.sim("fault noreply");
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("warning")), 1, 30000);
    QCOMPARE(f.dialogs.texts(QStringLiteral("warning")).first(),
             QStringLiteral("\n 未检测到主机,请确认主机已打开,并已联机正确_Err29!   "));
    QVERIFY(!f.app->state().SignInDone);
    QVERIFY(f.app->mainWindow().findChild<QAction *>(QStringLiteral("Menu_Sign"))->isEnabled());
}

void TestE2eSignIn::moreThanExpectedNeverWraps()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("8")});
    E2eStartUp(f);
    SignInPage &page = openSignInPage(f);
    // The operator sets the expected count to 2 in the name-list window.
    QTest::mouseClick(page.Btn_CellList, Qt::LeftButton);
    NameListWindow &list = f.app->nameList();
    QVERIFY(list.isVisible());
    // Expected count 2 while five units sign in below; the page must report the mismatch instead
    // of a negative absence.
    list.Edit_MustCome->setText(QStringLiteral("2"));
    QTest::mouseClick(list.Bitn_SetMustCome, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.simLog().contains("must-come count"), 30000);
    list.close();
    QCOMPARE(f.app->state().ExpectedCount, quint16(2));
    startSignIn(f, page);
    f.sim("signin 1-5");
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.app->state().SignInDone, 30000);
    QCOMPARE(page.Label_NotCome->text(), QStringLiteral("人数设置有误!"));
    AudienceWindow &view = f.app->audience();
    // Taken as quint16, 2 − 5 would be 65533, so no shown text may contain 655, and the absent
    // count must stay 0.
    for (const QString &shown : {view.RichEdit_View->toPlainText(), view.Lab_Hd2->text(), page.Label_NotCome->text(),
                                 page.Label_MustCome->text(), page.Label_HadCome->text()})
        QVERIFY2(!shown.contains(QStringLiteral("655")), qPrintable(shown));
    QCOMPARE(f.app->state().AbsentCount, quint16(0));
}

void TestE2eSignIn::secondSignInKeepsSignInDone()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("6")});
    E2eStartUp(f);
    SignInPage &page = openSignInPage(f);
    startSignIn(f, page);
    f.sim("signin 2");
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.app->state().SignInDone, 30000);
    QTest::mouseClick(page.Btn_SignInStart_Aga, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.simLog().contains("sign-in again"), 30000);
    QVERIFY(f.app->state().SignInDone);
    // While the repeat sign-in is open the grid holds two rows; once it ends it holds seven, a
    // header plus six units, with unit 2 from the first round and unit 5 from this one both marked
    // signed in.
    QCOMPARE(page.StringGrid_SignIn->RowCount(), 2);
    f.sim("signin 5");
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page.StringGrid_SignIn->RowCount(), 7, 30000);
    QCOMPARE(page.StringGrid_SignIn->Cell(2, 2), QStringLiteral("   ") + lang("GridLogin"));
    QCOMPARE(page.StringGrid_SignIn->Cell(2, 5), QStringLiteral("   ") + lang("GridLogin"));
}

QTEST_MAIN(TestE2eSignIn)
#include "tst_e2e_signin.moc"
