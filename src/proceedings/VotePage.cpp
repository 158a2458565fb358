/*
 * Runs one ballot on the proposal chosen on the file page and shows it on this page and on the
 * audience window. EnterBallot loads the proposal's title and text. StartBallot checks sign-in and
 * the numeric settings, then sends the ballot type's start command and starts the countdown. Every
 * way of stopping ends in StopBallot, which sends a stop request tagged with the ballot's proposal
 * and a fresh run key. TallyReply later reads the reply by its tag, checks it, shows the counts
 * and stores the result. The ballot's state lives in shared fields read across these steps:
 * RefreshMode, StopRequested, VotingActive, BallotCounts, m_stopTag, m_stopOp and m_runKey.
 */
#include "proceedings/VotePage.h"

#include "widgets/Controls.h"
#include "widgets/Cursor.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "base/SharedState.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "delegates/NameList.h"
#include "proceedings/AutoRefresh.h"
#include "proceedings/FilePage.h"
#include "proceedings/SignInPage.h"
#include "proceedings/LineCheckPage.h"
#include "proceedings/Tally.h"
#include "screen/AudienceWindow.h"
#include "services/PageServices.h"
#include "store/DataModule.h"
#include "store/IniFile.h"
#include "store/TableCursor.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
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
// One countdown choice: the caption shown in ComboBox_LimiTime and its length in seconds.
struct Limit
{
    const char *caption;
    int seconds;
};

// The captions fill ComboBox_LimiTime in this order, so an entry's position is the index that
// timeLimitChosen passes to LimitSecondsFor. Position 0 is the untimed choice, which greys the
// clock out.
const Limit kLimits[] = {
    {"不限时", 0}, {"5 秒", 5},   {"10秒", 10},   {"15秒", 15},   {"30秒", 30},
    {"45秒", 45},  {"60秒", 60},  {"90秒", 90},   {"120秒", 120}, {"150秒", 150},
    {"180秒", 180}, {"240秒", 240}, {"480秒", 480},
};

// SysSet is the settings-file section behind setting and settingNumber. PageVote is the
// language-file section behind Lang.
const QString SysSet = QStringLiteral("SysSet");
const QString PageVoteSection = QStringLiteral("PageVote");

// Text of a key in the SysSet section of the settings file, e.g. "1" for an enabled switch.
QString setting(const char *key)
{
    return ReadIniText(Files::Settings, SysSet, QString::fromLatin1(key));
}

// A stored number; one that is not names its key and file in the error box.
int settingNumber(const char *key)
{
    return ReadIniNumber(Files::Settings, SysSet, QString::fromLatin1(key));
}

// Start texts and start style of each ballot type.
struct TypeTexts
{
    // Key names only, not texts: start1 and start2 are language keys, while align and size are
    // settings keys read as numbers.
    const char *start1;
    const char *start2;
    const char *align;
    const char *size;
};
// Type 0 maps to the Vote keys, 5 to the Mark keys and 6 to the PingYi keys. Every other value,
// including one outside the ballot table, falls to the Sele keys, e.g. type 3 gives
// "TxtSeleStart_1".
TypeTexts typeTexts(int type)
{
    if (type == 0)
        return {"TxtVoteStart_1", "TxtVoteStart_2", "ScrnAligVoteStar", "ScrnFontSizeVoteStar"};
    if (type == 5)
        return {"TxtMarkStart_1", "TxtMarkStart_2", "ScrnAligMarkStar", "ScrnFontSizeMarkStar"};
    if (type == 6)
        return {"TxtPingYiStart_1", "TxtPingYiStart_2", "ScrnAligPingYiStar", "ScrnFontSizePingYiStar"};
    return {"TxtSeleStart_1", "TxtSeleStart_2", "ScrnAligSeleStar", "ScrnFontSizeSeleStar"};
}

// Style of the result of each ballot type.
std::pair<const char *, const char *> endStyleKeys(int type)
{
    // Uses the same type mapping as typeTexts. StartBallot reads these keys ahead, so a stored
    // value that is not a number stops the start instead of the tally. Each Tally* function passes
    // its own pair of the same literals to ApplyScreenStyle.
    if (type == 0)
        return {"ScrnAligVoteEnd", "ScrnFontSizeVoteEnd"};
    if (type == 5)
        return {"ScrnAligMarkEnd", "ScrnFontSizeMarkEnd"};
    if (type == 6)
        return {"ScrnAligPingYiEnd", "ScrnFontSizePingYiEnd"};
    return {"ScrnAligSeleEnd", "ScrnFontSizeSeleEnd"};
}

// Only types 0 and 6 get a pass verdict, the pass-percentage box, automatic refresh and the
// audience name grid.
bool hasVerdict(int type)
{
    return type == 0 || type == 6;
}

// A read-only text view whose text colour is set through its palette.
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

