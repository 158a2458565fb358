#pragma once

#include <QSize>
#include "app/ShownOnce.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Tessaro;

// The login window, the program's first window: the stored password starts
// work with the host, the access codes start it without host.
class LoginDialog final : public ShownOnce<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginDialog)
public:
    explicit LoginDialog(Tessaro &app);

    // The login warns unless the screen is exactly 1024 wide and 768 or more high.
    static bool ScreenSizeWarned(const QSize &screen);

    void prepareForShow(const QSize &screen);
    void acceptLogin();
    void exitProgram();

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit_PassWard = nullptr;
    QPushButton *BitBtn_Ok = nullptr;
    QPushButton *BitBtn_Exit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void releasePictures() override;

private:
    void EnterTestMode();
    void passOn();

    Tessaro &m_app;
    bool m_passedOn = false;
};
