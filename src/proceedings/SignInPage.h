#pragma once

#include <QByteArrayView>
#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class StringGrid;
class AutoRefresh;
class PageServices;
class QTimer;

// Delegate sign-in: the controls the shell and the language need. The sign-in
// run itself plugs in here.
class SignInPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignInPage)
public:
    SignInPage(PageServices &services, AutoRefresh &refresh, QWidget *parent);

    void ResetGrid();
    // Page change unticks the two list outputs of the secondary screen.
    void UntickOutputBoxes();
    // Close query: the real-time option is kept in the settings.
    bool SaveOptionsAtClose(); // false when the settings file could not be written

    void startSignIn();
    void stopSignIn();
    // The host's sign-in list: byte i is unit i + 1, not 0 means signed in.
    void SignInReply(int length);
    // Timer_SignIn shows the wait for this operation (the sign-in's end or a poll).
    void ShowWaitFor(quint64 op);
    void onWaitTick();
    // A real-time poll, or the end's reply, did not come in time.
    void PollTimedOut();
    void SignInTimedOut();
    void signInAgain();
    void continueSignIn();
    void speakWithoutSignIn();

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
    // Shows the wait for the sign-in's end and for every poll, the ballot's too.
    QTimer *const Timer_SignIn;

Q_SIGNALS:
    // The wait for a reply ran out: a ballot's poll ends with it.
    void waitTimedOut();
    // The name list went onto the audience window in place of the ballot's.
    void audienceListShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void resetGridHeadings();
    void showView();
    void setCountColour(const QColor &colour);
    void setProgress(int value, bool paint);
    // Whether a sign-in reply fits the hall; a damaged one is refused with one
    // message, a short one is put to the operator. Polls are never asked.
    bool replyAccepted(QByteArrayView reply, bool poll);
    void outputTableToggled(bool on);
    void outputListToggled(bool on);

    PageServices &m_services;
    AutoRefresh &m_refresh;
    quint64 m_endOp = 0;       // the end awaiting the sign-in list
    quint64 m_progressOp = 0;  // the wait Timer_SignIn shows
    // The audience text layer as the last reply left it.
    int m_layerRevision = -1;
    int m_layerAlignment = 0;
};
