// Slides: a deck converted off the window thread (or a PDF as it is), shown on
// the audience window's slide layer and in the tab's preview, paged by keys and
// buttons, hidden by "Off"; the errors that leave the audience window as it was.
#include "ScreenFixture.h"

#include "SlideFiles.h"
#include "screen/SlideConverter.h"
#include "screen/SlideFit.h"
#include "screen/SlideSketcher.h"
#include "screen/SlideView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>

namespace {

// A PDF of the given number of 16:9 pages, each naming its number.
void writePdf(const QString &file, int pages)
{
    QPdfWriter w(file);
    w.setPageSize(QPageSize(QSizeF(254, 142.875), QPageSize::Millimeter));
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            w.newPage();
        p.fillRect(QRect(0, 0, 720, 405), QColor(20, 40, 120));
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 48));
        p.drawText(QRect(0, 0, 720, 405), Qt::AlignCenter, QStringLiteral("第 %1 页").arg(i));
    }
}


const QList<QColor> Colours{QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 200), QColor(200, 200, 0),
                           QColor(0, 200, 200)};

// Five pages, each all of one of the colours above.
void writeColourPdf(const QString &file)
{
    writeColourPdf(file, Colours);
}

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void writeScript(const QString &file, const QByteArray &body)
{
    writeBytes(file, "#!/bin/sh\n" + body);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A flat presentation of one slide showing the given pictures.
void writeDeckWithPictures(const QString &file, const QStringList &links)
{
    QString frames;
    int x = 1;
    for (const QString &link : links) {
        frames += QStringLiteral("<draw:frame svg:x=\"%1cm\" svg:y=\"1cm\" svg:width=\"5cm\" svg:height=\"3cm\">"
                                 "<draw:image xlink:href=\"%2\" xlink:type=\"simple\" xlink:show=\"embed\""
                                 " xlink:actuate=\"onLoad\"/></draw:frame>")
                      .arg(x)
                      .arg(link.toHtmlEscaped());
        x += 6;
    }
    const QString xml = flatOdpDocument(
        QStringLiteral("<office:presentation><draw:page draw:name=\"s1\" draw:master-page-name=\"Default\">%1"
                       "</draw:page></office:presentation>")
            .arg(frames));
    writeBytes(file, xml.toUtf8());
}

// The sizes of the pictures in a PDF, as "41x29" (poppler-utils).
QStringList pdfPictureSizes(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {QStringLiteral("<pdfimages failed>")};
    QStringList sizes;
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (cells.size() > 4)
            sizes << cells.at(3) + QLatin1Char('x') + cells.at(4);
    }
    return sizes;
}

QString englishText(const char *key)
{
    return ReadIniText(QStringLiteral("English.lng"), QStringLiteral("PagScrn"), QString::fromLatin1(key));
}

// A deck on a view of 640×360 shown on the screen.
struct ShownDeck {
    SlideDeck deck;
    SlideView view{deck, nullptr};
    QString error;
    ShownDeck()
    {
        view.resize(640, 360);
        view.show();
    }
    bool open(const QString &pdf)
    {
        if (!QTest::qWaitForWindowExposed(&view)) {
            error = QStringLiteral("the view was never shown");
            return false;
        }
        return deck.load(pdf, &error);
    }
};

void key(QWidget *w, Qt::Key k)
{
    QTest::keyClick(w, k);
}

// The screen page with a private slide cache and converter settings put back after.
struct SlideFixture : ScreenFixture
{
    QTemporaryDir files;
    QTemporaryDir cache;

    SlideFixture()
    {
        SlideConverter::setCacheFolder(cache.path());
        // LibreOffice is slow to start on a loaded machine.
        page().slideConverter().setTimeLimit(600000);
    }
    ~SlideFixture()
    {
        SlideConverter::setCacheFolder(QString());
        SlideConverter::setProgram(QString());
    }
    QString path(const QString &name) const { return files.filePath(name); }

