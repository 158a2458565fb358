/*
 * Turns stored ballot data into what the result pages show and export. BuildResultChart and
 * ResultPrintText work from one StoredRecord, which CurrentRecord copies out of a table cursor.
 * BuildVoteDetail formats a raw per-unit reply into grid rows. ResultsCsv writes the runs that
 * StoredResults gathers from the current vote table and the ballot history. Reads that fail in the
 * chart builder throw Unreadable; only BuildResultChart catches it, turning the chart into the
 * placeholder.
 */
#include "proceedings/ResultReport.h"

#include "base/Convert.h"
#include "link/Commands.h"
#include "store/DataModule.h"
#include "store/TableCursor.h"

#include <algorithm>

namespace {

// A read inside the guarded block that cannot be done: the chart becomes the placeholder.
struct Unreadable
{
};

// Used for fields that must exist. A field missing from the record, including one that was NULL in
// the table, aborts the chart.
QString required(const StoredRecord &r, const QString &field)
{
    if (!r.has(field))
        throw Unreadable{};
    return r.text(field);
}

// A result count: a field without value or with blanks only counts 0.
int count(const StoredRecord &r, const QString &field)
{
    const QString t = r.text(field).trimmed();
    int v = 0;
    if (t.isEmpty())
        return 0;
    // Text that is not an integer aborts the chart instead of counting as 0.
    if (!TryStrToInt(t, &v))
        throw Unreadable{};
    return v;
}

QString countText(const StoredRecord &r, const QString &field)
{
    return QString::number(count(r, field));
}

QString field(const char *name, int i)
{
    // Builds numbered field names; for example, field("ResultD", 2) gives "ResultD2".
    return QString::fromLatin1(name) + QString::number(i);
}

} // namespace

StoredRecord CurrentRecord(const TableCursor &table)
{
    StoredRecord r;
    // A closed table or a missing current row gives an empty record. NULL fields are left out, so
    // has() is false for them.
    if (!table.isActive() || !table.hasCurrent())
        return r;
    for (const QString &f : table.fieldNames())
        if (!table.fieldIsNull(f))
            r.fields.insert(f, table.fieldAsText(f));
    return r;
}

ResultTexts ResultTexts::read(const std::function<QString(const QString &, const QString &)> &lang)
{
    const QString s = QStringLiteral("PagView");
    const auto t = [&](const char *key) { return lang(s, QString::fromLatin1(key)); };
    ResultTexts r;
    r.MsgVoteResult = t("MsgVoteResult");
    r.MsgYes = t("MsgYes");
    r.MsgNo = t("MsgNo");
    r.MsgAbst = t("MsgAbst");
    r.MsgNone = t("MsgNone");
    r.MsgSeleResult = t("MsgSeleResult");
    // Keys SeleMan1 to SeleMan5 fill slots 0 to 4, the labels used when candidate names are off.
    for (int i = 0; i < 5; ++i)
        r.SeleMan[i] = lang(s, field("SeleMan", i + 1));
    r.MsgMarkResult = t("MsgMarkResult");
    r.MsgPingYiResult = t("MsgPingYiResult");
    r.MsgManYi = t("MsgManYi");
    r.MsgJiBengManYi = t("MsgJiBengManYi");
    r.MsgBuManYi = t("MsgBuManYi");
    r.TitleReultDis = t("TitleReultDis");
    r.MsgFileNoUse = t("MsgFileNoUse");
    r.MsgFileName = t("MsgFileName");
    r.MsgFileContn = t("MsgFileContn");
    r.MsgConfDate = t("MsgConfDate");
    r.MsgFileEmpty = t("MsgFileEmpty");
    return r;
}

