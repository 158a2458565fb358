#pragma once

#include <QString>

#include <optional>

// The sane range of each numeric setting of section SysSet. A value outside
// is a conversion error like a non-number: a negative count never wraps into
// 65529 delegates, an absurd size never reaches a loop or an allocation.
struct IntRange
{
    int min = 0;
    int max = 0;
};

namespace SettingRanges {

// Units in the system: the protocol addresses 1 to 500.
inline constexpr IntRange Units{1, 500};
// Delegate head counts go to the host as two-part counts up to 1250.
inline constexpr IntRange HeadCount{0, 1250};
// The audience window's stored outer size; the displays bound it further.
inline constexpr IntRange ScreenSize{1, 32767};
inline constexpr IntRange FontSize{1, 1000};

// None for a key without a range of its own.
std::optional<IntRange> Of(const QString &key);

// Strict conversion of the value of `key` within its range (any whole number
// for a key without one). Throws ConversionError.
int ToInt(const QString &key, const QString &text);
bool TryToInt(const QString &key, const QString &text, int *value);

} // namespace SettingRanges
