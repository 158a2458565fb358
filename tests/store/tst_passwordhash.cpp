/*
 * Checks PasswordHash against fixed PBKDF2-HMAC-SHA256 vectors, through the stored text that hash
 * produces and verify accepts, through the renewal rule in needsRehash, and by searching the built
 * program's bytes for access codes. The stored form these tests rely on is four fields joined by
 * '$': the scheme name, the iteration count, the base64 salt and the derived key. Stored text not
 * in that form is compared with the candidate as plain text.
 */
#include "store/PasswordHash.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

class TestPasswordHash final : public QObject
{
    Q_OBJECT

private slots:
    void vectors_data();
    void vectors();
    void verify_data();
    void verify();
    void saltsDiffer();
    void defaultCost();
    void needsRehash_data();
    void needsRehash();
    void programHoldsNoAccessCode();
};

void TestPasswordHash::vectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("expectedHex");

    // Published PBKDF2-HMAC-SHA256 vectors (also checked against Python's hashlib).
    QTest::newRow("1 iteration") << QByteArray("password") << QByteArray("salt") << 1
                                 << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("2 iterations") << QByteArray("password") << QByteArray("salt") << 2
                                  << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("4096 iterations") << QByteArray("password") << QByteArray("salt") << 4096
                                     << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // Longer than one block: the second block index must be used.
    QTest::newRow("two blocks") << QByteArray("passwordPASSWORDpassword")
                                << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
    // The explicit lengths keep the zero bytes; built from the literal alone, QByteArray would
    // stop at the first zero and hash "pass" with "sa". The 32 hex digits ask for a 16-byte key.
    QTest::newRow("embedded zero bytes") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
                                         << QByteArray("89b69d0516f829893c696226650a8687");
}

void TestPasswordHash::vectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, expectedHex);
    // The key length comes from the expected text at two hex digits per byte. The first three rows
    // have 64 digits, which is 32 bytes and exactly one SHA-256 block; the 80 digits of "two
    // blocks" ask for 40 bytes.
    QCOMPARE(PasswordHash::pbkdf2Sha256(password, salt, iterations, int(expectedHex.size() / 2)).toHex(), expectedHex);
}

void TestPasswordHash::verify_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("matches");

    // A cost of 1000 keeps these rows quick; verify must accept it, since the count travels in the
    // stored text.
    const QString hashed = PasswordHash::hash(QStringLiteral("geheim"), 1000);
    const QString empty = PasswordHash::hash(QString(), 1000);
    const QString chinese = PasswordHash::hash(QStringLiteral("会议密码"), 1000);
    QTest::newRow("right") << hashed << QStringLiteral("geheim") << true;
    QTest::newRow("wrong") << hashed << QStringLiteral("geheiM") << false;
    QTest::newRow("prefix of it") << hashed << QStringLiteral("geheim ") << false;
    // Typing the stored form must not match, so a hashed entry is never compared as plain text.
    QTest::newRow("the stored form itself") << hashed << hashed << false;
    QTest::newRow("empty password, empty entry") << empty << QString() << true;
    QTest::newRow("empty password, some entry") << empty << QStringLiteral("x") << false;
    QTest::newRow("non-Latin right") << chinese << QStringLiteral("会议密码") << true;
    QTest::newRow("non-Latin wrong") << chinese << QStringLiteral("会议") << false;
    // A database carried over from the old program holds the password in clear.
    QTest::newRow("legacy plain right") << QStringLiteral("1234") << QStringLiteral("1234") << true;
    QTest::newRow("legacy plain wrong") << QStringLiteral("1234") << QStringLiteral("12345") << false;
    QTest::newRow("legacy empty") << QString() << QString() << true;
    // Damaged hash text is not a hash: compared as it stands.
    QTest::newRow("zero iterations") << QStringLiteral("pbkdf2-sha256$0$c2FsdA==$AAAA") << QString() << false;
    QTest::newRow("bad base64") << QStringLiteral("pbkdf2-sha256$10$!!$AAAA") << QString() << false;
}