    // "PPT On" with this file chosen; waits until the converter has answered.
    void open(const QString &file, int waitMs = 600000)
    {
        dialogs.files.enqueue(file);
        QSignalSpy done(&page().slideConverter(), &SlideConverter::finished);
        QSignalSpy failed(&page().slideConverter(), &SlideConverter::failed);
        page().suiBtn_ppt->click();
        QVERIFY(page().ProgressBar_Slides->isVisibleTo(&page()));
        QVERIFY(!page().suiBtn_ppt->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(done.count() + failed.count() == 1, waitMs);
        QVERIFY(!page().ProgressBar_Slides->isVisibleTo(&page()));
        QVERIFY(page().suiBtn_ppt->isEnabled());
    }
};

} // namespace

class TestSlides : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The program finds its helper beside itself; a test names the one built.
    void init() { SlideSketcher::setProgram(QStringLiteral(SLIDES_HELPER)); }
    void fit_data();
    void fit();
    void fileKind_data();
    void fileKind();
    void cacheNameFollowsPathSizeAndTime();
    void pdfShownPagedAndHidden();
    void slideFitsTheLayer();
    void turnShowsItsOwnPage_data();
    void turnShowsItsOwnPage();
    void helperDrawsFirstPictures();
    void helperSketchesThePagesAround_data();
    void helperSketchesThePagesAround();
    void brokenHelperLeavesFirstPicturesToTheProgram_data();
    void brokenHelperLeavesFirstPicturesToTheProgram();
    void corruptFileLeavesAudienceWindow();
    void missingLibreOffice();
    void timeLimitStopsTheConverter();
    void presentationConvertedAndCached();
    void damagedPresentationGivesErrorBox();
    void slideTextFillsItsPlaces();
    void noSandboxNoConversion();
    void converterWordsGoToTheLog();
    void deckSeesNothingBeyondItsFolder();
};

void TestSlides::fit_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("16:9 on 16:9") << QSizeF(720, 405) << QSize(1920, 1080) << QRect(0, 0, 1920, 1080);
    QTest::newRow("4:3 on 16:9: bars left and right") << QSizeF(720, 540) << QSize(1920, 1080)
                                                      << QRect(240, 0, 1440, 1080);
    QTest::newRow("16:9 on 4:3: bars above and below") << QSizeF(720, 405) << QSize(1024, 768)
                                                       << QRect(0, 96, 1024, 576);
    QTest::newRow("portrait page") << QSizeF(595, 842) << QSize(800, 600) << QRect(188, 0, 424, 600);
    QTest::newRow("tiny box") << QSizeF(720, 405) << QSize(1, 1) << QRect(0, 0, 1, 1);
    QTest::newRow("empty box") << QSizeF(720, 405) << QSize(0, 600) << QRect();
    QTest::newRow("empty page") << QSizeF(0, 0) << QSize(800, 600) << QRect();
}

void TestSlides::fit()
{
    QFETCH(QSizeF, page);
    QFETCH(QSize, box);
    QFETCH(QRect, expected);
    QCOMPARE(FitSlide(page, box), expected);
}

void TestSlides::fileKind_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("filter");
    QTest::newRow("pdf") << "/a/deck.PDF" << int(SlideFileKind::Pdf) << "";
    QTest::newRow("ppt") << "/a/deck.ppt" << int(SlideFileKind::Presentation) << "MS PowerPoint 97";
    QTest::newRow("pptx") << "/a/Deck.PPTX" << int(SlideFileKind::Presentation) << "Impress MS PowerPoint 2007 XML";
    QTest::newRow("odp") << "/a/deck.odp" << int(SlideFileKind::Presentation) << "impress8";
    QTest::newRow("flat odp") << "/a/deck.fodp" << int(SlideFileKind::Presentation)
                              << "OpenDocument Presentation Flat XML";
    QTest::newRow("text") << "/a/deck.txt" << int(SlideFileKind::Unknown) << "";
    QTest::newRow("no suffix") << "/a/deck" << int(SlideFileKind::Unknown) << "";
}

void TestSlides::fileKind()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QString, filter);
    QCOMPARE(int(SlideFileKindOf(file)), kind);
    QCOMPARE(SlideImportFilter(file), filter);
}

