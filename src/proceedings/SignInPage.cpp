/*
 * Runs the sign-in over the host link and shows its result both on this page and on the audience
 * window. startSignIn checks the connection, any pending end and the settings before changing
 * state, then sends the start command. stopSignIn sends the end as a request tracked in m_endOp,
 * while in real-time mode AutoRefresh polls the host. SignInReply takes a reply from the link's
 * buffer, checks it with replyAccepted, fills both grids and the counts in SharedState, stores the
 * signed-in count and writes the audience text. Timer_SignIn only animates the wait bar while the
 * operation in m_progressOp is pending. Time-outs belong to the link and end in PollTimedOut or
 * SignInTimedOut.
 */
#include "proceedings/SignInPage.h"

#include "widgets/Controls.h"
#include "widgets/Cursor.h"
#include "widgets/StringGrid.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "delegates/NameList.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "proceedings/AutoRefresh.h"
#include "proceedings/Plausible.h"
#include "proceedings/Refresh.h"
#include "screen/AudienceWindow.h"
#include "services/PageServices.h"
#include "store/IniFile.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The language section of this page.
const QString kPage = QStringLiteral("PageSign");
// The left padding put before every grid cell text.
const QString kPad = QStringLiteral("   ");

QString lang(const char *key)
{
    return ReadLangText(kPage, QString::fromLatin1(key));
}

const QString kSysSet = QStringLiteral("SysSet");

// A text of section SysSet in the settings file.
QString setting(const char *key)
{
    return ReadIniText(Files::Settings, kSysSet, QString::fromLatin1(key));
}

// A stored number; one that is not names its key and file in the error box.
int settingNumber(const char *key)
{
    // A value that is not a number makes this throw ConversionError, which its callers catch.
    return ReadIniNumber(Files::Settings, kSysSet, QString::fromLatin1(key));
}

void fillHeadings(StringGrid *grid)
{
    // A heading row plus one blank row. SetCell takes the column first, so (0,0), (1,0) and (2,0)
    // are the three headings.
    grid->SetRowCount(2);
    grid->SetCell(0, 0, kPad + lang("DbGridNum"));
    grid->SetCell(1, 0, kPad + lang("DbGridName"));
    grid->SetCell(2, 0, kPad + lang("DbGridLogin"));
    for (int c = 0; c < 3; ++c)
        grid->SetCell(c, 1, QString());
}
} // namespace

