/*
 * Builds the meeting record from meeting facts and gathers those facts from the proposal table.
 * RecordTexts::read starts from builtIn and keeps each text the lookup returns non-empty.
 * RecordProposals reads every row of the vote file table, then adds history runs that match both
 * number and title. A balloted proposal with no such run falls back to the result stored on its
 * row. BuildMeetingRecord lays out the title, the attendance, and for each proposal a heading, its
 * lines and a Runs table whose counts come from RunCountsText. plainText flattens the blocks into
 * tab-separated lines.
 */
#include "proceedings/MeetingRecord.h"

#include "base/Convert.h"
#include "link/Commands.h"
#include "store/DataModule.h"

namespace {

// Field or key name with a number appended: ("ResultD", 2) gives "ResultD2".
QString numbered(const char *name, int i)
{
    return QString::fromLatin1(name) + QString::number(i);
}

// Searches Cmd::Ballots by stop tag; the index found is the ballot type. An unknown tag gives -1,
// which BuildMeetingRecord shows as "-".
int typeOfStopTag(const QString &tag)
{
    for (int i = 0; i < Cmd::BallotTypeCount; ++i)
        if (tag == QLatin1String(Cmd::Ballots[size_t(i)].stopTag))
            return i;
    return -1;
}

// The built-in Chinese language joins names with the enumeration comma; other languages use ", ".
QString joined(const QStringList &parts, bool builtInLanguage)
{
    return parts.join(builtInLanguage ? QStringLiteral("、") : QStringLiteral(", "));
}

// The unit number alone when the name is blank after trimming, otherwise "name (12)".
QString delegateText(const RecordDelegate &d)
{
    const QString name = d.name.trimmed();
    return name.isEmpty() ? QString::number(d.unit) : name + QStringLiteral(" (") + QString::number(d.unit) + QLatin1Char(')');
}

} // namespace

RecordTexts RecordTexts::builtIn()
{
    RecordTexts t;
    t.Title = QStringLiteral("会议记录");
    t.MeetingName = QStringLiteral("会议名称: ");
    t.MeetingDate = QStringLiteral("会议日期: ");
    t.Attendance = QStringLiteral("出席情况");
    t.Expected = QStringLiteral("应到人数: ");
    t.SignedIn = QStringLiteral("已到人数: ");
    t.Absent = QStringLiteral("未到人数: ");
    t.OverExpected = QStringLiteral("人数设置有误!");
    t.NoSignIn = QStringLiteral("本次会议尚未签到。");
    t.PresentNames = QStringLiteral("已签到代表: ");
    t.AbsentNames = QStringLiteral("未签到代表: ");
    t.Proposals = QStringLiteral("提案与表决");
    t.ProposalNo = QStringLiteral("第 %1 号提案");
    t.FileName = QStringLiteral("提案题目: ");
    t.FileContn = QStringLiteral("提案内容: ");
    t.NotBalloted = QStringLiteral("尚未表决。");
    t.NoProposals = QStringLiteral("提案清单为空!");
    t.RunNo = QStringLiteral("次序");
    t.RunTime = QStringLiteral("时间");
    t.RunType = QStringLiteral("方式");
    t.RunCounts = QStringLiteral("结果");
    t.RunVerdict = QStringLiteral("结论");
    t.PrintDate = QStringLiteral("打印日期: ");
    // Indexed by ballot type 0 to 6, the same numbering that RunCountsText switches on.
    static const char *const types[7] = {"表决方式", "选举3-1", "选举3-3", "选举5-1", "选举5-5", "评分方式", "评议方式"};
    for (int i = 0; i < 7; ++i)
        t.TypeNames[i] = QString::fromUtf8(types[i]);
    ResultTexts &r = t.result;
    r.MsgVoteResult = QStringLiteral("表决结果");
    r.MsgYes = QStringLiteral("赞成");
    r.MsgNo = QStringLiteral("反对");
    r.MsgAbst = QStringLiteral("弃权");
    r.MsgNone = QStringLiteral("未按键");
    r.MsgSeleResult = QStringLiteral("选举结果");
    // SeleMan[0] to SeleMan[4] read "候选人1" to "候选人5".
    for (int i = 0; i < 5; ++i)
        r.SeleMan[i] = QStringLiteral("候选人") + QString::number(i + 1);
    r.MsgMarkResult = QStringLiteral("评分结果");
    r.MsgPingYiResult = QStringLiteral("评议结果");
    r.MsgManYi = QStringLiteral("满意");
    r.MsgJiBengManYi = QStringLiteral("基本满意");
    r.MsgBuManYi = QStringLiteral("不满意");
    return t;
}

