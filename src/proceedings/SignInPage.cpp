#include "proceedings/SignInPage.h"

#include "app/Controls.h"
#include "app/StringGrid.h"
#include "app/TFormVote.h"
#include "store/IniFile.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

SignInPage::SignInPage(TFormVote &form)
    : QWidget(&form), m_form(form)
{
    StringGrid_SignIn = new StringGrid(3, this);
    StringGrid_SignIn->setObjectName(QStringLiteral("StringGrid_SignIn"));
    StringGrid_SignIn->setColumnWidth(0, 120);
    StringGrid_SignIn->setColumnWidth(1, 200);

    Btn_SignInStart = button("Btn_SignInStart", "签到开始", this);
    Btn_SignInStop = button("Btn_SignInStop", "签到结束", this);
    Btn_SignInStop->setEnabled(false);
    Btn_SignInStart_Aga = button("Btn_SignInStart_Aga", "补 签 到", this);
    Btn_SignInStart_Aga->setEnabled(false);
    Btn_SignInStart_Aga2 = button("Btn_SignInStart_Aga2", "ss", this);
    Btn_SignInStart_Aga2->setEnabled(false);
    Btn_SignInStart_Aga2->setMaximumWidth(40);
    Btn_NoUseSignIn = button("Btn_NoUseSignIn", "发言免签到", this);
    Btn_CellList = button("Btn_CellList", "代表名单", this);

    QLabel *counts[3] = {};
    static const char *const countNames[3] = {"Label_MustCome", "Label_HadCome", "Label_NotCome"};
    static const char *const countCaptions[3] = {"应到人数:  0 ", "已到人数:  0", "未到人数:  0"};
    QFrame *panel = countPanel("Panel1", counts, countNames, countCaptions, this);
    Label_MustCome = counts[0];
    Label_HadCome = counts[1];
    Label_NotCome = counts[2];

    ProgressBar_SignIn = new QProgressBar(this);
    ProgressBar_SignIn->setObjectName(QStringLiteral("ProgressBar_SignIn"));
    ProgressBar_SignIn->setRange(0, 60);
    ProgressBar_SignIn->setValue(0);
    ProgressBar_SignIn->setTextVisible(false);

    CheckBox_AutoSignIn = checkBox("CheckBox_AutoSignIn", " 实时显示结果", this);
    suiCheckBox_SignEnb = checkBox("suiCheckBox_SignEnb", " 输出名单表格", this);
    suiCheckBox_ListEnb = checkBox("suiCheckBox_ListEnb", " 输出名单列表", this);

    auto *again = new QHBoxLayout;
    again->addWidget(Btn_SignInStart_Aga);
    again->addWidget(Btn_SignInStart_Aga2);
    auto *side = new QVBoxLayout;
    side->addWidget(panel);
    side->addSpacing(8);
    side->addWidget(Btn_SignInStart);
    side->addWidget(Btn_SignInStop);
    side->addLayout(again);
    side->addWidget(Btn_NoUseSignIn);
    side->addWidget(Btn_CellList);
    side->addWidget(CheckBox_AutoSignIn);
    side->addWidget(suiCheckBox_SignEnb);
    side->addWidget(suiCheckBox_ListEnb);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(StringGrid_SignIn, 3);
    top->addLayout(side, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ProgressBar_SignIn);
}

void SignInPage::ResetGrid()
{
    StringGrid_SignIn->SetRowCount(2);
    StringGrid_SignIn->SetCell(0, 0, QStringLiteral("   单元号"));
    StringGrid_SignIn->SetCell(1, 0, QStringLiteral("   代表姓名"));
    StringGrid_SignIn->SetCell(2, 0, QStringLiteral("   是否签到"));
    for (int c = 0; c < 3; ++c)
        StringGrid_SignIn->SetCell(c, 1, QString());
    Btn_SignInStop->setEnabled(false);
}

void SignInPage::UntickOutputBoxes()
{
    suiCheckBox_ListEnb->setChecked(false);
    suiCheckBox_SignEnb->setChecked(false);
}

bool SignInPage::SaveOptionsAtClose()
{
    return WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SignRealTimeEnb"),
                 CheckBox_AutoSignIn->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}
