/*
 * Drives the audience window through the application fixture and checks its layouts, label
 * colours, headers, text alignment, close prompt, stored size and key handling. Expected values
 * come from ViewGeometry, or are read back from the settings and name-list INI files. Most tests
 * build a ViewFixture, which writes the wanted size into the settings before showing the main
 * window and then the audience window. Tests then call ShowNameGrid, MarkNameLabel or
 * SetViewAlignment and compare widget state with the computed values. Each _data slot fills rows
 * for the slot of the same name, which fetches them.
 */
#include "AppFixture.h"

#include "widgets/StringGrid.h"
#include "app/MainWindow.h"
#include "screen/ScreenPage.h"
#include "screen/StoredColor.h"
#include "screen/AudienceWindow.h"
#include "screen/ViewGeometry.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextBlockFormat>
#include <QTextEdit>

namespace {
// The text colour a label is painted with, taken from the palette's WindowText role; the tests
// compare this to check greyed and signed-in names.
QColor colour(const QLabel *l)
{
    return l->palette().color(QPalette::WindowText);
}

// Turns a stored colour from the SysSet section back into a QColor, reading the INI text as an
// integer first; non-numeric text gives QString::toInt's 0.
QColor stored(const char *key)
{
    return ColorFromStored(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key)).toInt());
}

// Writes into the SysSet section; ViewFixture calls this before showing, so the show path reads
// the new values.
void setSetting(const char *key, const QString &value)
{
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key), value);
}

// One entry per paragraph, with the vertical flags masked off so comparisons with Qt::AlignHCenter
// and the like are exact; an empty document still has one block, so the list is never empty.
QList<Qt::Alignment> alignments(const QTextEdit *edit)
{
    QList<Qt::Alignment> out;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        out.append(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    return out;
}

// The main window shown and hidden again, the audience window shown at a size.
struct ViewFixture : AppFixture
{
    // The window returned by app->audience(), so each test drives the application's own audience
    // window rather than a new one.
    AudienceWindow &view;
    // The default 636 x 483 is also the first row of the geometry tests, so their figures apply to
    // tests using the default.
    explicit ViewFixture(QSize size = QSize(636, 483))
        : view(app->audience())
    {
        // The size must be stored before show, because showing reads ScreenWidth and ScreenHeight;
        // sizeStoredOnCloseAndReadOnShow checks that read.
        setSetting("ScreenWidth", QString::number(size.width()));
        setSetting("ScreenHeight", QString::number(size.height()));
        // Showing the main window clears ViewOpen (see closeQueryOnlyWhileOpen), so the view is
        // shown after it, which sets ViewOpen again.
        app->mainWindow().show();
        view.show();
        // Waits until the window is mapped, so the geometry the tests read is that of the shown
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
};
} // namespace

// QTest runs each private slot as one test; slots ending in _data supply rows for the slot of the
// same name.
class TestView final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showAppliesStoredSizeHeadingsAndNames();
    void nameGridGeometryIsApplied_data();
    void nameGridGeometryIsApplied();
    void longNamesKeepToTheirColumns();
    void resizeRepeatsTheLastLayout();
    void ballotLayoutHidesLabelsUntilNameGrid();
    void headersBySignInMode_data();
    void headersBySignInMode();
    void markNameLabel();
    void listTableFollowsViewSettings();
    void closeQueryOnlyWhileOpen();
    void sizeStoredOnCloseAndReadOnShow();
    void alignmentKeepsBothTexts_data();
    void alignmentKeepsBothTexts();
    void alignmentReachesEveryParagraph_data();
    void alignmentReachesEveryParagraph();
    void capsLockReturnsToMainWindow_data();
    void capsLockReturnsToMainWindow();
    void layersStackInOrder();
};

