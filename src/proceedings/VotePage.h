#pragma once

#include "proceedings/Plausible.h"

#include <QByteArrayView>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSoundEffect;
class QTextEdit;
class AutoRefresh;
class FilePage;
class LineCheckPage;
class PageServices;
class QTimer;
class SignInPage;

// The ballot page: entering a ballot on a proposal, its options, the start,
// the countdown, the stop and the wait for the host's result, the automatic
// refresh of a running vote or appraisal, and the tally of every result reply.
// The rules of the tally live in Tally; this page shows and stores.
class VotePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VotePage)
public:
    // The pages before it in the proceedings: the proposal list chooses the
    // ballot, the sign-in page shows the wait for its polls.
    VotePage(PageServices &services, const LineCheckPage &lineCheck, SignInPage &signIn, FilePage &file,
             AutoRefresh &refresh, QWidget *parent);

    // Seconds of the time-limit entries, by index; 0 means no limit.
    static int LimitSecondsFor(int index);
    // "  mm:ss" as the remaining-time display shows it.
    static QString TimeText(int seconds);

    void ZeroBallotCounts();
    void ResetBallotState();
    void LoadBallotOptions();
    void SetClockText(const QString &text);

    void timeLimitChosen();
    void passPercentEdited();

    // Entering a ballot on the proposal selected in the list.
    void EnterBallot();
    // Every time the page becomes visible.
    void prepareForShow();
    void StartBallot();
    void requestStop();
    // The common last step of every stop: the stop command of the tag and the wait for the reply.
    void StopBallot();
    void showResults();
    void leaveBallot();
    // The reply handler of every ballot tag.
    void TallyReply(int n);

    // Ticks of the page's timers.
    void onCountdownTick();
    void onReplyWaitTick();
    // The ballot's part of the refresh timer's tick: the finishing step or a poll.
    void onRefreshTick();
    // Ballot polls left unanswered for about 12 s: the ballot counts as ended.
    void BallotPollTimedOut();
    // The stop's reply did not come in time (Er56).
    void StopTimedOut();
    // A refresh poll left unanswered (Err29).
    void PollTimedOut();

    int LimitSeconds = 0;
    int RemainingSeconds = 0;
    int BallotProposal = 0;
    int &RefreshMode;           // the shared one: 0 none, 1 vote refreshed, 2 appraisal refreshed
    bool StopRequested = false;
    bool SoundPrompt = false;
    bool PassDisplay = false;
    std::array<qint32, 4> &BallotCounts; // the shared counts: for, against, abstain, not pressed

    QTextEdit *RichEdit_NameVoteView = nullptr;
    QTextEdit *RichEdit_TxtVoteView = nullptr;
    QTextEdit *RichEdit_ResultView = nullptr;
    QLabel *Label_NowTime = nullptr;
    QLabel *Label_VoteFile_M = nullptr;
    QLabel *Label_VoteFile_S = nullptr;
    QLabel *Label_ResaultView = nullptr;
    QLabel *Label_VoteViewFontSet = nullptr;
    QGroupBox *GroupBox_DoVoteType = nullptr;
    QComboBox *ComboBox_LimiTime = nullptr;
    QLineEdit *Edit_Time = nullptr;
    QPlainTextEdit *Memo_OnTime = nullptr;
    QCheckBox *CheckBox_Snd = nullptr;
    QCheckBox *CheckBox_AutoBrushVote = nullptr;
    QCheckBox *CheckBox_ViewList = nullptr;
    QCheckBox *suiCheckBox_VoteListEnb = nullptr;
    QSlider *TrackBar_SetViewFonts = nullptr;
    QGroupBox *GroupBox15 = nullptr;
    QCheckBox *CheckBox_VotePassEnb = nullptr;
    QLineEdit *Edit_Pass = nullptr;
    QRadioButton *RadioButton_Come = nullptr;
    QRadioButton *RadioButton_SignIn = nullptr;
    QPushButton *Btn_VoteStart = nullptr;
    QPushButton *Btn_VoteStop = nullptr;
    QPushButton *Btn_ResultView = nullptr;
    QPushButton *Btn_ExitVoteFile = nullptr;
    QProgressBar *ProgressBar_Vote = nullptr;
    QLabel *Image_ForVol = nullptr;
    QSoundEffect *Sound_Prompt = nullptr;
    QTimer *const Timer_Vote;         // the host's reply to a start or stop
    QTimer *const Timer_DisWaitTime;  // the remaining-time display

Q_SIGNALS:
    // Each time the prompt sound is started.
    void promptSoundPlayed();
    // The detail list window is to be shown or hidden (CheckBox_ViewList).
    void detailListWanted(bool show);
    // A poll's per-unit reply of that many bytes is ready for the detail list.
    void voteDetailReady(int units);
    // The stored results of this proposal are to be shown.
    void resultsWanted(int proposal);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PlayPromptSound();
    void DrawWedge();
    void UndoFailedStart();
    // A tally that could not show or store its result: one message, the page ready again.
    void TallyEnded(const QString &failure, bool error);
    void EndBallotRun();
    void FinishRefreshedBallot(const QString &stopTag);
    QString Lang(const char *key) const;
    bool BuiltInLanguage() const;

    // The audience window.
    // The result on the audience window and in the preview; the style comes
    // after the result is stored, so a bad style setting never loses it.
    void ShowOnScreen(const QString &text);
    void SetScreenText(const QString &text);
    void ApplyScreenStyle(const char *alignKey, const char *sizeKey);
    void ShowAudienceNameGrid(int layout);
    void HideAudienceNameGrid();
    std::optional<QStringList> CandidateNames();

    // Tally branches; false when the reply is too short for a result (a
    // refused one has had its box already).
    bool TallyVote(QByteArrayView reply, bool poll);
    bool TallyAppraisal(QByteArrayView reply);
    bool TallyElection(QByteArrayView reply, const QString &tag);
    bool TallyGrading(QByteArrayView reply);
    // Whether a reply may become a result: a damaged one is refused with one
    // message, an incomplete one is put to the operator. Polls are never asked.
    bool ReplyAccepted(Plausible::Check check, bool poll, int replyLength = 0, int unknownKeys = 0);
    int UnitsInSystem() const;
    QString VoteVerdictText(int forCount);
    QString AppraisalVerdictText(int satisfied, int basically);
    std::optional<int> VerdictPercent();
    // Basis and percentage of a verdict; none when no verdict is shown.
    std::optional<std::pair<int, int>> VerdictInputs();
    int VerdictBasis();
    void StoreResult(const QString &tag, const QList<int> &results, std::optional<int> noPress,
                     std::optional<QString> passOrNo, std::optional<QStringList> names);

    PageServices &m_services;
    SignInPage &m_signIn;
    FilePage &m_file;
    AutoRefresh &m_refresh;
    QString m_runKey;                    // one run of a ballot in the history
    QString m_stopTag;                   // the stop of the running ballot
    quint64 m_stopOp = 0;                // the stop awaiting its reply
    QString m_tallyRun;                  // the run of the reply being tallied
    std::optional<int> m_startPercent;   // the pass percentage the ballot was started with
};
