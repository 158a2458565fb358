/*
 * Builds the password window and decides from the entered text which run mode the host link gets
 * before handing over to the port dialog. Each non-spontaneous show runs prepareForShow, which
 * clears the test flag and the passed-on mark, warns about the screen size, loads the icons and
 * logo and, when a language file exists, replaces the built-in captions. acceptLogin checks the
 * input against the access codes and the stored password; every match goes through passOn, which
 * marks the dialog as passed, hides it and opens the port dialog. Closing the window without a
 * match ends the program.
 */
#include "app/LoginDialog.h"

#include "widgets/Controls.h"
#include "app/Tessaro.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "app/PortDialog.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

LoginDialog::LoginDialog(Tessaro &app)
    : ShownOnce(nullptr, Qt::Dialog), m_app(app)
{
    setObjectName(QStringLiteral("FormPassWord"));
    setWindowTitle(QStringLiteral(" 用户确认"));
    setFixedSize(321, 246);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setFixedHeight(110);
    Label1 = new QLabel(QStringLiteral("请输入密码:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit_PassWard = new QLineEdit(this);
    Edit_PassWard->setObjectName(QStringLiteral("Edit_PassWard"));
    Edit_PassWard->setMaxLength(15);
    Edit_PassWard->setEchoMode(QLineEdit::Password);
    MaskWithStars(Edit_PassWard);
    BitBtn_Ok = new QPushButton(QStringLiteral(" 确 认"), this);
    BitBtn_Ok->setObjectName(QStringLiteral("BitBtn_Ok"));
    BitBtn_Ok->setDefault(true);
    BitBtn_Exit = new QPushButton(QStringLiteral(" 退 出"), this);
    BitBtn_Exit->setObjectName(QStringLiteral("BitBtn_Exit"));

    auto *entry = new QHBoxLayout;
    entry->addWidget(Label1);
    entry->addWidget(Edit_PassWard, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_Ok);
    buttons->addWidget(BitBtn_Exit);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(Image1);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(16, 8, 16, 0);
    inner->addLayout(entry);
    inner->addStretch();
    inner->addLayout(buttons);
    layout->addLayout(inner, 1);

    connect(BitBtn_Ok, &QPushButton::clicked, this, &LoginDialog::acceptLogin);
    // The dialog is a QWidget with a dialog flag, not a QDialog, so the default button alone does
    // not react to Enter; returnPressed gives the field the same action.
    connect(Edit_PassWard, &QLineEdit::returnPressed, this, &LoginDialog::acceptLogin);
    connect(BitBtn_Exit, &QPushButton::clicked, this, &LoginDialog::exitProgram);
}

bool LoginDialog::ScreenSizeWarned(const QSize &screen)
{
    // Worked cases: 1024×768 and 1024×900 pass, while 1280×1024 warns on width and 1024×600 warns
    // on height.
    return screen.width() != 1024 || screen.height() < 768;
}

void LoginDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show from the window system, such as restoring a minimised window, keeps the typed text
    // and skips the reset and warnings.
    if (event->spontaneous())
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen an invalid QSize (-1×-1) is passed, which always warns because its
    // width is not 1024.
    prepareForShow(screen ? screen->size() : QSize());
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void LoginDialog::prepareForShow(const QSize &screen)
{
    const QString section = QStringLiteral("FrmPass");
    // 1.
    m_app.state().TestModeFlag = false;
    // Cleared on each show so that a dialog shown again after a login treats a close as ending the
    // program once more.
    m_passedOn = false;
    // 2.
    if (ScreenSizeWarned(screen))
        dialogs().message(ReadLangText(section, QStringLiteral("ScrWring")));
    // 3.
    setWindowIcon(QIcon(DataRoot::path(QStringLiteral("SysIco.ico"))));
    QApplication::setWindowIcon(QIcon(DataRoot::path(QStringLiteral("AppIco.ico"))));
    QPixmap logo(DataRoot::path(QStringLiteral("Logo.jpg")));
    // A missing or unreadable logo leaves the label as it was, which is empty after
    // releasePictures.
    if (!logo.isNull())
        Image1->setPixmap(logo);
    // 4. Without a language file the built-in captions stay.
    if (!LanguageFileFound())
        return;
    BitBtn_Ok->setText(ReadLangText(section, QStringLiteral("BtnOK")));
    BitBtn_Exit->setText(ReadLangText(section, QStringLiteral("BtnExit")));
    Label1->setText(ReadLangText(section, QStringLiteral("EnterPass")));
    // The title comes from the MenuOEM section, not from the dialog's own FrmPass section.
    setWindowTitle(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("FormPassWord")));
}

void LoginDialog::acceptLogin()
{
    HostLink &link = m_app.link();
    DataModule &db = m_app.data();
    // 1.
    link.RunModel = RunModelName::OtherModel;
    // 2.
    const QString p = Edit_PassWard->text().trimmed();
    // 3.-6. The order matters: the stored password is compared before the third code.
    if (db.AccessCodeMatches(1, p) || db.AccessCodeMatches(2, p)) {
        // Codes 1 and 2 win even when the stored password has the same text; code 3 loses to the
        // password.
        EnterTestMode();
    } else if (db.PasswordMatches(p)) {
        // Set before passOn so the port dialog opened there already sees the work mode.
        link.RunModel = RunModelName::WorkModel;
        passOn();
    } else if (db.AccessCodeMatches(3, p)) {
        EnterTestMode();
    } else {
        dialogs().message(ReadLangText(QStringLiteral("FrmPass"), QStringLiteral("PassErr")));
        // A wrong entry leaves RunModel at OtherModel and the dialog open for another try.
        Edit_PassWard->clear();
        Edit_PassWard->setFocus();
    }
}

void LoginDialog::EnterTestMode()
{
    m_app.link().RunModel = RunModelName::TestModel;
    // prepareForShow clears this flag again the next time the login is shown.
    m_app.state().TestModeFlag = true;
    passOn();
}

void LoginDialog::passOn()
{
    // Set before hiding so that closeEvent no longer ends the program once a login has succeeded.
    m_passedOn = true;
    hide();
    m_app.portDialog().ShowModal();
}

void LoginDialog::exitProgram()
{
    m_app.EndProgram();
}

void LoginDialog::releasePictures()
{
    // The picture is megabytes once decoded; the next show loads it again.
    Image1->clear();
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Only a close before a successful login ends the program; the event is accepted in both
    // cases.
    if (!m_passedOn)
        m_app.EndProgram();
}
