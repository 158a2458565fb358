#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class TableCursor;
class DataModule;
struct BallotHistoryEntry;

// The pure half of the result view, the detail list and the exports: what a
// stored proposal record shows as a chart and as printable text, what a
// per-unit reply shows unit by unit, and the CSV of stored results.

// A proposal record as stored: a field without value is absent from the map.
struct StoredRecord
{
    QMap<QString, QString> fields;

    bool has(const QString &field) const { return fields.contains(field); }
    QString text(const QString &field) const { return fields.value(field); }
};

// The current record of the cursor; empty when there is none.
StoredRecord CurrentRecord(const TableCursor &table);

// The language texts of the result view (section PagView).
struct ResultTexts
{
    QString MsgVoteResult, MsgYes, MsgNo, MsgAbst, MsgNone;
    QString MsgSeleResult, SeleMan[5];
    QString MsgMarkResult, MsgPingYiResult, MsgManYi, MsgJiBengManYi, MsgBuManYi;
    QString TitleReultDis, MsgFileNoUse, MsgFileName, MsgFileContn, MsgConfDate, MsgFileEmpty;

    // From a reader of (section, key); the program passes ReadLangText.
    static ResultTexts read(const std::function<QString(const QString &section, const QString &key)> &lang);
};

// RGB as 0xRRGGBB; the five point colours, by position.
namespace ChartColors {
inline constexpr unsigned Red = 0xFF0000;
inline constexpr unsigned Blue = 0x0000FF;
inline constexpr unsigned Yellow = 0xFFFF00;
inline constexpr unsigned Green = 0x008000;
inline constexpr unsigned Fuchsia = 0xFF00FF;
inline constexpr unsigned ByPosition[5] = {Red, Blue, Yellow, Green, Fuchsia};
} // namespace ChartColors

struct ChartPoint
{
    QString label;
    int value = 0;
    unsigned rgb = 0;

    bool operator==(const ChartPoint &o) const = default;
};

struct ResultChart
{
    QString title;
    QString heading;
    QString verdict;
    // Only the positions whose label, trimmed, is not empty.
    QList<ChartPoint> points;
    // The record holds no readable result: the points are stand-ins.
    bool placeholder = false;
};

// The chart of a stored record. builtInLanguage: LanguageCode is "1".
ResultChart BuildResultChart(const StoredRecord &record, const ResultTexts &texts, bool builtInLanguage);

// The printable text of a stored record with its chart; hasRecord false gives
// the text of an empty proposal list.
QString ResultPrintText(bool hasRecord, const StoredRecord &record, const ResultChart &chart,
                        const ResultTexts &texts);

// The printable text and the print-date line, as the copy and the report carry it.
QString WithPrintDate(const QString &text, const QString &msgPrintDate, const QString &dateTime);

// The detail list of a per-unit reply.
struct VoteDetail
{
    QString headings[4];
    // One row per unit (at least one, blank when the reply is empty), four cells each.
    QList<QStringList> rows;
};

// reply: the receive buffer; n: the reply length (read within the buffer
// whatever n says). nameOf: the delegate name of a unit, asked only when
// names are shown.
VoteDetail BuildVoteDetail(const QByteArray &reply, int n, bool builtInLanguage, bool showChoice,
                           bool showNames, const std::function<QString(int unit)> &nameOf);

// One stored result for the CSV: the current one of a proposal or an earlier run.
struct StoredRun
{
    int fileId = 0;
    QString title;
    int type = 0;
    QString counts[5];
    QString noPress;
    QString verdict;
    QString date;
    // A result replaced since by a later run of the same proposal.
    bool earlier = false;
    // When the result was stored (empty when the database kept no history of it).
    QString storedAt;
};

// The result stored in each balloted proposal of the table, in table order;
// the cursor does not move.
QList<StoredRun> CurrentResults(const TableCursor &voteFile);

// An earlier run from the history, as a row of the CSV.
StoredRun EarlierRun(int fileId, const BallotHistoryEntry &entry);

// Every stored result of the proposal list: per balloted proposal its current
// result, then its earlier runs, oldest first.
QList<StoredRun> StoredResults(DataModule &db);

// Built-in names of the ballot types, index = VoteType.
QString BallotTypeName(int type);
// The names of the seven ballot types in the run's language (PagView,
// CsvType0 ... CsvType6), the built-in name where the language has none.
QStringList BallotTypeNames(const std::function<QString(const QString &section, const QString &key)> &lang);

// UTF-8 with byte-order mark (spreadsheets need it to see UTF-8), CRLF line
// ends, every field quoted where it must be. typeNames: by VoteType; the
// built-in names when empty.
QByteArray ResultsCsv(const QList<StoredRun> &runs, bool builtInLanguage, const QStringList &typeNames = {});
// One CSV field, quoted when it holds a separator, a quote or a line break.
// A text a spreadsheet would take for a formula (=, +, -, @, tab or CR first)
// gets a leading apostrophe, which makes it text.
QString CsvField(const QString &text);