void TestSlides::cacheNameFollowsPathSizeAndTime()
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1700000000000);
    const QString base = SlideCacheName(QStringLiteral("/d/a.pptx"), 1000, t);
    QCOMPARE(SlideCacheName(QStringLiteral("/d/a.pptx"), 1000, t), base);
    QVERIFY(base.endsWith(QLatin1String(".pdf")));
    QVERIFY(SlideCacheName(QStringLiteral("/d/b.pptx"), 1000, t) != base);
    QVERIFY(SlideCacheName(QStringLiteral("/d/a.pptx"), 1001, t) != base);
    QVERIFY(SlideCacheName(QStringLiteral("/d/a.pptx"), 1000, t.addMSecs(1)) != base);
    // Path and size are kept apart: "/d/a1" + 0 is not "/d/a" + 10.
    QVERIFY(SlideCacheName(QStringLiteral("/d/a1"), 0, t) != SlideCacheName(QStringLiteral("/d/a"), 10, t));
}

void TestSlides::pdfShownPagedAndHidden()
{
    SlideFixture f;
    ScreenPage &p = f.page();
    // The PDF path needs no converter at all.
    SlideConverter::setProgram(f.path(QStringLiteral("no-soffice")));
    writePdf(f.path(QStringLiteral("deck.pdf")), 3);
    f.view().show();
    // Page buttons are usable only while a deck is shown.
    QVERIFY(!p.suiBtn_ppt_next->isEnabled());
    QVERIFY(!p.suiBtn_ppt_prev->isEnabled());
    f.open(f.path(QStringLiteral("deck.pdf")));
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 0);
    QVERIFY(p.suiBtn_ppt_next->isEnabled());
    QVERIFY(p.suiBtn_ppt_prev->isEnabled());
    QCOMPARE(f.dialogs.shown.first().kind, QStringLiteral("open"));
    QVERIFY(f.view().OleContainer->isVisible());
    QVERIFY(p.OleContainer->isVisibleTo(&p));
    QCOMPARE(p.slides().pageCount(), 3);
    QCOMPARE(p.slides().page(), 0);

    // Keys on the audience window and on the preview move the same deck.
    SlideView *screen = p.screenSlides();
    SlideView *preview = p.previewSlides();
    key(screen, Qt::Key_PageDown);
    QCOMPARE(p.slides().page(), 1);
    key(preview, Qt::Key_Space);
    QCOMPARE(p.slides().page(), 2);
    key(screen, Qt::Key_Right); // past the end: stays on the last slide
    QCOMPARE(p.slides().page(), 2);
    key(preview, Qt::Key_PageUp);
    QCOMPARE(p.slides().page(), 1);
    key(screen, Qt::Key_Left);
    QCOMPARE(p.slides().page(), 0);
    key(screen, Qt::Key_Up); // before the start: stays on the first
    QCOMPARE(p.slides().page(), 0);
    key(preview, Qt::Key_Down);
    QCOMPARE(p.slides().page(), 1);
    key(screen, Qt::Key_End);
    QCOMPARE(p.slides().page(), 2);
    key(screen, Qt::Key_Home);
    QCOMPARE(p.slides().page(), 0);
    p.suiBtn_ppt_next->click();
    p.suiBtn_ppt_next->click();
    QCOMPARE(p.slides().page(), 2);
    p.suiBtn_ppt_prev->click();
    QCOMPARE(p.slides().page(), 1);
    // Other keys are left to the window.
    key(screen, Qt::Key_A);
    QCOMPARE(p.slides().page(), 1);

    p.suiBtn_ppt_off->click();
    QVERIFY(!f.view().OleContainer->isVisible());
    QVERIFY(!p.OleContainer->isVisibleTo(&p));
    QVERIFY(!p.slides().isLoaded());
    QVERIFY(!p.suiBtn_ppt_next->isEnabled());
    QVERIFY(!p.suiBtn_ppt_prev->isEnabled());
    // Buttons without a deck do nothing.
    p.suiBtn_ppt_next->click();
    QCOMPARE(p.slides().page(), 0);
}

