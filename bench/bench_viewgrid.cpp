// The detail list refreshed from a 500-unit reply with names, against the
// same rows written cell by cell into an item table of the same size (the old
// grid's way), sized once, with the names at hand; each with one paint.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_viewgrid

#include "BenchKit.h"
#include "ScriptedDialogs.h"
#include "TestData.h"

#include "widgets/StringGrid.h"
#include "app/Tessaro.h"
#include "app/TessaroApplication.h"
#include "link/HostLink.h"
#include "proceedings/DetailListWindow.h"
#include "store/IniFile.h"

#include <QTableView>
#include <QTest>

namespace {
// Bytes per reply and rows per list; the baseline table gets Units + 1 rows because row 0 holds
// the headings.
constexpr int Units = 500;
// Rounds per measurement; each result is the median of these CPU times.
constexpr int Runs = 25;
// These globals carry results from one slot to the next and into cleanupTestCase, since QtTest
// creates no object state between slots.
double g_detail = 0;
double g_detailWork = 0;
double g_table = 0;
// Starts at a fixed size; detailList, which runs before baselineItemTable, replaces it with the
// painted grid's size so both paint the same area.
QSize g_gridSize(620, 460);

// Cycles through the four key bytes, offset by round, so every unit's byte changes from one round
// to the next: round 1 gives unit 0 keys[1] and unit 1 keys[2]. The initial fill is overwritten
// everywhere.
QByteArray pollReply(int round)
{
    static const char keys[4] = {0x3C, 0x38, 0x1C, 0x3E};
    QByteArray reply(Units, char(0x3E));
    for (int i = 0; i < Units; ++i)
        reply[i] = keys[(i + round) % 4];
    return reply;
}
} // namespace

class BenchViewGrid final : public QObject
{
    Q_OBJECT
    ScriptedDialogs dialogs;
    TestData data;

    static void setNames(bool on)
    {
        // The wait makes the name list older than two seconds again before the next timed read.
        WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SignInNameEnb"),
                     on ? QStringLiteral("1") : QStringLiteral("0"));
        // A file changed within the last two seconds is compared byte by byte on
        // every read; a name list in use is older than that.
        QTest::qWait(2100);
    }

    // One poll reply after another into the list, painted or not.
    static double refreshes(bool paint)
    {
        // A fresh Tessaro per call, so every measurement starts from a new window and link.
        Tessaro app;
        app.state().LanguageCode = QStringLiteral("1");
        DetailListWindow &grid = app.detailList();
        if (paint) {
            grid.show();
            // If the window never shows, 0 is returned and recorded as that run's result.
            if (!QTest::qWaitForWindowExposed(&grid))
                return 0;
            g_gridSize = grid.StringGrid_VoteResultList->size();
        }
        QList<double> times;
        for (int round = 1; round <= Runs; ++round) {
            // Pending events are handled before the clock starts, so their work is not counted.
            QCoreApplication::processEvents();
            // The tag is set up outside the timed span; only feeding the reply and filling the
            // list are timed.
            app.link().Await(QStringLiteral("SerchSpk"));
            const Bench::Clock clock;
            app.link().SPCommReceiveData(pollReply(round));
            grid.ShowVoteDetail(Units);
            // repaint paints synchronously, which puts the paint inside the timed span.
            if (paint)
                grid.StringGrid_VoteResultList->viewport()->repaint();
            // CPU time only, so time other processes take from the core is left out.
            times << Bench::ms(clock.cpuNs());
        }
        return Bench::median(times);
    }

private Q_SLOTS:
    void initTestCase()
    {
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("str_pressResults_enb"),
                     QStringLiteral("1"));
        const QString section =
            ReadIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"));
        // Unit names go into the section that CellNamList points to, keyed 1 to Units, which is
        // where the baseline reads them back.
        for (int i = 1; i <= Units; ++i)
            WriteIniText(Files::NameList, section, QString::number(i), QStringLiteral("代表%1").arg(i));
        setNames(true);
    }

    void detailList() { g_detail = refreshes(true); }
    void detailListWithoutPaint() { g_detailWork = refreshes(false); }
    void namesOff()
    {
        // Names are switched back on afterwards, so the baseline that follows runs with names just
        // like detailList.
        setNames(false);
        qInfo("names off, without paint: %.2f ms", refreshes(false));
        setNames(true);
    }

    void baselineItemTable()
    {
        StringGrid grid(4, nullptr);
        grid.resize(g_gridSize);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QString section =
            ReadIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"));
        // Names are read once, before the loop, so the baseline's timed span contains no file
        // reads.
        QStringList names;
        for (int r = 1; r <= Units; ++r)
            names << ReadIniText(Files::NameList, section, QString::number(r));
        QList<double> times;
        for (int round = 1; round <= Runs; ++round) {
            QCoreApplication::processEvents();
            const Bench::Clock clock;
            const QByteArray reply = pollReply(round);
            // Updates stay off during the fill so that none of the 2000 SetCell calls schedules a
            // paint; one repaint follows.
            grid.setUpdatesEnabled(false);
            grid.SetRowCount(Units + 1);
            for (int r = 1; r <= Units; ++r) {
                const char b = reply.at(r - 1);
                // Three of the key bytes map to fixed labels and every other byte maps to "-",
                // which also makes column 2 show "-" instead of its fixed mark.
                const QString choice = b == 0x3C ? QStringLiteral("赞成") : b == 0x38 ? QStringLiteral("反对")
                                                   : b == 0x1C ? QStringLiteral("弃权") : QStringLiteral("-");
                // Three leading spaces per cell, the same padding ApplyLanguage puts before grid
                // headings.
                grid.SetCell(0, r, QStringLiteral("   ") + QString::number(r));
                grid.SetCell(1, r, QStringLiteral("   ") + names.at(r - 1));
                grid.SetCell(2, r, QStringLiteral("   ") + (choice == QLatin1String("-") ? choice : QStringLiteral("是")));
                grid.SetCell(3, r, QStringLiteral("   ") + choice);
            }
            grid.setUpdatesEnabled(true);
            grid.viewport()->repaint();
            times << Bench::ms(clock.cpuNs());
        }
        g_table = Bench::median(times);
    }

    void cleanupTestCase()
    {
        qInfo("detail list: %.2f ms with the paint, %.2f ms without; item table %.2f ms", g_detail, g_detailWork,
              g_table);
        // The item table's median is the baseline for the detail list's painted median.
        Bench::row("detail list, 500-unit poll reply with names, with the paint", g_detail, g_table, "ms",
                   "<= 1x item table");
    }
};

int main(int argc, char **argv)
{
    // The application object is constructed before the test object, and qExec replaces QTEST_MAIN
    // because the application type is a custom one.
    TessaroApplication app(argc, argv);
    BenchViewGrid bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_viewgrid.moc"
