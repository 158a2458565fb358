/*
 * Writes slide decks for tests: a PDF whose pages are each one solid colour, and a flat
 * OpenDocument presentation whose pages carry a numbered title and optional body lines, both on
 * 16:9 pages. writeFlatOdp builds the page XML and leaves the surrounding document and page layout
 * to flatOdpDocument.
 */
#pragma once

#include <QColor>
#include <QFile>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

// A 16:9 PDF, each page all of one colour, in the order given.
inline void writeColourPdf(const QString &file, const QList<QColor> &colours)
{
    QPdfWriter w(file);
    // 254 by 142.875 mm is 10 by 5.625 inches, a 16:9 page; at 72 dots per inch the painter works
    // on 720 by 405 units.
    w.setPageSize(QPageSize(QSizeF(254, 142.875), QPageSize::Millimeter));
    w.setResolution(72);
    QPainter p(&w);
    for (qsizetype i = 0; i < colours.size(); ++i) {
        // A new page is started only between colours, so the first colour fills the first page and
        // no blank page is added.
        if (i > 0)
            w.newPage();
        // The rectangle runs from -100 to 900 across and from -100 to 600 down, past the 720 by
        // 405 page, so no edge stays unpainted.
        p.fillRect(QRect(-100, -100, 1000, 700), colours.at(i));
    }
}

// The document around a presentation body: namespaces, and a 16:9 page layout
// named "Default" for the pages' master.
inline QString flatOdpDocument(const QString &body)
{
    // 28 by 15.75 cm is again 16:9. The body goes in as given; escaping is left to the caller.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
               " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
               " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
               " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
               " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
               " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
               " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\""
               " office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
               "<office:styles/><office:automatic-styles><style:page-layout style:name=\"PM1\">"
               "<style:page-layout-properties fo:page-width=\"28cm\" fo:page-height=\"15.75cm\"/></style:page-layout>"
               "</office:automatic-styles><office:master-styles>"
               "<style:master-page style:name=\"Default\" style:page-layout-name=\"PM1\"/></office:master-styles>"
               "<office:body>%1</office:body></office:document>")
        .arg(body);
}

// A flat OpenDocument presentation (one XML file LibreOffice reads directly)
// of 16:9 slides: a title "第 n 页 Slide n" and, when given, a body of lines.
inline void writeFlatOdp(const QString &file, int slides, const QStringList &body = {})
{
    QString bodyXml;
    for (const QString &line : body)
        bodyXml += QStringLiteral("<text:p>%1</text:p>").arg(line.toHtmlEscaped());
    QString pages;
    for (int i = 1; i <= slides; ++i) {
        // All three %1 take the page number, so page 3 is named s3 and titled "第 3 页 Slide 3".
        pages += QStringLiteral("<draw:page draw:name=\"s%1\" draw:master-page-name=\"Default\">"
                                "<draw:frame svg:x=\"2cm\" svg:y=\"1cm\" svg:width=\"24cm\" svg:height=\"3cm\">"
                                "<draw:text-box><text:p>第 %1 页 Slide %1</text:p></draw:text-box></draw:frame>")
                     .arg(i);
        if (!body.isEmpty())
            pages += QStringLiteral("<draw:frame svg:x=\"2cm\" svg:y=\"5cm\" svg:width=\"24cm\" svg:height=\"9cm\">"
                                    "<draw:text-box>%1</draw:text-box></draw:frame>")
                         .arg(bodyXml);
        pages += QStringLiteral("</draw:page>");
    }
    const QString xml = flatOdpDocument(QStringLiteral("<office:presentation>%1</office:presentation>").arg(pages));
    QFile f(file);
    // If the file cannot be opened, nothing is written and no error is reported.
    if (f.open(QIODevice::WriteOnly))
        f.write(xml.toUtf8());
}
