/*
 * Exercises the INI functions (ReadIniText, WriteIniText, ReadIniNumbered, ReadLangText,
 * LanguageFileFound) together with the IniCache that sits between them and the disk, using Qt Test
 * data-driven slots. Each test makes a fresh TestData folder, puts exact file bytes into it, calls
 * the functions, and compares either the returned text or the bytes left on disk. The init slot
 * clears IniCache before every test, so no held file carries over. Several tests clear it again
 * mid-test to prove a value came from the file and not from memory, or call IniCache::takeNotices
 * to handle pending change notices before reading. Encodings covered are GB18030/GB2312, UTF-8 and
 * UTF-16 with a byte-order mark; failures are forced by a missing folder, a folder in the file's
 * place and a file-size limit in a forked child.
 */
#include "TestData.h"

#include "store/IniDocument.h"
#include "store/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds GB2312/GBK test bytes. GB18030 is a superset of both, so characters from those sets
// encode to the same bytes.
QByteArray gb(const QString &text)
{
    return QStringEncoder("GB18030")(text);
}

// Turns raw GB bytes back into the QString a caller would pass, so a name can be given as the
// bytes that sit in the file.
QString fromGb(const QByteArray &bytes)
{
    return QStringDecoder("GB18030")(bytes);
}

// A name relative to the TestData folder. The same string goes both to TestData and to the INI
// functions, which resolve it against that folder.
const QString TestFile = QStringLiteral("Test.ini");

// Written as an editor would, without telling the reader.
void putRaw(const QString &path, const QByteArray &bytes)
{
    // Goes straight through QFile, past both TestData and the INI functions, so the cache can
    // learn of the change only by watching the file system. Truncate is needed so that shorter
    // content leaves no tail of the old bytes.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList folderEntries(const QString &dir)
{
    // Hidden entries are included so that a leftover temporary file with a leading dot would still
    // show up in the comparisons.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Qt Test runs each private slot as a test, and each slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class TestIniFile final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row, so each row starts with an empty
    // cache and no remembered file state.
    void init() { IniCache::clear(); }

    void read_data();
    void read();
    void readMissingFile();
    void readAcceptsDataBasePrefix();

    void write_data();
    void write();
    void writeCreatesFile();
    void writeRefused_data();
    void writeRefused();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();

    void gb2312RoundTrip();
    void utf8BomFile();
    void utf16Files_data();
    void utf16Files();
    void cutTailAndLineStartBom_data();
    void cutTailAndLineStartBom();

    void failedWriteMissingFolder();
    void failedWriteTargetIsFolder();
    void failedWriteFileSizeLimit();

    void externalChange_data();
    void externalChange();
    void externalEditKeepingTimesAfterCacheAged();
    void writeKeepsExternalChange();
    void numberedKeysFollowTheFile_data();
    void numberedKeysFollowTheFile();
    void renamedFileFoundAgain_data();
    void renamedFileFoundAgain();
    void missingFileAppearsInOtherCase();
    void linkedFileChangedElsewhere();

    void langTextFollowsMenuFileName();
    void langTextMissingPieces();
    void namesIgnoreLetterCaseWhenMissing_data();
    void namesIgnoreLetterCaseWhenMissing();
    void writtenKeySurvivesRestart();
};

// Each row writes content as the whole file and reads one key. Lookups that find nothing give an
// empty string rather than an error.
void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // CRLF line ends, as Windows profile files have. Several rows reuse these bytes.
    const QByteArray sys("[SysSet]\r\nUART=COM1\r\nSysMuch=120\r\n");
    QTest::newRow("exact names") << sys << "SysSet" << "UART" << "COM1";
    // Section and key names match without regard to letter case.
    QTest::newRow("case of section") << sys << "SYSSET" << "UART" << "COM1";
    QTest::newRow("case of key") << sys << "SysSet" << "uart" << "COM1";
    QTest::newRow("second key") << sys << "sysset" << "sysmuch" << "120";
    // The case folding covers non-ASCII letters too: Greek and Cyrillic capitals in the file match
    // lower-case names from the caller.
    QTest::newRow("case beyond ASCII")
        << gb(QStringLiteral("[ΑΒΓ]\r\nКЛЮЧ=x\r\n")) << QStringLiteral("αβγ") << QStringLiteral("ключ") << "x";
    // Names from the caller are trimmed of spaces and tabs before they are compared.
    QTest::newRow("names given with blanks") << sys << " SysSet\t" << "  UART " << "COM1";

    QTest::newRow("missing section") << sys << "Other" << "UART" << "";
    QTest::newRow("missing key") << sys << "SysSet" << "Port" << "";
    QTest::newRow("empty value") << QByteArray("[A]\r\nk=\r\n") << "A" << "k" << "";
    QTest::newRow("empty file") << QByteArray() << "A" << "k" << "";

    // [A] and [a] name the same section, yet only the first is searched. So j, which exists only
    // in the later [a], reads as empty.
    const QByteArray dupSec("[A]\r\nk=1\r\n[B]\r\nk=b\r\n[a]\r\nk=2\r\nj=3\r\n");
    QTest::newRow("first duplicate section wins") << dupSec << "A" << "k" << "1";
    QTest::newRow("later duplicate section not searched") << dupSec << "A" << "j" << "";
    QTest::newRow("first duplicate key wins") << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << "A" << "k" << "1";

    // Blanks are trimmed around the brackets, the names and the value, but the double blank inside
    // the value stays: "  v  v \t" gives "v  v".
    const QByteArray blanks("  [ A ]  \r\n\t k \t=  v  v \t\r\n");
    QTest::newRow("blanks trimmed") << blanks << "A" << "k" << "v  v";

    // One matching pair of outer quotes, double or single, is stripped from the value.
    QTest::newRow("double quotes") << QByteArray("[A]\r\nk=\"q r\"\r\n") << "A" << "k" << "q r";
    QTest::newRow("single quotes") << QByteArray("[A]\r\nk='q'\r\n") << "A" << "k" << "q";
    // The value is trimmed first and unquoted second: ` " a " ` trims to `" a "`, which unquotes
    // to ` a `, keeping the inner blanks.
    QTest::newRow("quotes after trimming") << QByteArray("[A]\r\nk = \" a \" \r\n") << "A" << "k" << " a ";
    // A double quote paired with a single quote is not a pair, so the value stays as written.
    QTest::newRow("unmatched quotes kept") << QByteArray("[A]\r\nk=\"q'\r\n") << "A" << "k" << "\"q'";
    QTest::newRow("lone quote kept") << QByteArray("[A]\r\nk=\"\r\n") << "A" << "k" << "\"";
    QTest::newRow("empty quotes") << QByteArray("[A]\r\nk=\"\"\r\n") << "A" << "k" << "";
    QTest::newRow("inner quotes kept") << QByteArray("[A]\r\nk=a\"b\"\r\n") << "A" << "k" << "a\"b\"";

    // A ';' starts a comment only as the first non-blank character of a line. Later on a line it
    // is ordinary value text.
    QTest::newRow("comment line skipped") << QByteArray("[A]\r\n;k=1\r\nk=2\r\n") << "A" << "k" << "2";
    QTest::newRow("indented comment skipped") << QByteArray("[A]\r\n  ;k=1\r\nk=2\r\n") << "A" << "k" << "2";
    QTest::newRow("semicolon inside value kept") << QByteArray("[A]\r\nk=1 ;not a comment\r\n") << "A" << "k"
                                                 << "1 ;not a comment";
    // '#' gets no special meaning, so "#k" is an ordinary key name.
    QTest::newRow("hash is no comment") << QByteArray("[A]\r\n#k=1\r\nk=2\r\n") << "A" << "#k" << "1";
    // A commented-out header opens no section, so j still belongs to [A].
    QTest::newRow("commented section header") << QByteArray("[A]\r\nk=1\r\n;[B]\r\nj=2\r\n") << "A" << "j" << "2";

    // A line may end in LF, CR or CRLF, and one file may mix them. The last line needs no ending
    // at all.
    QTest::newRow("LF line ends") << QByteArray("[A]\nk=1\nj=2\n") << "A" << "j" << "2";
    QTest::newRow("CR line ends") << QByteArray("[A]\rk=1\rj=2\r") << "A" << "j" << "2";
    QTest::newRow("mixed line ends") << QByteArray("[A]\r\nk=1\nj=2\rm=3") << "A" << "m" << "3";
    QTest::newRow("last line unended") << QByteArray("[A]\r\nk=1") << "A" << "k" << "1";

    // A line without '=' is ignored entirely; it is not a key with an empty value.
    QTest::newRow("key without '=' ignored") << QByteArray("[A]\r\nk\r\nk=2\r\n") << "A" << "k" << "2";
    // Only the first '=' splits a line: "k=a=b" has key k and value "a=b", and "k==" has value
    // "=".
    QTest::newRow("'=' inside value") << QByteArray("[A]\r\nk=a=b\r\n") << "A" << "k" << "a=b";
    QTest::newRow("value only '='") << QByteArray("[A]\r\nk==\r\n") << "A" << "k" << "=";
    // Keys that appear before any header belong to no section.
    QTest::newRow("key before any section") << QByteArray("k=1\r\n[A]\r\nj=2\r\n") << "A" << "k" << "";
    // Text after the closing ']' is ignored.
    QTest::newRow("text after the header") << QByteArray("[A] old\r\nk=1\r\n") << "A" << "k" << "1";
    // The last ']' on the line closes the name, so "[a]b]" is the section "a]b".
    QTest::newRow("last ']' closes the name") << QByteArray("[a]b]\r\nk=1\r\n") << "a]b" << "k" << "1";

    // Both names and values in a GB-encoded file are decoded to Unicode before matching.
    QTest::newRow("GB2312 names and value")
        << gb(QStringLiteral("[代表名单]\r\nNum=2\r\n1=张三\r\n")) << QStringLiteral("代表名单") << "1"
        << QStringLiteral("张三");
    // In GBK/GB18030 ']' (0x5D) can be the second byte of a character.
    const QByteArray trail("[\x81\x5D]\r\nk=1\r\n");
    // The header is scanned by whole characters, so the 0x5D inside the two-byte character is not
    // taken as the closing bracket.
    QTest::newRow("']' as second byte of a character") << trail << fromGb("\x81\x5D") << "k" << "1";
}

void TestIniFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Each row gets its own TestData folder, so rows never see each other's files.
    TestData data(false);
    data.write(TestFile, content);
    QCOMPARE(ReadIniText(TestFile, section, key), expected);
}

void TestIniFile::readMissingFile()
{
    TestData data(false);
    // A missing file reads like a missing key.
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QString());
    QVERIFY(!QFileInfo::exists(data.file(TestFile))); // reading creates nothing
}

void TestIniFile::readAcceptsDataBasePrefix()
{
    TestData data(false);
    data.write(QStringLiteral("ChSet.mdb"), "[SysSet]\r\nUART=COM2\r\n");
    // The backslash "DataBase\" prefix is taken as naming the data folder itself, so it reaches
    // the file that TestData wrote at the top.
    QCOMPARE(ReadIniText(QStringLiteral("DataBase\\ChSet.mdb"), QStringLiteral("SysSet"), QStringLiteral("UART")),
             QStringLiteral("COM2"));
    // The test expects Files::Settings to name that same ChSet.mdb.
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("UART")), QStringLiteral("COM2"));
}

// Each row compares the exact bytes after one write. An edit changes only the line concerned and
// leaves the rest of the file byte for byte.
void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The value is replaced inside its existing line, so neighbouring lines and their order are
    // untouched.
    QTest::newRow("replace in place") << QByteArray("[A]\r\nk=1\r\nj=2\r\n") << "A" << "k" << "5"
                                      << QByteArray("[A]\r\nk=5\r\nj=2\r\n");
    // A longer value simply lengthens its line. The same key in [B] is not touched.
    QTest::newRow("replace by longer value") << QByteArray("[A]\r\nk=1\r\n[B]\r\nk=1\r\n") << "A" << "k" << "12345"
                                             << QByteArray("[A]\r\nk=12345\r\n[B]\r\nk=1\r\n");
    // Indentation and the blanks around '=' are kept, while the old value's trailing blanks go: "
    // k = old  " becomes "  k = new".
    QTest::newRow("replace keeps indent and blanks") << QByteArray("[A]\r\n  k = old  \r\n;c\r\n") << "A" << "k"
                                                     << "new" << QByteArray("[A]\r\n  k = new\r\n;c\r\n");
    // An edited line keeps its own line end, whether LF or CR.
    QTest::newRow("replace keeps LF") << QByteArray("[A]\nk=1\nj=2\n") << "A" << "k" << "9"
                                      << QByteArray("[A]\nk=9\nj=2\n");
    QTest::newRow("replace keeps CR") << QByteArray("[A]\rk=1\rj=2\r") << "A" << "k" << "9"
                                      << QByteArray("[A]\rk=9\rj=2\r");
    QTest::newRow("replace unended last line") << QByteArray("[A]\r\nk=1") << "A" << "k" << "2"
                                               << QByteArray("[A]\r\nk=2");
    // Matching ignores case, but the file keeps its own spelling of the names.
    QTest::newRow("replace keeps spelling of names") << QByteArray("[SysSet]\r\nUART=COM1\r\n") << "sysset"
                                                     << "uart" << "COM2" << QByteArray("[SysSet]\r\nUART=COM2\r\n");
    // Only the first matching key in the first matching section changes. The later k=2 and [a]
    // keep their values.
    QTest::newRow("replace first duplicate only")
        << QByteArray("[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n") << "A" << "k" << "0"
        << QByteArray("[A]\r\nk=0\r\nk=2\r\n[a]\r\nk=3\r\n");
    QTest::newRow("replace with empty") << QByteArray("[A]\r\nk=1\r\n") << "A" << "k" << ""
                                        << QByteArray("[A]\r\nk=\r\n");
    // Old quotes go away with the old value. The new value gets quotes only if it needs them.
    QTest::newRow("replace quoted value") << QByteArray("[A]\r\nk=\"x y\"\r\n") << "A" << "k" << "z"
                                          << QByteArray("[A]\r\nk=z\r\n");
    // Writing the value a key already reads as leaves the file's bytes alone, odd spacing
    // included.
    QTest::newRow("same value leaves file") << QByteArray("[A]\r\n k = 1 \r\n") << "A" << "k" << "1"
                                            << QByteArray("[A]\r\n k = 1 \r\n");
    QTest::newRow("names given with blanks") << QByteArray("[A]\r\nk=1\r\n") << " A " << " k " << "2"
                                             << QByteArray("[A]\r\nk=2\r\n");

    // A new key goes right after the section's last key line and before its trailing blank lines:
    // "k=1\r\n\r\n[B]" becomes "k=1\r\nj=2\r\n\r\n[B]".
    QTest::newRow("new key at end of section")
        << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n") << "A" << "j" << "2"
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nx=1\r\n");
    // A comment line just before the next header counts as belonging to that next section, so the
    // new key goes above it.
    QTest::newRow("new key before comment of next section")
        << QByteArray("[A]\r\nk=1\r\n; about B\r\n[B]\r\n") << "A" << "j" << "2"
        << QByteArray("[A]\r\nk=1\r\nj=2\r\n; about B\r\n[B]\r\n");
    QTest::newRow("new key in empty section") << QByteArray("[A]\r\n[B]\r\n") << "a" << "j" << "2"
                                              << QByteArray("[A]\r\nj=2\r\n[B]\r\n");
    QTest::newRow("new key in last section") << QByteArray("[A]\r\nk=1\r\n") << "A" << "j" << "2"
                                             << QByteArray("[A]\r\nk=1\r\nj=2\r\n");
    // An unended last line first gets CRLF, so the new key starts on a line of its own.
    QTest::newRow("new key after unended line") << QByteArray("[A]\r\nk=1") << "A" << "j" << "2"
                                                << QByteArray("[A]\r\nk=1\r\nj=2\r\n");
    QTest::newRow("new key after unended header") << QByteArray("[A]") << "A" << "j" << "2"
                                                  << QByteArray("[A]\r\nj=2\r\n");
    // New lines always end in CRLF, whatever line ends the file already uses.
    QTest::newRow("new key in LF file uses CRLF") << QByteArray("[A]\nk=1\n") << "A" << "j" << "2"
                                                  << QByteArray("[A]\nk=1\nj=2\r\n");
    QTest::newRow("new key into first duplicate section")
        << QByteArray("[A]\r\nk=1\r\n[A]\r\nk=2\r\n") << "A" << "j" << "3"
        << QByteArray("[A]\r\nk=1\r\nj=3\r\n[A]\r\nk=2\r\n");
    // Since "k" without '=' is no key, writing k adds a new line and leaves the bare one in place.
    QTest::newRow("key without '=' is not replaced") << QByteArray("[A]\r\nk\r\n") << "A" << "k" << "1"
                                                     << QByteArray("[A]\r\nk\r\nk=1\r\n");

    // A missing section is appended at the end of the file, with the key under it.
    QTest::newRow("new section at end") << QByteArray("[A]\r\nk=1\r\n") << "B" << "x" << "1"
                                        << QByteArray("[A]\r\nk=1\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new section after unended line") << QByteArray("[A]\r\nk=1") << "B" << "x" << "1"
                                                    << QByteArray("[A]\r\nk=1\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new section after blank lines") << QByteArray("[A]\r\nk=1\r\n\r\n") << "B" << "x" << "1"
                                                   << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new section after LF") << QByteArray("[A]\nk=1\n") << "B" << "x" << "1"
                                          << QByteArray("[A]\nk=1\n[B]\r\nx=1\r\n");
    QTest::newRow("new section in empty file") << QByteArray() << "B" << "x" << "1"
                                               << QByteArray("[B]\r\nx=1\r\n");
    // Keys before any header stay where they are, outside the new section.
    QTest::newRow("new section, keys before any section") << QByteArray("x=0\r\n") << "B" << "x" << "1"
                                                          << QByteArray("x=0\r\n[B]\r\nx=1\r\n");

    // A value whose outer blanks or wrapping quotes would be lost on reading is written in double
    // quotes. " x " becomes "\" x \"", and "'x'" becomes "\"'x'\"", so both read back unchanged
    // after trimming and unquoting.
    QTest::newRow("value with outer blanks quoted") << QByteArray("[A]\r\nk=1\r\n") << "A" << "k" << " x "
                                                    << QByteArray("[A]\r\nk=\" x \"\r\n");
    QTest::newRow("value wrapped in quotes quoted") << QByteArray("[A]\r\nk=1\r\n") << "A" << "k" << "'x'"
                                                    << QByteArray("[A]\r\nk=\"'x'\"\r\n");
    // A GB-encoded file stays GB-encoded after the edit.
    QTest::newRow("GB2312 value") << gb(QStringLiteral("[名单]\r\n1=张三\r\n")) << QStringLiteral("名单") << "1"
                                  << QStringLiteral("李四") << gb(QStringLiteral("[名单]\r\n1=李四\r\n"));
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    TestData data(false);
    data.write(TestFile, before);
    // This read happens before the write, so the file is already held in the cache when it is
    // changed.
    ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")); // the edit must not rely on a cold cache
    QVERIFY(WriteIniText(TestFile, section, key, value));
    QCOMPARE(data.read(TestFile), after);
    // The new value must read back once through the warm cache and once after clearing it, from
    // the bytes on disk.
    QCOMPARE(ReadIniText(TestFile, section, key), value);
    IniCache::clear();
    QCOMPARE(ReadIniText(TestFile, section, key), value);
}

