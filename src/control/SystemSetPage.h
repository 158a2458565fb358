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
class HubDialog;
class PageServices;
class QTimer;
class SeatMapWindow;

// Conference control: unit switching, speaking rules, the host's audio
// levels, the host state report and the automatic setup, the password change
// and the exit button. Each setting action sends one frame and waits for no
// reply; the state query shows what the host took.
class SystemSetPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemSetPage)
public:
    // hub, seatMap: the two windows its buttons open.
    SystemSetPage(PageServices &services, HubDialog &hub, SeatMapWindow &seatMap, QWidget *parent);

    void changePassword();

    // Unit control.
    void nextUnitNumber();
    void previousUnitNumber();
    void openUnit();
    void closeUnit();
    void closeAllUnits();
    void resetUnits();
    void setUnitCount();
    void assignUnitNumbers();

    // Speaking rules and switches.
    void setWorkMode();
    void setSpeakerLimit();
    void setAutoCloseTime();
    void setChairmanCount();
    void setChairmanTone();
    void setVoiceActivation();
    void enableCards();
    void disableCards();
    void enableLcd();
    void disableLcd();
    void showHubDialog();
    void showSeatMap();

    // Levels: a change arms the level timer, which sends only the last one.
    void levelChanged(Level level, int position);
    void onLevelTick();

    // Host state query, its time-out and its reply; the automatic setup.
    void queryHostState();
    void onStateQueryTimeout();
    void CheckSysSetReply(int length);
    void onAutoSetupTick();

    // Each time the tab is shown.
    void prepareForShow();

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
    QTimer *const Timer_Tone;           // sends the last level change
    QTimer *const Timer_ChkSysSet;      // the state query's time-out
    QTimer *const Timer_Auto_Init_Set;  // the automatic setup's steps

Q_SIGNALS:
    // The operator asked to close the program (Button_ExitSys).
    void closeRequested();
    // The units are being reset: line check and sign-in start again; finished
    // after the reset's pause.
    void unitResetStarted();
    void unitResetFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setReportLine(int line, const QString &text);
    void sendWithButton(QPushButton *button, CommandPair pair);
    void askThenSend(QPushButton *button, const char *questionKey, CommandPair pair);

    PageServices &m_services;
    HubDialog &m_hub;
    SeatMapWindow &m_seatMap;
    // The level frame waiting for the level timer.
    quint8 m_toneTicks = 0;
    CommandPair m_tonePair{};
    // Ticks of the automatic setup; one counter for the run.
    int m_setupTicks = 0;
};
