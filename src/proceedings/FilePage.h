#pragma once

#include <QWidget>

class QPushButton;
class TFormVote;

// The proposal list. The list itself plugs in here.
class FilePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilePage)
public:
    explicit FilePage(TFormVote &form);

    QPushButton *Btn_CallSeleListFrm = nullptr;

private:
    TFormVote &m_form;
};
