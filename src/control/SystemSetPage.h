#pragma once

#include <QWidget>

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
// levels, the state report, the password change and the exit button. Only the
// password change and the exit are wired so far; the other controls wait for
// their actions.
class SystemSetPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemSetPage)
public:
    explicit SystemSetPage(TFormVote &form);

    void BitBtn_ChangePinClick();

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

private:
    TFormVote &m_form;
};