RecordTexts RecordTexts::read(const Lookup &lang)
{
    // Starting from the built-in texts means a missing or empty translation cannot blank a text.
    RecordTexts t = builtIn();
    const auto take = [&](QString &target, const char *section, const QString &key) {
        const QString text = lang(QString::fromLatin1(section), key);
        if (!text.isEmpty())
            target = text;
    };
    // Keys of the MeetRecord section have the same names as the fields.
    const auto rec = [&](QString &target, const char *key) { take(target, "MeetRecord", QString::fromLatin1(key)); };
    rec(t.Title, "Title");
    rec(t.MeetingName, "MeetingName");
    rec(t.MeetingDate, "MeetingDate");
    rec(t.Attendance, "Attendance");
    rec(t.Expected, "Expected");
    rec(t.SignedIn, "SignedIn");
    rec(t.Absent, "Absent");
    rec(t.OverExpected, "OverExpected");
    rec(t.NoSignIn, "NoSignIn");
    rec(t.PresentNames, "PresentNames");
    rec(t.AbsentNames, "AbsentNames");
    rec(t.Proposals, "Proposals");
    rec(t.ProposalNo, "ProposalNo");
    rec(t.FileName, "FileName");
    rec(t.FileContn, "FileContn");
    rec(t.NotBalloted, "NotBalloted");
    rec(t.NoProposals, "NoProposals");
    rec(t.RunNo, "RunNo");
    rec(t.RunTime, "RunTime");
    rec(t.RunType, "RunType");
    rec(t.RunCounts, "RunCounts");
    rec(t.RunVerdict, "RunVerdict");
    rec(t.PrintDate, "PrintDate");
    for (int i = 0; i < 7; ++i)
        take(t.TypeNames[i], "PageFile", numbered("RdGrp_VoteTypL", i));
    ResultTexts &r = t.result;
    // Only these PagView labels are read; MsgVoteResult, MsgSeleResult, MsgMarkResult and
    // MsgPingYiResult keep their built-in texts.
    const auto view = [&](QString &target, const char *key) { take(target, "PagView", QString::fromLatin1(key)); };
    view(r.MsgYes, "MsgYes");
    view(r.MsgNo, "MsgNo");
    view(r.MsgAbst, "MsgAbst");
    view(r.MsgNone, "MsgNone");
    // Keys SeleMan1 to SeleMan5 fill indices 0 to 4.
    for (int i = 0; i < 5; ++i)
        take(r.SeleMan[i], "PagView", numbered("SeleMan", i + 1));
    view(r.MsgManYi, "MsgManYi");
    view(r.MsgJiBengManYi, "MsgJiBengManYi");
    view(r.MsgBuManYi, "MsgBuManYi");
    return t;
}

