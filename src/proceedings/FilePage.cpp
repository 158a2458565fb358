/*
 * Runs the proposal page. It has a table of the vote file's proposals, boxes for one proposal's
 * title and text, its ballot type, and buttons to add, change or delete proposals, ask for
 * results, write the meeting record and enter the ballot. Clicking a row or moving with the keys
 * walks the table cursor to that record (SelectRow). ShowRecord then copies the record's fields
 * into the boxes, the ballot captions, the selection label, the history list and, when the preview
 * boxes are ticked, the audience screen. SelectedProposal, SelectedType, SelectedOpen and the
 * start/stop captions keep the selection for other pages. Per-proposal font settings live in the
 * settings INI, keyed by proposal number.
 */
#include "proceedings/FilePage.h"

#include "widgets/Controls.h"
#include "base/Convert.h"
#include "base/Dialogs.h"
#include "base/SharedState.h"
#include "base/Timing.h"
#include "proceedings/MeetingRecordWriter.h"
#include "proceedings/Tally.h"
#include "proceedings/SignInPage.h"
#include "screen/StoredColor.h"
#include "screen/AudienceWindow.h"
#include "services/PageServices.h"
#include "store/DataModule.h"
#include "store/IniFile.h"
#include "store/ProposalTableModel.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QListWidget>
#include <QSlider>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// The proposal model with column titles that can be replaced (the language
// texts); a title not replaced is the model's own.
class TitledProposals final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // A long title or text is cut to one line in its row; the whole of it is the hint.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ToolTipRole) {
            const QString text = QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
            // An empty cell gets no tooltip at all rather than an empty one.
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only titles set through setHeaderData replace the source model's. Other sections and the
        // vertical header pass through.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_titles.contains(section))
            return m_titles.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override
    {
        // Only horizontal titles in a real column can be set, by display or edit role. Setting one
        // again overwrites the previous text.
        if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0
            || section >= columnCount())
            return false;
        m_titles.insert(section, value.toString());
        emit headerDataChanged(orientation, section, section);
        return true;
    }

private:
    QMap<int, QString> m_titles;
};

// Cells drawn on one line, whatever line breaks the text holds; the view cuts the rest with "…".
class OneLineCells final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        QString text = QStyledItemDelegate::displayText(value, locale);
        // "\r\n" is replaced first, so a Windows line break becomes one space, not two.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return text;
    }
};

// A proposal's title or text: coloured, cut to the longest text a record takes.
QTextEdit *proposalText(const char *name, const QColor &colour, QWidget *parent)
{
    auto *edit = named(new QTextEdit(parent), name);
    edit->setAcceptRichText(false);
    edit->setTextColor(colour);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, colour);
    edit->setPalette(pal);
    QObject::connect(edit, &QTextEdit::textChanged, edit, [edit] {
        // Text longer than MaxTextLength is cut back to that length on each change. With N as the
        // limit, pasting N+5 characters removes the last 5. The removal fires textChanged again,
        // which then finds the text within the limit and returns.
        const QString text = edit->toPlainText();
        if (text.size() <= FilePage::MaxTextLength)
            return;
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(FilePage::MaxTextLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // The caret is left at the cut point, the new end of the text.
        edit->setTextCursor(cursor);
    });
    return edit;
}
} // namespace

