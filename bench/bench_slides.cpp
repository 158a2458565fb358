// Turning to the next slide on a 1920×1080 slide layer, against two baselines
// measured in the same run: repainting the slide already shown (the cost of one
// frame of drawing) and drawing a page from the PDF without drawing ahead. And
// the time LibreOffice takes to convert a 20-slide deck, off the window thread.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_slides

#include "SlideFiles.h"
#include "screen/SlideConverter.h"
#include "screen/SlideFit.h"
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


double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

class BenchSlides : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextSlide();
    void convertTwentySlides();

private:
    QTemporaryDir m_dir;
};

void BenchSlides::nextSlide()
{
    const QString pdf = m_dir.filePath(QStringLiteral("deck.pdf"));
    writePdf(pdf);
    SlideDeck deck;
    QString error;
    QVERIFY2(deck.load(pdf, &error), qPrintable(error));
    SlideView view(deck, nullptr);
    view.resize(1920, 1080);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QList<double> next, repaint, cold;
    for (int round = 0; round < 3; ++round) {
        deck.setPage(0);
        for (int i = 0; i + 1 < Slides; ++i) {
            // The operator looks at the slide for a while: drawing ahead happens then.
            QTest::qWait(30);
            QElapsedTimer t;
            t.start();
            view.repaint();
            repaint << ms(t);

            t.restart();
            deck.next();
            view.repaint();
            next << ms(t);

            // Without drawing ahead: the page drawn from the PDF, then shown.
            const QRect fit = FitSlide(deck.pageSize(i), view.size());
            t.restart();
            const QImage img = deck.render(i, fit.size());
            view.repaint();
            cold << ms(t);
            QVERIFY(!img.isNull());
        }
    }
    const double n = median(next);
    const double r = median(repaint);
    const double c = median(cold);
    const double worst = *std::max_element(next.begin(), next.end());
    qInfo("next slide at 1920x1080: median %.2f ms, worst %.2f ms (budget 16 ms)", n, worst);
    qInfo("baseline repaint of the shown slide: median %.2f ms; next/repaint = %.2f", r, n / r);
    qInfo("baseline page drawn from the PDF without drawing ahead: median %.2f ms; next/cold = %.2f", c, n / c);
    QVERIFY2(n < 16.0, "the next slide takes longer than one frame");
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
    const double first = ms(t);
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().at(1).toString()));
    SlideDeck deck;
    QString error;
    QVERIFY(deck.load(done.first().at(1).toString(), &error));
    qInfo("converting a %d-slide deck: %.0f ms (%d pages); the window thread ran %d times meanwhile", Slides, first,
          deck.pageCount(), ticks);

    t.restart();
    conv.convert(deckFile);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 5000);
    qInfo("the same deck again, from the cache: %.2f ms", ms(t));
}

QTEST_MAIN(BenchSlides)
#include "bench_slides.moc"
