#pragma once

#include <QRect>
#include <QSizeF>

// Where a page of the given size lands in a box: as large as fits with its
// shape kept, centred. An empty page or box gives an empty rectangle.
QRect FitSlide(const QSizeF &page, const QSize &box);