FilePage::FilePage(PageServices &services, const SignInPage &signIn, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    // The grid shows the vote file through ProposalTableModel, wrapped in TitledProposals for
    // replaceable titles and tooltips. It is read-only with single-row selection.
    DBGrid_VoteStart = named(new QTableView(this), "DBGrid_VoteStart");
    auto *proposals = new ProposalTableModel(m_services.data().voteFile(), DBGrid_VoteStart);
    auto *titled = new TitledProposals(DBGrid_VoteStart);
    titled->setSourceModel(proposals);
    DBGrid_VoteStart->setModel(titled);
    DBGrid_VoteStart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid_VoteStart->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_VoteStart->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid_VoteStart->verticalHeader()->setVisible(false);
    DBGrid_VoteStart->setWordWrap(false);
    DBGrid_VoteStart->setTextElideMode(Qt::ElideRight);
    DBGrid_VoteStart->setItemDelegate(new OneLineCells(DBGrid_VoteStart));
    const int widths[] = {82, 349, 380, 95};
    for (int c = 0; c < 4; ++c)
        DBGrid_VoteStart->setColumnWidth(c, widths[c]);
    // The four widths are starting sizes; the last column then stretches to the view's width.
    DBGrid_VoteStart->horizontalHeader()->setStretchLastSection(true);

    Label_ViewTitlNum = named(new QLabel(QStringLiteral("您已选择了第 1 号提案"), this), "Label_ViewTitlNum");

    Label_File_M = named(new QLabel(QStringLiteral("提案题目:"), this), "Label_File_M");
    RichEdit_FileName = proposalText("RichEdit_FileName", Qt::red, this);
    CheckBox_toScreen_M = named(new QCheckBox(QStringLiteral("预览同时送至副屏"), this), "CheckBox_toScreen_M");
    CheckBox_toScreen_M->setChecked(true);
    Label_File_S = named(new QLabel(QStringLiteral("提案内容:"), this), "Label_File_S");
    RichEdit_FileTxt = proposalText("RichEdit_FileTxt", Qt::blue, this);
    CheckBox_toScreen_S = named(new QCheckBox(QStringLiteral("预览同时送至副屏"), this), "CheckBox_toScreen_S");
    CheckBox_toScreen_S->setChecked(true);
    suiCheckBox_FileFontSave = named(new QCheckBox(QStringLiteral("Save Font "), this), "suiCheckBox_FileFontSave");
    Label_File_Mode = named(new QLabel(QStringLiteral("提案模式:"), this), "Label_File_Mode");
    // The entry index is the proposal's ballot type.
    ComboBox_FileMode = named(new QComboBox(this), "ComboBox_FileMode");
    ComboBox_FileMode->setEditable(false);
    ComboBox_FileMode->addItems({QStringLiteral("表决方式"), QStringLiteral("选举3-1"), QStringLiteral("选举3-3"),
                                 QStringLiteral("选举5-1"), QStringLiteral("选举5-5"), QStringLiteral("评分方式"),
                                 QStringLiteral("评议方式")});
    ComboBox_FileMode->setCurrentIndex(0);

    Bitn_SaveFile = button("Bitn_SaveFile", "新建一提案", this);
    suiBtnFileChange = button("suiBtnFileChange", "提案修改", this);
    Bitn_ListDeleOne = button("Bitn_ListDeleOne", "删除一提案", this);
    Bitn_ListDeleAll = button("Bitn_ListDeleAll", "删除全部提案", this);
    BitBtn_Serch = button("BitBtn_Serch", "结果查询", this);
    Btn_CallSeleListFrm = button("Btn_CallSeleListFrm", "候选人名单", this);
    Btn_MeetingRecord = button("Btn_MeetingRecord", "会议记录", this);
    MeetingRecord = new MeetingRecordWriter(services, *signIn.StringGrid_SignIn, this);
    GroupBox1 = named(new QGroupBox(this), "GroupBox1");
    Btn_SeleVoteList = button("Btn_SeleVoteList", "进入表决", GroupBox1);
    // Nothing is selected yet. The result button too: it shows the selected
    // proposal, so before a selection it opened an empty result window.
    suiBtnFileChange->setEnabled(false);
    Btn_SeleVoteList->setEnabled(false);
    BitBtn_Serch->setEnabled(false);
    auto *enter = new QVBoxLayout(GroupBox1);
    enter->addWidget(Btn_SeleVoteList);

    // Editing area: title and text with their preview boxes, type, actions.
    auto *edit = new QGridLayout;
    edit->addWidget(Label_File_M, 0, 0);
    edit->addWidget(CheckBox_toScreen_M, 0, 1, Qt::AlignRight);
    edit->addWidget(RichEdit_FileName, 1, 0, 1, 2);
    edit->addWidget(Label_File_S, 2, 0);
    edit->addWidget(CheckBox_toScreen_S, 2, 1, Qt::AlignRight);
    edit->addWidget(RichEdit_FileTxt, 3, 0, 1, 2);
    edit->setRowStretch(1, 1);
    edit->setRowStretch(3, 2);
    edit->setColumnStretch(0, 1);
    auto *side = new QVBoxLayout;
    auto *mode = new QHBoxLayout;
    mode->addWidget(Label_File_Mode);
    mode->addWidget(ComboBox_FileMode, 1);
    side->addLayout(mode);
    side->addWidget(suiCheckBox_FileFontSave);
    for (QPushButton *b : {Bitn_SaveFile, suiBtnFileChange, Bitn_ListDeleOne, Bitn_ListDeleAll, BitBtn_Serch,
                           Btn_CallSeleListFrm, Btn_MeetingRecord})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(GroupBox1);
    auto *lower = new QHBoxLayout;
    lower->addLayout(edit, 3);
    lower->addLayout(side, 1);

    Label_History = named(new QLabel(QStringLiteral("历次结果:"), this), "Label_History");
    ListBox_History = named(new QListWidget(this), "ListBox_History");
    ListBox_History->setMaximumHeight(72);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid_VoteStart, 3);
    layout->addWidget(Label_ViewTitlNum);
    auto *history = new QHBoxLayout;
    history->addWidget(Label_History, 0, Qt::AlignTop);
    history->addWidget(ListBox_History, 1);
    layout->addLayout(history);
    layout->addLayout(lower, 2);

    // The selected or focused row is red, every other white.
    DBGrid_VoteStart->setStyleSheet(QStringLiteral(
        "QTableView { background: white; selection-background-color: red; selection-color: black; }"));
    // The filter catches key releases, so arrow-key moves update the selection the same way clicks
    // do.
    DBGrid_VoteStart->installEventFilter(this);
    // The order matters: SelectRow moves the table cursor first, because ShowRecord reads every
    // field from the cursor's current record.
    connect(DBGrid_VoteStart, &QTableView::clicked, this, [this](const QModelIndex &index) {
        SelectRow(index.row());
        ShowRecord();
    });
    // Keeps the grid's selection on the model's current row. A negative row, meaning no current
    // row, leaves the selection as it is.
    connect(proposals, &ProposalTableModel::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            DBGrid_VoteStart->selectRow(row);
    });
    connect(Bitn_SaveFile, &QPushButton::clicked, this, &FilePage::saveProposal);
    connect(suiBtnFileChange, &QPushButton::clicked, this, &FilePage::changeProposal);
    connect(Bitn_ListDeleOne, &QPushButton::clicked, this, &FilePage::deleteProposal);
    connect(Bitn_ListDeleAll, &QPushButton::clicked, this, &FilePage::deleteAllProposals);
    connect(BitBtn_Serch, &QPushButton::clicked, this, &FilePage::showProposalResults);
    connect(Btn_MeetingRecord, &QPushButton::clicked, MeetingRecord, &MeetingRecordWriter::MakeRecord);
    connect(Btn_SeleVoteList, &QPushButton::clicked, this, &FilePage::ballotWanted);
    // Stores a box's state as "1" or "0" under SysSet in the settings INI; prepareForShow reads it
    // back.
    const auto storeBox = [](const char *key, QCheckBox *box) {
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key),
                     box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    };
    connect(CheckBox_toScreen_M, &QCheckBox::clicked, this, [this, storeBox] { storeBox("TxtToScreenM", CheckBox_toScreen_M); });
    connect(CheckBox_toScreen_S, &QCheckBox::clicked, this, [this, storeBox] { storeBox("TxtToScreenS", CheckBox_toScreen_S); });
    // "Save Font" shares the text box's handler: its own state is read only when a font is saved.
    connect(suiCheckBox_FileFontSave, &QCheckBox::clicked, this,
            [this, storeBox] { storeBox("TxtToScreenS", CheckBox_toScreen_S); });
}

