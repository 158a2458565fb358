#pragma once

#include <QWidget>

class QPushButton;
class TFormVote;

// Camera control. The camera work plugs in here.
class CameraPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CameraPage)
public:
    explicit CameraPage(TFormVote &form);

    QPushButton *Button_ExitVideo = nullptr;

private:
    TFormVote &m_form;
};