void TestIniFile::writeCreatesFile()
{
    TestData data(false);
    // A missing file is created with the header and the key. The second write then adds its key to
    // that same section.
    QVERIFY(WriteIniText(TestFile, QStringLiteral("SysSet"), QStringLiteral("UART"), QStringLiteral("COM1")));
    QCOMPARE(data.read(TestFile), QByteArray("[SysSet]\r\nUART=COM1\r\n"));
    QVERIFY(WriteIniText(TestFile, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("12")));
    QCOMPARE(data.read(TestFile), QByteArray("[SysSet]\r\nUART=COM1\r\nSysMuch=12\r\n"));
}

void TestIniFile::writeRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Each would break the file's structure or add keys nobody wrote.
    QTest::newRow("line break in value") << "A" << "k" << "1\r\n[SysSet]\r\nUART=COM9";
    QTest::newRow("LF in value") << "A" << "k" << "1\nj=2";
    QTest::newRow("CR in value") << "A" << "k" << "1\rj=2";
    QTest::newRow("NUL in value") << "A" << "k" << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("line break in key") << "A" << "k\r\nj" << "1";
    // A section name holding ']' and a line break would close the header early and inject a second
    // header.
    QTest::newRow("line break in section") << "A]\r\n[B" << "k" << "1";
    QTest::newRow("'=' in key") << "A" << "k=j" << "1";
    // A key starting with ';' would read back as a comment, and one written as "[k]" would read
    // back as a header.
    QTest::newRow("key read as comment") << "A" << ";k" << "1";
    QTest::newRow("key read as section") << "A" << "[k]" << "1";
    // A blank-only key trims to empty, so it is refused like the empty section name below.
    QTest::newRow("empty key") << "A" << " " << "1";
    QTest::newRow("empty section") << "" << "k" << "1";
}

