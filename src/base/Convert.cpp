/*
 * TryStrToInt is the single parser, and the other three functions build on it. The throwing forms
 * raise ConversionError with the offending text in the message. ConversionError keeps a UTF-8 copy
 * of its message, so what() returns a pointer that stays valid as long as the exception.
 */
#include "base/Convert.h"

#include <limits>

// m_utf8 is built from m_message, which relies on m_message being declared first.
ConversionError::ConversionError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

bool TryStrToInt(const QString &text, int *value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped, not tabs. Trailing blanks are rejected by the digit loop.
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // "", "   " and a lone "-" are all rejected here.
    if (i == n)
        return false;
    // The 64-bit accumulator stops at INT_MAX+1, so long digit strings never overflow.
    // "-2147483648" is accepted, while "2147483648" gets through the loop and then fails the range
    // check below.
    qint64 acc = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        acc = acc * 10 + (c.unicode() - '0');
        if (acc > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        acc = -acc;
    if (acc > std::numeric_limits<int>::max() || acc < std::numeric_limits<int>::min())
        return false;
    // value may be null to test the text only.
    if (value)
        *value = int(acc);
    return true;
}

int StrToInt(const QString &text)
{
    int v = 0;
    if (!TryStrToInt(text, &v))
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool TryStrToIntIn(const QString &text, int min, int max, int *value)
{
    int v = 0;
    if (!TryStrToInt(text, &v) || v < min || v > max)
        return false;
    if (value)
        *value = v;
    return true;
}

int StrToIntIn(const QString &text, int min, int max)
{
    int v = 0;
    // Text that is not a number and a number out of range give different messages, for example
    // "'0' is not a valid value (1 to 9)".
    if (!TryStrToInt(text, &v))
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    if (v < min || v > max)
        throw ConversionError(QStringLiteral("'%1' is not a valid value (%2 to %3)").arg(text).arg(min).arg(max));
    return v;
}
