#include "proceedings/FilePage.h"

#include "app/Controls.h"
#include "app/TFormVote.h"
#include "app/Tessaro.h"
#include "store/DataModule.h"
#include "store/ProposalTableModel.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMap>
#include <QPushButton>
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

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_titles.contains(section))
            return m_titles.value(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override
    {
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
        const QString text = edit->toPlainText();
        if (text.size() <= FilePage::MaxTextLength)
            return;
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(FilePage::MaxTextLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
    return edit;
}
} // namespace

FilePage::FilePage(TFormVote &form)
    : QWidget(&form), m_form(form)
{
    DBGrid_VoteStart = named(new QTableView(this), "DBGrid_VoteStart");
    auto *proposals = new ProposalTableModel(m_form.app().dataModule().voteFile(), DBGrid_VoteStart);
    auto *titled = new TitledProposals(DBGrid_VoteStart);
    titled->setSourceModel(proposals);
    DBGrid_VoteStart->setModel(titled);
    DBGrid_VoteStart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid_VoteStart->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_VoteStart->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid_VoteStart->verticalHeader()->setVisible(false);
    const int widths[] = {82, 349, 380, 95};
    for (int c = 0; c < 4; ++c)
        DBGrid_VoteStart->setColumnWidth(c, widths[c]);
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
    GroupBox1 = named(new QGroupBox(this), "GroupBox1");
    Btn_SeleVoteList = button("Btn_SeleVoteList", "进入表决", GroupBox1);
    // Nothing is selected yet.
    suiBtnFileChange->setEnabled(false);
    Btn_SeleVoteList->setEnabled(false);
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
                           Btn_CallSeleListFrm})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(GroupBox1);
    auto *lower = new QHBoxLayout;
    lower->addLayout(edit, 3);
    lower->addLayout(side, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid_VoteStart, 3);
    layout->addWidget(Label_ViewTitlNum);
    layout->addLayout(lower, 2);
}
