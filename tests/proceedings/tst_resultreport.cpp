/*
 * Tests the result report built from a stored ballot record: the chart of labelled, coloured
 * points, the printed text, the per-unit vote detail and the CSV export. `record()` builds records
 * as name/value field maps, and `points()` builds expected charts, giving each point the colour of
 * its position. Charts and print text share one ResultTexts, read from the language texts in
 * initTestCase before any test runs. The built-in flag picks the built-in language's labels over
 * another language's. The CSV tests parse exported bytes back with CsvRows and compare cells.
 */
#include "CsvRows.h"
#include "TestData.h"

#include "proceedings/ResultReport.h"
#include "store/IniFile.h"

#include <QFileInfo>
#include <QTest>

Q_DECLARE_METATYPE(StoredRecord)
Q_DECLARE_METATYPE(QList<ChartPoint>)

namespace {
// One date string shared by the records and by the expected titles and print lines.
const QString Date = QStringLiteral("2026-12-13, 10:20:30");

StoredRecord record(std::initializer_list<std::pair<const char *, QString>> fields)
{
    StoredRecord r;
    for (const auto &[name, value] : fields)
        r.fields.insert(QString::fromLatin1(name), value);
    return r;
}

// Colours come from ChartColors::ByPosition by list index, so a list must be no longer than that
// table.
QList<ChartPoint> points(std::initializer_list<std::pair<QString, int>> labelled)
{
    QList<ChartPoint> out;
    int i = 0;
    for (const auto &[label, value] : labelled)
        out.append(ChartPoint{label, value, ChartColors::ByPosition[i++]});
    return out;
}

} // namespace

class TestResultReport final : public QObject
{
    Q_OBJECT
    TestData data;
    ResultTexts texts;

private Q_SLOTS:
    // ResultTexts is filled once here, and every slot below uses the same texts.
    void initTestCase() { texts = ResultTexts::read(ReadLangText); }
    void chartOfStoredRecord_data();
    void chartOfStoredRecord();
    void printText_data();
    void printText();
    void printDateLine();
    void voteDetail_data();
    void voteDetail();
    void voteDetailReadsWithinTheBuffer();
    void csvRoundTrip();
    void csvCellsNeverFormulas_data();
    void csvCellsNeverFormulas();
    void csvTypeNamesInTheRunsLanguage();
};