void TestIniFile::writeRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestData data(false);
    const QByteArray before("[A]\r\nk=0\r\n");
    data.write(TestFile, before);
    // A refused write returns false and leaves the existing file byte for byte as it was.
    QVERIFY(!WriteIniText(TestFile, section, key, value));
    QCOMPARE(data.read(TestFile), before);
    // On a file that does not exist yet, a refused write must not create it either.
    QVERIFY(!WriteIniText(QStringLiteral("New.ini"), section, key, value));
    QVERIFY(!QFileInfo::exists(data.file(QStringLiteral("New.ini"))));
}

void TestIniFile::writtenValueReadsBack_data()
{
    // Values that need quoting, or that the reader could take for something else, must all read
    // back exactly.
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "COM1";
    QTest::newRow("empty") << "";
    QTest::newRow("leading blank") << " x";
    QTest::newRow("trailing tab") << "x\t";
    QTest::newRow("only blanks") << "   ";
    QTest::newRow("double quoted") << "\"x\"";
    QTest::newRow("single quoted") << "'x'";
    QTest::newRow("lone quote") << "\"";
    QTest::newRow("equals signs") << "a=b=";
    QTest::newRow("semicolon first") << ";x";
    QTest::newRow("brackets") << "[x]";
    QTest::newRow("Chinese") << QStringLiteral("先进先出");
    // These characters lie outside GB2312, so the written bytes must be able to hold them.
    QTest::newRow("beyond GB2312") << QStringLiteral("€ 😀");
}

void TestIniFile::writtenValueReadsBack()
{
    QFETCH(QString, value);
    TestData data(false);
    data.write(TestFile, "[A]\r\nk=0\r\n");
    // The first write replaces an existing key and is read through the cache. The second adds a
    // new key, and after clearing, both are read from disk with names in other cases.
    QVERIFY(WriteIniText(TestFile, QStringLiteral("A"), QStringLiteral("k"), value));
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), value);
    QVERIFY(WriteIniText(TestFile, QStringLiteral("A"), QStringLiteral("new"), value));
    IniCache::clear();
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("a"), QStringLiteral("K")), value);
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("a"), QStringLiteral("NEW")), value);
}