ResultChart BuildResultChart(const StoredRecord &record, const ResultTexts &texts, bool builtInLanguage)
{
    ResultChart chart;
    QString labels[5];
    int values[5] = {0, 0, 0, 0, 0};
    try {
        int type = -1;
        // A missing or non-numeric VoteType sends the chart to the placeholder.
        if (!TryStrToInt(required(record, QStringLiteral("VoteType")).trimmed(), &type))
            throw Unreadable{};
        switch (type) {
        // Any other type number keeps an empty heading and sets no labels, so it yields no points.
        case 0: chart.heading = texts.MsgVoteResult; break;
        case 1: case 2: case 3: case 4: chart.heading = texts.MsgSeleResult; break;
        case 5: chart.heading = texts.MsgMarkResult; break;
        case 6: chart.heading = texts.MsgPingYiResult; break;
        default: break;
        }
        // Read first: a proposal never balloted has no date and shows the placeholder.
        chart.title = chart.heading + QStringLiteral("  ") + required(record, QStringLiteral("Date"));

        if (type == 0 || type == 6) {
            const bool vote = type == 0;
            labels[0] = vote ? texts.MsgYes : texts.MsgManYi;
            labels[1] = vote ? texts.MsgNo : texts.MsgJiBengManYi;
            labels[2] = vote ? texts.MsgAbst : texts.MsgBuManYi;
            labels[3] = texts.MsgNone;
            for (int i = 0; i < 3; ++i)
                values[i] = count(record, field("ResultD", i + 1));
            values[3] = count(record, QStringLiteral("NoPress"));
            chart.verdict = record.text(QStringLiteral("PassOrNo"));
        } else if (type >= 1 && type <= 4) {
            // Types 1 and 2 have three candidates; types 3 and 4 have five.
            const int k = type <= 2 ? 3 : 5;
            // Stored candidate names are used only when WaitNameEnb is "1"; otherwise the
            // language's default labels are used.
            const bool names = record.text(QStringLiteral("WaitNameEnb")).trimmed() == QLatin1String("1");
            for (int i = 0; i < k; ++i)
                labels[i] = names ? record.text(field("WaitName", i + 1)) : texts.SeleMan[i];
            for (int i = 0; i < k; ++i)
                values[i] = count(record, field("ResultD", i + 1));
        } else if (type == 5) {
            // Type 5 shows one slice labelled with the grade. For example, ResultD1 "87" and
            // ResultD2 "5" give "87.5", plus 分 in the built-in language. The value 100 fills the
            // whole chart.
            labels[0] = countText(record, QStringLiteral("ResultD1")) + QLatin1Char('.')
                        + countText(record, QStringLiteral("ResultD2"))
                        + (builtInLanguage ? QStringLiteral("分") : QString());
            values[0] = 100;
        }
    } catch (const Unreadable &) {
        chart.placeholder = true;
        chart.title = texts.TitleReultDis;
        // Labels read before the failure keep their text and empty slots get these names. Every
        // value becomes 10, so all five slices are equal.
        static const char *const stand[5] = {"AA", "BB", "CC", "DD", "EE"};
        for (int i = 0; i < 5; ++i) {
            values[i] = 10;
            if (labels[i].isEmpty())
                labels[i] = QString::fromLatin1(stand[i]);
        }
    }
    // Only non-blank labels become points, and each keeps its colour by slot index. A
    // three-candidate election therefore gives three points in the first three colours.
    for (int i = 0; i < 5; ++i)
        if (!labels[i].trimmed().isEmpty())
            chart.points.append(ChartPoint{labels[i], values[i], ChartColors::ByPosition[i]});
    return chart;
}

QString ResultPrintText(bool hasRecord, const StoredRecord &record, const ResultChart &chart,
                        const ResultTexts &texts)
{
    // Without a record, only the empty-file message prints. A proposal whose VoteYesOrNo is "No"
    // prints only the not-used message.
    if (!hasRecord)
        return QStringLiteral("\n") + texts.MsgFileEmpty;
    if (record.text(QStringLiteral("VoteYesOrNo")) == QLatin1String("No"))
        return QStringLiteral("\n\n") + texts.MsgFileNoUse;
    QString out = texts.MsgFileName + QStringLiteral(" \n\n") + record.text(QStringLiteral("FileName"))
                  + QStringLiteral("\n\n") + texts.MsgFileContn + QStringLiteral(":\n\n")
                  + record.text(QStringLiteral("FileTxt")) + QStringLiteral("\n\n") + chart.heading
                  + QStringLiteral(":\n");
    // Stand-in points are no result: a printed report must not list them as counts.
    if (!chart.placeholder)
        for (const ChartPoint &p : chart.points)
            out += p.label + QStringLiteral(": ") + QString::number(p.value) + QLatin1Char('\n');
    if (!chart.verdict.isEmpty())
        out += chart.verdict + QLatin1Char('\n');
    // The ballot date closes the text, with no separator added after MsgConfDate.
    out += QStringLiteral("\n\n") + texts.MsgConfDate + record.text(QStringLiteral("Date"));
    return out;
}

QString WithPrintDate(const QString &text, const QString &msgPrintDate, const QString &dateTime)
{
    return text + QLatin1Char('\n') + msgPrintDate + dateTime;
}

