#pragma once

#include <QAbstractTableModel>

class TableCursor;

// Feeds the proposal grid from the VoteFile cursor: the four shown fields of
// every record of its snapshot, in table order. Follows the cursor; the
// cursor must outlive the model.
class ProposalTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProposalTableModel)

public:
    explicit ProposalTableModel(TableCursor &cursor, QObject *parent = nullptr);
    ~ProposalTableModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The field shown in a column.
    static QString fieldOfColumn(int column);
    // Row of the current record, -1 when there is none.
    int currentRow() const;

signals:
    // The grid keeps its selection on the current record with this.
    void currentRowChanged(int row);

private:
    void cursorChanged(bool snapshotChanged);

    TableCursor &m_cursor;
    QList<int> m_columns; // field index in the cursor per shown column, -1 if missing
};
