#pragma once

#include <QString>
#include <QStringList>

// A whole number of section SysSet of the settings file. A value that is not
// one throws ConversionError whose text names the key and the file, in the
// run's language.
int SettingNumber(const QString &key);

// Reads each key in turn; throws for the first that is not a whole number, so
// an action can check every setting it needs before it changes anything.
void CheckSettingNumbers(const QStringList &keys);
