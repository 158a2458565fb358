/*
 * Checks two helpers behind sign-in polling. RefreshIntervalMs is a step table from hall size to
 * polling interval in milliseconds. CountSignIn turns a raw sign-in reply and the expected count
 * into signed-in, expected and absent numbers. Both are data-driven tables.
 */
#include "proceedings/Refresh.h"

#include <QTest>

// The refresh interval table and the counts of a sign-in reply.
class TestRefresh final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void interval_data();
    void interval();
    void counts_data();
    void counts();
};

void TestRefresh::interval_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("ms");
    // Each pair pins both ends of a step: 10 to 19 units give 2000 ms and 500 to 549 give 15000
    // ms, and from 550 up the interval drops back to 10000.
    const int rows[][2] = {{0, 1800},     {8, 1800},     {9, 1800},     {10, 2000},    {19, 2000},
                           {20, 2500},    {29, 2500},    {30, 3000},    {49, 3000},    {50, 4000},
                           {99, 4000},    {100, 5000},   {150, 6000},   {200, 7000},   {249, 7000},
                           {250, 8000},   {300, 9000},   {350, 10000},  {400, 11000},  {450, 12000},
                           {499, 12000},  {500, 15000},  {549, 15000},  {550, 10000},  {600, 10000}};
    for (const auto &r : rows)
        QTest::addRow("%d units", r[0]) << r[0] << r[1];
}

void TestRefresh::interval()
{
    QFETCH(int, units);
    QFETCH(int, ms);
    QCOMPARE(RefreshIntervalMs(units), ms);
}

void TestRefresh::counts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("expectedBefore");
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("absent");
    QTest::addColumn<bool>("over");
    // In every row the signed-in count equals the reply's nonzero bytes: 0x07 and 0x01 give 2, and
    // absent is 40 minus 2, or 38.
    QTest::newRow("00 07 00 01") << QByteArray("\x00\x07\x00\x01", 4) << 40 << 2 << 40 << 38 << false;
    QTest::newRow("none signed in") << QByteArray(3, '\0') << 40 << 0 << 40 << 40 << false;
    // An expected count of 0 is replaced by the signed-in count, so no one is absent.
    QTest::newRow("expected 0 takes the count") << QByteArray("\x01\x01\x00", 3) << 0 << 2 << 2 << 0 << false;
    QTest::newRow("all expected here") << QByteArray("\x01\x01", 2) << 2 << 2 << 2 << 0 << false;
    // Would wrap to 65531 as an unsigned 16-bit difference.
    QTest::newRow("more than expected") << QByteArray(8, '\x01') << 3 << 8 << 3 << 0 << true;
    // An empty reply counts no one, so all 5 expected are absent.
    QTest::newRow("empty reply") << QByteArray() << 5 << 0 << 5 << 5 << false;
}

void TestRefresh::counts()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, expectedBefore);
    QFETCH(int, signedIn);
    QFETCH(int, expected);
    QFETCH(int, absent);
    QFETCH(bool, over);
    // The length is passed apart from the pointer, so the reply's own size bounds the read.
    const SignInCounts c = CountSignIn(reply.constData(), int(reply.size()), expectedBefore);
    QCOMPARE(c.signedIn, signedIn);
    QCOMPARE(c.expected, expected);
    QCOMPARE(c.absent, absent);
    QCOMPARE(c.overExpected, over);
}

QTEST_GUILESS_MAIN(TestRefresh)
#include "tst_refresh.moc"
