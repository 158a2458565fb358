/*
 * Builds the camera page and turns its controls into frames on the host link. The camera, type and
 * line-speed boxes send their entry when confirmed and keep the index in the SysSet settings
 * section, while an event filter makes eight buttons send motion on press and a stop on release.
 * The read-back button only posts a request, and its answer later reaches VideoSetReply, which
 * moves the boxes. Preset actions open only after the operator ticks preset mode and agrees, and
 * Save needs a unit opened first or the maintenance word typed. The VideoAddSet section records
 * Yes or No per unit.
 */
#include "camera/CameraPage.h"

#include "widgets/Controls.h"
#include "widgets/Cursor.h"
#include "base/Convert.h"
#include "base/Dialogs.h"
#include "base/SharedState.h"
#include "base/Timing.h"
#include "camera/CameraReadBack.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "services/PageServices.h"
#include "store/IniFile.h"
#include "store/SettingRanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Language-text section for this page's messages, read through lang().
const QString kSection = QStringLiteral("PagVideo");
// Settings section holding the three box indices under CamNum, CamTyp and CamBps.
const QString kSysSet = QStringLiteral("SysSet");
// Settings section with one Add<n> key per unit: Yes once a preset was stored there, No after a
// clear.
const QString kPresets = QStringLiteral("VideoAddSet");
// The host's clear reached units 1 to 63 in the old record; never mark fewer.
constexpr int OldClearedRecords = 63;
// Nominal waits, each scaled by Timing when paused; the read-back timeout instead goes with the
// link request.
constexpr int ReadBackWaitMs = 500;
constexpr int ReadBackTimeoutMs = 2000;
constexpr int PanoramaViewWaitMs = 500;
constexpr int PanoramaUpdateWaitMs = 1000;
constexpr int ClearWaitMs = 2000;

QString lang(const char *key)
{
    return ReadLangText(kSection, QString::fromLatin1(key));
}

QString connectError()
{
    return ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError"));
}

// Settings key of a unit's preset record: unit 12 gives Add12.
QString presetKey(int unit)
{
    return QStringLiteral("Add") + QString::number(unit);
}

// The direction buttons carry a picture only.
QPushButton *arrow(const char *name, QStyle::StandardPixmap picture, QWidget *parent)
{
    auto *b = named(new QPushButton(parent), name);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setIconSize(QSize(32, 32));
    // The fixed 56 px square with a 32 px icon keeps the five buttons of the cross the same size.
    b->setFixedSize(56, 56);
    return b;
}

} // namespace

