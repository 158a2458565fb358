#include "screen/ScreenPage.h"

#include "app/Controls.h"
#include "app/TFormVote.h"
#include "app/Tessaro.h"
#include "base/Convert.h"
#include "screen/StoredColor.h"
#include "screen/TFrm_View.h"
#include "store/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

ScreenPage::ScreenPage(TFormVote &form)
    : QWidget(&form), m_form(form)
{
    RichEdit_ToViewFrm = new QTextEdit(this);
    RichEdit_ToViewFrm->setObjectName(QStringLiteral("RichEdit_ToViewFrm"));
    QFont previewFont(QStringLiteral("宋体"));
    previewFont.setPixelSize(16);
    RichEdit_ToViewFrm->setFont(previewFont);
    RichEdit_ToViewFrm->setTextColor(Qt::red);
    RichEdit_ToViewFrm->setPlainText(QStringLiteral("表决结果:\n赞成:5人\n反对:25人\n弃权:250人"));
    {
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
    TrackBar_SetViewFont->setRange(14, 150);
    TrackBar_SetViewFont->setTickPosition(QSlider::TicksBelow);
    TrackBar_SetViewFont->setTickInterval(2);
    // The size scale beside the track bar; drawn when the page is shown.
    Image_ForFont = named(new QLabel(this), "Image_ForFont");
    Image_ForFont->setFixedSize(71, 17);

    Bitn_CallViewFrm = button("Bitn_CallViewFrm", "打开副屏", this);
    Bitn_ViewFrmClose = button("Bitn_ViewFrmClose", "关闭副屏", this);
    Bitn_SendTxtToViewFrm = button("Bitn_SendTxtToViewFrm", "发送至副屏", this);
    Btn_Video_IP_Set = button("Btn_Video_IP_Set", "视频IP设置", this);

    // Window and text style.
    GroupBox_Font = named(new QGroupBox(QStringLiteral("副屏字体设置"), this), "GroupBox_Font");
    Lab_ScrnSize = label("Lab_ScrnSize", "副屏尺寸:", GroupBox_Font);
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
    fontGrid->addLayout(sizeRow, row++, 1, 1, 2);
    fontGrid->addWidget(CheckBoxFrmSide, row, 0, 1, 2);
    fontGrid->addWidget(CheckBoxAutoScrn, row++, 2);
    fontGrid->addWidget(ComboBox_SaveFont, row, 0, 1, 2);
    fontGrid->addWidget(Btn_SaveFont, row++, 2);
    fontGrid->setColumnStretch(1, 1);

    // Banners.
    GroupBox_DisTxt = named(new QGroupBox(QStringLiteral("会标"), this), "GroupBox_DisTxt");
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
    auto *slideLayout = new QHBoxLayout(slides);
    slideLayout->addWidget(suiBtn_ppt);
    slideLayout->addWidget(suiBtn_ppt_off);
    OleContainer = named(new QWidget(this), "OleContainer");
    OleContainer->setVisible(false);

    auto *preview = new QVBoxLayout;
    preview->addWidget(RichEdit_ToViewFrm, 1);
    preview->addWidget(OleContainer, 1);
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
    layout->addLayout(preview, 3);
    layout->addLayout(settings, 2);

    connect(&m_form.app().view(), &TFrm_View::alignmentChanged, this,
            [this](Qt::Alignment a) { AlignAllParagraphs(RichEdit_ToViewFrm, a); });
}

void ScreenPage::ApplyStoredScreenStyle()
{
    TFrm_View &view = m_form.app().view();
    const auto setting = [](const char *key) {
        return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
    };
    // A stored value that is not a number leaves that part of the style as it is.
    int v = 0;
    if (TryStrToInt(setting("ScreenFontColor"), &v)) {
        const QColor c = ColorFromStored(v);
        view.RichEdit_View->setTextColor(c);
        QPalette pal = view.RichEdit_View->palette();
        pal.setColor(QPalette::Text, c);
        view.RichEdit_View->setPalette(pal);
        QPalette prev = RichEdit_ToViewFrm->palette();
        prev.setColor(QPalette::Text, c);
        RichEdit_ToViewFrm->setPalette(prev);
    }
    if (TryStrToInt(setting("ScreenBakColor"), &v)) {
        const QColor c = ColorFromStored(v);
        for (QTextEdit *t : {view.RichEdit_View, RichEdit_ToViewFrm}) {
            QPalette pal = t->palette();
            pal.setColor(QPalette::Base, c);
            t->setPalette(pal);
        }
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
        TrackBar_SetViewFont->setValue(v);
    }
    const QString align = setting("ScreenTxtAlignment");
    if (align == QLatin1String("1") || align == QLatin1String("2") || align == QLatin1String("3"))
        view.SetViewAlignment(align.toInt());
}
