/*
 * Keeps one flag so that repeated calls with the same value push or pop the override cursor only
 * once.
 */
#include "widgets/Cursor.h"

#include <QApplication>
#include <QCursor>

namespace {
bool g_busy = false;
}

void SetBusyCursor(bool busy)
{
    if (busy == g_busy)
        return;
    g_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

bool BusyCursorShown()
{
    return g_busy;
}
