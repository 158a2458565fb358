/*
 * A Qt Test suite for the ballot result window, the report window it prints through, and the
 * per-unit detail list. Each test builds a fresh AppFixture and appends proposal records to the
 * DataModule vote table through addProposal. It then drives ResultWindow with OpenFor and button
 * clicks, and checks the chart series, the result text and the exported files. Save dialogs are
 * answered from paths queued on the fixture's dialog recorder. Exported files are read back as
 * GB18030 text, as UTF-8 CSV with a byte-order mark, or as the PDF text layer through pdftotext.
 */
#include "../app/AppFixture.h"

#include "app/MainWindow.h"
#include "app/TessaroApplication.h"
#include "proceedings/ResultWindow.h"
#include "proceedings/ReportWindow.h"
#include "proceedings/DetailListWindow.h"
#include "proceedings/VotePage.h"
#include "store/DataModule.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTableView>
#include <QTextEdit>

namespace {
using Fields = std::initializer_list<std::pair<const char *, QString>>;

// Opens the vote table cursor, moves to its last record and appends a new one. It then sets each
// listed field by name from its text and posts the record. Fields not listed are not set here,
// which is how the unballoted proposals in later tests are built.
void addProposal(DataModule &db, Fields fields)
{
    TableCursor &t = db.voteFile();
    t.open();
    t.last();
    t.append();
    for (const auto &[name, value] : fields)
        t.setField(QString::fromLatin1(name), value);
    t.post();
}

// One ballot date shared by every balloted proposal, so the chart title, the PDF and the CSV date
// cells can all be compared against it.
const QString Date = QStringLiteral("2026-12-13, 10:20:30");

// Adds a balloted proposal of VoteType 0 with counts 12, 3 and 0 and 5 not pressed. PassOrNo
// starts with a line break, and the CSV test expects the export to drop it.
void addVote(DataModule &db, int id, const QString &title = QStringLiteral("预算"))
{
    addProposal(db, {{"FileID", QString::number(id)}, {"FileName", title}, {"FileTxt", "全文"},
                     {"VoteYesOrNo", "Yes"}, {"VoteType", "0"}, {"ResultD1", "12"}, {"ResultD2", "3"},
                     {"ResultD3", "0"}, {"NoPress", "5"}, {"PassOrNo", "\n表决通过"}, {"Date", Date}});
}

// Returns the slice labels in slice order, so comparisons also check the order of the categories.
QStringList sliceLabels(const QPieSeries *pie)
{
    QStringList out;
    for (const QPieSlice *s : pie->slices())
        out << s->label();
    return out;
}

// Returns each bar set's colour in set order.
QList<QColor> barColours(const QAbstractBarSeries *bars)
{
    QList<QColor> out;
    for (QBarSet *s : bars->barSets())
        out << s->color();
    return out;
}

// Finds the print preview dialog as a child of the report window; returns null when none has been
// opened.
QPrintPreviewDialog *openPreview(const Tessaro &app)
{
    return app.report().findChild<QPrintPreviewDialog *>();
}

// The PDF's text layer as a reader extracts it (Debian's poppler-utils), with
// runs of white space made one blank: a search in a viewer sees the same.
QString pdfText(const QString &file)
{
    // Runs pdftotext with "-" as the output, so the text arrives on standard output. It waits up
    // to two minutes. Any failure returns a marker string rather than empty text, so every later
    // contains check fails and prints the process error.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(p.errorString());
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}
} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name.
class TestResultView final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pieThenBarsThenPie();
    void everyChartReadableAtTheFirstSize_data();
    void everyChartReadableAtTheFirstSize();
    void openWhileOpenShowsTheNewProposal();
    void unknownProposalChangesNothing();
    void gradingShowsTheScore();
    void neverBallotedShowsThePlaceholder();
    void missingIconKeepsBuiltInCaptions();
    void textCopyIsGb18030_data();
    void textCopyIsGb18030();
    void exportPdfHoldsTitleAndCounts_data();
    void exportPdfHoldsTitleAndCounts();
    void exportCsvParsesBack();
    void detailListRowPerUnit_data();
    void detailListRowPerUnit();
    void closingDetailListUnticksViewList();
    void detailListHasHeadingsBeforeAnyReply();
};