void TestResultReport::chartOfStoredRecord_data()
{
    QTest::addColumn<StoredRecord>("stored");
    QTest::addColumn<bool>("builtIn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<ChartPoint>>("expected");
    QTest::addColumn<bool>("placeholder");

    const QString vote = QStringLiteral("表决结果  ") + Date;
    // VoteType 0 gives four bars, the fourth taken from NoPress; PassOrNo never becomes a point.
    QTest::newRow("vote 12/3/0/5: four bars, no fifth point")
        << record({{"VoteType", "0"}, {"Date", Date}, {"ResultD1", "12"}, {"ResultD2", "3"}, {"ResultD3", "0"},
                   {"NoPress", "5"}, {"PassOrNo", "\n表决通过"}})
        << true << vote
        << points({{"赞成", 12}, {"反对", 3}, {"弃权", 0}, {"未按键", 5}}) << false;
    // A missing NoPress is charted as 0 and does not make the record unreadable.
    QTest::newRow("vote without a not-pressed count counts 0")
        << record({{"VoteType", "0"}, {"Date", Date}, {"ResultD1", "1"}, {"ResultD2", "2"}, {"ResultD3", "3"}})
        << true << vote << points({{"赞成", 1}, {"反对", 2}, {"弃权", 3}, {"未按键", 0}}) << false;
    // With names enabled, the WaitName fields label the bars. A three-candidate type reads only
    // ResultD1 to ResultD3, so ResultD4 of 99 is not charted.
    QTest::newRow("election of three with names")
        << record({{"VoteType", "1"}, {"Date", Date}, {"WaitNameEnb", "1"}, {"WaitName1", "张三"},
                   {"WaitName2", "李四"}, {"WaitName3", "王五"}, {"ResultD1", "7"}, {"ResultD2", "9"},
                   {"ResultD3", "4"}, {"ResultD4", "99"}})
        << true << QStringLiteral("选举结果  ") + Date << points({{"张三", 7}, {"李四", 9}, {"王五", 4}}) << false;
    // Without names the labels are numbered candidates.
    QTest::newRow("election of three without names")
        << record({{"VoteType", "2"}, {"Date", Date}, {"WaitNameEnb", "0"}, {"ResultD1", "1"}, {"ResultD2", "2"},
                   {"ResultD3", "3"}})
        << true << QStringLiteral("选举结果  ") + Date << points({{"候选人1", 1}, {"候选人2", 2}, {"候选人3", 3}})
        << false;
    QTest::newRow("election of five without names")
        << record({{"VoteType", "4"}, {"Date", Date}, {"ResultD1", "5"}, {"ResultD2", "4"}, {"ResultD3", "3"},
                   {"ResultD4", "2"}, {"ResultD5", "1"}})
        << true << QStringLiteral("选举结果  ") + Date
        << points({{"候选人1", 5}, {"候选人2", 4}, {"候选人3", 3}, {"候选人4", 2}, {"候选人5", 1}}) << false;
    // The expected list is built with all five positions and the blank-named fourth is then
    // removed, so E keeps the fifth colour instead of taking the fourth.
    QList<ChartPoint> gap = points({{"A", 1}, {"B", 2}, {"C", 3}, {"x", 0}, {"E", 5}});
    gap.removeAt(3);
    QTest::newRow("election of five, a blank name: no point, colours stay by position")
        << record({{"VoteType", "3"}, {"Date", Date}, {"WaitNameEnb", "1"}, {"WaitName1", "A"}, {"WaitName2", "B"},
                   {"WaitName3", "C"}, {"WaitName4", "  "}, {"WaitName5", "E"}, {"ResultD1", "1"}, {"ResultD2", "2"},
                   {"ResultD3", "3"}, {"ResultD4", "4"}, {"ResultD5", "5"}})
        << true << QStringLiteral("选举结果  ") + Date << gap << false;
    // A grading chart has one point of value 100, labelled from ResultD1 and ResultD2 as 56.2;
    // only the built-in language adds the 分 suffix.
    QTest::newRow("grading 56.2, built-in language")
        << record({{"VoteType", "5"}, {"Date", Date}, {"ResultD1", "56"}, {"ResultD2", "2"}})
        << true << QStringLiteral("评分结果  ") + Date << points({{"56.2分", 100}}) << false;
    QTest::newRow("grading 56.2, other language")
        << record({{"VoteType", "5"}, {"Date", Date}, {"ResultD1", "56"}, {"ResultD2", "2"}})
        << false << QStringLiteral("评分结果  ") + Date << points({{"56.2", 100}}) << false;
    // Without ResultD2 the tenths read as 0, giving 80.0.
    QTest::newRow("grading without tenths")
        << record({{"VoteType", "5"}, {"Date", Date}, {"ResultD1", "80"}})
        << true << QStringLiteral("评分结果  ") + Date << points({{"80.0分", 100}}) << false;
    QTest::newRow("appraisal")
        << record({{"VoteType", "6"}, {"Date", Date}, {"ResultD1", "3"}, {"ResultD2", "4"}, {"ResultD3", "1"},
                   {"NoPress", "2"}})
        << true << QStringLiteral("评议结果  ") + Date
        << points({{"满意", 3}, {"基本满意", 4}, {"不满意", 1}, {"未按键", 2}}) << false;
    // An unknown type keeps the separator and date as title and yields no point, without falling
    // back to the placeholder.
    QTest::newRow("unknown type: no point")
        << record({{"VoteType", "9"}, {"Date", Date}}) << true << QStringLiteral("  ") + Date << QList<ChartPoint>()
        << false;

    // The placeholder chart has five points of 10 labelled AA to EE, under the generic title.
    const QList<ChartPoint> stand = points({{"AA", 10}, {"BB", 10}, {"CC", 10}, {"DD", 10}, {"EE", 10}});
    // A record without a Date counts as never balloted.
    QTest::newRow("never balloted (no date): placeholder")
        << record({{"VoteType", "0"}, {"VoteYesOrNo", "No"}}) << true << QStringLiteral("表决结果图示") << stand
        << true;
    QTest::newRow("type that is no number: placeholder")
        << record({{"VoteType", "x"}, {"Date", Date}}) << true << QStringLiteral("表决结果图示") << stand << true;
    // When a count fails to parse the chart becomes the placeholder, but the four vote labels
    // already written stay; only EE remains of the placeholder labels.
    QTest::newRow("count that is no number: labels read so far stay")
        << record({{"VoteType", "0"}, {"Date", Date}, {"ResultD1", "1"}, {"ResultD2", "zwei"}})
        << true << QStringLiteral("表决结果图示")
        << points({{"赞成", 10}, {"反对", 10}, {"弃权", 10}, {"未按键", 10}, {"EE", 10}}) << true;
}

void TestResultReport::chartOfStoredRecord()
{
    QFETCH(StoredRecord, stored);
    QFETCH(bool, builtIn);
    QFETCH(QString, title);
    QFETCH(QList<ChartPoint>, expected);
    QFETCH(bool, placeholder);
    const ResultChart chart = BuildResultChart(stored, texts, builtIn);
    QCOMPARE(chart.title, title);
    QCOMPARE(chart.placeholder, placeholder);
    QCOMPARE(chart.points.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(chart.points.at(i).label, expected.at(i).label);
        QCOMPARE(chart.points.at(i).value, expected.at(i).value);
        // Colours are compared as hex text, so a mismatch prints readably.
        QCOMPARE(QString::number(chart.points.at(i).rgb, 16), QString::number(expected.at(i).rgb, 16));
    }
}

void TestResultReport::printText_data()
{
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<StoredRecord>("stored");
    QTest::addColumn<QString>("expected");

    // Every balloted record's text opens with title and body under fixed headings, followed by the
    // result heading and a colon.
    const auto head = [](const QString &heading) {
        return QStringLiteral("提案题目: \n\n预算, \"2027\"\n\n提案内容:\n\n全文\n\n") + heading + QStringLiteral(":\n");
    };
    const QString tail = QStringLiteral("\n\n通过日期: ") + Date;
    // The vote lists all four counts, the 0 included, then the verdict from PassOrNo with its
    // leading line break kept.
    QTest::newRow("vote lists every count, the 0 too, then the verdict")
        << true
        << record({{"VoteYesOrNo", "Yes"}, {"FileName", "预算, \"2027\""}, {"FileTxt", "全文"}, {"VoteType", "0"},
                   {"Date", Date}, {"ResultD1", "12"}, {"ResultD2", "3"}, {"ResultD3", "0"}, {"NoPress", "5"},
                   {"PassOrNo", "\n表决通过"}})
        << head(QStringLiteral("表决结果"))
               + QStringLiteral("赞成: 12\n反对: 3\n弃权: 0\n未按键: 5\n\n表决通过\n") + tail;
    // Elections print no verdict, even when a PassOrNo field is present.
    QTest::newRow("election: no verdict line")
        << true
        << record({{"VoteYesOrNo", "Yes"}, {"FileName", "预算, \"2027\""}, {"FileTxt", "全文"}, {"VoteType", "1"},
                   {"Date", Date}, {"WaitNameEnb", "1"}, {"WaitName1", "张三"}, {"WaitName2", "李四"},
                   {"WaitName3", "王五"}, {"ResultD1", "7"}, {"ResultD2", "9"}, {"ResultD3", "4"},
                   {"PassOrNo", "\nstale"}})
        << head(QStringLiteral("选举结果")) + QStringLiteral("张三: 7\n李四: 9\n王五: 4\n") + tail;
    QTest::newRow("grading reads score: 100")
        << true
        << record({{"VoteYesOrNo", "Yes"}, {"FileName", "预算, \"2027\""}, {"FileTxt", "全文"}, {"VoteType", "5"},
                   {"Date", Date}, {"ResultD1", "56"}, {"ResultD2", "2"}})
        << head(QStringLiteral("评分结果")) + QStringLiteral("56.2分: 100\n") + tail;
    QTest::newRow("not balloted")
        << true << record({{"VoteYesOrNo", "No"}, {"VoteType", "0"}})
        << QStringLiteral("\n\n该提案尚未表决, 没有结果!");
    // A record marked Yes but with an unparsable count prints the headings and the date but no
    // count lines, because its chart is the placeholder.
    QTest::newRow("marked balloted but unreadable: stand-ins are not listed")
        << true
        << record({{"VoteYesOrNo", "Yes"}, {"FileName", "预算, \"2027\""}, {"FileTxt", "全文"}, {"VoteType", "0"},
                   {"Date", Date}, {"ResultD1", "?"}})
        << head(QStringLiteral("表决结果")) + tail;
    // Without a record, only the empty-list message is printed.
    QTest::newRow("no record") << false << StoredRecord() << QStringLiteral("\n提案清单为空!");
}

void TestResultReport::printText()
{
    QFETCH(bool, hasRecord);
    QFETCH(StoredRecord, stored);
    QFETCH(QString, expected);
    // The print text is built from the chart of the same record, so it lists only what the chart
    // could read.
    const ResultChart chart = BuildResultChart(stored, texts, true);
    QCOMPARE(ResultPrintText(hasRecord, stored, chart, texts), expected);
}

void TestResultReport::printDateLine()
{
    // The print date goes on its own line after the text.
    QCOMPARE(WithPrintDate(QStringLiteral("a\nb"), QStringLiteral("打印日期: "), Date),
             QStringLiteral("a\nb\n打印日期: ") + Date);
}

void TestResultReport::voteDetail_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("builtIn");
    QTest::addColumn<bool>("showChoice");
    QTest::addColumn<bool>("showNames");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QList<QStringList>>("rows");

    // Six unit bytes: the expected rows show the first three as pressed choices and the last three
    // as not pressed.
    const QByteArray keys("\x3C\x38\x1C\x3E\x00\x7F", 6);
    const QStringList zh{"   单元号", "   代表姓名", "   是否已投票", "   投票内容"};
    const QStringList en{"   MicID", "   Name", "   Press", "   Results"};
    // Every cell, heading or value, starts with three blanks.
    const auto row = [](int unit, const char *name, const char *mark, const char *choice) {
        return QStringList{QStringLiteral("   ") + QString::number(unit), QStringLiteral("   ") + QString::fromUtf8(name),
                           QStringLiteral("   ") + QString::fromUtf8(mark), QStringLiteral("   ") + QString::fromUtf8(choice)};
    };
    QTest::newRow("built-in language, choices and names shown")
        << keys << true << true << true << zh
        << QList<QStringList>{row(1, "代表1", "是", "赞成"), row(2, "代表2", "是", "反对"),
                              row(3, "代表3", "是", "弃权"), row(4, "代表4", "-", "-"), row(5, "代表5", "-", "-"),
                              row(6, "代表6", "-", "-")};
    // With the choice hidden, the fourth heading and each pressed unit's choice cell are a single
    // blank, while unpressed units still show -. Names are empty when not shown.
    QTest::newRow("choice hidden: who pressed, not what")
        << keys << true << false << false
        << QStringList{"   单元号", "   代表姓名", "   是否已投票", " "}
        << QList<QStringList>{row(1, "", "是", " "), row(2, "", "是", " "), row(3, "", "是", " "),
                              row(4, "", "-", "-"), row(5, "", "-", "-"), row(6, "", "-", "-")};
    // The other language uses its own headings, Yes for pressed, and Y, N and X for the three
    // choices.
    QTest::newRow("other language")
        << keys.left(4) << false << true << false << en
        << QList<QStringList>{row(1, "", "Yes", "Y"), row(2, "", "Yes", "N"), row(3, "", "Yes", "X"),
                              row(4, "", "-", "-")};
    QTest::newRow("other language, choice hidden")
        << keys.left(1) << false << false << false << QStringList{"   MicID", "   Name", "   Press", " "}
        << QList<QStringList>{row(1, "", "Yes", " ")};
    // An empty reply gives one row of four empty strings, not zero rows.
    QTest::newRow("empty reply: one blank row")
        << QByteArray() << true << true << true << zh << QList<QStringList>{QStringList{"", "", "", ""}};
}

