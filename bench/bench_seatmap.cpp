// Speaking reports on a seat map of 250 units, one chunk of 250 report pairs
// at a time (every unit speaks, then every unit stops), each chunk painted
// before the next: through the program, against the same panels given the
// same colours and captions straight, with the same one paint per chunk.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_seatmap

#include "BenchKit.h"
#include "ScriptedDialogs.h"
#include "TestData.h"

#include "app/Tessaro.h"
#include "base/Timing.h"
#include "control/SeatMapWindow.h"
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
constexpr int Runs = 15;

// Every unit speaks, then every unit stops: two chunks of 250 pairs.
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
    struct Look {
        QColor colour;
        QString caption;
    };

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
    SeatMapWindow &map = m_app->seatMap();
    map.resize(1024, 768);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    QTRY_VERIFY_WITH_TIMEOUT(map.MapInitDone, 20000);
    QTest::qWait(3000); // the settings file has aged: reads come from the cache
}

void BenchSeatMap::burstOfReports()
{
    SeatMapWindow &map = m_app->seatMap();
    HostLink &link = m_app->link();
    const QList<QByteArray> chunks = burst();
    QList<UnitPanelBox *> panels;
    for (int n = 1; n <= Units; ++n)
        panels << map.UnitPanel(quint8(n));

    // What each chunk shows, taken from the program once.
    QList<QList<Look>> looks;
    for (const QByteArray &chunk : chunks) {
        link.SPCommReceiveData(chunk);
        QList<Look> l;
        for (UnitPanelBox *p : panels)
            l.append({p->colour(), p->caption()});
        looks << l;
        QApplication::processEvents();
    }

    QList<double> program, programWork, bare, bareWork;
    for (int run = 0; run < Runs; ++run) {
        for (int c = 0; c < chunks.size(); ++c) {
            QApplication::processEvents();
            const Bench::Clock clock;
            link.SPCommReceiveData(chunks.at(c));
            programWork << Bench::ms(clock.cpuNs());
            QApplication::processEvents();
            program << Bench::ms(clock.cpuNs());
        }
        for (int c = 0; c < chunks.size(); ++c) {
            QApplication::processEvents();
            const Bench::Clock clock;
            for (int i = 0; i < panels.size(); ++i)
                panels.at(i)->setLook(looks.at(c).at(i).colour, looks.at(c).at(i).caption);
            bareWork << Bench::ms(clock.cpuNs());
            QApplication::processEvents();
            bare << Bench::ms(clock.cpuNs());
        }
    }
    qInfo("one chunk of %d report pairs: %.2f ms, with the paint %.2f ms; the same looks set straight %.2f / %.2f ms",
          Units, Bench::median(programWork), Bench::median(program), Bench::median(bareWork), Bench::median(bare));
    Bench::row("seat map, one chunk of 250 report pairs, with the paint", Bench::median(program), Bench::median(bare),
               "ms", "<= 5 ms");
    Bench::row("seat map, one chunk of 250 report pairs, handler alone", Bench::median(programWork),
               Bench::median(bareWork), "ms", "-");
}

void BenchSeatMap::cleanupTestCase()
{
    m_app->seatMap().hide();
    m_app.reset();
    Timing::setScale(1.0);
}

QTEST_MAIN(BenchSeatMap)
#include "bench_seatmap.moc"
