// A burst of speaking reports on a seat map of 250 units: the map repaints
// only the panels a report changes, against the same burst on a map that
// repaints every panel after each report. Settings reads stay on the INI cache.

#include "ScriptedDialogs.h"
#include "TestData.h"

#include "app/Tessaro.h"
#include "base/Timing.h"
#include "control/TFrm_MeetingPlace.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "store/IniFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {
constexpr int Units = 250;
constexpr int Runs = 7;

// Every unit speaks, then every unit stops: 500 pairs in two chunks.
QList<QByteArray> burst()
{
    QByteArray speak;
    QByteArray stop;
    for (int n = 1; n <= Units; ++n) {
        speak.append(char(0xF8)).append(char(n));
        stop.append(char(0xF0)).append(char(n));
    }
    return {speak, stop};
}
} // namespace

class BenchSeatMap final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void burstOfReports();
    void cleanupTestCase();

private:
    // Best of the runs, in ns, with every paint done before the clock stops.
    qint64 measure(bool repaintEverything);

    ScriptedDialogs m_dialogs;
    std::unique_ptr<TestData> m_data;
    std::unique_ptr<Tessaro> m_app;
};

void BenchSeatMap::initTestCase()
{
    m_data = std::make_unique<TestData>();
    Timing::setScale(0.05);
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QString::number(Units));
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("UseSeat"), QStringLiteral("0"));
    m_app = std::make_unique<Tessaro>();
    m_app->link().RunModel = RunModelName::TestModel;
    TFrm_MeetingPlace &map = m_app->meetingPlace();
    map.resize(1024, 768);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    QTRY_VERIFY_WITH_TIMEOUT(map.MapInitDone, 20000);
    QTest::qWait(3000); // the settings file has aged: reads come from the cache
}

qint64 BenchSeatMap::measure(bool repaintEverything)
{
    TFrm_MeetingPlace &map = m_app->meetingPlace();
    HostLink &link = m_app->link();
    const QList<QByteArray> chunks = burst();
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        // One report per chunk, each shown before the next arrives.
        for (const QByteArray &chunk : chunks) {
            for (int i = 0; i + 1 < chunk.size(); i += 2) {
                link.SPCommReceiveData(chunk.mid(i, 2));
                if (repaintEverything)
                    map.Panel_Ground->update();
                QApplication::processEvents();
            }
        }
        best = std::min(best, clock.nsecsElapsed());
    }
    return best;
}

void BenchSeatMap::burstOfReports()
{
    const qint64 changed = measure(false);
    const qint64 everything = measure(true);
    qInfo("burst of %d reports on %d units, best of %d: %.2f ms repainting changed panels, "
          "%.2f ms repainting every panel per report; ratio %.1f",
          2 * Units, Units, Runs, double(changed) / 1e6, double(everything) / 1e6,
          double(everything) / double(std::max<qint64>(changed, 1)));
}

void BenchSeatMap::cleanupTestCase()
{
    m_app->meetingPlace().hide();
    m_app.reset();
    Timing::setScale(1.0);
}

QTEST_MAIN(BenchSeatMap)
#include "bench_seatmap.moc"