void TestResultView::pieThenBarsThenPie()
{
    AppFixture f;
    // Language code 1 selects the Chinese captions compared below.
    f.app->state().LanguageCode = QStringLiteral("1");
    addVote(f.app->data(), 1);
    ResultWindow &rv = f.app->results();
    rv.OpenFor(1);
    QVERIFY(rv.isVisible());
    QVERIFY(rv.PieShown);
    QVERIFY(rv.Series1->isVisible());
    QVERIFY(!rv.Series2->isVisible());
    QCOMPARE(rv.Btn_ChartSele->text(), QStringLiteral("查看柱型图"));
    QCOMPARE(rv.Chart->chart()->title(), QStringLiteral("表决结果  ") + Date);
    QCOMPARE(sliceLabels(rv.Series1), (QStringList{"赞成: 12", "反对: 3", "弃权: 0", "未按键: 5"}));
    // Slice 3 is the not-pressed count, drawn in dark green.
    QCOMPARE(rv.Series1->slices().at(3)->color(), QColor(0, 128, 0));
    QVERIFY(rv.Btn_PrintView->isEnabled());

    rv.Btn_ChartSele->click();
    QVERIFY(!rv.PieShown);
    QVERIFY(rv.Series2->isVisible());
    QVERIFY(!rv.Series1->isVisible());
    QCOMPARE(rv.Btn_ChartSele->text(), QStringLiteral("查看饼型图"));
    QCOMPARE(barColours(rv.Series2), (QList<QColor>{Qt::red, Qt::blue, Qt::yellow, QColor(0, 128, 0)}));
    // One bar per point: each set holds its value at its own category only.
    const QList<double> counts{12, 3, 0, 5};
    // Set i holds its count only at category i. For example, set 1 holds 3 at column 1 and 0 at
    // columns 0, 2 and 3.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            QCOMPARE(rv.Series2->barSets().at(i)->at(j), i == j ? counts.at(i) : 0.0);
    auto *x = qobject_cast<QBarCategoryAxis *>(rv.Chart->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(x);
    QCOMPARE(x->categories(), (QStringList{"赞成", "反对", "弃权", "未按键"}));
    // Refreshed at every ballot: axes taken off the chart must not pile up.
    const QPointer<QAbstractAxis> barAxis(x);

    rv.Btn_ChartSele->click();
    // QPointer goes null only when the axis object is deleted, so switching back to the pie must
    // delete the bar axis, not just detach it.
    QVERIFY(barAxis.isNull());
    QVERIFY(rv.PieShown);
    QVERIFY(rv.Series1->isVisible());
    QCOMPARE(rv.Series1->count(), 4);
    QVERIFY(rv.RichEdit_ResultPrint->toPlainText().contains(QStringLiteral("赞成: 12\n反对: 3\n弃权: 0\n未按键: 5\n")));

    // Closed and shown again: the alternation goes on; only the captions reset it.
    rv.close();
    rv.OpenFor(1);
    // PieShown was true before the close, so reopening flipped it to the bar form.
    QVERIFY(!rv.PieShown);
}

// What the chart shows as text: visible labels, legend entries and value marks.
QStringList chartTexts(const QChartView *view)
{
    // Collects visible rich and simple text items from the chart scene, simplified so they compare
    // with simplified labels. Hidden items are skipped because elided or unused labels may stay in
    // the scene.
    QStringList out;
    for (const QGraphicsItem *item : view->scene()->items()) {
        if (!item->isVisible())
            continue;
        if (const auto *t = dynamic_cast<const QGraphicsTextItem *>(item))
            out << t->toPlainText().simplified();
        else if (const auto *m = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
            out << m->text().simplified();
    }
    return out;
}

void TestResultView::everyChartReadableAtTheFirstSize_data()
{
    // One row per language file, since caption lengths differ between languages.
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << "Chinese.lng";
    QTest::newRow("English") << "English.lng";
}

// At the window's first size (it fits a 1024x768 display) every label and
// count of every chart type is shown whole: nothing cut to "...".
void TestResultView::everyChartReadableAtTheFirstSize()
{
    QFETCH(QString, language);
    AppFixture f;
    // The language file is written first and the code is then read from it, so the captions and
    // LanguageCode come from the same file.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), language);
    f.app->state().LanguageCode = ReadLangText(QStringLiteral("Public"), QStringLiteral("Language"));
    DataModule &db = f.app->data();
    const QString d = Date;
    // Five proposals of different VoteType values with counts of up to four digits, to stress
    // label widths.
    addProposal(db, {{"FileID", "1"}, {"FileName", "t"}, {"FileTxt", "t"}, {"VoteYesOrNo", "Yes"}, {"VoteType", "0"},
                     {"ResultD1", "753"}, {"ResultD2", "31"}, {"ResultD3", "12"}, {"NoPress", "1204"}, {"Date", d}});
    addProposal(db, {{"FileID", "2"}, {"FileName", "t"}, {"FileTxt", "t"}, {"VoteYesOrNo", "Yes"}, {"VoteType", "1"},
                     {"WaitNameEnb", "1"}, {"WaitName1", "苏立新"}, {"WaitName2", "Alexander Hamilton"},
                     {"WaitName3", "欧阳文忠公"}, {"ResultD1", "753"}, {"ResultD2", "120"}, {"ResultD3", "9"}, {"Date", d}});
    addProposal(db, {{"FileID", "3"}, {"FileName", "t"}, {"FileTxt", "t"}, {"VoteYesOrNo", "Yes"}, {"VoteType", "3"},
                     {"ResultD1", "753"}, {"ResultD2", "120"}, {"ResultD3", "99"}, {"ResultD4", "4"}, {"ResultD5", "0"},
                     {"Date", d}});
    addProposal(db, {{"FileID", "4"}, {"FileName", "t"}, {"FileTxt", "t"}, {"VoteYesOrNo", "Yes"}, {"VoteType", "5"},
                     {"ResultD1", "56"}, {"ResultD2", "2"}, {"Date", d}});
    addProposal(db, {{"FileID", "5"}, {"FileName", "t"}, {"FileTxt", "t"}, {"VoteYesOrNo", "Yes"}, {"VoteType", "6"},
                     {"ResultD1", "700"}, {"ResultD2", "80"}, {"ResultD3", "20"}, {"NoPress", "5"}, {"Date", d}});
    ResultWindow &rv = f.app->results();
    // The size is taken before any proposal opens; OpenFor must then leave it unchanged for every
    // proposal.
    const QSize first = rv.size();
    QVERIFY(first.width() <= 1024 && first.height() <= 768);
    for (int id = 1; id <= 5; ++id) {
        rv.hide();
        rv.OpenFor(id);
        QCOMPARE(rv.size(), first);
        // Pass 0 checks the form the window opened in; pass 1 clicks to the other form. PieShown
        // alternates across opens, so either form can come first.
        for (int refresh = 0; refresh < 2; ++refresh) {
            if (refresh == 1)
                rv.Btn_ChartSele->click();
            QStringList wanted;
            // The loop always runs but adds labels only in pie form; in bar form the slice labels
            // are not expected on screen.
            for (const QPieSlice *slice : rv.Series1->slices())
                if (rv.PieShown)
                    wanted << slice->label().simplified();
            if (!rv.PieShown) {
                auto *x = qobject_cast<QBarCategoryAxis *>(rv.Chart->chart()->axes(Qt::Horizontal).value(0));
                QVERIFY(x);
                // Each set holds a single non-zero value, so its sum is that count, for example
                // 753, which must appear as a value mark.
                for (const QBarSet *set : rv.Series2->barSets()) {
                    wanted << set->label().simplified();
                    wanted << QString::number(set->sum());
                }
            }
            // An empty list would make the all_of check pass with nothing shown.
            QVERIFY(!wanted.isEmpty());
            const auto shown = [&] {
                const QStringList texts = chartTexts(rv.Chart);
                return std::all_of(wanted.begin(), wanted.end(), [&](const QString &w) { return texts.contains(w); });
            };
            // QTRY retries while events are processed, because the chart lays out its labels after
            // later events.
            QTRY_VERIFY2(shown(), qPrintable(QStringLiteral("proposal %1: wanted %2, shown %3")
                                                 .arg(id)
                                                 .arg(wanted.join(QLatin1Char('|')), chartTexts(rv.Chart).join(QLatin1Char('|')))));
            // An elided label may end in three dots or in the single ellipsis character U+2026, so
            // both are rejected.
            for (const QString &t : chartTexts(rv.Chart))
                QVERIFY2(!t.endsWith(QLatin1String("...")) && !t.endsWith(QChar(0x2026)),
                         qPrintable(QStringLiteral("proposal %1: %2").arg(id).arg(t)));
        }
    }
}

void TestResultView::openWhileOpenShowsTheNewProposal()
{
    AppFixture f;
    DataModule &db = f.app->data();
    addVote(db, 1, QStringLiteral("第一"));
    addVote(db, 2, QStringLiteral("第二"));
    ResultWindow &rv = f.app->results();
    rv.OpenFor(1);
    QVERIFY(rv.RichEdit_ResultPrint->toPlainText().contains(QStringLiteral("第一")));
    // Switched to bars before a second proposal is requested, so the check below shows the form
    // carries over.
    rv.Btn_ChartSele->click();
    QVERIFY(!rv.PieShown);
    // Asked for another proposal while open: shown at once, in the same chart form.
    rv.OpenFor(2);
    QCOMPARE(rv.ViewProposal, 2);
    QVERIFY(rv.RichEdit_ResultPrint->toPlainText().contains(QStringLiteral("第二")));
    QVERIFY(!rv.RichEdit_ResultPrint->toPlainText().contains(QStringLiteral("第一")));
    QVERIFY(!rv.PieShown);
    QVERIFY(rv.Series2->isVisible());
    // The same proposal asked again keeps its form too.
    rv.OpenFor(2);
    QVERIFY(!rv.PieShown);
    // Printed straight away: the proposal shown.
    rv.CheckBox_Reaport->setChecked(false);
    rv.Btn_PrintView->click();
    QPrintPreviewDialog *preview = openPreview(*f.app);
    QVERIFY(preview);
    // The report window's text is read, not the result window's, to prove the report was rebuilt
    // for proposal 2.
    const QString printed = f.app->report().QRRichText->toPlainText();
    QVERIFY(printed.contains(QStringLiteral("第二")));
    QVERIFY(!printed.contains(QStringLiteral("第一")));
    preview->close();
}

void TestResultView::unknownProposalChangesNothing()
{
    AppFixture f;
    addVote(f.app->data(), 1);
    ResultWindow &rv = f.app->results();
    rv.OpenFor(1);
    const QString text = rv.RichEdit_ResultPrint->toPlainText();
    const bool pie = rv.PieShown;
    // No record has id 9. ShowResult must keep the text, the chart form and the four slices of
    // proposal 1.
    rv.ViewProposal = 9;
    rv.ShowResult();
    QCOMPARE(rv.RichEdit_ResultPrint->toPlainText(), text);
    QCOMPARE(rv.PieShown, pie);
    QCOMPARE(rv.Series1->count(), 4);
}

void TestResultView::gradingShowsTheScore()
{
    AppFixture f;
    f.app->state().LanguageCode = QStringLiteral("1");
    // VoteType 5 with ResultD1 56 and ResultD2 2. The test expects one red slice labelled 56.2分:
    // 100 and the same line in the result text.
    addProposal(f.app->data(), {{"FileID", "4"}, {"FileName", "评分"}, {"VoteYesOrNo", "Yes"}, {"VoteType", "5"},
                                      {"ResultD1", "56"}, {"ResultD2", "2"}, {"Date", Date}});
    ResultWindow &rv = f.app->results();
    rv.OpenFor(4);
    QCOMPARE(sliceLabels(rv.Series1), QStringList{QStringLiteral("56.2分: 100")});
    QCOMPARE(rv.Series1->slices().at(0)->color(), QColor(Qt::red));
    QVERIFY(rv.RichEdit_ResultPrint->toPlainText().contains(QStringLiteral("\n56.2分: 100\n")));
}

void TestResultView::neverBallotedShowsThePlaceholder()
{
    AppFixture f;
    // VoteYesOrNo is No and no counts are set, so the window shows the placeholder chart and
    // message and disables printing.
    addProposal(f.app->data(), {{"FileID", "1"}, {"FileName", "新"}, {"VoteYesOrNo", "No"}, {"VoteType", "0"}});
    ResultWindow &rv = f.app->results();
    rv.OpenFor(1);
    QCOMPARE(rv.Chart->chart()->title(), QStringLiteral("表决结果图示"));
    QCOMPARE(sliceLabels(rv.Series1), (QStringList{"AA: 10", "BB: 10", "CC: 10", "DD: 10", "EE: 10"}));
    QCOMPARE(rv.RichEdit_ResultPrint->toPlainText(), QStringLiteral("\n\n该提案尚未表决, 没有结果!"));
    QVERIFY(!rv.Btn_PrintView->isEnabled());
}

void TestResultView::missingIconKeepsBuiltInCaptions()
{
    AppFixture f;
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), QStringLiteral("English.lng"));
    addVote(f.app->data(), 1);
    // Removing the icon file makes opening report exactly one error dialog. The captions stay
    // built in even though English is selected, and the chart is still drawn.
    QFile::remove(f.data.file(QStringLiteral("SysIco.ico")));
    ResultWindow &rv = f.app->results();
    rv.OpenFor(1);
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
    QCOMPARE(rv.Btn_PrintView->text(), QStringLiteral("打印输出"));
    QCOMPARE(rv.Series1->count(), 4); // the result is shown all the same

    // With the icon restored and the window reopened, the English captions load, so they are read
    // on each open.
    QVERIFY(QFile::copy(TestData::sourceDir() + QStringLiteral("/DataBase/SysIco.ico"), f.data.file(QStringLiteral("SysIco.ico"))));
    rv.close();
    rv.OpenFor(1);
    QCOMPARE(rv.windowTitle(), QStringLiteral("Ballot Result"));
    QCOMPARE(rv.Btn_PrintView->text(), QStringLiteral("Print"));
    QCOMPARE(rv.Btn_ExportPdf->text(), QStringLiteral("Export PDF"));
}

