#include "E2eFixture.h"

#include "app/MainWindow.h"
#include "camera/CameraPage.h"
#include "control/SystemSetPage.h"
#include "control/SeatMapWindow.h"
#include "link/Commands.h"
#include "link/HostLink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The hall against the host simulator: the seat map following the host's
// speaking reports, and the camera settings read back from the host.
class TestEndToEndHall final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seatMapFollowsSpeaking();
    void cameraReadBackShowsTheHostsSettings();

private:
    // The port open to the simulator and the host taken as answered; the main
    // window on the given page.
    static void openPage(E2eFixture &f, int page);
};

void TestEndToEndHall::openPage(E2eFixture &f, int page)
{
    QVERIFY(f.simReady());
    HostLink &link = f.app->link();
    link.RunModel = RunModelName::WorkModel;
    link.PortName = QStringLiteral("COM1");
    QVERIFY(link.OpenHostPort());
    f.app->state().HostReady = true;
    MainWindow &vote = f.app->mainWindow();
    vote.show();
    vote.ShowPage(page);
    // The control page's first show asks the host for its state: let that reply
    // land before the map's own line check, or the two run together on the wire.
    QTRY_VERIFY_WITH_TIMEOUT(link.OperationTag() == Tag::DoNothing || link.OperationTag().isEmpty(), 30000);
    QTest::qWait(150);
}

void TestEndToEndHall::seatMapFollowsSpeaking()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("12"));
    f.sim("offline 3");
    openPage(f, 4);
    f.app->state().ChairmanCount = 1;
    SeatMapWindow &map = f.app->seatMap();
    auto colour = [&](int n) { return map.UnitPanel(quint8(n))->colour(); };

    QTest::mouseClick(f.app->mainWindow().systemSetPage().Btn_OpenGrndFrm, Qt::LeftButton);
    QVERIFY(map.isVisible());
    QTRY_VERIFY2_WITH_TIMEOUT(map.MapInitDone, f.simLog().constData(), 30000);
    QCOMPARE(map.OfflineList, QList<quint8>{3});
    QCOMPARE(colour(3), SeatMapWindow::Offline);
    QCOMPARE(colour(5), SeatMapWindow::Idle);

    // A unit asks to speak (first in the queue: next), another asks after it.
    f.sim("request 5");
    QTRY_COMPARE_WITH_TIMEOUT(colour(5), SeatMapWindow::Next, 30000);
    f.sim("request 6");
    QTRY_COMPARE_WITH_TIMEOUT(colour(6), SeatMapWindow::Applies, 30000);
    // It speaks, and the one after it is next.
    f.sim("speak 5");
    QTRY_COMPARE_WITH_TIMEOUT(colour(5), SeatMapWindow::Speaking, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(colour(6), SeatMapWindow::Next, 30000);
    // It stops.
    f.sim("release 5");
    QTRY_COMPARE_WITH_TIMEOUT(colour(5), SeatMapWindow::Idle, 30000);

    // Opened from the map, closed by the host's close all.
    map.Edit_Num->setText(QStringLiteral("8"));
    QTest::mouseClick(map.Bitn_OpenCell, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(f.simLog().contains("open unit 8"), f.simLog().constData(), 30000);
    QCOMPARE(colour(8), SeatMapWindow::Speaking);
    QTest::mouseClick(map.Bitn_CloseAllCell, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(f.simLog().contains("close all units"), f.simLog().constData(), 30000);
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(colour(n), n == 3 ? SeatMapWindow::Offline : SeatMapWindow::Idle);
    QTest::qWait(300); // the host's "all closed" changes nothing more
    QCOMPARE(colour(6), SeatMapWindow::Idle);
    QCOMPARE(colour(3), SeatMapWindow::Offline);

    QTest::mouseClick(map.Bitn_Exit, Qt::LeftButton);
    QVERIFY(!map.isVisible());
    QTRY_VERIFY2_WITH_TIMEOUT(f.simLog().contains("seat-map reports off"), f.simLog().constData(), 30000);
    QVERIFY(f.app->mainWindow().systemSetPage().Btn_OpenGrndFrm->isEnabled());
    // Reports are off: the host says nothing more.
    f.sim("speak 9");
    QTest::qWait(300);
    QCOMPARE(colour(9), SeatMapWindow::Idle);
}

void TestEndToEndHall::cameraReadBackShowsTheHostsSettings()
{
    E2eFixture f;
    f.sim("camera 3 B 38400");
    openPage(f, 5);
    CameraPage &page = f.app->mainWindow().cameraPage();
    QCOMPARE(page.ComboBox_VidoNum->currentIndex(), 0);

    QTest::mouseClick(page.BitBtn_GetCameraSet, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page.ComboBox_VidoNum->currentIndex(), 2, 30000);
    QCOMPARE(page.CmbBx_CamTyp->currentIndex(), 1);
    QCOMPARE(page.CmbBx_CamBps->currentIndex(), 5);
    QCOMPARE(f.app->link().OperationTag(), Tag::DoNothing);

    // Chosen on the page, the host keeps it and reads it back.
    page.ComboBox_VidoNum->setCurrentIndex(5);
    QTest::mouseClick(page.Button_SeleVidoNum, Qt::LeftButton);
    page.ComboBox_VidoNum->setCurrentIndex(0);
    QTest::mouseClick(page.BitBtn_GetCameraSet, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page.ComboBox_VidoNum->currentIndex(), 5, 30000);
}

QTEST_MAIN(TestEndToEndHall)
#include "tst_e2e_hall.moc"
