#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

// Where the audience window puts its layers and labels. All sizes are the
// window's outer size in pixels; the window only applies what this returns.
namespace ViewGeometry {

inline constexpr int NameLabels = 24;
inline constexpr quint8 LayoutOnly = 200;
inline constexpr quint8 LayoutAndColours = 201;
inline constexpr quint8 Relayout = 255;

// The name-grid panel: top left, width − 8, height − 28.
QRect PanelRect(QSize window);
// The list table: left 2, top 0, width − 12, height − 30.
QRect ListTableRect(QSize window);
// Columns k, k, 2k with k = width div 3 − 3.
std::array<int, 3> ListColumnWidths(int windowWidth);

// Ballot codes 4 … 9 lay the labels out as the ballot summary.
constexpr bool IsVoteLayout(int mode)
{
    return mode >= 4 && mode <= 9;
}
// The layout a resize repeats: the last sign-in or ballot layout, else layout only.
constexpr quint8 ResizeMode(quint8 gridMode)
{
    return gridMode < 10 ? gridMode : Relayout;
}

struct NameGrid
{
    QRect panel;
    std::array<QPoint, NameLabels> labels; // label n at [n − 1]
    int header1Top = 0;
    int header2Top = 0;
    int fontSize = 0;
};
// Six rows of four names over the lower part of the panel, headers above.
NameGrid NameGridLayout(QSize window);

// Font size of the labels: panel width div 40.
int LabelFontSize(int panelWidth);
// Left of a label of that width centred on the panel (halves toward zero).
int CentredLeft(int panelWidth, int labelWidth);
// Top of ballot label n (1 … 7).
int VoteLabelTop(int panelHeight, int n);

// Caps Lock returns to the main window only while the audience window lies
// over the operator's display: limit 100 with the text layer focused, else 10.
bool CapsLockReturns(QRect window, int primaryWidth, bool textLayerFocused);

// The display to the right of the primary one (nearest first); a null rect when
// there is none.
QRect ScreenRightOf(const QList<QRect> &screens, QRect primary);

// The stored window size within the desktop all displays make up together: a
// size from a projector no longer plugged in, or an absurd one, never makes
// the window larger than what can be seen. Unchanged without displays.
QSize BoundedToDisplays(QSize stored, const QList<QRect> &screens);

} // namespace ViewGeometry
