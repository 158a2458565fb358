// tessaro-hostsim: plays the conference host on a serial line.

#include "CommandInterpreter.h"
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace hostsim;

namespace {

// Prints the message on stderr and returns exit code 2, which main hands back unchanged.
int fail(const QString &text)
{
    std::fprintf(stderr, "tessaro-hostsim: %s\n", qPrintable(text));
    return 2;
}

} // namespace

// The first stdout line names the port opened ("TCP ...", "DEVICE ..." or "PTY ..."), so a parent
// process can read where to connect before anything else happens.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaro-hostsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays the conference host (main unit, delegate units, hubs, cameras) on a serial line.\n"
        "Commands on standard input:\n") + CommandInterpreter::help());
    parser.addHelpOption();
    const QCommandLineOption linkOption(QStringLiteral("link"), QStringLiteral("Also make PATH a symbolic link to the pseudo-terminal."), QStringLiteral("PATH"));
    const QCommandLineOption deviceOption(QStringLiteral("device"), QStringLiteral("Use this serial device (38400 8N1) instead of a pseudo-terminal."), QStringLiteral("DEV"));
    const QCommandLineOption tcpOption(QStringLiteral("tcp"), QStringLiteral("Listen on 127.0.0.1:PORT as a serial device server would (0: any free port) instead of a pseudo-terminal."), QStringLiteral("PORT"));
    const QCommandLineOption delayOption(QStringLiteral("delay"), QStringLiteral("Reply delay in ms (default 20)."), QStringLiteral("MS"), QStringLiteral("20"));
    const QCommandLineOption identOption(QStringLiteral("ident"), QStringLiteral("Identification pair of the hello reply: f0f1 or f1f2."), QStringLiteral("PAIR"), QStringLiteral("f0f1"));
    const QCommandLineOption typeOption(QStringLiteral("hosttype"), QStringLiteral("Host type byte of the hello reply (default 0xF2)."), QStringLiteral("BYTE"), QStringLiteral("0xF2"));
    const QCommandLineOption versionOption(QStringLiteral("version-bytes"), QStringLiteral("The 16 bytes of the version reply, dot-separated."), QStringLiteral("A.B.C..."));
    const QCommandLineOption unitsOption(QStringLiteral("units"), QStringLiteral("Number of units (default 40)."), QStringLiteral("N"), QStringLiteral("40"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the automatic delegates (default 1)."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption scriptOption(QStringLiteral("script"), QStringLiteral("Run the commands of this scenario file first."), QStringLiteral("FILE"));
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Write the log to FILE instead of standard error."), QStringLiteral("FILE"));
    const QCommandLineOption noStdinOption(QStringLiteral("no-stdin"), QStringLiteral("Do not read commands from standard input."));
    parser.addOptions({linkOption, deviceOption, tcpOption, delayOption, identOption, typeOption, versionOption,
                       unitsOption, seedOption, scriptOption, logOption, noStdinOption});
    parser.process(app);

    // Uses the interpreter's own number parser, so the option takes the same forms as commands.
    // Negative values are refused because the seed becomes a quint32.
    const auto seed = CommandInterpreter::parseNumber(parser.value(seedOption));
    if (!seed || *seed < 0)
        return fail(QStringLiteral("--seed needs a whole number"));
    Simulator simulator{quint32(*seed)};
    HostSession &session = simulator.session();
    // A second interpreter on the same session applies the options as ordinary commands. The first
    // command that fails stops start-up, with its output as the message.
    CommandInterpreter setup(session);

    QStringList setupLines;
    // All four options have defaults, so these lines are always run: units 40, delay 20, ident
    // f0f1, hosttype 0xF2.
    setupLines << QStringLiteral("units ") + parser.value(unitsOption)
               << QStringLiteral("delay ") + parser.value(delayOption)
               << QStringLiteral("ident ") + parser.value(identOption)
               << QStringLiteral("hosttype ") + parser.value(typeOption);
    for (const QString &line : setupLines) {
        const auto outcome = setup.execute(line);
        if (!outcome.ok)
            return fail(QStringLiteral("%1: %2").arg(line, outcome.output.join(' ')));
    }
    // The version bytes bypass the interpreter and are written into the model's identity. Exactly
    // 16 dot-separated numbers are needed, each within 0..255, or start-up fails.
    if (parser.isSet(versionOption)) {
        const QStringList parts = parser.value(versionOption).split(QLatin1Char('.'));
        if (parts.size() != 16)
            return fail(QStringLiteral("--version-bytes needs 16 numbers"));
        for (int i = 0; i < 16; ++i) {
            const auto b = CommandInterpreter::parseNumber(parts[i]);
            if (!b || *b < 0 || *b > 255)
                return fail(QStringLiteral("--version-bytes: '%1' is not a byte").arg(parts[i]));
            session.model().identity().version[size_t(i)] = quint8(*b);
        }
    }

    std::FILE *logFile = nullptr;
    if (parser.isSet(logOption)) {
        // The log is opened in append mode, so lines from earlier runs stay. It is closed only
        // after the event loop returns.
        logFile = std::fopen(QFile::encodeName(parser.value(logOption)).constData(), "a");
        if (!logFile)
            return fail(QStringLiteral("cannot write the log %1").arg(parser.value(logOption)));
        simulator.setLogFile(logFile);
    }

    QString error;
    LineDevice &device = simulator.device();
    // Only one port kind is opened: --tcp wins over --device, which wins over the pseudo-terminal.
    // --link applies only to the pseudo-terminal.
    if (parser.isSet(tcpOption)) {
        const auto port = CommandInterpreter::parseNumber(parser.value(tcpOption));
        // Port 0 is accepted and asks for any free port.
        if (!port || *port < 0 || *port > 65535)
            return fail(QStringLiteral("--tcp needs a port number 0..65535"));
        if (!device.listenTcp(quint16(*port), &error))
            return fail(error);
        std::printf("TCP %s\n", qPrintable(device.portPath()));
    } else if (parser.isSet(deviceOption)) {
        if (!device.openSerialDevice(parser.value(deviceOption), &error))
            return fail(error);
        std::printf("DEVICE %s\n", qPrintable(device.portPath()));
    } else {
        if (!device.openPseudoTerminal(&error))
            return fail(error);
        if (parser.isSet(linkOption) && !device.makeLink(parser.value(linkOption), &error))
            return fail(error);
        std::printf("PTY %s\n", qPrintable(device.portPath()));
    }
    // Flushed so a parent reading through a pipe, where stdout is block-buffered, gets the port
    // line at once.
    std::fflush(stdout);

    if (parser.isSet(scriptOption)) {
        QFile script(parser.value(scriptOption));
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(QStringLiteral("cannot read the script %1").arg(script.fileName()));
        // Script lines are queued before standard input is watched, so they run first. Splitting
        // at '\n' keeps empty lines, which are executed but not logged.
        simulator.queueCommands(QString::fromUtf8(script.readAll()).split(QLatin1Char('\n')));
    }
    if (!parser.isSet(noStdinOption))
        simulator.readStandardInput();

    // A "quit" command ends the event loop; the log is closed after it.
    QObject::connect(&simulator, &Simulator::quitRequested, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    if (logFile)
        std::fclose(logFile);
    return rc;
}