void TestView::showAppliesStoredSizeHeadingsAndNames()
{
    ViewFixture f(QSize(700, 500));
    AudienceWindow &v = f.view;
    QVERIFY(v.ViewOpen);
    // frameGeometry includes the window frame, so the stored size is applied as the outer size.
    QCOMPARE(v.frameGeometry().size(), QSize(700, 500));
    QCOMPARE(v.windowTitle(), ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("FormView")));
    QCOMPARE(v.StringGrid_View->RowCount(), 2);
    QCOMPARE(v.StringGrid_View->Cell(1, 0), QStringLiteral("   ") + ReadLangText(QStringLiteral("PageSign"), QStringLiteral("DbGridName")));
    // Showing leaves GridMode at 201, which resizeMode_data maps to resize layout 255.
    QCOMPARE(v.GridMode, quint8(201));
    // Label 1 is filled from key 1 of the CellListName-A section; the next check keeps the
    // comparison from passing on two empty strings.
    QCOMPARE(v.NameLabel(1)->text(), ReadIniText(Files::NameList, QStringLiteral("CellListName-A"), QStringLiteral("1")));
    QVERIFY(!v.NameLabel(1)->text().isEmpty());
    QCOMPARE(colour(v.NameLabel(24)), stored("ScreenFontColor"));
    // Labels are numbered 1 to 24; 0 and 25 fall outside and give null.
    QCOMPARE(v.NameLabel(0), nullptr);
    QCOMPARE(v.NameLabel(25), nullptr);
}

void TestView::nameGridGeometryIsApplied_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("636 x 483") << QSize(636, 483);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
}

// For each size, ShowNameGrid(1) must put the panel, all 24 labels, their font size and both
// header rows where NameGridLayout puts them for the outer size; label n sits at labels[n - 1].
void TestView::nameGridGeometryIsApplied()
{
    QFETCH(QSize, size);
    ViewFixture f(size);
    AudienceWindow &v = f.view;
    v.ShowNameGrid(1);
    const auto g = ViewGeometry::NameGridLayout(v.frameGeometry().size());
    QCOMPARE(v.Panel_View->geometry(), g.panel);
    for (int n = 1; n <= 24; ++n) {
        QCOMPARE(v.NameLabel(n)->pos(), g.labels[size_t(n - 1)]);
        QCOMPARE(v.NameLabel(n)->font().pointSize(), g.fontSize);
        QVERIFY(v.NameLabel(n)->isVisibleTo(v.Panel_View));
    }
    QCOMPARE(v.Lab_Hd1->y(), g.header1Top);
    QCOMPARE(v.Lab_Hd2->y(), g.header2Top);
    // Centred on the panel, and inside it.
    for (QLabel *h : {v.Lab_Hd1, v.Lab_Hd2}) {
        // Centring uses integer halves: on a 628-wide panel, a 101-wide header goes to 314 - 50 =
        // 264, the same figure CentredLeft gives in voteLabels.
        QCOMPARE(h->x(), g.panel.width() / 2 - h->width() / 2);
        // A header wider than the panel would get a negative x, as CentredLeft(628, 700) = -36
        // shows, and this check would fail.
        QVERIFY(h->x() >= 0);
    }
}

