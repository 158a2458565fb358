#pragma once

#include <QString>
#include <exception>

// Raised when a setting or field that must hold a whole number does not.
// Handlers let it propagate: the application shows it in the standard error
// box and the program goes on.
class ConversionError final : public std::exception
{
public:
    explicit ConversionError(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Strict decimal conversion: optional blanks before, optional sign, digits,
// nothing after. Anything else throws ConversionError.
int StrToInt(const QString &text);

// The same rule without the exception.
bool TryStrToInt(const QString &text, int *value);

// The same rule within [min, max]: a value outside (a negative count, a zero
// where none makes sense, an absurd size) is as wrong as a non-number and
// never wraps into a smaller type.
int StrToIntIn(const QString &text, int min, int max);
bool TryStrToIntIn(const QString &text, int min, int max, int *value);