void TestResultReport::voteDetail()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, builtIn);
    QFETCH(bool, showChoice);
    QFETCH(bool, showNames);
    QFETCH(QStringList, headings);
    QFETCH(QList<QStringList>, rows);
    // The lambda names a unit from its number; the expected rows show names only when showNames is
    // set.
    const VoteDetail d = BuildVoteDetail(reply, int(reply.size()), builtIn, showChoice, showNames,
                                         [](int unit) { return QStringLiteral("代表%1").arg(unit); });
    QCOMPARE(QStringList(std::begin(d.headings), std::end(d.headings)), headings);
    QCOMPARE(d.rows, rows);
}

void TestResultReport::voteDetailReadsWithinTheBuffer()
{
    // A 30-byte reply in a buffer holding more from an earlier reply: 30 rows.
    QByteArray buffer(1024, char(0x3C));
    // The thirtieth unit is set to 0, so the last row read shows as not pressed.
    buffer[29] = char(0x00);
    VoteDetail d = BuildVoteDetail(buffer, 30, true, true, false, {});
    QCOMPARE(d.rows.size(), 30);
    QCOMPARE(d.rows.last(), (QStringList{"   30", "   ", "   -", "   -"}));
    // A length beyond the buffer reads no further than the buffer.
    d = BuildVoteDetail(buffer.left(8), 500, true, true, false, {});
    QCOMPARE(d.rows.size(), 8);
    d = BuildVoteDetail(buffer, -3, true, true, false, {});
    QCOMPARE(d.rows.size(), 1);
}