VoteDetail BuildVoteDetail(const QByteArray &reply, int n, bool builtInLanguage, bool showChoice,
                           bool showNames, const std::function<QString(int unit)> &nameOf)
{
    static const QString pad = QStringLiteral("   ");
    VoteDetail d;
    const QString mark = builtInLanguage ? QStringLiteral("是") : QStringLiteral("Yes");
    const QString choiceFor = builtInLanguage ? QStringLiteral("赞成") : QStringLiteral("Y");
    const QString choiceAgainst = builtInLanguage ? QStringLiteral("反对") : QStringLiteral("N");
    const QString choiceAbstain = builtInLanguage ? QStringLiteral("弃权") : QStringLiteral("X");
    if (builtInLanguage) {
        d.headings[0] = pad + QStringLiteral("单元号");
        d.headings[1] = pad + QStringLiteral("代表姓名");
        d.headings[2] = pad + QStringLiteral("是否已投票");
        d.headings[3] = showChoice ? pad + QStringLiteral("投票内容") : QStringLiteral(" ");
    } else {
        d.headings[0] = pad + QStringLiteral("MicID");
        d.headings[1] = pad + QStringLiteral("Name");
        d.headings[2] = pad + QStringLiteral("Press");
        d.headings[3] = showChoice ? pad + QStringLiteral("Results") : QStringLiteral(" ");
    }
    // Never past the bytes there are, whatever length the caller gives.
    const int units = std::clamp(n, 0, int(reply.size()));
    d.rows.reserve(std::max(units, 1));
    const QString dashes = pad + QLatin1Char('-');
    const QString pressed = pad + mark;
    const QString hidden = pad + QLatin1Char(' ');
    for (int r = 1; r <= units; ++r) {
        QString choice;
        // Only these three bytes count as a press. Any other byte, 0 included, shows dashes in
        // both the pressed and choice columns.
        switch (quint8(reply.at(r - 1))) {
        case 0x3C: choice = choiceFor; break;
        case 0x38: choice = choiceAgainst; break;
        case 0x1C: choice = choiceAbstain; break;
        default: break;
        }
        // nameOf may be an empty function, so it is called only when names are shown and the
        // function is set.
        const QString name = showNames && nameOf ? nameOf(r) : QString();
        if (choice.isEmpty())
            d.rows.append({pad + QString::number(r), pad + name, dashes, dashes});
        else
            d.rows.append({pad + QString::number(r), pad + name, pressed, showChoice ? pad + choice : hidden});
    }
    // An empty reply still gives one blank row, so the grid always has a row to show.
    if (d.rows.isEmpty())
        d.rows.append({QString(), QString(), QString(), QString()});
    return d;
}

QString BallotTypeName(int type)
{
    static const char *const names[7] = {"表决", "选举3-1", "选举3-3", "选举5-1", "选举5-5", "评分", "评议"};
    // Types outside 0 to 6, such as -1 from EarlierRun, print as their number.
    return type >= 0 && type < 7 ? QString::fromUtf8(names[type]) : QString::number(type);
}

QStringList BallotTypeNames(const std::function<QString(const QString &, const QString &)> &lang)
{
    QStringList names;
    for (int type = 0; type < 7; ++type) {
        const QString text = lang(QStringLiteral("PagView"), QStringLiteral("CsvType%1").arg(type));
        // A missing translation falls back to the fixed name for that type.
        names << (text.isEmpty() ? BallotTypeName(type) : text);
    }
    return names;
}

