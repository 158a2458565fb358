#pragma once

#include <QTableWidget>

// A table addressed the old way: cell(column, row) with row 0 the heading row
// and rows 1.. the body, and a row count that includes the heading.
class StringGrid final : public QTableWidget
{
    Q_OBJECT
public:
    StringGrid(int columns, QWidget *parent);

    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int rowsWithHeading);
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString &text);
};