// RefreshMode and BallotCounts are bound to the shared state, so every write to them here is seen
// by other pages. Timer_Vote ticks every 200 ms while a stop reply is awaited, and
// Timer_DisWaitTime ticks once a second for the countdown.
VotePage::VotePage(PageServices &services, const LineCheckPage &lineCheck, SignInPage &signIn, FilePage &file,
                   AutoRefresh &refresh, QWidget *parent)
    : QWidget(parent), RefreshMode(services.state().RefreshMode), BallotCounts(services.state().BallotCounts),
      Timer_Vote(Timing::namedTimer(this, "Timer_Vote", 200)),
      Timer_DisWaitTime(Timing::namedTimer(this, "Timer_DisWaitTime", 1000)), m_services(services),
      m_signIn(signIn), m_file(file), m_refresh(refresh)
{
    RichEdit_NameVoteView = readOnlyText("RichEdit_NameVoteView", Qt::red, this);
    RichEdit_TxtVoteView = readOnlyText("RichEdit_TxtVoteView", Qt::blue, this);
    RichEdit_ResultView = readOnlyText("RichEdit_ResultView", Qt::black, this);
    Label_VoteFile_M = named(new QLabel(QStringLiteral("提案提目:"), this), "Label_VoteFile_M");
    Label_VoteFile_S = named(new QLabel(QStringLiteral("提案内容:"), this), "Label_VoteFile_S");
    Label_ResaultView = named(new QLabel(QStringLiteral("结果预览:"), this), "Label_ResaultView");
    // Placeholder text until SetClockText writes the current time.
    Label_NowTime = named(new QLabel(QStringLiteral("2005-03-20  12:00:00"), this), "Label_NowTime");

    GroupBox_DoVoteType = named(new QGroupBox(QStringLiteral("操作方式"), this), "GroupBox_DoVoteType");
    ComboBox_LimiTime = named(new QComboBox(GroupBox_DoVoteType), "ComboBox_LimiTime");
    for (const Limit &l : kLimits)
        ComboBox_LimiTime->addItem(QString::fromUtf8(l.caption));
    // Placeholder until timeLimitChosen writes the chosen limit.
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
    // Font sizes offered for the audience window. Moving the slider applies the size there at
    // once.
    TrackBar_SetViewFonts->setRange(14, 150);
    Image_ForVol = named(new QLabel(this), "Image_ForVol");
    Image_ForVol->setFixedSize(90, 24);

    GroupBox15 = named(new QGroupBox(this), "GroupBox15");
    CheckBox_VotePassEnb = named(new QCheckBox(QStringLiteral("显示通过百分比"), GroupBox15), "CheckBox_VotePassEnb");
    Edit_Pass = named(new QLineEdit(QStringLiteral("50"), GroupBox15), "Edit_Pass");
    // Three characters hold at most "100". Tally::PassPercent decides whether the text is a valid
    // percentage.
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
    // Stop, results and leave stay off until EnterBallot or StartBallot enables them.
    for (QPushButton *b : {Btn_VoteStop, Btn_ResultView, Btn_ExitVoteFile})
        b->setEnabled(false);
    ProgressBar_Vote = named(new QProgressBar(this), "ProgressBar_Vote");
    // Matches the 60-tick cap on ReplyTicks in onReplyWaitTick. At 200 ms a tick, the bar fills
    // after 12 seconds.
    ProgressBar_Vote->setRange(0, 60);
    ProgressBar_Vote->setValue(0);
    ProgressBar_Vote->setTextVisible(false);
    DrawStepsFlat(ProgressBar_Vote);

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
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(TrackBar_SetViewFonts, 1);
    fontRow->addWidget(Image_ForVol);
    side->addLayout(fontRow);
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

    // Choosing a limit resets the clock display. Editing the percentage checks it on each
    // keystroke.
    connect(ComboBox_LimiTime, &QComboBox::currentIndexChanged, this, &VotePage::timeLimitChosen);
    connect(Edit_Pass, &QLineEdit::textChanged, this, &VotePage::passPercentEdited);

    connect(Btn_VoteStart, &QPushButton::clicked, this, &VotePage::StartBallot);
    connect(Btn_VoteStop, &QPushButton::clicked, this, &VotePage::requestStop);
    connect(Btn_ResultView, &QPushButton::clicked, this, &VotePage::showResults);
    connect(Btn_ExitVoteFile, &QPushButton::clicked, this, &VotePage::leaveBallot);
    // Persists the switch as "1" or "0". It also sets PassDisplay, which VerdictInputs and
    // StartBallot read, and enables the percentage controls only while the switch is on.
    connect(CheckBox_VotePassEnb, &QCheckBox::clicked, this, [this] {
        WriteIniText(Files::Settings, SysSet, QStringLiteral("VotePassDisplayEnb"),
                     CheckBox_VotePassEnb->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        PassDisplay = CheckBox_VotePassEnb->isChecked();
        for (QWidget *w : {static_cast<QWidget *>(RadioButton_Come), static_cast<QWidget *>(RadioButton_SignIn),
                           static_cast<QWidget *>(Edit_Pass)})
            w->setEnabled(PassDisplay);
    });
    // Stores the basis that LoadBallotOptions reads back. Any value other than "Come" selects the
    // signed-in basis.
    connect(RadioButton_Come, &QRadioButton::clicked, this, [] {
        WriteIniText(Files::Settings, SysSet, QStringLiteral("VotePassTyp"), QStringLiteral("Come"));
    });
    connect(RadioButton_SignIn, &QRadioButton::clicked, this, [] {
        WriteIniText(Files::Settings, SysSet, QStringLiteral("VotePassTyp"), QStringLiteral("SignIn"));
    });
    // Turning the prompt on plays it once so the operator hears it. The countdown then plays it in
    // the last ten seconds.
    connect(CheckBox_Snd, &QCheckBox::clicked, this, [this] {
        SoundPrompt = CheckBox_Snd->isChecked();
        if (SoundPrompt)
            PlayPromptSound();
    });
    connect(TrackBar_SetViewFonts, &QSlider::valueChanged, this,
            [this](int size) { m_services.audience().SetViewFontSize(size); });
    connect(CheckBox_ViewList, &QCheckBox::clicked, this, &VotePage::detailListWanted);
    // Turning the detailed list on clears the sign-in page's list switch, so only one name grid
    // shows on the audience window. Layout 4 is the one StartBallot and the live tallies use.
    connect(suiCheckBox_VoteListEnb, &QCheckBox::clicked, this, [this] {
        if (!suiCheckBox_VoteListEnb->isChecked()) {
            HideAudienceNameGrid();
            return;
        }
        m_signIn.suiCheckBox_ListEnb->setChecked(false);
        m_services.audience().Panel_View->show();
        ShowAudienceNameGrid(4);
    });

    connect(Timer_DisWaitTime, &QTimer::timeout, this, &VotePage::onCountdownTick);
    connect(Timer_Vote, &QTimer::timeout, this, &VotePage::onReplyWaitTick);
    // The refresh driver calls this function directly on each of its ticks; it is not a signal.
    m_refresh.ballotTick = [this] { onRefreshTick(); };

    // The file page's request enters the ballot. The sign-in page's wait time-out ends a refreshed
    // ballot. Showing the sign-in list clears this page's list switch. A silent host re-enables
    // start.
    connect(&file, &FilePage::ballotWanted, this, &VotePage::EnterBallot);
    connect(&signIn, &SignInPage::waitTimedOut, this, &VotePage::BallotPollTimedOut);
    connect(&signIn, &SignInPage::audienceListShown, this, [this] { suiCheckBox_VoteListEnb->setChecked(false); });
    connect(&lineCheck, &LineCheckPage::hostSilent, this, [this] { Btn_VoteStart->setEnabled(true); });
}

int VotePage::LimitSecondsFor(int index)
{
    // Seconds for a combo index, as the Tally module defines them. timeLimitChosen treats 0 as
    // untimed.
    return Tally::LimitSecondsFor(index);
}

QString VotePage::TimeText(int seconds)
{
    // Clock text for a number of seconds, as shown in Edit_Time.
    return Tally::TimeText(seconds);
}

void VotePage::ZeroBallotCounts()
{
    // BallotCounts is a reference into the shared state, so the zeroing is shared as well.
    BallotCounts = {};
}

void VotePage::ResetBallotState()
{
    // Clears the running flag and the refresh mode, and drops any stop held for a refresh tick.
    m_services.state().VotingActive = 0;
    RefreshMode = 0;
    StopRequested = false;
}

void VotePage::LoadBallotOptions()
{
    // Any stored basis other than "Come", empty included, selects the signed-in radio button.
    Edit_Pass->setText(setting("VotePass"));
    if (setting("VotePassTyp") == QLatin1String("Come"))
        RadioButton_Come->setChecked(true);
    else
        RadioButton_SignIn->setChecked(true);
}

void VotePage::SetClockText(const QString &text)
{
    Label_NowTime->setText(text);
}

// Stop is switched off here because a new limit only applies from the next start.
void VotePage::timeLimitChosen()
{
    Edit_Time->setEnabled(true);
    Memo_OnTime->setEnabled(true);
    Btn_VoteStop->setEnabled(false);
    const int index = ComboBox_LimiTime->currentIndex();
    LimitSeconds = LimitSecondsFor(index);
    Edit_Time->setText(TimeText(LimitSeconds));
    // The untimed choice has no clock to show, so both clock widgets are greyed out.
    if (index == 0) {
        Edit_Time->setEnabled(false);
        Memo_OnTime->setEnabled(false);
    }
}

void VotePage::passPercentEdited()
{
    // An empty field is left alone so the operator can clear it while typing. The clear below
    // re-enters this slot with empty text and returns here, so the message box is not shown twice.
    const QString text = Edit_Pass->text().trimmed();
    if (text.isEmpty())
        return;
    if (!Tally::PassPercent(text)) {
        Edit_Pass->clear();
        dialogs().message(Lang("MsgVotePassErr"));
    }
}

QString VotePage::Lang(const char *key) const
{
    // Text of a key in the PageVote section of the language file.
    return ReadLangText(PageVoteSection, QString::fromLatin1(key));
}

bool VotePage::BuiltInLanguage() const
{
    // Language code "1" selects the built-in Chinese texts and the " 票" unit word. Any other code
    // uses the language file alone, with no unit word.
    return m_services.state().LanguageCode == QLatin1String("1");
}

// ---- The audience window ------------------------------------------------------

void VotePage::SetScreenText(const QString &text)
{
    QTextEdit *layer = m_services.audience().RichEdit_View;
    // Read before the text is replaced.
    const Qt::Alignment alignment = layer->alignment();
    layer->setPlainText(text);
    // A new text keeps the layer's alignment.
    AlignAllParagraphs(layer, alignment);
}

void VotePage::ApplyScreenStyle(const char *alignKey, const char *sizeKey)
{
    // Both values go through settingNumber, so a stored value that is not a number shows its error
    // box here.
    AudienceWindow &view = m_services.audience();
    view.SetViewAlignment(settingNumber(alignKey));
    view.SetViewFontSize(settingNumber(sizeKey));
}

void VotePage::ShowOnScreen(const QString &text)
{
    // The audience window is shown if it is closed. The same text is mirrored into the result
    // preview on this page.
    AudienceWindow &view = m_services.audience();
    if (!view.ViewOpen)
        view.show();
    SetScreenText(text);
    RichEdit_ResultView->setPlainText(text);
}

void VotePage::ShowAudienceNameGrid(int layout)
{
    // The layout number is passed through unchanged: 4 while a ballot runs, 5 for a final result.
    m_services.audience().ShowNameGrid(layout);
}

void VotePage::HideAudienceNameGrid()
{
    m_services.audience().Panel_View->hide();
}

// Returns nullopt when the name-list file yields no names. Otherwise the first stored entry is
// skipped and the rest are the candidates in order.
std::optional<QStringList> VotePage::CandidateNames()
{
    // The candidate list of the name-list file, when names are enabled there.
    if (!NameList::LoadCandidateNames(m_services.state().CandidateNames))
        return std::nullopt;
    const auto &names = m_services.state().CandidateNames;
    return QStringList(names.begin() + 1, names.end());
}

void VotePage::PlayPromptSound()
{
    // The sound system is woken only by the first prompt: most meetings
    // never play one, and it holds megabytes from the moment it starts.
    if (!Sound_Prompt) {
        Sound_Prompt = named(new QSoundEffect(this), "Sound_Prompt");
        Sound_Prompt->setSource(QUrl::fromLocalFile(DataRoot::path(QStringLiteral("start.wav"))));
    }
    Sound_Prompt->play();
    // Emitted on every play, including the check play from the prompt switch.
    Q_EMIT promptSoundPlayed();
}

// Draws a grey wedge that rises to the right on a light background. Row r is a line from x = r*w/h
// to the right edge, so with the fixed 90×24 label, row 12 starts at x = 45.
void VotePage::DrawWedge()
{
    const int w = Image_ForVol->width();
    const int h = Image_ForVol->height();
    QPixmap picture(w, h);
    picture.fill(QColor(231, 231, 231));
    QPainter painter(&picture);
    painter.setPen(Qt::gray);
    for (int r = 0; r < h; ++r)
        painter.drawLine(r * w / h, h - r, w, h - r);
    painter.end();
    Image_ForVol->setPixmap(picture);
}

// ---- Entering the ballot ----------------------------------------------------------

void VotePage::EnterBallot()
{
    // Only an open selection with a proposal number above 0 enters. Otherwise the page is left
    // unchanged.
    FilePage &file = m_file;
    // 1.
    if (!file.SelectedOpen || file.SelectedProposal <= 0)
        return;
    // 2.
    BallotProposal = file.SelectedProposal;
    // 3.
    m_services.showPage(3);
    // Hiding and showing again brings the audience window to the front. The name grid is hidden so
    // only the proposal text shows.
    AudienceWindow &view = m_services.audience();
    view.hide();
    view.show();
    view.raise();
    HideAudienceNameGrid();
    view.RichEdit_View->setVisible(true);
    view.RichEdit_View->clear();
    view.SetViewAlignment(2);
    // 4.
    m_services.setMenuEnabled(false);
    // 5.
    DataModule &db = m_services.data();
    // Reopening the vote file is needed before its fields are read below.
    db.voteFile().open();
    Btn_VoteStart->setText(file.StartCaption);
    Btn_VoteStop->setText(file.StopCaption);
    Btn_VoteStart->setEnabled(true);
    Btn_ExitVoteFile->setEnabled(true);
    ComboBox_LimiTime->setEnabled(true);
    // The preview and the result button still showed the proposal balloted
    // before; an entered proposal has no result yet.
    RichEdit_ResultView->clear();
    Btn_ResultView->setEnabled(false);
    // The last stop left "  00:00" greyed out beside a chosen limit.
    timeLimitChosen();
    // 6.
    const QString title = db.ReadVoteFileField(QStringLiteral("FileName"));
    // A null FileTxt field shows as empty text instead of being read.
    const QString text = db.voteFile().fieldIsNull(QStringLiteral("FileTxt"))
        ? QString()
        : db.ReadVoteFileField(QStringLiteral("FileTxt"));
    RichEdit_NameVoteView->setPlainText(title);
    RichEdit_TxtVoteView->setPlainText(text);
    // Only the parts ticked on the file page go to the audience window, separated by a blank line.
    // Both parts always show on this page.
    QStringList screen;
    if (file.CheckBox_toScreen_M->isChecked())
        screen << title;
    if (file.CheckBox_toScreen_S->isChecked())
        screen << text;
    SetScreenText(screen.join(QStringLiteral("\n\n")));
    // When the page is visible, showEvent runs prepareForShow instead.
    if (!isVisible())
        prepareForShow();
    // 7.
    if (file.SelectedType < 0 || file.SelectedType > 10)
        dialogs().message(ReadLangText(QStringLiteral("PageFile"), QStringLiteral("MsgCreatFileErr")));
}

void VotePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs every time the page is shown, so switches read from the settings file are refreshed
    // each time.
    prepareForShow();
}

