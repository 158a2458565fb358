/*
 * Builds the screen tab, which styles and fills the projector's audience window and keeps a
 * preview text box beside it in step. Each style handler applies its choice to both the audience
 * text layer and the preview, then writes it to the settings file under SysSet;
 * ApplyStoredScreenStyle reads those keys back, and prepareForShow pulls the audience text, font
 * size and frame and auto-send flags in each time the tab is shown. Pictures, banners and typed
 * text are written straight into the audience window's layers. For slides, a converter turns the
 * chosen file into a PDF, and one shared deck feeds two slide views: one over the preview box and
 * one in the audience window's slide layer.
 */
#include "screen/ScreenPage.h"

#include "widgets/Controls.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "screen/SlideConverter.h"
#include "screen/SlideView.h"
#include "screen/StoredColor.h"
#include "screen/AudienceWindow.h"
#include "services/PageServices.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Settings section for every key that store writes; ApplyStoredScreenStyle reads the same section
// by its literal name.
const QString SysSet = QStringLiteral("SysSet");
// Language section for this page's prompts and message texts.
const QString PagScrn = QStringLiteral("PagScrn");
// The system window colour, stored by its code as the old program did.
constexpr int WindowColourCode = -2147483643;

// Writes one value under SysSet in the settings file; keys are plain Latin-1 names such as
// "ScreenFontSize".
void store(const char *key, const QString &value)
{
    WriteIniText(Files::Settings, SysSet, QString::fromLatin1(key), value);
}

// Font colour entries 1 … 5; the background list has the window colour before them.
const QColor ListColours[5] = {QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0),
                               QColor(255, 0, 255)};

// palette() returns a copy, so the changed palette must be set back for the role to take effect.
void setPaletteColour(QTextEdit *t, QPalette::ColorRole role, const QColor &c)
{
    QPalette pal = t->palette();
    pal.setColor(role, c);
    t->setPalette(pal);
}

// The whole text in this colour, and what is typed or set later too.
void colourAllText(QTextEdit *t, const QColor &c)
{
    QTextCursor all(t->document());
    all.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setForeground(c);
    // Merging changes only the foreground, so the font and other properties of the existing text
    // stay as they are.
    all.mergeCharFormat(f);
    // The merge covers text already present; this sets the format used for text typed after it.
    t->setTextColor(c);
}

// The palette colour shows for text without a colour of its own, and the merged format covers text
// that has one, so both are set.
void setTextColour(QTextEdit *t, const QColor &c)
{
    setPaletteColour(t, QPalette::Text, c);
    colourAllText(t, c);
}

// The colour new text gets in the box.
QColor colourOf(const QTextEdit *t)
{
    // Text set from elsewhere (a plain text, an emptied box) carries no colour of its
    // own and shows the palette's; textColor() would then report black.
    const QTextCharFormat f = t->currentCharFormat();
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : t->palette().color(QPalette::Text);
}

// New text that keeps the box's colour and alignment.
void replaceText(QTextEdit *t, const QString &text)
{
    // setPlainText replaces the whole document, so alignment and colour are read before it and
    // applied again afterwards.
    const Qt::Alignment align = t->alignment();
    const QColor colour = colourOf(t);
    t->setPlainText(text);
    AlignAllParagraphs(t, align);
    colourAllText(t, colour);
}

// The text layer's font may be set in pixels (its default is); sizes are kept in points.
int pointSizeOf(const QFont &f)
{
    // pointSize() is -1 for a font sized in pixels; the conversion assumes 96 dpi, e.g. 16 px → 12
    // pt.
    return f.pointSize() > 0 ? f.pointSize() : qRound(f.pixelSize() * 72.0 / 96.0);
}

// Turns an alignment back into the 1–3 code that SetViewAlignment and the phase keys use: right is
// tested first, centre (AlignCenter includes AlignHCenter) gives 2, and left, justify or anything
// else gives 1.
int alignmentCode(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return 3;
    if (a & Qt::AlignHCenter)
        return 2;
    return 1;
}
} // namespace

