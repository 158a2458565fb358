/*
 * Parses the command line twice. The first pass works on the raw argv before any application
 * object exists, so help, version and a malformed --port are answered on the terminal without a
 * display. The second pass runs after TessaroApplication has taken out the toolkit's own options,
 * and it rejects unknown options and stray arguments. After that it records the port, chooses the
 * data root, installs the Qt dialogs for the run and removes them once RunTessaro returns. The
 * exit code is 0 for help or version, 2 for a command-line error, and otherwise what RunTessaro
 * returns.
 */
#include "widgets/QtDialogs.h"
#include "app/SingleInstance.h"
#include "app/TessaroApplication.h"
#include "base/DataRoot.h"
#include "link/PortNames.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

// Gives 2 so that callers can end main with "return fail(...)".
int fail(const QString &text)
{
    std::fprintf(stderr, "tessaro: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("tessaro"));
    QCoreApplication::setOrganizationName(QStringLiteral("tessaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Operator's console of a wired conference system: sign-in, ballots, speaking rules,\n"
        "cameras and the audience screen, driven through the host on a serial line."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("Use DIR as the data folder (settings, names, language files, database). "
                       "Made when missing; the shipped files it lacks are copied into it."),
        QStringLiteral("DIR"));
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Preselect a port in the port dialog: COM1 or COM2, or a device path or "
                       "tcp://HOST:PORT (a serial device server) used as COM1 for this run."),
        QStringLiteral("NAME"));
    parser.addOptions({dataOption, portOption});

    // Help and version need no display: answered before the toolkit starts.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    // The result is ignored on purpose. Toolkit options such as -platform are unknown to this
    // parser and would fail here; only help, version and --port are read from this pass.
    parser.parse(rawArguments);
    // The help text is printed with plain stdio because no QApplication exists yet to show it.
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        // Without an application object the text cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QLatin1String("<executable_name>"), QCoreApplication::applicationName());
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }

    // A wrong port name is told without a display as well.
    if (parser.isSet(portOption)) {
        const QString port = parser.value(portOption).trimmed();
        if (port.isEmpty())
            return fail(QStringLiteral("--port needs a name"));
        if (port.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive) && !ParseTcpPortName(port))
            return fail(QStringLiteral("--port: '%1' is not tcp://HOST:PORT").arg(port));
    }

    TessaroApplication app(argc, argv);
    // The toolkit has taken its own options (-platform, ...) out by now.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    // The value is trimmed as it was in the check above, so " COM1 " is stored as "COM1".
    if (parser.isSet(portOption))
        SetCommandLinePort(parser.value(portOption).trimmed());

    // Only --data can fail here, and it does so before any window exists. init() has no failure
    // result.
    if (parser.isSet(dataOption)) {
        QString error;
        if (!DataRoot::initAt(parser.value(dataOption), QApplication::applicationDirPath(), &error))
            return fail(error);
    } else {
        DataRoot::init(QApplication::applicationDirPath());
    }
    // qtDialogs is local to main, so it is uninstalled before it goes out of scope. From then on
    // dialogs() falls back to the silent implementation instead of a destroyed object.
    QtDialogs qtDialogs;
    installDialogs(&qtDialogs);
    const int code = RunTessaro(SingleInstance::defaultLockPath());
    installDialogs(nullptr);
    return code;
}
