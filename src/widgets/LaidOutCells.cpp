/*
 * Paints item-view cells by letting the style draw everything except the text, then drawing the
 * text from a cache of prepared QStaticText objects. paint() finds the text rectangle, asks
 * laidOut() for the prepared text (elided if too wide), and places it by the cell's alignment. The
 * cache is a mutable hash on the delegate, keyed by text, font, width and elide mode, and it is
 * emptied all at once when it reaches its limit.
 */
#include "widgets/LaidOutCells.h"

#include <QApplication>
#include <QPainter>

namespace {
// A few screens of cells; more and the simplest way to forget is to forget all.
constexpr qsizetype MaxLaidOut = 4096;
} // namespace

void LaidOutCells::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QString text = opt.text;
    // With the text cleared, the style draws only the background, selection, check box, icon and
    // focus.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty())
        return;
    opt.text = text;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Text alone has the whole cell; asking the style would lay the text out to size it.
    const bool textAlone =
        !(opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration));
    const QRect box = (textAlone ? opt.rect : style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget))
                          .adjusted(margin, 0, -margin, 0);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QStaticText &laid = laidOut(text, opt.font, box.width(), opt.textElideMode);
    const QSizeF size = laid.size();
    // Example: a box with left edge 10 and width 100, and text 40 wide, gives x = 70 for right
    // alignment and x = 40 when centred.
    const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    qreal x = box.left();
    if (align & Qt::AlignRight)
        x = box.right() + 1 - size.width();
    else if (align & Qt::AlignHCenter)
        x = box.left() + (box.width() - size.width()) / 2;
    qreal y = box.top();
    if (align & Qt::AlignBottom)
        y = box.bottom() + 1 - size.height();
    else if (align & Qt::AlignVCenter)
        y = box.top() + (box.height() - size.height()) / 2;
    // Disabled when the view is disabled, or the item when there is no view; enabled cells of a
    // window that is not active use the Inactive colours.
    QPalette::ColorGroup group = (widget ? widget->isEnabled() : bool(opt.state & QStyle::State_Enabled))
                                     ? QPalette::Normal
                                     : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    // Saved and restored so that the pen, font and clip do not carry over to the next cell.
    painter->save();
    painter->setPen(opt.palette.color(
        group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    painter->setClipRect(box, Qt::IntersectClip);
    painter->drawStaticText(QPointF(x, y), laid);
    painter->restore();
}

const QStaticText &LaidOutCells::laidOut(const QString &text, const QFont &font, int width,
                                         Qt::TextElideMode elide) const
{
    Key key{text, font, width, elide};
    auto it = m_laidOut.find(key);
    if (it != m_laidOut.end())
        return *it;
    // paint() uses the returned reference before any further lookup, because a later insert or
    // clear may move or drop it.
    if (m_laidOut.size() >= MaxLaidOut)
        m_laidOut.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(QTransform(), font);
    // Laid out once; a text too wide is cut with the style's mark and laid out again.
    if (laid.size().width() > width) {
        // The key keeps the full text, so later paints at this width find the cut version
        // directly.
        laid.setText(QFontMetrics(font).elidedText(text, elide, width));
        laid.prepare(QTransform(), font);
    }
    return *m_laidOut.insert(std::move(key), std::move(laid));
}