// Builds the four groups and the exit button, then wires each button; preset actions are disabled
// here and again on every show.
CameraPage::CameraPage(PageServices &services, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    // Steering: the arrows around the read-back button, then zoom, iris, speed.
    auto *steer = new QGroupBox(this);
    BitBtn_Up = arrow("BitBtn_Up", QStyle::SP_ArrowUp, steer);
    BitBtn_Down = arrow("BitBtn_Down", QStyle::SP_ArrowDown, steer);
    BitBtn_Left = arrow("BitBtn_Left", QStyle::SP_ArrowLeft, steer);
    BitBtn_Right = arrow("BitBtn_Right", QStyle::SP_ArrowRight, steer);
    BitBtn_GetCameraSet = arrow("BitBtn_GetCameraSet", QStyle::SP_BrowserReload, steer);
    Btn_AmpAdd = button("Btn_AmpAdd", " 拉 近", steer);
    Btn_AmpDec = button("Btn_AmpDec", "推 远", steer);
    Button_LightAdd = button("Button_LightAdd", " 光圈 +", steer);
    Btn_LightDec = button("Btn_LightDec", " 光圈 -", steer);
    Btn_SpeedAdd = button("Btn_SpeedAdd", " 速度 +", steer);
    Btn_SpeedDec = button("Btn_SpeedDec", " 速度 -", steer);
    auto *cross = new QGridLayout;
    cross->addWidget(BitBtn_Up, 0, 1);
    cross->addWidget(BitBtn_Left, 1, 0);
    cross->addWidget(BitBtn_GetCameraSet, 1, 1);
    cross->addWidget(BitBtn_Right, 1, 2);
    cross->addWidget(BitBtn_Down, 2, 1);
    auto *lens = new QGridLayout;
    lens->addWidget(Btn_AmpAdd, 0, 0);
    lens->addWidget(Btn_AmpDec, 0, 1);
    lens->addWidget(Button_LightAdd, 1, 0);
    lens->addWidget(Btn_LightDec, 1, 1);
    lens->addWidget(Btn_SpeedAdd, 2, 0);
    lens->addWidget(Btn_SpeedDec, 2, 1);
    auto *steerLayout = new QHBoxLayout(steer);
    steerLayout->addLayout(cross);
    steerLayout->addSpacing(24);
    steerLayout->addLayout(lens);
    steerLayout->addStretch();

    // Camera, protocol type and line speed, each with its confirm button.
    GroupBox_CamSet = named(new QGroupBox(QStringLiteral("摄像机设置"), this), "GroupBox_CamSet");
    Lab_CamNum = named(new QLabel(QStringLiteral("摄像机:"), GroupBox_CamSet), "Lab_CamNum");
    ComboBox_VidoNum = choiceList("ComboBox_VidoNum",
                                  {QStringLiteral(" 1号摄像机"), QStringLiteral(" 2号摄像机"),
                                   QStringLiteral(" 3号摄像机"), QStringLiteral(" 4号摄像机 "),
                                   QStringLiteral(" 5号摄像机"), QStringLiteral(" 6号摄像机"),
                                   QStringLiteral(" 7号摄像机"), QStringLiteral(" 8号摄像机")},
                                  GroupBox_CamSet);
    Button_SeleVidoNum = button("Button_SeleVidoNum", "确 认", GroupBox_CamSet);
    Lab_CamTyp = named(new QLabel(QStringLiteral("摄像机类型:"), GroupBox_CamSet), "Lab_CamTyp");
    CmbBx_CamTyp = choiceList("CmbBx_CamTyp",
                              {QStringLiteral(" 摄像机类型-A"), QStringLiteral(" 摄像机类型-B"),
                               QStringLiteral(" 摄像机类型-C"), QStringLiteral(" 摄像机类型-D"),
                               QStringLiteral(" 摄像机类型-E")},
                              GroupBox_CamSet);
    Btn_CamTyp = button("Btn_CamTyp", "确 认", GroupBox_CamSet);
    Lab_CamBps = named(new QLabel(QStringLiteral("波特率:"), GroupBox_CamSet), "Lab_CamBps");
    CmbBx_CamBps = choiceList("CmbBx_CamBps",
                              {QStringLiteral(" Bps_1200"), QStringLiteral(" Bps_2400"), QStringLiteral(" Bps_4800"),
                               QStringLiteral(" Bps_9600"), QStringLiteral(" Bps_19200"),
                               QStringLiteral(" Bps_38400"), QStringLiteral(" Bps_57600")},
                              GroupBox_CamSet);
    Btn_CamBps = button("Btn_CamBps", "确 认", GroupBox_CamSet);
    auto *camGrid = new QGridLayout(GroupBox_CamSet);
    camGrid->addWidget(Lab_CamNum, 0, 0);
    camGrid->addWidget(ComboBox_VidoNum, 0, 1);
    camGrid->addWidget(Button_SeleVidoNum, 0, 2);
    camGrid->addWidget(Lab_CamTyp, 1, 0);
    camGrid->addWidget(CmbBx_CamTyp, 1, 1);
    camGrid->addWidget(Btn_CamTyp, 1, 2);
    camGrid->addWidget(Lab_CamBps, 2, 0);
    camGrid->addWidget(CmbBx_CamBps, 2, 1);
    camGrid->addWidget(Btn_CamBps, 2, 2);
    camGrid->setColumnStretch(1, 1);

    // Presets. Preset mode starts off, so its actions start disabled.
    auto *presets = named(new QGroupBox(QStringLiteral("预置位"), this), "GroupBox_Preset");
    CheckBox_SetCameraSeat = named(new QCheckBox(QStringLiteral("设置预置点"), presets), "CheckBox_SetCameraSeat");
    Lab_SetNum = named(new QLabel(QStringLiteral("单元号:"), presets), "Lab_SetNum");
    Edit_VideoNo = named(new QLineEdit(QStringLiteral("1"), presets), "Edit_VideoNo");
    Edit_VideoNo->setMaxLength(3);
    Edit_VideoNo->setMaximumWidth(60);
    Bitn_CameraOpenCell = button("Bitn_CameraOpenCell", "开启预置位单元", presets);
    Btn_SavePlace = button("Btn_SavePlace", "保存预置点", presets);
    Btn_ViewCameraSetAdd = button("Btn_ViewCameraSetAdd", "地址预览", presets);
    Btn_ClearCameraDot = button("Btn_ClearCameraDot", "清除预置位", presets);
    // These five start disabled to match the unticked preset box; presetEditingToggled enables
    // them.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit_VideoNo, Bitn_CameraOpenCell, Btn_SavePlace,
                                                      Btn_ViewCameraSetAdd, Btn_ClearCameraDot})
        w->setEnabled(false);
    auto *presetGrid = new QGridLayout(presets);
    presetGrid->addWidget(CheckBox_SetCameraSeat, 0, 0, 1, 2);
    auto *unit = new QHBoxLayout;
    unit->addWidget(Lab_SetNum);
    unit->addWidget(Edit_VideoNo);
    unit->addStretch();
    presetGrid->addLayout(unit, 1, 0, 1, 2);
    presetGrid->addWidget(Bitn_CameraOpenCell, 2, 0);
    presetGrid->addWidget(Btn_SavePlace, 2, 1);
    presetGrid->addWidget(Btn_ViewCameraSetAdd, 3, 0);
    presetGrid->addWidget(Btn_ClearCameraDot, 3, 1);

    // Panorama position.
    GroupBox_PubDot = named(new QGroupBox(QStringLiteral("全景位设置"), this), "GroupBox_PubDot");
    Btn_LookDotPub = button("Btn_LookDotPub", "查看全景位", GroupBox_PubDot);
    Btn_SavPubDot = button("Btn_SavPubDot", "更新全景位", GroupBox_PubDot);
    Btn_SetPubDot = button("Btn_SetPubDot", "SupDot", GroupBox_PubDot);
    Btn_SetPubDot->setToolTip(QStringLiteral("把全景位指定给左边输入框中的单元号 (0 至 250)"));
    auto *pubLayout = new QHBoxLayout(GroupBox_PubDot);
    pubLayout->addWidget(Btn_LookDotPub);
    pubLayout->addWidget(Btn_SavPubDot);
    pubLayout->addWidget(Btn_SetPubDot);

    Button_ExitVideo = button("Button_ExitVideo", "退出系统", this);

    auto *left = new QVBoxLayout;
    left->addWidget(steer);
    left->addWidget(GroupBox_CamSet);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(presets);
    right->addWidget(GroupBox_PubDot);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(Button_ExitVideo, 0, Qt::AlignRight);
    // The page does not close itself; whoever listens to closeRequested acts on it.
    connect(Button_ExitVideo, &QPushButton::clicked, this, &CameraPage::closeRequested);

    connect(Button_SeleVidoNum, &QPushButton::clicked, this, &CameraPage::confirmCameraNumber);
    connect(Btn_CamTyp, &QPushButton::clicked, this, &CameraPage::confirmCameraType);
    connect(Btn_CamBps, &QPushButton::clicked, this, &CameraPage::confirmCameraLineSpeed);
    connect(Btn_SpeedAdd, &QPushButton::clicked, this, &CameraPage::speedUp);
    connect(Btn_SpeedDec, &QPushButton::clicked, this, &CameraPage::slowDown);
    connect(BitBtn_GetCameraSet, &QPushButton::clicked, this, &CameraPage::readCameraPresets);
    connect(CheckBox_SetCameraSeat, &QCheckBox::toggled, this, &CameraPage::presetEditingToggled);
    connect(Edit_VideoNo, &QLineEdit::textChanged, this, &CameraPage::presetUnitEdited);
    connect(Bitn_CameraOpenCell, &QPushButton::clicked, this, &CameraPage::openUnitForPreset);
    connect(Btn_SavePlace, &QPushButton::clicked, this, &CameraPage::savePreset);
    connect(Btn_ViewCameraSetAdd, &QPushButton::clicked, this, &CameraPage::showStoredPresets);
    connect(Btn_ClearCameraDot, &QPushButton::clicked, this, &CameraPage::clearAllPresets);
    connect(Btn_LookDotPub, &QPushButton::clicked, this, &CameraPage::recallPanorama);
    connect(Btn_SavPubDot, &QPushButton::clicked, this, &CameraPage::storePanorama);
    connect(Btn_SetPubDot, &QPushButton::clicked, this, &CameraPage::pointPanoramaAtUnit);

    // Steered while held, with any mouse button: motion on press, stop on release.
    m_heldFrames = {{BitBtn_Up, Cmd::CameraUp},           {BitBtn_Down, Cmd::CameraDown},
                    {BitBtn_Left, Cmd::CameraLeft},       {BitBtn_Right, Cmd::CameraRight},
                    {Btn_AmpAdd, Cmd::CameraZoomIn},      {Btn_AmpDec, Cmd::CameraZoomOut},
                    {Button_LightAdd, Cmd::CameraIrisOpen}, {Btn_LightDec, Cmd::CameraIrisClose}};
    // The filter sits only on these eight buttons, none of which has a clicked connection, so
    // press and release are their only actions.
    for (auto it = m_heldFrames.cbegin(); it != m_heldFrames.cend(); ++it)
        it.key()->installEventFilter(this);
}

void CameraPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show the program asks for resets the page; a window restored by the window system is
    // a spontaneous show and keeps the operator's edits.
    if (!event->spontaneous())
        prepareForShow();
}

// Leaves preset mode and reloads the three boxes from settings.
void CameraPage::prepareForShow()
{
    // 1.
    setPresetActionsEnabled(false);
    // Unticking emits toggled(false) only if the box was ticked; presetEditingToggled then
    // disables the actions again.
    CheckBox_SetCameraSeat->setChecked(false);
    // 2. A malformed index leaves its box as it was and is reported over the painted tab.
    const auto select = [this](QComboBox *box, const char *key) {
        try {
            // ReadIniNumber throws ConversionError for a malformed value; because each box has its
            // own try, one bad key does not stop the others from loading.
            box->setCurrentIndex(ReadIniNumber(Files::Settings, kSysSet, QString::fromLatin1(key)));
        } catch (const ConversionError &e) {
            ShowErrorAfterPaint(this, e.message());
        }
    };
    select(ComboBox_VidoNum, "CamNum");
    select(CmbBx_CamTyp, "CamTyp");
    select(CmbBx_CamBps, "CamBps");
}

// Save is never switched on here: it becomes enabled only after a unit is opened or the
// maintenance word is typed, so enabling leaves it as it is while disabling clears it too.
void CameraPage::setPresetActionsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Bitn_CameraOpenCell, Edit_VideoNo, Btn_ViewCameraSetAdd,
                                                      Btn_ClearCameraDot})
        w->setEnabled(on);
    if (!on)
        Btn_SavePlace->setEnabled(false);
}