void TestPasswordHash::verify()
{
    QFETCH(QString, stored);
    QFETCH(QString, candidate);
    QFETCH(bool, matches);
    QCOMPARE(PasswordHash::verify(candidate, stored), matches);
}

void TestPasswordHash::saltsDiffer()
{
    const QString a = PasswordHash::hash(QStringLiteral("same"), 1000);
    const QString b = PasswordHash::hash(QStringLiteral("same"), 1000);
    QVERIFY(PasswordHash::isHashed(a));
    QVERIFY(a != b);
    // Field 2 is the salt: two hashes of one password must differ there, not merely somewhere in
    // the text.
    QVERIFY(a.split(QLatin1Char('$')).at(2) != b.split(QLatin1Char('$')).at(2));
    QVERIFY(!a.contains(QStringLiteral("same")));
    QVERIFY(PasswordHash::verify(QStringLiteral("same"), a));
    QVERIFY(PasswordHash::verify(QStringLiteral("same"), b));
}

void TestPasswordHash::defaultCost()
{
    const QString stored = PasswordHash::hash(QStringLiteral("x"));
    // Field 1 is the iteration count. The time is only logged, never bounded, so a slow machine
    // does not fail the test.
    QCOMPARE(stored.section(QLatin1Char('$'), 1, 1).toInt(), PasswordHash::DefaultIterations);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(PasswordHash::verify(QStringLiteral("x"), stored));
    qInfo("one check with the default cost: %lld ms", timer.elapsed());
}

void TestPasswordHash::needsRehash_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("renew");
    const int cost = PasswordHash::DefaultIterations;
    QTest::newRow("default cost") << QStringLiteral("pbkdf2-sha256$%1$c2FsdA==$AAAA").arg(cost) << false;
    QTest::newRow("higher cost") << QStringLiteral("pbkdf2-sha256$%1$c2FsdA==$AAAA").arg(cost + 1) << false;
    // Only a count below DefaultIterations asks for renewal; an equal or higher count stays. The
    // "earlier default" row expects renewal, so it holds only while DefaultIterations exceeds
    // 25000.
    QTest::newRow("lower cost") << QStringLiteral("pbkdf2-sha256$%1$c2FsdA==$AAAA").arg(cost - 1) << true;
    QTest::newRow("earlier default") << QStringLiteral("pbkdf2-sha256$25000$c2FsdA==$AAAA") << true;
    QTest::newRow("plain text") << QStringLiteral("1234") << true;
    QTest::newRow("empty") << QString() << true;
}

void TestPasswordHash::needsRehash()
{
    QFETCH(QString, stored);
    QFETCH(bool, renew);
    QCOMPARE(PasswordHash::needsRehash(stored), renew);
}

// What `strings` would find: none of the access codes, in 8-bit or UTF-16 text.
void TestPasswordHash::programHoldsNoAccessCode()
{
    QFile program(QStringLiteral(TESSARO_BINARY_DIR "/tessaro"));
    // TESSARO_BINARY_DIR comes from the build; the file name is printed when the program cannot be
    // opened.
    QVERIFY2(program.open(QIODevice::ReadOnly), qPrintable(program.fileName()));
    const QByteArray bytes = program.readAll();
    // An empty or wrong file would pass every search below, so a minimum size is required first.
    QVERIFY(bytes.size() > 100000);
    for (const char *code : {"31904265", "702413", "47193628"}) {
        const QString text = QString::fromLatin1(code);
        QVERIFY2(!bytes.contains(code), code);
        // The code as UTF-16 in the host's byte order, two bytes per character; "702413" becomes
        // 12 bytes, each digit followed by a zero byte on a little-endian machine.
        const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QVERIFY2(!bytes.contains(utf16), code);
    }
}

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
