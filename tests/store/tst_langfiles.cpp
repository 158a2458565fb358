// The shipped data folder against what the program reads from it: every
// (section, key) of the language file that the code looks up has a text in
// both language files, list entries are complete, every settings key the code
// names is shipped, and the settings the program converts to numbers hold
// numbers.

#include "TestData.h"

#include "store/IniFile.h"

#include <QDirIterator>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include <memory>

namespace {

const QString Chinese = QStringLiteral("Chinese.lng");
const QString English = QStringLiteral("English.lng");

const QStringList LanguageSections = {
    QStringLiteral("MenuOEM"),   QStringLiteral("Public"),    QStringLiteral("FrmUart"),
    QStringLiteral("FrmPass"),   QStringLiteral("PageCheck"), QStringLiteral("PageSign"),
    QStringLiteral("PageFile"),  QStringLiteral("PageVote"),  QStringLiteral("PagSysSet"),
    QStringLiteral("PagVideo"),  QStringLiteral("PagScrn"),   QStringLiteral("PagAbout"),
    QStringLiteral("PagView"),   QStringLiteral("FrmMeet"),   QStringLiteral("FrmNameList"),
};

struct Lookup {
    QString section;
    QString key;
    QString where; // file:line of the first use
};


// Two adjacent string literals "Section", "Key", each optionally wrapped in
// QStringLiteral(...) and the like or prefixed u/u8/L. The key sits in a
// look-ahead so that it can itself start the next pair.
const QRegularExpression &pairPattern()
{
    // Each literal may be wrapped in QStringLiteral, QLatin1String, QLatin1StringView, QString or
    // QStringView, may carry a u8, u or L prefix and a _s or _L1 suffix, and may be followed by a
    // closing parenthesis. Only literals made of letters, digits and underscores are captured, so
    // a text with blanks or punctuation never counts as a section or key.
    static const QString lit = QString::fromLatin1(
        R"re((?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|QStringView)\s*\(\s*)?)re"
        R"re((?:u8|u|L)?"([A-Za-z0-9_]+)"(?:_s|_L1)?\s*\)?)re");
    // Group 1 is the section and group 2, inside the look-ahead, is the key, so a match consumes
    // only the first literal. In {"x", "PageSign", "DbGridNum"} the scan tries x/PageSign
    // (rejected, x is no section), then PageSign/DbGridNum (kept), then nothing, because DbGridNum
    // has no literal after it.
    static const QRegularExpression re(lit + QLatin1String(R"re((?=\s*,\s*)re") + lit + QLatin1Char(')'));
    return re;
}

int lineOf(const QString &text, qsizetype offset)
{
    return int(text.left(offset).count(QLatin1Char('\n'))) + 1;
}

// The language section a variable holds at offset: its last assignment from a
// section literal before that point ("const QString section = ...").
QString sectionOf(const QString &text, const QString &ident, qsizetype offset, const QStringList &sections)
{
    // Matches the identifier as a whole word followed by '=', '(' or '{' and a letters-only
    // literal, as in `const QString section = QStringLiteral("FrmPass")` or `QString
    // section("FrmPass")`.
    const QRegularExpression re(QStringLiteral(R"re(\b%1\s*(?:=|\(|\{)\s*(?:QStringLiteral\(\s*|QLatin1String\(\s*)?(?:u8|u)?"([A-Za-z]+)")re")
                                    .arg(QRegularExpression::escape(ident)));
    QString section;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Matches come in text order, so stopping at the first one at or past the offset leaves
        // the latest assignment before the use. In the scanner row with two `section`
        // declarations, the second ReadLangText sees both and gets PagSysSet.
        if (m.capturedStart() >= offset)
            break;
        // An assignment from a literal that is no section is skipped and does not clear a section
        // found earlier; the comparison ignores case but keeps the spelling from the source.
        if (sections.contains(m.captured(1), Qt::CaseInsensitive))
            section = m.captured(1);
    }
    // Empty when no section literal is assigned before the offset; every caller drops such a
    // lookup.
    return section;
}