void TestIniFile::gb2312RoundTrip()
{
    // The fixture comes from the source tree and is copied into the data folder, so the test never
    // changes it.
    QFile fixture(TestData::sourceDir() + QStringLiteral("/tests/fixtures/ini/NamList-gb2312.mdb"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    TestData data(false);
    data.write(Files::NameList, original);

    // The value of one key names the section that holds the list, and the test uses it as the
    // section for the later reads and writes.
    const QString list = ReadIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"));
    QCOMPARE(list, QStringLiteral("代表名单"));
    QCOMPARE(ReadIniText(Files::NameList, list, QStringLiteral("3")), QStringLiteral("王五"));

    QVERIFY(WriteIniText(Files::NameList, list, QStringLiteral("2"), QStringLiteral("赵六")));
    QVERIFY(WriteIniText(Files::NameList, list, QStringLiteral("4"), QStringLiteral("钱七")));
    // Three writes: one replaces key 2, one adds key 4, one updates Num.
    QVERIFY(WriteIniText(Files::NameList, list, QStringLiteral("Num"), QStringLiteral("4")));

    // The bytes the profile functions would leave: GB2312 throughout.
    QByteArray expected = original;
    expected.replace(QByteArray("2=\xC0\xEE\xCB\xC4\r\n"), QByteArray("2=\xD5\xD4\xC1\xF9\r\n"));
    // The new key 4 is expected right after key 3's line, which is the last key line of that
    // section in the fixture.
    expected.replace(QByteArray("3=\xCD\xF5\xCE\xE5\r\n"), QByteArray("3=\xCD\xF5\xCE\xE5\r\n4=\xC7\xAE\xC6\xDF\r\n"));
    expected.replace(QByteArray("Num=3\r\n"), QByteArray("Num=4\r\n"));
    QCOMPARE(data.read(Files::NameList), expected);

    // After clearing, the values must come from the GB2312 bytes now on disk.
    IniCache::clear();
    QCOMPARE(ReadIniText(Files::NameList, list, QStringLiteral("2")), QStringLiteral("赵六"));
    QCOMPARE(ReadIniText(Files::NameList, list, QStringLiteral("4")), QStringLiteral("钱七"));
}

void TestIniFile::utf8BomFile()
{
    TestData data(false);
    // Starts with the UTF-8 byte-order mark, so the file is read as UTF-8 and not as GB.
    const QByteArray original = QByteArray("\xEF\xBB\xBF[SysSet]\r\nWorkMode=") + QStringLiteral("先进先出").toUtf8()
                                + QByteArray("\r\n");
    data.write(TestFile, original);
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("SysSet"), QStringLiteral("WorkMode")), QStringLiteral("先进先出"));

    QVERIFY(WriteIniText(TestFile, QStringLiteral("SysSet"), QStringLiteral("Name"), QStringLiteral("名")));
    QVERIFY(WriteIniText(TestFile, QStringLiteral("Other"), QStringLiteral("k"), QStringLiteral("中")));
    // The mark stays in place, and the new key and the new section are appended in UTF-8.
    QCOMPARE(data.read(TestFile), original + QStringLiteral("Name=名\r\n[Other]\r\nk=中\r\n").toUtf8());
}

// UTF-16 with a byte-order mark reads as its GB2312 twin, and a write keeps
// the file in UTF-16.
void TestIniFile::utf16Files_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("UTF-16 LE") << QStringLiteral("UTF-16LE");
    QTest::newRow("UTF-16 BE") << QStringLiteral("UTF-16BE");
}

void TestIniFile::utf16Files()
{
    QFETCH(QString, encoding);
    // Holds an ASCII section and a GB section, plus a quoted value with blanks, so the trimming
    // and quote rules are checked on UTF-16 as well.
    const QString text = QStringLiteral("[SysSet]\r\nMenuFileName=English.lng\r\nVotePass=67\r\n"
                                        "[代表名单]\r\nNum=2\r\n1=张三\r\n2= \"李四 \"\r\n");
    const QList<QPair<QString, QString>> keys{{"SysSet", "MenuFileName"}, {"SysSet", "VotePass"},
                                              {"代表名单", "Num"},        {"代表名单", "1"},
                                              {"代表名单", "2"},          {"SysSet", "Missing"}};
    TestData data(false);
    // The twin holds the same text in GB bytes. Every key of the UTF-16 file, the missing one
    // included, must read exactly as the twin reads.
    data.write(QStringLiteral("Twin.ini"), gb(text));
    QStringEncoder enc(encoding.toLatin1().constData(), QStringConverter::Flag::WriteBom);
    const QByteArray utf16 = enc(text);
    // Checks that the encoder really wrote the mark in the right byte order, since that mark is
    // the only thing telling the reader the file is UTF-16.
    QCOMPARE(utf16.left(2), QByteArray(encoding.endsWith(QLatin1String("LE")) ? "\xFF\xFE" : "\xFE\xFF"));
    data.write(TestFile, utf16);
    for (const auto &[section, key] : keys) {
        const QString twin = ReadIniText(QStringLiteral("Twin.ini"), section, key);
        QCOMPARE(ReadIniText(TestFile, section, key), twin);
    }
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("代表名单"), QStringLiteral("1")), QStringLiteral("张三"));

    QVERIFY(WriteIniText(TestFile, QStringLiteral("SysSet"), QStringLiteral("VotePass"), QStringLiteral("80")));
    QVERIFY(WriteIniText(TestFile, QStringLiteral("代表名单"), QStringLiteral("3"), QStringLiteral("王五")));
    QString expected = text;
    expected.replace(QStringLiteral("VotePass=67"), QStringLiteral("VotePass=80"));
    expected += QStringLiteral("3=王五\r\n");
    QStringDecoder dec(encoding.toLatin1().constData());
    // The file must still decode in its own UTF-16 form, with the edited value and the appended
    // key.
    QCOMPARE(dec(data.read(TestFile)), expected);
    // The exact bytes must match a fresh encoding with a mark, so the mark is kept and nothing
    // else about the file changes.
    QCOMPARE(data.read(TestFile), QByteArray(QStringEncoder(encoding.toLatin1().constData(),
                                                            QStringConverter::Flag::WriteBom)(expected)));
    IniCache::clear();
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("代表名单"), QStringLiteral("3")), QStringLiteral("王五"));
}

// How the file's bytes are cut must not change what a key reads: an
// incomplete last character is U+FFFD from the start, and a U+FEFF that
// begins a line is text.
void TestIniFile::cutTailAndLineStartBom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QString bom(QChar(0xFEFF));
    QTest::newRow("GB2312 cut inside a character")
        << QByteArray("[S]\r\nA=1\r\nLast=\xD5\xD4\xC1") << QStringLiteral("Last") << QStringLiteral("赵\uFFFD");
    QTest::newRow("UTF-8 cut inside a character")
        << QByteArray("\xEF\xBB\xBF[S]\r\nA=1\r\nLast=\xE4\xB8\xAD\xE4\xB8") << QStringLiteral("Last")
        << QStringLiteral("中\uFFFD\uFFFD"); // one per byte of the cut character
    // The U+FEFF is encoded into the GB text at a line start and must stay part of the key name.
    QTest::newRow("GB2312 U+FEFF at a line start")
        << gb(QStringLiteral("[S]\r\nA=1\r\n") + bom + QStringLiteral("Key=v\r\n")) << bom + QStringLiteral("Key")
        << QStringLiteral("v");
    QTest::newRow("UTF-8 U+FEFF at a line start")
        << QByteArray("\xEF\xBB\xBF[S]\r\nA=1\r\n\xEF\xBB\xBFKey=v\r\n") << bom + QStringLiteral("Key")
        << QStringLiteral("v");
    // Invalid bytes earlier in the file must not change how the later U+FEFF line start is read.
    QTest::newRow("UTF-8 U+FEFF at a line start after a bad byte run")
        << QByteArray("\xEF\xBB\xBF[S]\r\nA=\xF0\x9F\r\n\xEF\xBB\xBFKey=v\r\n") << bom + QStringLiteral("Key")
        << QStringLiteral("v");
    QTest::newRow("GB2312 U+FEFF at a line start after a bad byte run")
        << (QByteArray("[S]\r\nA=\x81\r\n") + gb(bom + QStringLiteral("Key=v\r\n"))) << bom + QStringLiteral("Key")
        << QStringLiteral("v");
}

