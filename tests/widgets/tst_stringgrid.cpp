// The string grid keeps its cells' laid-out text between paints: whatever
// changed since, a cell must look exactly as on a grid painted fresh in the
// same state.
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Step = std::function<void(StringGrid &)>;

std::unique_ptr<StringGrid> grid()
{
    auto g = std::make_unique<StringGrid>(2, nullptr);
    g->resize(320, 200);
    g->SetCell(0, 0, QStringLiteral("单元号"));
    g->SetCell(1, 0, QStringLiteral("代表姓名"));
    for (int r = 1; r <= 5; ++r) {
        g->SetCell(0, r, QStringLiteral("   %1").arg(r));
        g->SetCell(1, r, QStringLiteral("   未签到"));
    }
    g->SetCell(1, 5, QStringLiteral("   欧阳明月（列席代表，第三组）"));
    g->setColumnWidth(0, 60);
    // The heading keeps the height of its first font; the cells are what is compared.
    g->horizontalHeader()->setVisible(false);
    return g;
}

// The grid's cells as on screen, shown as the active window.
QImage shot(StringGrid &g)
{
    g.show();
    QApplication::setActiveWindow(&g);
    if (!QTest::qWaitForWindowActive(&g))
        return {};
    QCoreApplication::processEvents();
    const QImage image = g.viewport()->grab().toImage();
    g.hide();
    return image;
}

} // namespace

class TestStringGrid final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paintsAsFresh_data();
    void paintsAsFresh();
};

void TestStringGrid::paintsAsFresh_data()
{
    QTest::addColumn<Step>("change");
    QTest::newRow("a cell's text") << Step([](StringGrid &g) { g.SetCell(1, 2, QStringLiteral("   已签到")); });
    QTest::newRow("the same text in another cell")
        << Step([](StringGrid &g) { g.SetCell(0, 3, QStringLiteral("   1")); });
    // The names' column gets what the first leaves: too little for the longest.
    QTest::newRow("a column too narrow for its text") << Step([](StringGrid &g) { g.setColumnWidth(0, 190); });
    QTest::newRow("another font") << Step([](StringGrid &g) {
        QFont f = g.font();
        f.setPixelSize(19);
        g.setFont(f);
    });
    QTest::newRow("a selected row") << Step([](StringGrid &g) { g.selectRow(1); });
    QTest::newRow("a disabled grid") << Step([](StringGrid &g) { g.setEnabled(false); });
}

void TestStringGrid::paintsAsFresh()
{
    QFETCH(Step, change);
    const auto shown = grid();
    QVERIFY(!shot(*shown).isNull());
    change(*shown);
    const QImage after = shot(*shown);

    const auto fresh = grid();
    change(*fresh);
    QCOMPARE(after, shot(*fresh));
    QVERIFY(after != shot(*grid()));
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
