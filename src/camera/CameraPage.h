#pragma once

#include "link/HostFrame.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PageServices;

// Camera control: choice of camera, protocol and line speed, steering by
// hand, presets per unit and the panorama position. The host and its cameras
// keep the presets; the page keeps only its record of which units got one.
class CameraPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CameraPage)
public:
    CameraPage(PageServices &services, QWidget *parent);

    void prepareForShow();
    void confirmCameraNumber();
    void confirmCameraType();
    void confirmCameraLineSpeed();
    void speedUp();
    void slowDown();
    void readCameraPresets();
    // The read-back reply: the chunk's length, its bytes in ReplyBuffer.
    void VideoSetReply(int length);
    void presetEditingToggled(bool ticked);
    void presetUnitEdited(const QString &text);
    void openUnitForPreset();
    void savePreset();
    void showStoredPresets();
    void clearAllPresets();
    void recallPanorama();
    void storePanorama();
    void pointPanoramaAtUnit();

    // The unit of the last successful "open preset unit", as the operator
    // chose it (only the frame folds it to a byte); 0 until then.
    int PresetUnit() const { return m_presetUnit; }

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

Q_SIGNALS:
    // The operator asked to close the program (Button_ExitVideo).
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirmChoice(QPushButton *button, QComboBox *box, const char *key, CommandPair (*frame)(int));
    void setPresetActionsEnabled(bool on);

    PageServices &m_services;
    // Motion frame of each button steered while held.
    QHash<QObject *, CommandPair> m_heldFrames;
    int m_presetUnit = 0;
};
