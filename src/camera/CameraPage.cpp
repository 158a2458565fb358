#include "camera/CameraPage.h"

#include "app/Controls.h"
#include "app/TFormVote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The direction buttons carry a picture only.
QPushButton *arrow(const char *name, QStyle::StandardPixmap picture, QWidget *parent)
{
    auto *b = named(new QPushButton(parent), name);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setIconSize(QSize(32, 32));
    b->setFixedSize(56, 56);
    return b;
}

} // namespace

CameraPage::CameraPage(TFormVote &form)
    : QWidget(&form), m_form(form)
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
    auto *presets = new QGroupBox(QStringLiteral("预置位"), this);
    CheckBox_SetCameraSeat = named(new QCheckBox(QStringLiteral("设置预置点"), presets), "CheckBox_SetCameraSeat");
    Lab_SetNum = named(new QLabel(QStringLiteral("单元号:"), presets), "Lab_SetNum");
    Edit_VideoNo = named(new QLineEdit(QStringLiteral("1"), presets), "Edit_VideoNo");
    Edit_VideoNo->setMaxLength(3);
    Edit_VideoNo->setMaximumWidth(60);
    Bitn_CameraOpenCell = button("Bitn_CameraOpenCell", "开启预置位单元", presets);
    Btn_SavePlace = button("Btn_SavePlace", "保存预置点", presets);
    Btn_ViewCameraSetAdd = button("Btn_ViewCameraSetAdd", "地址预览", presets);
    Btn_ClearCameraDot = button("Btn_ClearCameraDot", "清除预置位", presets);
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
    connect(Button_ExitVideo, &QPushButton::clicked, &m_form, &TFormVote::RequestClose);
}
