#pragma once

#include <QColor>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class QTextEdit;
class MeetingRecordWriter;
class PageServices;
class SignInPage;

// The proposal list: the grid of proposals, the title and text boxes of a new
// or changed proposal, its ballot type and the list's actions, and the earlier
// results of the selected proposal.
class FilePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilePage)
public:
    FilePage(PageServices &services, const SignInPage &signIn, QWidget *parent);

    // Longest title or text a proposal takes.
    static constexpr int MaxTextLength = 245;

    // The selection the ballot page works on.
    int SelectedProposal = 0;
    int SelectedType = 0;
    bool SelectedOpen = false;
    QString StartCaption;
    QString StopCaption;

    QTableView *DBGrid_VoteStart = nullptr;
    QLabel *Label_ViewTitlNum = nullptr;

    QLabel *Label_File_M = nullptr;
    QTextEdit *RichEdit_FileName = nullptr;
    QCheckBox *CheckBox_toScreen_M = nullptr;
    QLabel *Label_File_S = nullptr;
    QTextEdit *RichEdit_FileTxt = nullptr;
    QCheckBox *CheckBox_toScreen_S = nullptr;
    QCheckBox *suiCheckBox_FileFontSave = nullptr;
    QLabel *Label_File_Mode = nullptr;
    QComboBox *ComboBox_FileMode = nullptr;

    QPushButton *Bitn_SaveFile = nullptr;
    QPushButton *suiBtnFileChange = nullptr;
    QPushButton *Bitn_ListDeleOne = nullptr;
    QPushButton *Bitn_ListDeleAll = nullptr;
    QPushButton *BitBtn_Serch = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QPushButton *Btn_SeleVoteList = nullptr;
    QPushButton *Btn_CallSeleListFrm = nullptr;
    // The meeting's record: every proposal and ballot of the meeting in one document.
    QPushButton *Btn_MeetingRecord = nullptr;
    MeetingRecordWriter *MeetingRecord = nullptr;

    // Earlier results of the selected proposal, oldest first.
    QLabel *Label_History = nullptr;
    QListWidget *ListBox_History = nullptr;

    // Refreshes the page from the current proposal.
    void ShowRecord();
    void prepareForShow();
    void saveProposal();
    void changeProposal();
    void deleteProposal();
    void deleteAllProposals();
    void showProposalResults();
    // The screen font of the audience window's text layer as proposal n's own.
    void SaveProposalFont(int number);
    void LoadProposalFont(int number);
    void ShowHistory(int number);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // The operator entered the ballot of the selected proposal.
    void ballotWanted();
    // The stored results of this proposal are to be shown.
    void resultsWanted(int proposal);
    // A proposal's own font went onto the audience window (size, colours, family).
    void proposalFontLoaded(int size, const QColor &text, const QColor &back, const QString &family);

private:
    void SelectRow(int row);
    // Buttons and SelectedOpen by the proposal's VoteYesOrNo; returns the
    // state text of the label.
    QString ShowBallotedState(const QString &balloted);
    void ShowSelectionLabel(const QString &state);
    void RefreshSelectedState();
    QString CurrentField(const QString &field) const;
    bool BuiltInLanguage() const;

    PageServices &m_services;
};