QList<Lookup> scanText(const QString &text, const QString &fileName, const QStringList &sections)
{
    QList<Lookup> found;
    // Each lookup records the file and the line where its match starts, which the failure messages
    // print as "used at".
    auto add = [&](const QString &section, const QString &key, qsizetype at) {
        found.append({section, key, fileName + QLatin1Char(':') + QString::number(lineOf(text, at))});
    };
    // "Section", "Key"
    auto it = pairPattern().globalMatch(text);
    // Only the first literal is checked against the sections; any identifier-like literal after it
    // is taken as the key. Results come out pass by pass (pairs, then variables, then helpers),
    // not in text order, and the expected lists in scanner_data follow that order.
    while (it.hasNext()) {
        const auto m = it.next();
        if (sections.contains(m.captured(1), Qt::CaseInsensitive))
            add(m.captured(1), m.captured(2), m.capturedStart());
    }
    // ReadLangText(section, "Key") or ReadIniText(file, section, "Key") with
    // section a variable holding a section name
    static const QRegularExpression viaVariable(QStringLiteral(
        R"re(\b(?:ReadLangText\s*\(|(?:Read|Write)IniText\s*\(\s*[\w:]+\s*,)\s*(\w+)\s*,\s*(?:QStringLiteral\(\s*|QLatin1String\(\s*)?(?:u8|u)?"([A-Za-z0-9_]+)")re"));
    // The section argument must be a bare identifier, so a literal section never matches here and
    // is left to the pair pass. For ReadIniText and WriteIniText the file argument may be
    // qualified, as in Files::Settings, and the key must be a literal, with only a QStringLiteral
    // or QLatin1String wrapper allowed.
    it = viaVariable.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // The variable is resolved at this call's own offset, so one name reassigned through the
        // file gives each call the section in force at that point.
        const QString section = sectionOf(text, m.captured(1), m.capturedStart(), sections);
        if (!section.isEmpty())
            add(section, m.captured(2), m.capturedStart());
    }
    // A one-argument helper of the file, text(const char *key) whose body
    // reads with that key from a fixed section, and its calls text("Key").
    static const QRegularExpression helper(QStringLiteral(
        R"re(\b(\w+)\s*\(\s*const\s+(?:char\s*\*|QString\s*&|QLatin1String)\s*(\w+)\s*\)\s*(?:const\s*)?\{[^{}]*?\b(?:ReadLangText|ReadIniText)\s*\(([^;]*?\b\2\b[^;]*);)re"));
    // Helper groups: 1 is the helper's name and 2 its parameter; 3 is the argument text of the
    // first ReadLangText or ReadIniText in the body whose arguments name that parameter. The body
    // may hold no braces before that read, because of [^{}].
    static const QRegularExpression literal(QStringLiteral(R"re("([A-Za-z0-9_]+)")re"));
    static const QRegularExpression word(QStringLiteral(R"re(\b([A-Za-z_]\w*)\b)re"));
    it = helper.globalMatch(text);
    while (it.hasNext()) {
        const auto h = it.next();
        QString section;
        // A section literal in the read's arguments comes first, as in the "helper naming the
        // section itself" row. Literals that are no section are passed over.
        for (auto l = literal.globalMatch(h.captured(3)); section.isEmpty() && l.hasNext();) {
            const QString name = l.next().captured(1);
            if (sections.contains(name, Qt::CaseInsensitive))
                section = name;
        }
        // Otherwise every word of the arguments except the parameter is tried as a section
        // variable as of the helper's definition. For `ReadLangText(kSection,
        // QString::fromLatin1(key))` these words are kSection, QString and fromLatin1, and
        // kSection gives FrmUart. The loop stops at the first word that yields a section.
        for (auto w = word.globalMatch(h.captured(3)); section.isEmpty() && w.hasNext();) {
            const QString name = w.next().captured(1);
            if (name != h.captured(2))
                section = sectionOf(text, name, h.capturedStart(), sections);
        }
        // A helper whose section cannot be resolved adds nothing, and its calls go unchecked.
        if (section.isEmpty())
            continue;
        // Every call of the helper with a literal key counts, including calls before the
        // definition. Only a QStringLiteral wrapper or a u/u8 prefix is accepted around the key.
        // The definition's own `const char *key` has no literal, so it is not matched.
        const QRegularExpression call(QStringLiteral(R"re(\b%1\s*\(\s*(?:QStringLiteral\(\s*)?(?:u8|u)?"([A-Za-z0-9_]+)")re")
                                          .arg(QRegularExpression::escape(h.captured(1))));
        auto c = call.globalMatch(text);
        while (c.hasNext()) {
            const auto m = c.next();
            add(section, m.captured(1), m.capturedStart());
        }
    }
    // Within one text the same pair can be added more than once, for example by two passes;
    // scanSources removes the repeats.
    return found;
}

// Every lookup of the given sections in the program's sources, first use of
// each pair only.
QList<Lookup> scanSources(const QStringList &sections)
{
    QList<Lookup> all;
    QSet<QString> seen;
    // Only the program's sources under src are scanned, never the tests, so the literals in
    // scanner_data are not taken for real lookups.
    const QString root = TestData::sourceDir() + QStringLiteral("/src");
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    // QDirIterator gives no fixed order, and sorting makes "first use" and the reported file:line
    // the same on every platform.
    files.sort();
    for (const QString &path : files) {
        QFile f(path);
        // A file that cannot be opened is skipped silently and its lookups go unchecked.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Cuts off the source folder and the slash after it, so the path in messages starts with
        // "src/".
        const QString rel = path.mid(TestData::sourceDir().size() + 1);
        for (const Lookup &l : scanText(QString::fromUtf8(f.readAll()), rel, sections)) {
            // The key for removing repeats ignores case, like the section matching, so
            // "PageVote/MsgYesMuch" and "pagevote/msgyesmuch" count as one lookup. The first one
            // in sorted file order is kept.
            const QString id = l.section.toLower() + QLatin1Char('/') + l.key.toLower();
            if (!seen.contains(id)) {
                seen.insert(id);
                all.append(l);
            }
        }
    }
    return all;
}

