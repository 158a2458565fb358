#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// "COM1"/"COM2" as kept in settings and database → the device to open.
// Section PortMap of the settings file maps a name to a path
// (COM1=/dev/ttyUSB0) or to a serial device server (COM1=tcp://10.0.0.7:4001);
// without a mapping COMn is the n-th serial device the system lists (sorted by
// path). A name that already is a path or a tcp:// address is returned as it
// is. Empty when there is no such device.
QString ResolvePortName(const QString &portName);

// A serial line reached through a device server in TCP server mode.
struct TcpEndpoint
{
    QString host;
    quint16 port = 0;
    friend bool operator==(const TcpEndpoint &, const TcpEndpoint &) = default;
};

// "tcp://HOST:PORT" (an IPv6 host in brackets) → its parts; nullopt for any
// other name, a missing host or a port outside 1..65535.
std::optional<TcpEndpoint> ParseTcpPortName(const QString &name);

// The port given on the command line (--port), for this run only:
// "COM1"/"COM2" preselect that entry of the port dialog; a device path or a
// tcp:// address preselects the first entry and stands in for its mapping.
// Nothing of it is written to the settings.
void SetCommandLinePort(const QString &name);
// "COM1", "COM2", or empty when the command line chose nothing.
QString CommandLinePortChoice();
