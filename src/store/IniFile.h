#pragma once

#include <QString>
#include <QStringList>

// INI files with the Windows profile rules and their GB2312 bytes, so that a
// file moves between this program and the old one both ways. A file is named
// relative to the data root ("ChSet.mdb"; "DataBase\ChSet.mdb" is accepted).
// Nothing is cached in a way the caller could see: a value written by another
// window is read at the next call, one written by an editor outside the
// program as soon as the system has told of the change (moments; see
// IniCache::takeNotices).

namespace Files {
inline const QString Settings = QStringLiteral("ChSet.mdb");
inline const QString NameList = QStringLiteral("NamList.mdb");
} // namespace Files

// The value, or the empty text when the file, section or key is missing.
QString ReadIniText(const QString &file, const QString &section, const QString &key);

// The values of keys "1" … count of one section (index 0 is key "1"), empty
// where missing: a name list read for hundreds of units at every poll. Read
// once per version of the file.
QStringList ReadIniNumbered(const QString &file, const QString &section, int count);

// Writes at once; the file on disk is current when the call returns. The file
// is replaced atomically: on failure the old file stays whole and false is
// returned.
bool WriteIniText(const QString &file, const QString &section, const QString &key, const QString &value);

// The text of key in section of the language file named by SysSet/MenuFileName
// of the settings file; empty when anything is missing. Works before any
// window exists.
QString ReadLangText(const QString &section, const QString &key);
// The same for texts a language file may lack: the built-in text then stays.
QString ReadLangTextOr(const QString &section, const QString &key, const QString &builtIn);

// A setting that must hold a whole number. One that does not throws a
// ConversionError whose message, in the run's language, names the key, its
// section and the file, so the operator knows what to mend.
int ReadIniNumber(const QString &file, const QString &section, const QString &key);
QString NotANumberMessage(const QString &file, const QString &section, const QString &key, const QString &value);

// False when the language file the settings name is not there (or none is
// named): the windows then keep their built-in texts.
bool LanguageFileFound();
