/*
 * Shows the stored result of one proposal as a bar or pie chart beside its printable text, and
 * prints or exports it. ShowResult looks up ViewProposal, builds m_chart and m_printText through
 * the ResultReport functions, then fills the series it switches to. Each call flips PieShown, so
 * repeated calls alternate the chart form. placeValueMarks draws the values over the bars from
 * m_chart and runs again whenever the plot area changes. printReport and exportPdf hand reportText
 * to the shared ReportWindow, and exportCsv writes every stored result of the proposal list.
 */
#include "proceedings/ResultWindow.h"

#include "widgets/Controls.h"
#include "base/SharedState.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "proceedings/ReportWindow.h"
#include "services/PageServices.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QIcon>
#include <QLegend>
#include <QLegendMarker>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStackedBarSeries>
#include <QStringEncoder>
#include <QTextEdit>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
// A text of the result view's language section PagView, by its key.
QString viewText(const char *key)
{
    return ReadLangText(QStringLiteral("PagView"), QString::fromLatin1(key));
}

// The default file name a save dialog offers, inside the proposed folder.
QString proposedFile(const char *name)
{
    return QDir(ProposedFolder()).filePath(QString::fromLatin1(name));
}

// Date and time as the stored results carry them.
QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Short date and long time in the system locale, so the print-date line follows the machine's
    // regional settings.
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ")
           + locale.toString(now.time(), QLocale::LongFormat);
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an existing file as it was. The result is false when opening fails, when
    // fewer bytes than given are written, or when the commit fails.
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QFont chartFont(int pixels, bool bold = false)
{
    QFont f;
    // The families are tried in order, so the Chinese texts find a font where the first family is
    // missing.
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}
} // namespace

// The window has no parent, so it stands as a top-level window of its own.
ResultWindow::ResultWindow(PageServices &services, ReportWindow &report)
    : QWidget(nullptr), m_services(services), m_report(report)
{
    setObjectName(QStringLiteral("FormResultView"));
    setWindowTitle(QStringLiteral(" 议案结果查询"));
    resize(900, 620);

    RichEdit_ResultPrint = named(new QTextEdit(this), "RichEdit_ResultPrint");
    RichEdit_ResultPrint->setReadOnly(true);
    // Stand-by text, replaced by the first ShowResult that finds its proposal.
    RichEdit_ResultPrint->setPlainText(QStringLiteral("提案题目:\n\n通过日期:"));
    RichEdit_ResultPrint->setFont(chartFont(14));
    QPalette pal = RichEdit_ResultPrint->palette();
    pal.setColor(QPalette::Text, QColor(0, 128, 128));
    pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    RichEdit_ResultPrint->setPalette(pal);

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("表决结果图示"));
    chart->setTitleFont(chartFont(16, true));
    // The bars need no legend; fillPie shows it for the pie.
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    Chart = named(new QChartView(chart, this), "Chart");
    Chart->setRenderHint(QPainter::Antialiasing);
    // One set per point, each with its value at its own category only: one
    // colour per bar with the full bar width.
    Series2 = named(new QStackedBarSeries(chart), "Series2");
    Series2->setBarWidth(0.75);
    Series1 = named(new QPieSeries(chart), "Series1");
    Series1->setPieSize(0.75);
    chart->addSeries(Series2);
    chart->addSeries(Series1);
    // Both series stay in the chart at all times; only one is visible, and ShowResult swaps them
    // on each call.
    Series1->setVisible(false);
    // The plot area moves on resizes and on axis changes, so the value marks follow the bars.
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeValueMarks(); });

    Btn_ChartSele = button("Btn_ChartSele", "查看柱型图", this);
    Btn_PrintView = button("Btn_PrintView", "打印输出", this);
    // ShowResult enables printing once it shows a current record whose VoteYesOrNo is not "No".
    Btn_PrintView->setEnabled(false);
    CheckBox_Reaport = checkBox("CheckBox_Reaport", "打印时输出附本", this);
    Bitn_SendTxtToViewFrm = button("Bitn_SendTxtToViewFrm", "送至副屏", this);
    Bitn_SendTxtToViewFrm->setEnabled(false);
    Btn_ExportPdf = button("Btn_ExportPdf", "导出 PDF", this);
    Btn_ExportCsv = button("Btn_ExportCsv", "导出 CSV", this);
    ProgressBar_Vote = named(new QProgressBar(this), "ProgressBar_Vote");
    ProgressBar_Vote->setRange(0, 30);
    ProgressBar_Vote->setValue(0);
    ProgressBar_Vote->setTextVisible(false);
    DrawStepsFlat(ProgressBar_Vote);
    ProgressBar_Vote->setMaximumHeight(10);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Btn_ChartSele);
    buttons->addWidget(Btn_PrintView);
    buttons->addWidget(CheckBox_Reaport);
    buttons->addStretch();
    buttons->addWidget(Btn_ExportPdf);
    buttons->addWidget(Btn_ExportCsv);
    buttons->addWidget(Bitn_SendTxtToViewFrm);
    auto *body = new QHBoxLayout;
    body->addWidget(RichEdit_ResultPrint, 1);
    body->addWidget(Chart, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    layout->addWidget(ProgressBar_Vote);

    connect(Btn_ChartSele, &QPushButton::clicked, this, &ResultWindow::ShowResult);
    connect(Btn_PrintView, &QPushButton::clicked, this, &ResultWindow::printReport);
    connect(Btn_ExportPdf, &QPushButton::clicked, this, &ResultWindow::exportPdf);
    connect(Btn_ExportCsv, &QPushButton::clicked, this, &ResultWindow::exportCsv);
}

