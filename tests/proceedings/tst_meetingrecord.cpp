/*
 * Tests how the meeting record is built from meeting facts, without a GUI. RunCountsText formats
 * one run's counts according to the run type. RecordTexts::read collects the record's texts from
 * the language file named in the settings. BuildMeetingRecord turns facts into a list of title,
 * heading, text and run-table blocks. RecordProposals reads each proposal and its stored runs from
 * the database. Local helpers build runs and stored ballots with known numbers, and runsAfter
 * finds the run table under a given proposal heading.
 */
#include "TestData.h"

#include "proceedings/MeetingRecord.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QTest>

// Registered so that RecordRun can be used as a QTest data column.
Q_DECLARE_METATYPE(RecordRun)

namespace {

// Every run gets the same fixed time. An empty noPress is printed as 0 in the vote rows, and an
// empty verdict leaves the verdict column blank.
RecordRun run(int type, QList<int> results, std::optional<int> noPress = {}, const QString &verdict = {})
{
    RecordRun r;
    r.time = QStringLiteral("2026/12/13, 09:10:11");
    r.type = type;
    r.results = std::move(results);
    r.noPress = noPress;
    r.verdict = verdict;
    return r;
}

// Marks the run as carrying candidate names; the names are matched to results by position.
RecordRun named(RecordRun r, const QStringList &names)
{
    r.names = true;
    r.waitNames = names;
    return r;
}

// The content is the title plus a suffix, so the record can tell title and content apart.
void addProposal(DataModule &db, int number, const QString &title, int type)
{
    TableCursor &t = db.voteFile();
    t.append();
    t.setField(QStringLiteral("FileID"), number);
    t.setField(QStringLiteral("FileName"), title);
    t.setField(QStringLiteral("FileTxt"), title + QStringLiteral(" 全文"));
    t.setField(QStringLiteral("VoteYesOrNo"), QStringLiteral("No"));
    t.setField(QStringLiteral("VoteType"), type);
    t.post();
}

void storeVote(DataModule &db, int number, int forCount, const QString &runKey)
{
    // The cursor must be on the proposal first: the ballot carries no proposal number, so it is
    // stored against the row FindProposal landed on.
    QCOMPARE(db.FindProposal(number), DataModule::FindResult::Found);
    BallotResult r;
    r.stopTag = QStringLiteral("VoteStop");
    // Only the first count varies. Against 2, abstain 3 and not-pressed 4 stay fixed, so each run
    // can be recognised by forCount.
    r.results = {forCount, 2, 3};
    r.noPress = 4;
    r.passOrNo = QStringLiteral("\n通过");
    // The seconds field is forCount padded to two digits, so 12 gives ":12" and 5 would give
    // ":05".
    r.date = QStringLiteral("2026/12/13, 09:00:%1").arg(forCount, 2, 10, QLatin1Char('0'));
    r.runKey = runKey;
    db.StoreBallotResult(r);
}

// Returns the first runs block in the section whose heading starts with heading, or null if that
// section has none.
const RecordBlock *runsAfter(const MeetingRecordDocument &doc, const QString &heading)
{
    bool seen = false;
    for (const RecordBlock &b : doc.blocks) {
        // Each heading sets seen again, so a runs block under a later proposal is never credited
        // to an earlier one.
        if (b.kind == RecordBlock::Kind::Heading)
            seen = b.text.startsWith(heading);
        else if (seen && b.kind == RecordBlock::Kind::Runs)
            return &b;
    }
    return nullptr;
}

} // namespace

// The meeting's record as built from its facts: attendance, every proposal
// with every run, in the run's language.
class TestMeetingRecord final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsOfEachType_data();
    void countsOfEachType();
    void textsFromEachLanguageFile_data();
    void textsFromEachLanguageFile();
    void attendance_data();
    void attendance();
    void everyRunOfEveryProposal();
    void runsComeFromTheDatabaseHistory();
};

