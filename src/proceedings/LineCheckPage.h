#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class StringGrid;
class TFormVote;

// Which units are on line: asks the host, lists the answer with counts, and
// resets all units on request.
class LineCheckPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineCheckPage)
public:
    explicit LineCheckPage(TFormVote &form);

    // The grid as the main window leaves it at show: heading and one empty row.
    void ResetGrid();

    void BitBtn_LineChkClick();
    void LineCheckReply(int length);
    void Timer_LineChkTimer();
    // The reply did not come in time (Err37).
    void LineCheckTimedOut();
    void Btn_RstCellClick();

    StringGrid *StringGrid_LineChk = nullptr;
    QPushButton *BitBtn_LineChk = nullptr;
    QPushButton *Btn_RstCell = nullptr;
    QPushButton *Button4 = nullptr;
    QLabel *Label_OnLine = nullptr;
    QLabel *Label_NotOnLine = nullptr;
    QLabel *Label_AllCell = nullptr;
    QLabel *Label_Ver = nullptr;
    QProgressBar *ProgressBar_LineChk = nullptr;

private:
    void setCountColour(const QColor &colour);
    void setProgress(int value, bool paint);

    TFormVote &m_form;
    quint64 m_checkOp = 0;
};
