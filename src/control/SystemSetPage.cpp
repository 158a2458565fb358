/*
 * Builds the system settings page and turns its controls into host commands: unit open, close,
 * reset and renumbering, speaking rules, card and display switches, and seven audio level bars.
 * Most buttons send one frame through the page services' link while the button is disabled under
 * the busy cursor. A level move is held back by Timer_Tone, and then only the newest frame is sent
 * and every bar position is stored. A state query waits on Timer_ChkSysSet and the link's timeout,
 * and CheckSysSetReply fills the eight-line report and the controls; typing "Set" and pressing
 * open runs the automatic setup table tick by tick.
 */
#include "control/SystemSetPage.h"

#include "widgets/RadioGroup.h"
#include "widgets/Controls.h"
#include "widgets/Cursor.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "control/HostStateReply.h"
#include "control/SeatMapWindow.h"
#include "control/HubDialog.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "services/PageServices.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("PagSysSet");
const QString kSysSet = QStringLiteral("SysSet");
constexpr int ReportLines = 8;
constexpr int ChairmanPauseMs = 100;
constexpr int ResetPauseMs = 200;
constexpr int SwitchPauseMs = 300;
// Upper bound for typed unit numbers and for the unit count, above the 1..250 range that the + and
// - buttons step through.
constexpr int UnitMax = 500;
constexpr int StateQueryTimeoutMs = 2000;
// Highest chairman count that setChairmanCount accepts from the list position.
constexpr int ChairmanListMax = 16;

// Texts of this page come from its own section of the language file.
QString lang(const char *key)
{
    return ReadLangText(kSection, QString::fromLatin1(key));
}