void TestMeetingRecord::countsOfEachType_data()
{
    QTest::addColumn<RecordRun>("run");
    QTest::addColumn<bool>("builtIn");
    QTest::addColumn<QString>("expected");
    // Types 0 and 6 print three labelled counts plus not-pressed. Elections print one count per
    // candidate, grading joins its two numbers with a dot, and an unknown type just joins the
    // counts.
    QTest::newRow("vote") << run(0, {12, 3, 0}, 5) << true << "赞成: 12, 反对: 3, 弃权: 0, 未按键: 5";
    QTest::newRow("vote without stored not-pressed") << run(0, {1, 2, 3}) << true << "赞成: 1, 反对: 2, 弃权: 3, 未按键: 0";
    QTest::newRow("appraisal") << run(6, {3, 4, 1}, 2) << true << "满意: 3, 基本满意: 4, 不满意: 1, 未按键: 2";
    QTest::newRow("election 3 unnamed") << run(1, {7, 8, 9}) << true << "候选人1: 7, 候选人2: 8, 候选人3: 9";
    QTest::newRow("election 5 named")
        << named(run(4, {1, 2, 3, 4, 5}), {"甲", "乙", "丙", "丁", "戊"}) << true << "甲: 1, 乙: 2, 丙: 3, 丁: 4, 戊: 5";
    // A blank or space-only name falls back to the numbered candidate label. Names beyond the
    // three results are not used.
    QTest::newRow("election named, a name missing")
        << named(run(2, {1, 2, 3}), {"甲", " ", "丙", "", ""}) << true << "甲: 1, 候选人2: 2, 丙: 3";
    QTest::newRow("grading") << run(5, {56, 2}) << true << "56.2分";
    // Grading carries its unit suffix only when builtIn is true.
    QTest::newRow("grading, other language") << run(5, {56, 2}) << false << "56.2";
    QTest::newRow("unknown stop tag") << run(-1, {4, 5}) << true << "4, 5";
}

void TestMeetingRecord::countsOfEachType()
{
    QFETCH(RecordRun, run);
    QFETCH(bool, builtIn);
    QTEST(RunCountsText(run, RecordTexts::builtIn(), builtIn), "expected");
}

void TestMeetingRecord::textsFromEachLanguageFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("yes");
    QTest::newRow("Chinese") << "Chinese.lng" << "会议记录" << "应到人数: " << "选举5-5" << "赞成";
    QTest::newRow("English") << "English.lng" << "Meeting Record" << "Expected: " << "Election 5-5" << "For";
    // A language file of an older release has none of the record's keys.
    QTest::newRow("file without the keys") << "Old.lng" << "会议记录" << "应到人数: " << "选举5-5" << "赞成";
}

void TestMeetingRecord::textsFromEachLanguageFile()
{
    QFETCH(QString, file);
    TestData data;
    // The old file is written on the spot with only a Public section and a Language key.
    if (file == QLatin1String("Old.lng"))
        data.write(file, "[Public]\r\nLanguage=2\r\n");
    // MenuFileName names the language file that RecordTexts::read will use.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), file);
    const RecordTexts t = RecordTexts::read(ReadLangText);
    QTEST(t.Title, "title");
    QTEST(t.Expected, "expected");
    QTEST(t.TypeNames[4], "typeName");
    QTEST(t.result.MsgYes, "yes");
    // ProposalNo has to keep its %1 placeholder so the proposal number can be inserted.
    QVERIFY(t.ProposalNo.contains(QStringLiteral("%1")));
}