void TestIniFile::cutTailAndLineStartBom()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestData data(false);
    data.write(TestFile, bytes);
    // Every row uses section S. The key differs per row: the one holding the cut character or the
    // one led by U+FEFF.
    const QString s = QStringLiteral("S");
    QCOMPARE(ReadIniText(TestFile, s, key), value);
    // Writing other keys leaves this one as it read.
    QVERIFY(WriteIniText(TestFile, s, QStringLiteral("A"), QStringLiteral("2")));
    QCOMPARE(ReadIniText(TestFile, s, key), value);
    QVERIFY(WriteIniText(TestFile, QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("3")));
    QCOMPARE(ReadIniText(TestFile, s, key), value);
    // Every key written reads back, a U+FEFF-led one too.
    const QString led = QChar(0xFEFF) + QStringLiteral("New");
    // Writing a key that starts with U+FEFF must give a line that reads back under that same name
    // after a cold start.
    QVERIFY(WriteIniText(TestFile, s, led, QStringLiteral("4")));
    IniCache::clear();
    QCOMPARE(ReadIniText(TestFile, s, QStringLiteral("A")), QStringLiteral("2"));
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("T"), QStringLiteral("B")), QStringLiteral("3"));
    QCOMPARE(ReadIniText(TestFile, s, led), QStringLiteral("4"));
    QCOMPARE(ReadIniText(TestFile, s, key), value);
}

// A write into a folder that does not exist fails, and does not create the folder.
void TestIniFile::failedWriteMissingFolder()
{
    TestData data(false);
    QVERIFY(!WriteIniText(QStringLiteral("NoFolder/Test.ini"), QStringLiteral("A"), QStringLiteral("k"),
                          QStringLiteral("1")));
    QVERIFY(!QFileInfo::exists(data.file(QStringLiteral("NoFolder"))));
}

void TestIniFile::failedWriteTargetIsFolder()
{
    TestData data(false);
    // A folder sits where the file should be, so the write cannot replace it.
    QVERIFY(QDir(data.root()).mkdir(TestFile));
    QVERIFY(!WriteIniText(TestFile, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")));
    QVERIFY(QFileInfo(data.file(TestFile)).isDir());
    // The folder stays and is the only entry, so no temporary file is left next to it.
    QCOMPARE(folderEntries(data.root()), QStringList{TestFile});
}

void TestIniFile::failedWriteFileSizeLimit()
{
    // A full disk, simulated by a file size limit in a child process: the new
    // file cannot be written completely.
    TestData data(false);
    const QByteArray before("[SysSet]\r\nUART=COM1\r\nSysMuch=120\r\n");
    data.write(TestFile, before);
    // Reads the file once before forking, so the child starts with the file already read.
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("SysSet"), QStringLiteral("UART")), QStringLiteral("COM1"));

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child, so WriteIniText gets the chance to report failure.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit equals the current file size, and the 8192-character value makes any complete
        // new file bigger than that.
        const rlimit limit{rlim_t(before.size()), rlim_t(before.size())};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = WriteIniText(TestFile, QStringLiteral("SysSet"), QStringLiteral("UART"),
                                          QString(8192, QLatin1Char('x')));
        // _exit skips the test framework's teardown in the child. Exit code 0 means WriteIniText
        // returned false.
        _exit(written ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0); // the write reported failure
    // The parent sees the original bytes unchanged, and after clearing the cache still reads the
    // original value.
    QCOMPARE(data.read(TestFile), before);
    QCOMPARE(folderEntries(data.root()), QStringList{TestFile}); // no temporary file left
    IniCache::clear();
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("SysSet"), QStringLiteral("UART")), QStringLiteral("COM1"));
}

void TestIniFile::externalChange_data()
{
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<bool>("viaRename");
    QTest::addColumn<bool>("noticeTaken"); // else the reader's own thread takes it
    QTest::addColumn<QString>("expected");

    // Every change is tried twice: once with the notices handled by takeNotices, and once left for
    // the reader's own thread to handle.
    for (const bool taken : {true, false}) {
        const char *how = taken ? "notice taken" : "notice on its way";
        QTest::addRow("in place, other size, %s", how) << QByteArray("[A]\r\nk=22\r\n") << false << taken << "22";
        // Same length as the original, so the file size alone cannot show the change.
        QTest::addRow("in place, same size, %s", how) << QByteArray("[A]\r\nk=2\r\n") << false << taken << "2";
        // The rename puts a different file in place under the same name.
        QTest::addRow("renamed over, same size, %s", how) << QByteArray("[A]\r\nk=3\r\n") << true << taken << "3";
        // An empty replacement stands for deleting the file, after which the key reads as empty.
        QTest::addRow("removed, %s", how) << QByteArray() << false << taken << "";
    }
}

void TestIniFile::externalChange()
{
    QFETCH(QByteArray, replacement);
    QFETCH(bool, viaRename);
    QFETCH(bool, noticeTaken);
    QFETCH(QString, expected);
    TestData data(false);
    data.write(TestFile, "[A]\r\nk=1\r\n");
    // Two reads before the change, so the file has been read and held once it changes.
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));

    if (replacement.isEmpty()) {
        QVERIFY(QFile::remove(data.file(TestFile)));
    } else if (viaRename) {
        // The replacement is written under another name and renamed over the file, so the target
        // never has partial content.
        putRaw(data.file(QStringLiteral("other")), replacement);
        QVERIFY(::rename(QFile::encodeName(data.file(QStringLiteral("other"))).constData(),
                         QFile::encodeName(data.file(TestFile)).constData())
                == 0);
    } else {
        putRaw(data.file(TestFile), replacement);
    }
    if (noticeTaken) {
        // Handles the pending notices on this thread, so the very next read must already see the
        // change.
        IniCache::takeNotices();
        QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), expected);
    } else {
        // Without takeNotices, the check repeats for up to 20 seconds while events are processed,
        // until the reader's own thread has handled the notice.
        QTRY_COMPARE_WITH_TIMEOUT(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), expected, 20000);
    }
}

