/*
 * Runs the line check page: a grid of unit numbers and their on-line state, three count labels,
 * buttons for check, unit reset and exit, and a progress bar from 0 to 60. startLineCheck clears
 * the grid and starts the tick timer. It then sends a LineCheck request and keeps its id in
 * m_checkOp. While the link reports that request pending, each tick raises SharedState::ReplyTicks
 * and the bar. LineCheckReply fills one row per reply byte and counts the units.
 * LineCheckTimedOut, given to the request as its time-out callback, re-enables the page and warns.
 * resetUnits asks the operator first, then sends the reset command.
 */
#include "proceedings/LineCheckPage.h"

#include "widgets/Controls.h"
#include "widgets/Cursor.h"
#include "widgets/StringGrid.h"
#include "base/SharedState.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "services/PageServices.h"
#include "store/IniFile.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Language-file section of this page; lang() reads a key from it.
const QString kSection = QStringLiteral("PageCheck");
// Put before every grid cell text, headings and rows alike, so they line up.
const QString kHeadingPad = QStringLiteral("   ");

QString lang(const char *key)
{
    return ReadLangText(kSection, QString::fromLatin1(key));
}

} // namespace

LineCheckPage::LineCheckPage(PageServices &services, QWidget *parent)
    : QWidget(parent), Timer_LineChk(Timing::namedTimer(this, "Timer_LineChk", 200)), m_services(services)
{
    StringGrid_LineChk = new StringGrid(2, this);
    StringGrid_LineChk->setObjectName(QStringLiteral("StringGrid_LineChk"));
    StringGrid_LineChk->setColumnWidth(0, 160);

    // countPanel fills this array in the order of the names, so index 0 is on line, 1 not on line
    // and 2 all units.
    QLabel *counts[3] = {};
    static const char *const countNames[3] = {"Label_OnLine", "Label_NotOnLine", "Label_AllCell"};
    static const char *const countCaptions[3] = {"在线单元数:  0", "不在线数量:  0", "共有单元数:  0"};
    QFrame *panel = countPanel("Panel2", counts, countNames, countCaptions, this);
    Label_OnLine = counts[0];
    Label_NotOnLine = counts[1];
    Label_AllCell = counts[2];
    // Gray while no counts are known; a reply turns the labels red.
    setCountColour(Qt::gray);

    BitBtn_LineChk = new QPushButton(QStringLiteral(" 线路检查"), this);
    BitBtn_LineChk->setObjectName(QStringLiteral("BitBtn_LineChk"));
    Btn_RstCell = new QPushButton(QStringLiteral("单元复位"), this);
    Btn_RstCell->setObjectName(QStringLiteral("Btn_RstCell"));
    Button4 = new QPushButton(QStringLiteral("退出系统"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    for (QPushButton *b : {BitBtn_LineChk, Btn_RstCell, Button4})
        b->setMinimumHeight(36);

    ProgressBar_LineChk = new QProgressBar(this);
    ProgressBar_LineChk->setObjectName(QStringLiteral("ProgressBar_LineChk"));
    // The maximum of 60 matches the tick cap in onLineCheckTick and the last step in
    // LineCheckReply.
    ProgressBar_LineChk->setRange(0, 60);
    ProgressBar_LineChk->setValue(0);
    ProgressBar_LineChk->setTextVisible(false);
    DrawStepsFlat(ProgressBar_LineChk);

    Label_Ver = new QLabel(QString::fromLatin1(ConsoleVersionText), this);
    Label_Ver->setObjectName(QStringLiteral("Label_Ver"));
    Label_Ver->setVisible(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(panel);
    buttons->addSpacing(12);
    buttons->addWidget(BitBtn_LineChk);
    buttons->addWidget(Btn_RstCell);
    buttons->addStretch();
    buttons->addWidget(Button4);

    auto *top = new QHBoxLayout;
    top->addWidget(StringGrid_LineChk, 3);
    top->addLayout(buttons, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ProgressBar_LineChk);

    connect(BitBtn_LineChk, &QPushButton::clicked, this, &LineCheckPage::startLineCheck);
    connect(Btn_RstCell, &QPushButton::clicked, this, &LineCheckPage::resetUnits);
    connect(Button4, &QPushButton::clicked, this, &LineCheckPage::closeRequested);
    connect(Timer_LineChk, &QTimer::timeout, this, &LineCheckPage::onLineCheckTick);
}

void LineCheckPage::ResetGrid()
{
    // Uses the built-in Chinese headings, while startLineCheck takes them from the language file.
    StringGrid_LineChk->SetRowCount(2);
    StringGrid_LineChk->SetCell(0, 0, QStringLiteral("   单元号"));
    StringGrid_LineChk->SetCell(1, 0, QStringLiteral("   在线状态"));
    StringGrid_LineChk->SetCell(0, 1, QString());
    StringGrid_LineChk->SetCell(1, 1, QString());
    BitBtn_LineChk->setEnabled(true);
}

void LineCheckPage::setCountColour(const QColor &colour)
{
    QLabel *const labels[3] = {Label_OnLine, Label_NotOnLine, Label_AllCell};
    ::setCountColour(labels, colour);
}

void LineCheckPage::setProgress(int value, bool paint)
{
    setProgressStep(ProgressBar_LineChk, value, paint);
}

void LineCheckPage::startLineCheck()
{
    // In TestModel the check sends nothing and leaves the page as it was.
    HostLink &link = m_services.link();
    SharedState &st = m_services.state();
    // 1.
    if (link.RunModel == RunModelName::TestModel)
        return;
    // 2.
    BitBtn_LineChk->setEnabled(false);
    // The button stays disabled until a reply or the time-out enables it again, so only one check
    // runs at a time.
    StringGrid_LineChk->SetRowCount(2);
    StringGrid_LineChk->SetCell(0, 0, kHeadingPad + lang("DbGridNum"));
    StringGrid_LineChk->SetCell(1, 0, kHeadingPad + lang("DbGridOnline"));
    StringGrid_LineChk->SetCell(0, 1, QString());
    StringGrid_LineChk->SetCell(1, 1, QString());
    // 3.
    SetBusyCursor(true);
    // Zeroed so the waiting bar starts from the left.
    st.ReplyTicks = 0;
    Timer_LineChk->start();
    // 4. A late reply is still shown, until another operation starts.
    LinkRequest check;
    check.tag = Tag::LineCheck;
    check.frames = {Cmd::LineCheck};
    check.timeoutMs = HostLink::ReplyTimeoutMs;
    check.keepsLateReply = true;
    check.timedOut = [this] { LineCheckTimedOut(); };
    // The id lets each tick ask the link whether this check is still pending.
    m_checkOp = link.Request(std::move(check));
    // 5.
    Label_OnLine->setText(lang("ViewOnline"));
    Label_NotOnLine->setText(lang("ViewNotLine"));
    Label_AllCell->setText(lang("ViewAllOnline"));
    setCountColour(Qt::gray);
    setProgress(0, false);
}

void LineCheckPage::LineCheckReply(int length)
{
    const QByteArray &reply = m_services.link().ReplyBuffer();
    // The length is clamped to the buffer, so a negative length gives no rows. A length of 70 with
    // a 64-byte buffer gives 64 rows.
    const int n = qBound(0, length, int(reply.size()));
    // 1.
    Timer_LineChk->stop();
    setProgress(30, false);
    // 2.
    const QString online = lang("GridOnline");
    const QString offline = QStringLiteral("  ...");
    int on = 0;
    int off = 0;
    // Repaints are held off while the rows are filled and switched back on after.
    StringGrid_LineChk->setUpdatesEnabled(false);
    // Row 0 keeps the headings and row r shows unit r from byte r-1. For example, bytes 01 00 03
    // mark units 1 and 3 on line and unit 2 off, so the counts are on 2, off 1, all 3.
    StringGrid_LineChk->SetRowCount(n + 1);
    for (int r = 1; r <= n; ++r) {
        const bool isOn = quint8(reply.at(r - 1)) != 0;
        isOn ? ++on : ++off;
        StringGrid_LineChk->SetCell(0, r, kHeadingPad + QString::number(r));
        StringGrid_LineChk->SetCell(1, r, kHeadingPad + (isOn ? online : offline));
    }
    StringGrid_LineChk->setUpdatesEnabled(true);
    // 3.
    setCountColour(Qt::red);
    Label_OnLine->setText(lang("ViewOnline") + QString::number(on));
    Label_NotOnLine->setText(lang("ViewNotLine") + QString::number(off));
    Label_AllCell->setText(lang("ViewAllOnline") + QString::number(n));
    // 4.
    setProgress(45, true);
    // The bar is painted at 45 and then 60, with short pauses, before it drops back to 0.
    Timing::pause(50);
    setProgress(60, true);
    Timing::pause(50);
    setProgress(0, false);
    // 5.
    SetBusyCursor(false);
    BitBtn_LineChk->setEnabled(true);
}

void LineCheckPage::onLineCheckTick()
{
    SharedState &st = m_services.state();
    // Only shows the wait: the time-out is the operation's own.
    if (!m_services.link().Pending(m_checkOp)) {
        // The bar and ReplyTicks are reset once the link no longer reports the check pending.
        Timer_LineChk->stop();
        st.ReplyTicks = 0;
        setProgress(0, false);
        return;
    }
    // Capped at 60, the bar's maximum: after 70 ticks it still reads 60.
    st.ReplyTicks = quint8(qMin(st.ReplyTicks + 1, 60));
    setProgress(st.ReplyTicks, false);
}

void LineCheckPage::LineCheckTimedOut()
{
    SharedState &st = m_services.state();
    // Undoes what startLineCheck set: ticks, timer, button, cursor and bar.
    st.ReplyTicks = 0;
    Timer_LineChk->stop();
    BitBtn_LineChk->setEnabled(true);
    SetBusyCursor(false);
    setProgress(0, false);
    // 3.
    if (m_services.link().RunModel != RunModelName::TestModel) {
        m_services.setMenuEnabled(true);
        Q_EMIT hostSilent();
        st.VotingActive = 0;
        dialogs().warning(QStringLiteral(" 系统提示!"),
                          QStringLiteral("\n 未检测到主机,请确认主机已打开,并已联机正确_Err37!   "));
    }
}

void LineCheckPage::resetUnits()
{
    // 1.
    if (!dialogs().question(QStringLiteral(" Message "), lang("MsgDoYouRst")))
        return;
    // 2.
    m_services.state().VotingActive = 0;
    // The reset button is disabled and the busy cursor shown for the 300 ms pause after sending.
    Btn_RstCell->setEnabled(false);
    BitBtn_LineChk->setEnabled(true);
    SetBusyCursor(true);
    m_services.link().SendCommand(Cmd::UnitReset);
    Timing::pause(300);
    Btn_RstCell->setEnabled(true);
    SetBusyCursor(false);
}