void TestResultView::textCopyIsGb18030_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("name confirmed") << true;
    QTest::newRow("dialog cancelled") << false;
}

void TestResultView::textCopyIsGb18030()
{
    QFETCH(bool, confirmed);
    AppFixture f;
    addVote(f.app->data(), 1, QStringLiteral("预算草案"));
    ResultWindow &rv = f.app->results();
    rv.OpenFor(1);
    // The same file name serves both rows. In the confirmed row it is queued as the save dialog's
    // answer. In the cancelled row it is deleted and nothing is queued.
    const QString copy = f.data.file(QStringLiteral("copy.doc"));
    // Content longer than the report is written first, so a copy that only overwrote the start
    // would leave trailing bytes and fail the comparison.
    f.data.write(QStringLiteral("copy.doc"), "old content that is replaced, longer than anything");
    if (!confirmed)
        QFile::remove(copy);
    else
        f.dialogs.files.enqueue(copy);
    rv.CheckBox_Reaport->setChecked(true);
    rv.Btn_PrintView->click();

    QCOMPARE(f.dialogs.count(QStringLiteral("save")), 1);
    // The save dialog's suggested name ends in Report.doc.
    QVERIFY(f.dialogs.shown.last().text.endsWith(QStringLiteral("Report.doc")));
    QPrintPreviewDialog *preview = openPreview(*f.app);
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    // The report text must begin with the result text followed by a print-date line.
    const QString printed = rv.RichEdit_ResultPrint->toPlainText() + QStringLiteral("\n打印日期: ");
    QVERIFY(f.app->report().QRRichText->toPlainText().startsWith(printed));
    QCOMPARE(f.app->report().QRLabel1->text(), QStringLiteral("会议结果报表"));
    if (confirmed) {
        QStringDecoder gb("GB18030");
        // Decoding must raise no error, and the decoded text must equal the report text exactly,
        // with no trailing line break added.
        const QString text = gb(f.data.read(QStringLiteral("copy.doc")));
        QVERIFY(!gb.hasError());
        QCOMPARE(text, f.app->report().QRRichText->toPlainText());
        QVERIFY(text.startsWith(printed));
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        QVERIFY(text.contains(QStringLiteral("预算草案")));
    } else {
        // A cancelled dialog must not create the file.
        QVERIFY(!QFile::exists(copy));
    }
    preview->close();
}