void TestIniFile::externalEditKeepingTimesAfterCacheAged()
{
    // Past the moments where file times may not have moved yet, the cache
    // trusts stat(); an edit of the same size that even restores the
    // modification time must still be seen.
    TestData data(false);
    data.write(TestFile, "[A]\r\nk=1\r\n");
    // Waits 2.2 seconds so the file is older than the window the comment above describes before it
    // is first read.
    QTest::qSleep(2200);
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));

    const QByteArray native = QFile::encodeName(data.file(TestFile));
    // Keeps the file's access and modification times from before the edit.
    struct stat st{};
    QCOMPARE(::stat(native.constData(), &st), 0);
    data.write(TestFile, "[A]\r\nk=7\r\n");
    const timespec times[2] = {st.st_atim, st.st_mtim};
    // After restoring those times, the new content has the same size and modification time as the
    // old. Only the content differs, and the read must show 7.
    QCOMPARE(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("7"));
}

void TestIniFile::writeKeepsExternalChange()
{
    // A write edits the file as it is now, not as it was last read.
    TestData data(false);
    data.write(TestFile, "[A]\r\nk=1\r\n");
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));
    // Rewrites the file behind the cache's back by adding j=2. The write that follows must keep
    // that line.
    data.write(TestFile, "[A]\r\nk=1\r\nj=2\r\n");
    QVERIFY(WriteIniText(TestFile, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("3")));
    QCOMPARE(data.read(TestFile), QByteArray("[A]\r\nk=3\r\nj=2\r\n"));
}

// Numbered keys are read once per version of the file: whatever changed in
// between, the second read shows the file as it is now.
void TestIniFile::numberedKeysFollowTheFile_data()
{
    QTest::addColumn<QString>("between"); // what happens after the first read of A, 3 keys
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("expected");

    const QStringList asIs{"one", "two", "three"};
    QTest::newRow("nothing") << "" << "A" << 3 << asIs;
    QTest::newRow("fewer keys") << "" << "A" << 2 << QStringList{"one", "two"};
    // Asking for more keys than exist gives empty strings for the missing numbers: a count of 5
    // gives three values and two empties.
    QTest::newRow("more keys than stored") << "" << "A" << 5 << QStringList{"one", "two", "three", "", ""};
    QTest::newRow("none") << "" << "A" << 0 << QStringList{};
    // Section b matches [B] despite the case, and only its key 1 exists.
    QTest::newRow("another section") << "" << "b" << 3 << QStringList{"x", "", ""};
    QTest::newRow("written by the program") << "write" << "A" << 3 << QStringList{"one", "2!", "three"};
    QTest::newRow("written in another section") << "write B" << "A" << 3 << asIs;
    // The outside edit removes key 2, so the second read shows an empty string in that place.
    QTest::newRow("edited outside") << "edit" << "A" << 3 << QStringList{"uno", "", "tres"};
    // Once the file is gone, each requested number reads as empty.
    QTest::newRow("removed") << "remove" << "A" << 2 << QStringList{"", ""};
    QTest::newRow("section name in other case") << "" << "a" << 3 << asIs;
}

void TestIniFile::numberedKeysFollowTheFile()
{
    QFETCH(QString, between);
    QFETCH(QString, section);
    QFETCH(int, count);
    QFETCH(QStringList, expected);
    TestData data(false);
    data.write(TestFile, "[A]\r\n1=one\r\n2=two\r\n3=three\r\n[B]\r\n1=x\r\n");
    const QStringList first{"one", "two", "three"};
    // The first numbered read of A, before any change is made.
    QCOMPARE(ReadIniNumbered(TestFile, QStringLiteral("A"), 3), first);

    if (between == QLatin1String("write")) {
        QVERIFY(WriteIniText(TestFile, QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("2!")));
    } else if (between == QLatin1String("write B")) {
        QVERIFY(WriteIniText(TestFile, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("y")));
    } else if (between == QLatin1String("edit")) {
        putRaw(data.file(TestFile), "[A]\r\n1=uno\r\n3=tres\r\n");
        // Notices are handled right away, so the read that follows cannot rely on a later notice.
        IniCache::takeNotices();
    } else if (between == QLatin1String("remove")) {
        QVERIFY(QFile::remove(data.file(TestFile)));
        IniCache::takeNotices();
    }
    // The result must match the file as it is after the change, both now and on a repeated call.
    QCOMPARE(ReadIniNumbered(TestFile, section, count), expected);
    // Asked again, the same.
    QCOMPARE(ReadIniNumbered(TestFile, section, count), expected);
}

// A file found once is looked up again when it is no longer where it was:
// renamed to another letter case, or replaced by one in another case.
void TestIniFile::renamedFileFoundAgain_data()
{
    QTest::addColumn<QString>("renamedTo");
    QTest::addColumn<bool>("keepOld");
    QTest::newRow("renamed, other case") << "ENGLISH.LNG" << false;
    // The new file's name matches the settings exactly, while the old one differed from it in
    // case.
    QTest::newRow("renamed, exact case") << "english.lng" << false;
    QTest::newRow("old one stays") << "ENGLISH.LNG" << true;
}

void TestIniFile::renamedFileFoundAgain()
{
    QFETCH(QString, renamedTo);
    QFETCH(bool, keepOld);
    TestData data(false);
    // The settings name english.lng, but the file is English.lng, so the first read already needs
    // the case-insensitive lookup.
    data.write(Files::Settings, "[SysSet]\r\nMenuFileName=english.lng\r\n");
    data.write(QStringLiteral("English.lng"), "[MenuOEM]\r\nAppTitle=first\r\n");
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), QStringLiteral("first"));

    putRaw(data.file(QStringLiteral("moved")), "[MenuOEM]\r\nAppTitle=second\r\n");
    // The new file, with a different title, is renamed to a name that differs only in case or
    // matches exactly.
    QVERIFY(QFile::rename(data.file(QStringLiteral("moved")), data.file(renamedTo)));
    if (!keepOld)
        QVERIFY(QFile::remove(data.file(QStringLiteral("English.lng"))));
    IniCache::takeNotices();
    // The name still leads to the old file while it is there.
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")),
             keepOld ? QStringLiteral("first") : QStringLiteral("second"));
    // Some file for the name is found in every row.
    QCOMPARE(LanguageFileFound(), true);
}