// m_storedBackground starts at the window colour code, the same value that background list entry 1
// stores.
ScreenPage::ScreenPage(PageServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_storedBackground(WindowColourCode)
{
    RichEdit_ToViewFrm = new QTextEdit(this);
    RichEdit_ToViewFrm->setObjectName(QStringLiteral("RichEdit_ToViewFrm"));
    // The preview opens with a sample result text in a 16-pixel font, red and centred, until
    // prepareForShow copies the audience text in.
    QFont previewFont(QStringLiteral("宋体"));
    previewFont.setPixelSize(16);
    RichEdit_ToViewFrm->setFont(previewFont);
    RichEdit_ToViewFrm->setTextColor(Qt::red);
    RichEdit_ToViewFrm->setPlainText(QStringLiteral("表决结果:\n赞成:5人\n反对:25人\n弃权:250人"));
    {
        // A cursor over the whole document reaches the existing paragraphs; setTextColor above
        // affects only text typed later.
        QTextCursor all = RichEdit_ToViewFrm->textCursor();
        all.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignCenter);
        all.mergeBlockFormat(centred);
        QTextCharFormat red;
        red.setForeground(Qt::red);
        all.mergeCharFormat(red);
    }
    TrackBar_SetViewFont = new QSlider(Qt::Horizontal, this);
    TrackBar_SetViewFont->setObjectName(QStringLiteral("TrackBar_SetViewFont"));
    // The slider position is the audience text size in points, 14 to 150.
    TrackBar_SetViewFont->setRange(14, 150);
    TrackBar_SetViewFont->setTickPosition(QSlider::TicksBelow);
    TrackBar_SetViewFont->setTickInterval(2);
    // The size scale beside the track bar; drawn when the page is shown.
    Image_ForFont = named(new QLabel(this), "Image_ForFont");
    // Same 71×17 size as the pixmap that drawFontScale paints.
    Image_ForFont->setFixedSize(71, 17);

    Bitn_CallViewFrm = button("Bitn_CallViewFrm", "打开副屏", this);
    Bitn_ViewFrmClose = button("Bitn_ViewFrmClose", "关闭副屏", this);
    Bitn_SendTxtToViewFrm = button("Bitn_SendTxtToViewFrm", "发送至副屏", this);
    Btn_Video_IP_Set = button("Btn_Video_IP_Set", "视频IP设置", this);
    // Kept for its place on the page; this console has no video-over-IP settings to offer.
    Btn_Video_IP_Set->setEnabled(false);

    // Window and text style.
    GroupBox_Font = named(new QGroupBox(QStringLiteral("副屏字体设置"), this), "GroupBox_Font");
    Lab_ScrnSize = label("Lab_ScrnSize", "副屏尺寸:", GroupBox_Font);
    // Entry 0 of each style list is a prompt; the handlers act only on later entries, and size
    // entry 1 ("Default") changes nothing.
    ComboBox_FrmViewSize = choiceList("ComboBox_FrmViewSize",
                                      {QStringLiteral("副屏尺寸设置"), QStringLiteral("Default"),
                                       QStringLiteral("320*240"), QStringLiteral("640*480"),
                                       QStringLiteral("800*600"), QStringLiteral("1024*768"), QStringLiteral("Max")},
                                      GroupBox_Font);
    Lab_FontSize = label("Lab_FontSize", "字体大小:", GroupBox_Font);
    ComboBox_FrmViewFontColor = choiceList("ComboBox_FrmViewFontColor",
                                           {QStringLiteral("字体颜色选择"), QStringLiteral("黑色"),
                                            QStringLiteral("红色"), QStringLiteral("蓝色"), QStringLiteral("绿色"),
                                            QStringLiteral("紫色"), QStringLiteral("其它字体颜色")},
                                           GroupBox_Font);
    Lab_BakColor = label("Lab_BakColor", "背景颜色:", GroupBox_Font);
    ComboBox_BakColor = choiceList("ComboBox_BakColor",
                                   {QStringLiteral("字体颜色选择"), QStringLiteral("白色"), QStringLiteral("黑色"),
                                    QStringLiteral("红色"), QStringLiteral("蓝色"), QStringLiteral("绿色"),
                                    QStringLiteral("紫色"), QStringLiteral("其它颜色")},
                                   GroupBox_Font);
    Lab_Align = label("Lab_Align", "对齐方式:", GroupBox_Font);
    ComboBox_Align = choiceList("ComboBox_Align",
                                {QStringLiteral("字体对齐方式"), QStringLiteral("左对齐"), QStringLiteral("中间对齐"),
                                 QStringLiteral("右对齐")},
                                GroupBox_Font);
    Lab_Picture = label("Lab_Picture", "加载图片:", GroupBox_Font);
    ComboBox_AddPicture = choiceList("ComboBox_AddPicture",
                                     {QStringLiteral("加载图片"), QStringLiteral("Logo.jpg"), QStringLiteral("其它图片")},
                                     GroupBox_Font);
    CheckBoxFrmSide = named(new QCheckBox(QStringLiteral("使用边缘窗体"), GroupBox_Font), "CheckBoxFrmSide");
    CheckBoxAutoScrn = named(new QCheckBox(QStringLiteral("自动送至副屏"), GroupBox_Font), "CheckBoxAutoScrn");
    // Entries 1–10 are the phases that phaseKeys maps to setting keys.
    ComboBox_SaveFont = choiceList("ComboBox_SaveFont",
                                   {QStringLiteral("保存副屏设置"), QStringLiteral("作为签到开始用"),
                                    QStringLiteral("作为签到结束用"), QStringLiteral("作为表决开始用"),
                                    QStringLiteral("作为表决结束用"), QStringLiteral("作为选举开始用"),
                                    QStringLiteral("作为选举结束用"), QStringLiteral("作为评分开始用"),
                                    QStringLiteral("作为评分结束用"), QStringLiteral("作为评议开始用"),
                                    QStringLiteral("作为评议结束用")},
                                   GroupBox_Font);
    Btn_SaveFont = button("Btn_SaveFont", "保存", GroupBox_Font);
    // Nothing to save while the prompt entry is shown.
    Btn_SaveFont->setEnabled(false);
    auto *fontGrid = new QGridLayout(GroupBox_Font);
    // The font colour list has no caption of its own: its prompt says what it is.
    const QList<QPair<QLabel *, QComboBox *>> styleRows = {{Lab_ScrnSize, ComboBox_FrmViewSize},
                                                           {nullptr, ComboBox_FrmViewFontColor},
                                                           {Lab_BakColor, ComboBox_BakColor},
                                                           {Lab_Align, ComboBox_Align},
                                                           {Lab_Picture, ComboBox_AddPicture}};
    int row = 0;
    // A row without a caption leaves column 0 empty, and its list spans columns 1–2.
    for (const auto &[caption, list] : styleRows) {
        if (caption)
            fontGrid->addWidget(caption, row, 0);
        fontGrid->addWidget(list, row, 1, 1, 2);
        ++row;
    }
    fontGrid->addWidget(Lab_FontSize, row, 0);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(TrackBar_SetViewFont, 1);
    sizeRow->addWidget(Image_ForFont);
    // The row counter advances after each row that is used, so the check boxes and save controls
    // get rows of their own.
    fontGrid->addLayout(sizeRow, row++, 1, 1, 2);
    fontGrid->addWidget(CheckBoxFrmSide, row, 0, 1, 2);
    fontGrid->addWidget(CheckBoxAutoScrn, row++, 2);
    fontGrid->addWidget(ComboBox_SaveFont, row, 0, 1, 2);
    fontGrid->addWidget(Btn_SaveFont, row++, 2);
    fontGrid->setColumnStretch(1, 1);

    // Banners.
    GroupBox_DisTxt = named(new QGroupBox(QStringLiteral("会标"), this), "GroupBox_DisTxt");
    // Banner entry at index i is banner number i + 1 in the data module.
    ComboBox_DisTxt = choiceList("ComboBox_DisTxt", numbered("会标-%1", 8), GroupBox_DisTxt);
    Btn_SavDisTxt = button("Btn_SavDisTxt", "保存会标", GroupBox_DisTxt);
    CheckBox_UseDisTxt = named(new QCheckBox(QStringLiteral("使用会标"), GroupBox_DisTxt), "CheckBox_UseDisTxt");
    auto *bannerGrid = new QGridLayout(GroupBox_DisTxt);
    bannerGrid->addWidget(ComboBox_DisTxt, 0, 0);
    bannerGrid->addWidget(Btn_SavDisTxt, 0, 1);
    bannerGrid->addWidget(CheckBox_UseDisTxt, 1, 0, 1, 2);
    bannerGrid->setColumnStretch(0, 1);

    // Slides.
    auto *slides = new QGroupBox(QStringLiteral("PPT"), this);
    suiBtn_ppt = button("suiBtn_ppt", "PPT On", slides);
    suiBtn_ppt_off = button("suiBtn_ppt_off", "Off", slides);
    suiBtn_ppt_prev = button("suiBtn_ppt_prev", "上一页", slides);
    suiBtn_ppt_next = button("suiBtn_ppt_next", "下一页", slides);
    ProgressBar_Slides = named(new QProgressBar(slides), "ProgressBar_Slides");
    // A range of 0–0 makes the bar a busy indicator, since conversion reports no progress.
    ProgressBar_Slides->setRange(0, 0);
    ProgressBar_Slides->setTextVisible(false);
    ProgressBar_Slides->setVisible(false);
    auto *slideLayout = new QGridLayout(slides);
    slideLayout->addWidget(suiBtn_ppt, 0, 0);
    slideLayout->addWidget(suiBtn_ppt_off, 0, 1);
    slideLayout->addWidget(suiBtn_ppt_prev, 0, 2);
    slideLayout->addWidget(suiBtn_ppt_next, 0, 3);
    slideLayout->addWidget(ProgressBar_Slides, 1, 0, 1, 4);
    // Takes the preview box's place while slides are on.
    OleContainer = named(new QWidget(this), "OleContainer");
    OleContainer->setVisible(false);
    // One deck drives both slide views, so the preview and the audience window always show the
    // same page.
    m_deck = new SlideDeck(this);
    m_converter = new SlideConverter(this);
    m_previewSlides = named(new SlideView(*m_deck, OleContainer), "SlideView_Preview");
    auto *oleLayout = new QVBoxLayout(OleContainer);
    oleLayout->setContentsMargins(0, 0, 0, 0);
    oleLayout->addWidget(m_previewSlides);
    AudienceWindow &v = m_services.audience();
    m_screenSlides = named(new SlideView(*m_deck, v.OleContainer), "SlideView_View");
    // Reuses a layout that the audience slide layer already has, or gives it a margin-free one so
    // the view fills it.
    QLayout *slideLayer = v.OleContainer->layout();
    if (!slideLayer) {
        slideLayer = new QVBoxLayout(v.OleContainer);
        slideLayer->setContentsMargins(0, 0, 0, 0);
    }
    slideLayer->addWidget(m_screenSlides);

    auto *preview = new QVBoxLayout;
    preview->addWidget(RichEdit_ToViewFrm, 1);
    auto *sendRow = new QHBoxLayout;
    for (QPushButton *b : {Bitn_CallViewFrm, Bitn_ViewFrmClose, Bitn_SendTxtToViewFrm, Btn_Video_IP_Set})
        sendRow->addWidget(b);
    preview->addLayout(sendRow);
    auto *settings = new QVBoxLayout;
    settings->addWidget(GroupBox_Font);
    settings->addWidget(GroupBox_DisTxt);
    settings->addWidget(slides);
    settings->addStretch();
    auto *layout = new QHBoxLayout(this);
    // The preview column takes three parts of the width to the settings column's two.
    layout->addLayout(preview, 3);
    layout->addLayout(settings, 2);

    // An alignment change made through the audience window is mirrored onto the preview.
    connect(&v, &AudienceWindow::alignmentChanged, this,
            [this](Qt::Alignment a) { AlignAllParagraphs(RichEdit_ToViewFrm, a); });

    // activated fires only on the user's choice, not when code sets the index; the slider's
    // valueChanged fires on code changes too, which is why the page blocks its signals where a
    // change must not be stored.
    connect(ComboBox_FrmViewSize, &QComboBox::activated, this, &ScreenPage::viewSizeChosen);
    connect(ComboBox_FrmViewFontColor, &QComboBox::activated, this, &ScreenPage::fontColourChosen);
    connect(ComboBox_BakColor, &QComboBox::activated, this, &ScreenPage::backgroundColourChosen);
    connect(ComboBox_Align, &QComboBox::activated, this, &ScreenPage::alignmentChosen);
    connect(ComboBox_AddPicture, &QComboBox::activated, this, &ScreenPage::pictureChosen);
    connect(TrackBar_SetViewFont, &QSlider::valueChanged, this, &ScreenPage::fontSizeChanged);
    connect(ComboBox_SaveFont, &QComboBox::activated, this, &ScreenPage::fontPhaseChosen);
    connect(Btn_SaveFont, &QPushButton::clicked, this, &ScreenPage::saveFontForPhase);
    connect(Bitn_CallViewFrm, &QPushButton::clicked, this, &ScreenPage::openAudienceWindow);
    connect(Bitn_ViewFrmClose, &QPushButton::clicked, this, &ScreenPage::closeAudienceWindow);
    connect(Bitn_SendTxtToViewFrm, &QPushButton::clicked, this, &ScreenPage::sendTextToAudience);
    connect(CheckBoxFrmSide, &QCheckBox::clicked, this, &ScreenPage::frameToggled);
    connect(CheckBoxAutoScrn, &QCheckBox::clicked, this, &ScreenPage::autoScreenToggled);
    connect(Btn_SavDisTxt, &QPushButton::clicked, this, &ScreenPage::saveBanner);
    connect(ComboBox_DisTxt, &QComboBox::activated, this, &ScreenPage::bannerChosen);
    connect(suiBtn_ppt, &QPushButton::clicked, this, &ScreenPage::startSlides);
    connect(suiBtn_ppt_off, &QPushButton::clicked, this, &ScreenPage::stopSlides);
    connect(suiBtn_ppt_prev, &QPushButton::clicked, m_deck, &SlideDeck::previous);
    connect(suiBtn_ppt_next, &QPushButton::clicked, m_deck, &SlideDeck::next);
    // Turning pages means something only while a deck is shown.
    const auto pagesUsable = [this](bool on) {
        suiBtn_ppt_prev->setEnabled(on);
        suiBtn_ppt_next->setEnabled(on);
    };
    pagesUsable(false);
    connect(m_deck, &SlideDeck::loaded, this, [pagesUsable] { pagesUsable(true); });
    connect(m_deck, &SlideDeck::cleared, this, [pagesUsable] { pagesUsable(false); });
    // Both converter signals carry the source file first; only the PDF path or the message is
    // used.
    connect(m_converter, &SlideConverter::finished, this,
            [this](const QString &, const QString &pdf) { slidesConverted(pdf); });
    connect(m_converter, &SlideConverter::failed, this,
            [this](const QString &, const QString &message) { slidesFailed(message); });
}