void TestResultView::exportPdfHoldsTitleAndCounts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("wanted");
    // Expected strings per language. The title mixes scripts and digits to check that every
    // character of a mixed line survives in the text layer.
    QTest::newRow("Chinese") << "Chinese.lng"
                             << QStringList{"会议结果报表", "提案题目: 日目立 预算草案 2027", "赞成: 12", "反对: 3",
                                            "弃权: 0", "未按键: 5", "通过日期: 2026-12-13, 10:20:30", "打印日期: "};
    QTest::newRow("English") << "English.lng"
                             << QStringList{"Conference Report", "Title: 日目立 预算草案 2027", "For: 12", "Against: 3",
                                            "Abstain: 0", "Not pressed: 5", "Date: 2026-12-13, 10:20:30", "Printed: "};
}

// The text layer reads as the page does: a search finds the title, every
// count and both dates.
void TestResultView::exportPdfHoldsTitleAndCounts()
{
    QFETCH(QString, language);
    QFETCH(QStringList, wanted);
    AppFixture f;
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), language);
    // Code 1 for Chinese and 2 for English, matching the language file written above.
    f.app->state().LanguageCode = language == QLatin1String("Chinese.lng") ? QStringLiteral("1") : QStringLiteral("2");
    addVote(f.app->data(), 1, QStringLiteral("日目立 预算草案 2027"));
    ResultWindow &rv = f.app->results();
    rv.OpenFor(1);
    const QString pdf = f.data.file(QStringLiteral("result.pdf"));
    // The queued path answers the save dialog. The suggested name is checked below to end in
    // Report.pdf.
    f.dialogs.files.enqueue(pdf);
    rv.Btn_ExportPdf->click();
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 0);
    QVERIFY(f.dialogs.shown.last().text.endsWith(QStringLiteral("Report.pdf")));
    // Keeps a copy of the PDF for inspection when the variable names a target path.
    if (qEnvironmentVariableIsSet("RESULT_PDF_KEEP"))
        QFile::copy(pdf, qEnvironmentVariable("RESULT_PDF_KEEP"));
    QVERIFY(!openPreview(*f.app)); // no printer dialog on the way
    const QString text = pdfText(pdf);
    for (const QString &w : std::as_const(wanted))
        QVERIFY2(text.contains(w), qPrintable(w + QStringLiteral(" not in: ") + text));
    // The print date carries its digits too.
    const QString printed = text.mid(text.indexOf(wanted.last()) + wanted.last().size());
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("^\\S*\\d"))), qPrintable(text));
    // Nothing read back as a Kangxi or supplementary radical.
    for (const QChar c : text)
        QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF, qPrintable(QStringLiteral("U+%1 in: %2").arg(c.unicode(), 4, 16).arg(text)));

    // A file that cannot be written is reported, not claimed written.
    f.dialogs.files.enqueue(f.data.file(QStringLiteral("no/such/folder/result.pdf")));
    rv.Btn_ExportPdf->click();
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
}

