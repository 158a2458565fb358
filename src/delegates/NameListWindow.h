#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class StringGrid;
class PageServices;

// The delegate and candidate name lists. Created once at start and kept; closing it only hides it.
class NameListWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameListWindow)
public:
    explicit NameListWindow(PageServices &services);

    // Sets the mode and shows the window modally (not blocking: the event loop runs on).
    void ShowList(bool candidateMode);

    // Copies the current candidate list into the shared candidate names when
    // candidate names are switched on; false (nothing changed) otherwise.
    bool LoadCandidateNames();

    void chooseNameList();
    void addName();
    void renameSelected();
    void deleteLastName();
    void deleteAllNames();
    void sendExpectedCount();
    void sendSignedInCount();

    bool CandidateMode = false;
    QString ListSection;
    quint8 ListKind = 0; // 0 none chosen, 1 candidate list, 2 delegate list
    int SelectedRow = 1;

    StringGrid *ValueListEditor = nullptr;
    QComboBox *ComboBox_NamList_s = nullptr;
    QComboBox *ComboBox_NamList = nullptr;
    QPushButton *Btn_SelNamList = nullptr;
    QLineEdit *Edit_NamChange = nullptr;
    QPushButton *Bitn_NamChange = nullptr;
    QLineEdit *Edit_NamAdd = nullptr;
    QPushButton *Bitn_NamAdd = nullptr;
    QPushButton *Bitn_ClrLastOne = nullptr;
    QPushButton *Bitn_ClrAllCell = nullptr;
    QLineEdit *Edit_MustCome = nullptr;
    QPushButton *Bitn_SetMustCome = nullptr;
    QLineEdit *Edit_SignInCome = nullptr;
    QPushButton *Bitn_SetHadCome = nullptr;
    QCheckBox *CheckBox_SignNameEnb = nullptr;
    QCheckBox *CheckBox_SeleNameEnb = nullptr;
    QPushButton *Bitn_Exit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepareForShow();
    void LoadTable();
    int tableNames() const;
    void writeName(int number, const QString &name);
    // Sends the count in two frames and reports whether it was valid.
    bool sendHeadCount(QLineEdit *edit, quint8 command, const QString &refusal, int *count);

    PageServices &m_services;
};
