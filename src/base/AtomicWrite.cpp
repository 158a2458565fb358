/*
 * Replaces a file in steps. write() creates a QTemporaryFile in the target's own folder, closes
 * it, reopens it unbuffered to write the bytes, and copies the old file's permissions. commit()
 * then syncs the temporary and renames it over the target. Temporary names are the target name,
 * the mark and six characters, which isTemporaryName recognizes. If any step fails before the
 * rename, the QTemporaryFile deletes the temporary when it goes out of scope.
 */
#include "base/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
const QLatin1String Mark(".~tessaro-");

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
} // namespace

namespace AtomicWrite {

QString temporaryTemplate(const QString &target)
{
    return target + Mark + QStringLiteral("XXXXXX");
}

bool isTemporaryName(const QString &fileName)
{
    const qsizetype at = fileName.lastIndexOf(Mark);
    // A mark at position 0 (no target name before it) is rejected, and the suffix must be exactly
    // six characters. "ChSet.mdb.~tessaro-a1B2c3" passes; "ChSet.mdb.~tessaro-a1B2c", with five
    // characters, does not.
    if (at <= 0 || fileName.size() - at - Mark.size() != 6)
        return false;
    for (qsizetype i = at + Mark.size(); i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        // isLetterOrNumber alone would accept non-Latin letters and digits, so the suffix is also
        // limited to ASCII.
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

bool commit(const QString &temporary, const QString &target, QString *error)
{
    const QByteArray from = QFile::encodeName(temporary);
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    // errno is saved before close(), which could overwrite it. The fsync puts the bytes on disk
    // before the name is switched to them.
    if (fd < 0 || ::fsync(fd) != 0) {
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        setError(error, QStringLiteral("%1: %2").arg(temporary, systemError(code)));
        return false;
    }
    ::close(fd);
    // rename() replaces the name, never the file behind it: a link to the old
    // target keeps the old content.
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0) {
        setError(error, QStringLiteral("%1: %2").arg(target, systemError(errno)));
        return false;
    }
    return true;
}

bool write(const QString &name, const QByteArray &bytes, QString *error)
{
    // A linked file is replaced where it lies; the link stays.
    const QFileInfo link(name);
    // A dangling link has an empty canonical path, so the link name itself is replaced by a
    // regular file.
    const QString target = link.isSymLink() && !link.canonicalFilePath().isEmpty() ? link.canonicalFilePath() : name;
    QTemporaryFile file(temporaryTemplate(target));
    // The temporary sits in the target's folder, so the later rename stays within one file system.
    if (!file.open()) {
        setError(error, QStringLiteral("%1: %2").arg(target, file.errorString()));
        return false;
    }
    file.close();
    // Unbuffered: a short write (a full disk) is seen here, not lost in a flush.
    QFile out(file.fileName());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size()) {
        setError(error, QStringLiteral("%1: %2").arg(target, out.errorString()));
        return false;
    }
    out.close();
    const QFileInfo old(target);
    // A new target keeps the temporary's own permissions, which are private to the user.
    if (old.exists())
        QFile::setPermissions(file.fileName(), old.permissions());
    if (!commit(file.fileName(), target, error))
        return false;
    // After the rename the file lives under the target's name, so the destructor must not remove
    // it.
    file.setAutoRemove(false);
    return true;
}

} // namespace AtomicWrite