void TestResultView::exportCsvParsesBack()
{
    AppFixture f;
    f.app->state().LanguageCode = QStringLiteral("1");
    DataModule &db = f.app->data();
    // The title holds a comma and double quotes, so the CSV must quote the field and double the
    // inner quotes.
    const QString title = QStringLiteral("预算, \"草案\"");
    addVote(db, 1, title);
    // Proposal 2 was never balloted and must not appear in the export.
    addProposal(db, {{"FileID", "2"}, {"FileName", "未表决"}, {"VoteYesOrNo", "No"}, {"VoteType", "0"}});
    addProposal(db, {{"FileID", "3"}, {"FileName", "选举"}, {"VoteYesOrNo", "Yes"}, {"VoteType", "1"},
                     {"ResultD1", "7"}, {"ResultD2", "9"}, {"ResultD3", "4"}, {"Date", Date}});
    ResultWindow &rv = f.app->results();
    rv.OpenFor(1);
    const QString csv = f.data.file(QStringLiteral("results.csv"));
    f.dialogs.files.enqueue(csv);
    rv.Btn_ExportCsv->click();
    QByteArray bytes = f.data.read(QStringLiteral("results.csv"));
    // The file starts with the UTF-8 byte-order mark, which is stripped before decoding; lines end
    // in CRLF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4); // heading, two results, and the empty rest after the last line end
    const QString date = QLatin1Char('"') + Date + QLatin1Char('"');
    // Columns in order: id, title, type, type name, the three counts, two empty count cells, not
    // pressed, the pass text without its leading line break, the quoted date, the result kind, and
    // an empty stored-at cell.
    QCOMPARE(lines.at(1), QStringLiteral("1,\"预算, \"\"草案\"\"\",0,表决,12,3,0,,,5,表决通过,") + date
                              + QStringLiteral(",当前结果,"));
    QCOMPARE(lines.at(2), QStringLiteral("3,选举,1,选举3-1,7,9,4,,,,,") + date + QStringLiteral(",当前结果,"));
    // The proposal shown stays the current record.
    QCOMPARE(db.voteFile().fieldAsText(QStringLiteral("FileID")), QStringLiteral("1"));

    // A vote run twice: the current result, then the earlier run from the history.
    QCOMPARE(db.FindProposal(1), DataModule::FindResult::Found);
    for (int run = 1; run <= 2; ++run) {
        BallotResult r;
        r.stopTag = QStringLiteral("VoteStop");
        // The first count is 10 in run 1 and 20 in run 2, so the rows below show which run is
        // which.
        r.results = {run * 10, 1, 2};
        r.noPress = 3;
        r.passOrNo = QStringLiteral("\n表决通过");
        r.date = QStringLiteral("run %1").arg(run);
        r.runKey = QString::number(run);
        db.StoreBallotResult(r);
    }
    const QList<BallotHistoryEntry> history = db.BallotHistory(1);
    // history.at(0) is run 1 and history.at(1) is run 2, as the expected rows below show.
    QCOMPARE(history.size(), 2);
    f.dialogs.files.enqueue(csv);
    rv.Btn_ExportCsv->click();
    bytes = f.data.read(QStringLiteral("results.csv"));
    const QStringList again = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // Five lines: the heading, run 2 as the current result, run 1 as an earlier result, proposal
    // 3, and the empty rest.
    QCOMPARE(again.size(), 5);
    QCOMPARE(again.at(1), QStringLiteral("1,\"预算, \"\"草案\"\"\",0,表决,20,1,2,,,3,表决通过,run 2,当前结果,")
                              + history.at(1).storedAt);
    QCOMPARE(again.at(2), QStringLiteral("1,\"预算, \"\"草案\"\"\",0,表决,10,1,2,,,3,表决通过,run 1,历次结果,")
                              + history.at(0).storedAt);
    QVERIFY(again.at(3).startsWith(QStringLiteral("3,选举,")));

    // In English the ballot types are named in English.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), QStringLiteral("English.lng"));
    f.app->state().LanguageCode = QStringLiteral("2");
    f.dialogs.files.enqueue(csv);
    rv.Btn_ExportCsv->click();
    bytes = f.data.read(QStringLiteral("results.csv"));
    const QStringList english = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QVERIFY(english.at(0).startsWith(QStringLiteral("No.,Title,Type,Type name,")));
    QVERIFY2(english.at(1).startsWith(QStringLiteral("1,\"预算, \"\"草案\"\"\",0,Vote,20,")), qPrintable(english.at(1)));
    QVERIFY2(english.last().isEmpty() && english.at(english.size() - 2).startsWith(QStringLiteral("3,选举,1,Election 3-1,")),
             qPrintable(english.join(QLatin1Char('|'))));
}

