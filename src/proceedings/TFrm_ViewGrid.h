#pragma once

#include <QWidget>

class Tessaro;

// The per-unit list of who pressed what in a ballot. Created once at start and kept; closing it only hides it.
class TFrm_ViewGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFrm_ViewGrid)
public:
    explicit TFrm_ViewGrid(Tessaro &app);

    // The unit-by-unit list from the last per-unit reply of n bytes.
    void ShowVoteDetail(int n);

private:
    Tessaro &m_app;
};