// Shared by the three confirm buttons; frame maps the box index to the command pair to send.
void CameraPage::confirmChoice(QPushButton *button, QComboBox *box, const char *key, CommandPair (*frame)(int))
{
    // 1.
    button->setEnabled(false);
    // 2.
    const int i = box->currentIndex();
    // An empty box gives -1: no frame is sent, and the write below still stores -1.
    if (i >= 0)
        m_services.link().SendCommand(frame(i));
    // 3.
    WriteIniText(Files::Settings, kSysSet, QString::fromLatin1(key), QString::number(i));
    // 4.
    button->setEnabled(true);
}

void CameraPage::confirmCameraNumber()
{
    // Box entries count from 0 but cameras from 1: entry 2 selects camera 3.
    confirmChoice(Button_SeleVidoNum, ComboBox_VidoNum, "CamNum", [](int i) { return Cmd::SelectCamera(i + 1); });
}

void CameraPage::confirmCameraType()
{
    // Type and line speed send the entry index as it stands.
    confirmChoice(Btn_CamTyp, CmbBx_CamTyp, "CamTyp", [](int i) { return Cmd::CameraType(i); });
}

void CameraPage::confirmCameraLineSpeed()
{
    confirmChoice(Btn_CamBps, CmbBx_CamBps, "CamBps", [](int i) { return Cmd::CameraLineSpeed(i); });
}

// Returning the base result, false, lets the button still receive the event, so it also shows
// itself pressed and released.
bool CameraPage::eventFilter(QObject *watched, QEvent *event)
{
    const auto held = m_heldFrames.constFind(watched);
    if (held != m_heldFrames.cend()) {
        // A quick second press arrives as a double click: it moves too.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_services.link().SendCommand(*held);
        else if (event->type() == QEvent::MouseButtonRelease)
            m_services.link().SendCommand(Cmd::CameraStop);
    }
    return QWidget::eventFilter(watched, event);
}