void TestSlides::slideFitsTheLayer()
{
    SlideFixture f;
    writePdf(f.path(QStringLiteral("deck.pdf")), 2);
    f.view().show();
    f.view().resize(1024, 768);
    f.open(f.path(QStringLiteral("deck.pdf")));
    SlideView *screen = f.page().screenSlides();
    QCOMPARE(screen->size(), QSize(1024, 768));
    const QImage img = screen->slideImage(0);
    QCOMPARE(img.size(), QSize(1024, 576));
    // The page's own colour, not the black around it.
    QCOMPARE(QColor(img.pixel(5, 5)), QColor(20, 40, 120));
    QTRY_COMPARE_WITH_TIMEOUT(screen->shownPage(), 0, 60000);
    const QImage shot = screen->grab().toImage();
    QCOMPARE(QColor(shot.pixel(512, 20)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(5, 120)), QColor(20, 40, 120));

    // A page that paints nothing is white paper, not black.
    {
        QPdfWriter blank(f.path(QStringLiteral("blank.pdf")));
        QPainter painter(&blank);
        painter.drawText(QPointF(100, 100), QStringLiteral("x"));
    }
    f.open(f.path(QStringLiteral("blank.pdf")));
    QCOMPARE(QColor(screen->slideImage(0).pixel(3, 3)), QColor(Qt::white));
}

// Pages are drawn on their own thread: whatever the order of turns and
// drawings, the picture that stays on screen is the deck's current page.
void TestSlides::turnShowsItsOwnPage_data()
{
    QTest::addColumn<QList<int>>("turns"); // +1 next, -1 previous, 0 wait until shown
    QTest::addColumn<bool>("helper");      // first pictures from the slide helper
    const std::pair<const char *, QList<int>> orders[] = {{"one turn after drawing ahead", {0, 1, 0}},
                                                          {"turn before drawing ahead", {1, 0}},
                                                          {"quick turns", {1, 1, 1, -1, 1, 1}},
                                                          {"there and back", {0, 1, 1, 0, -1, -1}}};
    for (const auto &[name, turns] : orders) {
        QTest::addRow("%s, with the helper", name) << turns << true;
        QTest::addRow("%s, without", name) << turns << false;
    }
}

void TestSlides::turnShowsItsOwnPage()
{
    QFETCH(QList<int>, turns);
    QFETCH(bool, helper);
    // Without one beside the test, the drawing thread draws the first pictures too.
    SlideSketcher::setProgram(helper ? QStringLiteral(SLIDES_HELPER) : QString());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("colours.pdf"));
    writeColourPdf(pdf);
    ShownDeck shownDeck;
    SlideDeck &deck = shownDeck.deck;
    SlideView &view = shownDeck.view;
    QSignalSpy shown(&view, &SlideView::pageShown);
    QVERIFY2(shownDeck.open(pdf), qPrintable(shownDeck.error));
    for (int t : turns) {
        if (t == 0)
            QTRY_COMPARE_WITH_TIMEOUT(view.shownPage(), deck.page(), 60000);
        else
            deck.setPage(deck.page() + t);
    }
    QTRY_COMPARE_WITH_TIMEOUT(view.shownPage(), deck.page(), 60000);
    QCOMPARE(shown.last().at(0).toInt(), deck.page());
    // A first picture of a page passed by is never left on screen.
    QCOMPARE(view.pageOnScreen(), deck.page());
    const QImage shot = view.grab().toImage();
    QCOMPARE(QColor(shot.pixel(320, 180)), Colours[deck.page()]);
    QCOMPARE(deck.sketcher() != nullptr, helper);
}

void TestSlides::helperDrawsFirstPictures()
{
    SlideSketcher::setProgram(QStringLiteral(SLIDES_HELPER));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("colours.pdf"));
    writeColourPdf(pdf);
    SlideSketcher sketcher;
    QSignalSpy drawn(&sketcher, &SlideSketcher::drawn);
    sketcher.open(1, pdf);
    // The second wish is replaced by the third while the first is drawn; a
    // page the deck does not have is not drawn and holds up nobody.
    for (int page : {0, 1, 2})
        QVERIFY(sketcher.want(7, 1, pdf, page, QSize(96, 54)));
    QTRY_COMPARE_WITH_TIMEOUT(drawn.count(), 2, 60000);
    QVERIFY(sketcher.want(7, 1, pdf, 9, QSize(96, 54)));
    QVERIFY(sketcher.want(8, 1, pdf, 4, QSize(64, 36)));
    QTRY_COMPARE_WITH_TIMEOUT(drawn.count(), 3, 60000);
    QTest::qWait(100);
    QCOMPARE(drawn.count(), 3);
    const QList<int> pages{0, 2, 4};
    const QList<QSize> sizes{QSize(96, 54), QSize(96, 54), QSize(64, 36)};
    for (int i = 0; i < drawn.count(); ++i) {
        const QList<QVariant> &args = drawn.at(i);
        QCOMPARE(args.at(0).value<quintptr>(), quintptr(i < 2 ? 7 : 8));
        QCOMPARE(args.at(2).toInt(), pages.at(i));
        const QImage picture = args.at(4).value<QImage>();
        QCOMPARE(picture.size(), sizes.at(i));
        QCOMPARE(QColor(picture.pixel(picture.width() / 2, picture.height() / 2)), Colours[pages.at(i)]);
    }
}