AudienceWindow &ScreenPage::view() const
{
    return m_services.audience();
}

// Entry 1–10 of the phase list picks a pair of keys, e.g. entry 3 ("作为表决开始用") →
// ScrnFontSizeVoteStar / ScrnAligVoteStar; entry 0 or any other value yields nulls, which
// saveFontForPhase checks.
ScreenPage::PhaseKeys ScreenPage::phaseKeys(int entry)
{
    static const PhaseKeys keys[10] = {
        {"ScrnFontSizeSignInStar", "ScrnAligSignInStar"}, {"ScrnFontSizeSignInEnd", "ScrnAligSignInEnd"},
        {"ScrnFontSizeVoteStar", "ScrnAligVoteStar"},     {"ScrnFontSizeVoteEnd", "ScrnAligVoteEnd"},
        {"ScrnFontSizeSeleStar", "ScrnAligSeleStar"},     {"ScrnFontSizeSeleEnd", "ScrnAligSeleEnd"},
        {"ScrnFontSizeMarkStar", "ScrnAligMarkStar"},     {"ScrnFontSizeMarkEnd", "ScrnAligMarkEnd"},
        {"ScrnFontSizePingYiStar", "ScrnAligPingYiStar"}, {"ScrnFontSizePingYiEnd", "ScrnAligPingYiEnd"},
    };
    return entry >= 1 && entry <= 10 ? keys[entry - 1] : PhaseKeys{nullptr, nullptr};
}

void ScreenPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar is not the tab being shown.
    if (!event->spontaneous())
        prepareForShow();
}

void ScreenPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both widgets are children of the page, so copying the geometry keeps the slide overlay
    // exactly over the preview box.
    OleContainer->setGeometry(RichEdit_ToViewFrm->geometry());
}

// Runs on each non-spontaneous show, so the tab reflects the audience window and settings file as
// they are now.
void ScreenPage::prepareForShow()
{
    AudienceWindow &v = view();
    {
        // Blocked so that showing the current size does not set it again or write ScreenFontSize.
        const QSignalBlocker quiet(TrackBar_SetViewFont);
        TrackBar_SetViewFont->setValue(pointSizeOf(v.RichEdit_View->font()));
    }
    replaceText(RichEdit_ToViewFrm, v.RichEdit_View->toPlainText());

    const bool frame = ReadIniText(Files::Settings, SysSet, QStringLiteral("FrmSideEnb")) == QLatin1String("1");
    // The handlers run only when a box must change; they apply the flag and write the same value
    // back.
    if (CheckBoxFrmSide->isChecked() != frame) {
        CheckBoxFrmSide->setChecked(frame);
        frameToggled();
    }
    const bool autoSend = ReadIniText(Files::Settings, SysSet, QStringLiteral("AutoScrnEnb")) == QLatin1String("1");
    // Set here as well, because autoScreenToggled is not called when the box already matches.
    ComboBox_FrmViewSize->setEnabled(!autoSend);
    if (CheckBoxAutoScrn->isChecked() != autoSend) {
        CheckBoxAutoScrn->setChecked(autoSend);
        autoScreenToggled();
    }
    drawFontScale();
    // Cleared each time, so choosing a banner does not overwrite the texts until the box is ticked
    // again.
    CheckBox_UseDisTxt->setChecked(false);
}

