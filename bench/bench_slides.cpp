// Turning slides on a 1920×1080 slide layer: how long from the key until the
// new page is on screen (wall clock), and the longest the window thread is
// kept busy by slides meanwhile, against drawing one page from the PDF (the
// work one turn takes when nothing is ready). Turns are timed once the pages
// around have been drawn ahead, and right after the deck opens, before any
// drawing ahead could run. And the time LibreOffice takes to convert a
// 20-slide deck, off the window thread.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_slides

#include "BenchKit.h"
#include "SlideFiles.h"
#include "screen/SlideConverter.h"
#include "screen/SlideFit.h"
#include "screen/SlideSketcher.h"
#include "screen/SlideView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int Slides = 20;

// A busy slide: gradient, grid of boxes and text, like a real deck page.
void writePdf(const QString &file)
{
    QPdfWriter w(file);
    w.setPageSize(QPageSize(QSizeF(254, 142.875), QPageSize::Millimeter));
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    for (int i = 1; i <= Slides; ++i) {
        if (i > 1)
            w.newPage();
        QLinearGradient g(0, 0, 720, 405);
        g.setColorAt(0, QColor(10, 30, 90));
        g.setColorAt(1, QColor(60, 120, 200));
        p.fillRect(QRect(0, 0, 720, 405), g);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 36));
        p.drawText(QRect(0, 10, 720, 60), Qt::AlignCenter, QStringLiteral("第 %1 页 年度工作报告").arg(i));
        p.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 14));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c) {
                const QRect box(40 + c * 165, 90 + r * 50, 150, 40);
                p.fillRect(box, QColor(255, 255, 255, 60));
                p.drawText(box, Qt::AlignCenter, QStringLiteral("项目 %1-%2 完成 %3%").arg(r + 1).arg(c + 1).arg((r * 17 + c * 9) % 100));
            }
    }
}

// From the turn until the page is painted: wall time of the whole turn, and
// the longest single pass of the window thread's event loop in it.
struct Turn {
    double wallMs = 0;
    double firstPictureMs = 0; // until any picture of the page, whole or first, is on screen
    double longestBlockMs = 0;    // wall: includes time other processes took the core
    double longestBlockCpuMs = 0; // the window thread's own work
};

} // namespace

class BenchSlides : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SlideSketcher::setProgram(QStringLiteral(SLIDES_HELPER)); }
    void turns();
    void convertTwentySlides();

private:
    QTemporaryDir m_dir;
};

// Runs the event loop until view shows page; per pass, how long it took.
static Turn waitShown(SlideView &view, int page, QElapsedTimer &since)
{
    Turn t;
    QElapsedTimer deadline;
    deadline.start();
    bool pictured = false;
    while (view.shownPage() != page && deadline.elapsed() < 20000) {
        const Bench::Clock pass;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        t.longestBlockMs = std::max(t.longestBlockMs, Bench::ms(pass.wallNs()));
        t.longestBlockCpuMs = std::max(t.longestBlockCpuMs, Bench::ms(pass.cpuNs()));
        if (!pictured && view.pageOnScreen() == page) {
            pictured = true;
            t.firstPictureMs = Bench::ms(since.nsecsElapsed());
        }
        if (view.shownPage() != page)
            QThread::usleep(500); // the other threads' turn; polling faster would take their core
    }
    t.wallMs = Bench::ms(since.nsecsElapsed());
    if (!pictured)
        t.firstPictureMs = t.wallMs;
    return t;
}

