/*
 * Reads names, counts and switches from the name-list INI file, measures and clips names by their
 * GB18030 byte length, and parses counts typed by the operator. The functions keep no state of
 * their own: each read goes through nameListValue or ReadIniNumbered, and the current section is
 * looked up again on every call. A list choice written to the file therefore takes effect at the
 * next look-up, with no refresh step needed.
 */
#include "delegates/NameList.h"

#include "base/Convert.h"
#include "store/IniFile.h"

#include <QStringEncoder>

#include <limits>

namespace NameList {

namespace {
QString nameListValue(const QString &section, const QString &key)
{
    return ReadIniText(Files::NameList, section, key);
}
} // namespace

QString CurrentDelegateSection()
{
    return nameListValue(QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"));
}

QString NameOf(const QString &section, int number)
{
    // An empty section returns at once, so no INI read is made with an empty section name.
    if (section.isEmpty())
        return {};
    return nameListValue(section, QString::number(number));
}

QStringList NamesOf(const QString &section, int count)
{
    // Callers get count empty strings and can index 0 … count-1 without checking; a negative count
    // gives an empty list.
    if (section.isEmpty()) {
        QStringList none;
        none.resize(qMax(0, count));
        return none;
    }
    return ReadIniNumbered(Files::NameList, section, count);
}

QString CurrentDelegateName(int unit)
{
    return NameOf(CurrentDelegateSection(), unit);
}

bool SignInNamesOn()
{
    return nameListValue(QStringLiteral("NameEnb"), QStringLiteral("SignInNameEnb")).trimmed()
           == QLatin1String("1");
}

int NameBytes(const QString &name)
{
    QStringEncoder gb("GB18030");
    return int(QByteArray(gb.encode(name)).size());
}

QString ClipName(const QString &name, int maxBytes)
{
    QStringEncoder gb("GB18030");
    int used = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        // A surrogate pair is one character: never cut between its halves.
        const qsizetype len = (name.at(end).isHighSurrogate() && end + 1 < name.size()) ? 2 : 1;
        const int bytes = int(QByteArray(gb.encode(QStringView(name).mid(end, len))).size());
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        end += len;
    }
    return name.left(end);
}

int ListCount(const QString &num, int limit, bool *clipped)
{
    const QString text = num.trimmed();
    // An empty Num is 0 without going through the converter.
    const int n = text.isEmpty() ? 0 : StrToIntIn(text, 0, std::numeric_limits<int>::max());
    if (clipped)
        *clipped = n > limit;
    // Example: Num "300" with limit 250 sets clipped and returns 250.
    return qMin(n, limit);
}

bool ParseHeadCount(const QString &text, int *count)
{
    int c = 0;
    // On a failed parse or a value outside 1 … 1250, *count is left untouched.
    if (!TryStrToInt(text.trimmed(), &c) || c < MinHeadCount || c > MaxHeadCount)
        return false;
    *count = c;
    return true;
}

bool LoadCandidateNames(CandidateNameArray &names)
{
    // This compares without trimming, so " 1" does not switch the candidate names on.
    if (nameListValue(QStringLiteral("NameEnb"), QStringLiteral("SeleNameEnb")) != QLatin1String("1"))
        return false;
    const QString section = nameListValue(QStringLiteral("SeleNamList"), QStringLiteral("SeleNamList"));
    // Slot 0 keeps Num as trimmed text; it is not parsed or clipped here.
    names[0] = nameListValue(section, QStringLiteral("Num")).trimmed();
    for (int k = 1; k <= MaxCandidates; ++k)
        names[size_t(k)] = NameOf(section, k).trimmed();
    return true;
}

} // namespace NameList
