#pragma once

#include <QByteArrayView>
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

    void Btn_SignInStartClick();
    void Btn_SignInStopClick();
    // The host's sign-in list: byte i is unit i + 1, not 0 means signed in.
    void SignInReply(int length);
    void Timer_SignInTimer();
    void Btn_SignInStart_AgaClick();
    void Btn_SignInStart_Aga2Click();
    void Btn_NoUseSignInClick();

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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void resetGridHeadings();
    void showView();
    void setCountColour(const QColor &colour);
    void setProgress(int value, bool paint);
    // Whether a sign-in reply fits the hall; a damaged one is refused with one
    // message, a short one is put to the operator. Polls are never asked.
    bool replyAccepted(QByteArrayView reply);
    void outputTableToggled(bool on);
    void outputListToggled(bool on);

    TFormVote &m_form;
};