void TestResultReport::csvRoundTrip()
{
    StoredRun vote;
    vote.fileId = 3;
    vote.title = QStringLiteral("预算, \"2027\"\n第二行");
    vote.type = 0;
    vote.counts[0] = QStringLiteral("12");
    vote.counts[1] = QStringLiteral("3");
    vote.counts[2] = QStringLiteral("0");
    vote.noPress = QStringLiteral("5");
    vote.verdict = QStringLiteral("表决通过");
    vote.date = Date;
    // `earlier` is a copy of the vote with its first count changed, flagged as earlier and stamped
    // with storedAt.
    StoredRun earlier = vote;
    earlier.counts[0] = QStringLiteral("2");
    earlier.earlier = true;
    earlier.storedAt = QStringLiteral("2026-12-13T09:00:00.000Z");
    StoredRun grading;
    grading.fileId = 4;
    grading.title = QStringLiteral("plain");
    grading.type = 5;
    grading.counts[0] = QStringLiteral("56");
    grading.counts[1] = QStringLiteral("2");

    // Three runs give a header row and three data rows of 14 columns each.
    const QByteArray csv = ResultsCsv({vote, earlier, grading}, true);
    // The export starts with a UTF-8 byte order mark and ends with CR LF.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QVERIFY(csv.endsWith("\r\n"));
    const QList<QStringList> rows = CsvRows(csv);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).size(), 14);
    QCOMPARE(rows.at(0).first(), QStringLiteral("编号"));
    // In the vote row, the unused Result 4 and 5 cells are empty and the current run's stored-at
    // cell is empty. The title's comma, quote and line break read back whole.
    QCOMPARE(rows.at(1), (QStringList{"3", vote.title, "0", "表决", "12", "3", "0", "", "", "5", "表决通过", Date,
                                      "当前结果", ""}));
    QCOMPARE(rows.at(2).at(4), QStringLiteral("2"));
    QCOMPARE(rows.at(2).mid(12), (QStringList{"历次结果", earlier.storedAt}));
    // Grading fills only the first two results; its not-pressed, verdict and date cells stay
    // empty.
    QCOMPARE(rows.at(3), (QStringList{"4", "plain", "5", "评分", "56", "2", "", "", "", "", "", "", "当前结果", ""}));
    // With no runs and the other language, the file holds only the English header.
    QCOMPARE(CsvRows(ResultsCsv({}, false)), (QList<QStringList>{QStringList{
        "No.", "Title", "Type", "Type name", "Result 1", "Result 2", "Result 3", "Result 4", "Result 5",
        "Not pressed", "Verdict", "Date", "Run", "Stored at"}}));
}

