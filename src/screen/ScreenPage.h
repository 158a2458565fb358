#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTextEdit;
class TFormVote;

// The secondary-screen page: its preview box, window size and frame, text
// style, picture, banners, slides and the per-phase styles. The stored style
// is applied; the other actions plug in here.
class ScreenPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenPage)
public:
    explicit ScreenPage(TFormVote &form);

    // The stored style onto the audience window and the preview box.
    void ApplyStoredScreenStyle();

    QTextEdit *RichEdit_ToViewFrm = nullptr;
    QSlider *TrackBar_SetViewFont = nullptr;
    QLabel *Image_ForFont = nullptr;

    // Open, close, send.
    QPushButton *Bitn_CallViewFrm = nullptr;
    QPushButton *Bitn_ViewFrmClose = nullptr;
    QPushButton *Bitn_SendTxtToViewFrm = nullptr;
    QPushButton *Btn_Video_IP_Set = nullptr;

    // Window and text style.
    QGroupBox *GroupBox_Font = nullptr;
    QLabel *Lab_ScrnSize = nullptr;
    QComboBox *ComboBox_FrmViewSize = nullptr;
    QLabel *Lab_FontSize = nullptr;
    QComboBox *ComboBox_FrmViewFontColor = nullptr;
    QLabel *Lab_BakColor = nullptr;
    QComboBox *ComboBox_BakColor = nullptr;
    QLabel *Lab_Align = nullptr;
    QComboBox *ComboBox_Align = nullptr;
    QLabel *Lab_Picture = nullptr;
    QComboBox *ComboBox_AddPicture = nullptr;
    QCheckBox *CheckBoxFrmSide = nullptr;
    QCheckBox *CheckBoxAutoScrn = nullptr;
    QComboBox *ComboBox_SaveFont = nullptr;
    QPushButton *Btn_SaveFont = nullptr;

    // Banners.
    QGroupBox *GroupBox_DisTxt = nullptr;
    QComboBox *ComboBox_DisTxt = nullptr;
    QPushButton *Btn_SavDisTxt = nullptr;
    QCheckBox *CheckBox_UseDisTxt = nullptr;

    // Slides.
    QPushButton *suiBtn_ppt = nullptr;
    QPushButton *suiBtn_ppt_off = nullptr;
    // The slide file is chosen through the dialog interface with this filter.
    static constexpr const char *OpenDialog_pptFilter = "ppt (*.ppt)";
    QWidget *OleContainer = nullptr;

private:
    TFormVote &m_form;
};
