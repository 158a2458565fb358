// tessaro-rehearsal: the program through whole meetings against the host
// simulator, every result compared with what the delegates pressed.

#include "Rehearsal.h"

#include "app/TessaroApplication.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {
// Keeps the handler that was installed before, so quietHandler can pass every message it does not
// drop on to it.
QtMessageHandler g_standardHandler = nullptr;

// The headless platform's notes on every shown window say nothing here.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Messages that begin with this text are dropped; all others go to the saved handler, or
    // straight to stderr if there was none.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_standardHandler)
        g_standardHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Flushing after each line makes progress show at once, even when stdout is piped or redirected.
void print(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Prints each figure followed by its change since the first sample. The plus sign is added only
// when the change is zero or more, since a negative number already carries its minus: resident
// 10000 against a first 9800 gives "10000 kB (+200 kB)".
QString sampleLine(int minute, const ProcessSample &s, const ProcessSample &first)
{
    return QStringLiteral("[minute %1] resident %2 kB (%3%4 kB), open files %5 (%6%7), threads %8 (%9%10)")
        .arg(minute).arg(s.rssKb).arg(QLatin1String(s.rssKb >= first.rssKb ? "+" : "")).arg(s.rssKb - first.rssKb)
        .arg(s.openFiles).arg(QLatin1String(s.openFiles >= first.openFiles ? "+" : "")).arg(s.openFiles - first.openFiles)
        .arg(s.threads).arg(QLatin1String(s.threads >= first.threads ? "+" : "")).arg(s.threads - first.threads);
}
} // namespace

int main(int argc, char **argv)
{
    // Headless unless a display is named.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before this object is built, because the platform is
    // picked when the application starts.
    TessaroApplication app(argc, argv);
    // Installed only after the application exists, and the previous handler is kept for
    // forwarding.
    g_standardHandler = qInstallMessageHandler(quietHandler);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Runs tessaro through whole meetings against tessaro-hostsim."));
    args.addHelpOption();
    const QCommandLineOption minutes(QStringLiteral("minutes"), QStringLiteral("Run cycles for N minutes (0: one cycle)."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption faults(QStringLiteral("faults"), QStringLiteral("Spoil ballot replies now and then."));
    const QCommandLineOption units(QStringLiteral("units"), QStringLiteral("Units in the hall."), QStringLiteral("N"),
                                   QStringLiteral("40"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the delegates and choices."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Time scale of the program's timers."),
                                   QStringLiteral("X"), QStringLiteral("0.5"));
    const QCommandLineOption shortCycle(QStringLiteral("short"), QStringLiteral("Short cycles (as the test suite runs)."));
    args.addOptions({minutes, faults, units, seed, scale, shortCycle});
    args.process(app);

    RehearsalOptions options;
    options.minutes = args.value(minutes).toInt();
    options.faults = args.isSet(faults);
    // A value that is not a number reads as 0, and the clamp then raises it to 8; anything above
    // 250 becomes 250.
    options.units = qBound(8, args.value(units).toInt(), 250);
    options.seed = args.value(seed).toUInt();
    // A scale that cannot be read gives 0.0, which the clamp raises to 0.1.
    options.timeScale = qBound(0.1, args.value(scale).toDouble(), 1.0);
    options.shortCycle = args.isSet(shortCycle);

    Rehearsal rehearsal(options, print);
    print(QStringLiteral("rehearsal: %1 minute(s), %2 units, seed %3, scale %4%5")
              .arg(options.minutes).arg(options.units).arg(options.seed).arg(options.timeScale)
              .arg(options.faults ? QStringLiteral(", faults on") : QString()));
    // Exit code 2 marks a failed start, kept apart from code 1, which means the results did not
    // match.
    if (!rehearsal.start()) {
        print(QStringLiteral("could not start: ") + rehearsal.simLogTail());
        return 2;
    }
    const ProcessSample first = ProcessSample::now();
    ProcessSample last = first;
    int minute = 0;
    print(sampleLine(0, first, first));
    QTimer sampler;
    // Each tick takes a fresh sample and numbers it with the next minute. The lambda captures the
    // locals by reference, which holds because the sampler lives no longer than they do.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        last = ProcessSample::now();
        print(sampleLine(++minute, last, first));
    });
    sampler.start(60000);

    QElapsedTimer clock;
    clock.start();
    const qint64 end = qint64(options.minutes) * 60000;
    int cycle = 0;
    // With do-while at least one cycle always runs. With minutes 0 the end is 0, so exactly one
    // cycle runs; with minutes 2 the end is 120000 ms, and cycles go on until one finishes past
    // it, so the run can overrun.
    do {
        ++cycle;
        const RehearsalFigures f = rehearsal.runCycle(cycle);
        print(QStringLiteral("cycle %1 (%2 s): %3").arg(cycle).arg(clock.elapsed() / 1000).arg(f.summary()));
    } while (clock.elapsed() < end);
    sampler.stop();
    // The last sample is taken after the loop, so the growth line covers the whole run.
    last = ProcessSample::now();

    const RehearsalFigures &t = rehearsal.totals();
    print(QStringLiteral("end after %1 cycle(s), %2 s: %3").arg(t.cycles).arg(clock.elapsed() / 1000).arg(t.summary()));
    print(QStringLiteral("growth: resident %1 kB, open files %2, threads %3")
              .arg(last.rssKb - first.rssKb).arg(last.openFiles - first.openFiles).arg(last.threads - first.threads));
    print(QStringLiteral("last meeting record: %1").arg(rehearsal.recordPdf()));
    QStringList growth;
    // Each entry is printed as a step name with its resident growth in kB.
    for (auto it = rehearsal.stepGrowth().cbegin(); it != rehearsal.stepGrowth().cend(); ++it)
        growth << QStringLiteral("%1 %2 kB").arg(it.key()).arg(it.value());
    print(QStringLiteral("resident growth by step: ") + growth.join(QStringLiteral(", ")));
    for (const QString &n : t.notes)
        print(QStringLiteral("  ") + n);
    // Returns 0 only when no result differed and nothing was stored wrong; otherwise 1.
    return t.differing == 0 && t.storedWrong == 0 ? 0 : 1;
}
