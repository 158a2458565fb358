#include "store/IniDocument.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);
const QByteArray Crlf("\r\n", 2);

// The blanks the profile functions trim; 0x1A is the old end-of-file mark.
constexpr bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == 0x1A;
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b].unicode()))
        ++b;
    while (e > b && isBlank(s[e - 1].unicode()))
        --e;
    return s.sliced(b, e - b);
}

QStringView unquoted(QStringView v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

bool holdsLineBreak(QStringView s)
{
    for (QChar c : s) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    }
    return false;
}

// A U+FEFF is kept as text: only the file's first bytes are a byte-order
// mark, and those are skipped before decoding.
constexpr auto DecodeFlags = QStringConverter::Flag::ConvertInitialBom;

QStringDecoder &decoder(bool utf8)
{
    // Converters are costly to open; one per thread is enough.
    thread_local QStringDecoder gb("GB18030", DecodeFlags);
    thread_local QStringDecoder u8(QStringConverter::Utf8, DecodeFlags);
    return utf8 ? u8 : gb;
}

// The end of the bytes is the end of the text: an incomplete last character
// reads as U+FFFD at once, whatever was decoded before or comes after. A
// line end behind it makes every decoder give up on the character.
QString decodeWhole(QStringDecoder &dec, QByteArrayView bytes, QByteArrayView lineEnd = QByteArrayView("\n", 1))
{
    // A UTF-16 text cut inside a code unit: the odd byte is the broken character.
    const bool oddByte = lineEnd.size() == 2 && bytes.size() % 2 != 0;
    if (oddByte)
        bytes.chop(1);
    // In one piece, so the broken character reads as it would before any line end.
    QByteArray ended;
    ended.reserve(bytes.size() + lineEnd.size());
    ended.append(bytes).append(lineEnd);
    dec.resetState();
    QString text = dec(ended);
    dec.resetState();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (oddByte)
        text += QChar(QChar::ReplacementCharacter);
    return text;
}

const QByteArray Utf16LeBom("\xFF\xFE", 2);
const QByteArray Utf16BeBom("\xFE\xFF", 2);
// GB18030's own encoding of U+FEFF.
const QByteArray GbBom("\x84\x31\x95\x33", 4);

} // namespace

namespace Ini {

std::size_t FoldHash::operator()(QStringView s) const noexcept
{
    // FNV-1a over case-folded code points: equal under FoldEqual, equal hash.
    std::size_t h = 1469598103934665603ULL;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), s[++i].unicode());
        c = QChar::toCaseFolded(c);
        h = (h ^ c) * 1099511628211ULL;
    }
    return h;
}

Document::Document(QByteArray bytes)
{
    // Some Windows editors save UTF-16; such a file is held as UTF-8 text and
    // written back in its own form.
    if (bytes.startsWith(Utf16LeBom) || bytes.startsWith(Utf16BeBom)) {
        m_utf16 = bytes.startsWith(Utf16LeBom) ? Utf16::LittleEndian : Utf16::BigEndian;
        QStringDecoder dec(m_utf16 == Utf16::LittleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           DecodeFlags);
        const bool le = m_utf16 == Utf16::LittleEndian;
        const QString text = decodeWhole(dec, QByteArrayView(bytes).sliced(2), QByteArrayView(le ? "\n\0" : "\0\n", 2));
        m_bytes = Utf8Bom + text.toUtf8();
    } else {
        m_bytes = std::move(bytes);
    }
    index();
}

const QByteArray &Document::bytes() const
{
    return m_utf16 == Utf16::None ? m_bytes : m_fileBytes;
}