void TestResultReport::csvCellsNeverFormulas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // the field as it stands in the file
    // Text starting with =, +, -, @, a tab or a carriage return is written quoted with a leading
    // apostrophe. An = later in the text, or after a blank, is left alone.
    QTest::newRow("formula") << "=1+2" << "\"'=1+2\"";
    // Quotes inside the text are doubled as well.
    QTest::newRow("call") << "=HYPERLINK(\"http://x\",\"a\")" << "\"'=HYPERLINK(\"\"http://x\"\",\"\"a\"\")\"";
    QTest::newRow("plus") << "+41 22" << "\"'+41 22\"";
    QTest::newRow("minus") << "-2+3" << "\"'-2+3\"";
    QTest::newRow("at") << "@SUM(A1)" << "\"'@SUM(A1)\"";
    QTest::newRow("tab") << "\t=1" << "\"'\t=1\"";
    QTest::newRow("carriage return") << "\r=1" << "\"'\r=1\"";
    QTest::newRow("inside is harmless") << "a=1+2" << "a=1+2";
    // A comma or a line break forces quotes but adds no apostrophe.
    QTest::newRow("comma") << "a, b" << "\"a, b\"";
    QTest::newRow("line break") << "a\nb" << "\"a\nb\"";
    QTest::newRow("leading blank") << " =1" << " =1";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("Chinese") << "预算草案" << "预算草案";
}

