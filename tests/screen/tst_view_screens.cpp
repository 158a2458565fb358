#include "AppFixture.h"

#include "app/MainWindow.h"
#include "screen/ScreenPage.h"
#include "screen/AudienceWindow.h"

#include <QCheckBox>
#include <QScreen>

// Runs on two side-by-side virtual screens (see two-screens.json).
class TestViewScreens final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void landsOnTheDisplayRightOfThePrimary();
};

void TestViewScreens::landsOnTheDisplayRightOfThePrimary()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    AppFixture f;
    f.app->mainWindow().show();
    // The stored choice counts, also before the screen tab was ever shown.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("AutoScrnEnb"), QStringLiteral("1"));
    QVERIFY(!f.app->mainWindow().screenPage().CheckBoxAutoScrn->isChecked());
    AudienceWindow &view = f.app->audience();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect projector = QGuiApplication::screens().at(1)->geometry();
    QTRY_VERIFY(projector.contains(view.frameGeometry().center()));
    QCOMPARE(view.screen()->geometry(), projector);
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("AutoScrnEnb")), QStringLiteral("1"));

    // Without the option the stored size and place are kept.
    view.hide();
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("AutoScrnEnb"), QStringLiteral("0"));
    view.move(10, 10);
    view.show();
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("AutoScrnEnb")), QStringLiteral("0"));
    QVERIFY(!projector.contains(view.frameGeometry().center()));
}

QTEST_MAIN(TestViewScreens)
#include "tst_view_screens.moc"
