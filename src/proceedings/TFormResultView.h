#pragma once

#include <QWidget>

class QPushButton;
class Tessaro;

// The stored result of a ballot as a chart, and its printing.
class TFormResultView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormResultView)
public:
    explicit TFormResultView(Tessaro &app);

    // The FileID of the proposal to show; set before the window is shown.
    int ViewProposal = 0;
    // The chart shows a pie (true) or bars (false) at its next refresh.
    bool PieShown = false;
    QPushButton *Btn_ChartSele = nullptr;

private:
    Tessaro &m_app;
};