// Texts that had no key once: the built-in Chinese stays when the file lacks them.
QString langOr(const char *key, const char *builtIn)
{
    return ReadLangTextOr(kSection, QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

// The warnings of a bad entry: one line, framed by a blank line above.
void entryWarning(const char *key, const char *builtIn)
{
    dialogs().warning(langOr("MsgTipTitle", " 系统提示!"), QStringLiteral("\n") + langOr(key, builtIn));
}

// This page's settings are read from and written to the SysSet section of the settings file.
QString setting(const char *key)
{
    return ReadIniText(Files::Settings, kSysSet, QString::fromLatin1(key));
}

void store(const char *key, const QString &value)
{
    WriteIniText(Files::Settings, kSysSet, QString::fromLatin1(key), value);
}

// Keys that store the level positions, in the order the level timer writes them.
struct LevelKey
{
    Level level;
    const char *key;
};
// Maps each bar to its stored key; onLevelTick writes all seven keys in this order, and
// prepareForShow restores the bars from the same keys.
constexpr std::array<LevelKey, LevelCount> kLevelKeys{{
    {Level::Treble, "Treble"},
    {Level::Mediant, "Mediant"},
    {Level::Bass, "Bass"},
    {Level::Volume, "VolumeMain"},
    {Level::Phone, "VolumePhone"},
    {Level::LineIn, "VolumeLine"},
    {Level::AutoLeve, "AutoSpkLeve"},
}};
} // namespace

SystemSetPage::SystemSetPage(PageServices &services, HubDialog &hub, SeatMapWindow &seatMap, QWidget *parent)
    : QWidget(parent), Timer_Tone(Timing::namedTimer(this, "Timer_Tone", 10)),
      Timer_ChkSysSet(Timing::namedTimer(this, "Timer_ChkSysSet", 2000)),
      Timer_Auto_Init_Set(Timing::namedTimer(this, "Timer_Auto_Init_Set", 1000)), m_services(services), m_hub(hub),
      m_seatMap(seatMap)
{
    // Unit control.
    GroupBox_CellControl = named(new QGroupBox(QStringLiteral("单元控制"), this), "GroupBox_CellControl");
    LabCellNum = label("LabCellNum", "单元号:", GroupBox_CellControl);
    Edit_CellNum = named(new QLineEdit(QStringLiteral("1"), GroupBox_CellControl), "Edit_CellNum");
    // Three digits hold every unit number up to UnitMax.
    Edit_CellNum->setMaxLength(3);
    Edit_CellNum->setMaximumWidth(60);
    suiButton1 = button("suiButton1", "+", GroupBox_CellControl);
    suiButton3 = button("suiButton3", "-", GroupBox_CellControl);
    suiButton1->setMaximumWidth(32);
    suiButton3->setMaximumWidth(32);
    Bitn_OpenCell = button("Bitn_OpenCell", "开启单元", GroupBox_CellControl);
    Bitn_CloseCell = button("Bitn_CloseCell", "关闭单元", GroupBox_CellControl);
    Bitn_CloseAll = button("Bitn_CloseAll", "关闭所有", GroupBox_CellControl);
    Bitn_SysRest = button("Bitn_SysRest", "单元复位", GroupBox_CellControl);
    Bitn_SetSpkCellMuch = button("Bitn_SetSpkCellMuch", "设置单元数", GroupBox_CellControl);
    Bitn_SetCellNumAtOnce = button("Bitn_SetCellNumAtOnce", "修改单元号", GroupBox_CellControl);
    auto *cellGrid = new QGridLayout(GroupBox_CellControl);
    auto *entry = new QHBoxLayout;
    entry->addWidget(LabCellNum);
    entry->addWidget(Edit_CellNum);
    entry->addWidget(suiButton1);
    entry->addWidget(suiButton3);
    entry->addStretch();
    cellGrid->addLayout(entry, 0, 0, 1, 3);
    cellGrid->addWidget(Bitn_OpenCell, 1, 0);
    cellGrid->addWidget(Bitn_CloseCell, 1, 1);
    cellGrid->addWidget(Bitn_CloseAll, 1, 2);
    cellGrid->addWidget(Bitn_SysRest, 2, 0);
    cellGrid->addWidget(Bitn_SetSpkCellMuch, 2, 1);
    cellGrid->addWidget(Bitn_SetCellNumAtOnce, 2, 2);

    // Speaking rules: one row per setting, list then its confirm button.
    auto *speaking = named(new QGroupBox(QStringLiteral("发言设置"), this), "GroupBox_SpkSet");
    LabWorkMode = label("LabWorkMode", "发言模式:", speaking);
    ComboBox_SetWorkMode = choiceList("ComboBox_SetWorkMode",
                                      {QStringLiteral("先进先出"), QStringLiteral("后进后出"),
                                       QStringLiteral("限制模式"), QStringLiteral("开放模式"),
                                       QStringLiteral("主席模式")},
                                      speaking);
    Btn_SetWorkMode = button("Btn_SetWorkMode", "确定", speaking);
    LabSpkNum = label("LabSpkNum", "发言人数:", speaking);
    ComboBox_SetSpkMuch = choiceList("ComboBox_SetSpkMuch", numbered("%1 人", 12), speaking);
    Btn_SetSpkMuch = button("Btn_SetSpkMuch", "确定", speaking);
    LabMuteTime = label("LabMuteTime", "关闭时间:", speaking);
    ComboBox_SetMuteTime = choiceList("ComboBox_SetMuteTime",
                                      {QStringLiteral("未启用"), QStringLiteral("1 秒"), QStringLiteral("2 秒"),
                                       QStringLiteral("3 秒"), QStringLiteral("5 秒"), QStringLiteral("15秒"),
                                       QStringLiteral("30秒"), QStringLiteral("60秒")},
                                      speaking);
    Btn_SetMuteTime = button("Btn_SetMuteTime", "确定", speaking);
    // The close time is only shown as the host reports it.
    ComboBox_SetMuteTime->setEnabled(false);
    Btn_SetMuteTime->setEnabled(false);
    Lab_AutoTime = label("Lab_AutoTime", "自动关闭时间: ", speaking);
    Edit_AutoTime = named(new QLineEdit(QStringLiteral("15"), speaking), "Edit_AutoTime");
    Edit_AutoTime->setMaxLength(3);
    Btn_SetAutoTime = button("Btn_SetAutoTime", "确定", speaking);
    ComboBox_SetChairNum = choiceList("ComboBox_SetChairNum", numbered("主席数量-%1", 12), speaking);
    Btn_SetChairNum = button("Btn_SetChairNum", "确定", speaking);
    RadioGroup_ChairSnd = radioGroup("RadioGroup_ChairSnd",
                                     {QStringLiteral("禁用主席提示音"), QStringLiteral("启用主席提示音")}, speaking);
    Btn_SetChairSnd = button("Btn_SetChairSnd", "确定", speaking);
    RadioGroup_AutoOpen = radioGroup("RadioGroup_AutoOpen",
                                     {QStringLiteral(" 禁用声控功能"), QStringLiteral(" 启用声控功能")}, speaking);
    suiBtn_AutoOpen = button("suiBtn_AutoOpen", "确定", speaking);
    auto *spkGrid = new QGridLayout(speaking);
    int row = 0;
    // A row without a caption lets its choice span columns 0 and 1, so every confirm button still
    // lands in column 2.
    const auto addRow = [&](QWidget *caption, QWidget *choice, QWidget *confirm) {
        if (caption)
            spkGrid->addWidget(caption, row, 0);
        spkGrid->addWidget(choice, row, caption ? 1 : 0, 1, caption ? 1 : 2);
        spkGrid->addWidget(confirm, row, 2, Qt::AlignVCenter);
        ++row;
    };
    addRow(LabWorkMode, ComboBox_SetWorkMode, Btn_SetWorkMode);
    addRow(LabSpkNum, ComboBox_SetSpkMuch, Btn_SetSpkMuch);
    addRow(LabMuteTime, ComboBox_SetMuteTime, Btn_SetMuteTime);
    addRow(Lab_AutoTime, Edit_AutoTime, Btn_SetAutoTime);
    addRow(nullptr, ComboBox_SetChairNum, Btn_SetChairNum);
    addRow(nullptr, RadioGroup_ChairSnd, Btn_SetChairSnd);
    addRow(nullptr, RadioGroup_AutoOpen, suiBtn_AutoOpen);
    spkGrid->setColumnStretch(1, 1);

    // Card reader, unit displays and hub branches.
    suiBtn_CardEnb = button("suiBtn_CardEnb", "Card_Enb", this);
    suiBtn_CardDis = button("suiBtn_CardDis", "Card_Dis", this);
    suiButton_LcdEnb = button("suiButton_LcdEnb", "LCD_Enb", this);
    suiButton_LcdDis = button("suiButton_LcdDis", "LCD_Dis", this);
    suiBtn_Advance = button("suiBtn_Advance", "advance", this);
    auto *switches = new QHBoxLayout;
    for (QPushButton *b : {suiBtn_CardEnb, suiBtn_CardDis, suiButton_LcdEnb, suiButton_LcdDis, suiBtn_Advance})
        switches->addWidget(b);

    // Audio levels.
    GroupBox7 = named(new QGroupBox(QStringLiteral("音量调整"), this), "GroupBox7");
    LabBarHi = label("LabBarHi", "高音调整", GroupBox7);
    LabBarMid = label("LabBarMid", "中音调整", GroupBox7);
    LabBarLow = label("LabBarLow", "低音调整", GroupBox7);
    LabBarVolLine = label("LabBarVolLine", "线路音量", GroupBox7);
    LabBarVolPho = label("LabBarVolPho", "耳机音量", GroupBox7);
    LabBarVolSys = label("LabBarVolSys", "系统音量", GroupBox7);
    LabBarAutoLeve = label("LabBarAutoLeve", "声控声压", GroupBox7);
    TrackBar_Treble = level("TrackBar_Treble", 0, 40, GroupBox7);
    TrackBar_Mediant = level("TrackBar_Mediant", 0, 40, GroupBox7);
    TrackBar_Bass = level("TrackBar_Bass", 0, 40, GroupBox7);
    TrackBar_LineIn = level("TrackBar_LineIn", 0, 40, GroupBox7);
    TrackBar_Phone = level("TrackBar_Phone", 0, 40, GroupBox7);
    TrackBar_Volume = level("TrackBar_Volume", 0, 40, GroupBox7);
    // The voice level bar has its own range of 2..100 and starts at its minimum; the other six run
    // 0..40.
    TrackBar_AutoLeve = level("TrackBar_AutoLeve", 2, 100, GroupBox7);
    TrackBar_AutoLeve->setValue(2);
    auto *levelGrid = new QGridLayout(GroupBox7);
    const QList<QPair<QLabel *, QSlider *>> levels = {
        {LabBarHi, TrackBar_Treble},     {LabBarMid, TrackBar_Mediant}, {LabBarLow, TrackBar_Bass},
        {LabBarVolLine, TrackBar_LineIn}, {LabBarVolPho, TrackBar_Phone}, {LabBarVolSys, TrackBar_Volume},
        {LabBarAutoLeve, TrackBar_AutoLeve}};
    for (int i = 0; i < levels.size(); ++i) {
        levelGrid->addWidget(levels.at(i).first, i, 0);
        levelGrid->addWidget(levels.at(i).second, i, 1);
    }
    levelGrid->setColumnStretch(1, 1);

    // State report: eight lines, each naming what the host's reply fills in.
    RichEdit_SysSet = named(new QTextEdit(this), "RichEdit_SysSet");
    RichEdit_SysSet->setReadOnly(true);
    RichEdit_SysSet->setStyleSheet(QStringLiteral("QTextEdit { background: #a6caf0; color: #800000; }"));
    QFont reportFont = RichEdit_SysSet->font();
    reportFont.setPixelSize(16);
    RichEdit_SysSet->setFont(reportFont);
    // The starting text has exactly ReportLines lines; later updates replace single lines by
    // index, from 0 for the title to 7 for the link state.
    RichEdit_SysSet->setPlainText(QStringLiteral("System State\nTotal Number:  ??\nExpected Number:  ?? \n"
                                                 "SignIn No.: --\nSpeaking Time:  ?? \nMode: FIFO\n"
                                                 "PC Port: COMx\nCommunication: ??"));
    Btn_ViewModeState = button("Btn_ViewModeState", "主机状态查询", this);
    Btn_OpenGrndFrm = button("Btn_OpenGrndFrm", "会场控制", this);
    BitBtn_ChangePin = button("BitBtn_ChangePin", "修改密码", this);
    Button_ExitSys = button("Button_ExitSys", "退出系统", this);
    Btn_BackupDb = button("Btn_BackupDb", "备份数据库", this);

    auto *left = new QVBoxLayout;
    left->addWidget(GroupBox_CellControl);
    left->addWidget(speaking);
    left->addLayout(switches);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(GroupBox7);
    right->addWidget(RichEdit_SysSet, 1);
    auto *actions = new QGridLayout;
    actions->addWidget(Btn_ViewModeState, 0, 0);
    actions->addWidget(Btn_OpenGrndFrm, 0, 1);
    actions->addWidget(BitBtn_ChangePin, 1, 0);
    actions->addWidget(Button_ExitSys, 1, 1);
    actions->addWidget(Btn_BackupDb, 2, 0);
    right->addLayout(actions);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    connect(BitBtn_ChangePin, &QPushButton::clicked, this, &SystemSetPage::changePassword);
    connect(Button_ExitSys, &QPushButton::clicked, this, &SystemSetPage::closeRequested);
    connect(Btn_BackupDb, &QPushButton::clicked, this, [this] { OfferDatabaseBackup(m_services.data()); });

    // Wires a button's click to one of the page's handlers that take no arguments.
    const auto on = [this](QPushButton *b, void (SystemSetPage::*handler)()) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    on(suiButton1, &SystemSetPage::nextUnitNumber);
    on(suiButton3, &SystemSetPage::previousUnitNumber);
    on(Bitn_OpenCell, &SystemSetPage::openUnit);
    on(Bitn_CloseCell, &SystemSetPage::closeUnit);
    on(Bitn_CloseAll, &SystemSetPage::closeAllUnits);
    on(Bitn_SysRest, &SystemSetPage::resetUnits);
    on(Bitn_SetSpkCellMuch, &SystemSetPage::setUnitCount);
    on(Bitn_SetCellNumAtOnce, &SystemSetPage::assignUnitNumbers);
    on(Btn_SetWorkMode, &SystemSetPage::setWorkMode);
    on(Btn_SetSpkMuch, &SystemSetPage::setSpeakerLimit);
    on(Btn_SetAutoTime, &SystemSetPage::setAutoCloseTime);
    on(Btn_SetChairNum, &SystemSetPage::setChairmanCount);
    on(Btn_SetChairSnd, &SystemSetPage::setChairmanTone);
    on(suiBtn_AutoOpen, &SystemSetPage::setVoiceActivation);
    on(suiBtn_CardEnb, &SystemSetPage::enableCards);
    on(suiBtn_CardDis, &SystemSetPage::disableCards);
    on(suiButton_LcdEnb, &SystemSetPage::enableLcd);
    on(suiButton_LcdDis, &SystemSetPage::disableLcd);
    on(suiBtn_Advance, &SystemSetPage::showHubDialog);
    on(Btn_OpenGrndFrm, &SystemSetPage::showSeatMap);
    on(Btn_ViewModeState, &SystemSetPage::queryHostState);
    // Each bar forwards its new position together with its own Level, captured by value so that
    // every lambda keeps its own bar.
    for (const LevelKey &k : kLevelKeys) {
        const Level level = k.level;
        connect(levelBar(level), &QSlider::valueChanged, this,
                [this, level](int position) { levelChanged(level, position); });
    }
    connect(Timer_Tone, &QTimer::timeout, this, &SystemSetPage::onLevelTick);
    connect(Timer_ChkSysSet, &QTimer::timeout, this, &SystemSetPage::onStateQueryTimeout);
    connect(Timer_Auto_Init_Set, &QTimer::timeout, this, &SystemSetPage::onAutoSetupTick);
    // The hub dialog can ask for a state query, whose long reply carries the branch counts it
    // shows.
    connect(&m_hub, &HubDialog::hostStateWanted, this, &SystemSetPage::queryHostState);
}

QSlider *SystemSetPage::levelBar(Level level) const
{
    // Returns null only for a value outside the enumeration.
    switch (level) {
    case Level::Treble: return TrackBar_Treble;
    case Level::Mediant: return TrackBar_Mediant;
    case Level::Bass: return TrackBar_Bass;
    case Level::LineIn: return TrackBar_LineIn;
    case Level::Phone: return TrackBar_Phone;
    case Level::Volume: return TrackBar_Volume;
    case Level::AutoLeve: return TrackBar_AutoLeve;
    }
    return nullptr;
}

QString SystemSetPage::reportLine(int line) const
{
    // Reads one line straight from the document, where each line of the plain text is one block.
    return RichEdit_SysSet->document()->findBlockByNumber(line).text();
}

void SystemSetPage::setReportLine(int line, const QString &text)
{
    QStringList lines = RichEdit_SysSet->toPlainText().split(QLatin1Char('\n'));
    while (lines.size() < ReportLines)
        lines.append(QString());
    lines[line] = text;
    RichEdit_SysSet->setPlainText(lines.join(QLatin1Char('\n')));
}

// The buttons that send one setting: disabled, with the busy cursor, while it goes out.
void SystemSetPage::sendWithButton(QPushButton *button, CommandPair pair)
{
    // The button is enabled again as soon as SendCommand returns, so it stays off only for the
    // length of that call.
    button->setEnabled(false);
    SetBusyCursor(true);
    m_services.link().SendCommand(pair);
    button->setEnabled(true);
    SetBusyCursor(false);
}

// --------------------------------------------------------------- unit control

void SystemSetPage::nextUnitNumber()
{
    // Steps up only while below the shared unit count: with 35 units, 12 becomes 13 but 35 stays
    // 35. Text outside 1..250 leaves the field untouched.
    if (const auto n = NumberInRange(Edit_CellNum->text(), 1, 250)) {
        Edit_CellNum->setText(QString::number(*n < m_services.state().UnitCount ? *n + 1 : *n));
        Edit_CellNum->setFocus();
    }
}

void SystemSetPage::previousUnitNumber()
{
    if (const auto n = NumberInRange(Edit_CellNum->text(), 1, 250)) {
        // Stops at 1, so "1" stays "1".
        Edit_CellNum->setText(QString::number(*n > 1 ? *n - 1 : *n));
        Edit_CellNum->setFocus();
    }
}

void SystemSetPage::openUnit()
{
    const QString text = Edit_CellNum->text().trimmed();
    // The word "Set" in the unit field starts the automatic setup instead of opening a unit; the
    // busy cursor set here is cleared only by the final setup tick.
    if (text == QLatin1String("Set")) {
        SetBusyCursor(true);
        Timer_Auto_Init_Set->start();
        const QStringList start{QString(), langOr("MsgSetupRunning", " 系统自动设置中,请稍后... "), QString(),
                                langOr("MsgSetupFirst", " 步骤一: "), QString(), QString(), QString(), QString()};
        RichEdit_SysSet->setPlainText(start.join(QLatin1Char('\n')));
        return;
    }
    // Any number in 1..UnitMax is sent; it is not checked against the configured unit count.
    const auto unit = NumberInRange(text, 1, UnitMax);
    if (!unit) {
        entryWarning("MsgOpenNumErr", " 单元号输入有误,打开单元不成功!   ");
        return;
    }
    SetBusyCursor(true);
    m_services.link().SendUnitCommand(Cmd::OpenUnit, *unit);
    SetBusyCursor(false);
}

void SystemSetPage::closeUnit()
{
    const auto unit = NumberInRange(Edit_CellNum->text(), 1, UnitMax);
    if (!unit) {
        entryWarning("MsgCloseNumErr", " 单元号输入有误,关闭单元不成功!   ");
        return;
    }
    SetBusyCursor(true);
    m_services.link().SendUnitCommand(Cmd::CloseUnit, *unit);
    SetBusyCursor(false);
}

void SystemSetPage::closeAllUnits()
{
    // Asks first, and the command goes out only on a yes.
    if (dialogs().question(QStringLiteral(" Message "), lang("MsgDoCutAll")))
        sendWithButton(Bitn_CloseAll, Cmd::CloseAll);
}

void SystemSetPage::resetUnits()
{
    if (!dialogs().question(QStringLiteral(" Message "),
                            ReadLangText(QStringLiteral("PageCheck"), QStringLiteral("MsgDoYouRst"))))
        return;
    // Voting is marked inactive before the reset goes out, and the two signals bracket both the
    // send and its ResetPauseMs pause.
    m_services.state().VotingActive = 0;
    Q_EMIT unitResetStarted();
    SetBusyCursor(true);
    m_services.link().SendCommand(Cmd::UnitReset);
    Timing::pause(ResetPauseMs);
    Q_EMIT unitResetFinished();
    SetBusyCursor(false);
}

void SystemSetPage::setUnitCount()
{
    const QString answer = dialogs().input(lang("MsgSetMuch"), QStringLiteral("  "), QString());
    const auto n = NumberInRange(answer, 1, UnitMax);
    if (!n) {
        dialogs().warning(QStringLiteral(" System "), lang("MsgSetMuchErr"));
        return;
    }
    // The count becomes both the total and the expected attendance: it is stored as SysMuch and
    // MustCome and copied to ExpectedCount. A value of at most 500 fits quint16.
    SharedState &st = m_services.state();
    st.UnitCount = quint16(*n);
    m_services.link().SendUnitCommand(Cmd::UnitCount, *n);
    store("SysMuch", QString::number(*n));
    store("MustCome", QString::number(*n));
    st.ExpectedCount = st.UnitCount;
}

void SystemSetPage::assignUnitNumbers()
{
    const QString title = QStringLiteral(" System ");
    // With language code "1" the warning is the built-in Chinese text; any other code reads it
    // from the language file.
    const bool asked = m_services.state().LanguageCode == QLatin1String("1")
        ? dialogs().question(QStringLiteral(" 系统信息! "),
                             QStringLiteral("\n请您注意!  \n\n错误的设置或分配单元号,将有可能损坏系统或产生不可预知的错误!  "
                                            "\n\n您确认要进行系统单元号分配吗? \n "))
        : dialogs().question(QStringLiteral(" system "), lang("MsgDoYouResetID"));
    if (!asked)
        return;
    // Checked against the stored hash, as at the login; only the operator password unlocks.
    const QString password =
        dialogs().inputSecret(ReadLangText(QStringLiteral("FrmPass"), QStringLiteral("EnterPass")), QStringLiteral("  "));
    if (!m_services.data().PasswordMatches(password.trimmed())) {
        dialogs().warning(title, lang("MsgPassErrChngIDErr"));
        return;
    }
    const QString answer = dialogs().input(lang("MsgEnterUnitID"), QStringLiteral("  "), QString());
    // Here 0 is accepted as well, unlike the open and close ranges, which start at 1.
    const auto n = NumberInRange(answer, 0, UnitMax);
    if (!n) {
        dialogs().warning(title, lang("MsgIDErrChngFail"));
        return;
    }
    // Sent only after the question, the password and the number have all passed.
    m_services.link().SendUnitCommand(Cmd::Renumber, *n);
}

// ------------------------------------------------------------ speaking rules

void SystemSetPage::setWorkMode()
{
    const int position = ComboBox_SetWorkMode->currentIndex();
    // The list holds five modes while WorkModeWords has seven. An index of -1, which a state reply
    // can leave behind, is reset to the first mode and a message is shown.
    if (position < 0 || position >= int(WorkModeWords.size())) {
        ComboBox_SetWorkMode->setCurrentIndex(0);
        dialogs().message(langOr("MsgModeErr", "工作模式设置有误,请重新选择!"));
        return;
    }
    // The stored word is what the state report shows when the host's mode code is unknown.
    store("WorkMode", QString::fromLatin1(WorkModeWords[size_t(position)]));
    sendWithButton(Btn_SetWorkMode, Cmd::SpeakingMode(position));
}

void SystemSetPage::setSpeakerLimit()
{
    const int position = ComboBox_SetSpkMuch->currentIndex();
    if (position < 0 || position >= Cmd::MaxMicrophones) {
        ComboBox_SetSpkMuch->setCurrentIndex(0);
        dialogs().message(langOr("MsgSpkNumErr", "发言人数设置有误,请重新选择!"));
        return;
    }
    // Index 0 means one microphone, so the list position plus one is sent: index 2 sends 3.
    sendWithButton(Btn_SetSpkMuch, Cmd::Microphones(position + 1));
}

void SystemSetPage::setAutoCloseTime()
{
    const auto minutes = NumberInRange(Edit_AutoTime->text(), 0, 250);
    if (!minutes) {
        entryWarning("MsgTimeErr", " 时间输入有误,时间设置不成功!   ");
        return;
    }
    // The stored value is the one sent, so 15 minutes stores 15, and 0 stores the off value rather
    // than 0.
    const quint8 v = AutoCloseValue(*minutes);
    sendWithButton(Btn_SetAutoTime, {Cmd::AutoCloseTime, v});
    store("CanSpkTime", QString::number(v));
}

void SystemSetPage::setChairmanCount()
{
    // Position 0 means one chairman; no selection (-1) gives 0, and the method then returns
    // without a message.
    const int n = ComboBox_SetChairNum->currentIndex() + 1;
    if (n < 1 || n > ChairmanListMax)
        return;
    Btn_SetChairNum->setEnabled(false);
    SetBusyCursor(true);
    // The shared state and the stored count change before the frame goes, with a ChairmanCount
    // pause on each side. The host gets n - 1, so one chairman goes out as ChairmanCount(0), the
    // same frame the automatic setup sends.
    m_services.state().ChairmanCount = quint16(n);
    store("ChairNum", QString::number(n));
    Timing::pause(ChairmanPauseMs);
    m_services.link().SendCommand(Cmd::ChairmanCount(n - 1));
    Timing::pause(ChairmanPauseMs);
    Btn_SetChairNum->setEnabled(true);
    SetBusyCursor(false);
}

void SystemSetPage::setChairmanTone()
{
    // Any index other than 1, including no selection, counts as off, and the group is set to show
    // off so that what is shown matches what is sent.
    const bool on = RadioGroup_ChairSnd->ItemIndex() == 1;
    if (!on)
        RadioGroup_ChairSnd->SetItemIndex(0);
    sendWithButton(Btn_SetChairSnd, on ? Cmd::ToneOn : Cmd::ToneOff);
}

void SystemSetPage::setVoiceActivation()
{
    const bool on = RadioGroup_AutoOpen->ItemIndex() == 1;
    if (!on)
        RadioGroup_AutoOpen->SetItemIndex(0);
    // Stored before sending; prepareForShow restores the radio group from this key.
    store("AutoSndEnb", on ? QStringLiteral("1") : QStringLiteral("0"));
    sendWithButton(suiBtn_AutoOpen, on ? Cmd::VoiceActivationOn : Cmd::VoiceActivationOff);
}

void SystemSetPage::askThenSend(QPushButton *button, const char *questionKey, CommandPair pair)
{
    // The confirmation text comes from the given language key, and a no sends nothing; after
    // sending, the button stays disabled for SwitchPauseMs more.
    if (!dialogs().question(QStringLiteral(" System "), lang(questionKey)))
        return;
    button->setEnabled(false);
    SetBusyCursor(true);
    m_services.link().SendCommand(pair);
    Timing::pause(SwitchPauseMs);
    button->setEnabled(true);
    SetBusyCursor(false);
}

void SystemSetPage::enableCards()
{
    askThenSend(suiBtn_CardEnb, "MsgUseCard", Cmd::CardOn);
}

void SystemSetPage::disableCards()
{
    askThenSend(suiBtn_CardDis, "MsgNotUseCard", Cmd::CardOff);
}

void SystemSetPage::enableLcd()
{
    askThenSend(suiButton_LcdEnb, "MsgUseLCD", Cmd::LcdOn);
}

void SystemSetPage::disableLcd()
{
    askThenSend(suiButton_LcdDis, "MsgNotUseLCD", Cmd::LcdOff);
}

void SystemSetPage::showHubDialog()
{
    HubDialog &hub = m_hub;
    hub.setWindowModality(Qt::ApplicationModal);
    // Over the main window, where the operator's eyes are.
    hub.move(window()->geometry().center() - QPoint(hub.width() / 2, hub.height() / 2));
    hub.show();
    hub.raise();
    hub.activateWindow();
}

void SystemSetPage::showSeatMap()
{
    // The button and the busy cursor come back when the map is closed.
    m_seatMap.ShowModalFrom(Btn_OpenGrndFrm);
}

// ------------------------------------------------------------------- levels

void SystemSetPage::levelChanged(Level level, int position)
{
    // Only the newest frame is kept: moving treble and then bass before the timer sends gives only
    // the bass frame, though onLevelTick stores every bar.
    m_tonePair = LevelFrame(level, position);
    // Each change resets the count, so a frame waits until two ticks pass with no further move.
    m_toneTicks = 0;
    Timer_Tone->start();
}

void SystemSetPage::onLevelTick()
{
    ++m_toneTicks;
    // The first tick after a change does nothing; the second sends the frame and stores the bars.
    if (m_toneTicks <= 1)
        return;
    Timer_Tone->stop();
    // Held behind a waiting reply, only the newest level goes.
    if (m_services.state().HostReady) {
        // The request is made only while HostReady is set; the positions below are stored either
        // way.
        LinkRequest level;
        level.frames = {m_tonePair};
        level.poll = PollKind::Level;
        m_services.link().Request(std::move(level));
    }
    // Every bar is written, not only the one that moved.
    for (const LevelKey &k : kLevelKeys)
        store(k.key, QString::number(levelBar(k.level)->value()));
    m_toneTicks = 0;
}

// ------------------------------------------------------------------ tab show

void SystemSetPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only programmatic shows, such as the tab becoming current, reload the settings; a show that
    // comes from the window system does not.
    if (!event->spontaneous())
        prepareForShow();
}

