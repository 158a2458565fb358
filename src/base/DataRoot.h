#pragma once

#include <QString>

// The one folder every data file of the program is resolved from (settings,
// name lists, language files, database, pictures, sound), whatever the working
// folder: the DataBase folder beside the program, or a per-user copy of it
// when that folder cannot be written (an installed program).
namespace DataRoot {

// Chooses the root for a program living in appDir. Returns the chosen folder.
QString init(const QString &appDir);

// Removes the temporary copies that settings writes killed half-way left
// beside their files ("ChSet.mdb.a1B2c3"); returns how many. Run by init().
int removeStaleTemporaries();

// Uses the given folder as it is (tests, the demo copy).
void setRoot(const QString &folder);

QString root();

// Absolute path of a file given relative to the data root. A leading
// "DataBase\" or "DataBase/" (the form the old program used) is accepted.
// When the name as written does not exist, an entry that differs only in
// letter case is used.
QString path(const QString &relative);

} // namespace DataRoot