void ScreenPage::drawFontScale()
{
    const int w = 71;
    const int h = 17;
    QPixmap scale(w, h);
    scale.fill(window()->palette().color(QPalette::Window));
    QPainter p(&scale);
    p.setPen(Qt::gray);
    // Row r draws from x = r·71/17 to the right edge at y = 17 − r, e.g. r = 8 starts at x = 33 on
    // y = 9, so rows shorten towards the top and form a wedge.
    for (int r = 0; r < h; ++r)
        p.drawLine(r * w / h, h - r, w, h - r);
    p.end();
    Image_ForFont->setPixmap(scale);
}

// Entries 2–5 pick sizes[index − 2], e.g. entry 3 → 640×480; entry 6 maximises; the prompt and
// "Default" do nothing.
void ScreenPage::viewSizeChosen(int index)
{
    static const QSize sizes[] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}};
    AudienceWindow &v = view();
    if (index >= 2 && index <= 5) {
        // A maximised or full-screen window would ignore resize, so those states are cleared
        // first.
        v.setWindowState(v.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        v.resize(sizes[index - 2]);
    } else if (index == 6) {
        v.setWindowState(v.windowState() | Qt::WindowMaximized);
    }
}

void ScreenPage::setScreenTextColour(const QColor &colour)
{
    setTextColour(view().RichEdit_View, colour);
    setTextColour(RichEdit_ToViewFrm, colour);
}

