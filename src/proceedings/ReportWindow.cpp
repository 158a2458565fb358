#include "proceedings/ReportWindow.h"

#include "widgets/Controls.h"
#include "base/Dialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Laid out at screen scale (96 per inch) and scaled to the device, so the
// text keeps its pixel sizes on every printer.
constexpr double LayoutDpi = 96.0;

QPageLayout reportPage()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                       QMarginsF(ReportWindow::MarginMm, ReportWindow::MarginMm, ReportWindow::MarginMm,
                                 ReportWindow::MarginMm),
                       QPageLayout::Millimeter);
}

// "宋体" where it exists, else the Ming face of Debian's fonts-arphic-uming.
// Not Noto CJK: a PDF's text layer is read back through the font's character
// map, where Noto gives 日, 目 and 立 the Kangxi radicals' code points and its
// shaped digits none at all, so the exported text would not read as printed.
QFont songTi()
{
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    return f;
}
} // namespace

ReportWindow::ReportWindow()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("Frm_Report"));
    setWindowTitle(QStringLiteral("会议报表"));
    resize(1123, 794); // A4 landscape at screen scale
    QRLabel1 = named(new QLabel(QStringLiteral("会议结果报表"), this), "QRLabel1");
    QFont title = songTi();
    title.setPointSize(24);
    title.setBold(true);
    QRLabel1->setFont(title);
    QRLabel1->setAlignment(Qt::AlignCenter);
    QRRichText = named(new QTextEdit(this), "QRRichText");
    QRRichText->setReadOnly(true);
    QFont body = songTi();
    body.setPixelSize(21);
    QRRichText->setFont(body);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(57, 57, 57, 57); // 15 mm
    layout->addWidget(QRLabel1);
    layout->addWidget(QRRichText, 1);
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::SetReport(const QString &title, const QString &text)
{
    QRRichText->clear();
    setWindowTitle(title);
    QRLabel1->setText(title);
    QRRichText->setPlainText(text);
}

std::unique_ptr<QTextDocument> ReportWindow::layoutDocument(double width, double pageHeight) const
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setDefaultFont(QRRichText->font());
    QTextCursor cursor(doc.get());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(24);
    QTextCharFormat titleFormat;
    QFont titleFont = QRLabel1->font();
    titleFont.setPixelSize(qRound(titleFont.pointSizeF() * LayoutDpi / 72.0));
    titleFormat.setFont(titleFont);
    cursor.setBlockFormat(centred);
    cursor.insertText(QRLabel1->text(), titleFormat);
    QTextCharFormat bodyFormat;
    bodyFormat.setFont(QRRichText->font());
    cursor.insertBlock(QTextBlockFormat(), bodyFormat);
    cursor.insertText(QRRichText->toPlainText(), bodyFormat);
    doc->setPageSize(QSizeF(width, pageHeight));
    return doc;
}

void ReportWindow::RenderPages(QPagedPaintDevice &device, int resolution) const
{
    QPainter painter(&device);
    if (!painter.isActive())
        return;
    const double scale = resolution / LayoutDpi;
    const QRectF area = device.pageLayout().paintRectPixels(resolution);
    const double width = area.width() / scale;
    const double height = area.height() / scale;
    const std::unique_ptr<QTextDocument> doc = layoutDocument(width, height);
    // At least one page: the report is printed even when empty.
    const int pages = std::max(1, doc->pageCount());
    painter.scale(scale, scale);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.translate(0, -page * height);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * height, width, height);
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        doc->documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

bool ReportWindow::ExportPdf(const QString &fileName) const
{
    QPdfWriter writer(fileName);
    writer.setPageLayout(reportPage());
    writer.setResolution(300);
    writer.setTitle(QRLabel1->text());
    writer.setCreator(QStringLiteral("tessaro"));
    {
        QPainter probe;
        if (!probe.begin(&writer))
            return false;
        probe.end();
    }
    RenderPages(writer, writer.resolution());
    return QFileInfo(fileName).size() > 0;
}

QPrintPreviewDialog *ReportWindow::ShowPreview()
{
    // One preview at a time: the open one goes with the printer it draws on.
    delete findChild<QPrintPreviewDialog *>();
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // No printer on the system: the preview's print button writes a PDF file.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(
            QDir(ProposedFolder()).filePath(QStringLiteral("Report.pdf")));
    }
    m_printer->setPageLayout(reportPage());
    m_printer->setDocName(QRLabel1->text());
    auto *preview = new QPrintPreviewDialog(m_printer.get(), this);
    preview->setObjectName(QStringLiteral("PrintPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(windowTitle());
    preview->resize(1000, 720);
    QPrinter *printer = m_printer.get();
    connect(preview, &QPrintPreviewDialog::paintRequested, this,
            [this, printer] { RenderPages(*printer, printer->resolution()); });
    preview->open();
    return preview;
}
