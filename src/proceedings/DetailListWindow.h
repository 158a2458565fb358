#pragma once

#include "proceedings/ResultReport.h"

#include <QWidget>

class QTableView;
class PageServices;
class VoteDetailModel;

// The per-unit list of who pressed what in a ballot, refilled from every
// per-unit reply whether it is shown or not. Created once at start and kept;
// closing it only hides it and unticks the ballot page's "ViewList".
class DetailListWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailListWindow)
public:
    explicit DetailListWindow(PageServices &services);

    // Fills the list from the first n bytes of the last reply.
    void ShowVoteDetail(int n);

    // The old grid's addressing: row 0 the headings, rows 1.. the units.
    QString Cell(int column, int row) const;
    int RowCount() const;

    QTableView *StringGrid_VoteResultList = nullptr;

Q_SIGNALS:
    // Closed or hidden: the ballot page unticks its box.
    void hidden();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    PageServices &m_services;
    VoteDetailModel *m_model = nullptr;
};
