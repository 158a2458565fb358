/*
 * Drives the control page against the host simulator without the login and port dialogs.
 * openControlPage() opens the host port directly and shows the page, and query() presses the state
 * button and waits until the report is complete. Each test changes settings through the page or
 * the hub dialog, then checks them two ways: in the simulator's own model via simShow(), and in
 * the widgets refilled by a later query. Widgets changed locally before a query show that the
 * values come back from the host, not from the widgets.
 */
#include "E2eFixture.h"

#include "app/MainWindow.h"
#include "app/TessaroApplication.h"
#include "control/SystemSetPage.h"
#include "control/HubDialog.h"
#include "link/Commands.h"
#include "link/HostLink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

// The conference control page against the host simulator: the state query,
// the automatic setup and the hub branches, checked through the simulator's
// own account of its settings.
class TestEndToEndControl final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateQueryShowsTheHostsSettings();
    void automaticSetupLeavesTheStandardConfiguration();
    void hubCountsSetAndReadBack();

private:
    // The port open to the simulator, the main window on the control page. The
    // host has not answered yet: the state query is the first thing it hears.
    static SystemSetPage &openControlPage(E2eFixture &f);
    static void query(E2eFixture &f, SystemSetPage &page);
};

SystemSetPage &TestEndToEndControl::openControlPage(E2eFixture &f)
{
    // QVERIFY returns without a value, which a function returning a reference cannot do. Inside
    // the lambda, a failure is recorded and only the lambda ends, while this function goes on.
    [&] { QVERIFY(f.simReady()); }();
    HostLink &link = f.app->link();
    // These are set by hand in place of the port dialog. HostReady stays false, so the first query
    // is what sets it.
    link.RunModel = RunModelName::WorkModel;
    link.PortName = QStringLiteral("COM1");
    [&] { QVERIFY(link.OpenHostPort()); }();
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    // Page 4 is the control page.
    vote.ShowPage(4);
    return vote.systemSetPage();
}