QString decodeGb(const QByteArray &bytes, bool *ok)
{
    // GB18030 is a superset of GB2312, so any valid GB2312 text decodes without error.
    QStringDecoder dec("GB18030");
    const QString text = dec(bytes);
    *ok = !dec.hasError() && !text.contains(QChar::ReplacementCharacter);
    return text;
}

// Section and key names of an INI text, lower case, in file order; used only to
// compare the two language files key for key.
QStringList keyNames(const QString &text)
{
    QStringList names;
    QString section;
    // Splitting on '\n' and then trimming removes the '\r' of CR LF line ends as well as blanks
    // around each line.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Section names are lower-cased, as are key names below, so a difference in case
            // between the two files is not reported as a missing key.
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or starting with '=' are ignored. Keys before the first section header
        // get the prefix "/". Repeated keys stay in the list so the caller can find them.
        if (eq > 0)
            names.append(section + QLatin1Char('/') + line.left(eq).trimmed().toLower());
    }
    return names;
}

bool isDigits(const QString &s)
{
    // At least one ASCII digit and nothing else: an empty value, a sign, blanks or a trailing
    // space all fail.
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(s).hasMatch();
}

} // namespace

// QtTest runs the slots in the order they are declared, with initTestCase before the first and
// cleanupTestCase after the last.
class TestLangFiles final : public QObject
{
    Q_OBJECT

private slots:
    // Nothing here writes, so one copy of the data folder serves every case.
    void initTestCase() { m_data = std::make_unique<TestData>(); }
    // Releases the data folder copy after the last case.
    void cleanupTestCase() { m_data.reset(); }

    void scanner_data();
    void scanner();
    void sourceLookups_data();
    void sourceLookups();
    void settingLookups_data();
    void settingLookups();
    void listEntries_data();
    void listEntries();
    void numberFollows_data();
    void numberFollows();
    void languageCodes_data();
    void languageCodes();
    void sameKeysInBothFiles();
    void encoding_data();
    void encoding();
    void settingForms_data();
    void settingForms();
    void shippedChoices();
    void seatPositions();
    void nameLists_data();
    void nameLists();

private:
    // Created in initTestCase and shared by every case through read() and file().
    std::unique_ptr<TestData> m_data;
};

// The scanner must see the forms the code writes, or the lookup check would
// pass on nothing.
void TestLangFiles::scanner_data()
{
    // Each row gives a code fragment and the "Section/Key" pairs that scanText must report, in its
    // pass order, with nothing more and nothing less.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("pairs");

    QTest::newRow("plain") << QStringLiteral(R"(ReadLangText("PageVote", "MsgLogFirst");)")
                           << QStringList{QStringLiteral("PageVote/MsgLogFirst")};
    QTest::newRow("QStringLiteral over two lines")
        << QStringLiteral("ReadLangText(QStringLiteral(\"FrmMeet\"),\n    QStringLiteral(\"LbState\"))")
        << QStringList{QStringLiteral("FrmMeet/LbState")};
    QTest::newRow("u prefix and _s") << QStringLiteral(R"(t(u"PagScrn"_s, u"MsgIsOk"_s))")
                                     << QStringList{QStringLiteral("PagScrn/MsgIsOk")};
    QTest::newRow("table row after another literal")
        << QStringLiteral(R"({"x", "PageSign", "DbGridNum"}, {"PagView", "BtnPrt"})")
        << QStringList{QStringLiteral("PageSign/DbGridNum"), QStringLiteral("PagView/BtnPrt")};
    QTest::newRow("settings section ignored")
        << QStringLiteral(R"(ReadIniText(Files::Settings, "SysSet", "SysMuch"))") << QStringList{};
    QTest::newRow("not adjacent") << QStringLiteral(R"(f("Public", x, "Language"))") << QStringList{};
    QTest::newRow("section in a variable")
        << QStringLiteral("const QString section = QStringLiteral(\"FrmPass\");\n"
                          "a(ReadLangText(section, QStringLiteral(\"PassErr\")));\n"
                          "const QString section = QStringLiteral(\"PagSysSet\");\n"
                          "b(ReadLangText(section, QStringLiteral(\"MsgSetMuch\")));")
        << QStringList{QStringLiteral("FrmPass/PassErr"), QStringLiteral("PagSysSet/MsgSetMuch")};
    QTest::newRow("one-argument helper")
        << QStringLiteral("const QString kSection = QStringLiteral(\"FrmUart\");\n"
                          "QString lang(const char *key)\n{\n"
                          "    return ReadLangText(kSection, QString::fromLatin1(key));\n}\n"
                          "x->setText(lang(\"BtnOK\")); y(lang(\"RadGrupL2\"));")
        << QStringList{QStringLiteral("FrmUart/BtnOK"), QStringLiteral("FrmUart/RadGrupL2")};
    QTest::newRow("helper naming the section itself")
        << QStringLiteral("QString text(const char *key)\n{\n"
                          "    return ReadLangText(QStringLiteral(\"PagView\"), QString::fromLatin1(key));\n}\n"
                          "a(text(\"BtnViewL\"));")
        << QStringList{QStringLiteral("PagView/BtnViewL")};
}