void ResultWindow::OpenFor(int fileId)
{
    ViewProposal = fileId;
    // A hidden window gets its refresh from showEvent, which reaches ShowResult through
    // prepareForShow.
    if (!isVisible()) {
        show();
        return;
    }
    // Already open: it shows the proposal asked for now, in the chart form it
    // has, so that printing straight away prints this proposal.
    PieShown = !PieShown;
    ShowResult();
    raise();
    activateWindow();
}

void ResultWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps such a restore from refreshing the view and so flipping the
    // chart form.
    if (!event->spontaneous())
        prepareForShow();
}

void ResultWindow::prepareForShow()
{
    const QString icon = DataRoot::path(QStringLiteral("SysIco.ico"));
    // The language captions are set only when the icon file is found.
    if (QFileInfo::exists(icon)) {
        setWindowIcon(QIcon(icon));
        setWindowTitle(viewText("FrmViewCaption"));
        Bitn_SendTxtToViewFrm->setText(viewText("BtnSentoScrn"));
        Btn_PrintView->setText(viewText("BtnPrt"));
        CheckBox_Reaport->setText(viewText("CheckBxPrtSlav"));
        Btn_ExportPdf->setText(viewText("BtnExportPdf"));
        Btn_ExportCsv->setText(viewText("BtnExportCsv"));
    } else {
        // The captions wait for the next show; the result is shown all the same.
        dialogs().error(QStringLiteral("Cannot open file \"%1\".").arg(QDir::toNativeSeparators(icon)));
    }
    ShowResult();
}

void ResultWindow::ShowResult()
{
    DataModule &db = m_services.data();
    db.voteFile().open();
    // On any result other than Found, the refresh stops here: chart, text, print button and
    // PieShown keep their state.
    if (db.FindProposal(ViewProposal) != DataModule::FindResult::Found)
        return;
    const StoredRecord record = CurrentRecord(db.voteFile());
    const ResultTexts texts = ResultTexts::read(ReadLangText);
    // The built-in language is the one whose LanguageCode is "1".
    m_chart = BuildResultChart(record, texts, m_services.state().LanguageCode == QLatin1String("1"));

    QChart *chart = Chart->chart();
    QString title = m_chart.title;
    // The chart title stands on one line, so its line breaks become spaces.
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    chart->setTitle(title);
    // A shown pie gives way to bars, and anything else to the pie. PieShown then records the form
    // now on screen.
    if (PieShown) {
        Btn_ChartSele->setText(viewText("BtnViewL"));
        PieShown = false;
        Series1->setVisible(false);
        Series2->setVisible(true);
        fillBars();
    } else {
        Btn_ChartSele->setText(viewText("BtnViewH"));
        PieShown = true;
        Series2->setVisible(false);
        Series1->setVisible(true);
        fillPie();
    }
    // Called after the series is filled, so that each mark is placed over the new bars; for the
    // pie it only clears the old marks.
    placeValueMarks();

    // When there is no current record, the text is that of an empty proposal list.
    m_printText = ResultPrintText(db.voteFile().hasCurrent(), record, m_chart, texts);
    RichEdit_ResultPrint->setPlainText(m_printText);
    // This method only ever enables the print button; it never disables it.
    if (db.voteFile().hasCurrent() && record.text(QStringLiteral("VoteYesOrNo")) != QLatin1String("No"))
        Btn_PrintView->setEnabled(true);
}

void ResultWindow::fillBars()
{
    QChart *chart = Chart->chart();
    // Clearing the series also deletes the sets that fillBars appended last time.
    Series2->clear();
    // A chart lets go of a removed axis without deleting it.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->legend()->hide();
    QStringList categories;
    int top = 0;
    const qsizetype n = m_chart.points.size();
    // Each point gets its own set, with its value at its own category and 0 elsewhere. For values
    // 10, 4 and 1 the sets are {10,0,0}, {0,4,0} and {0,0,1}, so every stacked bar has exactly one
    // coloured segment.
    for (qsizetype i = 0; i < n; ++i) {
        const ChartPoint &p = m_chart.points.at(i);
        // A label of several words goes on several lines rather than being cut.
        categories << p.label.toHtmlEscaped().replace(QLatin1Char(' '), QLatin1String("<br>"));
        auto *set = new QBarSet(p.label);
        for (qsizetype j = 0; j < n; ++j)
            set->append(j == i ? p.value : 0);
        set->setColor(QColor::fromRgb(p.rgb));
        set->setBorderColor(QColor::fromRgb(p.rgb).darker(130));
        Series2->append(set);
        top = std::max(top, p.value);
    }
    auto *x = new QBarCategoryAxis(chart);
    x->append(categories);
    // Five names share the width of four: smaller type, so none is cut.
    x->setLabelsFont(chartFont(n > 4 ? 12 : 14));
    auto *y = new QValueAxis(chart);
    // Room above the tallest bar for its value mark.
    y->setRange(0, std::max(1, top + std::max(1, top / 8)));
    y->setLabelFormat(QStringLiteral("%d"));
    y->applyNiceNumbers();
    y->setLabelsFont(chartFont(12));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    Series2->attachAxis(x);
    Series2->attachAxis(y);
}