void ScreenPage::setScreenBackground(const QColor &colour)
{
    // The Base role is the background of a text edit.
    setPaletteColour(view().RichEdit_View, QPalette::Base, colour);
    setPaletteColour(RichEdit_ToViewFrm, QPalette::Base, colour);
}

void ScreenPage::storeScreenFont()
{
    // Read from the audience text layer, not from the preview, whose size differs.
    const QTextEdit *t = view().RichEdit_View;
    store("ScreenFontColor", QString::number(ColorToStored(colourOf(t))));
    store("ScreenFontName", t->font().family());
    store("ScreenFontSize", QString::number(pointSizeOf(t->font())));
}

// Entries 1–5 set a list colour; entry 6 opens the font dialog with the current audience font and
// colour; the font is stored afterwards whatever was chosen, even for the prompt or a cancelled
// dialog.
void ScreenPage::fontColourChosen(int index)
{
    QTextEdit *screen = view().RichEdit_View;
    if (index >= 1 && index <= 5) {
        setScreenTextColour(ListColours[index - 1]);
    } else if (index == 6) {
        const QFont now = screen->font();
        FontChoice initial{now.family(), pointSizeOf(now), now.bold(), now.italic(),
                           ColorToStored(colourOf(screen))};
        if (const std::optional<FontChoice> chosen = dialogs().font(initial)) {
            QFont f = now;
            f.setFamily(chosen->family);
            // A dialog size of 0 or less leaves the current size.
            if (chosen->pointSize > 0)
                f.setPointSize(chosen->pointSize);
            f.setBold(chosen->bold);
            f.setItalic(chosen->italic);
            screen->setFont(f);
            setScreenTextColour(ColorFromStored(chosen->color));
            // The preview keeps its own size.
            QFont pf = RichEdit_ToViewFrm->font();
            pf.setFamily(chosen->family);
            pf.setBold(chosen->bold);
            pf.setItalic(chosen->italic);
            pf.setFixedPitch(f.fixedPitch());
            RichEdit_ToViewFrm->setFont(pf);
            // Not blocked: when the size differs, fontSizeChanged sets the audience size and
            // stores it.
            TrackBar_SetViewFont->setValue(pointSizeOf(f));
        }
    }
    storeScreenFont();
}

// Entry 1 is the window colour, entries 2–6 pick ListColours[index − 2], e.g. entry 3 → red, and
// entry 7 opens the colour dialog; m_storedBackground holds the code so the window colour is
// stored as its code, not as the colour it resolves to.
void ScreenPage::backgroundColourChosen(int index)
{
    if (index == 1) {
        m_storedBackground = WindowColourCode;
        setScreenBackground(ColorFromStored(WindowColourCode));
    } else if (index >= 2 && index <= 6) {
        m_storedBackground = ColorToStored(ListColours[index - 2]);
        setScreenBackground(ListColours[index - 2]);
    } else if (index == 7) {
        const QColor now = view().RichEdit_View->palette().color(QPalette::Base);
        if (const std::optional<int> chosen = dialogs().color(ColorToStored(now))) {
            m_storedBackground = *chosen;
            setScreenBackground(ColorFromStored(*chosen));
        }
    }
    // Stored on every activation, so the prompt or a cancelled dialog writes the unchanged value.
    store("ScreenBakColor", QString::number(m_storedBackground));
}

void ScreenPage::alignmentChosen(int index)
{
    // Only codes 1–3 are applied and stored; the prompt entry changes nothing.
    if (index < 1 || index > 3)
        return;
    view().SetViewAlignment(index);
    store("ScreenTxtAlignment", QString::number(index));
}

bool ScreenPage::loadPicture(const QString &file)
{
    QImageReader reader(file);
    // Applies the rotation recorded in the image file, so photos show upright.
    reader.setAutoTransform(true);
    const QImage img = reader.read();
    if (img.isNull())
        return false;
    view().Image->setPixmap(QPixmap::fromImage(img));
    return true;
}