// A title such as "=1+2" reaches a spreadsheet as text, not as a formula.
void TestResultReport::csvCellsNeverFormulas()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(CsvField(text), written);
    StoredRun run;
    run.fileId = 1;
    run.title = text;
    run.verdict = text;
    run.date = text;
    // The same text goes into title, verdict and date, columns 1, 10 and 11. Read back, a guarded
    // cell carries its apostrophe and any other cell is unchanged.
    const QList<QStringList> rows = CsvRows(ResultsCsv({run}, true));
    QCOMPARE(rows.size(), 2);
    const QString expected = written.startsWith(QLatin1String("\"'")) ? QLatin1Char('\'') + text : text;
    QCOMPARE(rows.at(1).at(1), expected);
    QCOMPARE(rows.at(1).at(10), expected);
    QCOMPARE(rows.at(1).at(11), expected);
}

void TestResultReport::csvTypeNamesInTheRunsLanguage()
{
    StoredRun run;
    run.fileId = 1;
    const QString english = data.file(QStringLiteral("English.lng"));
    const auto englishText = [&](const QString &section, const QString &key) {
        return ReadIniText(QStringLiteral("English.lng"), section, key);
    };
    QVERIFY(QFileInfo::exists(english));
    // BallotTypeNames reads the seven names in type order through the given reader, here from
    // English.lng.
    const QStringList names = BallotTypeNames(englishText);
    QCOMPARE(names, (QStringList{"Vote", "Election 3-1", "Election 3-3", "Election 5-1", "Election 5-5", "Grading",
                                 "Appraisal"}));
    for (int type = 0; type < 7; ++type) {
        run.type = type;
        // Column 3 holds the name chosen by the run's type.
        QCOMPARE(CsvRows(ResultsCsv({run}, false, names)).at(1).at(3), names.at(type));
    }
    // A language file without the names: the built-in ones.
    const QStringList builtIn = BallotTypeNames([](const QString &, const QString &) { return QString(); });
    QCOMPARE(builtIn.first(), QStringLiteral("表决"));
    QCOMPARE(builtIn, BallotTypeNames([](const QString &section, const QString &key) {
                 return ReadIniText(QStringLiteral("Chinese.lng"), section, key);
             }));
    run.type = 9;
    // A type with no name, here 9, is written as its number.
    QCOMPARE(CsvRows(ResultsCsv({run}, false, names)).at(1).at(3), QStringLiteral("9"));
}

QTEST_GUILESS_MAIN(TestResultReport)
#include "tst_resultreport.moc"