// While a slide is looked at, the helper draws small pictures of the pages
// around, so a jump past the pages drawn ahead shows the new page at once;
// the pictures kept follow the page.
void TestSlides::helperSketchesThePagesAround_data()
{
    QTest::addColumn<bool>("helper");
    QTest::newRow("with the helper") << true;
    QTest::newRow("without") << false;
}

void TestSlides::helperSketchesThePagesAround()
{
    QFETCH(bool, helper);
    SlideSketcher::setProgram(helper ? QStringLiteral(SLIDES_HELPER) : QString());
    QList<QColor> colours;
    for (int i = 0; i < 12; ++i)
        colours << QColor::fromHsv(i * 30, 255, 200).toRgb();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wheel.pdf"));
    writeColourPdf(pdf, colours);
    ShownDeck shownDeck;
    SlideDeck &deck = shownDeck.deck;
    SlideView &view = shownDeck.view;
    QVERIFY2(shownDeck.open(pdf), qPrintable(shownDeck.error));
    QTRY_COMPARE_WITH_TIMEOUT(view.shownPage(), 0, 60000);
    if (helper) {
        // Pages 0-2 may be drawn whole first; those further on only as sketches.
        QTRY_VERIFY_WITH_TIMEOUT(view.sketchedPages().contains(6), 60000);
        QVERIFY(view.sketchedPages().contains(3));
        QVERIFY(!view.sketchedPages().contains(7));
    } else {
        // Only a page turned to gets one, from the drawing thread.
        QTest::qWait(300);
        QVERIFY(!view.sketchedPages().contains(3));
    }

    // Painted before any picture drawn for the turn can arrive.
    deck.setPage(6);
    view.repaint();
    QCOMPARE(view.pageOnScreen() == 6, helper);
    if (helper)
        QCOMPARE(QColor(view.grab().toImage().pixel(320, 180)), colours[6]);

    deck.setPage(11);
    for (int page : view.sketchedPages())
        QVERIFY2(page >= 5, qPrintable(QString::number(page)));
    QTRY_COMPARE_WITH_TIMEOUT(view.shownPage(), 11, 60000);
    QCOMPARE(QColor(view.grab().toImage().pixel(320, 180)), colours[11]);
}

void TestSlides::brokenHelperLeavesFirstPicturesToTheProgram_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: no helper at the named place
    QTest::newRow("not there") << QByteArray();
    QTest::newRow("ends at once") << QByteArray("exit 3\n");
    QTest::newRow("never answers") << QByteArray("exec cat >/dev/null\n");
    QTest::newRow("writes text") << QByteArray("echo 'Segmentation fault, core dumped, please retry'\ncat >/dev/null\n");
    // A picture's header of the right kind, for a page nobody asked for.
    QTest::newRow("a picture nobody asked for")
        << QByteArray("printf 'SLRP\\000\\000\\000\\000\\000\\000\\000\\000c\\000\\000\\000"
                      "\\001\\000\\000\\000\\001\\000\\000\\000\\004\\000\\000\\000abcd'\n"
                      "cat >/dev/null\n");
}

