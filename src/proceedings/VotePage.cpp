#include "proceedings/VotePage.h"

#include "app/Controls.h"
#include "app/TFormVote.h"
#include "base/Convert.h"
#include "base/SharedState.h"
#include "base/Dialogs.h"
#include "store/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
struct Limit
{
    const char *caption;
    int seconds;
};

const Limit kLimits[] = {
    {"不限时", 0}, {"5 秒", 5},   {"10秒", 10},   {"15秒", 15},   {"30秒", 30},
    {"45秒", 45},  {"60秒", 60},  {"90秒", 90},   {"120秒", 120}, {"150秒", 150},
    {"180秒", 180}, {"240秒", 240}, {"480秒", 480},
};
constexpr int kLimitCount = int(sizeof(kLimits) / sizeof(kLimits[0]));

QTextEdit *readOnlyText(const char *name, const QColor &colour, QWidget *parent)
{
    auto *t = named(new QTextEdit(parent), name);
    t->setReadOnly(true);
    QPalette pal = t->palette();
    pal.setColor(QPalette::Text, colour);
    t->setPalette(pal);
    return t;
}
} // namespace

VotePage::VotePage(TFormVote &form)
    : QWidget(&form), m_form(form)
{
    RichEdit_NameVoteView = readOnlyText("RichEdit_NameVoteView", Qt::red, this);
    RichEdit_TxtVoteView = readOnlyText("RichEdit_TxtVoteView", Qt::blue, this);
    RichEdit_ResultView = readOnlyText("RichEdit_ResultView", Qt::black, this);
    Label_VoteFile_M = named(new QLabel(QStringLiteral("提案提目:"), this), "Label_VoteFile_M");
    Label_VoteFile_S = named(new QLabel(QStringLiteral("提案内容:"), this), "Label_VoteFile_S");
    Label_ResaultView = named(new QLabel(QStringLiteral("结果预览:"), this), "Label_ResaultView");
    Label_NowTime = named(new QLabel(QStringLiteral("2005-03-20  12:00:00"), this), "Label_NowTime");

    GroupBox_DoVoteType = named(new QGroupBox(QStringLiteral("操作方式"), this), "GroupBox_DoVoteType");
    ComboBox_LimiTime = named(new QComboBox(GroupBox_DoVoteType), "ComboBox_LimiTime");
    for (const Limit &l : kLimits)
        ComboBox_LimiTime->addItem(QString::fromUtf8(l.caption));
    Edit_Time = named(new QLineEdit(QStringLiteral("  12:00"), GroupBox_DoVoteType), "Edit_Time");
    Edit_Time->setReadOnly(true);
    Edit_Time->setStyleSheet(QStringLiteral("QLineEdit { color: #00ff00; background: black; }"));
    QFont big = Edit_Time->font();
    big.setPixelSize(28);
    big.setBold(true);
    Edit_Time->setFont(big);
    Memo_OnTime = named(new QPlainTextEdit(QStringLiteral("剩余\n时间"), GroupBox_DoVoteType), "Memo_OnTime");
    Memo_OnTime->setReadOnly(true);
    Memo_OnTime->setMaximumSize(56, 56);
    CheckBox_Snd = named(new QCheckBox(QStringLiteral("提示音"), GroupBox_DoVoteType), "CheckBox_Snd");
    CheckBox_AutoBrushVote =
        named(new QCheckBox(QStringLiteral("自动刷新"), GroupBox_DoVoteType), "CheckBox_AutoBrushVote");
    CheckBox_ViewList = named(new QCheckBox(QStringLiteral("ViewList"), GroupBox_DoVoteType), "CheckBox_ViewList");
    suiCheckBox_VoteListEnb =
        named(new QCheckBox(QStringLiteral("详细列表"), GroupBox_DoVoteType), "suiCheckBox_VoteListEnb");
    auto *limitLayout = new QGridLayout(GroupBox_DoVoteType);
    limitLayout->addWidget(ComboBox_LimiTime, 0, 0, 1, 2);
    limitLayout->addWidget(Memo_OnTime, 1, 0);
    limitLayout->addWidget(Edit_Time, 1, 1);
    limitLayout->addWidget(CheckBox_Snd, 2, 0);
    limitLayout->addWidget(CheckBox_AutoBrushVote, 2, 1);
    limitLayout->addWidget(CheckBox_ViewList, 3, 0);
    limitLayout->addWidget(suiCheckBox_VoteListEnb, 3, 1);

    Label_VoteViewFontSet =
        named(new QLabel(QStringLiteral("副屏字体调整:"), this), "Label_VoteViewFontSet");
    TrackBar_SetViewFonts = named(new QSlider(Qt::Horizontal, this), "TrackBar_SetViewFonts");
    TrackBar_SetViewFonts->setRange(14, 150);

    GroupBox15 = named(new QGroupBox(this), "GroupBox15");
    CheckBox_VotePassEnb = named(new QCheckBox(QStringLiteral("显示通过百分比"), GroupBox15), "CheckBox_VotePassEnb");
    Edit_Pass = named(new QLineEdit(QStringLiteral("50"), GroupBox15), "Edit_Pass");
    Edit_Pass->setMaxLength(3);
    Edit_Pass->setMaximumWidth(60);
    RadioButton_Come = named(new QRadioButton(QStringLiteral("赞成人数/应到人数"), GroupBox15), "RadioButton_Come");
    RadioButton_SignIn =
        named(new QRadioButton(QStringLiteral("赞成人数/签到人数"), GroupBox15), "RadioButton_SignIn");
    auto *passLayout = new QGridLayout(GroupBox15);
    passLayout->addWidget(CheckBox_VotePassEnb, 0, 0);
    auto *percent = new QHBoxLayout;
    percent->addWidget(Edit_Pass);
    percent->addWidget(new QLabel(QStringLiteral("%"), GroupBox15));
    percent->addStretch();
    passLayout->addLayout(percent, 0, 1);
    passLayout->addWidget(RadioButton_Come, 1, 0, 1, 2);
    passLayout->addWidget(RadioButton_SignIn, 2, 0, 1, 2);

    Btn_VoteStart = named(new QPushButton(QStringLiteral(" 表决开始"), this), "Btn_VoteStart");
    Btn_VoteStop = named(new QPushButton(QStringLiteral("表决结束"), this), "Btn_VoteStop");
    Btn_ResultView = named(new QPushButton(QStringLiteral("查询结果"), this), "Btn_ResultView");
    Btn_ExitVoteFile = named(new QPushButton(QStringLiteral("xc"), this), "Btn_ExitVoteFile");
    for (QPushButton *b : {Btn_VoteStop, Btn_ResultView, Btn_ExitVoteFile})
        b->setEnabled(false);
    ProgressBar_Vote = named(new QProgressBar(this), "ProgressBar_Vote");
    ProgressBar_Vote->setRange(0, 60);
    ProgressBar_Vote->setValue(0);
    ProgressBar_Vote->setTextVisible(false);

    auto *texts = new QVBoxLayout;
    texts->addWidget(Label_VoteFile_M);
    texts->addWidget(RichEdit_NameVoteView, 1);
    texts->addWidget(Label_VoteFile_S);
    texts->addWidget(RichEdit_TxtVoteView, 2);
    texts->addWidget(Label_ResaultView);
    texts->addWidget(RichEdit_ResultView, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(Label_NowTime);
    side->addWidget(GroupBox_DoVoteType);
    side->addWidget(Label_VoteViewFontSet);
    side->addWidget(TrackBar_SetViewFonts);
    side->addWidget(GroupBox15);
    auto *buttons = new QGridLayout;
    buttons->addWidget(Btn_VoteStart, 0, 0);
    buttons->addWidget(Btn_VoteStop, 0, 1);
    buttons->addWidget(Btn_ResultView, 1, 0);
    buttons->addWidget(Btn_ExitVoteFile, 1, 1);
    side->addLayout(buttons);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(texts, 3);
    top->addLayout(side, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ProgressBar_Vote);

    connect(ComboBox_LimiTime, &QComboBox::currentIndexChanged, this, &VotePage::ComboBox_LimiTimeChange);
    connect(Edit_Pass, &QLineEdit::textChanged, this, &VotePage::Edit_PassChange);
}

int VotePage::LimitSecondsFor(int index)
{
    return index >= 0 && index < kLimitCount ? kLimits[index].seconds : 0;
}

QString VotePage::TimeText(int seconds)
{
    return QStringLiteral("  %1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void VotePage::ZeroBallotCounts()
{
}

void VotePage::ResetBallotState()
{
    m_form.state().VotingActive = 0;
}

void VotePage::LoadBallotOptions()
{
    const QString section = QStringLiteral("SysSet");
    Edit_Pass->setText(ReadIniText(Files::Settings, section, QStringLiteral("VotePass")));
    if (ReadIniText(Files::Settings, section, QStringLiteral("VotePassTyp")) == QLatin1String("Come"))
        RadioButton_Come->setChecked(true);
    else
        RadioButton_SignIn->setChecked(true);
}

void VotePage::SetClockText(const QString &text)
{
    Label_NowTime->setText(text);
}

void VotePage::ComboBox_LimiTimeChange()
{
    Edit_Time->setEnabled(true);
    Memo_OnTime->setEnabled(true);
    Btn_VoteStop->setEnabled(false);
    const int index = ComboBox_LimiTime->currentIndex();
    LimitSeconds = LimitSecondsFor(index);
    Edit_Time->setText(TimeText(LimitSeconds));
    if (index == 0) {
        Edit_Time->setEnabled(false);
        Memo_OnTime->setEnabled(false);
    }
}

void VotePage::Edit_PassChange()
{
    const QString text = Edit_Pass->text().trimmed();
    if (text.isEmpty())
        return;
    int v = 0;
    if (!TryStrToInt(text, &v) || v <= 0 || v > 100) {
        Edit_Pass->clear();
        dialogs().message(ReadLangText(QStringLiteral("PageVote"), QStringLiteral("MsgVotePassErr")));
    }
}
