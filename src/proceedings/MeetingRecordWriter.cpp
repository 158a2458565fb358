/*
 * Builds the meeting record from the running program's state. CollectFacts reads attendance from
 * the shared state and the sign-in grid, and proposals from the data module. BuildMeetingRecord
 * turns those facts and the language texts into blocks, and Layout renders the blocks into a
 * QTextDocument. WritePdf and WriteOdt each lay out a fresh document and write one file.
 * ShowPreview keeps its document and printer as members, because the preview dialog repaints from
 * them after the call returns. MakeRecord runs the whole path in order: title prompt, facts, an
 * optional pair of files, then the preview.
 */
#include "proceedings/MeetingRecordWriter.h"

#include "widgets/StringGrid.h"
#include "base/Dialogs.h"
#include "base/SharedState.h"
#include "delegates/NameList.h"
#include "services/PageServices.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace {

// Settings key under SysSet that holds the last meeting title entered, so the next record proposes
// it again.
const QString TitleKey = QStringLiteral("MeetingTitle");

QPageLayout recordPage()
{
    // A4 portrait with MarginMm (15 mm) on every side. The PDF writer and the preview printer both
    // use it, so they paginate alike.
    const double m = MeetingRecordWriter::MarginMm;
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                       QPageLayout::Millimeter);
}

// "宋体" where the system has it, else the Ming face of fonts-arphic-uming: the
// PDF's text layer is read back through the font's character map, and Noto
// CJK maps some characters to Kangxi radicals and its digits to nothing.
QFont recordFont(double points, bool bold = false)
{
    QFont f;
    // setFamilies tries the names in order, so the Noto faces are used only when none of the
    // earlier faces is installed.
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QTextCharFormat charFormat(double points, bool bold = false)
{
    QTextCharFormat f;
    f.setFont(recordFont(points, bold));
    return f;
}

QString nowText()
{
    // The printed timestamp uses the system locale (short date plus long time), while the record's
    // own date follows the record language.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ")
           + locale.toString(now.time(), QLocale::LongFormat);
}

QString proposedFile(const char *name)
{
    // Default file path in the user's Documents folder; it only seeds the save dialog or the
    // printer's PDF output.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QString::fromLatin1(name));
}

} // namespace

MeetingRecordWriter::MeetingRecordWriter(PageServices &services, const StringGrid &signInList, QWidget *parent)
    : QObject(parent), m_services(services), m_signInList(signInList), m_parent(parent)
{
    setObjectName(QStringLiteral("MeetingRecordWriter"));
}

// Members are destroyed after this body runs, so the dialog goes first and never repaints from a
// freed printer or document. QPointer turns the delete into a no-op when the dialog already closed
// and deleted itself.
MeetingRecordWriter::~MeetingRecordWriter()
{
    // The preview draws on the printer and the document held here.
    delete m_preview;
}

bool MeetingRecordWriter::BuiltInLanguage() const
{
    // LanguageCode "1" selects the built-in language texts and the Chinese date format in
    // CollectFacts; any other code gives English dates.
    return m_services.state().LanguageCode == QLatin1String("1");
}

RecordTexts MeetingRecordWriter::Texts() const
{
    // Every text is looked up through ReadLangText, so it follows whichever language texts are
    // currently loaded.
    return RecordTexts::read([](const QString &section, const QString &key) { return ReadLangText(section, key); });
}