// Names longer than their column are cut with "…", each keeping clear of its
// neighbour and of the window's edge, with the whole name as the hint.
void TestView::longNamesKeepToTheirColumns()
{
    ViewFixture f(QSize(636, 483));
    // Points the name grid at the Hall section, so ShowNameGrid(3) reads the names written next,
    // keyed by label number.
    WriteIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"), QStringLiteral("Hall"));
    const QString longName = QStringLiteral("Alexander Hamilton-Montgomery");
    const QString longChinese = QStringLiteral("司马温国公欧阳修欧阳文忠公");
    WriteIniText(Files::NameList, QStringLiteral("Hall"), QStringLiteral("1"), QStringLiteral("张三"));
    WriteIniText(Files::NameList, QStringLiteral("Hall"), QStringLiteral("2"), longName);
    WriteIniText(Files::NameList, QStringLiteral("Hall"), QStringLiteral("4"), longChinese);
    AudienceWindow &v = f.view;
    v.ShowNameGrid(3);
    QCOMPARE(v.NameLabel(1)->text(), QStringLiteral("张三"));
    // A name that fits is shown whole and gets no tooltip.
    QVERIFY(v.NameLabel(1)->toolTip().isEmpty());
    QCOMPARE(v.NameLabel(2)->toolTip(), longName);
    // U+2026 is the horizontal ellipsis that ElideRight appends.
    QVERIFY(v.NameLabel(2)->text().endsWith(QChar(0x2026)));
    // The cut label ends before the label in the next column starts.
    QVERIFY(v.NameLabel(2)->geometry().right() < v.NameLabel(3)->x());
    QCOMPARE(v.NameLabel(4)->toolTip(), longChinese);
    // Label 4 is the last in its row of four, so the panel width bounds it instead of a neighbour.
    QVERIFY(v.NameLabel(4)->geometry().right() < v.Panel_View->width());

    // Shown again: a changed name, and a narrower window, are fitted anew.
    WriteIniText(Files::NameList, QStringLiteral("Hall"), QStringLiteral("2"), QStringLiteral("李四"));
    v.ShowNameGrid(3);
    QCOMPARE(v.NameLabel(2)->text(), QStringLiteral("李四"));
    // The tooltip is cleared once the new name fits, so it is set on each showing and not kept
    // from the last one.
    QVERIFY(v.NameLabel(2)->toolTip().isEmpty());
    WriteIniText(Files::NameList, QStringLiteral("Hall"), QStringLiteral("2"), longName);
    v.ShowNameGrid(3);
    // Width of the cut label at 636 x 483, kept to compare with after the window narrows.
    const int wide = v.NameLabel(2)->width();
    // The resize lays the grid out again; the ShowNameGrid call after it must elide for the
    // narrower columns.
    v.resize(420, 320);
    v.ShowNameGrid(3);
    QVERIFY(v.NameLabel(2)->width() < wide);
    QVERIFY(v.NameLabel(2)->geometry().right() < v.NameLabel(3)->x());
    QCOMPARE(v.NameLabel(2)->toolTip(), longName);
    // Cut for the column as it is now, not as it was.
    const int room = v.NameLabel(3)->x() - v.NameLabel(2)->x() - 6;
    QCOMPARE(v.NameLabel(2)->text(), QFontMetrics(v.NameLabel(2)->font()).elidedText(longName, Qt::ElideRight, room));
}

void TestView::resizeRepeatsTheLastLayout()
{
    ViewFixture f;
    AudienceWindow &v = f.view;
    // After 201 a resize lays out with 255: colours are left alone.
    v.MarkNameLabel(0, 2);
    v.resize(800, 600);
    // The short wait lets the resize event arrive and the layout run again.
    QTest::qWait(20);
    // ResizeMode(201) is 255, and GridMode takes that value after the resize.
    QCOMPARE(v.GridMode, quint8(255));
    QCOMPARE(colour(v.NameLabel(2)), QColor(128, 128, 128));
    // The position comes from a fresh NameGridLayout for the new outer size; label 2 is labels[1].
    QCOMPARE(v.NameLabel(2)->pos(), ViewGeometry::NameGridLayout(v.frameGeometry().size()).labels[1]);
    // After 4 a resize repeats the ballot layout.
    v.ShowNameGrid(4);
    v.resize(640, 480);
    QTest::qWait(20);
    QCOMPARE(v.GridMode, quint8(4));
    // In the vote layout label 8 stays hidden, and label 1 keeps the ballot prompt after the
    // resize.
    QVERIFY(!v.NameLabel(8)->isVisibleTo(v.Panel_View));
    QCOMPARE(v.NameLabel(1)->text(), QStringLiteral("现在开始表决，请按表决键！ "));
}

void TestView::ballotLayoutHidesLabelsUntilNameGrid()
{
    ViewFixture f;
    AudienceWindow &v = f.view;
    // Four ballot counts: label 4 shows the first (5) and label 7 the last (1).
    f.app->state().BallotCounts = {5, 3, 2, 1};
    v.ShowNameGrid(5);
    QCOMPARE(v.NameLabel(1)->text(), QStringLiteral("表决结果！ "));
    QCOMPARE(v.NameLabel(4)->text(), QStringLiteral("赞成人数: 5"));
    QCOMPARE(v.NameLabel(7)->text(), QStringLiteral("未按键人数: 1"));
    QVERIFY(v.NameLabel(3)->text().startsWith(QStringLiteral("提案: ")));
    // The vote layout hides the first header, and only labels 1 to 7 stay visible.
    QVERIFY(!v.Lab_Hd1->isVisibleTo(v.Panel_View));
    const int h = v.Panel_View->height();
    for (int n = 1; n <= 24; ++n)
        QCOMPARE(v.NameLabel(n)->isVisibleTo(v.Panel_View), n <= 7);
    // The vertical place of a vote line comes from the panel height and the line number alone,
    // through VoteLabelTop.
    QCOMPARE(v.NameLabel(3)->y(), ViewGeometry::VoteLabelTop(h, 3));
    // Modes 6 to 9 leave the first line as it was.
    v.ShowNameGrid(7);
    QCOMPARE(v.NameLabel(1)->text(), QStringLiteral("表决结果！ "));
    // Mode 1 brings back the full grid: all 24 labels and the header are visible again.
    v.ShowNameGrid(1);
    for (int n = 1; n <= 24; ++n)
        QVERIFY(v.NameLabel(n)->isVisibleTo(v.Panel_View));
    QVERIFY(v.Lab_Hd1->isVisibleTo(v.Panel_View));
}

