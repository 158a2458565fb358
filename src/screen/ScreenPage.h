#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTextEdit;
class SlideConverter;
class SlideDeck;
class SlideView;
class PageServices;
class AudienceWindow;

// The secondary-screen page: its preview box, window size and frame, text
// style, picture, banners, slides and the per-phase styles. Every setting is
// stored the moment it changes.
class ScreenPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenPage)
public:
    ScreenPage(PageServices &services, QWidget *parent);

    // A proposal's own font, as it went onto the audience window: the preview
    // box and the size bar follow.
    void ShowProposalFont(int size, const QColor &text, const QColor &back, const QString &family);

    // The stored style onto the audience window and the preview box.
    void ApplyStoredScreenStyle();

    // The tab-show steps (run whenever the tab becomes visible).
    void prepareForShow();

    // The settings section and the two keys of each phase style, entry 1 … 10
    // of the phase list.
    struct PhaseKeys
    {
        const char *fontSize;
        const char *alignment;
    };
    static PhaseKeys phaseKeys(int entry);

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
    QPushButton *suiBtn_ppt_prev = nullptr;
    QPushButton *suiBtn_ppt_next = nullptr;
    // Shown while a presentation is being converted.
    QProgressBar *ProgressBar_Slides = nullptr;
    // The slide file is chosen through the dialog interface with these patterns,
    // named by the language file.
    static constexpr const char *OpenDialog_pptPatterns = "(*.ppt *.pptx *.pps *.ppsx *.odp *.fodp *.pdf)";
    QWidget *OleContainer = nullptr;

    SlideDeck &slides() const { return *m_deck; }
    SlideConverter &slideConverter() const { return *m_converter; }
    // The slide view on the tab and the one on the audience window's slide layer.
    SlideView *previewSlides() const { return m_previewSlides; }
    SlideView *screenSlides() const { return m_screenSlides; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AudienceWindow &view() const;
    void viewSizeChosen(int index);
    void fontColourChosen(int index);
    void backgroundColourChosen(int index);
    void alignmentChosen(int index);
    void pictureChosen(int index);
    void fontSizeChanged(int position);
    void fontPhaseChosen(int index);
    void saveFontForPhase();
    void openAudienceWindow();
    void closeAudienceWindow();
    void sendTextToAudience();
    void frameToggled();
    void autoScreenToggled();
    void saveBanner();
    void bannerChosen(int index);
    void startSlides();
    void stopSlides();

    void drawFontScale();
    void setScreenTextColour(const QColor &colour);
    void setScreenBackground(const QColor &colour);
    void storeScreenFont();
    bool loadPicture(const QString &file);
    void slidesConverted(const QString &pdf);
    void slidesFailed(const QString &message);
    void setConverting(bool on);

    PageServices &m_services;
    // The background as stored: the system window colour keeps its code.
    int m_storedBackground;
    SlideDeck *m_deck = nullptr;
    SlideConverter *m_converter = nullptr;
    SlideView *m_previewSlides = nullptr;
    SlideView *m_screenSlides = nullptr;
};