void TestSlides::brokenHelperLeavesFirstPicturesToTheProgram()
{
    QFETCH(QByteArray, script);
    QTemporaryDir dir;
    const QString helper = dir.filePath(QStringLiteral("tessaro-slides"));
    if (!script.isEmpty()) {
        writeScript(helper, script);
        QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    SlideSketcher::setProgram(helper);
    const QString pdf = dir.filePath(QStringLiteral("colours.pdf"));
    writeColourPdf(pdf);
    {
        SlideSketcher sketcher;
        sketcher.setTimeLimit(300);
        QSignalSpy drawn(&sketcher, &SlideSketcher::drawn);
        // Started again for each wish after it ends, until it has failed too often.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (!sketcher.want(1, 1, pdf, 0, QSize(96, 54)))
                    return true;
                QTest::qWait(50);
                return false;
            }(),
            60000);
        QVERIFY(!sketcher.usable());
        QCOMPARE(drawn.count(), 0);
    }
    // A deck with such a helper still shows every page turned to.
    ShownDeck shownDeck;
    SlideDeck &deck = shownDeck.deck;
    SlideView &view = shownDeck.view;
    QVERIFY2(shownDeck.open(pdf), qPrintable(shownDeck.error));
    for (int page : {1, 2, 3, 4, 3}) {
        deck.setPage(page);
        QTRY_COMPARE_WITH_TIMEOUT(view.shownPage(), page, 60000);
        QCOMPARE(QColor(view.grab().toImage().pixel(320, 180)), Colours[page]);
    }
}

void TestSlides::corruptFileLeavesAudienceWindow()
{
    SlideFixture f;
    ScreenPage &p = f.page();
    writePdf(f.path(QStringLiteral("good.pdf")), 3);
    writeBytes(f.path(QStringLiteral("bad.pdf")), QByteArray("%PDF-1.4\nthis is no pdf at all\n%%EOF\n"));
    f.view().show();

    // Nothing shown yet: the slide layer stays hidden.
    f.open(f.path(QStringLiteral("bad.pdf")));
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).first().contains(QLatin1String("bad.pdf")));
    QVERIFY(!f.view().OleContainer->isVisible());
    QVERIFY(p.OleContainer->isVisibleTo(&p));

    // A deck on show stays on show, on its slide.
    f.open(f.path(QStringLiteral("good.pdf")));
    p.suiBtn_ppt_next->click();
    f.open(f.path(QStringLiteral("bad.pdf")));
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 2);
    QVERIFY(f.view().OleContainer->isVisible());
    QVERIFY(p.slides().fileName().endsWith(QLatin1String("good.pdf")));
    QCOMPARE(p.slides().page(), 1);

    // A file that is gone.
    f.open(f.path(QStringLiteral("gone.pptx")));
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 3);
    QCOMPARE(p.slides().page(), 1);

    // A cancelled file dialog changes nothing.
    f.dialogs.files.enqueue(QString());
    p.suiBtn_ppt->click();
    QVERIFY(!p.ProgressBar_Slides->isVisibleTo(&p));
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 3);
}

void TestSlides::missingLibreOffice()
{
    SlideFixture f;
    SlideConverter::setProgram(f.path(QStringLiteral("no-soffice")));
    writeFlatOdp(f.path(QStringLiteral("deck.fodp")), 2);
    writeBytes(f.path(QStringLiteral("deck.pptx")), QByteArray("PK"));
    f.view().RichEdit_View->setPlainText(QStringLiteral("会议进行中"));
    for (const char *name : {"deck.pptx", "deck.fodp"}) {
        f.dialogs.clear();
        f.open(f.path(QString::fromLatin1(name)));
        QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
        QVERIFY2(f.dialogs.texts(QStringLiteral("error")).first().contains(SlideConverter::packageName()),
                 qPrintable(f.dialogs.texts(QStringLiteral("error")).first()));
        QVERIFY(!f.view().OleContainer->isVisible());
        QCOMPARE(f.view().RichEdit_View->toPlainText(), QStringLiteral("会议进行中"));
    }
    // PDF still works.
    writePdf(f.path(QStringLiteral("deck.pdf")), 2);
    f.open(f.path(QStringLiteral("deck.pdf")));
    QCOMPARE(f.page().slides().pageCount(), 2);
}

