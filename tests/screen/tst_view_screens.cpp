#include "AppFixture.h"

#include "app/TFormVote.h"
#include "screen/ScreenPage.h"
#include "screen/TFrm_View.h"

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
    f.app->vote().show();
    // The stored choice counts, also before the screen tab was ever shown.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("AutoScrnEnb"), QStringLiteral("1"));
    QVERIFY(!f.app->vote().screenPage().CheckBoxAutoScrn->isChecked());
    TFrm_View &view = f.app->view();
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