void ScreenPage::pictureChosen(int index)
{
    // The text layer is hidden first so the picture beneath it shows; this happens even when
    // nothing is then loaded.
    view().RichEdit_View->setVisible(false);
    QString file;
    if (index == 1) {
        file = DataRoot::path(QStringLiteral("Logo.jpg"));
    } else if (index == 2) {
        file = dialogs().openFileName(
            QString(), DataRoot::root(),
            ReadLangTextOr(PagScrn, QStringLiteral("MsgPicFiles"), QStringLiteral("图片"))
                + QStringLiteral(" (*.jpg *.jpeg *.bmp *.png *.gif);;")
                + ReadLangTextOr(PagScrn, QStringLiteral("MsgAllFiles"), QStringLiteral("所有文件")) + QStringLiteral(" (*)"));
        if (file.isEmpty())
            return;
    } else {
        return;
    }
    // On failure it falls back to the shipped logo; only when the logo loads is the user warned
    // that the chosen picture was not found.
    if (loadPicture(file))
        return;
    // The shipped logo from the data folder, whatever the working folder.
    const QString logo = DataRoot::path(QStringLiteral("Logo.jpg"));
    if (!loadPicture(logo)) {
        dialogs().error(QStringLiteral("无法加载图片 %1。").arg(logo));
        return;
    }
    dialogs().warning(QStringLiteral(" 系统提示!"), QStringLiteral("\n 未找到相关图片,请确认系统有该图片存在!   "));
}

void ScreenPage::fontSizeChanged(int position)
{
    // Each slider move sets the audience size and stores it at once.
    view().SetViewFontSize(position);
    store("ScreenFontSize", QString::number(position));
}

void ScreenPage::fontPhaseChosen(int index)
{
    // The save button is usable only while a real phase, not the prompt, is selected.
    Btn_SaveFont->setEnabled(index != 0);
}

// Asks twice, then stores the audience text layer's current point size and alignment code under
// the selected phase's keys.
void ScreenPage::saveFontForPhase()
{
    const int i = ComboBox_SaveFont->currentIndex();
    const PhaseKeys keys = phaseKeys(i);
    if (!keys.fontSize)
        return;
    const QString title = ReadLangText(PagScrn, QStringLiteral("MsgIsOk"));
    if (!dialogs().question(title, ReadLangText(PagScrn, QStringLiteral("BoxSavReqIndex%1").arg(i))))
        return;
    if (!dialogs().question(title, ReadLangText(PagScrn, QStringLiteral("MsgSaveNowFont"))))
        return;
    const QTextEdit *screen = view().RichEdit_View;
    store(keys.fontSize, QString::number(pointSizeOf(screen->font())));
    store(keys.alignment, QString::number(alignmentCode(screen->alignment())));
}

void ScreenPage::openAudienceWindow()
{
    view().show();
    // After the pause, autoScreenToggled stores the auto-send flag again and, if it is on, moves
    // the now visible window to the second display.
    Timing::pause(1);
    autoScreenToggled();
}

void ScreenPage::closeAudienceWindow()
{
    view().close();
}

void ScreenPage::sendTextToAudience()
{
    AudienceWindow &v = view();
    // Shown only when the window reports it is not open.
    if (!v.ViewOpen)
        v.show();
    // Made visible again in case a picture choice hid it.
    v.RichEdit_View->setVisible(true);
    // replaceText keeps the audience layer's own colour and alignment for the new text.
    replaceText(v.RichEdit_View, RichEdit_ToViewFrm->toPlainText());
}

void ScreenPage::frameToggled()
{
    const bool framed = CheckBoxFrmSide->isChecked();
    view().SetFramed(framed);
    store("FrmSideEnb", framed ? QStringLiteral("1") : QStringLiteral("0"));
}