namespace {
const QString FontSection = QStringLiteral("FileViewFontSetPub");
const QString PageFileSection = QStringLiteral("PageFile");
const QString VoteYesOrNo = QStringLiteral("VoteYesOrNo");

QString pageFile(const char *key)
{
    return ReadLangText(PageFileSection, QString::fromLatin1(key));
}

QString fontKey(int number, const char *key)
{
    return QString::number(number) + QString::fromLatin1(key);
}

struct Captions
{
    const char *start;
    const char *stop;
    const char *enter;
    const char *startKey;
    const char *stopKey;
    const char *enterKey;
};
// Types 0, 5 and 6 have their own captions and language keys. Types 1 to 4, and any other number,
// fall to the last set.
Captions captionsOf(int type)
{
    if (type == 0)
        return {"表决开始", "表决结束", "进入表决", "Btn_VoteStart", "Btn_VoteStop", "Btn_EnterVote"};
    if (type == 5)
        return {"评分开始", "评分结束", "进入评分", "Btn_MarkStart", "Btn_MarkStop", "Btn_EnterMark"};
    if (type == 6)
        return {"评议开始", "评议结束", "进入评议", "Btn_MarkStart_2", "Btn_MarkStop_2", "Btn_EnterMark_2"};
    return {"选举开始", "选举结束", "进入选举", "Btn_SeleStart", "Btn_SeleStop", "Btn_EnterSele"};
}

// Maps a history entry's stop tag to its display name. Any tag not listed here is shown as an
// election.
QString typeName(const QString &tag)
{
    if (tag == QLatin1String("VoteStop"))
        return pageFile("HistVote");
    if (tag == QLatin1String("PingYiStop"))
        return pageFile("HistPingYi");
    if (tag == QLatin1String("MarkStop"))
        return pageFile("HistMark");
    return pageFile("HistElect");
}
} // namespace