void TestIniFile::missingFileAppearsInOtherCase()
{
    TestData data(false);
    data.write(Files::Settings, "[SysSet]\r\nMenuFileName=english.lng\r\n");
    // The named file is missing, so both reads give empty.
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), QString());
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), QString());
    // The file appears under a name in another letter case.
    putRaw(data.file(QStringLiteral("English.lng")), "[MenuOEM]\r\nAppTitle=late\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")),
                              QStringLiteral("late"), 20000);
}

// A settings file that links to one in another folder changes where no
// notice of the data folder reports it: it is still read as it is now.
void TestIniFile::linkedFileChangedElsewhere()
{
    TestData data(false);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("real.ini"));
    putRaw(target, "[A]\r\nk=1\r\n");
    // A symbolic link in the data folder points to the file in the other temporary folder.
    QVERIFY(QFile::link(target, data.file(TestFile)));
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("1"));
    putRaw(target, "[A]\r\nk=22\r\n");
    // Handles the pending notices, yet the read must still return the new value of the linked
    // file.
    IniCache::takeNotices();
    QCOMPARE(ReadIniText(TestFile, QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("22"));
}

void TestIniFile::langTextFollowsMenuFileName()
{
    TestData data(false);
    // MenuFileName in the settings chooses which file ReadLangText reads.
    data.write(Files::Settings, "[SysSet]\r\nMenuFileName=English.ini\r\n");
    data.write(QStringLiteral("English.ini"), "[MenuOEM]\r\nAppTitle=Conference System\r\n");
    data.write(QStringLiteral("Chinese.ini"), gb(QStringLiteral("[MenuOEM]\r\nAppTitle=会议系统\r\n")));

    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), QStringLiteral("Conference System"));
    QVERIFY(WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"),
                         QStringLiteral("Chinese.ini")));
    QCOMPARE(ReadLangText(QStringLiteral("menuoem"), QStringLiteral("apptitle")), QStringLiteral("会议系统"));

    // Changed by another program.
    data.write(Files::Settings, "[SysSet]\r\nMenuFileName=English.ini\r\n");
    // The next read must follow the outside change without a call to takeNotices.
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), QStringLiteral("Conference System"));
}

// Resolved as written when that exists, else regardless of letter case.
void TestIniFile::namesIgnoreLetterCaseWhenMissing_data()
{
    QTest::addColumn<QString>("named");   // MenuFileName
    QTest::addColumn<QStringList>("files"); // in the data folder, each with its own title
    QTest::addColumn<QString>("title");   // what the language text reads; empty: no file
    QTest::newRow("exact") << "English.lng" << QStringList{"English.lng"} << "English.lng";
    QTest::newRow("lower case name") << "english.lng" << QStringList{"English.lng"} << "English.lng";
    QTest::newRow("upper case name") << "ENGLISH.LNG" << QStringList{"English.lng"} << "English.lng";
    // The old backslash prefix is accepted in lower case and leads to the same file.
    QTest::newRow("old prefix, other case") << "database\\english.lng" << QStringList{"English.lng"} << "English.lng";
    // When two files differ only in case, the exactly spelled one wins.
    QTest::newRow("exact one wins") << "english.lng" << QStringList{"English.lng", "english.lng"} << "english.lng";
    // The folder part of the name is matched without regard to case as well.
    QTest::newRow("sub folder") << "lang/english.lng" << QStringList{"Lang/English.lng"} << "Lang/English.lng";
    QTest::newRow("missing") << "French.lng" << QStringList{"English.lng"} << "";
    // A name that climbs out of the data folder finds nothing.
    QTest::newRow("outside the folder") << "../english.lng" << QStringList{"English.lng"} << "";
}

void TestIniFile::namesIgnoreLetterCaseWhenMissing()
{
    QFETCH(QString, named);
    QFETCH(QStringList, files);
    QFETCH(QString, title);
    TestData data(false);
    data.write(Files::Settings, "[SysSet]\r\nMenuFileName=" + named.toUtf8() + "\r\n");
    for (const QString &file : files) {
        QDir().mkpath(QFileInfo(data.file(file)).absolutePath());
        // Each file's title is its own path, so the title read back shows which file was chosen.
        data.write(file, "[MenuOEM]\r\nAppTitle=" + file.toUtf8() + "\r\n");
    }
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), title);
    // LanguageFileFound agrees with whether a title was read.
    QCOMPARE(LanguageFileFound(), !title.isEmpty());
}

void TestIniFile::langTextMissingPieces()
{
    // Each step supplies one more missing piece, and each earlier stage gives an empty string.
    TestData data(false);
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), QString()); // no settings file
    data.write(Files::Settings, "[SysSet]\r\nUART=COM1\r\n");
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), QString()); // no name
    data.write(Files::Settings, "[SysSet]\r\nMenuFileName=Missing.ini\r\n");
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), QString()); // no file
    data.write(QStringLiteral("Missing.ini"), "[MenuOEM]\r\nFormMain=Main\r\n");
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")), QString()); // no key
    // Once the key exists in the file, the language text comes through.
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("FormMain")), QStringLiteral("Main"));
}

void TestIniFile::writtenKeySurvivesRestart()
{
    TestData data(false);
    data.write(Files::Settings, "[SysSet]\r\nUART=COM1\r\n");
    QVERIFY(WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("VotePass"), QStringLiteral("67")));
    QVERIFY(WriteIniText(Files::Settings, QStringLiteral("CellPlace"), QStringLiteral("12X"), QStringLiteral("340")));
    // After clearing, both values come from disk, and they are read with section and key names in
    // other cases.
    IniCache::clear();
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("VotePass")), QStringLiteral("67"));
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("cellplace"), QStringLiteral("12x")), QStringLiteral("340"));
    // The new key is added at the end of [SysSet], and the new section is appended after it.
    QCOMPARE(data.read(Files::Settings), QByteArray("[SysSet]\r\nUART=COM1\r\nVotePass=67\r\n[CellPlace]\r\n12X=340\r\n"));
}

// Runs the tests without a GUI application. The moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
