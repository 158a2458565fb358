#include "control/SystemSetPage.h"

#include "app/TFormVote.h"
#include "app/Tessaro.h"
#include "base/Dialogs.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SystemSetPage::SystemSetPage(TFormVote &form)
    : QWidget(&form), m_form(form)
{
    BitBtn_ChangePin = new QPushButton(QStringLiteral("修改密码"), this);
    BitBtn_ChangePin->setObjectName(QStringLiteral("BitBtn_ChangePin"));
    Button_ExitSys = new QPushButton(QStringLiteral("退出系统"), this);
    Button_ExitSys->setObjectName(QStringLiteral("Button_ExitSys"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_ChangePin);
    buttons->addWidget(Button_ExitSys);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(BitBtn_ChangePin, &QPushButton::clicked, this, &SystemSetPage::BitBtn_ChangePinClick);
    connect(Button_ExitSys, &QPushButton::clicked, &m_form, &TFormVote::RequestClose);
}

void SystemSetPage::BitBtn_ChangePinClick()
{
    const QString section = QStringLiteral("PagSysSet");
    const QString title = QStringLiteral(" System ");
    TFormDataModule &db = m_form.app().dataModule();
    // 1.-2. The old password, or one of the two codes that may replace it.
    const QString old = dialogs()
                            .input(ReadLangText(section, QStringLiteral("MsgEnterPassOld")), QStringLiteral(" "),
                                   QString())
                            .trimmed();
    if (!db.PasswordMatches(old) && !db.AccessCodeMatches(1, old) && !db.AccessCodeMatches(2, old)) {
        dialogs().warning(title, ReadLangText(section, QStringLiteral("MsgPassOldErr")));
        return;
    }
    // 3.
    const QString first = dialogs()
                              .input(ReadLangText(section, QStringLiteral("MsgEnterPassNew")), QStringLiteral(" "),
                                     QString())
                              .trimmed();
    const QString again = dialogs()
                              .input(ReadLangText(section, QStringLiteral("MsgEnterPassNewAga")),
                                     QStringLiteral(" "), QString())
                              .trimmed();
    // 4.
    if (!first.isEmpty() && first == again) {
        db.WriteStoredPassword(first);
        dialogs().warning(title, ReadLangText(section, QStringLiteral("MsgPassChngOK")));
    } else {
        dialogs().warning(title, ReadLangText(section, QStringLiteral("MsgPassOldErr")));
    }
}