bool FilePage::BuiltInLanguage() const
{
    return m_services.state().LanguageCode == QLatin1String("1");
}

// Returns empty when the table is inactive, has no current record, or the field is null. Callers
// comparing with "Yes" or "No" treat that as neither.
QString FilePage::CurrentField(const QString &field) const
{
    const TableCursor &t = m_services.data().voteFile();
    if (!t.isActive() || !t.hasCurrent() || t.fieldIsNull(field))
        return {};
    return t.fieldAsText(field);
}

void FilePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    prepareForShow();
}

// Both preview boxes are reloaded from the settings INI at every show. The meeting-record caption
// comes from the language file, with the built-in text as fallback.
void FilePage::prepareForShow()
{
    CheckBox_toScreen_M->setChecked(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("TxtToScreenM"))
                                    == QLatin1String("1"));
    CheckBox_toScreen_S->setChecked(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("TxtToScreenS"))
                                    == QLatin1String("1"));
    Btn_MeetingRecord->setText(ReadLangTextOr(PageFileSection, QStringLiteral("BtnMeetRecord"), QStringLiteral("会议记录")));
    RefreshSelectedState();
}

// Only "No" and "Yes" change anything. "No" enables entering and changing and disables results;
// "Yes" does the reverse. Any other value, including empty, leaves SelectedOpen and the buttons as
// they were and returns empty text.
QString FilePage::ShowBallotedState(const QString &balloted)
{
    const bool open = balloted == QLatin1String("No");
    if (!open && balloted != QLatin1String("Yes"))
        return {};
    SelectedOpen = open;
    Btn_SeleVoteList->setEnabled(open);
    suiBtnFileChange->setEnabled(open);
    BitBtn_Serch->setEnabled(!open);
    return open ? QStringLiteral("尚未表决!") : QStringLiteral("已表决!");
}