void TestEndToEndControl::query(E2eFixture &f, SystemSetPage &page)
{
    QTest::mouseClick(page.Btn_ViewModeState, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(page.reportLine(7) == ReadLangText("PagSysSet", "MsgStateOK"), f.simLog().constData(),
                              30000);
}

void TestEndToEndControl::stateQueryShowsTheHostsSettings()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("300")});
    SystemSetPage &page = openControlPage(f);
    QVERIFY(!f.app->state().HostReady);
    query(f, page);
    QVERIFY(f.app->state().HostReady);
    const auto text = [](const char *key) { return ReadLangText("PagSysSet", QString::fromLatin1(key)); };
    QCOMPARE(page.reportLine(1), text("MsgStateL1") + QStringLiteral("300"));
    QCOMPARE(page.reportLine(2), text("MsgStateL2") + QStringLiteral("300"));
    QCOMPARE(page.reportLine(3), text("MsgStateL3") + QStringLiteral("0"));
    QCOMPARE(page.reportLine(4), text("MsgStateL4") + QStringLiteral("0") + text("MsgStateL4s"));
    QCOMPARE(page.Edit_AutoTime->text(), QStringLiteral("0"));
    QCOMPARE(page.ComboBox_SetWorkMode->currentIndex(), 0);
    QCOMPARE(page.ComboBox_SetSpkMuch->currentIndex(), 3);
    QCOMPARE(page.ComboBox_SetMuteTime->currentIndex(), 0);
    QCOMPARE(page.ComboBox_SetChairNum->currentIndex(), 0);
    QCOMPARE(page.TrackBar_Treble->value(), 20);
    QCOMPARE(page.TrackBar_Volume->value(), 20);
    HubDialog &hub = f.app->hubDialog();
    // The hub branches come from the same reply: 50 on branch 1 and a total of 50.
    QCOMPARE(hub.Edit_M1->text(), QStringLiteral("50"));
    QCOMPARE(hub.Edit_Mtotal->text(), QStringLiteral("50"));

    // A setting changed on the page is what the next query reports.
    page.ComboBox_SetSpkMuch->setCurrentIndex(5);
    QTest::mouseClick(page.Btn_SetSpkMuch, Qt::LeftButton);
    page.Edit_AutoTime->setText(QStringLiteral("20"));
    QTest::mouseClick(page.Btn_SetAutoTime, Qt::LeftButton);
    // These widgets are set to other values without sending them, so only the host can bring 5 and
    // 20 back.
    page.ComboBox_SetSpkMuch->setCurrentIndex(0);
    page.Edit_AutoTime->setText(QStringLiteral("1"));
    // Gives the two set commands time to reach the host before the query.
    QTest::qWait(200);
    query(f, page);
    QCOMPARE(page.ComboBox_SetSpkMuch->currentIndex(), 5);
    QCOMPARE(page.Edit_AutoTime->text(), QStringLiteral("20"));

    // A reply cut to 18 bytes is the short form: no signed-in count, the
    // expected number from the settings, the hub counts as they were.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MustCome"), QStringLiteral("77"));
    hub.Edit_M2->setText(QStringLiteral("9"));
    f.sim("fault short");
    query(f, page);
    QCOMPARE(page.reportLine(1), text("MsgStateL1") + QStringLiteral("50"));
    QCOMPARE(page.reportLine(2), text("MsgStateL2") + QStringLiteral("77"));
    QCOMPARE(page.reportLine(3), text("MsgStateL3") + QStringLiteral("--"));
    QCOMPARE(hub.Edit_M1->text(), QStringLiteral("50"));
    // The short reply leaves the hub fields alone, so the total sums the 50 in M1 and the 9 typed
    // into M2: 59.
    QCOMPARE(hub.Edit_Mtotal->text(), QStringLiteral("59"));
    // No dialog of any kind came up during the whole test.
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestEndToEndControl::automaticSetupLeavesTheStandardConfiguration()
{
    // A time scale of 0.1 instead of the default 0.25, for the long automatic setup.
    E2eFixture f({}, 0.1);
    SystemSetPage &page = openControlPage(f);
    query(f, page);
    MainWindow &vote = f.app->mainWindow();
    QTRY_VERIFY(!vote.systemSetPage().Timer_Tone->isActive());
    // Settings far from the standard ones first.
    page.ComboBox_SetWorkMode->setCurrentIndex(4);
    QTest::mouseClick(page.Btn_SetWorkMode, Qt::LeftButton);
    page.ComboBox_SetChairNum->setCurrentIndex(5);
    QTest::mouseClick(page.Btn_SetChairNum, Qt::LeftButton);
    QTest::qWait(200);
    // Mode index 4 shows in the simulator as chairman only, so the starting point differs from the
    // standard setup.
    QVERIFY2(f.simShow().contains(QStringLiteral("mode chairman only")), qPrintable(f.simShow()));

    // With Set in the unit field, the open button starts the automatic setup, which
    // Timer_Auto_Init_Set runs.
    page.Edit_CellNum->setText(QStringLiteral("Set"));
    QTest::mouseClick(page.Bitn_OpenCell, Qt::LeftButton);
    // The time-out is the scaled 36-second interval plus 5 seconds of slack.
    QTRY_VERIFY_WITH_TIMEOUT(!vote.systemSetPage().Timer_Auto_Init_Set->isActive(), Timing::interval(36000) + 5000);
    QTRY_VERIFY(!vote.systemSetPage().Timer_Tone->isActive());
    QTest::qWait(200);
    const QString model = f.simShow();
    // Each line must appear in the simulator's model. A failure prints the missing line and then
    // the whole model.
    for (const char *expected :
         {"units 35,", "mode FIFO, 3 microphones, chairmen 1,", "close time 0x9c, automatic close 15, tone off",
          "card off", "levels (steps): volume 17, treble 16, middle 17, bass 18, headphone 10, line 17"})
        QVERIFY2(model.contains(QString::fromLatin1(expected)), qPrintable(expected + ("\n" + model)));
    QCOMPARE(page.reportLine(3), QStringLiteral(" 系统设置已经完成! "));

    // The query shows the host as the setup left it.
    query(f, page);
    // The chairman-only mode set before the setup is gone, and the query shows mode 0.
    QCOMPARE(page.ComboBox_SetWorkMode->currentIndex(), 0);
    QCOMPARE(page.ComboBox_SetSpkMuch->currentIndex(), 2);
    QCOMPARE(page.Edit_AutoTime->text(), QStringLiteral("15"));
    QCOMPARE(page.TrackBar_Bass->value(), 36); // the host keeps steps: 37 comes back as 36
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestEndToEndControl::hubCountsSetAndReadBack()
{
    E2eFixture f;
    SystemSetPage &page = openControlPage(f);
    query(f, page);
    // The advanced button opens the hub dialog.
    QTest::mouseClick(page.suiBtn_Advance, Qt::LeftButton);
    HubDialog &hub = f.app->hubDialog();
    QVERIFY(hub.isVisible());
    const QStringList counts{"50", "60", "70", "80"};
    QLineEdit *edits[] = {hub.Edit_M1, hub.Edit_M2, hub.Edit_M3, hub.Edit_M4};
    for (int i = 0; i < 4; ++i) {
        // Selecting all first makes the typed digits replace the field's text rather than add to
        // it.
        edits[i]->selectAll();
        QTest::keyClicks(edits[i], counts[i]);
    }
    // The total follows the four fields as typed: 50 + 60 + 70 + 80 = 260.
    QCOMPARE(hub.Edit_Mtotal->text(), QStringLiteral("260"));
    QTest::mouseClick(hub.Btn_Hub_Set, Qt::LeftButton);
    QTest::qWait(200);
    // The setting is checked in the simulator's model. On failure, the simulator log is printed.
    QVERIFY2(f.simShow().contains(QStringLiteral("hub branches 50 60 70 80")), f.simLog().constData());

    for (QLineEdit *e : edits)
        e->setText(QStringLiteral("1"));
    // Set to 1 locally, the total drops to 4, so only the read-back can bring 260 back.
    QCOMPARE(hub.Edit_Mtotal->text(), QStringLiteral("4"));
    QTest::mouseClick(hub.Btn_Hub_Get, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(hub.Edit_Mtotal->text(), QStringLiteral("260"), 30000);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(edits[i]->text(), counts[i]);
    // Setting the hub asked exactly one question, and it is this confirmation.
    QCOMPARE(f.dialogs.texts(QStringLiteral("question")), QStringList{"确认要设置HUB集线主机 1-4 路的数量吗?"});
    hub.close();
}

int main(int argc, char **argv)
{
    // The program's own application object is alive for the whole test run.
    TessaroApplication app(argc, argv);
    TestEndToEndControl test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_control.moc"