void VotePage::prepareForShow()
{
    // The controls are set up from the file page's selected type, not from the type of a ballot
    // already run.
    const int type = m_file.SelectedType;
    // 1.
    {
        // The blocker stops the slider from writing the same size back to the audience window.
        const QSignalBlocker block(TrackBar_SetViewFonts);
        TrackBar_SetViewFonts->setValue(m_services.audience().RichEdit_View->font().pointSize());
    }
    DrawWedge();
    // 2.
    if (type == 0) {
        GroupBox15->setVisible(true);
        CheckBox_VotePassEnb->setText(Lang("LabPassPercent"));
        RadioButton_Come->setText(Lang("CheckBox_YesDivCome"));
        RadioButton_SignIn->setText(Lang("CheckBox_YesDivSign"));
    } else if (type == 6) {
        GroupBox15->setVisible(true);
        RadioButton_Come->setText(Lang("CheckBox_ManyiDivCome"));
        RadioButton_SignIn->setText(Lang("CheckBox_ManyiDivSign"));
    } else {
        GroupBox15->setVisible(false);
    }
    // 3.
    PassDisplay = setting("VotePassDisplayEnb") == QLatin1String("1");
    CheckBox_VotePassEnb->setChecked(PassDisplay);
    RadioButton_Come->setEnabled(PassDisplay);
    RadioButton_SignIn->setEnabled(PassDisplay);
    Edit_Pass->setEnabled(PassDisplay);
    // 4.
    if (!hasVerdict(type) || setting("AutoBrushVoteEnb") != QLatin1String("1")) {
        CheckBox_AutoBrushVote->setVisible(false);
        CheckBox_AutoBrushVote->setChecked(false);
        CheckBox_ViewList->setVisible(false);
        RefreshMode = 0;
    } else {
        CheckBox_AutoBrushVote->setVisible(true);
        if (setting("BrushVoteViewEnb") == QLatin1String("1"))
            CheckBox_ViewList->setVisible(true);
    }
    // 5.
    suiCheckBox_VoteListEnb->setVisible(setting("VoteToListDisEnb") == QLatin1String("1") && BuiltInLanguage());
}

