/*
 * Shows the cursor's snapshot as a fixed four-column table, one row per record in snapshot order.
 * Columns gives each column its field, caption and alignment. m_columns maps these to the cursor's
 * field indices and is rebuilt inside a model reset whenever the cursor reports a new snapshot.
 * Every cursor notice, whether a move or a reload, is passed on as currentRowChanged.
 */
#include "store/ProposalTableModel.h"

#include "store/TableCursor.h"

namespace {
struct Column
{
    const char *field;
    const char16_t *caption;
    bool centred;
};
constexpr Column Columns[] = {
    {"FileID", u"提案号", true},
    {"FileName", u"提案题目", false},
    {"FileTxt", u"提案内容", false},
    {"VoteYesOrNo", u"是否已表决", true},
};
} // namespace

ProposalTableModel::ProposalTableModel(TableCursor &cursor, QObject *parent)
    : QAbstractTableModel(parent), m_cursor(cursor)
{
    // Builds the column map before the listener is set, so the model is usable even if the cursor
    // never reports.
    cursorChanged(true);
    m_cursor.setListener([this](bool snapshotChanged) { cursorChanged(snapshotChanged); });
}

ProposalTableModel::~ProposalTableModel()
{
    // The listener captures this; clearing it stops the cursor from calling into a destroyed
    // model.
    m_cursor.setListener({});
}

QString ProposalTableModel::fieldOfColumn(int column)
{
    if (column < 0 || column >= int(std::size(Columns)))
        return {};
    return QString::fromLatin1(Columns[column].field);
}

int ProposalTableModel::currentRow() const
{
    // recNo is 1-based and 0 past the end, so the past-end position gives -1; during edit or
    // insert no row is current.
    return m_cursor.state() == TableCursor::State::Browse ? m_cursor.recNo() - 1 : -1;
}

void ProposalTableModel::cursorChanged(bool snapshotChanged)
{
    if (snapshotChanged) {
        beginResetModel();
        m_columns.clear();
        for (int c = 0; c < int(std::size(Columns)); ++c)
            m_columns << (m_cursor.isActive() ? m_cursor.fieldIndex(fieldOfColumn(c)) : -1);
        endResetModel();
    }
    emit currentRowChanged(currentRow());
}

int ProposalTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cursor.recordCount();
}

int ProposalTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(Columns));
}

QVariant ProposalTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Columns[index.column()].centred ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const QVariant v = m_cursor.value(index.row(), m_columns.at(index.column()));
    return v.isNull() ? QString() : v.toString();
}

QVariant ProposalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(std::size(Columns)))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf16(Columns[section].caption);
}
