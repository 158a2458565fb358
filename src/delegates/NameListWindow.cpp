/*
 * An application-modal window that edits one list of the name-list file: a grid of number and name
 * rows mirrors keys 1 … Num of the chosen section, and every edit writes straight to the INI file.
 * ShowList picks delegate mode (the four delegate lists) or candidate mode (the four candidate
 * lists); prepareForShow then re-reads labels, the current section and the counts, and LoadTable
 * fills the grid. ListSection and ListKind (0 no match, 1 candidate, 2 delegate) are shared by all
 * the handlers. SelectedRow ties the grid selection to renaming. Two buttons send the expected and
 * signed-in head counts through the host link and store them in the settings file.
 */
#include "delegates/NameListWindow.h"

#include "widgets/Controls.h"
#include "widgets/Cursor.h"
#include "widgets/StringGrid.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/Dialogs.h"
#include "delegates/NameList.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "services/PageServices.h"
#include "store/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Window texts are looked up under this section of the language file.
const QString kSection = QStringLiteral("FrmNameList");
// This section of the name-list file records which list is current for each mode, and which mode
// was chosen last.
const QString kNames = QStringLiteral("SeleNamList");
const QString kNum = QStringLiteral("Num");

QString lang(const char *key)
{
    return ReadLangText(kSection, QString::fromLatin1(key));
}

// Hidden list entries 0–3 are the delegate lists, 4–7 the candidate lists.
const char *const kListSections[8] = {"CellListName-A", "CellListName-B", "CellListName-C", "CellListName-D",
                                      "SeleListName-A", "SeleListName-B", "SeleListName-C", "SeleListName-D"};
// Language keys for the display names of the eight lists, index-aligned with kListSections, so one
// combo index picks both the label and the section.
const char *const kListNameKeys[8] = {"FileListNameCa", "FileListNameCb", "FileListNameCc", "FileListNameCd",
                                      "FileListNameSa", "FileListNameSb", "FileListNameSc", "FileListNameSd"};


// Keeps a name edit within the bytes the file allows, cutting whole characters only.
void limitNameBytes(QLineEdit *edit)
{
    // The text is rewritten only when clipping removed something. The setText call fires
    // textChanged again, but the clipped text already fits, so the second round changes nothing.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString clipped = NameList::ClipName(text);
        if (clipped.size() != text.size())
            edit->setText(clipped);
    });
}
} // namespace

