/*
 * Shows a top-level window for the four hub branch counts, with a disabled total field that
 * follows every edit. Set asks for confirmation, checks the texts and sends one frame per branch,
 * with scaled pauses between them. Get only emits hostStateWanted. Counts read from a reply come
 * in through SetBranchCounts, which fills only the branches carried, and each change re-runs the
 * total.
 */
#include "control/HubDialog.h"

#include "widgets/Controls.h"
#include "widgets/Cursor.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "control/SpeakingRules.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "services/PageServices.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr int BranchPauseMs = 300;
// Index i pairs with the i-th text from branchTexts: the first branch goes out with the unit-count
// command, and branches 2 to 4 go out with their own commands.
constexpr std::array<quint8, HostStateReply::HubCount> kBranchCommands{Cmd::UnitCount, Cmd::HubBranch2,
                                                                       Cmd::HubBranch3, Cmd::HubBranch4};
} // namespace

HubDialog::HubDialog(PageServices &services)
    : QWidget(nullptr), m_services(services)
{
    setObjectName(QStringLiteral("Frm_advance"));
    setWindowTitle(QStringLiteral("advance"));

    auto *box = named(new QGroupBox(QStringLiteral("Hub Set"), this), "GroupBox_Hub");
    const auto edit = [box](const char *name, const char *text) {
        auto *e = named(new QLineEdit(QString::fromLatin1(text), box), name);
        e->setMaxLength(3);
        e->setMaximumWidth(80);
        return e;
    };
    Edit_M1 = edit("Edit_M1", "0");
    Edit_M2 = edit("Edit_M2", "0");
    Edit_M3 = edit("Edit_M3", "0");
    Edit_M4 = edit("Edit_M4", "0");
    Edit_Mtotal = edit("Edit_Mtotal", "0");
    // The total is for display only; updateBranchTotal writes it.
    Edit_Mtotal->setEnabled(false);
    Btn_Hub_Get = button("Btn_Hub_Get", "Get", box);
    Btn_Hub_Set = button("Btn_Hub_Set", "Set", box);

    auto *grid = new QGridLayout(box);
    const char *const captions[] = {"ExM1:", "ExM2:", "ExM3:", "ExM4:", "Total :"};
    const char *const labelNames[] = {"Label_M1", "Label_M2", "Label_M3", "Label_M4", "Label_Mtotal"};
    QLineEdit *const edits[] = {Edit_M1, Edit_M2, Edit_M3, Edit_M4, Edit_Mtotal};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(label(labelNames[i], captions[i], box), i, 0, Qt::AlignRight);
        grid->addWidget(edits[i], i, 1);
    }
    grid->addWidget(Btn_Hub_Get, 5, 0);
    grid->addWidget(Btn_Hub_Set, 5, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    // At least 240 px wide, and fixed at that size.
    setFixedSize(sizeHint().expandedTo(QSize(240, 0)));

    for (QLineEdit *e : branches())
        connect(e, &QLineEdit::textChanged, this, &HubDialog::updateBranchTotal);
    connect(Btn_Hub_Set, &QPushButton::clicked, this, &HubDialog::sendBranchCounts);
    connect(Btn_Hub_Get, &QPushButton::clicked, this, &HubDialog::queryBranchCounts);
}

void HubDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The icon is set from the data root on each show the program requests.
    if (!event->spontaneous())
        setWindowIcon(QIcon(DataRoot::path(QStringLiteral("SysIco.ico"))));
}

// A modal box the operator expects to leave with Esc, as every other one.
void HubDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc with a modifier, like any other key, goes to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QStringList HubDialog::branchTexts() const
{
    QStringList out;
    for (const QLineEdit *e : branches())
        out << e->text();
    return out;
}

void HubDialog::SetBranchCounts(const std::array<std::optional<int>, HostStateReply::HubCount> &counts)
{
    const auto edits = branches();
    // An empty entry leaves its field as typed; each new text fires textChanged and so refreshes
    // the total.
    for (size_t i = 0; i < edits.size(); ++i)
        if (counts[i])
            edits[i]->setText(QString::number(*counts[i]));
}

void HubDialog::updateBranchTotal()
{
    // A field being typed that is not a number yet shows "?" instead of an error box per key.
    const auto total = HubTotal(branchTexts());
    Edit_Mtotal->setText(total ? QString::number(*total) : QStringLiteral("?"));
}

void HubDialog::sendBranchCounts()
{
    // 1.
    if (!dialogs().question(QStringLiteral(" 提示信息 korvel"), QStringLiteral("确认要设置HUB集线主机 1-4 路的数量吗?")))
        return;
    // 2.-4.
    const QStringList texts = branchTexts();
    // Codes 5, 6 and 7 each show their own numbered message; 0 lets the send go ahead.
    switch (HubCountsError(texts)) {
    case 0: break;
    case 5: dialogs().message(QStringLiteral(" Set Error 005!  单元数只能为1-250! ")); return;
    case 6: dialogs().message(QStringLiteral(" Set Error 006! 单元数只能为1-250! ")); return;
    case 7: dialogs().message(QStringLiteral(" Set Error 007!  单元数只能为1-250! ")); return;
    // For any other code each text is converted again, and the first ConversionError's message is
    // shown as an error; nothing is sent either way.
    default:
        for (const QString &t : texts) {
            try {
                StrToInt(t);
            } catch (const ConversionError &e) {
                dialogs().error(e.message());
                return;
            }
        }
        return;
    }
    // 5.
    Btn_Hub_Set->setEnabled(false);
    SetBusyCursor(true);
    HostLink &link = m_services.link();
    // Four frames with a 300 ms nominal pause between each pair, three pauses or 900 ms in all,
    // with the window thread blocked throughout.
    for (size_t i = 0; i < kBranchCommands.size(); ++i) {
        if (i > 0)
            Timing::pause(BranchPauseMs);
        // Each count goes out as a single byte.
        link.SendCommand(kBranchCommands[i], quint8(StrToInt(texts[qsizetype(i)])));
    }
    Btn_Hub_Set->setEnabled(true);
    SetBusyCursor(false);
}

void HubDialog::queryBranchCounts()
{
    // The button is off only while hostStateWanted is emitted; no reply is read here.
    Btn_Hub_Get->setEnabled(false);
    Q_EMIT hostStateWanted();
    Btn_Hub_Get->setEnabled(true);
}