void FilePage::ShowSelectionLabel(const QString &state)
{
    // With no proposal selected, the label is cleared and entering a ballot is disabled. In a
    // language other than the built-in one, the label shows the number only, without the ballot
    // state.
    if (SelectedProposal < 1) {
        Label_ViewTitlNum->clear();
        Btn_SeleVoteList->setEnabled(false);
    } else if (BuiltInLanguage()) {
        Label_ViewTitlNum->setText(QStringLiteral("您已选择了第 ") + QString::number(SelectedProposal)
                                   + QStringLiteral(" 号提案, ") + state);
    } else {
        Label_ViewTitlNum->setText(pageFile("MsgFileIdIs") + QString::number(SelectedProposal));
    }
}

void FilePage::RefreshSelectedState()
{
    // A ballot run since the selection was made has changed its proposal: the
    // buttons, the label and the history follow, while the boxes (perhaps a
    // new proposal being typed) and the audience screen are left alone.
    if (SelectedProposal < 1 || CurrentField(QStringLiteral("FileID")).trimmed() != QString::number(SelectedProposal))
        return;
    // Runs only while the cursor is still on the remembered proposal. If it has moved to another
    // record, nothing is refreshed.
    ShowSelectionLabel(ShowBallotedState(CurrentField(VoteYesOrNo)));
    ShowHistory(SelectedProposal);
}

bool FilePage::eventFilter(QObject *watched, QEvent *event)
{
    // Key releases on the grid follow its current index. ShowRecord runs even with no current
    // index, showing whatever record the cursor is on.
    if (watched == DBGrid_VoteStart && event->type() == QEvent::KeyRelease) {
        const QModelIndex current = DBGrid_VoteStart->currentIndex();
        if (current.isValid())
            SelectRow(current.row());
        ShowRecord();
    }
    return QWidget::eventFilter(watched, event);
}

void FilePage::SelectRow(int row)
{
    TableCursor &t = m_services.data().voteFile();
    // Rows count from 0. The cursor is reopened and walked from the first record: row 3 calls next
    // three times, and a row past the end stops at eof.
    t.open();
    t.first();
    for (int i = 0; i < row && !t.eof(); ++i)
        t.next();
}