void Document::index()
{
    m_lines.clear();
    m_sections.clear();
    m_values.clear();
    m_sectionIndex.clear();
    m_utf8 = m_bytes.startsWith(Utf8Bom);

    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    const qsizetype first = m_utf8 ? Utf8Bom.size() : (m_bytes.startsWith(GbBom) ? GbBom.size() : 0);
    if (m_utf16 != Utf16::None) {
        const QString text = QString::fromUtf8(QByteArrayView(m_bytes).sliced(first));
        QStringEncoder enc(m_utf16 == Utf16::LittleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        m_fileBytes = (m_utf16 == Utf16::LittleEndian ? Utf16LeBom : Utf16BeBom) + QByteArray(enc(text));
    }
    for (qsizetype pos = first; pos < size;) {
        Line line;
        line.begin = pos;
        while (pos < size && data[pos] != '\r' && data[pos] != '\n')
            ++pos;
        line.contentEnd = pos;
        if (pos < size && data[pos] == '\r')
            ++pos;
        if (pos < size && data[pos] == '\n')
            ++pos;
        line.end = pos;
        m_lines.append(line);
    }

    // Line ends never occur inside a multi-byte character, so the decoded
    // text splits into the same lines; should an invalid byte run swallow
    // one, each line is decoded on its own instead.
    QStringDecoder &dec = decoder(m_utf8);
    const QString all = decodeWhole(dec, QByteArrayView(data + first, size - first));
    QList<QStringView> texts;
    texts.reserve(m_lines.size());
    for (qsizetype pos = 0; pos < all.size();) {
        const qsizetype begin = pos;
        while (pos < all.size() && all[pos] != u'\r' && all[pos] != u'\n')
            ++pos;
        texts.append(QStringView(all).sliced(begin, pos - begin));
        if (pos < all.size() && all[pos] == u'\r')
            ++pos;
        if (pos < all.size() && all[pos] == u'\n')
            ++pos;
    }
    QStringList single;
    if (texts.size() != m_lines.size()) {
        texts.clear();
        for (const Line &line : std::as_const(m_lines)) {
            const qsizetype begin = line.begin < first ? first : line.begin;
            QString one = decodeWhole(dec, QByteArrayView(data + begin, line.end - begin));
            while (!one.isEmpty() && (one.back() == u'\r' || one.back() == u'\n'))
                one.chop(1);
            single.append(one);
        }
        for (const QString &one : std::as_const(single))
            texts.append(one);
    }

    qsizetype current = -1; // section the lines belong to
    for (qsizetype lineNo = 0; lineNo < m_lines.size(); ++lineNo) {
        const QStringView text = trimmed(texts.at(lineNo));
        if (text.isEmpty() || text.front() == u';')
            continue;

        if (text.front() == u'[') {
            const qsizetype close = text.lastIndexOf(u']');
            if (close > 0) {
                const QString name = trimmed(text.sliced(1, close - 1)).toString();
                current = m_sections.size();
                Section section;
                section.headerLine = lineNo;
                section.lastContentLine = lineNo;
                m_sections.append(std::move(section));
                m_sectionIndex.try_emplace(name, current);
                continue;
            }
        }
        if (current < 0)
            continue; // before the first section: reachable by no name
        Section &section = m_sections[current];
        section.lastContentLine = lineNo;
        const qsizetype eq = text.indexOf(u'=');
        if (eq < 0)
            continue; // a key without '=' holds no value
        const QStringView key = trimmed(text.first(eq));
        if (key.isEmpty())
            continue;
        if (!section.keys.try_emplace(key.toString(), m_values.size()).second)
            continue;
        m_values.append(Value{unquoted(trimmed(text.sliced(eq + 1))).toString(), lineNo});
    }
}

QString Document::value(QStringView section, QStringView key) const
{
    const auto s = m_sectionIndex.find(trimmed(section));
    if (s == m_sectionIndex.end())
        return {};
    const Section &sec = m_sections.at(s->second);
    const auto k = sec.keys.find(trimmed(key));
    if (k == sec.keys.end())
        return {};
    return m_values.at(k->second).text;
}

QByteArray Document::encode(QStringView text) const
{
    if (m_utf8)
        return QStringEncoder(QStringConverter::Utf8)(text);
    thread_local QStringEncoder gb("GB18030");
    gb.resetState();
    return gb(text);
}

bool Document::setValue(QStringView sectionName, QStringView keyName, QStringView value)
{
    const QStringView sec = trimmed(sectionName);
    const QStringView key = trimmed(keyName);
    // What cannot be written as one line, or would read back as another
    // name, is refused instead of breaking the file's structure.
    if (sec.isEmpty() || key.isEmpty() || holdsLineBreak(sec) || holdsLineBreak(key)
        || holdsLineBreak(value) || key.contains(u'=') || key.front() == u';'
        || key.front() == u'[')
        return false;

    // Blanks at the ends or wrapping quotes would be lost on reading; quoted,
    // the value reads back as written (here and by the profile functions).
    QString stored = value.toString();
    if (trimmed(value).size() != value.size() || unquoted(value).size() != value.size())
        stored = QLatin1Char('"') + stored + QLatin1Char('"');
    const QByteArray valueBytes = encode(stored);

    QByteArray edited = m_bytes;
    const auto s = m_sectionIndex.find(sec);
    if (s != m_sectionIndex.end()) {
        const Section &section = m_sections.at(s->second);
        const auto k = section.keys.find(key);
        if (k != section.keys.end()) {
            if (m_values.at(k->second).text == value)
                return true; // reads the same already: leave its bytes
            // Keep the line up to '=' and the blanks after it, and its line end.
            const Line &line = m_lines.at(m_values.at(k->second).line);
            qsizetype start = m_bytes.indexOf('=', line.begin) + 1;
            while (start < line.contentEnd && isBlank(char16_t(uchar(m_bytes.at(start)))))
                ++start;
            edited.replace(start, line.contentEnd - start, valueBytes);
        } else {
            const Line &after = m_lines.at(section.lastContentLine);
            QByteArray insert = encode(key) + '=' + valueBytes + Crlf;
            qsizetype at = after.end;
            if (after.end == after.contentEnd) // the file's last line, unended
                insert.prepend(Crlf);
            edited.insert(at, insert);
        }
    } else {
        if (!edited.isEmpty() && edited != Utf8Bom && !edited.endsWith('\n') && !edited.endsWith('\r'))
            edited.append(Crlf);
        edited.append('[' + encode(sec) + "]\r\n" + encode(key) + '=' + valueBytes + Crlf);
    }
    if (edited != m_bytes) {
        m_bytes = std::move(edited);
        index();
    }
    return true;
}

QString readUncached(const QString &absolutePath, QStringView section, QStringView key)
{
    QFile file(absolutePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Document(file.readAll()).value(section, key);
}

} // namespace Ini
