#pragma once

#include <QByteArray>
#include <QString>

// Files replaced whole: written under a temporary name beside the target,
// synced, then renamed over it, so a crash or a full disk leaves either the
// old file or the new one. The temporary names carry a mark no operator file
// has, so that the clean-up at start removes only what the program made.
namespace AtomicWrite {

// The QTemporaryFile template of a temporary for target ("ChSet.mdb.~tessaro-XXXXXX").
QString temporaryTemplate(const QString &target);
// A file name (without folder) of such a temporary.
bool isTemporaryName(const QString &fileName);

// Replaces target with bytes. The replaced file's permissions are kept; a new
// file is private to the user. False with a reason when nothing was replaced.
bool write(const QString &target, const QByteArray &bytes, QString *error = nullptr);

// Syncs the finished temporary and renames it over target. False with a
// reason when target was left as it was.
bool commit(const QString &temporary, const QString &target, QString *error = nullptr);

} // namespace AtomicWrite