MeetingFacts MeetingRecordWriter::CollectFacts(const QString &title) const
{
    const SharedState &st = m_services.state();
    MeetingFacts facts;
    facts.title = title;
    const QLocale locale(BuiltInLanguage() ? QLocale::Chinese : QLocale::English);
    facts.date = locale.toString(QDate::currentDate(), QLocale::LongFormat);
    facts.printedAt = nowText();

    RecordAttendance &a = facts.attendance;
    a.known = st.SignInDone;
    a.expected = st.ExpectedCount;
    a.signedIn = st.SignedInCount;
    // Worked example: expected 30 with 27 signed in gives absent 3. With 32 signed in,
    // overExpected is set and absent is 0, never -2.
    a.overExpected = st.SignedInCount > st.ExpectedCount;
    a.absent = a.overExpected ? 0 : st.ExpectedCount - st.SignedInCount;
    a.namesOn = NameList::SignInNamesOn();
    if (a.known) {
        // Who came is what the sign-in list shows.
        const StringGrid &grid = m_signInList;
        const QString section = NameList::CurrentDelegateSection();
        const QString signedText = ReadLangText(QStringLiteral("PageSign"), QStringLiteral("GridLogin")).trimmed();
        // The loop starts at row 1. Rows whose column 0 is not a number are ignored, so blank rows
        // add no unit. Column 2 counts as signed in only when it equals the trimmed GridLogin text
        // of the current language.
        for (int row = 1; row < grid.RowCount(); ++row) {
            bool ok = false;
            const int unit = grid.Cell(0, row).trimmed().toInt(&ok);
            if (!ok)
                continue;
            RecordDelegate d;
            d.unit = unit;
            d.signedIn = grid.Cell(2, row).trimmed() == signedText;
            // Names are looked up only when sign-in names are switched on; otherwise each unit
            // carries an empty name.
            if (a.namesOn)
                d.name = NameList::NameOf(section, unit);
            a.units << d;
        }
    }
    facts.proposals = RecordProposals(m_services.data());
    return facts;
}

std::unique_ptr<QTextDocument> MeetingRecordWriter::Layout(const MeetingRecordDocument &record)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(recordFont(11));
    doc->setMetaInformation(QTextDocument::DocumentTitle, record.title);
    QTextCursor cursor(doc.get());
    bool first = true;
    // The cursor starts inside the document's one empty block. The first call therefore reformats
    // that block instead of inserting a new one; otherwise the record would open with a blank
    // paragraph.
    const auto block = [&](const QTextBlockFormat &format, const QTextCharFormat &chars) {
        if (first)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format, chars);
        cursor.setCharFormat(chars);
        first = false;
    };
    for (const RecordBlock &b : record.blocks) {
        switch (b.kind) {
        case RecordBlock::Kind::Title: {
            QTextBlockFormat f;
            f.setAlignment(Qt::AlignHCenter);
            f.setBottomMargin(12);
            block(f, charFormat(20, true));
            cursor.insertText(b.text);
            break;
        }
        case RecordBlock::Kind::Heading: {
            QTextBlockFormat f;
            f.setTopMargin(10);
            f.setBottomMargin(4);
            block(f, charFormat(13, true));
            cursor.insertText(b.text);
            break;
        }
        case RecordBlock::Kind::Line: {
            QTextBlockFormat f;
            f.setBottomMargin(2);
            block(f, charFormat(11));
            cursor.insertText(b.text);
            break;
        }
        case RecordBlock::Kind::Runs: {
            // One paragraph per run, not a table row: a row broken by a page
            // puts its cells' lines in each other's way in the PDF's text, so
            // the record would not read back as printed.
            const auto heading = [&](int i) { return b.headings.value(i); };
            for (const QStringList &row : b.rows) {
                QTextBlockFormat f;
                // The number hangs out; the run's second line lines up with its first.
                f.setLeftMargin(30);
                // Worked numbers: left margin 30 with indent -18 starts the first line at 12,
                // leaving room for the bold number, and the line after the separator starts at 30.
                f.setTextIndent(-18);
                f.setBottomMargin(4);
                block(f, charFormat(10.5));
                cursor.insertText(row.value(0) + QStringLiteral(".  "), charFormat(10.5, true));
                cursor.insertText(heading(1) + QStringLiteral(": ") + row.value(1) + QStringLiteral("    ") + heading(2)
                                      + QStringLiteral(": ") + row.value(2),
                                  charFormat(10.5));
                // A line separator breaks the line without starting a new block, so both halves
                // stay one paragraph with one block format.
                cursor.insertText(QString(QChar::LineSeparator), charFormat(10.5));
                cursor.insertText(heading(3) + QStringLiteral(": ") + row.value(3) + QStringLiteral("    ") + heading(4)
                                      + QStringLiteral(": ") + row.value(4),
                                  charFormat(10.5));
            }
            break;
        }
        }
    }
    return doc;
}

