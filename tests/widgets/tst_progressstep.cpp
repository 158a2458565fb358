// A progress step painted during a reply paints the bar once, with its new
// value; an unpainted one waits for the window's next paint.
#include "widgets/Controls.h"

#include <QApplication>
#include <QEvent>
#include <QProgressBar>
#include <QTest>

namespace {

// Counts the paint events that reach the bar it is installed on and records the bar's value at the
// latest one.
class PaintCount final : public QObject
{
public:
    int paints = 0;
    int lastValue = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // watched is cast without a check, so install this filter only on a QProgressBar.
            lastValue = static_cast<QProgressBar *>(watched)->value();
        }
        // Returning false lets the bar paint as usual; the filter only observes.
        return false;
    }
};

} // namespace

class TestProgressStep final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paintsPerStep_data();
    void paintsPerStep();
    void flatBarShowsItsPart_data();
    void flatBarShowsItsPart();
};

void TestProgressStep::paintsPerStep_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("paint");
    QTest::addColumn<int>("paintsAtOnce");
    // paintsAtOnce is the number of paints expected inside setProgressStep itself, before control
    // returns to the event loop.
    QTest::newRow("painted step") << 30 << 45 << true << 1;
    // Even a step that leaves the value unchanged paints once when asked to.
    QTest::newRow("painted step to the same value") << 60 << 60 << true << 1;
    QTest::newRow("painted step back to nothing") << 60 << 0 << true << 1;
    QTest::newRow("unpainted step") << 30 << 45 << false << 0;
    QTest::newRow("unpainted step back to nothing") << 60 << 0 << false << 0;
}

void TestProgressStep::paintsPerStep()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, paint);
    QFETCH(int, paintsAtOnce);
    QProgressBar bar;
    bar.resize(600, 24);
    bar.setValue(from);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Paints left over from showing are delivered before the filter is installed, so only the
    // step's own paints are counted.
    QCoreApplication::processEvents();
    PaintCount count;
    bar.installEventFilter(&count);
    setProgressStep(&bar, to, paint);
    QCOMPARE(count.paints, paintsAtOnce);
    QCOMPARE(bar.value(), to);
    if (paint)
        QCOMPARE(count.lastValue, to);
    // Whatever the step, the window's next paint shows the new value.
    bar.update();
    // QTRY_VERIFY spins the event loop until the queued update paints, which shows that an
    // unpainted step still appears at the next paint.
    QTRY_VERIFY(count.paints > paintsAtOnce);
    QCOMPARE(count.lastValue, to);
}

void TestProgressStep::flatBarShowsItsPart_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<double>("filled"); // share of the bar, from its start
    QTest::newRow("nothing") << 0 << false << Qt::LeftToRight << 0.0;
    QTest::newRow("a quarter") << 15 << false << Qt::LeftToRight << 0.25;
    QTest::newRow("three quarters") << 45 << false << Qt::LeftToRight << 0.75;
    QTest::newRow("all") << 60 << false << Qt::LeftToRight << 1.0;
    QTest::newRow("a quarter, running backwards") << 15 << true << Qt::LeftToRight << 0.25;
    QTest::newRow("a quarter, right to left") << 15 << false << Qt::RightToLeft << 0.25;
}

void TestProgressStep::flatBarShowsItsPart()
{
    QFETCH(int, value);
    QFETCH(bool, inverted);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(double, filled);
    QProgressBar bar;
    bar.setRange(0, 60);
    bar.setTextVisible(false);
    bar.setInvertedAppearance(inverted);
    bar.setLayoutDirection(direction);
    DrawStepsFlat(&bar);
    // A width of 402 leaves x from 1 to 400 inside the frame, the range the loop below samples at
    // the middle row, y = 10 of 20.
    bar.resize(402, 20);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    setProgressStep(&bar, value, true);
    const QImage shot = bar.grab().toImage();
    const QColor done = bar.palette().color(QPalette::Highlight);
    const QColor open = bar.palette().color(QPalette::Base);
    // The fill starts at the right when exactly one of inverted appearance and right-to-left
    // layout holds; when both hold they cancel out.
    const bool fromRight = inverted != (direction == Qt::RightToLeft);
    // Inside the frame, 400 pixels: the filled part first, from the bar's start.
    for (int i = 0; i < 400; i += 7) {
        // From the right, step i samples x = 400 - i, so i = 0 is the rightmost inner pixel; from
        // the left the sample is x = 1 + i.
        const int x = fromRight ? 400 - i : 1 + i;
        // For a quarter, filled * 400 = 100, so samples i = 0, 7, ..., 98 expect Highlight and
        // samples from i = 105 on expect Base.
        const QColor expected = i < int(filled * 400) ? done : open;
        QCOMPARE(QColor(shot.pixel(x, 10)), expected);
    }
}

QTEST_MAIN(TestProgressStep)
#include "tst_progressstep.moc"