void TestLangFiles::scanner()
{
    QFETCH(QString, code);
    QFETCH(QStringList, pairs);
    QStringList got;
    // The file name only goes into Lookup::where, which this comparison ignores.
    for (const Lookup &l : scanText(code, QStringLiteral("x.cpp"), LanguageSections))
        got.append(l.section + QLatin1Char('/') + l.key);
    QCOMPARE(got, pairs);
}

void TestLangFiles::sourceLookups_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Chinese") << Chinese;
    QTest::newRow("English") << English;
}

void TestLangFiles::sourceLookups()
{
    QFETCH(QString, file);
    // The whole src tree is scanned again for each data row, so once for each language file.
    const QList<Lookup> lookups = scanSources(LanguageSections);
    QStringList missing;
    for (const Lookup &l : lookups) {
        // Trimming makes a value of only blanks count as missing.
        if (ReadIniText(file, l.section, l.key).trimmed().isEmpty())
            missing.append(QStringLiteral("%1 [%2] %3 (used at %4)").arg(file, l.section, l.key, l.where));
    }
    // The message shows the number of missing lookups against the total found, then one line per
    // gap with the place of first use.
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 lookups have no text:\n")
                                               .arg(missing.size())
                                               .arg(lookups.size())
                                           + missing.join(QLatin1Char('\n'))));
}

// A key the code names in the settings or name-list file but the shipped
// file lacks reads as empty: a misspelt name fails silently at run time.
void TestLangFiles::settingLookups_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sections");
    QTest::newRow("settings") << Files::Settings
                              << QStringList{QStringLiteral("SysSet"), QStringLiteral("ViewFrmSet")};
    QTest::newRow("name lists") << Files::NameList
                                << QStringList{QStringLiteral("SeleNamList"), QStringLiteral("NameEnb")};
}