void FilePage::ShowRecord()
{
    DataModule &db = m_services.data();
    // 1.
    db.voteFile().open();
    // 2.
    const QString type = CurrentField(QStringLiteral("VoteType")).trimmed();
    // An empty VoteType leaves the previous type, combo entry and captions in place. A number
    // outside 0–6 sets SelectedType but changes nothing else.
    if (!type.isEmpty()) {
        SelectedType = StrToInt(type);
        if (SelectedType >= 0 && SelectedType <= 6) {
            ComboBox_FileMode->setCurrentIndex(SelectedType);
            const Captions c = captionsOf(SelectedType);
            const auto text = [this](const char *builtIn, const char *key) {
                // The built-in language uses the fixed captions; any other reads the key from the
                // "PageVote" section.
                return BuiltInLanguage() ? QString::fromUtf8(builtIn)
                                         : ReadLangText(QStringLiteral("PageVote"), QString::fromLatin1(key));
            };
            StartCaption = text(c.start, c.startKey);
            StopCaption = text(c.stop, c.stopKey);
            Btn_SeleVoteList->setText(text(c.enter, c.enterKey));
        }
    }
    // 3.
    const QString title = CurrentField(QStringLiteral("FileName"));
    const QString body = CurrentField(QStringLiteral("FileTxt"));
    RichEdit_FileName->setPlainText(title);
    RichEdit_FileTxt->setPlainText(body);
    // 4.
    const QString state = ShowBallotedState(CurrentField(VoteYesOrNo));
    // 5.
    const QString id = CurrentField(QStringLiteral("FileID")).trimmed();
    // An empty FileID gives 0, which clears the label, disables entering and empties the history.
    SelectedProposal = id.isEmpty() ? 0 : StrToInt(id);
    // 6.
    ShowSelectionLabel(state);
    ShowHistory(SelectedProposal);
    // 7.
    if (id.isEmpty())
        return;
    // The stored font, colours and alignment are applied to the audience screen before the preview
    // text is placed.
    LoadProposalFont(SelectedProposal);
    const bool m = CheckBox_toScreen_M->isChecked();
    const bool s = CheckBox_toScreen_S->isChecked();
    QString preview;
    // Both boxes ticked gives a blank line, the title, a blank line and the text. One box gives a
    // blank line and its part. Neither leaves the audience screen untouched.
    if (m && s)
        preview = QStringLiteral("\n") + title + QStringLiteral("\n\n") + body;
    else if (m)
        preview = QStringLiteral("\n") + title;
    else if (s)
        preview = QStringLiteral("\n") + body;
    else
        return;
    QTextEdit *layer = m_services.audience().RichEdit_View;
    // setPlainText replaces every paragraph, so the alignment read beforehand is put back on all
    // of them.
    const Qt::Alignment alignment = layer->alignment();
    layer->setPlainText(preview);
    AlignAllParagraphs(layer, alignment);
}

void FilePage::ShowHistory(int number)
{
    Label_History->setText(pageFile("LabHistory"));
    ListBox_History->clear();
    // The label is set even with no proposal; only the list stays empty.
    if (number < 1)
        return;
    for (const BallotHistoryEntry &e : m_services.data().BallotHistory(number)) {
        QStringList values;
        for (int v : e.results)
            values << QString::number(v);
        // Each line lists the results in order, then the no-press count when there is one, joined
        // by " / ".
        if (e.noPress)
            values << QString::number(*e.noPress);
        // The stored time is read as ISO with milliseconds and shown in local time. A value that
        // does not parse gives an empty date text.
        const QDateTime at = QDateTime::fromString(e.storedAt, Qt::ISODateWithMs).toLocalTime();
        QString line = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + typeName(e.stopTag)
            + QStringLiteral("  ") + values.join(QStringLiteral(" / "));
        // The pass verdict is added only when it is not blank.
        const QString verdict = e.passOrNo.trimmed();
        if (!verdict.isEmpty())
            line += QStringLiteral("  ") + verdict;
        auto *item = new QListWidgetItem(line, ListBox_History);
        // The hover text shows the proposal title stored with that ballot.
        item->setToolTip(e.fileName);
    }
}

