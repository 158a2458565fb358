/*
 * Checks the geometry and mode rules the audience window uses, each a function of sizes,
 * rectangles or mode numbers with no widgets, so the test runs without a GUI. Each _data slot
 * supplies rows that the matching slot fetches and compares with the function's result. The
 * functions cover the name grid and list table for a window size, vote-line tops and centring for
 * a panel, and the mode used after a resize. They also cover when CapsLock returns to the main
 * window, which display lies right of the primary, and how displays cap a stored size.
 */
#include "screen/ViewGeometry.h"

#include <QTest>

using namespace ViewGeometry;

using Ints = QList<int>;

// Where the audience window puts its panel, labels, headers and list table.
class TestViewGeometry final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameGrid_data();
    void nameGrid();
    void listTable_data();
    void listTable();
    void voteLabels();
    void resizeMode_data();
    void resizeMode();
    void capsLock_data();
    void capsLock();
    void boundedToDisplays_data();
    void boundedToDisplays();
    void screenRightOf_data();
    void screenRightOf();
};

void TestViewGeometry::nameGrid_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<Ints>("lefts");
    QTest::addColumn<Ints>("tops");
    QTest::addColumn<Ints>("headerTops");
    QTest::addColumn<int>("font");
    // Outer 636 x 483 gives a 628 x 455 panel, 8 and 28 smaller; the four columns start at 69 and
    // step by 138, and the six rows start at 140 and step by 45.
    QTest::newRow("636 x 483") << QSize(636, 483) << QRect(0, 0, 628, 455) << Ints{69, 207, 345, 483}
                               << Ints{140, 185, 230, 275, 320, 365} << Ints{22, 75} << 15;
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QRect(0, 0, 1016, 740) << Ints{112, 336, 560, 784}
                                << Ints{222, 296, 370, 444, 518, 592} << Ints{37, 123} << 25;
    QTest::newRow("800 x 600") << QSize(800, 600) << QRect(0, 0, 792, 572) << Ints{88, 264, 440, 616}
                               << Ints{173, 230, 287, 344, 401, 458} << Ints{28, 95} << 19;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QRect(0, 0, 1912, 1052) << Ints{212, 636, 1060, 1484}
                                 << Ints{317, 422, 527, 632, 737, 842} << Ints{52, 175} << 47;
    // Smaller than the margins: nothing divides by zero, the layout is merely useless.
    QTest::newRow("tiny") << QSize(5, 20) << QRect(0, 0, -3, -8) << Ints{0, 0, 0, 0} << Ints{-8, -8, -8, -8, -8, -8}
                          << Ints{0, -1} << 0;
}

void TestViewGeometry::nameGrid()
{
    QFETCH(QSize, window);
    QFETCH(QRect, panel);
    QFETCH(Ints, lefts);
    QFETCH(Ints, tops);
    QFETCH(Ints, headerTops);
    QFETCH(int, font);
    const NameGrid g = NameGridLayout(window);
    QCOMPARE(g.panel, panel);
    for (int n = 1; n <= NameLabels; ++n) {
        // Labels run across in rows of four: label n is in column (n - 1) % 4 and row (n - 1) / 4,
        // so label 6 is in column 1, row 1.
        QCOMPARE(g.labels[size_t(n - 1)].x(), lefts[(n - 1) % 4]);
        QCOMPARE(g.labels[size_t(n - 1)].y(), tops[(n - 1) / 4]);
    }
    QCOMPARE(g.header1Top, headerTops[0]);
    QCOMPARE(g.header2Top, headerTops[1]);
    QCOMPARE(g.fontSize, font);
}

void TestViewGeometry::listTable_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("table");
    QTest::addColumn<Ints>("columns");
    // Outer 636 x 483 gives a 624 x 453 table inset 2 from the left, and columns of 636 / 3 - 3 =
    // 209, 209 and twice that, 418.
    QTest::newRow("636 x 483") << QSize(636, 483) << QRect(2, 0, 624, 453) << Ints{209, 209, 418};
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QRect(2, 0, 1012, 738) << Ints{338, 338, 676};
}

void TestViewGeometry::listTable()
{
    QFETCH(QSize, window);
    QFETCH(QRect, table);
    QFETCH(Ints, columns);
    QCOMPARE(ListTableRect(window), table);
    const auto w = ListColumnWidths(window.width());
    QCOMPARE((Ints{w[0], w[1], w[2]}), columns);
}

void TestViewGeometry::voteLabels()
{
    // Panel 628 x 455: H div 8 = 56, H div 20 = 22.
    QCOMPARE(VoteLabelTop(455, 1), 34);
    QCOMPARE(VoteLabelTop(455, 7), 370);
    QCOMPARE(CentredLeft(628, 101), 264);
    // A label wider than the panel gets a negative left: 314 - 350 = -36.
    QCOMPARE(CentredLeft(628, 700), -36);
}

