#include "E2eFixture.h"
#include "E2eStartUp.h"
#include "SlideFiles.h"

#include "widgets/StringGrid.h"
#include "app/LoginDialog.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/TessaroApplication.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "app/PortDialog.h"
#include "proceedings/LineCheckPage.h"
#include "screen/AudienceWindow.h"
#include "screen/ScreenPage.h"
#include "screen/SlideSketcher.h"
#include "screen/SlideView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

// Flows through the program's windows, driven by control names, against the
// host simulator. A new flow starts from `startUp()`.
class TestEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loginPortSplashAndLineCheck();
    void versionReportFromTheHost();
    void slidesTurnedWhileTheHallAnswers();

private:
    // Login with the empty first-start password, confirm COM1, click the
    // splash away: the main window is up with the host answered.
    static void startUp(E2eFixture &f);
};

void TestEndToEnd::startUp(E2eFixture &f)
{
    E2eStartUp(f);
}

void TestEndToEnd::loginPortSplashAndLineCheck()
{
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    f.sim("offline 3,11");
    startUp(f);
    MainWindow &vote = f.app->mainWindow();
    QCOMPARE(vote.pageControl()->currentIndex(), 0);

    QTest::mouseClick(vote.findChild<QPushButton *>(QStringLiteral("BitBtn_LineChk")), Qt::LeftButton);
    auto *grid = vote.findChild<StringGrid *>(QStringLiteral("StringGrid_LineChk"));
    QTRY_COMPARE_WITH_TIMEOUT(grid->RowCount(), 13, 30000);
    const QString online = QStringLiteral("   ") + ReadLangText(QStringLiteral("PageCheck"), QStringLiteral("GridOnline"));
    for (int unit = 1; unit <= 12; ++unit) {
        QCOMPARE(grid->Cell(0, unit), QStringLiteral("   %1").arg(unit));
        const bool off = unit == 3 || unit == 11;
        QCOMPARE(grid->Cell(1, unit), off ? QStringLiteral("     ...") : online);
    }
    const QString onLine = ReadLangText(QStringLiteral("PageCheck"), QStringLiteral("ViewOnline"));
    QCOMPARE(vote.findChild<QLabel *>(QStringLiteral("Label_OnLine"))->text(), onLine + QStringLiteral("10"));
    QCOMPARE(f.app->link().OperationTag(), Tag::DoNothing);
    QVERIFY(f.dialogs.texts(QStringLiteral("warning")).isEmpty());
}

void TestEndToEnd::versionReportFromTheHost()
{
    E2eFixture f({QStringLiteral("--version-bytes"), QStringLiteral("11.9.15.1.2.0.0.3.4.4.0.1.9.8.7.6")});
    startUp(f);
    f.dialogs.clear();
    MainWindow &vote = f.app->mainWindow();
    vote.ShowPage(7);
    auto *picture = vote.findChild<QLabel *>(QStringLiteral("Image_About"));
    QTest::mouseDClick(picture, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("message")), 1, 30000);
    const QString report = f.dialogs.texts(QStringLiteral("message")).first();
    QVERIFY2(report.contains(QStringLiteral("Main Core: 11. 9. 15. 1 \n")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("Hub Firmware: 9. 8. 7. 6")));
    QVERIFY(report.endsWith(QStringLiteral("Err317.")));
}

int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    TestEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e.moc"

void TestEndToEnd::slidesTurnedWhileTheHallAnswers()
{
    // The program finds its slide helper beside itself; this test names the one built.
    SlideSketcher::setProgram(QStringLiteral(SLIDES_HELPER));
    E2eFixture f({QStringLiteral("--units"), QStringLiteral("12")});
    startUp(f);
    const QList<QColor> colours{QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 200), QColor(200, 200, 0)};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("deck.pdf"));
    writeColourPdf(pdf, colours);
    MainWindow &vote = f.app->mainWindow();
    // A line check under way on the host, then to the screen page.
    QTest::mouseClick(vote.findChild<QPushButton *>(QStringLiteral("BitBtn_LineChk")), Qt::LeftButton);
    ScreenPage &page = vote.screenPage();
    vote.ShowPage(vote.pageControl()->indexOf(&page));
    f.app->audience().show();
    f.dialogs.files.enqueue(pdf);
    page.suiBtn_ppt->click();
    QTRY_VERIFY_WITH_TIMEOUT(page.slides().isLoaded(), 60000);
    SlideDeck &deck = page.slides();
    QVERIFY(deck.sketcher());
    QSignalSpy sketched(deck.sketcher(), &SlideSketcher::drawn);

    // Turns in quick succession, while the line check's replies come in.
    for (int turn = 0; turn < 3; ++turn)
        page.suiBtn_ppt_next->click();
    QCOMPARE(deck.page(), 3);
    SlideView *screen = page.screenSlides();
    QTRY_COMPARE_WITH_TIMEOUT(screen->shownPage(), 3, 60000);
    QCOMPARE(QColor(screen->grab().toImage().pixel(screen->width() / 2, screen->height() / 2)), colours[3]);
    // Pages turned to before they were drawn got their first pictures from the helper.
    QTRY_VERIFY_WITH_TIMEOUT(!sketched.isEmpty(), 60000);
    auto *grid = vote.findChild<StringGrid *>(QStringLiteral("StringGrid_LineChk"));
    QTRY_COMPARE_WITH_TIMEOUT(grid->RowCount(), 13, 30000);
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}