void TestMeetingRecord::attendance_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("namesOn");
    QTest::addColumn<bool>("over");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absentLines");
    // With known false, only the expected count and the not-yet-signed-in line appear. namesOn
    // adds the lists of signed-in and absent delegates. overExpected replaces the absent count
    // with an error text.
    QTest::newRow("no sign-in yet") << false << true << false
                                    << QStringList{"应到人数: 5", "本次会议尚未签到。"}
                                    << QStringList{"已到人数: ", "已签到代表: "};
    QTest::newRow("numbers only") << true << false << false
                                  << QStringList{"应到人数: 5", "已到人数: 3", "未到人数: 2"}
                                  << QStringList{"已签到代表: ", "本次会议尚未签到。"};
    QTest::newRow("with names") << true << true << false
                                << QStringList{"未到人数: 2", "已签到代表: 张三 (1)、3、王五 (4)",
                                               "未签到代表: 李四 (2)、赵六 (5)"}
                                << QStringList{};
    QTest::newRow("more signed in than expected") << true << false << true
                                                  << QStringList{"未到人数: 人数设置有误!"} << QStringList{};
}

void TestMeetingRecord::attendance()
{
    QFETCH(bool, known);
    QFETCH(bool, namesOn);
    QFETCH(bool, over);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absentLines);
    MeetingFacts facts;
    facts.title = QStringLiteral("第三次全体会议");
    facts.date = QStringLiteral("2026年12月13日");
    RecordAttendance &a = facts.attendance;
    a.known = known;
    a.expected = 5;
    a.signedIn = 3;
    a.absent = 2;
    a.overExpected = over;
    a.namesOn = namesOn;
    // Unit 3 has no name and so appears as its bare number. Units 2 and 5 are flagged not signed
    // in.
    const char *names[5] = {"张三", "李四", "", "王五", "赵六"};
    for (int unit = 1; unit <= 5; ++unit)
        a.units << RecordDelegate{unit, QString::fromUtf8(names[unit - 1]), unit != 2 && unit != 5};
    const MeetingRecordDocument doc = BuildMeetingRecord(facts, RecordTexts::builtIn(), true);
    QStringList texts;
    for (const RecordBlock &b : doc.blocks)
        texts << b.text;
    QCOMPARE(doc.blocks.first().kind, RecordBlock::Kind::Title);
    QCOMPARE(doc.blocks.first().text, QStringLiteral("会议记录"));
    QVERIFY(texts.contains(QStringLiteral("会议名称: 第三次全体会议")));
    QVERIFY(texts.contains(QStringLiteral("会议日期: 2026年12月13日")));
    // Each expected line must equal the text of a whole block; on failure, every block is printed
    // joined by bars.
    for (const QString &line : lines)
        QVERIFY2(texts.contains(line), qPrintable(texts.join(QLatin1Char('|'))));
    // None of the absentLines may begin any block.
    for (const QString &start : absentLines)
        for (const QString &t : texts)
            QVERIFY2(!t.startsWith(start), qPrintable(t));
}

void TestMeetingRecord::everyRunOfEveryProposal()
{
    MeetingFacts facts;
    RecordProposal voted;
    voted.fileId = 1;
    voted.title = QStringLiteral("关于预算草案");
    voted.text = QStringLiteral("全文");
    voted.type = 0;
    voted.balloted = true;
    // Two runs on one proposal give two table rows, numbered 1 and 2 in the order added.
    voted.runs << run(0, {10, 3, 1}, 6, QStringLiteral("通过")) << run(0, {4, 9, 1}, 6, QStringLiteral("未通过"));
    RecordProposal open;
    open.fileId = 2;
    open.title = QStringLiteral("选举主任");
    open.type = 1;
    facts.proposals << voted << open;
    facts.printedAt = QStringLiteral("2026/12/13, 11:00:00");
    const MeetingRecordDocument doc = BuildMeetingRecord(facts, RecordTexts::builtIn(), true);

    const RecordBlock *runs = runsAfter(doc, QStringLiteral("第 1 号提案"));
    QVERIFY(runs);
    // The run table has five columns: order, time, method, result and verdict.
    QCOMPARE(runs->headings, (QStringList{"次序", "时间", "方式", "结果", "结论"}));
    QCOMPARE(runs->rows.size(), 2);
    QCOMPARE(runs->rows.at(0), (QStringList{"1", "2026/12/13, 09:10:11", "表决方式",
                                            "赞成: 10, 反对: 3, 弃权: 1, 未按键: 6", "通过"}));
    QCOMPARE(runs->rows.at(1).at(4), QStringLiteral("未通过"));
    // A proposal that was never balloted gets no run table. Its plain text shows an empty content
    // line and a not-yet-voted line instead.
    QVERIFY(!runsAfter(doc, QStringLiteral("第 2 号提案")));
    const QString text = doc.plainText();
    QVERIFY(text.contains(QStringLiteral("第 2 号提案  选举3-1\n提案题目: 选举主任\n提案内容: \n尚未表决。")));
    QVERIFY(text.contains(QStringLiteral("提案题目: 关于预算草案")));
    // The print time is the last line of the plain text.
    QVERIFY(text.endsWith(QStringLiteral("打印日期: 2026/12/13, 11:00:00")));

    facts.proposals.clear();
    // With no proposals at all, the record states that the proposal list is empty.
    QVERIFY(BuildMeetingRecord(facts, RecordTexts::builtIn(), true).plainText().contains(QStringLiteral("提案清单为空!")));
}