// ---- Start ------------------------------------------------------------------------

void VotePage::StartBallot()
{
    // The steps run in this order: refusals first, then checks of every stored number, and only
    // then changes to the UI and the link. A refusal therefore leaves nothing changed except the
    // zeroed counts.
    SharedState &st = m_services.state();
    const int type = m_file.SelectedType;
    HostLink &link = m_services.link();
    // The result of the last ballot is still awaited: its reply belongs to it.
    if (link.Pending(m_stopOp)) {
        dialogs().message(Lang("MsgBallotAwaited"));
        return;
    }
    // 1.
    ZeroBallotCounts();
    // 2.
    if (!st.SignInDone && !st.TestModeFlag) {
        dialogs().warning(QStringLiteral(" System "), QStringLiteral("\n") + Lang("MsgLogFirst"));
        return;
    }
    // Types outside the ballot table still start the countdown, but they send no command, read no
    // style and keep m_stopTag empty.
    const bool known = type >= 0 && type < Cmd::BallotTypeCount;
    // A verdict needs its percentage: refused here rather than failing at the result.
    m_startPercent = Tally::PassPercent(Edit_Pass->text());
    if (known && hasVerdict(type) && PassDisplay && !m_startPercent) {
        dialogs().message(Lang("MsgVotePassErr"));
        return;
    }
    // Settings that must be numbers are read before anything changes, so a bad
    // one leaves the ballot unstarted and nothing sent.
    const bool refreshed = known && hasVerdict(type) && CheckBox_AutoBrushVote->isChecked();
    // The unit count is needed only to start the refresh driver.
    const int units = refreshed ? settingNumber("SysMuch") : 0;
    const TypeTexts texts = typeTexts(type);
    const int alignment = known ? settingNumber(texts.align) : 0;
    const int fontSize = known ? settingNumber(texts.size) : 0;
    // The result's style too: a bad one would fail the tally after the ballot.
    if (known) {
        const auto [endAlign, endSize] = endStyleKeys(type);
        settingNumber(endAlign);
        settingNumber(endSize);
    }

    // 3.
    m_services.setMenuEnabled(false);
    StopRequested = false;
    st.VotingActive = 1;
    st.UnitModeActive = true;
    Btn_VoteStop->setEnabled(true);
    SetBusyCursor(true);
    AudienceWindow &view = m_services.audience();
    view.RichEdit_View->setVisible(true);
    RichEdit_ResultView->clear();
    view.SetViewAlignment(2);
    for (QWidget *w : {static_cast<QWidget *>(Btn_VoteStart), static_cast<QWidget *>(Btn_ExitVoteFile),
                       static_cast<QWidget *>(Btn_ResultView), static_cast<QWidget *>(ComboBox_LimiTime)})
        w->setEnabled(false);
    // A new key for each run. It goes into the stop's context and into the stored result, so a
    // reply can be matched to the run it answers.
    m_runKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_stopTag.clear();
    // A late count of the last ballot is no longer taken once this one runs.
    link.Cancel(m_stopOp);

    // 4.
    if (known) {
        // a.
        if (refreshed) {
            st.AutoRefreshSignIn = false;
            // Mode 1 refreshes a vote (type 0) and mode 2 an appraisal (type 6). onRefreshTick,
            // onCountdownTick and the tallies branch on this value.
            RefreshMode = type == 0 ? 1 : 2;
            m_refresh.Start(units);
            // The refresh switch stays locked until the ballot finishes or its poll times out.
            CheckBox_AutoBrushVote->setEnabled(false);
        } else {
            RefreshMode = 0;
        }
        // b.
        SetScreenText(QStringLiteral("\n") + Lang(texts.start1) + QStringLiteral("\n") + Lang(texts.start2));
        // c.
        const Cmd::BallotPairs &pairs = Cmd::Ballots[size_t(type)];
        // The stop tag is fixed at start, and for a vote it depends on whether it is refreshed.
        // StopBallot looks its stop frames up by this tag.
        m_stopTag = pairs.tag(RefreshMode == 1);
        link.SendCommand(pairs.start);
        // d.
        view.SetViewAlignment(alignment);
        view.SetViewFontSize(fontSize);
        // e.
        if (hasVerdict(type) && suiCheckBox_VoteListEnb->isChecked()) {
            view.Panel_View->show();
            ShowAudienceNameGrid(4);
        }
    }
    // 5.
    Timing::pause(5);
    // The short pauses bracket the progress reset after the start command goes out.
    ProgressBar_Vote->setValue(0);
    Timing::pause(50);
    // 6. A position outside the table (a stored 13 to 20) has no limit.
    if (LimitSeconds > 0) {
        // The countdown counts RemainingSeconds down from the limit. An untimed ballot runs until
        // stop is pressed.
        RemainingSeconds = LimitSeconds;
        Timer_DisWaitTime->start();
    } else {
        Btn_VoteStop->setEnabled(true);
        SetBusyCursor(false);
    }
}

