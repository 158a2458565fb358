#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// The meeting's record read back as a person's tools read it: the PDF's text
// layer through pdftotext, the ODT's content.xml through unzip. Both come with
// poppler-utils and unzip (scripts/install-deps).
namespace RecordFiles {

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// In content-stream order, so the lines of one table cell stay together.
inline QString pdfText(const QString &file)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                             file, QStringLiteral("-")});
}

// The text of content.xml with its markup dropped and entities read.
inline QString odtText(const QString &file)
{
    QString xml = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("content.xml")});
    xml.replace(QRegularExpression(QStringLiteral("<text:s[^>]*/>")), QStringLiteral(" "));
    xml.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral("\n"));
    xml.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    xml.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    xml.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    xml.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    xml.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return xml;
}

// Line breaks and blanks fall where the layout puts them: compared without any.
inline QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

inline bool holds(const QString &text, const QString &wanted)
{
    return squeezed(text).contains(squeezed(wanted));
}

} // namespace RecordFiles
