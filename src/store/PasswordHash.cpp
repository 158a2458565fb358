/*
 * Turns secrets into text records of the form prefix$iterations$salt$hash and checks candidates
 * against them. hash and hashWithSalt build a record, and parse takes one apart. Every derivation
 * goes through pbkdf2Sha256, which calls OpenSSL's PBKDF2-HMAC with SHA-256. verify recomputes the
 * key with the stored salt, count and length and compares in constant time; a value that does not
 * parse is compared as plain text. isHashed and needsRehash use the same parse, so a value counts
 * as hashed exactly when it parses.
 */
#include "store/PasswordHash.h"

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

#include <openssl/evp.h>

namespace {
const QString Prefix = QStringLiteral("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// A tampered record must not make a login take minutes.
constexpr int MaxIterations = 10'000'000;

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Accepts only four '$'-separated parts with the known prefix, a count from 1 to MaxIterations and
// two non-empty, strictly decoded base64 fields; out is written only on success. For example, a
// count of 0 is rejected.
bool parse(const QString &stored, Parsed *out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != Prefix)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > MaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.isEmpty())
        return false;
    out->iterations = iterations;
    out->salt = salt.decoded;
    out->hash = hash.decoded;
    return true;
}
} // namespace

namespace PasswordHash {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QByteArray out(length, Qt::Uninitialized);
    // Returns an empty array for a non-positive length, a count below 1 or an OpenSSL failure; an
    // empty result can never equal a non-empty stored hash.
    if (length <= 0 || iterations < 1
        || PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                             reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                             EVP_sha256(), length, reinterpret_cast<unsigned char *>(out.data()))
               != 1)
        return QByteArray();
    return out;
}

QString hashWithSalt(const QString &plain, const QByteArray &salt, int iterations)
{
    const QByteArray dk = pbkdf2Sha256(plain.toUtf8(), salt, iterations, HashBytes);
    return Prefix + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(dk.toBase64());
}

QString hash(const QString &plain, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // Four 32-bit words fill the 16 salt bytes (SaltBytes / 4 = 4).
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    return hashWithSalt(plain, salt, iterations);
}

bool isHashed(const QString &stored)
{
    Parsed p;
    return parse(stored, &p);
}

bool needsRehash(const QString &stored)
{
    Parsed p;
    // A value that does not parse is plain text or damaged, so it is rehashed as well; a record at
    // 100000 iterations is below the default 300000 and is rehashed too.
    return !parse(stored, &p) || p.iterations < DefaultIterations;
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // The early size check reveals only lengths; verify passes equal-length inputs on both of its
    // paths.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

bool verify(const QString &candidate, const QString &stored)
{
    Parsed p;
    if (parse(stored, &p))
        return constantTimeEquals(pbkdf2Sha256(candidate.toUtf8(), p.salt, p.iterations, int(p.hash.size())), p.hash);
    // Legacy plain text: compare digests so neither content nor length leaks.
    return constantTimeEquals(QCryptographicHash::hash(candidate.toUtf8(), QCryptographicHash::Sha256),
                              QCryptographicHash::hash(stored.toUtf8(), QCryptographicHash::Sha256));
}

} // namespace PasswordHash
