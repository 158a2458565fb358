/*
 * Qt tests checking that the program's connections carry a change made in one window to another:
 * the ballot page's list box and the detail list window, the stored proposal font reaching the
 * audience view and the screen page preview, and the proposal title reaching the vote grid labels.
 * Each case builds its own AppFixture and acts only through widgets and public calls.
 */
#include "AppFixture.h"

#include "app/MainWindow.h"
#include "app/TessaroApplication.h"
#include "proceedings/DetailListWindow.h"
#include "proceedings/FilePage.h"
#include "proceedings/VotePage.h"
#include "screen/AudienceWindow.h"
#include "screen/ScreenPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTextEdit>

// What one window asks of another passes through the program's connections:
// each case acts on one window and looks at the other.
class TestWiring final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The box and the list stay in step in both directions: clicking the box shows or hides the
    // list, and closing the list unchecks the box.
    void detailListFollowsTheBallotPagesBox()
    {
        AppFixture f;
        MainWindow &main = f.app->mainWindow();
        main.show();
        main.ShowPage(3);
        QCheckBox *box = main.votePage().CheckBox_ViewList;
        DetailListWindow &list = f.app->detailList();

        box->click();
        QVERIFY(list.isVisible());
        // Closed from its own frame: the box goes with it.
        list.close();
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(list.isVisible());
        box->click();
        QVERIFY(!list.isVisible());
    }

    void proposalFontReachesAudienceAndPreview()
    {
        AppFixture f;
        const QString section = QStringLiteral("FileViewFontSetPub");
        // The keys are prefixed with 7 because LoadProposalFont(7) reads that proposal's entries.
        // Color 255 reads as pure red and 65280 (0x00FF00) as pure green, as the checks below
        // expect.
        const QList<std::pair<const char *, const char *>> stored{
            {"7fontenb", "1"}, {"7fontsize", "31"}, {"7fontcolor", "255"}, {"7backcolor", "65280"},
            {"7fontname", "DejaVu Serif"}, {"7fontAlig", "3"}};
        for (const auto &[key, value] : stored)
            WriteIniText(Files::Settings, section, QString::fromLatin1(key), QString::fromLatin1(value));
        MainWindow &main = f.app->mainWindow();

        main.filePage().LoadProposalFont(7);

        const QTextEdit *layer = f.app->audience().RichEdit_View;
        const QTextEdit *preview = main.screenPage().RichEdit_ToViewFrm;
        for (const QTextEdit *t : {layer, preview}) {
            QCOMPARE(t->palette().color(QPalette::Text), QColor(255, 0, 0));
            QCOMPARE(t->palette().color(QPalette::Base), QColor(0, 255, 0));
            QCOMPARE(t->font().family(), QStringLiteral("DejaVu Serif"));
        }
        // The size reaches the audience font and also moves the preview page's slider to 31.
        QCOMPARE(layer->font().pointSize(), 31);
        QCOMPARE(main.screenPage().TrackBar_SetViewFont->value(), 31);
    }

    void selectedTitleShowsOnTheBallotLayout()
    {
        AppFixture f;
        MainWindow &main = f.app->mainWindow();
        main.filePage().RichEdit_FileName->setPlainText(QStringLiteral("预算草案"));
        AudienceWindow &audience = f.app->audience();
        // The title typed on the file page appears at the end of label 3 once a grid of 4 is
        // shown.
        audience.ShowVoteGrid(4);
        QVERIFY(audience.NameLabel(3)->text().endsWith(QStringLiteral("预算草案")));
    }
};

int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    TestWiring test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wiring.moc"