SignInPage::SignInPage(PageServices &services, AutoRefresh &refresh, QWidget *parent)
    : QWidget(parent), Timer_SignIn(Timing::namedTimer(this, "Timer_SignIn", 200)), m_services(services),
      m_refresh(refresh)
{
    StringGrid_SignIn = new StringGrid(3, this);
    StringGrid_SignIn->setObjectName(QStringLiteral("StringGrid_SignIn"));
    StringGrid_SignIn->setColumnWidth(0, 120);
    StringGrid_SignIn->setColumnWidth(1, 200);

    Btn_SignInStart = button("Btn_SignInStart", "签到开始", this);
    Btn_SignInStop = button("Btn_SignInStop", "签到结束", this);
    Btn_SignInStop->setEnabled(false);
    Btn_SignInStart_Aga = button("Btn_SignInStart_Aga", "补 签 到", this);
    Btn_SignInStart_Aga->setEnabled(false);
    // Continues the sign-in and keeps those already signed in, through continueSignIn.
    Btn_SignInStart_Aga2 = button("Btn_SignInStart_Aga2", "ss", this);
    Btn_SignInStart_Aga2->setEnabled(false);
    Btn_SignInStart_Aga2->setMaximumWidth(40);
    Btn_SignInStart_Aga2->setToolTip(QStringLiteral("继续签到, 保留已签到的名单"));
    Btn_NoUseSignIn = button("Btn_NoUseSignIn", "发言免签到", this);
    Btn_CellList = button("Btn_CellList", "代表名单", this);

    // countPanel builds the three count labels and hands them back through this array.
    QLabel *counts[3] = {};
    static const char *const countNames[3] = {"Label_MustCome", "Label_HadCome", "Label_NotCome"};
    static const char *const countCaptions[3] = {"应到人数:  0 ", "已到人数:  0", "未到人数:  0"};
    QFrame *panel = countPanel("Panel1", counts, countNames, countCaptions, this);
    Label_MustCome = counts[0];
    Label_HadCome = counts[1];
    Label_NotCome = counts[2];

    ProgressBar_SignIn = new QProgressBar(this);
    ProgressBar_SignIn->setObjectName(QStringLiteral("ProgressBar_SignIn"));
    // The range 0..60 matches the cap of ReplyTicks in onWaitTick; SignInReply steps the bar
    // through 30, 45 and 60.
    ProgressBar_SignIn->setRange(0, 60);
    ProgressBar_SignIn->setValue(0);
    ProgressBar_SignIn->setTextVisible(false);
    DrawStepsFlat(ProgressBar_SignIn);

    CheckBox_AutoSignIn = checkBox("CheckBox_AutoSignIn", " 实时显示结果", this);
    suiCheckBox_SignEnb = checkBox("suiCheckBox_SignEnb", " 输出名单表格", this);
    suiCheckBox_ListEnb = checkBox("suiCheckBox_ListEnb", " 输出名单列表", this);

    auto *again = new QHBoxLayout;
    again->addWidget(Btn_SignInStart_Aga);
    again->addWidget(Btn_SignInStart_Aga2);
    auto *side = new QVBoxLayout;
    side->addWidget(panel);
    side->addSpacing(8);
    side->addWidget(Btn_SignInStart);
    side->addWidget(Btn_SignInStop);
    side->addLayout(again);
    side->addWidget(Btn_NoUseSignIn);
    side->addWidget(Btn_CellList);
    side->addWidget(CheckBox_AutoSignIn);
    side->addWidget(suiCheckBox_SignEnb);
    side->addWidget(suiCheckBox_ListEnb);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(StringGrid_SignIn, 3);
    top->addLayout(side, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ProgressBar_SignIn);

    connect(Btn_SignInStart, &QPushButton::clicked, this, &SignInPage::startSignIn);
    connect(Btn_SignInStop, &QPushButton::clicked, this, &SignInPage::stopSignIn);
    connect(Btn_SignInStart_Aga, &QPushButton::clicked, this, &SignInPage::signInAgain);
    connect(Btn_SignInStart_Aga2, &QPushButton::clicked, this, &SignInPage::continueSignIn);
    connect(Btn_NoUseSignIn, &QPushButton::clicked, this, &SignInPage::speakWithoutSignIn);
    connect(suiCheckBox_SignEnb, &QCheckBox::toggled, this, &SignInPage::outputTableToggled);
    connect(suiCheckBox_ListEnb, &QCheckBox::toggled, this, &SignInPage::outputListToggled);
    connect(Timer_SignIn, &QTimer::timeout, this, &SignInPage::onWaitTick);
    // Each poll sent becomes the operation the wait bar follows.
    connect(&m_refresh, &AutoRefresh::signInPollSent, this, &SignInPage::ShowWaitFor);
    connect(&m_refresh, &AutoRefresh::signInPollTimedOut, this, &SignInPage::PollTimedOut);
}

void SignInPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // These options are shown only when their setting is "1". They are checked again at every
    // show, so a changed setting takes effect on the next one.
    CheckBox_AutoSignIn->setVisible(setting("AutoSingInDisEnb") == QLatin1String("1"));
    suiCheckBox_SignEnb->setVisible(setting("SignToGridDisEnb") == QLatin1String("1"));
    suiCheckBox_ListEnb->setVisible(setting("SignToListDisEnb") == QLatin1String("1"));
}

void SignInPage::resetGridHeadings()
{
    fillHeadings(StringGrid_SignIn);
}

void SignInPage::showView()
{
    AudienceWindow &view = m_services.audience();
    // The audience window is shown only when it is not open yet.
    if (!view.ViewOpen)
        view.show();
}

void SignInPage::setCountColour(const QColor &colour)
{
    QLabel *const labels[3] = {Label_MustCome, Label_HadCome, Label_NotCome};
    ::setCountColour(labels, colour);
}

void SignInPage::setProgress(int value, bool paint)
{
    setProgressStep(ProgressBar_SignIn, value, paint);
}