void TestView::headersBySignInMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("refreshing");
    QTest::addColumn<QString>("header");
    // Mode 1 shows the opening prompt only while refreshing; mode 2 without refresh shows the
    // result heading; mode 3 shows the prompt even with refreshing false.
    const QString open = QStringLiteral("现在开始签到，请按签到键！ ");
    const QString result = QStringLiteral("签到结果！  ");
    QTest::newRow("1 without refresh") << 1 << false << result;
    QTest::newRow("1 refreshing") << 1 << true << open;
    QTest::newRow("2 without refresh") << 2 << false << result;
    QTest::newRow("3 always open") << 3 << false << open;
}

void TestView::headersBySignInMode()
{
    QFETCH(int, mode);
    QFETCH(bool, refreshing);
    QFETCH(QString, header);
    ViewFixture f;
    SharedState &st = f.app->state();
    // The three counts fill header 2 in the order expected, signed in, absent.
    st.AutoRefreshSignIn = refreshing;
    st.ExpectedCount = 40;
    st.SignedInCount = 38;
    st.AbsentCount = 2;
    f.view.ShowNameGrid(mode);
    QCOMPARE(f.view.Lab_Hd1->text(), header);
    QCOMPARE(f.view.Lab_Hd2->text(), QStringLiteral("应到人数: 40    实到人数: 38    未到人数: 2  "));
}

void TestView::markNameLabel()
{
    ViewFixture f;
    AudienceWindow &v = f.view;
    // Status 0 greys label 3, status 1 gives the stored screen font colour, and any other status,
    // such as 2, greys it again.
    v.MarkNameLabel(0, 3);
    QCOMPARE(colour(v.NameLabel(3)), QColor(128, 128, 128));
    v.MarkNameLabel(1, 3);
    QCOMPARE(colour(v.NameLabel(3)), stored("ScreenFontColor"));
    v.MarkNameLabel(2, 3); // only 1 means signed in
    QCOMPARE(colour(v.NameLabel(3)), QColor(128, 128, 128));
    // Keeps all 24 colours, so the out-of-range calls below can be shown to change nothing.
    QList<QColor> before;
    for (int n = 1; n <= 24; ++n)
        before.append(colour(v.NameLabel(n)));
    // Label 30 and label 0 lie outside 1 to 24, and both calls must leave every label as it was.
    v.MarkNameLabel(1, 30);
    v.MarkNameLabel(0, 0);
    for (int n = 1; n <= 24; ++n)
        QCOMPARE(colour(v.NameLabel(n)), before[n - 1]);
}

void TestView::listTableFollowsViewSettings()
{
    ViewFixture f(QSize(636, 483));
    // The font size and row height go into ViewFrmSet before the resize, because the resize
    // applies them to the list table.
    WriteIniText(Files::Settings, QStringLiteral("ViewFrmSet"), QStringLiteral("DBGridFontSize"), QStringLiteral("20"));
    WriteIniText(Files::Settings, QStringLiteral("ViewFrmSet"), QStringLiteral("RowHeight"), QStringLiteral("33"));
    f.view.resize(900, 600);
    QTest::qWait(20);
    StringGrid *g = f.view.StringGrid_View;
    const QSize outer = f.view.frameGeometry().size();
    QCOMPARE(g->geometry(), ViewGeometry::ListTableRect(outer));
    // Columns follow the outer width: for 636, 636 / 3 - 3 = 209 for column 0 and 418 for column
    // 2, as listTable_data lists.
    QCOMPARE(g->columnWidth(0), outer.width() / 3 - 3);
    QCOMPARE(g->columnWidth(2), 2 * (outer.width() / 3 - 3));
    QCOMPARE(g->font().pointSize(), 20);
    QCOMPARE(g->verticalHeader()->defaultSectionSize(), 33);
}

