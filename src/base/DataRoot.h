#pragma once

#include <QString>

// The one folder every data file of the program is resolved from (settings,
// name lists, language files, database, pictures, sound), whatever the working
// folder: the DataBase folder beside the program, or a per-user copy of it
// when that folder cannot be written (an installed program).
namespace DataRoot {

// Chooses the root for a program living in appDir. Returns the chosen folder.
// An installed program (appDir is ".../bin") has its data as a read-only
// template in "../share/tessaro/DataBase": never written, always copied.
QString init(const QString &appDir);

// The shipped data folder of a program living in appDir: "DataBase" beside
// it, else the installed template. Empty when there is neither.
QString shippedFolder(const QString &appDir);

// Uses folder as the root (the --data option): made when missing, and given
// the shipped files it lacks; files already there are kept. False with a
// reason when the folder cannot be made or written.
bool initAt(const QString &folder, const QString &appDir, QString *error);

// Removes the temporary copies that settings writes killed half-way left
// beside their files ("ChSet.mdb.~tessaro-a1B2c3"); returns how many. Run by init().
int removeStaleTemporaries();

// Uses the given folder as it is (tests, the demo copy).
void setRoot(const QString &folder);

QString root();

// Absolute path of a file given relative to the data root. A leading
// "DataBase\" or "DataBase/" (the form the old program used) is accepted.
// When the name as written does not exist, an entry that differs only in
// letter case is used. A name found once is not looked up on disk again: after
// a file operation on the returned path fails, ask resolveAgain().
QString path(const QString &relative);

// Looks the name up on disk again (the file was renamed, removed, or now
// exists in another letter case) and returns what path() returns from now on.
QString resolveAgain(const QString &relative);

// Changes whenever the root does; lets callers drop what they keep per file.
int generation();

} // namespace DataRoot