void TestViewGeometry::resizeMode_data()
{
    QTest::addColumn<int>("gridMode");
    QTest::addColumn<int>("resize");
    QTest::addColumn<bool>("vote");
    // Modes 200, 201 and 10 resize with 255; the listed modes 1, 3, 4 and 9 repeat themselves, and
    // of those only 4 and 9 count as vote layouts.
    QTest::newRow("after 201") << 201 << 255 << false;
    QTest::newRow("after 200") << 200 << 255 << false;
    QTest::newRow("after 1") << 1 << 1 << false;
    QTest::newRow("after 3") << 3 << 3 << false;
    QTest::newRow("after 4") << 4 << 4 << true;
    QTest::newRow("after 9") << 9 << 9 << true;
    QTest::newRow("after 10") << 10 << 255 << false;
}

void TestViewGeometry::resizeMode()
{
    QFETCH(int, gridMode);
    QFETCH(int, resize);
    QFETCH(bool, vote);
    QCOMPARE(int(ResizeMode(quint8(gridMode))), resize);
    QCOMPARE(IsVoteLayout(ResizeMode(quint8(gridMode))), vote);
}

void TestViewGeometry::capsLock_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<bool>("textLayer");
    QTest::addColumn<bool>("returns");
    // Primary display 1024 wide.
    QTest::newRow("over the display, table") << QRect(0, 0, 1024, 768) << false << true;
    QTest::newRow("at 50,50, text layer") << QRect(50, 50, 1024, 768) << true << true;
    QTest::newRow("at 50,50, table") << QRect(50, 50, 1024, 768) << false << false;
    QTest::newRow("left 10 is not below 10") << QRect(10, 0, 1024, 768) << false << false;
    QTest::newRow("width 1034 is not within 10") << QRect(0, 0, 1034, 768) << false << false;
    QTest::newRow("width 1033") << QRect(0, 0, 1033, 768) << false << true;
    QTest::newRow("on the second display") << QRect(1023, 0, 1024, 768) << true << false;
    QTest::newRow("small window, text layer") << QRect(0, 0, 636, 483) << true << false;
}

void TestViewGeometry::capsLock()
{
    QFETCH(QRect, window);
    QFETCH(bool, textLayer);
    QFETCH(bool, returns);
    // The primary display's width is passed as 1024, the width the rows assume.
    QCOMPARE(CapsLockReturns(window, 1024, textLayer), returns);
}

void TestViewGeometry::screenRightOf_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("primary");
    QTest::addColumn<QRect>("target");
    const QRect p(0, 0, 1024, 768);
    // A display counts when it lies right of the primary: list order does not matter, the nearest
    // of several wins, one below at y 900 does not count, and an empty QRect means none.
    QTest::newRow("one display") << QList<QRect>{p} << p << QRect();
    QTest::newRow("projector right") << QList<QRect>{p, QRect(1024, 0, 800, 600)} << p << QRect(1024, 0, 800, 600);
    QTest::newRow("listed first") << QList<QRect>{QRect(1024, 0, 800, 600), p} << p << QRect(1024, 0, 800, 600);
    QTest::newRow("only left of primary") << QList<QRect>{QRect(-800, 0, 800, 600), p} << p << QRect();
    QTest::newRow("nearest of two") << QList<QRect>{p, QRect(2048, 0, 800, 600), QRect(1024, 0, 1024, 768)} << p
                                    << QRect(1024, 0, 1024, 768);
    QTest::newRow("stacked below") << QList<QRect>{p, QRect(1024, 900, 800, 600)} << p << QRect();
    QTest::newRow("primary on the right") << QList<QRect>{QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768)}
                                          << QRect(800, 0, 1024, 768) << QRect();
}

void TestViewGeometry::screenRightOf()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, primary);
    QFETCH(QRect, target);
    QCOMPARE(ScreenRightOf(screens, primary), target);
}

void TestViewGeometry::boundedToDisplays_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QSize>("shown");
    const QList<QRect> one{QRect(0, 0, 1366, 768)};
    const QList<QRect> two{QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)};
    // Each side is capped by the bounds of all displays together: for two, 1366 + 1920 = 3286 wide
    // and 1080 high; with no display listed, the stored size is kept.
    QTest::newRow("fits") << QSize(800, 600) << one << QSize(800, 600);
    QTest::newRow("20000 wide") << QSize(20000, 600) << one << QSize(1366, 600);
    QTest::newRow("20000 high") << QSize(800, 20000) << one << QSize(800, 768);
    QTest::newRow("projector size, projector gone") << QSize(1920, 1080) << one << QSize(1366, 768);
    QTest::newRow("projector size, projector there") << QSize(1920, 1080) << two << QSize(1920, 1080);
    QTest::newRow("both displays bound together") << QSize(9000, 9000) << two << QSize(3286, 1080);
    QTest::newRow("no display known") << QSize(1024, 768) << QList<QRect>{} << QSize(1024, 768);
}

void TestViewGeometry::boundedToDisplays()
{
    QFETCH(QSize, stored);
    QFETCH(QList<QRect>, screens);
    // QTEST compares the result with the row's "shown" column.
    QTEST(BoundedToDisplays(stored, screens), "shown");
}

QTEST_GUILESS_MAIN(TestViewGeometry)
#include "tst_viewgeometry.moc"
