/*
 * Maps SysSet keys to their allowed ranges and converts values through them.
 */
#include "store/SettingRanges.h"

#include "base/Convert.h"


namespace SettingRanges {

std::optional<IntRange> Of(const QString &key)
{
    struct Row
    {
        const char *key;
        IntRange range;
    };
    static const Row rows[] = {
        {"SysMuch", Units},         {"MustCome", HeadCount},     {"HadCome", HeadCount},
        {"SignIn", HeadCount},      {"ScreenWidth", ScreenSize}, {"ScreenHeight", ScreenSize},
        {"ScreenFontSize", FontSize},
    };
    // Keys match case-insensitively. Exact names are tried before the ScrnFontSize prefix, so
    // "scrnfontsize2" gets FontSize.
    for (const Row &r : rows)
        if (key.compare(QLatin1String(r.key), Qt::CaseInsensitive) == 0)
            return r.range;
    // The audience window's font size of each phase.
    if (key.startsWith(QLatin1String("ScrnFontSize"), Qt::CaseInsensitive))
        return FontSize;
    return std::nullopt;
}

int ToInt(const QString &key, const QString &text)
{
    const auto r = Of(key);
    // For example, SysMuch "600" lies outside Units (1 to 500) and throws; an unlisted key accepts
    // any whole number.
    return r ? StrToIntIn(text, r->min, r->max) : StrToInt(text);
}

bool TryToInt(const QString &key, const QString &text, int *value)
{
    const auto r = Of(key);
    return r ? TryStrToIntIn(text, r->min, r->max, value) : TryStrToInt(text, value);
}

} // namespace SettingRanges