QString MeetingRecordDocument::plainText() const
{
    QStringList lines;
    for (const RecordBlock &b : blocks) {
        // Each block except a Runs table gives one line. A table gives its headings line and then
        // one line per row.
        if (b.kind != RecordBlock::Kind::Runs) {
            lines << b.text;
            continue;
        }
        lines << b.headings.join(QLatin1Char('\t'));
        for (const QStringList &row : b.rows)
            lines << row.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

RecordRun RunOfHistory(const BallotHistoryEntry &entry)
{
    RecordRun run;
    run.time = entry.date;
    // The type comes from the stop tag, so an unknown tag gives -1.
    run.type = typeOfStopTag(entry.stopTag);
    run.results = entry.results;
    run.noPress = entry.noPress;
    run.verdict = entry.passOrNo.trimmed();
    // The names flag is set only by exactly "1" after trimming.
    run.names = entry.waitNameEnb.trimmed() == QLatin1String("1");
    run.waitNames = entry.waitNames;
    return run;
}

RecordRun RunOfStoredRecord(const StoredRecord &record)
{
    RecordRun run;
    run.time = record.text(QStringLiteral("Date"));
    int type = -1;
    // A VoteType that is not an integer gives -1.
    run.type = TryStrToInt(record.text(QStringLiteral("VoteType")).trimmed(), &type) ? type : -1;
    // Types 3 and 4 store five results, ResultD1 to ResultD5; every other type stores three.
    const int fields = run.type >= 3 && run.type <= 4 ? 5 : 3;
    for (int i = 1; i <= fields; ++i) {
        int v = 0;
        // A field that cannot be read still adds an entry, so the later results keep their
        // positions.
        TryStrToInt(record.text(numbered("ResultD", i)).trimmed(), &v);
        run.results << v;
    }
    int noPress = 0;
    // noPress stays empty when unreadable; RunCountsText then shows "0".
    if (TryStrToInt(record.text(QStringLiteral("NoPress")).trimmed(), &noPress))
        run.noPress = noPress;
    run.verdict = record.text(QStringLiteral("PassOrNo")).trimmed();
    run.names = record.text(QStringLiteral("WaitNameEnb")).trimmed() == QLatin1String("1");
    // All five names are read whatever the type; RunCountsText uses only as many as the type has.
    for (int i = 1; i <= 5; ++i)
        run.waitNames << record.text(numbered("WaitName", i));
    return run;
}

QString RunCountsText(const RecordRun &run, const RecordTexts &texts, bool builtInLanguage)
{
    const ResultTexts &r = texts.result;
    // A result beyond the stored list is shown as "0".
    const auto at = [&](int i) { return i < run.results.size() ? QString::number(run.results.at(i)) : QStringLiteral("0"); };
    const QString none = run.noPress ? QString::number(*run.noPress) : QStringLiteral("0");
    const auto pair = [](const QString &label, const QString &value) { return label + QStringLiteral(": ") + value; };
    switch (run.type) {
    // Type 0 shows yes, no, abstain and no press.
    case 0:
        return QStringList{pair(r.MsgYes, at(0)), pair(r.MsgNo, at(1)), pair(r.MsgAbst, at(2)), pair(r.MsgNone, none)}
            .join(QStringLiteral(", "));
    // Type 6 shows satisfied, basically satisfied, not satisfied and no press.
    case 6:
        return QStringList{pair(r.MsgManYi, at(0)), pair(r.MsgJiBengManYi, at(1)), pair(r.MsgBuManYi, at(2)),
                           pair(r.MsgNone, none)}
            .join(QStringLiteral(", "));
    case 1: case 2: case 3: case 4: {
        // Types 1 and 2 have three candidates, 3 and 4 have five. A name replaces the default
        // label only when names are on and it is not blank: with names {"Li", ""} you get "Li: 5,
        // 候选人2: 3, ...".
        const int k = run.type <= 2 ? 3 : 5;
        QStringList parts;
        for (int i = 0; i < k; ++i) {
            const QString name = run.names ? run.waitNames.value(i).trimmed() : QString();
            parts << pair(name.isEmpty() ? r.SeleMan[i] : name, at(i));
        }
        return parts.join(QStringLiteral(", "));
    }
    case 5:
        // The score is the first result, a dot, then the second. Results {8, 5} give "8.5分" in the
        // built-in language and "8.5" otherwise.
        return at(0) + QLatin1Char('.') + at(1) + (builtInLanguage ? QStringLiteral("分") : QString());
    // For an unknown type, the raw numbers are listed in order.
    default: {
        QStringList parts;
        for (int v : run.results)
            parts << QString::number(v);
        return parts.join(QStringLiteral(", "));
    }
    }
}

MeetingRecordDocument BuildMeetingRecord(const MeetingFacts &facts, const RecordTexts &texts, bool builtInLanguage)
{
    MeetingRecordDocument doc;
    doc.title = texts.Title;
    const auto add = [&](RecordBlock::Kind kind, const QString &text) {
        RecordBlock b;
        b.kind = kind;
        b.text = text;
        doc.blocks << b;
    };
    const auto line = [&](const QString &text) { add(RecordBlock::Kind::Line, text); };

    // The block order is title, meeting lines, attendance, proposals, then the print date if
    // given.
    add(RecordBlock::Kind::Title, texts.Title);
    line(texts.MeetingName + facts.title);
    line(texts.MeetingDate + facts.date);

    add(RecordBlock::Kind::Heading, texts.Attendance);
    const RecordAttendance &a = facts.attendance;
    line(texts.Expected + QString::number(a.expected));
    // Before any sign-in, only the expected count and the NoSignIn line appear.
    if (!a.known) {
        line(texts.NoSignIn);
    } else {
        line(texts.SignedIn + QString::number(a.signedIn));
        // When more signed in than expected, the OverExpected text takes the place of the absent
        // number.
        line(texts.Absent + (a.overExpected ? texts.OverExpected : QString::number(a.absent)));
        // Each unit goes to the present or the absent list by its own signedIn flag.
        if (a.namesOn) {
            QStringList present, absent;
            for (const RecordDelegate &d : a.units)
                (d.signedIn ? present : absent) << delegateText(d);
            line(texts.PresentNames + joined(present, builtInLanguage));
            line(texts.AbsentNames + joined(absent, builtInLanguage));
        }
    }

    add(RecordBlock::Kind::Heading, texts.Proposals);
    // With no proposals, this line is the whole section.
    if (facts.proposals.isEmpty())
        line(texts.NoProposals);
    for (const RecordProposal &p : facts.proposals) {
        // In the heading, a type outside 0 to 6 is shown as its number; in the runs table it is
        // shown as "-".
        const QString type = p.type >= 0 && p.type < 7 ? texts.TypeNames[p.type] : QString::number(p.type);
        // ProposalNo takes the number in %1, e.g. "第 3 号提案  表决方式".
        add(RecordBlock::Kind::Heading, texts.ProposalNo.arg(p.fileId) + QStringLiteral("  ") + type);
        line(texts.FileName + p.title);
        line(texts.FileContn + p.text);
        // A proposal without runs gets the NotBalloted line and no table.
        if (p.runs.isEmpty()) {
            line(texts.NotBalloted);
            continue;
        }
        RecordBlock table;
        table.kind = RecordBlock::Kind::Runs;
        table.headings = {texts.RunNo, texts.RunTime, texts.RunType, texts.RunCounts, texts.RunVerdict};
        // Rows are numbered from 1 in run order, oldest first.
        for (qsizetype i = 0; i < p.runs.size(); ++i) {
            const RecordRun &run = p.runs.at(i);
            const QString runType = run.type >= 0 && run.type < 7 ? texts.TypeNames[run.type] : QStringLiteral("-");
            table.rows << QStringList{QString::number(i + 1), run.time, runType,
                                      RunCountsText(run, texts, builtInLanguage),
                                      run.verdict.isEmpty() ? QStringLiteral("-") : run.verdict};
        }
        doc.blocks << table;
    }
    if (!facts.printedAt.isEmpty())
        line(texts.PrintDate + facts.printedAt);
    return doc;
}

QList<RecordProposal> RecordProposals(DataModule &db)
{
    QList<RecordProposal> out;
    TableCursor &voteFile = db.voteFile();
    // The table is opened and each column index is looked up once, before the rows.
    voteFile.open();
    const auto column = [&](const char *name) { return voteFile.fieldIndex(QString::fromLatin1(name)); };
    const int id = column("FileID"), title = column("FileName"), text = column("FileTxt"),
              done = column("VoteYesOrNo"), type = column("VoteType");
    QList<StoredRecord> records;
    for (int row = 0; row < voteFile.recordCount(); ++row) {
        const auto cell = [&](int c) { return voteFile.value(row, c).toString(); };
        RecordProposal p;
        TryStrToInt(cell(id).trimmed(), &p.fileId);
        p.title = cell(title);
        p.text = cell(text);
        TryStrToInt(cell(type).trimmed(), &p.type);
        // Balloted only when the field is exactly "Yes".
        p.balloted = cell(done) == QLatin1String("Yes");
        StoredRecord stored;
        // Each non-null field is copied as text, so RunOfStoredRecord can read Date, VoteType and
        // ResultD later without the cursor.
        for (const QString &f : voteFile.fieldNames()) {
            const QVariant v = voteFile.value(row, voteFile.fieldIndex(f));
            if (!v.isNull())
                stored.fields.insert(f, v.toString());
        }
        // records and out grow together, so records.at(i) belongs to out[i].
        records << stored;
        out << p;
    }
    // History reads run queries; the rows above are read first so the cursor stays put.
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A reference, so the runs are added to the proposal in out itself.
        RecordProposal &p = out[i];
        // The history outlives deleted proposals: a number given again to a new
        // proposal must not take over the runs of the one deleted.
        for (const BallotHistoryEntry &entry : db.BallotHistory(p.fileId))
            if (entry.fileName == p.title)
                p.runs << RunOfHistory(entry);
        // A result stored before the database kept a history.
        if (p.runs.isEmpty() && p.balloted)
            p.runs << RunOfStoredRecord(records.at(i));
    }
    return out;
}