void TestResultView::detailListRowPerUnit_data()
{
    // The press-results flag decides whether the choice column is filled and shown.
    QTest::addColumn<QString>("pressResults");
    QTest::addColumn<bool>("choiceShown");
    QTest::newRow("choices shown") << QStringLiteral("1") << true;
    QTest::newRow("choices hidden") << QStringLiteral("0") << false;
}

void TestResultView::detailListRowPerUnit()
{
    QFETCH(QString, pressResults);
    QFETCH(bool, choiceShown);
    AppFixture f;
    f.app->state().LanguageCode = QStringLiteral("1");
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("str_pressResults_enb"), pressResults);
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SignInNameEnb"), QStringLiteral("1"));
    // Reads the name-list section in use and names unit 2 in it, so the grid must show that name
    // in the name column.
    const QString section =
        ReadIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"));
    WriteIniText(Files::NameList, section, QStringLiteral("2"), QStringLiteral("李四"));
    DetailListWindow &grid = f.app->detailList();
    // A longer reply first: its rows must not linger.
    f.link().Await(QStringLiteral("SerchSpk"));
    f.link().SPCommReceiveData(QByteArray(40, char(0x3C)));
    grid.ShowVoteDetail(40);
    QCOMPARE(grid.RowCount(), 41);
    // A shorter 30-byte reply follows. The grid must shrink to 31 rows, so no rows from the
    // 40-unit reply remain.
    QByteArray reply(30, char(0x3E));
    reply[0] = char(0x3C);
    reply[1] = char(0x38);
    reply[2] = char(0x00);
    f.link().SPCommReceiveData(reply);
    grid.ShowVoteDetail(30);
    QCOMPARE(grid.RowCount(), 31);
    QCOMPARE(grid.StringGrid_VoteResultList->model()->rowCount(), 30);
    // Cell takes the column first and the row second; row 0 holds the headings.
    QCOMPARE(grid.Cell(3, 0), choiceShown ? QStringLiteral("   投票内容") : QStringLiteral(" "));
    QCOMPARE(grid.Cell(2, 1), QStringLiteral("   是"));
    QCOMPARE(grid.Cell(3, 1), choiceShown ? QStringLiteral("   赞成") : QStringLiteral("    "));
    QCOMPARE(grid.Cell(1, 2), QStringLiteral("   李四"));
    QCOMPARE(grid.Cell(3, 2), choiceShown ? QStringLiteral("   反对") : QStringLiteral("    "));
    // Rows 3 and 30 show a dash in both the reply and the choice columns.
    for (int row : {3, 30}) {
        QCOMPARE(grid.Cell(2, row), QStringLiteral("   -"));
        QCOMPARE(grid.Cell(3, row), QStringLiteral("   -"));
    }
    QCOMPARE(grid.Cell(0, 30), QStringLiteral("   30"));
    // Column 3 is the choice column, hidden exactly when the flag is 0.
    QCOMPARE(grid.StringGrid_VoteResultList->isColumnHidden(3), !choiceShown);
    // The grid is filled by ShowVoteDetail even though it was never shown.
    QVERIFY(!grid.isVisible()); // filled whether shown or not
}

