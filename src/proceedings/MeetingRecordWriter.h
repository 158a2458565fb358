#pragma once

#include "proceedings/MeetingRecord.h"

#include <QObject>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <memory>

class QPrinter;
class QTextDocument;
class QWidget;
class PageServices;
class StringGrid;

// The meeting's record of the running program: gathers the facts, lays the
// record out as a text document, writes it as PDF and ODT and opens its print
// preview.
class MeetingRecordWriter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeetingRecordWriter)
public:
    // signInList: the sign-in page's list, who came; parent: the page that
    // owns the writer and its preview.
    MeetingRecordWriter(PageServices &services, const StringGrid &signInList, QWidget *parent);
    ~MeetingRecordWriter() override;

    static constexpr double MarginMm = 15.0;

    // The facts of this run: attendance from the sign-in list, proposals and
    // their runs from the database.
    MeetingFacts CollectFacts(const QString &title) const;
    RecordTexts Texts() const;
    bool BuiltInLanguage() const;

    static std::unique_ptr<QTextDocument> Layout(const MeetingRecordDocument &record);
    // False when the file cannot be written.
    static bool WritePdf(const MeetingRecordDocument &record, const QString &fileName);
    static bool WriteOdt(const MeetingRecordDocument &record, const QString &fileName);

    // The page's button: asks the meeting's title and the PDF file (the ODT
    // goes beside it), writes both and opens the print preview. A cancelled
    // file dialog still previews.
    void MakeRecord();
    // The preview of a record; one at a time.
    QPrintPreviewDialog *ShowPreview(const MeetingRecordDocument &record);

private:
    PageServices &m_services;
    const StringGrid &m_signInList;
    QWidget *m_parent;
    QPointer<QPrintPreviewDialog> m_preview;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QTextDocument> m_previewDocument;
};