bool MeetingRecordWriter::WritePdf(const MeetingRecordDocument &record, const QString &fileName)
{
    const std::unique_ptr<QTextDocument> doc = Layout(record);
    {
        // The writer lives in this inner scope so that it finishes and closes the file before the
        // size check below.
        QPdfWriter writer(fileName);
        writer.setPageLayout(recordPage());
        writer.setResolution(300);
        writer.setTitle(record.title);
        writer.setCreator(QStringLiteral("tessaro"));
        doc->print(&writer);
    }
    // print() returns no status, so a non-empty file is taken as success.
    return QFileInfo(fileName).size() > 0;
}

bool MeetingRecordWriter::WriteOdt(const MeetingRecordDocument &record, const QString &fileName)
{
    const std::unique_ptr<QTextDocument> doc = Layout(record);
    // The "odf" format writes an OpenDocument text file, and the writer's own result is returned.
    QTextDocumentWriter writer(fileName, QByteArrayLiteral("odf"));
    return writer.write(doc.get());
}

QPrintPreviewDialog *MeetingRecordWriter::ShowPreview(const MeetingRecordDocument &record)
{
    // The previous preview is deleted before the document and printer it draws on are replaced. In
    // the reverse order, an open dialog could repaint from freed objects.
    delete m_preview;
    m_previewDocument = Layout(record);
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // No printer on the system: the preview's print button writes a PDF file.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(proposedFile("MeetingRecord.pdf"));
    }
    m_printer->setPageLayout(recordPage());
    m_printer->setDocName(record.title);
    auto *preview = new QPrintPreviewDialog(m_printer.get(), m_parent);
    m_preview = preview;
    preview->setObjectName(QStringLiteral("PrintPreview_MeetingRecord"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(record.title);
    preview->resize(900, 720);
    QTextDocument *doc = m_previewDocument.get();
    QPrinter *printer = m_printer.get();
    // Raw pointers are captured because the members keep both objects alive until the next
    // ShowPreview or the destructor, and each of those deletes the dialog first.
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [doc, printer] { doc->print(printer); });
    // open() returns at once. The dialog deletes itself on close, which also nulls m_preview.
    preview->open();
    return preview;
}

void MeetingRecordWriter::MakeRecord()
{
    const RecordTexts texts = Texts();
    // The meeting's title: the one given last, else the program's own.
    QString initial = ReadIniText(Files::Settings, QStringLiteral("SysSet"), TitleKey).trimmed();
    if (initial.isEmpty())
        initial = ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("FormMain"));
    // An empty or cancelled title ends the command, with nothing written or previewed.
    const QString title = dialogs().input(texts.Title, texts.MeetingName, initial).trimmed();
    if (title.isEmpty())
        return;
    // The title is stored only when it changed, so accepting the proposal leaves the settings
    // untouched.
    if (title != initial)
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), TitleKey, title);

    const MeetingRecordDocument record = BuildMeetingRecord(CollectFacts(title), texts, BuiltInLanguage());
    const QString pdf = dialogs().saveFileName(texts.Title, proposedFile("MeetingRecord.pdf"), QStringLiteral("PDF (*.pdf)"));
    if (!pdf.isEmpty()) {
        const QFileInfo info(pdf);
        // The ODT file goes beside the PDF under the same complete base name. For example,
        // Minutes.v2.pdf gives Minutes.v2.odt in the same folder.
        const QString odt = info.dir().filePath(info.completeBaseName() + QStringLiteral(".odt"));
        const QString saveErr = ReadLangTextOr(QStringLiteral("PagView"), QStringLiteral("MsgSaveErr"),
                                               QStringLiteral("文件无法写入: "));
        // Each file reports its own failure, and a failed PDF does not stop the ODT attempt.
        if (!WritePdf(record, pdf))
            dialogs().error(saveErr + QDir::toNativeSeparators(pdf));
        if (!WriteOdt(record, odt))
            dialogs().error(saveErr + QDir::toNativeSeparators(odt));
    }
    ShowPreview(record);
}
