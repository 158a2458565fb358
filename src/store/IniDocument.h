#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <unordered_map>

// One INI file held as its raw bytes plus an index of them, following the
// Windows profile rules: names match regardless of case, the first matching
// section and the first matching key win, blanks around names and values are
// trimmed, a value wrapped in matching quotes loses them, a line starting with
// ';' is a comment, CR, LF and CRLF end lines. An edit changes only the bytes
// it must, so untouched lines keep their exact bytes (GB2312 or UTF-8 alike).
namespace Ini {

// Case-insensitive hashing and equality over simple case folding, so that a
// look-up needs no folded copy of the name.
struct FoldHash {
    using is_transparent = void;
    std::size_t operator()(QStringView s) const noexcept;
};
struct FoldEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
};

class Document final
{
public:
    // Bytes as read from disk (GB18030/GB2312; UTF-8 or UTF-16 after a
    // byte-order mark).
    explicit Document(QByteArray bytes = {});

    // The file's bytes, in the file's own encoding.
    const QByteArray &bytes() const;
    bool isUtf8() const { return m_utf8; }

    // The value, or a null text when the section or key is missing.
    QString value(QStringView section, QStringView key) const;

    // Sets the value: in place when the key exists, else at the end of its
    // section, else in a new section at the end. False (and nothing changed)
    // when a name or the value cannot be stored as one INI line.
    bool setValue(QStringView section, QStringView key, QStringView value);

private:
    struct Line {
        qsizetype begin = 0;      // first byte
        qsizetype contentEnd = 0; // first byte of the line end
        qsizetype end = 0;        // first byte after the line end
    };
    struct Section {
        qsizetype headerLine = -1;
        qsizetype lastContentLine = -1; // last key line; the header when none
        std::unordered_map<QString, qsizetype, FoldHash, FoldEqual> keys; // -> m_values
    };
    struct Value {
        QString text;
        qsizetype line = -1;
    };

    void index();
    QByteArray encode(QStringView text) const;

    enum class Utf16 { None, LittleEndian, BigEndian };

    QByteArray m_bytes; // UTF-16 files: their text as UTF-8 after a byte-order mark
    QByteArray m_fileBytes; // UTF-16 files: their bytes
    Utf16 m_utf16 = Utf16::None;
    bool m_utf8 = false;
    QList<Line> m_lines;
    QList<Section> m_sections;
    QList<Value> m_values;
    std::unordered_map<QString, qsizetype, FoldHash, FoldEqual> m_sectionIndex; // first wins
};

// The bytes of the file, parsed on every call: the baseline the cache is
// measured against.
QString readUncached(const QString &absolutePath, QStringView section, QStringView key);

} // namespace Ini

namespace IniCache {
// Forgets every parsed file, as a restart would (tests).
void clear();

// Applies the change notices the system holds now. A change made by another
// program is otherwise seen moments later; after changing a file by other
// means than WriteIniText, call this and the next read sees the change.
void takeNotices();

// The file as it is now, for many look-ups without going back to the cache:
// a reply handler's names and settings. Empty when the file is missing.
std::shared_ptr<const Ini::Document> snapshot(const QString &file);
} // namespace IniCache