// ---- Countdown ----------------------------------------------------------------------

void VotePage::onCountdownTick()
{
    const int type = m_file.SelectedType;
    // 1.
    RemainingSeconds -= 1;
    // 2.
    if (RemainingSeconds > 0) {
        // With the prompt on, it sounds on each of the last ten shown seconds, from 10 down to 1.
        if (SoundPrompt && RemainingSeconds < 11)
            PlayPromptSound();
        Edit_Time->setText(TimeText(RemainingSeconds));
        SetScreenText(Tally::CountdownText(type, RemainingSeconds, BuiltInLanguage()));
        return;
    }
    // 3.
    Timer_DisWaitTime->stop();
    // Recorded before any reset, since the refreshed and plain branches below differ.
    const bool refreshed = RefreshMode != 0;
    if (!refreshed)
        m_refresh.Timer_AutoSignIn->stop();
    CheckBox_AutoBrushVote->setEnabled(true);
    ComboBox_LimiTime->setEnabled(true);
    Btn_VoteStop->setEnabled(false);
    Edit_Time->setText(TimeText(0));
    SetScreenText(Tally::CollectingText(BuiltInLanguage()));
    // A plain ballot stops right away. The start button comes back before the stop reply, which
    // TallyReply handles.
    if (!refreshed) {
        Btn_VoteStart->setEnabled(true);
        StopBallot();
        m_services.state().VotingActive = 0;
        return;
    }
    // A refreshed ballot ends with its own stop and a stored result. With a poll
    // still unanswered its reply would be read as the result: the next tick
    // finishes then.
    if (m_signIn.Timer_SignIn->isActive())
        StopRequested = true;
    else
        FinishRefreshedBallot(RefreshMode == 1 ? Tag::VoteStop : Tag::PingYiStop);
}

// ---- Stop -------------------------------------------------------------------------------

void VotePage::requestStop()
{
    // 1.
    if (RefreshMode >= 1) {
        Btn_VoteStop->setEnabled(false);
        StopRequested = true;
        return;
    }
    // 2.
    EndBallotRun();
    StopBallot();
}

// Resets the running UI, the reply-wait counter and both timers, but sends nothing. Each caller
// follows it with StopBallot.
void VotePage::EndBallotRun()
{
    SharedState &st = m_services.state();
    ComboBox_LimiTime->setEnabled(true);
    Btn_VoteStop->setEnabled(false);
    Btn_ExitVoteFile->setEnabled(false);
    st.VotingActive = 0;
    st.ReplyTicks = 0;
    Timer_Vote->stop();
    Timer_DisWaitTime->stop();
    Memo_OnTime->setEnabled(false);
    Edit_Time->setText(TimeText(0));
    Edit_Time->setEnabled(false);
}

void VotePage::StopBallot()
{
    HostLink &link = m_services.link();
    // 1.
    SetBusyCursor(true);
    ProgressBar_Vote->setValue(0);
    // 2. The poll tag has no stop of its own. The reply belongs to this
    // ballot's proposal and run, whatever is selected by the time it comes.
    LinkRequest stop;
    stop.tag = m_stopTag;
    // The stop frames come from the table entry whose stopTag equals m_stopTag. Without a match,
    // the request goes out with no frames.
    for (const Cmd::BallotPairs &pairs : Cmd::Ballots) {
        if (m_stopTag == QLatin1String(pairs.stopTag)) {
            stop.frames = {pairs.stop};
            break;
        }
    }
    stop.timeoutMs = HostLink::ReplyTimeoutMs;
    // Keeping a late reply lets it still be tallied after the time-out. StartBallot cancels the
    // operation when the next ballot begins.
    stop.keepsLateReply = true;
    stop.context = {BallotProposal, m_runKey};
    stop.timedOut = [this] { StopTimedOut(); };
    // The handle is what StartBallot and onReplyWaitTick test with Pending, and what a new start
    // or a poll time-out cancels.
    m_stopOp = link.Request(std::move(stop));
    // 3.
    m_services.setMenuEnabled(true);
    Timing::pause(1);
    m_services.state().ReplyTicks = 0;
    // Timer_Vote only animates the wait. The time-out comes from the request's own timeoutMs.
    Timer_Vote->start();
    m_services.state().VotingActive = 0;
}

void VotePage::onReplyWaitTick()
{
    SharedState &st = m_services.state();
    // Only shows the wait: the time-out is the stop operation's own.
    if (!m_services.link().Pending(m_stopOp)) {
        Timer_Vote->stop();
        st.ReplyTicks = 0;
        ProgressBar_Vote->setValue(0);
        return;
    }
    // Capped at 60 so the quint8 cannot overflow and the bar stays full while the wait goes on.
    st.ReplyTicks = quint8(qMin(st.ReplyTicks + 1, 60));
    ProgressBar_Vote->setValue(qMin<int>(st.ReplyTicks, ProgressBar_Vote->maximum()));
}

// Undoes what StopBallot left busy and re-enables start, results and the menu, so the operator can
// ballot again.
void VotePage::StopTimedOut()
{
    SharedState &st = m_services.state();
    st.ReplyTicks = 0;
    Timer_Vote->stop();
    ProgressBar_Vote->setValue(0);
    SetBusyCursor(false);
    Btn_ResultView->setEnabled(true);
    Btn_VoteStart->setEnabled(true);
    m_services.setMenuEnabled(true);
    // A reply arriving later is still tallied for this ballot, until another operation starts.
    dialogs().warning(QStringLiteral(" 系统提示!"),
                      BuiltInLanguage() ? QStringLiteral("\n 未检测到主机,请确认主机已打开,并已联机正确_Er56!   ")
                                        : QStringLiteral("\n Error connection of main unit, Error ID: Er56!   "));
}

void VotePage::showResults()
{
    // Carries the proposal that was balloted, not whatever the file page now selects.
    Q_EMIT resultsWanted(BallotProposal);
}

void VotePage::leaveBallot()
{
    // Nothing changes unless the operator confirms.
    if (!dialogs().question(QStringLiteral(" System "), Lang("MsgVotingWillExitFile")))
        return;
    SharedState &st = m_services.state();
    m_services.setMenuEnabled(true);
    // Returns to page 2 and reopens the vote file. A stop already sent keeps its request, since
    // nothing cancels it here.
    m_services.showPage(2);
    st.VotingActive = 0;
    Timer_Vote->stop();
    st.ReplyTicks = 0;
    ProgressBar_Vote->setValue(0);
    SetBusyCursor(false);
    m_services.data().voteFile().open();
}

// ---- Automatic refresh ---------------------------------------------------------------

