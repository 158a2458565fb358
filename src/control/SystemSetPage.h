#pragma once

#include "control/SpeakingRules.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTextEdit;
class RadioGroup;
class TFormVote;

// Conference control: unit switching, speaking rules, the host's audio
// levels, the host state report and the automatic setup, the password change
// and the exit button. Each setting action sends one frame and waits for no
// reply; the state query shows what the host took.
class SystemSetPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemSetPage)
public:
    explicit SystemSetPage(TFormVote &form);

    void BitBtn_ChangePinClick();

    // Unit control.
    void suiButton1Click();
    void suiButton3Click();
    void suitempBitn_OpenCellClick();
    void suitempBitn_CloseCellClick();
    void suitempBitn_CloseAllClick();
    void suitempBitn_SysRestClick();
    void suitempBitn_SetSpkCellMuchClick();
    void suitempBitn_SetCellNumAtOnceClick();

    // Speaking rules and switches.
    void suitempBtn_SetWorkModeClick();
    void suitempBtn_SetSpkMuchClick();
    void suitempBtn_SetAutoTimeClick();
    void suitempBtn_SetChairNumClick();
    void suitempBtn_SetChairSndClick();
    void suiBtn_AutoOpenClick();
    void suiBtn_CardEnbClick();
    void suiBtn_CardDisClick();
    void suiButton_LcdEnbClick();
    void suiButton_LcdDisClick();
    void suiBtn_AdvanceClick();
    void Btn_OpenGrndFrmClick();

    // Levels: a change arms the level timer, which sends only the last one.
    void LevelChange(Level level, int position);
    void Timer_ToneTimer();

    // Host state query, its time-out and its reply; the automatic setup.
    void suitempBtn_ViewModeStateClick();
    void Timer_ChkSysSetTimer();
    void CheckSysSetReply(int length);
    void Timer_Auto_Init_SetTimer();

    // Each time the tab is shown.
    void SystemSetShow();

    QSlider *levelBar(Level level) const;
    // One line (0..7) of the state report.
    QString reportLine(int line) const;

    // Unit control.
    QGroupBox *GroupBox_CellControl = nullptr;
    QLabel *LabCellNum = nullptr;
    QLineEdit *Edit_CellNum = nullptr;
    QPushButton *suiButton1 = nullptr; // "+"
    QPushButton *suiButton3 = nullptr; // "-"
    QPushButton *Bitn_OpenCell = nullptr;
    QPushButton *Bitn_CloseCell = nullptr;
    QPushButton *Bitn_CloseAll = nullptr;
    QPushButton *Bitn_SysRest = nullptr;
    QPushButton *Bitn_SetSpkCellMuch = nullptr;
    QPushButton *Bitn_SetCellNumAtOnce = nullptr;

    // Speaking rules.
    QLabel *LabWorkMode = nullptr;
    QComboBox *ComboBox_SetWorkMode = nullptr;
    QPushButton *Btn_SetWorkMode = nullptr;
    QLabel *LabSpkNum = nullptr;
    QComboBox *ComboBox_SetSpkMuch = nullptr;
    QPushButton *Btn_SetSpkMuch = nullptr;
    QLabel *LabMuteTime = nullptr;
    QComboBox *ComboBox_SetMuteTime = nullptr;
    QPushButton *Btn_SetMuteTime = nullptr;
    QLabel *Lab_AutoTime = nullptr;
    QLineEdit *Edit_AutoTime = nullptr;
    QPushButton *Btn_SetAutoTime = nullptr;
    QComboBox *ComboBox_SetChairNum = nullptr;
    QPushButton *Btn_SetChairNum = nullptr;
    RadioGroup *RadioGroup_ChairSnd = nullptr;
    QPushButton *Btn_SetChairSnd = nullptr;
    RadioGroup *RadioGroup_AutoOpen = nullptr;
    QPushButton *suiBtn_AutoOpen = nullptr;

    // Card reader, unit displays, hub branches.
    QPushButton *suiBtn_CardEnb = nullptr;
    QPushButton *suiBtn_CardDis = nullptr;
    QPushButton *suiButton_LcdEnb = nullptr;
    QPushButton *suiButton_LcdDis = nullptr;
    QPushButton *suiBtn_Advance = nullptr;

    // Audio levels.
    QGroupBox *GroupBox7 = nullptr;
    QLabel *LabBarHi = nullptr;
    QLabel *LabBarMid = nullptr;
    QLabel *LabBarLow = nullptr;
    QLabel *LabBarVolLine = nullptr;
    QLabel *LabBarVolPho = nullptr;
    QLabel *LabBarVolSys = nullptr;
    QLabel *LabBarAutoLeve = nullptr;
    QSlider *TrackBar_Treble = nullptr;
    QSlider *TrackBar_Mediant = nullptr;
    QSlider *TrackBar_Bass = nullptr;
    QSlider *TrackBar_LineIn = nullptr;
    QSlider *TrackBar_Phone = nullptr;
    QSlider *TrackBar_Volume = nullptr;
    QSlider *TrackBar_AutoLeve = nullptr;

    // State report and the buttons of the neighbouring functions.
    QTextEdit *RichEdit_SysSet = nullptr;
    QPushButton *Btn_ViewModeState = nullptr;
    QPushButton *Btn_OpenGrndFrm = nullptr;
    QPushButton *BitBtn_ChangePin = nullptr;
    QPushButton *Button_ExitSys = nullptr;
    QPushButton *Btn_BackupDb = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setReportLine(int line, const QString &text);
    void sendWithButton(QPushButton *button, CommandPair pair);
    void askThenSend(QPushButton *button, const char *questionKey, CommandPair pair);

    TFormVote &m_form;
    // The level frame waiting for the level timer.
    quint8 m_toneTicks = 0;
    CommandPair m_tonePair{};
    // Ticks of the automatic setup; one counter for the run.
    int m_setupTicks = 0;
};