NameListWindow::NameListWindow(PageServices &services)
    : QWidget(nullptr, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                           | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_services(services)
{
    setObjectName(QStringLiteral("Frm_CellList"));
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("代表名单"));
    resize(732, 515);

    // Row 0 holds the column headings, which is why tableNames subtracts one from the row count;
    // SetCell takes the column first, then the row.
    ValueListEditor = new StringGrid(2, this);
    ValueListEditor->setObjectName(QStringLiteral("ValueListEditor"));
    ValueListEditor->SetCell(0, 0, QStringLiteral("单元序号"));
    ValueListEditor->SetCell(1, 0, QStringLiteral("代表姓名"));
    ValueListEditor->setColumnWidth(0, 116);
    ValueListEditor->setColumnWidth(1, 135);

    ComboBox_NamList_s = named(new QComboBox(this), "ComboBox_NamList_s");
    // The hidden box holds all eight lists in kListSections order. The visible box shows only the
    // four of the current mode, and its index is mapped onto the hidden one.
    ComboBox_NamList = named(new QComboBox(this), "ComboBox_NamList");
    ComboBox_NamList->setVisible(false);
    Btn_SelNamList = button("Btn_SelNamList", "选择代表名单", this);

    Edit_NamChange = named(new QLineEdit(this), "Edit_NamChange");
    Bitn_NamChange = button("Bitn_NamChange", "修改当前姓名", this);
    Edit_NamAdd = named(new QLineEdit(this), "Edit_NamAdd");
    Bitn_NamAdd = button("Bitn_NamAdd", "增加代表名单", this);
    limitNameBytes(Edit_NamChange);
    limitNameBytes(Edit_NamAdd);
    Bitn_ClrLastOne = button("Bitn_ClrLastOne", "删除最后代表", this);
    Bitn_ClrAllCell = button("Bitn_ClrAllCell", "删除所有名单", this);
    Edit_MustCome = named(new QLineEdit(this), "Edit_MustCome");
    // Four characters are enough for the 1 … 1250 range that ParseHeadCount accepts.
    Edit_MustCome->setMaxLength(4);
    Bitn_SetMustCome = button("Bitn_SetMustCome", "设置应到人数", this);
    Edit_SignInCome = named(new QLineEdit(this), "Edit_SignInCome");
    Edit_SignInCome->setMaxLength(4);
    Bitn_SetHadCome = button("Bitn_SetHadCome", "设置签到人数", this);
    CheckBox_SignNameEnb = checkBox("CheckBox_SignNameEnb", "启用签到人名单", this);
    CheckBox_SeleNameEnb = checkBox("CheckBox_SeleNameEnb", "启用候选人名单", this);
    Bitn_Exit = button("Bitn_Exit", "退出代表名单", this);

    auto *side = new QGridLayout;
    int row = 0;
    side->addWidget(ComboBox_NamList_s, row, 0);
    side->addWidget(Btn_SelNamList, row++, 1);
    side->addWidget(Edit_NamChange, row, 0);
    side->addWidget(Bitn_NamChange, row++, 1);
    side->addWidget(Edit_NamAdd, row, 0);
    side->addWidget(Bitn_NamAdd, row++, 1);
    side->addWidget(Bitn_ClrLastOne, row++, 1);
    side->addWidget(Bitn_ClrAllCell, row++, 1);
    side->addWidget(Edit_MustCome, row, 0);
    side->addWidget(Bitn_SetMustCome, row++, 1);
    side->addWidget(Edit_SignInCome, row, 0);
    side->addWidget(Bitn_SetHadCome, row++, 1);
    side->addWidget(CheckBox_SignNameEnb, row++, 0, 1, 2);
    side->addWidget(CheckBox_SeleNameEnb, row++, 0, 1, 2);
    side->setRowStretch(row++, 1);
    side->addWidget(Bitn_Exit, row, 1);
    side->setColumnStretch(0, 1);
    side->setColumnMinimumWidth(1, 150);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ValueListEditor, 1);
    layout->addLayout(side, 1);

    connect(ComboBox_NamList_s, &QComboBox::activated, this, [this](int index) {
        // Example: in candidate mode, visible entry 0 selects hidden entry 4, which is
        // SeleListName-A.
        ComboBox_NamList->setCurrentIndex(CandidateMode ? index + 4 : index);
    });
    connect(Btn_SelNamList, &QPushButton::clicked, this, &NameListWindow::chooseNameList);
    // A row chosen with the mouse or the arrow keys.
    const auto select = [this](int row) {
        // currentCellChanged reports -1 when the grid has no current cell; that case leaves the
        // edit and SelectedRow as they were.
        if (row < 0)
            return;
        Edit_NamChange->setText(NameList::NameOf(ListSection, row + 1).trimmed());
        SelectedRow = row + 1;
    };
    connect(ValueListEditor, &QTableWidget::cellClicked, this, [select](int row, int) { select(row); });
    connect(ValueListEditor, &QTableWidget::currentCellChanged, this, [select](int row, int) { select(row); });
    connect(Bitn_NamAdd, &QPushButton::clicked, this, &NameListWindow::addName);
    connect(Bitn_NamChange, &QPushButton::clicked, this, &NameListWindow::renameSelected);
    connect(Bitn_ClrLastOne, &QPushButton::clicked, this, &NameListWindow::deleteLastName);
    connect(Bitn_ClrAllCell, &QPushButton::clicked, this, &NameListWindow::deleteAllNames);
    connect(Bitn_SetMustCome, &QPushButton::clicked, this, &NameListWindow::sendExpectedCount);
    connect(Bitn_SetHadCome, &QPushButton::clicked, this, &NameListWindow::sendSignedInCount);
    // The switches are written on clicked, not toggled, so setChecked in prepareForShow does not
    // write them back to the file.
    connect(CheckBox_SignNameEnb, &QCheckBox::clicked, this, [](bool on) {
        WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SignInNameEnb"),
                     on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(CheckBox_SeleNameEnb, &QCheckBox::clicked, this, [](bool on) {
        WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SeleNameEnb"),
                     on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(Bitn_Exit, &QPushButton::clicked, this, &QWidget::close);
}

// When the window is already visible, show() sends no new show event, so prepareForShow is called
// here to apply a mode change.
void NameListWindow::ShowList(bool candidateMode)
{
    CandidateMode = candidateMode;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    if (isVisible())
        prepareForShow();
    show();
    raise();
    activateWindow();
}

void NameListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only shows started by the program refresh the fields, so a restore keeps what the
    // operator has typed.
    if (!event->spontaneous())
        prepareForShow();
}

void NameListWindow::prepareForShow()
{
    // 1.
    setWindowTitle(lang("FrmCaption"));
    Bitn_SetMustCome->setText(lang("BtnSetMustCome"));
    Bitn_SetHadCome->setText(lang("BtnSetHadCome"));
    Bitn_NamChange->setText(lang("BtnNamChange"));
    CheckBox_SignNameEnb->setText(lang("UseSignName"));
    CheckBox_SeleNameEnb->setText(lang("UseSeleName"));
    // 2.
    ComboBox_NamList->clear();
    for (const char *key : kListNameKeys)
        ComboBox_NamList->addItem(lang(key));
    ComboBox_NamList->setCurrentIndex(0);
    // 3.
    ComboBox_NamList_s->clear();
    // Candidate mode shows entries 4 … 7 and delegate mode shows entries 0 … 3, in the same order
    // as the hidden box.
    const int first = CandidateMode ? 4 : 0;
    for (int i = 0; i < 4; ++i)
        ComboBox_NamList_s->addItem(lang(kListNameKeys[first + i]));
    Bitn_SetMustCome->setVisible(!CandidateMode);
    Edit_MustCome->setVisible(!CandidateMode);
    CheckBox_SeleNameEnb->setVisible(CandidateMode);
    CheckBox_SignNameEnb->setVisible(!CandidateMode);
    Btn_SelNamList->setText(lang(CandidateMode ? "BtnSeleList" : "BtnCellList"));
    Bitn_Exit->setText(lang(CandidateMode ? "BtnSeleExit" : "BtnCellExit"));
    Bitn_NamAdd->setText(lang(CandidateMode ? "BtnAddSele" : "BtnAddCell"));
    Bitn_ClrLastOne->setText(lang(CandidateMode ? "BtnDelLastSele" : "BtnDelLastCell"));
    Bitn_ClrAllCell->setText(lang(CandidateMode ? "BtnDelAllSele" : "BtnDelAllCell"));
    ValueListEditor->SetCell(0, 0, lang(CandidateMode ? "SeleNumber" : "CellNumber"));
    ValueListEditor->SetCell(1, 0, lang(CandidateMode ? "SeleName" : "CellName"));
    // Each mode has its own key for the current list, and chooseNameList writes that same key.
    ListSection = ReadIniText(Files::NameList, kNames,
                              CandidateMode ? QStringLiteral("SeleNamList") : QStringLiteral("CellNamList"));
    // 4.
    Edit_MustCome->setText(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MustCome")));
    // The signed-in count shown here comes from the shared state, not from the HadCome value that
    // sendSignedInCount writes.
    Edit_SignInCome->setText(QString::number(m_services.state().SignedInCount));
    // 5.
    CheckBox_SeleNameEnb->setChecked(
        ReadIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SeleNameEnb")).trimmed()
        == QLatin1String("1"));
    CheckBox_SignNameEnb->setChecked(NameList::SignInNamesOn());
    // 6.
    SelectedRow = 1;
    // 7.
    int index = 0;
    ListKind = 0;
    // Example: "SeleListName-B" matches at i = 5, which gives index 5 and ListKind 1. An unknown
    // section leaves ListKind 0 and falls back to list A with index 0.
    for (int i = 0; i < 8; ++i) {
        if (ListSection == QLatin1String(kListSections[i])) {
            index = i;
            ListKind = i < 4 ? 2 : 1;
            break;
        }
    }
    if (ListKind == 0)
        ListSection = QLatin1String(kListSections[0]);
    ComboBox_NamList->setCurrentIndex(index);
    // 8.
    ComboBox_NamList_s->setCurrentIndex(CandidateMode ? index - 4 : index);
    // 9.
    LoadTable();
}

void NameListWindow::LoadTable()
{
    // The grid is first cut back to the heading row, so an empty or zero Num returns with an empty
    // table.
    ValueListEditor->SetRowCount(1);
    const QString num = ReadIniText(Files::NameList, ListSection, kNum).trimmed();
    bool clipped = false;
    const int limit = ListKind == 1 ? NameList::MaxCandidates : NameList::MaxDelegates;
    // Example: Num "7" on a candidate list gives limit 5, n 5 and clipped true, so five rows load
    // and the message shows 7 and 5.
    const int n = NameList::ListCount(num, limit, &clipped);
    if (n == 0)
        return;
    // Repaints stay off while up to 250 rows are filled and are switched back on in one step.
    ValueListEditor->setUpdatesEnabled(false);
    ValueListEditor->SetRowCount(qMax(1, n + 1));
    for (int k = 1; k <= n; ++k) {
        ValueListEditor->SetCell(0, k, QString::number(k));
        ValueListEditor->SetCell(1, k, NameList::NameOf(ListSection, k));
    }
    ValueListEditor->setUpdatesEnabled(true);
    if (clipped)
        dialogs().message(ReadLangTextOr(QStringLiteral("FrmNameList"), QStringLiteral("MsgListNumOver"),
                                         QStringLiteral("名单人数 Num=%1 超出上限, 只读取前 %2 个名字。"))
                              .arg(num)
                              .arg(limit));
}

int NameListWindow::tableNames() const
{
    return ValueListEditor->RowCount() - 1;
}

void NameListWindow::writeName(int number, const QString &name)
{
    WriteIniText(Files::NameList, ListSection, QString::number(number), name);
}

void NameListWindow::chooseNameList()
{
    // The hidden box index is set by the visible box's activated handler, or by prepareForShow if
    // the operator has not picked an entry since.
    const int i = ComboBox_NamList->currentIndex();
    // 1.
    if (i >= 0 && i <= 3 && CandidateMode) {
        dialogs().message(lang("MsgNameListErr"));
        return;
    }
    if (i >= 4 && i <= 7 && !CandidateMode) {
        dialogs().message(lang("MsgSeleListErr"));
        return;
    }
    if (i < 0 || i > 7) {
        dialogs().message(lang("MsgNoSeleList"));
        return;
    }
    // 2.
    ListSection = QLatin1String(kListSections[i]);
    // Writing the mode's key and SetSeleOrCell keeps the choice across runs.
    // NameList::CurrentDelegateSection reads the CellNamList key written here.
    if (i <= 3) {
        ListKind = 2;
        WriteIniText(Files::NameList, kNames, QStringLiteral("CellNamList"), ListSection);
        WriteIniText(Files::NameList, kNames, QStringLiteral("SetSeleOrCell"), QStringLiteral("Cell"));
    } else {
        ListKind = 1;
        WriteIniText(Files::NameList, kNames, QStringLiteral("SeleNamList"), ListSection);
        WriteIniText(Files::NameList, kNames, QStringLiteral("SetSeleOrCell"), QStringLiteral("Sele"));
    }
    // 3.
    LoadTable();
}

void NameListWindow::addName()
{
    // 1.
    if (!dialogs().question(QStringLiteral(" System Message! "), lang("MsgDoYouTrueAdd")))
        return;
    // 2.
    if (ListKind == 0) {
        dialogs().message(lang("MsgPleaseSeleFirst"));
        return;
    }
    // 3.
    if (ListKind == 1 && tableNames() >= NameList::MaxCandidates) {
        dialogs().message(lang("MsgSeleListOver"));
        return;
    }
    // 4.
    const QString num = ReadIniText(Files::NameList, ListSection, kNum).trimmed();
    // ListCount clips at the limit, so this test catches a Num of exactly 250 and any larger one.
    if (NameList::ListCount(num, NameList::MaxDelegates) >= NameList::MaxDelegates) {
        dialogs().message(lang("MsgCellListOver"));
        return;
    }
    // 5.
    const QString name = NameList::ClipName(Edit_NamAdd->text().trimmed());
    if (name.isEmpty()) {
        dialogs().message(lang("MsgEmptyErr"));
        return;
    }
    // 6.
    const int k = tableNames() + 1;
    ValueListEditor->SetRowCount(k + 1);
    ValueListEditor->SetCell(0, k, QString::number(k));
    ValueListEditor->SetCell(1, k, name);
    writeName(k, name);
    WriteIniText(Files::NameList, ListSection, kNum, QString::number(k));
}

void NameListWindow::renameSelected()
{
    if (!dialogs().question(QStringLiteral(" System Message "), lang("MsgDoYouTrueChange")))
        return;
    // An empty grid gets a message. A SelectedRow outside the loaded names is ignored without one.
    if (tableNames() == 0) {
        dialogs().message(lang("MsgChangeCellErr"));
        return;
    }
    if (SelectedRow < 1 || SelectedRow > tableNames())
        return;
    // Unlike addName, an empty name is accepted here and blanks that key in the file.
    const QString name = NameList::ClipName(Edit_NamChange->text().trimmed());
    ValueListEditor->SetCell(1, SelectedRow, name);
    writeName(SelectedRow, name);
}

void NameListWindow::deleteLastName()
{
    if (!dialogs().question(QStringLiteral(" System Message "), lang("MsgDoYouTrueDeleLast")))
        return;
    const QString num = ReadIniText(Files::NameList, ListSection, kNum).trimmed();
    // The count comes from the file's Num, clipped to the list's limit. ListKind 0 uses the
    // delegate limit.
    const int n = NameList::ListCount(num, ListKind == 1 ? NameList::MaxCandidates : NameList::MaxDelegates);
    if (n == 0)
        return;
    // Key n stays in the file: readers by unit number still find it.
    if (n <= tableNames())
        ValueListEditor->SetRowCount(n);
    WriteIniText(Files::NameList, ListSection, kNum, QString::number(n - 1));
}

void NameListWindow::deleteAllNames()
{
    if (!dialogs().question(QStringLiteral(" System Message "), lang("MsgDoYouTrueDeleAll")))
        return;
    // Only Num is reset to 0. The numbered keys stay in the file.
    ValueListEditor->SetRowCount(1);
    WriteIniText(Files::NameList, ListSection, kNum, QStringLiteral("0"));
    Edit_NamAdd->clear();
    Edit_NamChange->clear();
}

bool NameListWindow::sendHeadCount(QLineEdit *edit, quint8 command, const QString &refusal, int *count)
{
    // On refusal *count is left untouched and nothing is sent. A true result only means the send
    // call returned, since no reply is read here.
    if (!NameList::ParseHeadCount(edit->text(), count)) {
        dialogs().message(refusal);
        return false;
    }
    SetBusyCursor(true);
    // The busy cursor is shown only for the length of this send call.
    m_services.link().SendTwoPartCount(command, *count);
    SetBusyCursor(false);
    return true;
}

void NameListWindow::sendExpectedCount()
{
    int c = 0;
    if (!sendHeadCount(Edit_MustCome, Cmd::MustComeCount, lang("MsgSetComeErr"), &c))
        return;
    // The file and the shared ExpectedCount are updated only after a valid parse. The 1 … 1250
    // range fits in quint16.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MustCome"), QString::number(c));
    m_services.state().ExpectedCount = quint16(c);
}

void NameListWindow::sendSignedInCount()
{
    int c = 0;
    // The refusal names the range the host takes, 1 to 1250.
    const QString refusal = ReadLangTextOr(QStringLiteral("FrmNameList"), QStringLiteral("MsgSetSignInErr"),
                                           QStringLiteral("签到人数设置有误, 只能为1-1250!"));
    if (!sendHeadCount(Edit_SignInCome, Cmd::SignedInCount, refusal, &c))
        return;
    // Only the settings file is updated here; the shared SignedInCount is left unchanged.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("HadCome"), QString::number(c));
}

bool NameListWindow::LoadCandidateNames()
{
    // Fills the shared CandidateNames. When the switch is off, they keep their previous values and
    // false is returned.
    return NameList::LoadCandidateNames(m_services.state().CandidateNames);
}
