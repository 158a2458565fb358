/*
 * Qt Test cases for the NameList functions used without any window. They cover cutting names to a
 * byte limit, parsing a list's Num against a limit with a clipped flag, parsing head counts,
 * reading delegate names by key from the current list and loading candidate names into a fixed
 * array. Test files are written through TestData before each call, and the functions read them
 * back.
 */
#include "TestData.h"

#include "base/Convert.h"
#include "delegates/NameList.h"
#include "store/IniFile.h"

#include <QTest>

// The name-list rules without any window: byte limits, counts, look-ups.
class TestNameList final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clipName_data();
    void clipName();
    void headCount_data();
    void headCount();
    void listCount_data();
    void listCount();
    void delegateNameIgnoresNum();
    void loadCandidateNames_data();
    void loadCandidateNames();
};

// The rows show a limit of 21 bytes, where each ASCII character counts one byte and each Chinese
// character counts two: 21 a's fit, 22 lose one, and 20 a's plus one Chinese character lose that
// character.
void TestNameList::clipName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("clipped");
    QTest::newRow("ascii fits") << QStringLiteral("Smith") << QStringLiteral("Smith");
    QTest::newRow("21 ascii bytes") << QString(21, QLatin1Char('a')) << QString(21, QLatin1Char('a'));
    QTest::newRow("22 ascii bytes") << QString(22, QLatin1Char('a')) << QString(21, QLatin1Char('a'));
    // 11 characters are 22 bytes: the 11th would be split, so it goes whole.
    QTest::newRow("11 chinese") << QStringLiteral("一二三四五六七八九十壹") << QStringLiteral("一二三四五六七八九十");
    QTest::newRow("ascii then chinese at the edge") << (QString(20, QLatin1Char('a')) + QStringLiteral("王"))
                                                    << QString(20, QLatin1Char('a'));
    QTest::newRow("empty") << QString() << QString();
}

void TestNameList::clipName()
{
    QFETCH(QString, name);
    QFETCH(QString, clipped);
    QCOMPARE(NameList::ClipName(name), clipped);
    // Whatever the row, the result must fit within MaxNameBytes.
    QVERIFY(NameList::NameBytes(NameList::ClipName(name)) <= NameList::MaxNameBytes);
}

// Num is read with blanks trimmed and empty taken as 0. A count above the limit is cut to it and
// flagged. Negative, non-numeric or out-of-int text throws ConversionError, and the columns after
// ok are unused for those rows.
void TestNameList::listCount_data()
{
    QTest::addColumn<QString>("num");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("clipped");
    QTest::newRow("empty") << "" << 250 << true << 0 << false;
    QTest::newRow("0") << "0" << 250 << true << 0 << false;
    QTest::newRow("30 delegates") << " 30 " << 250 << true << 30 << false;
    QTest::newRow("250 delegates") << "250" << 250 << true << 250 << false;
    QTest::newRow("251 delegates") << "251" << 250 << true << 250 << true;
    QTest::newRow("99999999 delegates") << "99999999" << 250 << true << 250 << true;
    QTest::newRow("5 candidates") << "5" << 5 << true << 5 << false;
    QTest::newRow("6 candidates") << "6" << 5 << true << 5 << true;
    QTest::newRow("negative") << "-7" << 250 << false << 0 << false;
    QTest::newRow("letters") << "ten" << 250 << false << 0 << false;
    QTest::newRow("beyond any int") << "99999999999" << 250 << false << 0 << false;
}

void TestNameList::listCount()
{
    QFETCH(QString, num);
    QFETCH(int, limit);
    QFETCH(bool, ok);
    if (!ok) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, NameList::ListCount(num, limit));
        return;
    }
    QFETCH(bool, clipped);
    // The flag starts opposite to the expected value, so the comparison can only pass if ListCount
    // writes it.
    bool said = !clipped; // set either way
    QTEST(NameList::ListCount(num, limit, &said), "count");
    QCOMPARE(said, clipped);
}

// Head counts must be decimal from 1 to 1250 with blanks allowed; zero, 1251, negative, empty,
// letters and hex are rejected, and the out count is then expected to stay 0.
void TestNameList::headCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    QTest::newRow("15") << "15" << true << 15;
    QTest::newRow("blanks") << " 250 " << true << 250;
    QTest::newRow("1") << "1" << true << 1;
    QTest::newRow("1250") << "1250" << true << 1250;
    QTest::newRow("0") << "0" << false << 0;
    QTest::newRow("1251") << "1251" << false << 0;
    QTest::newRow("negative") << "-3" << false << 0;
    QTest::newRow("abc") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("hex") << "0x10" << false << 0;
}

void TestNameList::headCount()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, count);
    int c = 0;
    QCOMPARE(NameList::ParseHeadCount(text, &c), ok);
    QCOMPARE(c, count);
}

void TestNameList::delegateNameIgnoresNum()
{
    TestData data(false);
    // Num=1, but key 2 is still read, and its surrounding blanks are trimmed.
    data.write(QStringLiteral("NamList.mdb"),
               QByteArray("[SeleNamList]\r\nCellNamList=CellListName-B\r\n"
                          "[CellListName-B]\r\nNum=1\r\n1=A\r\n2= B \r\n"));
    QCOMPARE(NameList::CurrentDelegateSection(), QStringLiteral("CellListName-B"));
    QCOMPARE(NameList::CurrentDelegateName(1), QStringLiteral("A"));
    QCOMPARE(NameList::CurrentDelegateName(2), QStringLiteral("B"));
    QCOMPARE(NameList::CurrentDelegateName(3), QString());
    // This file has no SeleNamList section, so there is no current delegate list even though list
    // A has a key 1.
    data.write(QStringLiteral("NamList.mdb"), QByteArray("[CellListName-A]\r\n1=A\r\n"));
    QCOMPARE(NameList::CurrentDelegateName(1), QString()); // no current list: no names
}

void TestNameList::loadCandidateNames_data()
{
    // Names load only when SeleNameEnb is exactly 1; a quoted 1 with a trailing blank is refused.
    QTest::addColumn<QByteArray>("enabled");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("on") << QByteArray("1") << true;
    QTest::newRow("off") << QByteArray("0") << false;
    QTest::newRow("blank around 1 is not exactly 1") << QByteArray("\"1 \"") << false;
}

void TestNameList::loadCandidateNames()
{
    QFETCH(QByteArray, enabled);
    QFETCH(bool, loaded);
    TestData data(false);
    data.write(QStringLiteral("NamList.mdb"),
               "[NameEnb]\r\nSeleNameEnb=" + enabled
                   + "\r\n[SeleNamList]\r\nSeleNamList=SeleListName-C\r\n"
                     "[SeleListName-C]\r\nNum= 3 \r\n1= Ann \r\n2=Bo\r\n3=Cy\r\n5=Eve\r\n6=Six\r\n");
    // Every element is prefilled so a refused load can be shown to leave the array untouched.
    NameList::CandidateNameArray names{QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"),
                                       QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")};
    QCOMPARE(NameList::LoadCandidateNames(names), loaded);
    if (!loaded) {
        for (const QString &n : names)
            QCOMPARE(n, QStringLiteral("x"));
        return;
    }
    // Keys 1 to 5 whatever Num says; names trimmed.
    const NameList::CandidateNameArray want{QStringLiteral("3"), QStringLiteral("Ann"), QStringLiteral("Bo"),
                                            QStringLiteral("Cy"), QString(), QStringLiteral("Eve")};
    QCOMPARE(names, want);
}

QTEST_GUILESS_MAIN(TestNameList)
#include "tst_namelist.moc"
