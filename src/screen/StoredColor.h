#pragma once

#include <QColor>

// Colours are stored as B*65536 + G*256 + R; a negative value names a system
// colour by its code (0xFF0000nn read as a signed number).
QColor ColorFromStored(int stored);
int ColorToStored(const QColor &colour);