void TestLangFiles::settingLookups()
{
    QFETCH(QString, file);
    QFETCH(QStringList, sections);
    QStringList missing;
    // Same scan as for the language files, but with the settings or name-list sections. The value
    // is not trimmed here, so any non-empty value passes.
    for (const Lookup &l : scanSources(sections)) {
        if (ReadIniText(file, l.section, l.key).isEmpty())
            missing.append(QStringLiteral("%1 [%2] %3 (used at %4)").arg(file, l.section, l.key, l.where));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

// Choice lists are filled by index from numbered keys; a gap shifts the
// meaning of every later entry.
void TestLangFiles::listEntries_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("suffixes");

    // Both ends are included: range(0, 12) gives the 13 suffixes "0" to "12", so the first row
    // checks GrpBxL0 through GrpBxL12.
    auto range = [](int from, int to) {
        QStringList s;
        for (int i = from; i <= to; ++i)
            s.append(QString::number(i));
        return s;
    };
    QTest::newRow("time limits") << QStringLiteral("PageVote") << QStringLiteral("GrpBxL") << range(0, 12);
    QTest::newRow("proposal modes") << QStringLiteral("PageFile") << QStringLiteral("RdGrp_VoteTypL") << range(0, 6);
    QTest::newRow("proposal columns") << QStringLiteral("PageFile") << QStringLiteral("DdGrd_FilVewC") << range(1, 4);
    QTest::newRow("speaking modes") << QStringLiteral("PagSysSet") << QStringLiteral("MdbMod")
                                    << QStringList{QStringLiteral("Fifo"), QStringLiteral("LILO"), QStringLiteral("Limt"),
                                                   QStringLiteral("Free"), QStringLiteral("Chair")};
    QTest::newRow("open mics") << QStringLiteral("PagSysSet") << QStringLiteral("CoBoxSpkNum") << range(1, 12);
    QTest::newRow("close times") << QStringLiteral("PagSysSet") << QStringLiteral("CoBoxMuteTime") << range(0, 7);
    QTest::newRow("chairman counts") << QStringLiteral("PagSysSet") << QStringLiteral("CoBoxChairNum") << range(0, 12);
    QTest::newRow("cameras") << QStringLiteral("PagVideo") << QStringLiteral("BoxVdoNum") << range(1, 8);
    QTest::newRow("camera types") << QStringLiteral("PagVideo") << QStringLiteral("BoxCamType")
                                  << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                                 QStringLiteral("D"), QStringLiteral("E")};
    QTest::newRow("camera speeds") << QStringLiteral("PagVideo") << QStringLiteral("BoxCamBps")
                                   << QStringList{QStringLiteral("1k2"), QStringLiteral("2k4"), QStringLiteral("4k8"),
                                                  QStringLiteral("9k6"), QStringLiteral("19k2"),
                                                  QStringLiteral("38k4"), QStringLiteral("57k6")};
    QTest::newRow("screen sizes") << QStringLiteral("PagScrn") << QStringLiteral("ChkBoxScrn")
                                  << QStringList{QStringLiteral("Size"), QStringLiteral("Default"),
                                                 QStringLiteral("320x240"), QStringLiteral("640x480"),
                                                 QStringLiteral("800x600"), QStringLiteral("1024x768"),
                                                 QStringLiteral("MAX")};
    QTest::newRow("colours") << QStringLiteral("PagScrn") << QStringLiteral("Msg")
                             << QStringList{QStringLiteral("ScrnFontCol"), QStringLiteral("ScrnBakCol"),
                                            QStringLiteral("FontWht"), QStringLiteral("FontBlk"),
                                            QStringLiteral("FontRed"), QStringLiteral("FontBlu"),
                                            QStringLiteral("FontGrn"), QStringLiteral("FonFuc"),
                                            QStringLiteral("FontOthr")};
    QTest::newRow("alignments") << QStringLiteral("PagScrn") << QStringLiteral("BoxFont")
                                << QStringList{QStringLiteral("Align"), QStringLiteral("Left"),
                                               QStringLiteral("Cent"), QStringLiteral("Right")};
    QTest::newRow("pictures") << QStringLiteral("PagScrn") << QStringLiteral("Box")
                              << QStringList{QStringLiteral("LoadJPG"), QStringLiteral("LoadLogo"),
                                             QStringLiteral("OherJPG")};
    QTest::newRow("phase styles") << QStringLiteral("PagScrn") << QStringLiteral("BoxSav")
                                  << QStringList{QStringLiteral("ScrnSet"), QStringLiteral("SignStart"),
                                                 QStringLiteral("SignStop"), QStringLiteral("VoteStart"),
                                                 QStringLiteral("VoteStop"), QStringLiteral("SeleStart"),
                                                 QStringLiteral("SeleStop"), QStringLiteral("MarkStart"),
                                                 QStringLiteral("MarkStop"), QStringLiteral("PingYiStart"),
                                                 QStringLiteral("PingYiStop")};
    QTest::newRow("phase questions") << QStringLiteral("PagScrn") << QStringLiteral("BoxSavReqIndex") << range(1, 10);
    QTest::newRow("banners") << QStringLiteral("PagScrn") << QStringLiteral("BoxPubMark") << range(1, 8);
    QTest::newRow("banner questions") << QStringLiteral("PagScrn") << QStringLiteral("BoxSavReqMark") << range(0, 7);
    QTest::newRow("candidates in tally") << QStringLiteral("PageVote") << QStringLiteral("MsgSeleMan") << range(1, 5);
    QTest::newRow("candidates in view") << QStringLiteral("PagView") << QStringLiteral("SeleMan") << range(1, 5);
    QTest::newRow("name lists") << QStringLiteral("FrmNameList") << QStringLiteral("FileListName")
                                << QStringList{QStringLiteral("Ca"), QStringLiteral("Cb"), QStringLiteral("Cc"),
                                               QStringLiteral("Cd"), QStringLiteral("Sa"), QStringLiteral("Sb"),
                                               QStringLiteral("Sc"), QStringLiteral("Sd")};
}