void TestMeetingRecord::runsComeFromTheDatabaseHistory()
{
    // Three proposals; proposal 1 is voted twice and proposal 3 once, each run under its own
    // runKey.
    TestData data(false);
    DataModule db;
    addProposal(db, 1, QStringLiteral("预算"), 0);
    addProposal(db, 2, QStringLiteral("决算"), 0);
    addProposal(db, 3, QStringLiteral("旧的三号"), 0);
    storeVote(db, 1, 11, QStringLiteral("a"));
    storeVote(db, 1, 12, QStringLiteral("b"));
    storeVote(db, 3, 13, QStringLiteral("c"));
    // Proposal 3 deleted and its number given again: the new one has no runs.
    QCOMPARE(db.FindProposal(3), DataModule::FindResult::Found);
    // Proposal 3 is deleted and a new proposal gets the same number; the old run must not appear
    // under the new proposal, so runs are not matched by number alone.
    db.voteFile().deleteCurrent();
    addProposal(db, 3, QStringLiteral("新的三号"), 0);
    // Leaves the cursor on proposal 2 so the next check can show that RecordProposals puts it back
    // where it was.
    db.FindProposal(2);
    const int cursorRow = db.voteFile().recNo();

    const QList<RecordProposal> proposals = RecordProposals(db);
    QCOMPARE(db.voteFile().recNo(), cursorRow);
    QCOMPARE(proposals.size(), 3);
    QCOMPARE(proposals.at(0).fileId, 1);
    QVERIFY(proposals.at(0).balloted);
    QCOMPARE(proposals.at(0).runs.size(), 2);
    // Runs come back in stored order, 11 before 12, with the fixed against and abstain counts.
    QCOMPARE(proposals.at(0).runs.at(0).results, (QList<int>{11, 2, 3}));
    QCOMPARE(proposals.at(0).runs.at(1).results, (QList<int>{12, 2, 3}));
    QCOMPARE(proposals.at(0).runs.at(1).type, 0);
    QCOMPARE(proposals.at(0).runs.at(1).noPress, 4);
    // The passOrNo stored with a leading newline comes back as a verdict without it.
    QCOMPARE(proposals.at(0).runs.at(1).verdict, QStringLiteral("通过"));
    // The run time is the stored date string, seconds taken from forCount.
    QCOMPARE(proposals.at(0).runs.at(1).time, QStringLiteral("2026/12/13, 09:00:12"));
    QCOMPARE(proposals.at(1).title, QStringLiteral("决算"));
    QVERIFY(proposals.at(1).runs.isEmpty());
    QCOMPARE(proposals.at(2).title, QStringLiteral("新的三号"));
    QVERIFY(proposals.at(2).runs.isEmpty());
}

// Runs without widgets, since only documents and data are built.
QTEST_GUILESS_MAIN(TestMeetingRecord)
#include "tst_meetingrecord.moc"