void VotePage::onRefreshTick()
{
    HostLink &link = m_services.link();
    // 2. and 3. (the real-time sign-in poll is the refresh timer's own)
    if (RefreshMode != 1 && RefreshMode != 2)
        return;
    const bool vote = RefreshMode == 1;
    // A stop asked for by the button or the countdown is carried out here, between polls.
    if (StopRequested) {
        FinishRefreshedBallot(vote ? Tag::VoteStop : Tag::PingYiStop);
        return;
    }
    // Held behind an unanswered one, never piled up: the time-out counts
    // from the first poll left unanswered.
    LinkRequest poll;
    // An appraisal poll shares the PingYiStop tag, so its reply goes through TallyAppraisal. That
    // function treats it as a poll while RefreshMode is 2.
    poll.tag = vote ? Tag::Vote_Brush : Tag::PingYiStop;
    poll.frames = {vote ? Cmd::VoteRefresh : Cmd::AppraisalRefresh};
    poll.timeoutMs = HostLink::ReplyTimeoutMs;
    poll.poll = PollKind::Refresh;
    poll.context = {BallotProposal, m_runKey};
    poll.timedOut = [this] { PollTimedOut(); };
    // The sign-in page shows the wait for this poll, and its timer is the one stopped when the
    // reply or the finish comes.
    m_signIn.ShowWaitFor(link.Request(std::move(poll)));
}

void VotePage::FinishRefreshedBallot(const QString &stopTag)
{
    // RefreshMode is cleared before the stop goes out, so the final reply is tallied as a finished
    // ballot and not as a live one.
    RefreshMode = 0;
    StopRequested = false;
    m_refresh.Timer_AutoSignIn->stop();
    // No poll is outstanding any more: its time-out must not end the wait for the result.
    m_signIn.Timer_SignIn->stop();
    CheckBox_AutoBrushVote->setEnabled(true);
    // A poll still unanswered keeps its reply; the stop is held behind it.
    m_services.link().CancelHeld(PollKind::Refresh);
    // Replaces the poll tag set at start with the real stop tag, so StopBallot finds stop frames
    // to send.
    m_stopTag = stopTag;
    EndBallotRun();
    StopBallot();
}

void VotePage::PollTimedOut()
{
    m_signIn.Timer_SignIn->stop();
    m_services.state().ReplyTicks = 0;
    m_signIn.ProgressBar_SignIn->setValue(0);
    SetBusyCursor(false);
    // The pending stop is cancelled as well, since the host is taken to be unreachable.
    m_services.link().Cancel(m_stopOp);
    // BallotPollTimedOut is also the sign-in page's wait time-out handler, so both paths end the
    // ballot the same way.
    BallotPollTimedOut();
    dialogs().warning(QStringLiteral(" 系统提示!"),
                      QStringLiteral("\n 未检测到主机,请确认主机已打开,并已联机正确_Err29!   "));
}

void VotePage::BallotPollTimedOut()
{
    // The ballot has ended: neither a held poll nor its stop go out any more.
    m_services.link().CancelHeld(PollKind::Refresh);
    // The countdown and the stop belong to the ended ballot too.
    Timer_DisWaitTime->stop();
    // Clearing RefreshMode and StopRequested makes later refresh ticks do nothing.
    RefreshMode = 0;
    StopRequested = false;
    CheckBox_AutoBrushVote->setEnabled(true);
    Btn_VoteStop->setEnabled(false);
    ComboBox_LimiTime->setEnabled(true);
    m_refresh.Stop();
    m_services.setMenuEnabled(true);
    Btn_VoteStart->setEnabled(true);
    m_services.state().VotingActive = 0;
}

// ---- Tally ------------------------------------------------------------------------------

void VotePage::TallyReply(int n)
{
    // Handles one reply chunk of n bytes for the link's current operation. The operation's tag
    // selects the tally, and its stored proposal selects the row the result is written to.
    SharedState &st = m_services.state();
    HostLink &link = m_services.link();
    // The operation the reply belongs to: its tag, proposal and run.
    const Operation &op = link.Current();
    const QString tag = op.tag;
    const bool poll = op.poll == PollKind::Refresh;
    // 2. Only this chunk's bytes: what an earlier, longer reply left behind is not
    // read. A copy: a box shown below lets later chunks into the buffer.
    const QByteArray reply = link.ReplyBuffer().left(qBound(0, n, int(link.ReplyBuffer().size())));
    // 3. A poll's reply leaves the wait for a held stop showing.
    m_services.audience().RichEdit_View->clear();
    // Only the wait that this reply answers is stopped.
    if (poll) {
        m_signIn.Timer_SignIn->stop();
    } else {
        Timer_Vote->stop();
        ProgressBar_Vote->setValue(0);
    }
    st.ReplyTicks = 0;
    SetBusyCursor(false);
    // Saved for StoreResult, so the stored result names the run that sent the stop and not the one
    // now running.
    m_tallyRun = op.context.run;
    // Every end of the tally is a whole one: a failure leaves the page ready for a new ballot.
    try {
        // 4.
        DataModule &db = m_services.data();
        db.voteFile().open();
        // A proposal no longer in the vote file ends the tally silently, with no result and no
        // message.
        if (db.FindProposal(op.context.proposal) != DataModule::FindResult::Found)
            return;
        // 5.
        bool whole = true;
        // Each tally returns false only when the reply could not be read in full. A refused reply
        // returns true because ReplyAccepted has already restored the buttons. A tag outside this
        // list stores nothing and shows nothing.
        if (tag == Tag::VoteStop || tag == Tag::Vote_Brush)
            whole = TallyVote(reply, tag == Tag::Vote_Brush);
        else if (tag == Tag::PingYiStop)
            whole = TallyAppraisal(reply);
        else if (tag == Tag::ThreeOneStop || tag == Tag::ThreeMuchStop || tag == Tag::FiveOneStop
                 || tag == Tag::FiveMuchStop)
            whole = TallyElection(reply, tag);
        else if (tag == Tag::MarkStop)
            whole = TallyGrading(reply);
        TallyEnded(whole ? QString() : Lang("MsgReplyIncomplete"), false);
    } catch (const DatabaseError &) {
        // A database failure shows a message box. A conversion failure shows an error box with its
        // own message.
        TallyEnded(Lang("MsgResultNotStored"), false);
    } catch (const ConversionError &e) {
        TallyEnded(e.message(), true);
    }
}

void VotePage::TallyEnded(const QString &failure, bool error)
{
    // An empty failure means the tally finished, and the tally itself has already set the buttons.
    if (failure.isEmpty())
        return;
    // Nothing or not all was stored: the operator may ballot again.
    SetBusyCursor(false);
    ProgressBar_Vote->setValue(0);
    // The menu returns only when no ballot is running. Start returns only when no refresh is going
    // on.
    m_services.setMenuEnabled(m_services.state().VotingActive == 0);
    Btn_VoteStart->setEnabled(RefreshMode == 0);
    Btn_ResultView->setEnabled(true);
    if (error)
        dialogs().error(failure);
    else
        dialogs().message(failure);
}

