#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class StringGrid;
class TFormVote;

// Delegate sign-in: the controls the shell and the language need. The sign-in
// run itself plugs in here.
class SignInPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignInPage)
public:
    explicit SignInPage(TFormVote &form);

    void ResetGrid();
    // Page change unticks the two list outputs of the secondary screen.
    void UntickOutputBoxes();
    // Close query: the real-time option is kept in the settings.
    bool SaveOptionsAtClose(); // false when the settings file could not be written

    StringGrid *StringGrid_SignIn = nullptr;
    QPushButton *Btn_SignInStart = nullptr;
    QPushButton *Btn_SignInStop = nullptr;
    QPushButton *Btn_SignInStart_Aga = nullptr;
    QPushButton *Btn_SignInStart_Aga2 = nullptr;
    QPushButton *Btn_NoUseSignIn = nullptr;
    QPushButton *Btn_CellList = nullptr;
    QLabel *Label_MustCome = nullptr;
    QLabel *Label_HadCome = nullptr;
    QLabel *Label_NotCome = nullptr;
    QProgressBar *ProgressBar_SignIn = nullptr;
    QCheckBox *CheckBox_AutoSignIn = nullptr;
    QCheckBox *suiCheckBox_SignEnb = nullptr;
    QCheckBox *suiCheckBox_ListEnb = nullptr;

private:
    TFormVote &m_form;
};
