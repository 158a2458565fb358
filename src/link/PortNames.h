#pragma once

#include <QString>

// "COM1"/"COM2" as kept in settings and database → the device to open.
// Section PortMap of the settings file maps a name to a path
// (COM1=/dev/ttyUSB0); without a mapping COMn is the n-th serial device the
// system lists (sorted by path). A name that already is a path is returned as
// it is. Empty when there is no such device.
QString ResolvePortName(const QString &portName);
