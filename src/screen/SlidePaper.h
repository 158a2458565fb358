#pragma once

#include <QImage>

// A drawn page on white, as 32-bit RGB: what the page leaves unpainted is
// paper, not the black around the slide.
QImage SlideOnPaper(const QImage &drawn);