void TestLangFiles::listEntries()
{
    QFETCH(QString, section);
    QFETCH(QString, prefix);
    QFETCH(QStringList, suffixes);
    QStringList missing;
    // Every gap in both language files is collected before the single check, so one failing run
    // lists them all.
    for (const QString &file : {Chinese, English}) {
        for (const QString &s : suffixes) {
            if (ReadIniText(file, section, prefix + s).trimmed().isEmpty())
                missing.append(QStringLiteral("%1 [%2] %3").arg(file, section, prefix + s));
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

// Texts the program puts a number or word right after: without a trailing
// blank the two run together ("On line:5"), and a reader that drops quoted
// blanks shows up here too.
void TestLangFiles::numberFollows_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    const QList<std::pair<const char *, const char *>> keys = {
        {"PageCheck", "ViewOnline"},     {"PageCheck", "ViewNotLine"},      {"PageCheck", "ViewAllOnline"},
        {"PageSign", "ViewMustCome"},    {"PageSign", "ViewLogin"},         {"PageSign", "ViewNotLogin"},
        {"PageFile", "MsgFileIdIs"},     {"PageVote", "MsgYesMuch"},        {"PageVote", "MsgNoMuch"},
        {"PageVote", "MsgAbstMuch"},     {"PageVote", "MsgNoneMuch"},       {"PageVote", "MsgManYiMuch"},
        {"PageVote", "MsgJiBengManYiMuch"}, {"PageVote", "MsgBuManYiMuch"}, {"PageVote", "MsgSeleMan1"},
        {"PageVote", "MsgSeleMan5"},     {"PagSysSet", "MsgStateL1"},       {"PagSysSet", "MsgStateL2"},
        {"PagSysSet", "MsgStateL3"},     {"PagSysSet", "MsgStateL4"},       {"PagSysSet", "MsgStateL5"},
        {"PagSysSet", "MsgStateL6"},     {"PagView", "MsgConfDate"},        {"PagView", "MsgPrintDate"},
        {"FrmMeet", "LbMicNumIs"},       {"FrmMeet", "LbModStateOK"},
    };
    // Each row is named after its key; MsgSeleMan1 and MsgSeleMan5 stand for the first and last of
    // that numbered series.
    for (const auto &[section, key] : keys)
        QTest::newRow(key) << QString::fromLatin1(section) << QString::fromLatin1(key);
}

void TestLangFiles::numberFollows()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    // QVERIFY2 returns from the case at the first failure, so if the Chinese text fails, the
    // English one is not checked in that run.
    for (const QString &file : {Chinese, English}) {
        const QString text = ReadIniText(file, section, key);
        // The text must end with a blank and hold something besides blanks, so " " alone fails and
        // "On line: " passes.
        QVERIFY2(text.endsWith(QLatin1Char(' ')) && !text.trimmed().isEmpty(),
                 qPrintable(QStringLiteral("%1 [%2] %3 = \"%4\"").arg(file, section, key, text)));
    }
}

void TestLangFiles::languageCodes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    // Public/Language in each file must hold that file's code: 1 for Chinese, 2 for English.
    QTest::newRow("Chinese is the built-in language") << Chinese << QStringLiteral("1");
    QTest::newRow("English") << English << QStringLiteral("2");
}

void TestLangFiles::languageCodes()
{
    QFETCH(QString, file);
    QFETCH(QString, code);
    // An exact comparison, so a code with blanks around it fails.
    QCOMPARE(ReadIniText(file, QStringLiteral("Public"), QStringLiteral("Language")), code);
}

void TestLangFiles::sameKeysInBothFiles()
{
    bool okZh = false;
    bool okEn = false;
    // Reads the raw bytes and parses them with keyNames, not through ReadIniText, so keys are
    // compared exactly as they stand in the files.
    const QStringList zh = keyNames(decodeGb(m_data->read(Chinese), &okZh));
    const QStringList en = keyNames(decodeGb(m_data->read(English), &okEn));
    // If either file fails to decode, the case stops before comparing keys.
    QVERIFY(okZh && okEn);
    // Without this, two files that both yield no keys would pass the comparison.
    QVERIFY(!zh.isEmpty());
    QStringList diff;
    for (const QString &k : zh)
        if (!en.contains(k))
            diff.append(QStringLiteral("only in %1: %2").arg(Chinese, k));
    for (const QString &k : en)
        if (!zh.contains(k))
            diff.append(QStringLiteral("only in %1: %2").arg(English, k));
    // A set built from a list with repeats is smaller than the list. The message does not say
    // which key is repeated or in which file.
    for (const QStringList *names : {&zh, &en}) {
        if (QSet<QString>(names->begin(), names->end()).size() != names->size())
            diff.append(QStringLiteral("a key is given twice (the first one wins)"));
    }
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QLatin1Char('\n'))));
}

void TestLangFiles::encoding_data()
{
    QTest::addColumn<QString>("file");
    // Rows are named after the file.
    for (const QString &f : {QStringLiteral("ChSet.mdb"), QStringLiteral("NamList.mdb"), Chinese, English})
        QTest::newRow(qPrintable(f)) << f;
}

// The old program reads these files as GB2312 with CR LF line ends.
void TestLangFiles::encoding()
{
    QFETCH(QString, file);
    // The raw bytes of the copy in the data folder.
    const QByteArray bytes = m_data->read(file);
    QVERIFY2(!bytes.isEmpty(), qPrintable(file));
    bool ok = false;
    decodeGb(bytes, &ok);
    QVERIFY2(ok, "not valid GB18030/GB2312");
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "UTF-8 byte order mark");
    QVERIFY2(bytes.endsWith("\r\n"), "last line not ended by CR LF");
    // Equal counts of '\n' and "\r\n" mean each '\n' has a '\r' before it, and the next line means
    // each '\r' has a '\n' after it. For "a\r\nb\n" the counts are 2 and 1, so the case fails.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
}