int VotePage::UnitsInSystem() const
{
    // Unit count taken from the SysMuch setting by the Plausible module.
    return Plausible::UnitsInSystem(setting("SysMuch"));
}

bool VotePage::ReplyAccepted(Plausible::Check check, bool poll, int replyLength, int unknownKeys)
{
    using Plausible::Check;
    // A poll is shown, not decided on: its unknown keys stay uncounted.
    if (check == Check::Plausible || (poll && (check == Check::Short || check == Check::UnknownKeys)))
        return true;
    // Whatever follows on the line is no part of this reply, also while a box
    // is open: the reply's operation has ended before its handler runs.
    // A damaged poll is dropped: the next one shows the count.
    if (poll)
        return false;
    // A refusal re-enables start when no refresh runs, and re-enables the result view so the last
    // stored result can be looked at. The callers then return true, so TallyEnded adds no second
    // message.
    const auto refused = [this] {
        Btn_VoteStart->setEnabled(RefreshMode == 0);
        Btn_ResultView->setEnabled(true);
    };
    if (check == Check::Damaged) {
        refused();
        dialogs().message(ReadLangTextOr(PageVoteSection, QStringLiteral("MsgReplyDamaged"),
                                         QStringLiteral("主机的回复已损坏, 结果未保存, 请重新表决!")));
        return false;
    }
    const QString units = QString::number(UnitsInSystem());
    // Unknown keys give their count. Missing high parts give the unit total. Any other check is
    // taken as a short reply and gives the reply length against the unit total. Each text comes
    // from the language file, with the built-in text as fallback.
    const QString ask = check == Check::UnknownKeys
        ? ReadLangTextOr(PageVoteSection, QStringLiteral("MsgReplyUnknownKeys"),
                         QStringLiteral("主机的回复中有 %1 个单元的按键状态无法识别, 这些单元不计入结果。 "
                                        "仍要保存此结果吗? 选“否”则不保存, 请重新表决。"))
              .arg(unknownKeys)
        : check == Check::MissingHighParts
        ? ReadLangTextOr(PageVoteSection, QStringLiteral("MsgReplyNoHighParts"),
                         QStringLiteral("主机的回复缺少计数的高位部分: 系统共有 %1 个单元, 250 票及以上的计数"
                                        "只读到了低位部分, 可能少计了 250 票的倍数。 仍要保存此结果吗? "
                                        "选“否”则不保存, 请重新表决。"))
              .arg(units)
        : ReadLangTextOr(PageVoteSection, QStringLiteral("MsgReplyShort"),
                         QStringLiteral("主机只报告了 %1 个单元, 系统共有 %2 个单元。 仍要保存此结果吗? "
                                        "选“否”则不保存, 请重新表决。"))
              .arg(replyLength)
              .arg(units);
    // "Yes" stores the result anyway. "No" refuses the reply, and the operator must ballot again.
    if (dialogs().question(QStringLiteral(" System "), ask))
        return true;
    refused();
    return false;
}

std::optional<int> VotePage::VerdictPercent()
{
    // The field's current value wins when it is valid. Otherwise the value read at start is used,
    // which may itself be nullopt.
    if (const auto now = Tally::PassPercent(Edit_Pass->text()))
        return now;
    return m_startPercent;
}

int VotePage::VerdictBasis()
{
    SharedState &st = m_services.state();
    // Zero counts become 1 in the shared counters, as later tallies expect.
    if (st.SignedInCount == 0)
        st.SignedInCount = 1;
    if (st.ExpectedCount == 0)
        st.ExpectedCount = 1;
    // The checked radio button selects the basis: signed-in count or expected count.
    return RadioButton_SignIn->isChecked() ? st.SignedInCount : st.ExpectedCount;
}

std::optional<std::pair<int, int>> VotePage::VerdictInputs()
{
    // No verdict is given when the pass display is off or no valid percentage exists. The verdict
    // text is then empty.
    if (!PassDisplay)
        return std::nullopt;
    const int basis = VerdictBasis();
    const auto percent = VerdictPercent();
    if (!percent)
        return std::nullopt;
    return std::pair{basis, *percent};
}

QString VotePage::VoteVerdictText(int forCount)
{
    const auto in = VerdictInputs();
    if (!in)
        return {};
    // Tally::ReachesThreshold compares the for-count with the given percentage of the basis. The
    // leading newline puts the verdict on its own line under the counts.
    return QStringLiteral("\n") + Lang(Tally::ReachesThreshold(forCount, in->first, in->second) ? "MsgVotePass"
                                                                                                : "MsgVotePassNot");
}

QString VotePage::AppraisalVerdictText(int satisfied, int basically)
{
    const auto in = VerdictInputs();
    if (!in)
        return {};
    // Satisfied and basically satisfied get their own texts. Any other outcome falls to the
    // not-satisfied text.
    switch (Tally::AppraisalVerdict(satisfied, basically, in->first, in->second)) {
    case Tally::Appraisal::Satisfied: return QStringLiteral("\n") + Lang("MsgPingYiPass");
    case Tally::Appraisal::Basically: return QStringLiteral("\n") + Lang("MsgPingYiPassJiBeng");
    case Tally::Appraisal::NotSatisfied: break;
    }
    return QStringLiteral("\n") + Lang("MsgPingYiPassNot");
}

void VotePage::StoreResult(const QString &tag, const QList<int> &results, std::optional<int> noPress,
                           std::optional<QString> passOrNo, std::optional<QStringList> names)
{
    // The date is the system locale's short date and long time joined by ", ".
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    BallotResult r;
    r.stopTag = tag;
    r.results = results;
    r.noPress = noPress;
    r.passOrNo = std::move(passOrNo);
    r.waitNames = std::move(names);
    r.date = locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ")
        + locale.toString(now.time(), QLocale::LongFormat);
    // The run comes from the reply's operation, recorded in TallyReply.
    r.runKey = m_tallyRun;
    m_services.data().StoreBallotResult(r);
}

