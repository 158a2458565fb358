/*
 * Converts between stored integer colours and QColor, mapping negative stored values to roles of
 * the application palette.
 */
#include "screen/StoredColor.h"

#include <QGuiApplication>
#include <QPalette>

QColor ColorFromStored(int stored)
{
    // Bits above the third byte are ignored; 255 gives pure red.
    if (stored >= 0)
        return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
    const QPalette pal = QGuiApplication::palette();
    // Only the low byte picks the role; any code not listed falls back to WindowText.
    switch (stored & 0xFF) {
    case 5: // window background
        return pal.color(QPalette::Base);
    case 8: // window text
        return pal.color(QPalette::Text);
    case 15: // button face
        return pal.color(QPalette::Button);
    case 18: // button text
        return pal.color(QPalette::ButtonText);
    case 13: // highlight
        return pal.color(QPalette::Highlight);
    case 14: // highlight text
        return pal.color(QPalette::HighlightedText);
    default:
        return pal.color(QPalette::WindowText);
    }
}

int ColorToStored(const QColor &colour)
{
    // Alpha is dropped; the result lies in 0 … 0xFFFFFF, so it never reads back as a system
    // colour.
    return colour.blue() * 65536 + colour.green() * 256 + colour.red();
}