void SystemSetPage::prepareForShow()
{
    SharedState &st = m_services.state();
    // A stored number that is not one is reported after the tab is painted;
    // the rest of the tab is set up and stays usable.
    const auto number = [this](const char *key) -> std::optional<int> {
        // A stored value that fails conversion throws ConversionError; its message is shown after
        // painting, and only that setting is skipped.
        try {
            return ReadIniNumber(Files::Settings, kSysSet, QString::fromLatin1(key));
        } catch (const ConversionError &e) {
            ShowErrorAfterPaint(this, e.message());
            return std::nullopt;
        }
    };
    // 1. The voice level too: a bar left at its start would be saved over the stored one.
    for (const LevelKey &k : kLevelKeys)
        if (const auto v = number(k.key))
            levelBar(k.level)->setValue(*v);
    // 2.-5.
    const auto isOne = [](const char *key) { return setting(key) == QLatin1String("1"); };
    // Each switch is on only when its stored value is exactly "1", while the disable buttons stay
    // usable either way.
    Btn_OpenGrndFrm->setEnabled(isOne("TalkViewEnb"));
    const bool card = isOne("CardConEnb");
    suiBtn_CardEnb->setEnabled(card);
    suiBtn_CardDis->setEnabled(true);
    RadioGroup_AutoOpen->SetItemIndex(isOne("AutoSndEnb") ? 1 : 0);
    const bool lcd = isOne("LcdConEnb");
    suiButton_LcdEnb->setEnabled(lcd);
    suiButton_LcdDis->setEnabled(true);
    // 6.-7.
    if (const auto n = number("ChairNum")) {
        // The stored chairman count is clamped into quint16 range. The list shows count 1 at index
        // 0, so a stored 0 leaves it with no selection.
        st.ChairmanCount = quint16(qBound(0, *n, 0xFFFF));
        ComboBox_SetChairNum->setCurrentIndex(*n - 1);
    }
    ComboBox_SetChairNum->setEnabled(isOne("ChairNumChangeEnb"));
    // 8.
    if (!st.SystemTabShown) {
        // The automatic query runs only on the first show while SystemTabShown is unset, and only
        // if the host has already answered before.
        st.SystemTabShown = true;
        if (st.HostReady)
            queryHostState();
    }
}