void CameraPage::speedUp()
{
    m_services.link().SendCommand(Cmd::CameraSpeedUp);
}

void CameraPage::slowDown()
{
    m_services.link().SendCommand(Cmd::CameraSpeedDown);
}

void CameraPage::readCameraPresets()
{
    // Posts the read-back and blocks briefly, then returns; the decoded answer reaches the boxes
    // later through VideoSetReply.
    HostLink &link = m_services.link();
    // 1.
    BitBtn_GetCameraSet->setEnabled(false);
    SetBusyCursor(true);
    // 2.
    LinkRequest readBack;
    readBack.tag = Tag::GetVideoSet;
    readBack.frames = {Cmd::CameraReadBack};
    // The 2000 ms constant goes to the request as it stands; ReadBackWaitMs is the separate pause
    // of the window thread.
    readBack.timeoutMs = ReadBackTimeoutMs;
    link.Request(std::move(readBack));
    // 3. The reply is handled once this handler returns.
    Timing::pause(ReadBackWaitMs);
    // 4.
    SetBusyCursor(false);
    BitBtn_GetCameraSet->setEnabled(true);
}

void CameraPage::VideoSetReply(int length)
{
    // Only the boxes; the operator confirms each to store it.
    const CameraReadBack back = DecodeCameraReadBack(m_services.link().ReplyBuffer(), length);
    // An absent field keeps the box's current choice; a camera byte of 3 selects entry 2.
    if (back.camera)
        ComboBox_VidoNum->setCurrentIndex(*back.camera);
    if (back.type)
        CmbBx_CamTyp->setCurrentIndex(*back.type);
    if (back.speed)
        CmbBx_CamBps->setCurrentIndex(*back.speed);
}

// Ticking asks first; a refusal unticks the box, which re-enters this slot with false and disables
// the actions.
void CameraPage::presetEditingToggled(bool ticked)
{
    if (!ticked) {
        setPresetActionsEnabled(false);
        return;
    }
    if (!dialogs().question(QStringLiteral(" System! "), lang("MsgFifoFirst"))) {
        CheckBox_SetCameraSeat->setChecked(false);
        return;
    }
    setPresetActionsEnabled(true);
    // Save stays off until a unit is opened or the maintenance word is typed.
    Btn_SavePlace->setEnabled(false);
}

void CameraPage::presetUnitEdited(const QString &text)
{
    // The maintenance word stores without opening a unit.
    if (text == QLatin1String("Set"))
        Btn_SavePlace->setEnabled(true);
}

void CameraPage::openUnitForPreset()
{
    // Opens the typed unit so its camera position can then be stored with savePreset.
    const SharedState &st = m_services.state();
    // 1.
    if (!st.HostReady) {
        dialogs().message(connectError());
        return;
    }
    // 2. 3.
    int n = 0;
    // The trimmed text must parse and lie in 1..UnitCount: with UnitCount 20, both 0 and 21 are
    // refused.
    if (!TryStrToInt(Edit_VideoNo->text().trimmed(), &n) || n < 1 || n > int(st.UnitCount)) {
        dialogs().message(lang("MsgNumErr"));
        return;
    }
    // 4.
    Bitn_CameraOpenCell->setEnabled(false);
    SetBusyCursor(true);
    // Recorded before the send; savePreset later writes its Yes under this unit.
    m_presetUnit = n;
    // 5.
    m_services.link().SendUnitCommand(Cmd::OpenUnit, n);
    // 6.
    Bitn_CameraOpenCell->setEnabled(true);
    SetBusyCursor(false);
    // From here Save is enabled for the opened unit.
    Btn_SavePlace->setEnabled(true);
}

void CameraPage::savePreset()
{
    // Stores either the maintenance preset, when the field holds Set, or the current position for
    // the unit opened last.
    HostLink &link = m_services.link();
    // 1.
    if (!m_services.state().HostReady) {
        dialogs().message(connectError());
        return;
    }
    // 2. 3.
    if (!dialogs().question(QStringLiteral(" System "), lang("MsgDoYouSave")))
        return;
    // 4.
    if (Edit_VideoNo->text().trimmed() == QLatin1String("Set")) {
        // The maintenance word sends its own store frame and reports success, touching no unit
        // record.
        link.SendCommand(Cmd::PresetStoreSet);
        dialogs().message(lang("MsgDotSaveOk"));
        return;
    }
    link.SendCommand(Cmd::PresetStore);
    // The record uses the unit opened last, not the field's current text: opening unit 5 and then
    // typing 7 still marks Add5.
    WriteIniText(Files::Settings, kPresets, presetKey(m_presetUnit), QStringLiteral("Yes"));
}

