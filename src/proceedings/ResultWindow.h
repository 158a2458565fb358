#pragma once

#include "proceedings/ResultReport.h"

#include <QWidget>

class QCheckBox;
class QGraphicsSimpleTextItem;
class QProgressBar;
class QPushButton;
class QTextEdit;
class PageServices;
class ReportWindow;
class QChartView;
class QAbstractBarSeries;
class QPieSeries;

// The stored result of a ballot as a chart and a printable text, its
// printing and its exports. Created once at start and kept; closing it only
// hides it.
class ResultWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultWindow)
public:
    // report: the printable page its print and PDF export fill.
    ResultWindow(PageServices &services, ReportWindow &report);

    // The FileID of the proposal to show; set by the caller before showing.
    int ViewProposal = 0;
    // The chart shows a pie (true) or bars (false) at the moment; the next
    // refresh shows the other.
    bool PieShown = false;

    // Sets ViewProposal and shows the window; a window already open shows
    // the new proposal at once and comes to the front.
    void OpenFor(int fileId);

    // Refreshes chart and text from the stored record of ViewProposal.
    void ShowResult();
    // The print button: the text copy when asked for, the report page, the preview.
    void printReport();
    // Beyond printing: the report page as PDF and every stored result as CSV.
    void exportPdf();
    void exportCsv();

    // What the chart shows now.
    const ResultChart &shownChart() const { return m_chart; }

    QTextEdit *RichEdit_ResultPrint = nullptr;
    QChartView *Chart = nullptr;
    QAbstractBarSeries *Series2 = nullptr;
    QPieSeries *Series1 = nullptr;
    QPushButton *Btn_ChartSele = nullptr;
    QPushButton *Btn_PrintView = nullptr;
    QCheckBox *CheckBox_Reaport = nullptr;
    QPushButton *Bitn_SendTxtToViewFrm = nullptr;
    QPushButton *Btn_ExportPdf = nullptr;
    QPushButton *Btn_ExportCsv = nullptr;
    QProgressBar *ProgressBar_Vote = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepareForShow();
    void fillBars();
    void fillPie();
    // Value marks over the bars, placed again whenever the plot area moves.
    void placeValueMarks();
    // The report page filled with the printable text and the print date.
    QString reportText() const;

    PageServices &m_services;
    ReportWindow &m_report;
    ResultChart m_chart;
    QString m_printText;
    QList<QGraphicsSimpleTextItem *> m_marks;
};
