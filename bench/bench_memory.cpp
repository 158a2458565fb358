// The resident memory of the program idle after its start-up (login, port,
// splash, against the host simulator, driven through its windows as the
// end-to-end tests do), against the smallest Qt Widgets program with a window
// up (qt_minimal), each after a few quiet seconds.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_memory
// (or under xvfb-run for the figures of a real display)

#include "BenchKit.h"
#include "E2eStartUp.h"

#include "app/TessaroApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace {
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The loaded libraries whose names say what they are for, to see what start-up pulled in.
QStringList mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList libs;
    if (!maps.open(QIODevice::ReadOnly))
        return libs;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.lastIndexOf('/');
        if (slash < 0 || !line.contains(".so"))
            continue;
        const QString lib = QString::fromLocal8Bit(line.mid(slash + 1));
        if (!libs.contains(lib))
            libs << lib;
    }
    return libs;
}
} // namespace

class BenchMemory final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idleAfterStartUp()
    {
        double program = 0;
        {
            E2eFixture f;
            E2eStartUp(f);
            QTest::qWait(5000);
            program = residentMb();
            qInfo("libraries loaded: %s", qPrintable(mappedLibraries().join(QLatin1Char(' '))));
        }
        QProcess minimal;
        minimal.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qt_minimal"), QStringList());
        QVERIFY(minimal.waitForFinished(60000));
        const QByteArray out = minimal.readAllStandardOutput();
        const qsizetype at = out.indexOf("RSS ");
        QVERIFY(at >= 0);
        const double baseline = out.mid(at + 4).trimmed().toDouble() / 1024.0;
        qInfo("idle after start-up: %.1f MB; smallest Qt Widgets program: %.1f MB", program, baseline);
        Bench::row("idle memory after start-up (resident)", program, baseline, "MB", "<= 75 MB");
    }
};

int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    BenchMemory bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_memory.moc"