void SignInPage::startSignIn()
{
    SharedState &st = m_services.state();
    HostLink &link = m_services.link();
    AudienceWindow &view = m_services.audience();
    // 1.
    if (!st.HostReady) {
        dialogs().message(ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError")));
        return;
    }
    // The last sign-in's result is still awaited: a new start would take it for its own.
    if (link.Pending(m_endOp)) {
        dialogs().message(lang("MsgSignInAwaited"));
        return;
    }
    // Every setting the sign-in needs is checked before anything changes: a bad
    // one leaves the page as it was.
    const bool realTime = CheckBox_AutoSignIn->isChecked();
    int units = 0;
    int alignment = 0;
    int fontSize = 0;
    try {
        // The unit count matters only to the real-time polls started below.
        if (realTime)
            units = settingNumber("SysMuch");
        alignment = settingNumber("ScrnAligSignInStar");
        fontSize = settingNumber("ScrnFontSizeSignInStar");
        // The end style is read here only to refuse a bad value before the start; SignInReply
        // reads it again when it applies it.
        settingNumber("ScrnAligSignInEnd");
        settingNumber("ScrnFontSizeSignInEnd");
    } catch (const ConversionError &e) {
        dialogs().error(e.message());
        return;
    }
    // 2.
    m_services.setMenuEnabled(false);
    st.UnitModeActive = true;
    // Nobody has signed in yet, so all those expected count as absent until a reply comes.
    st.AbsentCount = st.ExpectedCount;
    // 3.
    if (realTime) {
        st.AutoRefreshSignIn = true;
        st.RefreshMode = 0;
        // Polling starts with the unit count. The option stays locked until stopSignIn, a reply
        // outside real-time mode, or the end's time-out releases it.
        m_refresh.Start(units);
        CheckBox_AutoSignIn->setEnabled(false);
    } else {
        st.AutoRefreshSignIn = false;
    }
    // 4.–5.
    resetGridHeadings();
    // The sign-in stays not done until a reply is accepted.
    st.SignInDone = false;
    // 6.
    showView();
    view.RichEdit_View->setVisible(true);
    view.RichEdit_View->setPlainText(QStringLiteral("\n") + lang("TxtPlesPress_1") + QStringLiteral("\n")
                                     + lang("TxtPlesPress_2"));
    view.SetViewAlignment(alignment);
    view.SetViewFontSize(fontSize);
    // 7.
    Btn_SignInStop->setEnabled(true);
    Btn_SignInStart->setEnabled(false);
    SetBusyCursor(true);
    link.SendCommand(Cmd::SignInStart);
    // 8.
    Label_MustCome->setText(lang("LabViewTop"));
    Label_HadCome->setText(lang("LabViewMid"));
    Label_NotCome->setText(lang("LabViewDow"));
    setCountColour(Qt::gray);
    SetBusyCursor(false);
    // 9.
    Btn_SignInStart_Aga->setEnabled(false);
    Btn_SignInStart_Aga2->setEnabled(false);
    // 10.
    if (suiCheckBox_ListEnb->isChecked())
        view.ShowNameGrid(realTime ? 1 : 3);
}

void SignInPage::stopSignIn()
{
    SharedState &st = m_services.state();
    HostLink &link = m_services.link();
    // 1.
    st.AutoRefreshSignIn = false;
    m_refresh.Stop();
    CheckBox_AutoSignIn->setEnabled(true);
    m_services.setMenuEnabled(true);
    // 2.
    showView();
    // 3.
    Btn_SignInStop->setEnabled(false);
    Btn_SignInStart->setEnabled(true);
    SetBusyCursor(true);
    // 4. A poll still unanswered keeps its reply; the end is held behind it.
    link.CancelHeld(PollKind::Refresh);
    LinkRequest end;
    end.tag = Tag::SignIn;
    end.frames = {Cmd::SignInEnd};
    end.timeoutMs = HostLink::ReplyTimeoutMs;
    end.timedOut = [this] { SignInTimedOut(); };
    // m_endOp lets startSignIn refuse a new start while the end is pending, and lets the wait bar
    // follow it. If no reply comes in time, SignInTimedOut ends the sign-in.
    m_endOp = link.Request(std::move(end));
    // ShowWaitFor resets the ticks only when the timer is idle, so they are reset here as well,
    // and the bar starts from 0 for the end.
    st.ReplyTicks = 0;
    ShowWaitFor(m_endOp);
    // 5.
    Btn_SignInStart_Aga->setEnabled(true);
    Btn_SignInStart_Aga2->setEnabled(true);
}

void SignInPage::SignInReply(int length)
{
    SharedState &st = m_services.state();
    AudienceWindow &view = m_services.audience();
    const QByteArray &buffer = m_services.link().ReplyBuffer();
    // A copy: a box shown below lets later chunks into the buffer.
    const QByteArray reply = buffer.left(qBound(0, length, int(buffer.size())));
    const int n = int(reply.size());
    // A real-time poll's reply leaves the sign-in open, even after its stop.
    const bool poll = m_services.link().Current().poll == PollKind::Refresh;
    const bool live = st.AutoRefreshSignIn || poll;
    // A reply that is turned down changes nothing on the page; replyAccepted has already reset the
    // wait.
    if (!replyAccepted(reply, live))
        return;
    // 1.
    const QString section = NameList::CurrentDelegateSection();
    const bool namesOn = NameList::SignInNamesOn();
    // 2.
    if (!live) {
        CheckBox_AutoSignIn->setEnabled(true);
        m_services.setMenuEnabled(true);
    }
    // 3.
    st.SignInDone = true;
    Timer_SignIn->stop();
    st.ReplyTicks = 0;
    setProgress(30, false);
    // 4. Both tables sized once, filled without painting in between.
    const QString yes = kPad + lang("GridLogin");
    const QString no = kPad + lang("GridNotLogin");
    StringGrid *grid = StringGrid_SignIn;
    StringGrid *audience = view.StringGrid_View;
    grid->setUpdatesEnabled(false);
    audience->setUpdatesEnabled(false);
    // One row per unit below the heading, and at least 2 rows. A reply of 40 units gives 41 rows,
    // and an empty one still gives a heading row and a blank row.
    grid->SetRowCount(qMax(2, n + 1));
    audience->SetRowCount(qMax(2, n + 1));
    view.MarkNameLabels(QByteArrayView(reply.constData(), n));
    // With names off, the list is empty and value gives an empty name for every unit.
    const QStringList names = namesOn ? NameList::NamesOf(section, n) : QStringList();
    for (int r = 1; r <= n; ++r) {
        // A non-zero byte means the unit has signed in: bytes 1, 0, 1 mark units 1 and 3 as signed
        // in and unit 2 as not.
        const bool in = reply.at(r - 1) != 0;
        const QString cells[3] = {kPad + QString::number(r), kPad + names.value(r - 1), in ? yes : no};
        for (int c = 0; c < 3; ++c) {
            grid->SetCell(c, r, cells[c]);
            audience->SetCell(c, r, cells[c]);
        }
    }
    grid->setUpdatesEnabled(true);
    audience->setUpdatesEnabled(true);
    // 6. and 9. together: an expected count of 0 takes the signed-in count, and
    // more signed in than expected is a wrong setting, never a wrapped difference.
    const SignInCounts counts = CountSignIn(reply.constData(), n, st.ExpectedCount);
    st.SignedInCount = quint16(counts.signedIn);
    st.ExpectedCount = quint16(counts.expected);
    st.AbsentCount = quint16(counts.absent);
    // 5. A durable write costs more than the whole reply: only when the value changes.
    if (counts.signedIn > 0) {
        // A signed-in count of 0 is never written, so the stored count keeps its last non-zero
        // value.
        const QString value = QString::number(counts.signedIn);
        if (setting("SignIn") != value)
            WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SignIn"), value);
    }
    // 7.
    setCountColour(Qt::red);
    Label_MustCome->setText(lang("ViewMustCome") + QString::number(st.ExpectedCount));
    Label_HadCome->setText(lang("ViewLogin") + QString::number(st.SignedInCount));
    // When more units signed in than expected, the absent label shows a warning instead of a
    // number.
    Label_NotCome->setText(counts.overExpected ? QStringLiteral("人数设置有误!")
                                               : lang("ViewNotLogin") + QString::number(st.AbsentCount));
    // 8.
    QString text = QStringLiteral("\n") + lang("ViewMustCome") + QString::number(st.ExpectedCount)
                   + QStringLiteral("\n") + lang("ViewLogin") + QString::number(st.SignedInCount)
                   + QStringLiteral("\n") + lang("ViewNotLogin") + QString::number(st.AbsentCount);
    // In live mode the press prompt stays above the counts, since units can still sign in.
    if (live)
        text = QStringLiteral("\n") + lang("TxtPlesPress_1") + lang("TxtPlesPress_2") + QStringLiteral("\n") + text;
    // Polls mostly repeat the counts: a text layer nobody touched since keeps
    // its text and paragraphs, which saves laying them out again.
    QTextEdit *layer = view.RichEdit_View;
    const bool unchanged = live && layer->document()->revision() == m_layerRevision && layer->toPlainText() == text;
    if (!unchanged)
        layer->setPlainText(text);
    // A style changed to a bad value since the start costs the style, not the rest.
    QString badStyle;
    try {
        const int alignment = settingNumber("ScrnAligSignInEnd");
        // A rewritten text has new paragraphs, which need the alignment again; an unchanged text
        // gets it only when the setting has changed.
        if (!unchanged || alignment != m_layerAlignment) {
            view.SetViewAlignment(alignment);
            m_layerAlignment = alignment;
        }
        view.SetViewFontSize(settingNumber("ScrnFontSizeSignInEnd"));
    } catch (const ConversionError &e) {
        badStyle = e.message();
    }
    // The revision after this method's own writes is recorded, so any later edit by other code
    // changes the revision and forces a rewrite on the next reply.
    m_layerRevision = layer->document()->revision();
    // 10.
    const bool wait = !live;
    // Outside live mode the bar is painted at each step with a short pause between them. Live
    // polls skip the pauses, so frequent replies do not stall the page.
    setProgress(45, wait);
    if (wait)
        Timing::pause(50);
    setProgress(60, wait);
    if (wait)
        Timing::pause(50);
    setProgress(0, false);
    SetBusyCursor(false);
    // 11.
    if (!live)
        Btn_SignInStart->setEnabled(true);
    // 12.
    view.ShowNameGrid(1);
    // A bad style is reported last, once the page and the audience window are complete.
    if (!badStyle.isEmpty())
        dialogs().error(badStyle);
}

void SignInPage::ShowWaitFor(quint64 op)
{
    // The bar always follows the newest operation. A timer that is already running goes on
    // counting rather than starting again from 0.
    m_progressOp = op;
    if (!Timer_SignIn->isActive()) {
        m_services.state().ReplyTicks = 0;
        Timer_SignIn->start();
    }
}

bool SignInPage::replyAccepted(QByteArrayView reply, bool poll)
{
    using Plausible::Check;
    SharedState &st = m_services.state();
    // The number of units the system has, from the SysMuch setting, against which the reply's
    // length is judged.
    const int units = Plausible::UnitsInSystem(setting("SysMuch"));
    const Check check = Plausible::UnitReply(reply, units);
    // A short poll reply is still shown, since the next poll will follow it; a short end reply
    // needs the user's consent below.
    if (check == Check::Plausible || (poll && check == Check::Short))
        return true;
    // Whatever follows on the line is no part of this reply, also while a box
    // is open: the reply's operation has ended before its handler runs.
    // A damaged poll is dropped: the next one shows the count.
    if (poll)
        return false;
    // The wait is ended before any box opens, so the bar and the cursor do not suggest a reply is
    // still coming.
    Timer_SignIn->stop();
    st.ReplyTicks = 0;
    setProgress(0, false);
    SetBusyCursor(false);
    if (check == Check::Damaged) {
        dialogs().message(ReadLangTextOr(kPage, QStringLiteral("MsgReplyDamaged"),
                                         QStringLiteral("主机的回复已损坏, 签到结果未采用, 请重新签到!")));
        return false;
    }
    // The user's answer is the result: yes accepts the short reply. %1 is the reply's unit count
    // and %2 the system's.
    return dialogs().question(QStringLiteral(" System "),
                              ReadLangTextOr(kPage, QStringLiteral("MsgReplyShort"),
                                             QStringLiteral("主机只报告了 %1 个单元的签到状态, 系统共有 %2 个单元。 "
                                                            "仍要采用此签到结果吗? 选“否”则不采用, 请重新签到。"))
                                  .arg(reply.size())
                                  .arg(units));
}

void SignInPage::onWaitTick()
{
    SharedState &st = m_services.state();
    // Only shows the wait: the time-out is the operation's own.
    if (!m_services.link().Pending(m_progressOp)) {
        Timer_SignIn->stop();
        st.ReplyTicks = 0;
        setProgress(0, false);
        return;
    }
    // The count stops at 60, the bar's maximum, which also keeps it within quint8.
    st.ReplyTicks = quint8(qMin(st.ReplyTicks + 1, 60));
    setProgress(st.ReplyTicks, false);
}

void SignInPage::PollTimedOut()
{
    // During real-time display the next poll tries again.
    Timer_SignIn->stop();
    m_services.state().ReplyTicks = 0;
    setProgress(0, false);
}

// Reached through the end request's time-out callback that stopSignIn sets.
void SignInPage::SignInTimedOut()
{
    SharedState &st = m_services.state();
    Timer_SignIn->stop();
    st.ReplyTicks = 0;
    SetBusyCursor(false);
    setProgress(0, false);
    // The sign-in's normal end: menus, its options and the start back.
    CheckBox_AutoSignIn->setEnabled(true);
    Btn_SignInStart->setEnabled(true);
    m_services.setMenuEnabled(true);
    // The signal goes out before the warning box opens, which holds the user until it is closed.
    Q_EMIT waitTimedOut();
    dialogs().warning(QStringLiteral(" 系统提示!"),
                      QStringLiteral("\n 未检测到主机,请确认主机已打开,并已联机正确_Err29!   "));
}

void SignInPage::signInAgain()
{
    AudienceWindow &view = m_services.audience();
    // 1.
    if (!m_services.state().HostReady) {
        dialogs().message(ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError")));
        return;
    }
    // 2.
    resetGridHeadings();
    // 3.
    showView();
    view.RichEdit_View->setVisible(true);
    view.RichEdit_View->setPlainText(QStringLiteral("\n") + lang("TxtPlesPressAga_1") + QStringLiteral("\n")
                                     + lang("TxtPlesPressAga_2"));
    // The prompt is centred whatever alignment the last sign-in left on the audience window.
    AlignAllParagraphs(view.RichEdit_View, Qt::AlignHCenter);
    // 4.
    Btn_SignInStop->setEnabled(true);
    // Only this button is disabled here; the continue button keeps its state.
    Btn_SignInStart_Aga->setEnabled(false);
    SetBusyCursor(true);
    m_services.link().SendCommand(Cmd::SignInAgain);
    SetBusyCursor(false);
}

void SignInPage::continueSignIn()
{
    if (!m_services.state().HostReady) {
        dialogs().message(ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError")));
        return;
    }
    // Nothing is sent unless the user confirms.
    if (!dialogs().question(QStringLiteral(" Message "), lang("MsgDoYouSigninAga2")))
        return;
    Btn_SignInStop->setEnabled(true);
    SetBusyCursor(true);
    m_services.link().SendCommand(Cmd::SignInAgain);
    SetBusyCursor(false);
}

void SignInPage::speakWithoutSignIn()
{
    // The button stays disabled while the command is sent and through the pause after it, so a
    // second click cannot send the command again right away.
    Btn_NoUseSignIn->setEnabled(false);
    SetBusyCursor(true);
    m_services.link().SendCommand(Cmd::SpeakWithoutSignIn);
    Timing::pause(300);
    Btn_NoUseSignIn->setEnabled(true);
    SetBusyCursor(false);
}

void SignInPage::outputTableToggled(bool on)
{
    AudienceWindow &view = m_services.audience();
    view.StringGrid_View->setVisible(on);
    if (on) {
        view.Panel_View->setVisible(false);
        // The table and the list exclude each other. Unticking the list box runs
        // outputListToggled(false), which hides the list panel.
        suiCheckBox_ListEnb->setChecked(false);
    }
}

void SignInPage::outputListToggled(bool on)
{
    AudienceWindow &view = m_services.audience();
    view.Panel_View->setVisible(on);
    if (!on)
        return;
    view.ShowNameGrid(3);
    view.StringGrid_View->setVisible(false);
    // Unticking the table box runs outputTableToggled(false), which hides the grid again, so only
    // the list is left showing.
    suiCheckBox_SignEnb->setChecked(false);
    Q_EMIT audienceListShown();
}

void SignInPage::ResetGrid()
{
    // Same layout as fillHeadings, but with fixed built-in headings instead of language texts; it
    // also disables the stop button.
    StringGrid_SignIn->SetRowCount(2);
    StringGrid_SignIn->SetCell(0, 0, QStringLiteral("   单元号"));
    StringGrid_SignIn->SetCell(1, 0, QStringLiteral("   代表姓名"));
    StringGrid_SignIn->SetCell(2, 0, QStringLiteral("   是否签到"));
    for (int c = 0; c < 3; ++c)
        StringGrid_SignIn->SetCell(c, 1, QString());
    Btn_SignInStop->setEnabled(false);
}

void SignInPage::UntickOutputBoxes()
{
    // Unticking fires both toggled handlers, which hide the list panel and the grid on the
    // audience window.
    suiCheckBox_ListEnb->setChecked(false);
    suiCheckBox_SignEnb->setChecked(false);
}

bool SignInPage::SaveOptionsAtClose()
{
    // Stores "1" or "0" for the real-time option and returns whether WriteIniText succeeded.
    return WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SignRealTimeEnb"),
                 CheckBox_AutoSignIn->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}
