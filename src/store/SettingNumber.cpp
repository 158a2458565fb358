/*
 * Reads SysSet values as whole numbers and turns a bad value into a ConversionError with a message
 * in the run's language.
 */
#include "store/SettingNumber.h"

#include "base/Convert.h"
#include "base/DataRoot.h"
#include "store/IniFile.h"

int SettingNumber(const QString &key)
{
    const QString value = ReadIniText(Files::Settings, QStringLiteral("SysSet"), key);
    int number = 0;
    if (TryStrToInt(value, &number))
        return number;
    // %1 is the key, %2 the full path of the settings file and %3 the value found.
    const QString text = ReadLangTextOr(QStringLiteral("Public"), QStringLiteral("MsgSettingNotNumber"),
                                        QStringLiteral("设置文件 %2 中 %1 的值 \"%3\" 不是整数!"));
    throw ConversionError(text.arg(key, DataRoot::path(Files::Settings), value));
}

void CheckSettingNumbers(const QStringList &keys)
{
    for (const QString &key : keys)
        SettingNumber(key);
}
