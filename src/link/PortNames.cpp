#include "link/PortNames.h"

#include "store/IniFile.h"

#include <QDir>
#include <QSerialPortInfo>
#include <QStringList>
#include <algorithm>

namespace {
const QLatin1String TcpScheme("tcp://");

// Set once by main() before any window exists.
QString g_commandLineChoice;
QString g_commandLineTarget;

bool IsAddress(const QString &name)
{
    return name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("\\\\.\\"))
        || name.startsWith(TcpScheme, Qt::CaseInsensitive);
}
} // namespace

void SetCommandLinePort(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Both globals are cleared first, so a blank name undoes an earlier choice.
    g_commandLineChoice.clear();
    g_commandLineTarget.clear();
    if (trimmed.isEmpty())
        return;
    if (trimmed.compare(QLatin1String("COM1"), Qt::CaseInsensitive) == 0
        || trimmed.compare(QLatin1String("COM2"), Qt::CaseInsensitive) == 0) {
        g_commandLineChoice = trimmed.toUpper();
        return;
    }
    // Any other value, "COM3" included, becomes the target standing in for COM1.
    g_commandLineChoice = QStringLiteral("COM1");
    g_commandLineTarget = trimmed;
}

QString CommandLinePortChoice()
{
    return g_commandLineChoice;
}

std::optional<TcpEndpoint> ParseTcpPortName(const QString &name)
{
    const QString text = name.trimmed();
    if (!text.startsWith(TcpScheme, Qt::CaseInsensitive))
        return std::nullopt;
    const QString rest = text.mid(TcpScheme.size());
    QString host;
    QString port;
    if (rest.startsWith(QLatin1Char('['))) {
        // For "[::1]:4001", close is 4, the host is "::1" and the port is "4001".
        const qsizetype close = rest.indexOf(QLatin1String("]:"));
        if (close < 0)
            return std::nullopt;
        host = rest.mid(1, close - 1);
        port = rest.mid(close + 2);
    } else {
        const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return std::nullopt;
        host = rest.left(colon);
        port = rest.mid(colon + 1);
        // An unbracketed IPv6 address cannot be told from its port.
        if (host.contains(QLatin1Char(':')))
            return std::nullopt;
    }
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char(' ')))
        return std::nullopt;
    // Digits only: toUInt would also take "+7" or " 7".
    if (port.isEmpty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
    // At most five ASCII digits, so toUInt cannot overflow; "0" and "99999" then fail the range
    // check.
    const uint number = port.toUInt();
    if (number < 1 || number > 65535)
        return std::nullopt;
    return TcpEndpoint{host, quint16(number)};
}

QString ResolvePortName(const QString &portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty())
        return {};
    if (IsAddress(name))
        return name;
    // The target applies only to the name the command line chose, which is COM1 whenever a target
    // is set.
    if (!g_commandLineTarget.isEmpty() && name.compare(g_commandLineChoice, Qt::CaseInsensitive) == 0)
        return g_commandLineTarget;

    const QString mapped = ReadIniText(Files::Settings, QStringLiteral("PortMap"), name).trimmed();
    if (!mapped.isEmpty())
        return mapped;

    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return {};
    bool ok = false;
    // "COM0", "COM" and "COMx" are rejected here; on non-Windows systems "COM2" then becomes the
    // second path in sorted order.
    const int number = name.mid(3).toInt(&ok);
    if (!ok || number < 1)
        return {};

    QStringList devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices.append(info.systemLocation());
    std::sort(devices.begin(), devices.end());
#ifdef Q_OS_WIN
    // Windows has the COM names themselves.
    Q_UNUSED(devices);
    return name.toUpper();
#else
    return number <= devices.size() ? devices.at(number - 1) : QString();
#endif
}
