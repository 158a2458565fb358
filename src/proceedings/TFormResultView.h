#pragma once

#include "proceedings/ResultReport.h"

#include <QWidget>

class QCheckBox;
class QGraphicsSimpleTextItem;
class QProgressBar;
class QPushButton;
class QTextEdit;
class Tessaro;
class QChartView;
class QAbstractBarSeries;
class QPieSeries;

// The stored result of a ballot as a chart and a printable text, its
// printing and its exports. Created once at start and kept; closing it only
// hides it.
class TFormResultView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormResultView)
public:
    explicit TFormResultView(Tessaro &app);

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
    void Btn_PrintViewClick();
    // Beyond printing: the report page as PDF and every stored result as CSV.
    void ExportPdfClick();
    void ExportCsvClick();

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
    void FormShow();
    void fillBars();
    void fillPie();
    // Value marks over the bars, placed again whenever the plot area moves.
    void placeValueMarks();
    // The report page filled with the printable text and the print date.
    QString reportText() const;

    Tessaro &m_app;
    ResultChart m_chart;
    QString m_printText;
    QList<QGraphicsSimpleTextItem *> m_marks;
};