void FilePage::saveProposal()
{
    DataModule &db = m_services.data();
    // 1.
    if (RichEdit_FileName->toPlainText().isEmpty()) {
        dialogs().message(pageFile("MsgSaveFileErr"));
        return;
    }
    // 2.
    if (!dialogs().question(QStringLiteral(" System "), pageFile("MsgDoSaveFile")))
        return;
    // 3.
    db.ReopenProposalTable();
    // The table is reopened first, so the numbering sees every record now stored.
    TableCursor &t = db.voteFile();
    // 4.
    for (int attempt = 0; attempt < 26; ++attempt) {
        QList<int> numbers;
        for (t.first(); !t.eof(); t.next())
            numbers << (t.fieldIsNull(QStringLiteral("FileID")) ? 0 : t.fieldAsInt(QStringLiteral("FileID")));
        const auto number = Tally::NewProposalNumber(numbers);
        // When no new number can be had, the code pauses and counts again, for up to 26 tries,
        // before step 5 reports failure.
        if (!number) {
            Timing::pause(1);
            continue;
        }
        const int type = ComboBox_FileMode->currentIndex();
        // The new record goes after the last one. A null FileID was counted as 0 above.
        t.last();
        t.append();
        try {
            t.setField(QStringLiteral("FileID"), *number);
            t.setField(QStringLiteral("FileName"), RichEdit_FileName->toPlainText());
            t.setField(VoteYesOrNo, QStringLiteral("No"));
            t.setField(QStringLiteral("Font"), 85);
            t.setField(QStringLiteral("FileTxt"), RichEdit_FileTxt->toPlainText());
            t.setField(QStringLiteral("VoteType"), type);
            // Election types 1 to 4 get a reminder before posting, since they need a candidate
            // list.
            if (type >= 1 && type <= 4)
                dialogs().message(pageFile("MsgEnterName"));
            t.post();
        } catch (...) {
            // A failed field write or post cancels the append before the error goes on, so no
            // half-filled record stays open for editing.
            t.cancel();
            throw;
        }
        // The saved record is shown and selected; the boxes are then cleared for the next
        // proposal.
        ShowRecord();
        RichEdit_FileName->clear();
        RichEdit_FileTxt->clear();
        // The audience screen's current font is stored under the new number.
        SaveProposalFont(*number);
        return;
    }
    // 5.
    dialogs().message(pageFile("MsgNewFileErr"));
}

void FilePage::changeProposal()
{
    DataModule &db = m_services.data();
    // 1.
    if (!dialogs().question(QStringLiteral(" System Message "), pageFile("MsgDoYouChange")))
        return;
    // 2.
    if (CurrentField(VoteYesOrNo) != QLatin1String("No"))
        return;
    // 3.
    const QString id = CurrentField(QStringLiteral("FileID")).trimmed();
    // Only a proposal whose state is exactly "No" reaches here; a balloted one is left as it is
    // without a message. The id is read before editing, for the font key.
    if (RichEdit_FileName->toPlainText().isEmpty()) {
        dialogs().message(pageFile("MsgSaveFileErr"));
        return;
    }
    // 4. Title and text in one post: never one without the other.
    TableCursor &t = db.voteFile();
    t.edit();
    try {
        t.setField(QStringLiteral("FileName"), RichEdit_FileName->toPlainText());
        t.setField(QStringLiteral("FileTxt"), RichEdit_FileTxt->toPlainText());
        t.post();
    } catch (...) {
        t.cancel();
        throw;
    }
    // The cursor is refreshed so the grid shows the posted text.
    t.refresh();
    SaveProposalFont(StrToInt(id));
}

void FilePage::deleteProposal()
{
    DataModule &db = m_services.data();
    TableCursor &t = db.voteFile();
    t.open();
    // 1.
    if (t.isEmpty()) {
        // With nothing stored, there is nothing to delete.
        dialogs().message(pageFile("MsgFileEmpty"));
        return;
    }
    // 2.
    if (m_services.state().VotingActive != 0) {
        // No deletion while a ballot runs.
        dialogs().message(pageFile("MsgVotingCantDele"));
        return;
    }
    // 3.
    const QString n = CurrentField(QStringLiteral("FileID"));
    // Only the built-in language names the proposal number in the question.
    const QString ask = BuiltInLanguage() ? QStringLiteral("您确认要删除第 ") + n + QStringLiteral(" 号提案吗?")
                                          : pageFile("MsgDoYouDel");
    if (!dialogs().question(QStringLiteral(" System "), ask))
        return;
    // 4.
    t.deleteCurrent();
    // The record is removed once the question is answered yes.
    dialogs().message(pageFile("MsgHadDel"));
    // The selection follows the row the grid now shows: left on the deleted
    // number, "进入表决" would run a ballot whose result has no record to go to.
    ShowRecord();
}