bool VotePage::TallyVote(QByteArrayView reply, bool poll)
{
    const QString unit = BuiltInLanguage() ? QStringLiteral(" 票") : QString();
    // Live means a vote refresh is still running. The final reply of a refreshed vote arrives
    // after FinishRefreshedBallot cleared the mode, so it is not live.
    const bool live = RefreshMode == 1;
    if (poll) {
        // A poll dropped by ReplyAccepted leaves the previous count showing.
        if (!ReplyAccepted(Plausible::BallotUnitReply(reply, UnitsInSystem()), true))
            return true;
        // 1. 2.
        const Tally::KeyCounts keys = Tally::CountKeys(reply);
        // The not-pressed figure comes from the signed-in count and the counted keys.
        BallotCounts = {keys.first, keys.second, keys.third, Tally::NotPressed(m_services.state().SignedInCount, keys)};
        // 3.
        Q_EMIT voteDetailReady(int(reply.size()));
        Btn_ResultView->setEnabled(true);
    } else {
        // A stop reply carries four counts in order: for, against, abstain and none, matching the
        // four Lang labels below. An unreadable one ends the tally as incomplete.
        const auto counts = Tally::ReadVoteCounts(reply);
        if (!counts)
            return false;
        if (!ReplyAccepted(Plausible::VoteReply(*counts, UnitsInSystem()), false))
            return true;
        // Counts go into the shared counters, so other pages see the latest figures.
        BallotCounts = {counts->values.at(0), counts->values.at(1), counts->values.at(2), counts->values.at(3)};
        Btn_VoteStart->setEnabled(true);
        Btn_ResultView->setEnabled(true);
    }
    Tally::CountTexts texts{Lang(live ? "TxtVoteStart_0" : "MsgVoteResult"),
                            {Lang("MsgYesMuch"), Lang("MsgNoMuch"), Lang("MsgAbstMuch"), Lang("MsgNoneMuch")},
                            unit};
    // A live final count shows no unit word; a poll shows it on the three keys.
    texts.unitOnCounts = poll || !live;
    const QList<int> counts{BallotCounts[0], BallotCounts[1], BallotCounts[2], BallotCounts[3]};
    // Layout 4 is kept while refreshing, and layout 5 is used for a final result.
    ShowAudienceNameGrid(live ? 4 : 5);
    const QString verdict = VoteVerdictText(BallotCounts[0]);
    ShowOnScreen(Tally::CountText(texts, counts) + verdict);
    // Live polls are only shown. A stop stores the first three counts with the fourth as the
    // not-pressed figure, under the VoteStop tag even if the reply came under another stop tag.
    if (!poll)
        StoreResult(Tag::VoteStop, counts.mid(0, 3), counts.at(3), verdict, std::nullopt);
    ApplyScreenStyle("ScrnAligVoteEnd", "ScrnFontSizeVoteEnd");
    return true;
}

bool VotePage::TallyAppraisal(QByteArrayView reply)
{
    const QString unit = BuiltInLanguage() ? QStringLiteral(" 票") : QString();
    // Polls and stop replies go through the same check. The reply counts as a poll only while the
    // appraisal refresh runs.
    if (!ReplyAccepted(Plausible::BallotUnitReply(reply, UnitsInSystem()), RefreshMode == 2, int(reply.size()),
                       Plausible::UnknownKeyCount(reply)))
        return true;
    // 1.
    const Tally::KeyCounts keys = Tally::CountKeys(reply);
    const int notPressed = Tally::NotPressed(m_services.state().SignedInCount, keys);
    // 2. Start stays off while the refresh still runs.
    Btn_VoteStart->setEnabled(RefreshMode == 0);
    Btn_ResultView->setEnabled(true);
    // Unlike a vote, every accepted appraisal reply is stored, live polls included, so the stored
    // result follows the latest count.
    Q_EMIT voteDetailReady(int(reply.size()));
    // 3.
    const bool live = RefreshMode == 2;
    ShowAudienceNameGrid(live ? 4 : 5);
    // 4.
    const Tally::CountTexts texts{Lang(live ? "TxtPingYiStart_0" : "MsgPingYiResult"),
                                  {Lang("MsgManYiMuch"), Lang("MsgJiBengManYiMuch"), Lang("MsgBuManYiMuch"),
                                   Lang("MsgNoneMuch")},
                                  unit};
    const QList<int> counts{keys.first, keys.second, keys.third, notPressed};
    // 5.
    const QString verdict = AppraisalVerdictText(keys.first, keys.second);
    // 6. 7.
    ShowOnScreen(Tally::CountText(texts, counts) + verdict);
    StoreResult(Tag::PingYiStop, counts.mid(0, 3), notPressed, verdict, std::nullopt);
    ApplyScreenStyle("ScrnAligPingYiEnd", "ScrnFontSizePingYiEnd");
    return true;
}

bool VotePage::TallyElection(QByteArrayView reply, const QString &tag)
{
    const QString unit = BuiltInLanguage() ? QStringLiteral(" 票") : QString();
    // The "Five" tags count five candidates and every other election tag counts three.
    const bool five = tag == Tag::FiveOneStop || tag == Tag::FiveMuchStop;
    const int k = five ? 5 : 3;
    // 1.
    const auto counts = Tally::ReadCandidateCounts(reply, k);
    if (!counts)
        return false;
    const bool oneOfElection = tag == Tag::ThreeOneStop || tag == Tag::FiveOneStop;
    // The one-of flag lets the check judge counts differently for a single-choice election.
    if (!ReplyAccepted(Plausible::ElectionReply(*counts, UnitsInSystem(), oneOfElection), false))
        return true;
    Btn_VoteStart->setEnabled(true);
    Btn_ResultView->setEnabled(true);
    QString text;
    QStringList stored;
    const auto names = CandidateNames();
    if (names) {
        // 2.
        const bool oneOf = tag == Tag::ThreeOneStop || tag == Tag::FiveOneStop;
        // Names are cut or padded with empty strings to k. Two names in a five-way election give
        // two names and three blanks. The padded list is also what gets stored.
        QStringList n = names->mid(0, k);
        while (n.size() < k)
            n << QString();
        text = Tally::ElectionText(Lang("MsgSeleResult"), oneOf ? QStringLiteral(" \n") : QStringLiteral("\n"), n,
                                   counts->values, unit, true);
        stored = n;
    } else {
        // 3.
        QStringList labels;
        for (int i = 1; i <= k; ++i)
            labels << ReadLangText(QStringLiteral("PageVote"), QStringLiteral("MsgSeleMan%1").arg(i));
        text = Tally::ElectionText(Lang("MsgSeleResult"), five ? QStringLiteral("\n") : QStringLiteral(" \n"),
                                   labels, counts->values, unit, false);
    }
    // 5. 6.
    ShowOnScreen(text);
    StoreResult(tag, counts->values, std::nullopt, std::nullopt, stored);
    ApplyScreenStyle("ScrnAligSeleEnd", "ScrnFontSizeSeleEnd");
    return true;
}

bool VotePage::TallyGrading(QByteArrayView reply)
{
    // An unreadable grade reply ends the tally as incomplete.
    const auto grades = Tally::ReadGrades(reply);
    if (!grades)
        return false;
    if (!ReplyAccepted(Plausible::GradingReply(*grades, UnitsInSystem(), m_services.state().SignedInCount), false))
        return true;
    // 1. 2.
    const Tally::Average average = Tally::GradingAverage(*grades, m_services.state().SignedInCount);
    // 3.
    Btn_VoteStart->setEnabled(true);
    Btn_ResultView->setEnabled(true);
    // 4. 5. 6.
    const QString text =
        Tally::GradingText(Lang("MsgMarkResult"), average, BuiltInLanguage() ? QStringLiteral("分") : QString());
    ShowOnScreen(text);
    StoreResult(Tag::MarkStop, {average.whole, average.tenths}, std::nullopt, std::nullopt, std::nullopt);
    ApplyScreenStyle("ScrnAligMarkEnd", "ScrnFontSizeMarkEnd");
    return true;
}
