#include "widgets/StringGrid.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace {

// The cells hold one line of plain text, and a sign-in or line-check reply
// repaints hundreds of them: laying their text out again is most of a
// paint. The laid-out text is kept per text, font and width; the style still
// draws each cell's background, selection and focus, and the text goes where
// and how the style would put it.
class LaidOutCells final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const QString text = opt.text;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (text.isEmpty())
            return;
        opt.text = text;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // Text alone has the whole cell; asking the style would lay the text out to size it.
        const bool textAlone = !(opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration));
        const QRect box = (textAlone ? opt.rect : style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget))
                              .adjusted(margin, 0, -margin, 0);
        if (box.width() <= 0 || box.height() <= 0)
            return;
        const QStaticText &laid = laidOut(text, opt.font, box.width(), opt.textElideMode);
        const QSizeF size = laid.size();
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
        QPalette::ColorGroup group = (widget ? widget->isEnabled() : bool(opt.state & QStyle::State_Enabled))
                                         ? QPalette::Normal
                                         : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->save();
        painter->setPen(opt.palette.color(
            group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        painter->setClipRect(box, Qt::IntersectClip);
        painter->drawStaticText(QPointF(x, y), laid);
        painter->restore();
    }

private:
    struct Key {
        QString text;
        QFont font;
        int width = 0;
        Qt::TextElideMode elide = Qt::ElideRight;
        bool operator==(const Key &o) const
        {
            return width == o.width && elide == o.elide && text == o.text && font == o.font;
        }
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.text, key.font, key.width); }

    // A few screens of cells; more and the oldest way to forget is to forget all.
    static constexpr qsizetype MaxLaidOut = 4096;

    const QStaticText &laidOut(const QString &text, const QFont &font, int width, Qt::TextElideMode elide) const
    {
        Key key{text, font, width, elide};
        auto it = m_laidOut.find(key);
        if (it != m_laidOut.end())
            return *it;
        if (m_laidOut.size() >= MaxLaidOut)
            m_laidOut.clear();
        const QFontMetrics metrics(font);
        const QString shown = metrics.horizontalAdvance(text) > width ? metrics.elidedText(text, elide, width) : text;
        QStaticText laid(shown);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        return *m_laidOut.insert(std::move(key), std::move(laid));
    }

    mutable QHash<Key, QStaticText> m_laidOut;
};

} // namespace

StringGrid::StringGrid(int columns, QWidget *parent)
    : QTableWidget(0, columns, parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < columns; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem());
    setItemDelegate(new LaidOutCells(this));
}

void StringGrid::SetRowCount(int rowsWithHeading)
{
    setRowCount(qMax(0, rowsWithHeading - 1));
}

QString StringGrid::Cell(int column, int row) const
{
    if (row == 0) {
        const QTableWidgetItem *h = horizontalHeaderItem(column);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *it = item(row - 1, column);
    return it ? it->text() : QString();
}

void StringGrid::SetCell(int column, int row, const QString &text)
{
    if (row == 0) {
        horizontalHeaderItem(column)->setText(text);
        return;
    }
    if (row - 1 >= rowCount())
        setRowCount(row);
    QTableWidgetItem *it = item(row - 1, column);
    if (!it)
        setItem(row - 1, column, new QTableWidgetItem(text));
    else
        it->setText(text);
}