QString CsvField(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    QString cell = text;
    // A cell starting with =, +, -, @, tab or carriage return gets a leading apostrophe, so a
    // spreadsheet shows it as text instead of evaluating it; such a cell is always quoted.
    // Examples: =A1 becomes "'=A1", a"b becomes "a""b", and plain text stays unquoted.
    const bool formula = !cell.isEmpty() && formulaStarts.contains(cell.front());
    if (formula)
        cell.prepend(QLatin1Char('\''));
    if (!formula && !cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"'))
        && !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QByteArray ResultsCsv(const QList<StoredRun> &runs, bool builtInLanguage, const QStringList &typeNames)
{
    const auto typeName = [&typeNames](int type) {
        // A type outside the given list, such as -1, falls back to BallotTypeName.
        return type >= 0 && type < typeNames.size() ? typeNames.at(type) : BallotTypeName(type);
    };
    const QStringList heading =
        builtInLanguage
            ? QStringList{QStringLiteral("编号"), QStringLiteral("提案题目"), QStringLiteral("类型"),
                          QStringLiteral("类型名称"), QStringLiteral("结果1"), QStringLiteral("结果2"),
                          QStringLiteral("结果3"), QStringLiteral("结果4"), QStringLiteral("结果5"),
                          QStringLiteral("未按键"), QStringLiteral("结论"), QStringLiteral("日期"),
                          QStringLiteral("记录"), QStringLiteral("保存时间")}
            : QStringList{QStringLiteral("No."), QStringLiteral("Title"), QStringLiteral("Type"),
                          QStringLiteral("Type name"), QStringLiteral("Result 1"), QStringLiteral("Result 2"),
                          QStringLiteral("Result 3"), QStringLiteral("Result 4"), QStringLiteral("Result 5"),
                          QStringLiteral("Not pressed"), QStringLiteral("Verdict"), QStringLiteral("Date"),
                          QStringLiteral("Run"), QStringLiteral("Stored at")};
    // Rows end in CRLF. The header row skips CsvField because its texts are fixed.
    QString out = heading.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const StoredRun &r : runs) {
        QStringList cells{QString::number(r.fileId), r.title, QString::number(r.type), typeName(r.type)};
        for (const QString &c : r.counts)
            cells << c;
        const QString run = r.earlier ? (builtInLanguage ? QStringLiteral("历次结果") : QStringLiteral("earlier"))
                                      : (builtInLanguage ? QStringLiteral("当前结果") : QStringLiteral("current"));
        cells << r.noPress << r.verdict << r.date << run << r.storedAt;
        for (QString &c : cells)
            c = CsvField(c);
        out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The UTF-8 byte order mark lets spreadsheet programs detect the encoding of the Chinese
    // texts.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QList<StoredRun> CurrentResults(const TableCursor &voteFile)
{
    QList<StoredRun> runs;
    if (!voteFile.isActive())
        return runs;
    const auto column = [&](const QString &name) { return voteFile.fieldIndex(name); };
    const int id = column(QStringLiteral("FileID")), title = column(QStringLiteral("FileName")),
              done = column(QStringLiteral("VoteYesOrNo")), type = column(QStringLiteral("VoteType")),
              noPress = column(QStringLiteral("NoPress")), verdict = column(QStringLiteral("PassOrNo")),
              date = column(QStringLiteral("Date"));
    for (int row = 0; row < voteFile.recordCount(); ++row) {
        const auto text = [&](int c) { return voteFile.value(row, c).toString(); };
        // Only proposals already balloted (VoteYesOrNo "Yes") are exported; the rest are skipped.
        if (text(done) != QLatin1String("Yes"))
            continue;
        StoredRun r;
        // A non-numeric id or type reads as 0.
        r.fileId = text(id).trimmed().toInt();
        r.title = text(title);
        r.type = text(type).trimmed().toInt();
        for (int i = 0; i < 5; ++i)
            r.counts[i] = text(column(field("ResultD", i + 1)));
        r.noPress = text(noPress);
        // The stored verdict starts with a line break for the screen.
        r.verdict = text(verdict).trimmed();
        r.date = text(date);
        runs.append(r);
    }
    return runs;
}

StoredRun EarlierRun(int fileId, const BallotHistoryEntry &entry)
{
    StoredRun r;
    r.fileId = fileId;
    r.title = entry.fileName;
    r.type = -1;
    // The type is found by matching the entry's stop tag against each ballot's; the last match
    // wins. With no match it stays -1 and exports as "-1".
    for (int i = 0; i < Cmd::BallotTypeCount; ++i)
        if (entry.stopTag == QLatin1String(Cmd::Ballots[size_t(i)].stopTag))
            r.type = i;
    // At most five results are kept. A missing noPress leaves that cell empty.
    for (qsizetype i = 0; i < std::min<qsizetype>(entry.results.size(), 5); ++i)
        r.counts[i] = QString::number(entry.results.at(i));
    if (entry.noPress)
        r.noPress = QString::number(*entry.noPress);
    r.verdict = entry.passOrNo.trimmed();
    r.date = entry.date;
    r.earlier = true;
    r.storedAt = entry.storedAt;
    return r;
}

QList<StoredRun> StoredResults(DataModule &db)
{
    QList<StoredRun> out;
    for (StoredRun current : CurrentResults(db.voteFile())) {
        QList<BallotHistoryEntry> history = db.BallotHistory(current.fileId);
        // The last entry is the run the proposal shows now.
        if (!history.isEmpty())
            current.storedAt = history.takeLast().storedAt;
        out.append(current);
        for (const BallotHistoryEntry &entry : history)
            out.append(EarlierRun(current.fileId, entry));
    }
    return out;
}
