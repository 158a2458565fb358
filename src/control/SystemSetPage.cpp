#include "control/SystemSetPage.h"

#include "app/RadioGroup.h"
#include "app/Controls.h"
#include "app/TFormVote.h"
#include "app/Tessaro.h"
#include "base/Dialogs.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QVBoxLayout>

SystemSetPage::SystemSetPage(TFormVote &form)
    : QWidget(&form), m_form(form)
{
    // Unit control.
    GroupBox_CellControl = named(new QGroupBox(QStringLiteral("单元控制"), this), "GroupBox_CellControl");
    LabCellNum = label("LabCellNum", "单元号:", GroupBox_CellControl);
    Edit_CellNum = named(new QLineEdit(QStringLiteral("1"), GroupBox_CellControl), "Edit_CellNum");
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
    auto *speaking = new QGroupBox(QStringLiteral("发言设置"), this);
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

    connect(BitBtn_ChangePin, &QPushButton::clicked, this, &SystemSetPage::BitBtn_ChangePinClick);
    connect(Button_ExitSys, &QPushButton::clicked, &m_form, &TFormVote::RequestClose);
    connect(Btn_BackupDb, &QPushButton::clicked, this, [this] { OfferDatabaseBackup(m_form.app().dataModule()); });
}

void SystemSetPage::BitBtn_ChangePinClick()
{
    const QString section = QStringLiteral("PagSysSet");
    const QString title = QStringLiteral(" System ");
    TFormDataModule &db = m_form.app().dataModule();
    // Passwords are masked as they are typed.
    const auto ask = [&section](const char *key) {
        return dialogs().inputSecret(ReadLangText(section, QString::fromLatin1(key)), QStringLiteral(" ")).trimmed();
    };
    // 1.-2. The old password, or one of the two codes that may replace it.
    const QString old = ask("MsgEnterPassOld");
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