// -------------------------------------------------------- host state query

void SystemSetPage::queryHostState()
{
    HostLink &link = m_services.link();
    // 1.
    setReportLine(7, lang("MsgStateNotOK"));
    // 2.
    Btn_ViewModeState->setEnabled(false);
    SetBusyCursor(true);
    // Timer_ChkSysSet and the request's own timeout both lead to onStateQueryTimeout; whichever
    // fires first restores the controls, and a second call only repeats the same steps.
    Timer_ChkSysSet->start();
    // 3. A late reply is still shown, until another operation starts.
    LinkRequest query;
    // The tag marks the reply as the answer to this query.
    query.tag = Tag::CheckSysSet;
    query.frames = {Cmd::StateQuery};
    query.timeoutMs = StateQueryTimeoutMs;
    query.keepsLateReply = true;
    query.timedOut = [this] { onStateQueryTimeout(); };
    link.Request(std::move(query));
}

void SystemSetPage::onStateQueryTimeout()
{
    Timer_ChkSysSet->stop();
    SetBusyCursor(false);
    Btn_ViewModeState->setEnabled(true);
}

void SystemSetPage::CheckSysSetReply(int length)
{
    // Each field of the reply is optional, and a missing one leaves its control or report line
    // unchanged unless a fallback is shown below.
    SharedState &st = m_services.state();
    // 1.
    const HostStateReply r = ReadHostStateReply(m_services.link().ReplyBuffer(), length);
    // 2.
    if (r.total)
        setReportLine(1, lang("MsgStateL1") + QString::number(*r.total));
    // Without an expected count in the reply, the stored MustCome value written by setUnitCount is
    // shown.
    setReportLine(2, lang("MsgStateL2") + (r.expected ? QString::number(*r.expected) : setting("MustCome")));
    // 3. A reply that does not carry the signed-in count shows none.
    setReportLine(0, lang("MsgStateL0"));
    setReportLine(3, lang("MsgStateL3") + (r.signedIn ? QString::number(*r.signedIn) : QStringLiteral("--")));
    // 4.
    if (r.micEntry)
        ComboBox_SetSpkMuch->setCurrentIndex(*r.micEntry);
    // 5. Positions 5 and 6 have no list entry: the list shows no selection.
    // The host's own mode; the stored word only when its code is unknown.
    setReportLine(5, lang("MsgStateL5")
                         + (r.modeEntry ? QString::fromLatin1(WorkModeWords[size_t(*r.modeEntry)])
                                        : setting("WorkMode")));
    // A mode code past the end of the list clears the selection, while the report line still names
    // the mode from WorkModeWords.
    if (r.modeEntry)
        ComboBox_SetWorkMode->setCurrentIndex(*r.modeEntry < ComboBox_SetWorkMode->count() ? *r.modeEntry : -1);
    // 6. Position 8 has no list entry either.
    setReportLine(6, lang("MsgStateL6") + setting("UART"));
    // The close time list follows the same rule: a code at or past its eight entries clears the
    // selection.
    if (r.closeTimeEntry)
        ComboBox_SetMuteTime->setCurrentIndex(*r.closeTimeEntry < ComboBox_SetMuteTime->count() ? *r.closeTimeEntry
                                                                                               : -1);
    // 7.
    if (r.autoCloseTime) {
        // The edit takes the reported minutes, so a later confirm sends the host's own value back.
        Edit_AutoTime->setText(QString::number(*r.autoCloseTime));
        setReportLine(4, lang("MsgStateL4") + QString::number(*r.autoCloseTime) + lang("MsgStateL4s"));
    }
    // 8.
    if (r.chairmanTone)
        RadioGroup_ChairSnd->SetItemIndex(*r.chairmanTone ? 1 : 0);
    // 9.
    st.HostReady = true;
    // HostReady is set only after a reply has been read, and from then on level moves are sent to
    // the host.
    setReportLine(7, lang("MsgStateOK"));
    // 10. The bars move through their change handlers, so the level timer runs.
    if (r.levelsCarried) {
        static constexpr Level bars[HostStateReply::LevelCount] = {Level::Treble, Level::Mediant, Level::Bass,
                                                                   Level::LineIn, Level::Phone,   Level::Volume};
        // The reply carries six bars in this order, and the voice level bar is not among them.
        for (int i = 0; i < HostStateReply::LevelCount; ++i)
            if (const auto v = r.levels[size_t(i)])
                levelBar(bars[i])->setValue(*v);
    }
    // When the block is carried but holds no count, the list shows no selection and nothing is
    // stored.
    if (r.chairmanCarried) {
        if (r.chairmanCount) {
            // What the host has is what the next show restores.
            st.ChairmanCount = quint16(*r.chairmanCount);
            store("ChairNum", QString::number(*r.chairmanCount));
            // A count of 1 selects index 0.
            ComboBox_SetChairNum->setCurrentIndex(*r.chairmanCount - 1);
        } else {
            ComboBox_SetChairNum->setCurrentIndex(-1);
        }
    }
    // 11.
    if (r.longForm)
        m_hub.SetBranchCounts(r.hubs);
    // 12.
    Timer_ChkSysSet->stop();
    // Ends the same way as onStateQueryTimeout after stopping the timer, so a reply and a timeout
    // leave the buttons and cursor in the same state.
    SetBusyCursor(false);
    Btn_ViewModeState->setEnabled(true);
}

