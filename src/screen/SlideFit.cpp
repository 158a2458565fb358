/*
 * Centres the largest rectangle of the page's shape that fits in the box, at least one pixel each
 * way.
 */
#include "screen/SlideFit.h"

#include <cmath>

QRect FitSlide(const QSizeF &page, const QSize &box)
{
    if (page.width() <= 0 || page.height() <= 0 || box.width() <= 0 || box.height() <= 0)
        return {};
    // Page 800×600 in a 400×400 box: scale 0.5, so 400×300 at (0,50).
    const double scale = std::min(box.width() / page.width(), box.height() / page.height());
    const int w = std::clamp(int(std::lround(page.width() * scale)), 1, box.width());
    const int h = std::clamp(int(std::lround(page.height() * scale)), 1, box.height());
    return {(box.width() - w) / 2, (box.height() - h) / 2, w, h};
}
