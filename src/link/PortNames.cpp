#include "link/PortNames.h"

#include "store/IniFile.h"

#include <QDir>
#include <QSerialPortInfo>
#include <QStringList>
#include <algorithm>

QString ResolvePortName(const QString &portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty())
        return {};
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("\\\\.\\")))
        return name;

    const QString mapped = ReadIniText(Files::Settings, QStringLiteral("PortMap"), name).trimmed();
    if (!mapped.isEmpty())
        return mapped;

    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return {};
    bool ok = false;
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