// ---------------------------------------------------------- automatic setup

void SystemSetPage::onAutoSetupTick()
{
    // The count is 1 on the first tick; reaching SetupEndTick (35) ends the run, two ticks after
    // the last step at 33.
    ++m_setupTicks;
    if (m_setupTicks >= SetupEndTick) {
        setReportLine(3, langOr("MsgSetupDone", " 系统设置已经完成! "));
        setReportLine(5, langOr("MsgSetupAskState", " 请点击主机状态查询键,查看主机 "));
        // Resetting to 0 lets the next "Set" start again from step 1.
        m_setupTicks = 0;
        Timer_Auto_Init_Set->stop();
        SetBusyCursor(false);
        return;
    }
    const SetupStep *step = AutoSetupStep(m_setupTicks);
    // Even ticks have no step and only advance the count.
    if (!step)
        return;
    // The caption key comes from the tick: tick 23 gives (23 + 1) / 2 = 12, so the key is
    // MsgSetupStep12, with the table's text used when that key is missing.
    setReportLine(3, ReadLangTextOr(kSection, QStringLiteral("MsgSetupStep%1").arg((step->tick + 1) / 2),
                                    QString::fromUtf8(step->text)));
    switch (step->kind) {
    case SetupStep::StoreModeThenFrame:
        // Stores the first entry's caption from the mode list, then falls through to send the
        // step's frame like any other step.
        store("WorkMode", QStringLiteral("先进先出"));
        [[fallthrough]];
    case SetupStep::Frame:
        m_services.link().SendCommand(step->frame);
        // The chairman step is recognised by comparing its frame with ChairmanCount(0), which is
        // the n - 1 frame for one chairman.
        if (step->frame == Cmd::ChairmanCount(0)) {
            // One chairman now, also for the next show of the tab and the seat map.
            m_services.state().ChairmanCount = 1;
            store("ChairNum", QStringLiteral("1"));
            ComboBox_SetChairNum->setCurrentIndex(0);
        }
        break;
    case SetupStep::Bar:
        // Setting a bar raises its change handler, so the level goes out through the tone timer
        // like a manual move; step 12, for example, sets treble to 33.
        levelBar(step->level)->setValue(step->position);
        break;
    }
}