void FilePage::deleteAllProposals()
{
    DataModule &db = m_services.data();
    // 1.
    if (m_services.state().VotingActive != 0) {
        dialogs().message(pageFile("MsgVotingCantDele"));
        return;
    }
    // 2. 3.
    if (dialogs().question(QStringLiteral(" System "), pageFile("MsgDoYouDelAll"))) {
        // The table is reopened before checking for records, so the empty check sees what is
        // stored now.
        db.ReopenProposalTable();
        if (db.voteFile().isEmpty()) {
            dialogs().message(pageFile("MsgFileEmpty"));
        } else {
            // The cursor is closed before the bulk delete and reopened at step 4.
            db.voteFile().close();
            db.DeleteAllProposals();
            dialogs().message(pageFile("MsgHadDelAll"));
        }
    }
    // 4.
    db.ReopenProposalTable();
    // This runs whether or not the question was answered yes, so the page always shows what
    // remains afterwards.
    ShowRecord();
}

void FilePage::showProposalResults()
{
    const QString balloted = CurrentField(VoteYesOrNo);
    // Only "Yes" with a selected proposal emits resultsWanted. Any other state apart from "No"
    // does nothing.
    if (balloted == QLatin1String("No")) {
        dialogs().message(QStringLiteral("该提案尚未通过表决,无法查询结果! "));
    } else if (balloted == QLatin1String("Yes") && SelectedProposal > 0) {
        Q_EMIT resultsWanted(SelectedProposal);
    }
}

void FilePage::SaveProposalFont(int number)
{
    const QTextEdit *layer = m_services.audience().RichEdit_View;
    const QFont font = layer->font();
    const Qt::Alignment a = layer->alignment();
    // Alignment is stored as "1" for left, "3" for right and "2" for anything else, the codes
    // LoadProposalFont reads back.
    const QString alignment = a & Qt::AlignLeft ? QStringLiteral("1") : a & Qt::AlignRight ? QStringLiteral("3")
                                                                                              : QStringLiteral("2");
    // Each key is prefixed with the proposal number: proposal 7 writes "7fontsize", "7fontname"
    // and so on. fontenb comes from the "Save Font" box.
    const QList<std::pair<const char *, QString>> keys{
        {"fontenb", suiCheckBox_FileFontSave->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {"fontname", font.family()},
        {"fontsize", QString::number(font.pointSize())},
        {"fontAlig", alignment},
        {"fontcolor", QString::number(ColorToStored(layer->palette().color(QPalette::Text)))},
        {"backcolor", QString::number(ColorToStored(layer->palette().color(QPalette::Base)))},
    };
    for (const auto &[key, value] : keys)
        WriteIniText(Files::Settings, FontSection, fontKey(number, key), value);
}

void FilePage::LoadProposalFont(int number)
{
    const auto read = [number](const char *key) { return ReadIniText(Files::Settings, FontSection, fontKey(number, key)); };
    // Unless fontenb is "1", the audience screen keeps its current font, colours and alignment.
    if (read("fontenb") != QLatin1String("1"))
        return;
    AudienceWindow &view = m_services.audience();
    QTextEdit *const layer = view.RichEdit_View;
    const int size = ReadIniNumber(Files::Settings, FontSection, fontKey(number, "fontsize"));
    const QColor text = ColorFromStored(ReadIniNumber(Files::Settings, FontSection, fontKey(number, "fontcolor")));
    const QColor back = ColorFromStored(ReadIniNumber(Files::Settings, FontSection, fontKey(number, "backcolor")));
    const QString name = read("fontname");
    view.SetViewFontSize(size);
    AudienceWindow::StyleText(layer, text, back, name);
    const QString align = read("fontAlig");
    // "2" and "3" map to 2 and 3; anything else, including a missing key, maps to 1.
    view.SetViewAlignment(align == QLatin1String("2") ? 2 : align == QLatin1String("3") ? 3 : 1);
    // Sent after the audience screen is styled, with the values just applied.
    Q_EMIT proposalFontLoaded(size, text, back, name);
}
