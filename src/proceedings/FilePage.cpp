#include "proceedings/FilePage.h"

#include "app/TFormVote.h"

#include <QPushButton>
#include <QVBoxLayout>

FilePage::FilePage(TFormVote &form)
    : QWidget(&form), m_form(form)
{
    Btn_CallSeleListFrm = new QPushButton(QStringLiteral("候选人名单"), this);
    Btn_CallSeleListFrm->setObjectName(QStringLiteral("Btn_CallSeleListFrm"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Btn_CallSeleListFrm, 0, Qt::AlignRight);
    layout->addStretch();
}