void SystemSetPage::changePassword()
{
    const QString section = QStringLiteral("PagSysSet");
    const QString title = QStringLiteral(" System ");
    DataModule &db = m_services.data();
    // Passwords are masked as they are typed.
    const auto ask = [&section](const char *key) {
        return dialogs().inputSecret(ReadLangText(section, QString::fromLatin1(key)), QStringLiteral(" ")).trimmed();
    };
    // 1.-2. The old password, or one of the two codes that may replace it.
    const QString old = ask("MsgEnterPassOld");
    // The old password or either of the two access codes lets the change go on; the data module
    // makes each comparison.
    if (!db.PasswordMatches(old) && !db.AccessCodeMatches(1, old) && !db.AccessCodeMatches(2, old)) {
        dialogs().warning(title, ReadLangText(section, QStringLiteral("MsgPassOldErr")));
        return;
    }
    // 3.
    const QString first = ask("MsgEnterPassNew");
    const QString again = ask("MsgEnterPassNewAga");
    // 4.
    if (!first.isEmpty() && first == again) {
        db.WriteStoredPassword(first);
        dialogs().warning(title, ReadLangText(section, QStringLiteral("MsgPassChngOK")));
    } else {
        dialogs().warning(title, ReadLangText(section, QStringLiteral("MsgPassOldErr")));
    }
}
