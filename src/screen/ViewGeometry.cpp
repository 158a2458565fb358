/*
 * Computes, as pure functions of window and display geometry, where the audience window places its
 * panel, list table, name and ballot labels, and which display and size it should use.
 */
#include "screen/ViewGeometry.h"

namespace ViewGeometry {

QRect PanelRect(QSize window)
{
    return {0, 0, window.width() - 8, window.height() - 28};
}

QRect ListTableRect(QSize window)
{
    return {2, 0, window.width() - 12, window.height() - 30};
}

std::array<int, 3> ListColumnWidths(int windowWidth)
{
    // For width 800, k = 263, giving 263, 263, 526.
    const int k = windowWidth / 3 - 3;
    return {k, k, 2 * k};
}

int LabelFontSize(int panelWidth)
{
    return panelWidth / 40;
}

int CentredLeft(int panelWidth, int labelWidth)
{
    return panelWidth / 2 - labelWidth / 2;
}

int VoteLabelTop(int panelHeight, int n)
{
    // For height 572, label 1 is at 71 − 28 = 43 and each next label 71 lower.
    return (panelHeight / 8) * n - panelHeight / 20;
}

NameGrid NameGridLayout(QSize window)
{
    NameGrid g;
    g.panel = PanelRect(window);
    const int w = g.panel.width();
    const int h = g.panel.height();
    const int u = w / 9;
    const int v = h / 10;
    for (int n = 1; n <= NameLabels; ++n) {
        const int r = (n - 1) / 4;
        const int c = (n - 1) % 4;
        // For an 800 × 600 window (panel 792 × 572, u 88, v 57), label 1 sits at (88, 173) and
        // label 24 at (616, 458): columns fall at odd ninths, rows run from 7v to 2v above the
        // bottom.
        g.labels[size_t(n - 1)] = QPoint((2 * c + 1) * u, h - (7 - r) * v);
    }
    g.header1Top = h / 20;
    g.header2Top = h / 6;
    g.fontSize = LabelFontSize(w);
    return g;
}

bool CapsLockReturns(QRect window, int primaryWidth, bool textLayerFocused)
{
    const int limit = textLayerFocused ? 100 : 10;
    return window.left() < limit && window.top() < limit && primaryWidth > window.width() - limit
           && primaryWidth < window.width() + limit;
}

QRect ScreenRightOf(const QList<QRect> &screens, QRect primary)
{
    QRect best;
    for (const QRect &s : screens) {
        if (s == primary || s.left() <= primary.right())
            continue;
        // Side by side, not a display stacked far above or below.
        if (s.bottom() < primary.top() || s.top() > primary.bottom())
            continue;
        // QRect::right is inclusive, so a display starting right after the primary one has gap 1;
        // the smallest gap wins.
        const int gap = s.left() - primary.right();
        if (best.isNull() || gap < best.left() - primary.right())
            best = s;
    }
    return best;
}

QSize BoundedToDisplays(QSize stored, const QList<QRect> &screens)
{
    QRect desktop;
    for (const QRect &s : screens)
        desktop = desktop.united(s);
    if (desktop.isEmpty())
        return stored;
    return stored.boundedTo(desktop.size());
}

} // namespace ViewGeometry