void BenchSlides::turns()
{
    const QString pdf = m_dir.filePath(QStringLiteral("deck.pdf"));
    writePdf(pdf);
    SlideDeck deck;
    SlideView view(deck, nullptr);
    view.resize(1920, 1080);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QList<double> ready, early, earlyFirst, blocks, blocksCpu;
    for (int round = 0; round < 3; ++round) {
        // Right after opening: the first turn comes before drawing ahead.
        QString error;
        QVERIFY2(deck.load(pdf, &error), qPrintable(error));
        QElapsedTimer opened;
        opened.start();
        const Turn first = waitShown(view, 0, opened);
        blocks << first.longestBlockMs;
        blocksCpu << first.longestBlockCpuMs;
        QElapsedTimer t;
        t.start();
        deck.next();
        const Turn quick = waitShown(view, 1, t);
        early << quick.wallMs;
        earlyFirst << quick.firstPictureMs;
        blocks << quick.longestBlockMs;
        blocksCpu << quick.longestBlockCpuMs;
        for (int i = 1; i + 1 < Slides; ++i) {
            // The operator looks at the slide for a while: drawing ahead happens then.
            QTest::qWait(250);
            t.restart();
            deck.next();
            const Turn r = waitShown(view, i + 1, t);
            ready << r.wallMs;
            blocks << r.longestBlockMs;
            blocksCpu << r.longestBlockCpuMs;
        }
        // Back through the deck in quick succession: each turn waits at most for its own page.
        for (int i = Slides - 1; i > Slides - 6; --i) {
            t.restart();
            deck.previous();
            const Turn r = waitShown(view, i - 1, t);
            early << r.wallMs;
            earlyFirst << r.firstPictureMs;
            blocks << r.longestBlockMs;
            blocksCpu << r.longestBlockCpuMs;
        }
    }

    // Baselines: one page drawn from the PDF, and one paint of a finished slide.
    QList<double> cold, frame;
    for (int i = 0; i < Slides; ++i) {
        const QRect fit = FitSlide(deck.pageSize(i), view.size());
        QElapsedTimer t;
        t.start();
        const QImage img = deck.render(i, fit.size());
        cold << Bench::ms(t.nsecsElapsed());
        QVERIFY(!img.isNull());
        t.restart();
        view.repaint();
        frame << Bench::ms(t.nsecsElapsed());
    }
    qInfo("turn with the pages around drawn ahead: median %.2f ms, worst %.2f ms", Bench::median(ready),
          Bench::maximum(ready));
    qInfo("turn before drawing ahead (just opened, or quick turns): median %.2f ms, worst %.2f ms",
          Bench::median(early), Bench::maximum(early));
    qInfo("  its first picture on screen: median %.2f ms, worst %.2f ms", Bench::median(earlyFirst),
          Bench::maximum(earlyFirst));
    qInfo("window thread kept busy by slides: longest %.2f ms of its own work (%.2f ms wall); one paint of a "
          "finished slide %.2f ms",
          Bench::maximum(blocksCpu), Bench::maximum(blocks), Bench::median(frame));
    qInfo("one page drawn from the PDF: median %.2f ms", Bench::median(cold));
    Bench::row("slide turn, pages drawn ahead, worst (wall)", Bench::maximum(ready), Bench::median(cold), "ms",
               "<= 16 ms");
    Bench::row("slide turn before drawing ahead, first picture, worst (wall)", Bench::maximum(earlyFirst),
               Bench::median(cold), "ms", "<= 16 ms");
    Bench::row("slide turn before drawing ahead, whole picture, worst (wall)", Bench::maximum(early),
               Bench::median(cold), "ms", "-");
    Bench::row("window thread busy with slides, longest", Bench::maximum(blocksCpu), Bench::median(frame), "ms",
               "<= 4 ms");
    Bench::row("  the same, wall (other processes' time included)", Bench::maximum(blocks), Bench::median(frame), "ms",
               "-");
}

void BenchSlides::convertTwentySlides()
{
    if (SlideConverter::program().isEmpty())
        QSKIP("LibreOffice (package libreoffice-impress-nogui) is not installed");
    SlideConverter::setCacheFolder(m_dir.filePath(QStringLiteral("cache")));
    const QString deckFile = m_dir.filePath(QStringLiteral("deck20.fodp"));
    writeFlatOdp(deckFile, Slides, {QStringLiteral("一、完成情况"), QStringLiteral("二、存在问题"), QStringLiteral("三、下一步计划")});
    SlideConverter conv;
    conv.setTimeLimit(900000);
    QSignalSpy done(&conv, &SlideConverter::finished);
    QSignalSpy failed(&conv, &SlideConverter::failed);

    // The window thread stays free: count how often it runs while converting.
    int ticks = 0;
    QTimer tick;
    tick.setInterval(16);
    connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
    tick.start();
    QElapsedTimer t;
    t.start();
    conv.convert(deckFile);
    QTRY_VERIFY_WITH_TIMEOUT(done.count() + failed.count() == 1, 900000);
    const double first = Bench::ms(t.nsecsElapsed());
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().at(1).toString()));
    SlideDeck deck;
    QString error;
    QVERIFY(deck.load(done.first().at(1).toString(), &error));
    qInfo("converting a %d-slide deck: %.0f ms (%d pages); the window thread ran %d times meanwhile", Slides, first,
          deck.pageCount(), ticks);

    t.restart();
    conv.convert(deckFile);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 5000);
    qInfo("the same deck again, from the cache: %.2f ms", Bench::ms(t.nsecsElapsed()));
}

QTEST_MAIN(BenchSlides)
#include "bench_slides.moc"
