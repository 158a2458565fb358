/*
 * Checks SettingRanges, which turns a setting's text into an int under a range picked by the key's
 * name, and ReadIniNumber, which applies those ranges when reading the settings file. Each data
 * row goes through both entry points: TryToInt reports failure by its return value, ToInt by
 * throwing ConversionError, and the two must agree. Keys match in any case, and a key without a
 * range of its own keeps the plain number rule.
 */
#include "TestData.h"

#include "base/Convert.h"
#include "store/IniFile.h"
#include "store/SettingRanges.h"

#include <QTest>

// Numeric settings within their sane ranges: outside is a conversion error
// exactly like a non-number, never a wrapped or absurd value.
class TstSettingRanges final : public QObject
{
    Q_OBJECT
private slots:
    void ranges_data();
    void ranges();
    void rangeError();
    void settingsFileReadsWithinRange();
};

void TstSettingRanges::ranges_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("SysMuch 40") << "SysMuch" << "40" << true << 40;
    QTest::newRow("SysMuch 500") << "SysMuch" << "500" << true << 500;
    QTest::newRow("SysMuch 501") << "SysMuch" << "501" << false << 0;
    // The lower bound of SysMuch is 1, so 0 fails just as a negative does.
    QTest::newRow("SysMuch 0: no hall") << "SysMuch" << "0" << false << 0;
    QTest::newRow("SysMuch -7") << "SysMuch" << "-7" << false << 0;
    // The second character is the letter O, not zero; a non-number fails the same way as an
    // out-of-range value.
    QTest::newRow("SysMuch letters") << "SysMuch" << "4O" << false << 0;
    QTest::newRow("sysmuch in any case") << "sysmuch" << "-1" << false << 0;

    QTest::newRow("MustCome 0 (take the signed-in count)") << "MustCome" << "0" << true << 0;
    QTest::newRow("MustCome 1250") << "MustCome" << "1250" << true << 1250;
    QTest::newRow("MustCome 1251") << "MustCome" << "1251" << false << 0;
    QTest::newRow("MustCome -7") << "MustCome" << "-7" << false << 0;
    // 65536 would read as 0 if cut to 16 bits; it must fail instead of wrapping.
    QTest::newRow("MustCome 65536") << "MustCome" << "65536" << false << 0;
    QTest::newRow("HadCome -1") << "HadCome" << "-1" << false << 0;
    QTest::newRow("SignIn 30") << "SignIn" << "30" << true << 30;

    QTest::newRow("ScreenWidth 800") << "ScreenWidth" << "800" << true << 800;
    QTest::newRow("ScreenWidth 20000 (the displays bound it)") << "ScreenWidth" << "20000" << true << 20000;
    QTest::newRow("ScreenWidth 0") << "ScreenWidth" << "0" << false << 0;
    QTest::newRow("ScreenHeight -600") << "ScreenHeight" << "-600" << false << 0;
    QTest::newRow("ScreenHeight 99999") << "ScreenHeight" << "99999" << false << 0;

    QTest::newRow("phase font size 36") << "ScrnFontSizeVoteEnd" << "36" << true << 36;
    QTest::newRow("phase font size 0") << "ScrnFontSizeSignInStar" << "0" << false << 0;
    QTest::newRow("phase font size huge") << "ScrnFontSizeMarkEnd" << "2000000" << false << 0;
    QTest::newRow("ScreenFontSize -12") << "ScreenFontSize" << "-12" << false << 0;

    // Keys without a range of their own keep the plain rule.
    QTest::newRow("colour keeps negatives") << "ScreenBakColor" << "-16" << true << -16;
    QTest::newRow("no range, no number") << "ScreenBakColor" << "red" << false << 0;
}

void TstSettingRanges::ranges()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // The out value is compared only when the conversion succeeds; after a failure its content is
    // not checked.
    int v = 0;
    QCOMPARE(SettingRanges::TryToInt(key, text, &v), ok);
    if (ok) {
        QCOMPARE(v, value);
        QCOMPARE(SettingRanges::ToInt(key, text), value);
    } else {
        // A failing row must throw from ToInt, never return a fallback value.
        QVERIFY_THROWS_EXCEPTION(ConversionError, SettingRanges::ToInt(key, text));
    }
}

void TstSettingRanges::rangeError()
{
    // The operator is told the range, not only that the value is wrong.
    try {
        SettingRanges::ToInt(QStringLiteral("SysMuch"), QStringLiteral("-7"));
        QFAIL("no error");
    } catch (const ConversionError &e) {
        // The exact text, quotes and range included; the bounds 1 and 500 are those of the SysMuch
        // range.
        QCOMPARE(e.message(), QStringLiteral("'-7' is not a valid value (1 to 500)"));
    }
}

void TstSettingRanges::settingsFileReadsWithinRange()
{
    TestData data;
    const QString sys = QStringLiteral("SysSet");
    // WriteIniText stores -7 without complaint; the range is applied only when ReadIniNumber reads
    // the value back.
    WriteIniText(Files::Settings, sys, QStringLiteral("SysMuch"), QStringLiteral("-7"));
    WriteIniText(Files::Settings, sys, QStringLiteral("ScrnFontSizeVoteEnd"), QStringLiteral("36"));
    // A value inside its range reads back unchanged, so only the out-of-range key below throws.
    QCOMPARE(ReadIniNumber(Files::Settings, sys, QStringLiteral("ScrnFontSizeVoteEnd")), 36);
    try {
        ReadIniNumber(Files::Settings, sys, QStringLiteral("SysMuch"));
        QFAIL("no error");
    } catch (const ConversionError &e) {
        // Names the key, the value and the range, in the run's language.
        for (const char *part : {"SysMuch", "\"-7\"", "1", "500"})
            QVERIFY2(e.message().contains(QString::fromUtf8(part)), qPrintable(e.message()));
    }
    // The same key of another file has no range of this kind.
    WriteIniText(Files::NameList, sys, QStringLiteral("SysMuch"), QStringLiteral("-7"));
    QCOMPARE(ReadIniNumber(Files::NameList, sys, QStringLiteral("SysMuch")), -7);
}

QTEST_GUILESS_MAIN(TstSettingRanges)
#include "tst_settingranges.moc"
