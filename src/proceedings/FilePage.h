#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTextEdit;
class TFormVote;

// The proposal list: the grid of proposals, the title and text boxes of a new
// or changed proposal, its ballot type and the list's actions. The actions
// plug in here.
class FilePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilePage)
public:
    explicit FilePage(TFormVote &form);

    // Longest title or text a proposal takes.
    static constexpr int MaxTextLength = 245;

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

private:
    TFormVote &m_form;
};
