#include "camera/CameraPage.h"

#include "app/TFormVote.h"

#include <QPushButton>
#include <QVBoxLayout>

CameraPage::CameraPage(TFormVote &form)
    : QWidget(&form), m_form(form)
{
    Button_ExitVideo = new QPushButton(QStringLiteral("退出系统"), this);
    Button_ExitVideo->setObjectName(QStringLiteral("Button_ExitVideo"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(Button_ExitVideo, 0, Qt::AlignRight);
    connect(Button_ExitVideo, &QPushButton::clicked, &m_form, &TFormVote::RequestClose);
}
