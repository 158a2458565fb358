#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTextEdit;
class TFormVote;

// The ballot page: entry, time limit, pass settings. The ballot run itself
// plugs in here.
class VotePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VotePage)
public:
    explicit VotePage(TFormVote &form);

    // Seconds of the time-limit entries, by index; 0 means no limit.
    static int LimitSecondsFor(int index);
    // "  mm:ss" as the remaining-time display shows it.
    static QString TimeText(int seconds);

    void ZeroBallotCounts();
    void ResetBallotState();
    void LoadBallotOptions();
    void SetClockText(const QString &text);

    void ComboBox_LimiTimeChange();
    void Edit_PassChange();

    int LimitSeconds = 0;

    QTextEdit *RichEdit_NameVoteView = nullptr;
    QTextEdit *RichEdit_TxtVoteView = nullptr;
    QTextEdit *RichEdit_ResultView = nullptr;
    QLabel *Label_NowTime = nullptr;
    QLabel *Label_VoteFile_M = nullptr;
    QLabel *Label_VoteFile_S = nullptr;
    QLabel *Label_ResaultView = nullptr;
    QLabel *Label_VoteViewFontSet = nullptr;
    QGroupBox *GroupBox_DoVoteType = nullptr;
    QComboBox *ComboBox_LimiTime = nullptr;
    QLineEdit *Edit_Time = nullptr;
    QPlainTextEdit *Memo_OnTime = nullptr;
    QCheckBox *CheckBox_Snd = nullptr;
    QCheckBox *CheckBox_AutoBrushVote = nullptr;
    QCheckBox *CheckBox_ViewList = nullptr;
    QCheckBox *suiCheckBox_VoteListEnb = nullptr;
    QSlider *TrackBar_SetViewFonts = nullptr;
    QGroupBox *GroupBox15 = nullptr;
    QCheckBox *CheckBox_VotePassEnb = nullptr;
    QLineEdit *Edit_Pass = nullptr;
    QRadioButton *RadioButton_Come = nullptr;
    QRadioButton *RadioButton_SignIn = nullptr;
    QPushButton *Btn_VoteStart = nullptr;
    QPushButton *Btn_VoteStop = nullptr;
    QPushButton *Btn_ResultView = nullptr;
    QPushButton *Btn_ExitVoteFile = nullptr;
    QProgressBar *ProgressBar_Vote = nullptr;

private:
    TFormVote &m_form;
};
