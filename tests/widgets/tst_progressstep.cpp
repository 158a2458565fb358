// A progress step painted during a reply paints the bar once, with its new
// value; an unpainted one waits for the window's next paint.
#include "widgets/Controls.h"

#include <QApplication>
#include <QEvent>
#include <QProgressBar>
#include <QTest>

namespace {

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
            lastValue = static_cast<QProgressBar *>(watched)->value();
        }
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
};

void TestProgressStep::paintsPerStep_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("paint");
    QTest::addColumn<int>("paintsAtOnce");
    QTest::newRow("painted step") << 30 << 45 << true << 1;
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
    QTRY_VERIFY(count.paints > paintsAtOnce);
    QCOMPARE(count.lastValue, to);
}

QTEST_MAIN(TestProgressStep)
#include "tst_progressstep.moc"