void TestSlides::timeLimitStopsTheConverter()
{
    SlideFixture f;
    // A converter that never ends.
    const QString hang = f.path(QStringLiteral("hang.sh"));
    writeBytes(hang, QByteArray("#!/bin/sh\nsleep 60 &\nwait\n"));
    QFile::setPermissions(hang, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SlideConverter::setProgram(hang);
    f.page().slideConverter().setTimeLimit(300);
    writeFlatOdp(f.path(QStringLiteral("deck.fodp")), 2);
    QElapsedTimer t;
    t.start();
    f.open(f.path(QStringLiteral("deck.fodp")), 20000);
    QVERIFY(t.elapsed() < 15000);
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
    QVERIFY(!f.page().slideConverter().busy());
    QVERIFY(!f.view().OleContainer->isVisible());
}

void TestSlides::presentationConvertedAndCached()
{
    if (SlideConverter::program().isEmpty())
        QSKIP("LibreOffice (package libreoffice-impress-nogui) is not installed");
    SlideFixture f;
    ScreenPage &p = f.page();
    writeFlatOdp(f.path(QStringLiteral("deck.fodp")), 3);
    f.view().show();
    f.open(f.path(QStringLiteral("deck.fodp")));
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
    QVERIFY(f.view().OleContainer->isVisible());
    QCOMPARE(p.slides().pageCount(), 3);
    key(p.screenSlides(), Qt::Key_PageDown);
    QCOMPARE(p.slides().page(), 1);
    p.suiBtn_ppt_off->click();
    QVERIFY(!f.view().OleContainer->isVisible());

    // The same deck again comes from the cache: no converter runs.
    f.dialogs.files.enqueue(f.path(QStringLiteral("deck.fodp")));
    QSignalSpy done(&p.slideConverter(), &SlideConverter::finished);
    p.suiBtn_ppt->click();
    QVERIFY(!p.slideConverter().busy());
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 1000);
    QCOMPARE(p.slides().pageCount(), 3);
    QVERIFY(f.view().OleContainer->isVisible());

    // A damaged deck in the cache is dropped, so the next try converts afresh.
    const QStringList cached = QDir(f.cache.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(cached.size(), 1);
    writeBytes(f.cache.filePath(cached.first()), QByteArray("%PDF-1.4\ngarbage\n"));
    f.open(f.path(QStringLiteral("deck.fodp")));
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
    QVERIFY(!QFile::exists(f.cache.filePath(cached.first())));
}

void TestSlides::damagedPresentationGivesErrorBox()
{
    if (SlideConverter::program().isEmpty())
        QSKIP("LibreOffice (package libreoffice-impress-nogui) is not installed");
    SlideFixture f;
    writeBytes(f.path(QStringLiteral("broken.pptx")), QByteArray("this is not a presentation \x01\x02\x03", 30).repeated(50));
    f.view().RichEdit_View->setPlainText(QStringLiteral("会议进行中"));
    f.view().show();
    f.open(f.path(QStringLiteral("broken.pptx")));
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
    QVERIFY(!f.view().OleContainer->isVisible());
    QCOMPARE(f.view().RichEdit_View->toPlainText(), QStringLiteral("会议进行中"));
    QVERIFY(f.page().OleContainer->isVisibleTo(&f.page()));
}

void TestSlides::slideTextFillsItsPlaces()
{
    TestData data;
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), QStringLiteral("English.lng"));
    QCOMPARE(SlideText("MsgSlideNeedOffice", QStringLiteral("x"), {QStringLiteral("/d/100%2.pptx"), QStringLiteral("pkg")}),
             QStringLiteral("Showing /d/100%2.pptx needs LibreOffice: please install the package pkg."));
    // Built-in text where the language file has none; an argument without a place goes last.
    QCOMPARE(SlideText("NoSuchKey", QStringLiteral("无法读取"), {QStringLiteral("/d/a.ppt")}),
             QStringLiteral("无法读取 /d/a.ppt"));
}

