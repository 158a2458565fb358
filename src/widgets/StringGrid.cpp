/*
 * A read-only QTableWidget with single-row selection, addressed with the heading as row 0. Cell
 * and SetCell send row 0 to the header items made in the constructor and row n to table row n-1.
 * The delegate paints cells from cached laid-out text.
 */
#include "widgets/StringGrid.h"

#include "widgets/LaidOutCells.h"

#include <QHeaderView>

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
    // Example: 5 rows counting the heading make 4 body rows; a count of 0 or 1 makes none.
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
    // Writing past the end grows the table: row 7 on a 3-row body sets 7 body rows, so table row 6
    // exists.
    if (row - 1 >= rowCount())
        setRowCount(row);
    QTableWidgetItem *it = item(row - 1, column);
    if (!it)
        setItem(row - 1, column, new QTableWidgetItem(text));
    else
        it->setText(text);
}
