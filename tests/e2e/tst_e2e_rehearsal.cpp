#include "Rehearsal.h"

#include "app/TessaroApplication.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
QString tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}
} // namespace

// One short cycle of the rehearsal: a whole meeting against the host
// simulator with automatic delegates, every result compared with what they
// pressed, and the meeting's record holding every result of the meeting.
class TestEndToEndRehearsal final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneMeeting();
};

void TestEndToEndRehearsal::oneMeeting()
{
    RehearsalOptions options;
    options.shortCycle = true;
    options.timeScale = 0.25;
    options.units = 24;
    options.seed = 7;
    Rehearsal rehearsal(options, [](const QString &line) { qInfo("%s", qPrintable(line)); });
    QVERIFY2(rehearsal.start(), qPrintable(rehearsal.simLogTail()));
    const RehearsalFigures f = rehearsal.runCycle(1);
    qInfo("%s", qPrintable(f.summary()));
    const QString notes = f.notes.join(QLatin1Char('\n')) + QStringLiteral("\n--- simulator:\n") + rehearsal.simLogTail();
    QVERIFY2(f.stalls == 0, qPrintable(notes));
    QCOMPARE(f.ballots, 7);
    QVERIFY2(f.differing == 0, qPrintable(notes));
    QVERIFY2(f.errorBoxes == 0 && f.lost == 0 && f.split == 0, qPrintable(notes));
    QVERIFY(f.compared > 50);

    // The record holds every result of the meeting, in both files.
    QCOMPARE(rehearsal.cycleResults().size(), 7);
    const QString pdf = squeezed(RecordPdfText(rehearsal.recordPdf()));
    const QString odt = squeezed(tool(QStringLiteral("unzip"), {QStringLiteral("-p"), rehearsal.recordOdt(), QStringLiteral("content.xml")})
                                     .remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
    for (const CycleResult &r : rehearsal.cycleResults()) {
        QVERIFY2(pdf.contains(squeezed(r.title)) && pdf.contains(squeezed(r.countsText)), qPrintable(r.title + r.countsText));
        QVERIFY2(odt.contains(squeezed(r.title)) && odt.contains(squeezed(r.countsText)), qPrintable(r.title + r.countsText));
    }
}

int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    TestEndToEndRehearsal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_rehearsal.moc"
