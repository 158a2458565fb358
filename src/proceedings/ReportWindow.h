#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QPagedPaintDevice;
class QPrintPreviewDialog;
class QPrinter;
class QTextEdit;
class QTextDocument;

// The printable report page of a ballot result: A4 landscape, 15 mm margins,
// a title band and a rich-text band. Created once at start and kept; closing
// it only hides it.
class ReportWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportWindow)
public:
    ReportWindow();
    ~ReportWindow() override;

    static constexpr double MarginMm = 15.0;

    // Page caption and title band take the title; the rich-text band the text.
    void SetReport(const QString &title, const QString &text);

    // Draws the page(s) onto a printer or PDF writer set up with PageLayout().
    void RenderPages(QPagedPaintDevice &device, int resolution) const;
    // Writes the report as a PDF file; false when the file cannot be written.
    bool ExportPdf(const QString &fileName) const;
    // Opens the print preview without waiting; printing is done from it. A
    // preview still open is replaced. Without a printer it prints to PDF.
    QPrintPreviewDialog *ShowPreview();

    QLabel *QRLabel1 = nullptr;
    QTextEdit *QRRichText = nullptr;

private:
    std::unique_ptr<QTextDocument> layoutDocument(double width, double pageHeight) const;

    std::unique_ptr<QPrinter> m_printer;
};