void ScreenPage::autoScreenToggled()
{
    // With auto-send off the size list is usable again, and the window is left where it is.
    if (!CheckBoxAutoScrn->isChecked()) {
        ComboBox_FrmViewSize->setEnabled(true);
        store("AutoScrnEnb", QStringLiteral("0"));
        return;
    }
    ComboBox_FrmViewSize->setEnabled(false);
    store("AutoScrnEnb", QStringLiteral("1"));
    AudienceWindow &v = view();
    if (v.isVisible()) {
        v.PlaceOnSecondDisplay();
        return;
    }
    // A hidden window is only made ready, not shown; its show places it again.
    const QScreen *primary = QGuiApplication::primaryScreen();
    // The window is moved to one pixel left of the primary screen's right edge, e.g. width 1920 →
    // x = 1919, with 0 when there is no primary screen.
    const int x = primary ? primary->geometry().width() : 0;
    // Maximised, minimised and full-screen states are cleared first so the move takes effect
    // before the window is maximised again.
    v.setWindowState(v.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    Timing::pause(1);
    v.move(x - 1, 0);
    Timing::pause(1);
    v.setWindowState(v.windowState() | Qt::WindowMaximized);
}

void ScreenPage::saveBanner()
{
    // With no entry selected currentIndex is −1, which gives 0 and returns.
    const int i = ComboBox_DisTxt->currentIndex() + 1;
    if (i < 1 || i > DataModule::BannerCount)
        return;
    if (!dialogs().question(ReadLangText(PagScrn, QStringLiteral("MsgIsOk")),
                            ReadLangText(PagScrn, QStringLiteral("BoxSavReqMark%1").arg(i - 1))))
        return;
    m_services.data().WriteBanner(i, RichEdit_ToViewFrm->toPlainText());
}

void ScreenPage::bannerChosen(int index)
{
    // Nothing is loaded unless "use banner" is ticked; the text goes into both the preview and the
    // audience layer.
    if (!CheckBox_UseDisTxt->isChecked() || index < 0)
        return;
    const QString text = m_services.data().ReadBanner(index + 1);
    replaceText(RichEdit_ToViewFrm, text);
    replaceText(view().RichEdit_View, text);
}

void ScreenPage::setConverting(bool on)
{
    ProgressBar_Slides->setVisible(on);
    // The On button stays disabled while a conversion runs.
    suiBtn_ppt->setEnabled(!on);
}

void ScreenPage::startSlides()
{
    const QString file = dialogs().openFileName(
        QString(), QString(),
        ReadLangTextOr(PagScrn, QStringLiteral("MsgSlideFiles"), QStringLiteral("演示文稿")) + QLatin1Char(' ')
            + QString::fromLatin1(OpenDialog_pptPatterns));
    if (file.isEmpty())
        return;
    // The overlay is shown and raised over the preview before converting, and stays up empty if
    // conversion fails.
    OleContainer->setGeometry(RichEdit_ToViewFrm->geometry());
    OleContainer->setVisible(true);
    OleContainer->raise();
    setConverting(true);
    m_converter->convert(file);
}

void ScreenPage::slidesConverted(const QString &pdf)
{
    setConverting(false);
    // Off was pressed while converting.
    if (OleContainer->isHidden())
        return;
    QString error;
    if (!m_deck->load(pdf, &error)) {
        // A converted deck that cannot be read would fail the same way every time.
        if (QFileInfo(pdf).absolutePath() == QFileInfo(SlideConverter::cacheFolder()).absoluteFilePath())
            QFile::remove(pdf);
        slidesFailed(error);
        return;
    }
    AudienceWindow &v = view();
    v.OleContainer->setVisible(true);
    v.OleContainer->raise();
    m_screenSlides->setFocus();
    // Set last, so the preview's slide view ends up holding the focus.
    m_previewSlides->setFocus();
}

void ScreenPage::slidesFailed(const QString &message)
{
    setConverting(false);
    // The tab's container stays visible and empty; the audience window is not touched.
    dialogs().error(message);
}

void ScreenPage::stopSlides()
{
    // Cancels any running conversion, hides both slide layers and clears the deck, which disables
    // the page-turn buttons through its cleared signal.
    m_converter->cancel();
    setConverting(false);
    view().OleContainer->setVisible(false);
    OleContainer->setVisible(false);
    m_deck->clear();
}

// Each setting is applied on its own; a missing or malformed key skips only its own part.
void ScreenPage::ApplyStoredScreenStyle()
{
    AudienceWindow &view = m_services.audience();
    const auto setting = [](const char *key) {
        return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
    };
    // A stored value that is not a number leaves that part of the style as it is.
    int v = 0;
    if (TryStrToInt(setting("ScreenFontColor"), &v))
        setScreenTextColour(ColorFromStored(v));
    if (TryStrToInt(setting("ScreenBakColor"), &v)) {
        m_storedBackground = v;
        setScreenBackground(ColorFromStored(v));
    }
    const QString fontName = setting("ScreenFontName");
    if (!fontName.isEmpty()) {
        for (QTextEdit *t : {view.RichEdit_View, RichEdit_ToViewFrm}) {
            QFont f = t->font();
            f.setFamily(fontName);
            t->setFont(f);
        }
    }
    if (TryStrToInt(setting("ScreenFontSize"), &v)) {
        view.SetViewFontSize(v);
        // Showing the stored size is no change to store.
        const QSignalBlocker quiet(TrackBar_SetViewFont);
        TrackBar_SetViewFont->setValue(v);
    }
    const QString align = setting("ScreenTxtAlignment");
    // Only the codes 1–3 are passed on.
    if (align == QLatin1String("1") || align == QLatin1String("2") || align == QLatin1String("3"))
        view.SetViewAlignment(align.toInt());
}

void ScreenPage::ShowProposalFont(int size, const QColor &text, const QColor &back, const QString &family)
{
    // Not blocked: a size that differs reaches fontSizeChanged, which sets the audience size and
    // stores it.
    TrackBar_SetViewFont->setValue(size);
    AudienceWindow::StyleText(RichEdit_ToViewFrm, text, back, family);
}
