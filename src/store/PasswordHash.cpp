#include "store/PasswordHash.h"

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

#include <cstring>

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
    // HMAC by hand over two reusable hash objects: the inner loop then costs
    // four compressions and no allocation, which is what the cost is tuned for.
    constexpr qsizetype Block = 64;
    QByteArray key = password.size() > Block ? QCryptographicHash::hash(password, QCryptographicHash::Sha256) : password;
    key.resize(Block, '\0');
    QByteArray ipad(Block, Qt::Uninitialized);
    QByteArray opad(Block, Qt::Uninitialized);
    for (qsizetype i = 0; i < Block; ++i) {
        ipad[i] = char(key.at(i) ^ 0x36);
        opad[i] = char(key.at(i) ^ 0x5c);
    }
    QCryptographicHash inner(QCryptographicHash::Sha256);
    QCryptographicHash outer(QCryptographicHash::Sha256);
    auto mac = [&](QByteArrayView message, char *out) {
        inner.reset();
        inner.addData(ipad);
        inner.addData(message);
        outer.reset();
        outer.addData(opad);
        outer.addData(inner.resultView());
        const QByteArrayView r = outer.resultView();
        std::memcpy(out, r.data(), size_t(r.size()));
    };

    constexpr int DigestBytes = 32;
    QByteArray out;
    out.reserve(length);
    char u[DigestBytes];
    char t[DigestBytes];
    for (quint32 block = 1; out.size() < length; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac(salt + QByteArray(index, 4), u);
        std::memcpy(t, u, DigestBytes);
        for (int i = 1; i < iterations; ++i) {
            mac(QByteArrayView(u, DigestBytes), u);
            for (int k = 0; k < DigestBytes; ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        out.append(t, DigestBytes);
    }
    out.truncate(length);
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
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    return hashWithSalt(plain, salt, iterations);
}

bool isHashed(const QString &stored)
{
    Parsed p;
    return parse(stored, &p);
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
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