// Settings that the program converts strictly: a missing or malformed value
// ends the handler that reads it with a conversion error.
void TestLangFiles::settingForms_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // The form column holds "number", "flag" or, for any other value, a regular expression the
    // value must match.
    QTest::addColumn<QString>("form"); // "number", "flag" or a pattern

    const QString sys = QStringLiteral("SysSet");
    QStringList numbers = {
        QStringLiteral("SysMuch"),      QStringLiteral("MustCome"),    QStringLiteral("HadCome"),
        QStringLiteral("SignIn"),       QStringLiteral("VotePass"),    QStringLiteral("VoteComboBoxLimiTimeIndex"),
        QStringLiteral("SpkTogether"),  QStringLiteral("CanSpkTime"),  QStringLiteral("ChairNum"),
        QStringLiteral("Treble"),       QStringLiteral("Mediant"),     QStringLiteral("Bass"),
        QStringLiteral("VolumeMain"),   QStringLiteral("VolumePhone"), QStringLiteral("VolumeLine"),
        QStringLiteral("AutoSpkLeve"),  QStringLiteral("CamNum"),      QStringLiteral("CamTyp"),
        QStringLiteral("CamBps"),       QStringLiteral("ScreenWidth"), QStringLiteral("ScreenHeight"),
        QStringLiteral("ScreenFontColor"), QStringLiteral("ScreenBakColor"), QStringLiteral("ScreenFontSize"),
    };
    // Adds the ten keys ScrnFontSizeSignInStar to ScrnFontSizePingYiEnd: 5 phases times the two
    // endings "Star" and "End".
    for (const char *phase : {"SignIn", "Vote", "Sele", "Mark", "PingYi"}) {
        for (const char *end : {"Star", "End"})
            numbers.append(QStringLiteral("ScrnFontSize") + QLatin1String(phase) + QLatin1String(end));
    }
    for (const QString &k : numbers)
        QTest::newRow(qPrintable(k)) << sys << k << QStringLiteral("number");
    QTest::newRow("DBGridFontSize") << QStringLiteral("ViewFrmSet") << QStringLiteral("DBGridFontSize")
                                    << QStringLiteral("number");
    QTest::newRow("RowHeight") << QStringLiteral("ViewFrmSet") << QStringLiteral("RowHeight")
                               << QStringLiteral("number");

    // Exactly one of the digits 1, 2 or 3.
    const QString align = QStringLiteral("^[123]$");
    QTest::newRow("ScreenTxtAlignment") << sys << QStringLiteral("ScreenTxtAlignment") << align;
    for (const char *phase : {"SignIn", "Vote", "Sele", "Mark", "PingYi"}) {
        for (const char *end : {"Star", "End"}) {
            const QString k = QStringLiteral("ScrnAlig") + QLatin1String(phase) + QLatin1String(end);
            QTest::newRow(qPrintable(k)) << sys << k << align;
        }
    }
    for (const char *flag : {"SignRealTimeEnb", "AutoSingInDisEnb", "SignToGridDisEnb", "SignToListDisEnb",
                             "VotePassDisplayEnb", "AutoBrushVoteEnb", "BrushVoteViewEnb", "VoteToListDisEnb",
                             "ChairNumChangeEnb", "AutoSndEnb", "CardConEnb", "LcdConEnb", "TalkViewEnb",
                             "UseSeat", "FrmSideEnb", "AutoScrnEnb", "TxtToScreenM", "TxtToScreenS",
                             "str_pressResults_enb"})
        QTest::newRow(flag) << sys << QString::fromLatin1(flag) << QStringLiteral("flag");
    // The anchored patterns require the whole value to be one of the listed words, with case and
    // blanks counting.
    QTest::newRow("VotePassTyp") << sys << QStringLiteral("VotePassTyp") << QStringLiteral("^(Come|SignIn)$");
    QTest::newRow("UART") << sys << QStringLiteral("UART") << QStringLiteral("^COM[12]$");
    QTest::newRow("WorkMode") << sys << QStringLiteral("WorkMode")
                              << QStringLiteral("^(FIFO|LILO|LIMIT|TREE|C\\.Only|REQUEST|AUTO)$");
    // Not anchored: any value with at least one non-blank character passes.
    QTest::newRow("ScreenFontName") << sys << QStringLiteral("ScreenFontName") << QStringLiteral("\\S");
}