void ResultWindow::fillPie()
{
    QChart *chart = Chart->chart();
    Series1->clear();
    // The pie has no axes, so those of the bars are removed and deleted.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    for (const ChartPoint &p : m_chart.points) {
        // The value is part of the slice label because the legend, not the slice, shows the label.
        QPieSlice *slice = Series1->append(p.label + QStringLiteral(": ") + QString::number(p.value), p.value);
        slice->setColor(QColor::fromRgb(p.rgb));
        slice->setBorderColor(Qt::white);
        // Labels beside the pie overlap for small slices and are cut at the
        // chart's edge: label and value stand in the legend instead.
        slice->setLabelVisible(false);
        slice->setLabelFont(chartFont(14));
    }
    QLegend *legend = chart->legend();
    legend->setAlignment(Qt::AlignRight);
    legend->setFont(chartFont(14));
    legend->show();
    // The legend also lists the markers of the bar sets that fillBars left in Series2; these are
    // hidden, so only the slices are listed.
    for (QLegendMarker *marker : legend->markers(Series2))
        marker->setVisible(false);
}

void ResultWindow::placeValueMarks()
{
    // Every call rebuilds the marks from scratch; deleting the items also takes them out of the
    // chart.
    qDeleteAll(m_marks);
    m_marks.clear();
    if (PieShown || !Series2->isVisible())
        return;
    QChart *chart = Chart->chart();
    const QFont font = chartFont(15, true);
    for (qsizetype i = 0; i < m_chart.points.size(); ++i) {
        const ChartPoint &p = m_chart.points.at(i);
        auto *mark = new QGraphicsSimpleTextItem(QString::number(p.value), chart);
        mark->setFont(font);
        // Category i and the point's value map to the top centre of bar i. The mark is centred on
        // that x and sits 2 pixels above it, clear of the bar.
        const QPointF top = chart->mapToPosition(QPointF(double(i), double(p.value)), Series2);
        const QRectF box = mark->boundingRect();
        mark->setPos(top.x() - box.width() / 2, top.y() - box.height() - 2);
        m_marks.append(mark);
    }
}

QString ResultWindow::reportText() const
{
    // The print date is taken at each call, so every print or export carries the time it was made.
    return WithPrintDate(m_printText, viewText("MsgPrintDate"), nowText());
}

void ResultWindow::printReport()
{
    const QString text = reportText();
    // The copy is written only when the box is ticked. A cancelled dialog gives an empty name and
    // writes nothing, and the preview follows in either case.
    if (CheckBox_Reaport->isChecked()) {
        const QString file =
            dialogs().saveFileName(QString(), proposedFile("Report.doc"), QStringLiteral("Report (*.doc);;* (*)"));
        // GB18030 keeps every Chinese character; the old single-byte copy lost them.
        if (!file.isEmpty() && !writeFile(file, QStringEncoder("GB18030")(text)))
            dialogs().error(viewText("MsgSaveErr") + QDir::toNativeSeparators(file));
    }
    ReportWindow &report = m_report;
    // The report page is filled before the preview, which shows what SetReport was last given.
    report.SetReport(viewText("MsgReport"), text);
    report.ShowPreview();
}

void ResultWindow::exportPdf()
{
    const QString file =
        dialogs().saveFileName(Btn_ExportPdf->text(), proposedFile("Report.pdf"), QStringLiteral("PDF (*.pdf)"));
    // A cancelled dialog exports nothing.
    if (file.isEmpty())
        return;
    ReportWindow &report = m_report;
    // The report page is filled again here, so the PDF carries a fresh print date even when
    // nothing was printed before.
    report.SetReport(viewText("MsgReport"), reportText());
    if (!report.ExportPdf(file))
        dialogs().error(viewText("MsgSaveErr") + QDir::toNativeSeparators(file));
}

void ResultWindow::exportCsv()
{
    const QString file =
        dialogs().saveFileName(Btn_ExportCsv->text(), proposedFile("Results.csv"), QStringLiteral("CSV (*.csv)"));
    if (file.isEmpty())
        return;
    DataModule &db = m_services.data();
    // The proposal table is opened before StoredResults reads it.
    db.voteFile().open();
    const QByteArray csv =
        ResultsCsv(StoredResults(db), m_services.state().LanguageCode == QLatin1String("1"), BallotTypeNames(ReadLangText));
    if (!writeFile(file, csv))
        dialogs().error(viewText("MsgSaveErr") + QDir::toNativeSeparators(file));
}
