#pragma once

#include <QWidget>

class QPushButton;
class TFormVote;

// Conference control: the password change and the exit button; unit and
// speaking settings plug in here.
class SystemSetPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemSetPage)
public:
    explicit SystemSetPage(TFormVote &form);

    void BitBtn_ChangePinClick();

    QPushButton *BitBtn_ChangePin = nullptr;
    QPushButton *Button_ExitSys = nullptr;

private:
    TFormVote &m_form;
};