void TestResultView::closingDetailListUnticksViewList()
{
    AppFixture f;
    // The View List box on the vote page must follow the grid: closing the grid unticks it.
    QCheckBox *box = f.app->mainWindow().votePage().CheckBox_ViewList;
    box->setChecked(true);
    DetailListWindow &grid = f.app->detailList();
    grid.show();
    // The grid stays on top of other windows.
    QVERIFY(grid.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(grid.windowTitle(), QStringLiteral("   Delvio View"));
    grid.close();
    QVERIFY(!grid.isVisible());
    QVERIFY(!box->isChecked());
}

void TestResultView::detailListHasHeadingsBeforeAnyReply()
{
    AppFixture f;
    f.app->state().LanguageCode = QStringLiteral("1");
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("str_pressResults_enb"), QStringLiteral("1"));
    DetailListWindow &grid = f.app->detailList();
    // Headings are empty before the first show; showing fills them.
    QCOMPARE(grid.Cell(0, 0), QString());
    grid.show();
    QCOMPARE(grid.Cell(0, 0), QStringLiteral("   单元号"));
    QCOMPARE(grid.Cell(3, 0), QStringLiteral("   投票内容"));
    // Before any reply there is the heading row and one empty row.
    QCOMPARE(grid.RowCount(), 2); // the headings and one empty row
    QCOMPARE(grid.Cell(0, 1), QString());
}

int main(int argc, char **argv)
{
    // The application object is built before the test object, since every window in the tests
    // needs it; qExec then runs the private slots in declaration order.
    TessaroApplication app(argc, argv);
    TestResultView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resultview.moc"