// Without a sandbox no deck is converted: the operator is told what to
// install, and the audience window stays as it was.
void TestSlides::noSandboxNoConversion()
{
    SlideFixture f;
    f.setSetting("MenuFileName", QStringLiteral("English.lng"));
    writeFlatOdp(f.path(QStringLiteral("deck.fodp")), 2);
    f.view().RichEdit_View->setPlainText(QStringLiteral("会议进行中"));
    // The converter must never run outside it.
    const QString marker = f.path(QStringLiteral("converter-ran"));
    writeScript(f.path(QStringLiteral("soffice")), "touch '" + QFile::encodeName(marker) + "'\n");
    SlideConverter::setProgram(f.path(QStringLiteral("soffice")));

    SlideConverter::setSandboxProgram(f.path(QStringLiteral("no-bwrap")));
    f.open(f.path(QStringLiteral("deck.fodp")));
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")),
             QStringList{englishText("MsgSlideNeedSandbox")
                             .replace(QStringLiteral("%1"), f.path(QStringLiteral("deck.fodp")))
                             .replace(QStringLiteral("%2"), SlideConverter::sandboxPackageName())});

    // A sandbox that cannot be made: its own words go to the log, ours to the operator.
    writeScript(f.path(QStringLiteral("bwrap")),
                "echo 'bwrap: setting up uid map: Permission denied' >&2\nexit 1\n");
    SlideConverter::setSandboxProgram(f.path(QStringLiteral("bwrap")));
    f.dialogs.clear();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("uid map: Permission denied")));
    f.open(f.path(QStringLiteral("deck.fodp")));
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")),
             QStringList{englishText("MsgSlideSandboxFailed").replace(QStringLiteral("%1"), f.path(QStringLiteral("deck.fodp")))});
    QVERIFY(!QFileInfo::exists(marker));
    QVERIFY(!f.view().OleContainer->isVisible());
    QCOMPARE(f.view().RichEdit_View->toPlainText(), QStringLiteral("会议进行中"));
    SlideConverter::setSandboxProgram(QString());
}

// LibreOffice's own English lines are not the operator's message.
void TestSlides::converterWordsGoToTheLog()
{
    if (SlideConverter::sandboxProgram().isEmpty())
        QSKIP("bubblewrap (package bubblewrap) is not installed");
    SlideFixture f;
    f.setSetting("MenuFileName", QStringLiteral("English.lng"));
    writeFlatOdp(f.path(QStringLiteral("deck.fodp")), 2);
    writeScript(f.path(QStringLiteral("soffice")), "echo 'Error: source file could not be loaded'\nexit 0\n");
    SlideConverter::setProgram(f.path(QStringLiteral("soffice")));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("source file could not be loaded")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("source file could not be loaded")));
    f.open(f.path(QStringLiteral("deck.fodp")));
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")),
             QStringList{englishText("MsgSlideConvertFailed").replace(QStringLiteral("%1"), f.path(QStringLiteral("deck.fodp")))});
}

// A deck that links a picture on the network and files outside its folder:
// the office reaches neither, while a picture beside the deck is shown.
void TestSlides::deckSeesNothingBeyondItsFolder()
{
    if (SlideConverter::program().isEmpty())
        QSKIP("LibreOffice (package libreoffice-impress-nogui) is not installed");
    if (SlideConverter::sandboxProgram().isEmpty())
        QSKIP("bubblewrap (package bubblewrap) is not installed");
    SlideFixture f;
    QTcpServer web;
    QVERIFY(web.listen(QHostAddress::LocalHost));
    int requests = 0;
    QObject::connect(&web, &QTcpServer::newConnection, &web, [&] {
        while (QTcpSocket *s = web.nextPendingConnection()) {
            ++requests;
            s->abort();
            s->deleteLater();
        }
    });
    QDir(f.files.path()).mkpath(QStringLiteral("deck"));
    QDir(f.files.path()).mkpath(QStringLiteral("outside"));
    QImage inside(41, 29, QImage::Format_RGB32);
    inside.fill(Qt::red);
    QVERIFY(inside.save(f.path(QStringLiteral("deck/inside.png"))));
    QImage secret(37, 23, QImage::Format_RGB32);
    secret.fill(Qt::blue);
    QVERIFY(secret.save(f.path(QStringLiteral("outside/secret.png"))));
    const QString deck = f.path(QStringLiteral("deck/talk.fodp"));
    writeDeckWithPictures(deck, {QStringLiteral("inside.png"),
                                 QUrl::fromLocalFile(f.path(QStringLiteral("outside/secret.png"))).toString(),
                                 QStringLiteral("../outside/secret.png"),
                                 QStringLiteral("http://127.0.0.1:%1/web.png").arg(web.serverPort())});
    f.view().show();
    f.open(deck);
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")), QStringList());
    QVERIFY(f.view().OleContainer->isVisible());
    const QStringList cached = QDir(f.cache.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(cached.size(), 1);
    QCOMPARE(pdfPictureSizes(f.cache.filePath(cached.first())), QStringList{QStringLiteral("41x29")});
    QCOMPARE(requests, 0);
}

QTEST_MAIN(TestSlides)
#include "tst_slides.moc"
