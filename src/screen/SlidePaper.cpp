/*
 * Flattens a drawn page onto an opaque white RGB32 image of the same size.
 */
#include "screen/SlidePaper.h"

#include <QPainter>

QImage SlideOnPaper(const QImage &drawn)
{
    if (drawn.isNull())
        return {};
    QImage paper(drawn.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter p(&paper);
    p.drawImage(0, 0, drawn);
    return paper;
}