void TestLangFiles::settingForms()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, form);
    // Every row reads from the settings file, including the ViewFrmSet rows.
    const QString value = ReadIniText(Files::Settings, section, key);
    // A pattern is used only when the form is neither "number" nor "flag". Patterns match anywhere
    // unless they carry ^ and $, as all of them here do except ScreenFontName.
    if (form == QLatin1String("number"))
        QVERIFY2(isDigits(value), qPrintable(QStringLiteral("\"%1\"").arg(value)));
    else if (form == QLatin1String("flag"))
        QVERIFY2(value == QLatin1String("0") || value == QLatin1String("1"),
                 qPrintable(QStringLiteral("\"%1\"").arg(value)));
    else
        QVERIFY2(QRegularExpression(form).match(value).hasMatch(), qPrintable(QStringLiteral("\"%1\"").arg(value)));
}

// The shipped choices: the language file the settings name must exist
// (without it every caption is empty) and be the built-in language; the
// current name lists must be sections that exist.
void TestLangFiles::shippedChoices()
{
    // The setting holds a file name inside the data folder, which m_data->file resolves.
    const QString menu = ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"));
    QVERIFY2(!menu.isEmpty() && QFile::exists(m_data->file(menu)), qPrintable(menu));
    // The language the program reads from must report code 1, and its AppTitle must equal the one
    // read directly from Chinese.lng; together these tie the shipped choice to the Chinese file.
    QCOMPARE(ReadLangText(QStringLiteral("Public"), QStringLiteral("Language")), QStringLiteral("1"));
    QCOMPARE(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")),
             ReadIniText(Chinese, QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")));

    // Both keys sit in the SeleNamList section of the name-list file. Each value names a section
    // there, and that section must have a non-empty Num.
    for (const QString &key : {QStringLiteral("CellNamList"), QStringLiteral("SeleNamList")}) {
        const QString section = ReadIniText(Files::NameList, QStringLiteral("SeleNamList"), key);
        QVERIFY2(!ReadIniText(Files::NameList, section, QStringLiteral("Num")).isEmpty(), qPrintable(section));
    }
}

// Every unit panel (80 x 25 when painted) has a place inside the seat-map
// area, clear of every other panel.
void TestLangFiles::seatPositions()
{
    // The whole 80 x 25 panel must lie inside 1000 x 650 from the origin. QRect's right edge is x
    // + 79, so x may run from 0 to 920 and y from 0 to 625.
    const QRect area(0, 0, 1000, 650);
    QList<QRect> panels;
    QStringList faults;
    // Units 1 to 250, read from the keys "1X"/"1Y" to "250X"/"250Y" of CellPlace.
    for (int n = 1; n <= 250; ++n) {
        const QString x = ReadIniText(Files::Settings, QStringLiteral("CellPlace"), QString::number(n) + u'X');
        const QString y = ReadIniText(Files::Settings, QStringLiteral("CellPlace"), QString::number(n) + u'Y');
        if (!isDigits(x) || !isDigits(y)) {
            faults.append(QStringLiteral("unit %1: \"%2\", \"%3\"").arg(n).arg(x, y));
            // A unit with a malformed place is reported but not added to panels, so later units
            // are not checked against it.
            continue;
        }
        const QRect r(x.toInt(), y.toInt(), 80, 25);
        if (!area.contains(r))
            faults.append(QStringLiteral("unit %1 outside the area").arg(n));
        // Each new panel is checked against every one kept before it, so each overlapping pair is
        // reported once, under the later unit. Panels may touch: with x = 0 and x = 80 on the same
        // row they do not intersect, but with x = 79 they do.
        for (int i = 0; i < panels.size(); ++i) {
            if (panels[i].intersects(r))
                faults.append(QStringLiteral("unit %1 overlaps unit %2").arg(n).arg(i + 1));
        }
        panels.append(r);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestLangFiles::nameLists_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("most");
    // Cell lists may have at most 250 entries, as many as the units placed in seatPositions, and
    // Sele lists at most 5.
    for (const char *s : {"CellListName-A", "CellListName-B", "CellListName-C", "CellListName-D"})
        QTest::newRow(s) << QString::fromLatin1(s) << 250;
    for (const char *s : {"SeleListName-A", "SeleListName-B", "SeleListName-C", "SeleListName-D"})
        QTest::newRow(s) << QString::fromLatin1(s) << 5;
}

void TestLangFiles::nameLists()
{
    QFETCH(QString, section);
    QFETCH(int, most);
    // Num must be a plain digit string no greater than the row's limit. Then entries "1" to Num
    // must each be non-blank; entries above Num are not checked, and Num 0 checks none.
    const QString num = ReadIniText(Files::NameList, section, QStringLiteral("Num"));
    QVERIFY2(isDigits(num), qPrintable(num));
    QVERIFY(num.toInt() <= most);
    // Stops at the first blank entry and reports its number.
    for (int k = 1; k <= num.toInt(); ++k)
        QVERIFY2(!ReadIniText(Files::NameList, section, QString::number(k)).trimmed().isEmpty(),
                 qPrintable(QString::number(k)));
}

// Runs the cases with a core application and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLangFiles)
#include "tst_langfiles.moc"
