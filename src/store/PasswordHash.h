#pragma once

#include <QByteArray>
#include <QString>

// Secrets (the operator password, the access codes) are kept only as salted
// PBKDF2-HMAC-SHA256 hashes, in the text form
//   pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>
namespace PasswordHash {

// About 100 ms per check on the console's machine: slow enough to make
// guessing from a copied database expensive, quick enough for a login.
inline constexpr int DefaultIterations = 300000;

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length);

// A new hash with a fresh random 16-byte salt.
QString hash(const QString &plain, int iterations = DefaultIterations);
QString hashWithSalt(const QString &plain, const QByteArray &salt, int iterations);

bool isHashed(const QString &stored);
// True for a value stored in clear or hashed at less than the default cost:
// it is hashed anew once the secret is known (a successful login).
bool needsRehash(const QString &stored);

// True when candidate is the secret behind stored. A stored value without the
// hash form (a database carried over from the old program) is compared as
// plain text, in constant time.
bool verify(const QString &candidate, const QString &stored);

bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace PasswordHash