void TestView::closeQueryOnlyWhileOpen()
{
    // A plain AppFixture rather than ViewFixture, so the view starts out unshown.
    AppFixture f;
    AudienceWindow &v = f.app->audience();
    f.app->mainWindow().show(); // clears ViewOpen
    QVERIFY(!v.ViewOpen);
    // Closing while ViewOpen is false asks no question.
    v.close();
    QCOMPARE(f.dialogs.count(QStringLiteral("question")), 0);

    v.show();
    QVERIFY(v.ViewOpen);
    // The queued false answers the close question No, so the window stays shown and ViewOpen stays
    // set.
    f.dialogs.answers.enqueue(false);
    v.close();
    QCOMPARE(f.dialogs.count(QStringLiteral("question")), 1);
    QCOMPARE(f.dialogs.shown.last().title, QStringLiteral(" System Message... "));
    QVERIFY(v.isVisible());
    QVERIFY(v.ViewOpen);
    v.close(); // Yes
    // The window hides and ViewOpen clears only once the close goes through.
    QVERIFY(!v.isVisible());
    QVERIFY(!v.ViewOpen);
}

void TestView::sizeStoredOnCloseAndReadOnShow()
{
    ViewFixture f(QSize(636, 483));
    // A size other than the fixture's, so the stored values show that close wrote them.
    f.view.resize(720, 510);
    QTest::qWait(20);
    // The outer size, frame included, is what close stores and what show restores.
    const QSize outer = f.view.frameGeometry().size();
    f.view.close();
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("ScreenWidth")), QString::number(outer.width()));
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("ScreenHeight")), QString::number(outer.height()));
    f.view.show();
    QCOMPARE(f.view.frameGeometry().size(), outer);
}

void TestView::alignmentKeepsBothTexts_data()
{
    // Codes 1 to 3 pick left, centre and right; 0 and 4 must change neither the text, the
    // alignment nor the stored setting.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("alignment"); // 0: unchanged
    QTest::newRow("1 left") << 1 << int(Qt::AlignLeft);
    QTest::newRow("2 centre") << 2 << int(Qt::AlignHCenter);
    QTest::newRow("3 right") << 3 << int(Qt::AlignRight);
    QTest::newRow("0 nothing") << 0 << 0;
    QTest::newRow("4 nothing") << 4 << 0;
}

void TestView::alignmentKeepsBothTexts()
{
    QFETCH(int, code);
    QFETCH(int, alignment);
    ViewFixture f;
    QTextEdit *view = f.view.RichEdit_View;
    QTextEdit *preview = f.app->mainWindow().screenPage().RichEdit_ToViewFrm;
    // Sets a known starting alignment; the stored value is then set to 9, which only an ignored
    // code leaves in place.
    f.view.SetViewAlignment(2);
    setSetting("ScreenTxtAlignment", QStringLiteral("9"));
    view->setPlainText(QStringLiteral("one\ntwo\nthree"));
    preview->setPlainText(QStringLiteral("a\nb"));
    // Centres every paragraph directly, so the starting alignment is known whether or not
    // SetViewAlignment(2) touched the new text.
    AlignAllParagraphs(view, Qt::AlignHCenter);
    AlignAllParagraphs(preview, Qt::AlignHCenter);
    f.view.SetViewAlignment(code);
    QCOMPARE(view->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    QCOMPARE(preview->toPlainText(), QStringLiteral("a\nb"));
    // An ignored code leaves the centring that AlignAllParagraphs gave.
    const Qt::Alignment want = alignment ? Qt::Alignment(alignment) : Qt::AlignHCenter;
    // One call aligns both the view's three paragraphs and the two in the main window's preview.
    QCOMPARE(alignments(view), QList<Qt::Alignment>(3, want));
    QCOMPARE(alignments(preview), QList<Qt::Alignment>(2, want));
    // A valid code is stored as its number; an ignored one leaves the 9 written above.
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("ScreenTxtAlignment")),
             alignment ? QString::number(code) : QStringLiteral("9"));
}

