#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class StringGrid;
class PageServices;
class QTimer;

// Which units are on line: asks the host, lists the answer with counts, and
// resets all units on request.
class LineCheckPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineCheckPage)
public:
    LineCheckPage(PageServices &services, QWidget *parent);

    // The grid as the main window leaves it at show: heading and one empty row.
    void ResetGrid();

    void startLineCheck();
    void LineCheckReply(int length);
    void onLineCheckTick();
    // The reply did not come in time (Err37).
    void LineCheckTimedOut();
    void resetUnits();

    StringGrid *StringGrid_LineChk = nullptr;
    QPushButton *BitBtn_LineChk = nullptr;
    QPushButton *Btn_RstCell = nullptr;
    QPushButton *Button4 = nullptr;
    QTimer *const Timer_LineChk;
    QLabel *Label_OnLine = nullptr;
    QLabel *Label_NotOnLine = nullptr;
    QLabel *Label_AllCell = nullptr;
    QLabel *Label_Ver = nullptr;
    QProgressBar *ProgressBar_LineChk = nullptr;

Q_SIGNALS:
    // The operator asked to close the program (Button4).
    void closeRequested();
    // The host never answered the line check: a ballot may be started again.
    void hostSilent();

private:
    void setCountColour(const QColor &colour);
    void setProgress(int value, bool paint);

    PageServices &m_services;
    quint64 m_checkOp = 0;
};
