#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Cells of one line of plain text, painted as the style paints them, with
// their laid-out text kept between paints (per text, font and width): a
// reply that repaints hundreds of cells does not lay out the same texts
// again, which is most of such a paint. The style still draws each cell's
// background, selection and focus; the text goes where the style would put it.
class LaidOutCells final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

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

    const QStaticText &laidOut(const QString &text, const QFont &font, int width, Qt::TextElideMode elide) const;

    mutable QHash<Key, QStaticText> m_laidOut;
};
