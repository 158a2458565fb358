#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFormVote;

// Camera control: choice of camera, protocol and line speed, steering by
// hand, presets per unit and the panorama position. Only the exit button is
// wired so far; the camera actions plug in here.
class CameraPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CameraPage)
public:
    explicit CameraPage(TFormVote &form);

    // Steering.
    QPushButton *BitBtn_Up = nullptr;
    QPushButton *BitBtn_Down = nullptr;
    QPushButton *BitBtn_Left = nullptr;
    QPushButton *BitBtn_Right = nullptr;
    QPushButton *BitBtn_GetCameraSet = nullptr;
    QPushButton *Btn_AmpAdd = nullptr;
    QPushButton *Btn_AmpDec = nullptr;
    QPushButton *Button_LightAdd = nullptr;
    QPushButton *Btn_LightDec = nullptr;
    QPushButton *Btn_SpeedAdd = nullptr;
    QPushButton *Btn_SpeedDec = nullptr;

    // Camera, protocol type and line speed.
    QGroupBox *GroupBox_CamSet = nullptr;
    QLabel *Lab_CamNum = nullptr;
    QComboBox *ComboBox_VidoNum = nullptr;
    QPushButton *Button_SeleVidoNum = nullptr;
    QLabel *Lab_CamTyp = nullptr;
    QComboBox *CmbBx_CamTyp = nullptr;
    QPushButton *Btn_CamTyp = nullptr;
    QLabel *Lab_CamBps = nullptr;
    QComboBox *CmbBx_CamBps = nullptr;
    QPushButton *Btn_CamBps = nullptr;

    // Presets.
    QCheckBox *CheckBox_SetCameraSeat = nullptr;
    QLabel *Lab_SetNum = nullptr;
    QLineEdit *Edit_VideoNo = nullptr;
    QPushButton *Bitn_CameraOpenCell = nullptr;
    QPushButton *Btn_SavePlace = nullptr;
    QPushButton *Btn_ViewCameraSetAdd = nullptr;
    QPushButton *Btn_ClearCameraDot = nullptr;

    // Panorama position.
    QGroupBox *GroupBox_PubDot = nullptr;
    QPushButton *Btn_LookDotPub = nullptr;
    QPushButton *Btn_SavPubDot = nullptr;
    QPushButton *Btn_SetPubDot = nullptr;

    QPushButton *Button_ExitVideo = nullptr;

private:
    TFormVote &m_form;
};