// Aligning again is skipped when nothing would change: one paragraph out of
// line, wherever it is, still gets aligned.
void TestView::alignmentReachesEveryParagraph_data()
{
    QTest::addColumn<QString>("text");
    // The empty-text row uses block 0, since an empty document still has that one block.
    QTest::addColumn<int>("outOfLine"); // block set right first; -1: none
    QTest::newRow("all aligned already") << "one\ntwo\nthree" << -1;
    QTest::newRow("first differs") << "one\ntwo\nthree" << 0;
    QTest::newRow("middle differs") << "one\ntwo\nthree" << 1;
    QTest::newRow("last differs") << "one\ntwo\nthree" << 2;
    QTest::newRow("empty text") << "" << 0;
}

void TestView::alignmentReachesEveryParagraph()
{
    QFETCH(QString, text);
    QFETCH(int, outOfLine);
    // A standalone QTextEdit, so AlignAllParagraphs is checked without any window.
    QTextEdit edit;
    edit.setPlainText(text);
    AlignAllParagraphs(&edit, Qt::AlignHCenter);
    if (outOfLine >= 0) {
        // Merging only the alignment changes the block format without touching the block's text.
        QTextCursor c(edit.document()->findBlockByNumber(outOfLine));
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        c.mergeBlockFormat(right);
    }
    AlignAllParagraphs(&edit, Qt::AlignHCenter);
    // Every block, whatever its position, must be centred again, and the text must be unchanged.
    QCOMPARE(alignments(&edit), QList<Qt::Alignment>(edit.document()->blockCount(), Qt::AlignHCenter));
    QCOMPARE(edit.toPlainText(), text);
}

void TestView::capsLockReturnsToMainWindow_data()
{
    QTest::addColumn<bool>("textLayer");
    QTest::addColumn<bool>("returns");
    QTest::newRow("text layer focused") << true << true;
    QTest::newRow("list table focused") << false << false;
}

void TestView::capsLockReturnsToMainWindow()
{
    QFETCH(bool, textLayer);
    QFETCH(bool, returns);
    ViewFixture f;
    AudienceWindow &v = f.view;
    // The window takes the primary display's full size at offset 50,50, like the "at 50,50" rows
    // of the geometry test, where only the text layer returns.
    const QRect display = QGuiApplication::primaryScreen()->geometry();
    v.setGeometry(QRect(QPoint(50, 50), display.size()));
    QTest::qWait(20);
    // Hidden first, so a return shows up as the main window becoming visible.
    f.app->mainWindow().hide();
    QWidget *target = textLayer ? static_cast<QWidget *>(v.RichEdit_View) : static_cast<QWidget *>(v.StringGrid_View);
    // The list table is shown only when it is the key target; with the text layer focused, the
    // table is hidden.
    v.StringGrid_View->setVisible(!textLayer);
    // An ordinary key comes first and must not bring the main window back.
    QTest::keyClick(target, Qt::Key_A);
    QVERIFY(!f.app->mainWindow().isVisible());
    QTest::keyClick(target, Qt::Key_CapsLock);
    QCOMPARE(f.app->mainWindow().isVisible(), returns);
}

void TestView::layersStackInOrder()
{
    ViewFixture f;
    AudienceWindow &v = f.view;
    // QWidget keeps sibling children in stacking order, lowest first, so sorted indices put the
    // image at the bottom and the OLE container on top.
    const QObjectList children = v.children();
    QList<int> order;
    for (QWidget *w : {static_cast<QWidget *>(v.Image), static_cast<QWidget *>(v.RichEdit_View),
                       static_cast<QWidget *>(v.StringGrid_View), static_cast<QWidget *>(v.Panel_View), v.OleContainer})
        order.append(int(children.indexOf(w)));
    QVERIFY(std::is_sorted(order.begin(), order.end()));
    // Only the image and text layers start visible; the table, panel and container start hidden.
    QVERIFY(v.Image->isVisible());
    QVERIFY(v.RichEdit_View->isVisible());
    QVERIFY(!v.StringGrid_View->isVisible());
    QVERIFY(!v.Panel_View->isVisible());
    QVERIFY(!v.OleContainer->isVisible());
    // The container and the image both fill the whole client rectangle.
    QCOMPARE(v.OleContainer->geometry(), v.rect());
    QCOMPARE(v.Image->geometry(), v.rect());
}

QTEST_MAIN(TestView)
#include "tst_view.moc"