void CameraPage::showStoredPresets()
{
    // 1.
    QString stored = lang("MsgHadSavDot") + QLatin1Char('\n');
    // Only a Yes counts as stored, so a unit with no key lands in the not-stored group.
    QString notStored = QStringLiteral("\n\n") + lang("MsgNotSavDot") + QLatin1Char('\n');
    // 2.
    const int count = qMin(int(m_services.state().UnitCount), SettingRanges::Units.max);
    for (int i = 1; i <= count; ++i) {
        // part refers to one of the two strings, so the append goes to the chosen group: unit 4
        // with Yes adds "4,  " to stored.
        QString &part = ReadIniText(Files::Settings, kPresets, presetKey(i)) == QLatin1String("Yes") ? stored : notStored;
        part += QString::number(i) + QStringLiteral(",  ");
    }
    // 3.
    dialogs().message(stored + notStored);
}

void CameraPage::clearAllPresets()
{
    // 1.
    if (!dialogs().question(QStringLiteral(" System "), lang("MsgDoClearDot")))
        return;
    // 2. The host forgets every preset, so every unit's record says so.
    // Never past the units the protocol addresses, whatever the count says.
    const int last = qMin(qMax(int(m_services.state().UnitCount), OldClearedRecords), SettingRanges::Units.max);
    for (int n = 1; n <= last; ++n)
        WriteIniText(Files::Settings, kPresets, presetKey(n), QStringLiteral("No"));
    // 3.
    SetBusyCursor(true);
    m_services.link().SendCommand(Cmd::PresetClear);
    // The busy cursor spans the 2000 ms nominal wait that follows the clear frame.
    Timing::pause(ClearWaitMs);
    SetBusyCursor(false);
}

void CameraPage::recallPanorama()
{
    // The button stays off and the cursor busy for the scaled 500 ms wait after the recall.
    Btn_LookDotPub->setEnabled(false);
    SetBusyCursor(true);
    m_services.link().SendCommand(Cmd::PanoramaRecall);
    Timing::pause(PanoramaViewWaitMs);
    SetBusyCursor(false);
    Btn_LookDotPub->setEnabled(true);
}

void CameraPage::storePanorama()
{
    // 1.
    if (!m_services.state().HostReady) {
        dialogs().message(connectError());
        return;
    }
    // 2.
    if (!dialogs().question(QStringLiteral(" Message "), lang("MsgDoYouUpDataPubDot")))
        return;
    Btn_SavPubDot->setEnabled(false);
    SetBusyCursor(true);
    // Here the wait runs before the store frame is sent, with the button off and the cursor busy
    // throughout.
    Timing::pause(PanoramaUpdateWaitMs);
    m_services.link().SendCommand(Cmd::PanoramaStore);
    SetBusyCursor(false);
    Btn_SavPubDot->setEnabled(true);
}

void CameraPage::pointPanoramaAtUnit()
{
    // 1.
    const QString text = Edit_VideoNo->text().trimmed();
    // The field is read before the question, so the unit confirmed is the one typed when the
    // button was pressed.
    if (!dialogs().question(QStringLiteral(" System "), lang("MsgDoYouSavePubDot")))
        return;
    // 2. Unit 0 is the hall itself.
    int u = 0;
    // The range 0..250 does not depend on UnitCount, and every value in it fits the single byte it
    // is sent as.
    if (!TryStrToInt(text, &u) || u < 0 || u > 250) {
        dialogs().message(lang("MsgNumErr"));
        return;
    }
    // 3.
    Bitn_CameraOpenCell->setEnabled(false);
    SetBusyCursor(true);
    m_services.link().SendCommand(Cmd::PanoramaPoint, quint8(u));
    Bitn_CameraOpenCell->setEnabled(true);
    SetBusyCursor(false);
    Btn_SavePlace->setEnabled(true);
}
