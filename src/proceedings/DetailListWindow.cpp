/*
 * Shows the per-unit ballot detail in an always-on-top table window with fixed row heights and
 * column widths. ShowVoteDetail reads the name-list and settings INI keys, builds a VoteDetail
 * from the link's last reply and hands it to VoteDetailModel. The model either resets or signals
 * changed cells, depending on whether the row count changed. Cell and RowCount read that detail
 * back with the headings as row 0. Showing the window fills the headings if none were built yet
 * and centres it over the main widget; hiding it emits hidden.
 */
#include "proceedings/DetailListWindow.h"

#include "base/SharedState.h"
#include "delegates/NameList.h"
#include "link/HostLink.h"
#include "services/PageServices.h"
#include "store/IniFile.h"
#include "widgets/LaidOutCells.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHideEvent>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

// The rows live in one list swapped whole per reply: a poll of 500 units
// costs one repaint, not 2000 item updates.
class VoteDetailModel final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setDetail(VoteDetail detail)
    {
        // With the same row count, the view keeps its scroll position and selection, and only the
        // four headings and every cell are marked changed. For example, 500 rows replaced by 500
        // rows emits dataChanged over (0,0)–(499,3). A different count needs a full reset because
        // rows were added or removed.
        const bool sameShape = detail.rows.size() == m_detail.rows.size();
        if (!sameShape)
            beginResetModel();
        m_detail = std::move(detail);
        if (!sameShape) {
            endResetModel();
            return;
        }
        emit headerDataChanged(Qt::Horizontal, 0, 3);
        emit dataChanged(index(0, 0), index(rowCount() - 1, 3), {Qt::DisplayRole});
    }
    const VoteDetail &detail() const { return m_detail; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_detail.rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // A row with fewer than four cells gives an empty string for the missing columns through
        // value().
        return m_detail.rows.at(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only sections 0 to 3 are answered, matching the four heading strings.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return m_detail.headings[section];
        return {};
    }

private:
    // Starts with no rows and four empty headings, so the headings can be indexed 0–3 before any
    // reply. showEvent detects the unfilled state by heading 0 being empty.
    VoteDetail m_detail{{}, {QStringList{QString(), QString(), QString(), QString()}}};
};

DetailListWindow::DetailListWindow(PageServices &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), m_services(services)
{
    setObjectName(QStringLiteral("Frm_ViewGrid"));
    setWindowTitle(QStringLiteral("   Delvio View"));
    m_model = new VoteDetailModel(this);
    StringGrid_VoteResultList = new QTableView(this);
    StringGrid_VoteResultList->setObjectName(QStringLiteral("StringGrid_VoteResultList"));
    QTableView *grid = StringGrid_VoteResultList;
    grid->setModel(m_model);
    grid->setItemDelegate(new LaidOutCells(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->verticalHeader()->setVisible(false);
    // Fixed row heights and column widths mean sizes are not worked out from cell contents on each
    // refresh.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The last column takes whatever width is left when the window is widened.
    grid->horizontalHeader()->setStretchLastSection(true);
    const int widths[4] = {137, 145, 148, 170};
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, widths[c]);
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(14);
    grid->setFont(font);
    grid->horizontalHeader()->setFont(font);
    // Colours through palettes, not a style sheet: style-sheet painting costs
    // more than the refresh itself at 500 units.
    QPalette body = grid->palette();
    body.setColor(QPalette::Base, QColor(231, 231, 231));
    body.setColor(QPalette::Text, Qt::black);
    grid->setPalette(body);
    QHeaderView *header = grid->horizontalHeader();
    QPalette heading = header->palette();
    heading.setColor(QPalette::Button, QColor(94, 94, 236));
    heading.setColor(QPalette::Window, QColor(94, 94, 236));
    heading.setColor(QPalette::ButtonText, Qt::white);
    header->setPalette(heading);
    header->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    // The width is the four column widths plus 24 pixels: 137+145+148+170+24 = 624.
    resize(137 + 145 + 148 + 170 + 24, 460);
}

void DetailListWindow::ShowVoteDetail(int n)
{
    // These keys are read again on every call, so an INI change shows from the next reply.
    const QString section =
        ReadIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"));
    const bool showNames =
        ReadIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SignInNameEnb")) == QLatin1String("1");
    const bool showChoice =
        ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("str_pressResults_enb")) == QLatin1String("1");
    const QByteArray &reply = m_services.link().ReplyBuffer();
    // Names are fetched only when they are shown. n is clamped to 0..reply size, so n = 600 with a
    // 500-byte reply asks for 500 names.
    QStringList names;
    if (showNames)
        names = NameList::NamesOf(section, std::clamp(n, 0, int(reply.size())));
    // Units count from 1: unit 1 takes names[0], and a unit past the end of the list gets an empty
    // name from value().
    m_model->setDetail(BuildVoteDetail(reply, n, m_services.state().LanguageCode == QLatin1String("1"), showChoice,
                                       showNames, [&names](int unit) { return names.value(unit - 1); }));
    // Who has voted, without what: the choice column is not even shown.
    StringGrid_VoteResultList->setColumnHidden(3, !showChoice);
}

QString DetailListWindow::Cell(int column, int row) const
{
    const VoteDetail &d = m_model->detail();
    // A column outside 0–3 gives an empty string. A row past the end also gives empty text,
    // because rows.value(row - 1) returns an empty row.
    if (column < 0 || column > 3)
        return {};
    if (row == 0)
        return d.headings[column];
    return d.rows.value(row - 1).value(column);
}

int DetailListWindow::RowCount() const
{
    // The +1 counts the heading row, so an empty list still reports 1.
    return m_model->rowCount() + 1;
}

void DetailListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring from minimised. Filling and
    // recentring run only when the program itself shows the window.
    if (event->spontaneous())
        return;
    // Opened before the first per-unit reply: the headings at least, not a
    // blank blue bar.
    if (m_model->detail().headings[0].isEmpty())
        ShowVoteDetail(0);
    // Centred over the main widget's frame at each non-spontaneous show. Without a main widget the
    // window stays where it was.
    if (const QWidget *main = m_services.mainWidget()) {
        QRect mine = frameGeometry();
        mine.moveCenter(main->frameGeometry().center());
        move(mine.topLeft());
    }
}

void DetailListWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Sent on every hide, including a close, since closing this window only hides it.
    Q_EMIT hidden();
}
