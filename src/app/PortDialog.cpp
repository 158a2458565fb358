/*
 * Runs the start-up port choice. The operator picks COM1 or COM2, and connectToHost opens the port
 * on the dialog's own HostLink and sends the hello. The wait ends in the link's helloReply handler
 * (StartSeleTestComReply) or in the repeating Timer (onHelloTimeout). A reply, a timeout-free
 * close box and the Escape key all lead to a close, where FormClose uses PortConfirmed,
 * HostAnswered and the link's RunModel to choose between the splash and the end of the program.
 * The link also delivers the version report, whose first line is replaced with the main window's
 * version caption.
 */
#include "app/PortDialog.h"

#include "widgets/Cursor.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/Tessaro.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "link/PortNames.h"
#include "proceedings/LineCheckPage.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHideEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Only a backstop: Timer reports the silent host and ends the wait.
constexpr int HelloTimeoutMs = 60000;
// Every key read through lang() comes from this section of the language file.
const QString kSection = QStringLiteral("FrmUart");

QString lang(const char *key)
{
    return ReadLangText(kSection, QString::fromLatin1(key));
}
} // namespace

PortDialog::PortDialog(Tessaro &app)
    : ShownOnce(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("FormSelectSerial"));
    setWindowTitle(QStringLiteral(" 选择 PC 通讯端口"));
    setWindowModality(Qt::ApplicationModal);
    resize(320, 200);

    m_link = new HostLink(app.state(), this);
    m_link->setObjectName(QStringLiteral("SPComm"));

    RadioGroup = new QGroupBox(QStringLiteral("通信端口选择"), this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    m_group = new QButtonGroup(this);
    auto *entries = new QVBoxLayout(RadioGroup);
    // The button ids 0 and 1 match the array index, so checkedId() serves as the RadioEntry index
    // and as the port number minus one.
    for (int i = 0; i < 2; ++i) {
        RadioEntry[i] = new QRadioButton(QStringLiteral("COM%1").arg(i + 1), RadioGroup);
        RadioEntry[i]->setObjectName(QStringLiteral("RadioGroup_Item%1").arg(i));
        m_group->addButton(RadioEntry[i], i);
        entries->addWidget(RadioEntry[i]);
    }
    BitBtn_OK = new QPushButton(QStringLiteral(" 确 认"), this);
    BitBtn_OK->setObjectName(QStringLiteral("BitBtn_OK"));
    BitBtn_OK->setDefault(true);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // It repeats, but onHelloTimeout stops it on its first tick, so the silent-host message
    // appears once per attempt.
    Timer->setSingleShot(false);
    Timer->setInterval(Timing::interval(2000));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_OK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup);
    layout->addLayout(buttons);

    connect(BitBtn_OK, &QPushButton::clicked, this, &PortDialog::connectToHost);
    connect(Timer, &QTimer::timeout, this, &PortDialog::onHelloTimeout);
    // The link calls these with the reply length; the bytes themselves are read back from its
    // ReplyBuffer.
    m_link->handlers.helloReply = [this](int n) { StartSeleTestComReply(n); };
    m_link->handlers.versionReport = [this](int n) { ShowVersionReport(n); };
}

PortDialog::~PortDialog() = default;

void PortDialog::ShowModal()
{
    show();
    raise();
    activateWindow();
}

int PortDialog::SelectedPort() const
{
    return m_group->checkedId();
}

void PortDialog::SelectPort(int index)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // every entry is cleared and then restored. Any index that is not negative must be 0 or 1.
    if (index < 0) {
        m_group->setExclusive(false);
        for (QRadioButton *r : RadioEntry)
            r->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    RadioEntry[index]->setChecked(true);
}

void PortDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore. Only a show the
    // program asks for resets the texts and the port choice.
    if (!event->spontaneous())
        prepareForShow();
}

void PortDialog::prepareForShow()
{
    // 1.
    BitBtn_OK->setText(lang("BtnOK"));
    setWindowTitle(lang("FrmCaption"));
    RadioGroup->setTitle(lang("RadGrup"));
    RadioEntry[0]->setText(lang("RadGrupL1"));
    RadioEntry[1]->setText(lang("RadGrupL2"));
    // 2. A port named on the command line goes before the stored one.
    const QString given = CommandLinePortChoice();
    // Any name but "COM2", an empty one included, selects COM1; for example, a stored "COM3" shows
    // as COM1.
    const QString stored = given.isEmpty() ? m_app.data().ReadStoredPortName() : given;
    if (stored == QLatin1String("COM2")) {
        m_link->PortName = QStringLiteral("COM2");
        SelectPort(1);
    } else {
        m_link->PortName = QStringLiteral("COM1");
        SelectPort(0);
    }
    // 3.
    PortConfirmed = false;
    // Each show starts unconfirmed, with the host marked not ready, and the work folder becomes
    // the current directory as of this show.
    m_app.state().WorkFolder = QDir::currentPath();
    m_app.state().HostReady = false;
    // 4.
    setWindowTitle(lang("FrmCaption"));
    setWindowIcon(QIcon(DataRoot::path(QStringLiteral("SysIco.ico"))));
}

void PortDialog::connectToHost()
{
    HostLink &link = *m_link;
    // 1.
    HostAnswered = false;
    // A hello still pending from an earlier click is cancelled first, so only one attempt at a
    // time waits on the link.
    link.Cancel(m_helloOp);
    m_helloOp = 0;
    BitBtn_OK->setEnabled(false);
    SetBusyCursor(true);
    const int i = SelectedPort();
    // With no entry selected, the operator is told after a pause and can pick again; no port is
    // opened.
    if (i < 0) {
        // 2.
        Timing::pause(2000);
        dialogs().message(lang("MsgUsbChkErr"));
        SetBusyCursor(false);
        BitBtn_OK->setEnabled(true);
    } else {
        // 3.
        link.PortName = QStringLiteral("COM%1").arg(i + 1);
        if (link.RunModel == RunModelName::WorkModel)
            Timer->start();
        // TestModel opens no port. Only WorkModel starts the timeout Timer and sends the hello, so
        // any other model opens the port without sending a hello.
        if (link.RunModel != RunModelName::TestModel)
            link.OpenHostPort();
        Timing::pause(20);
        if (link.RunModel == RunModelName::WorkModel) {
            // RTS is raised before the hello request and lowered only after the 200 ms pause, on
            // every path through this branch.
            link.SetRts(true);
            Timing::pause(1);
            LinkRequest hello;
            hello.tag = Tag::StartSeleTestCom;
            hello.frames = {Cmd::Hello};
            hello.timeoutMs = HelloTimeoutMs;
            // The returned id is kept so that a later click or the timeout can cancel this
            // request.
            m_helloOp = link.Request(std::move(hello));
        }
        Timing::pause(200);
        link.SetRts(false);
    }
    // 4.
    if (link.RunModel == RunModelName::TestModel) {
        link.ClosePort();
        PortConfirmed = true;
        close();
        return;
    }
    // 5.
    PortConfirmed = true;
}

void PortDialog::StartSeleTestComReply(int length)
{
    const QByteArray &reply = m_link->ReplyBuffer();
    // 1.
    Timer->stop();
    SetBusyCursor(false);
    BitBtn_OK->setEnabled(true);
    // 2.
    if (length < 3 || length > 9) {
        dialogs().message(lang("MsgUartChkErr") + QStringLiteral(" Err_Start_UpDat_Length!"));
        close();
        return;
    }
    const quint8 b0 = quint8(reply.at(0));
    const quint8 b1 = quint8(reply.at(1));
    const quint8 b2 = quint8(reply.at(2));
    // 3.
    if ((b0 == 0xF0 && b1 == 0xF1) || (b0 == 0xF1 && b1 == 0xF2)) {
        if (b2 != 0xF2 && b2 != 0xF3 && b2 != 0xF5)
            dialogs().message(QStringLiteral("Hardware Version Error, ID 110912"));
        HostAnswered = true;
        m_app.state().HostReady = true;
        close();
        return;
    }
    // 4.
    dialogs().message(lang("MsgSoftVerErr"));
    // The three bytes appear in decimal; for example, F0 F0 F2 reads as "240.240.242".
    dialogs().message(QStringLiteral("  ErrorID: 00000800.%1.%2.%3    ").arg(b0).arg(b1).arg(b2));
    // HostAnswered stays false here, so in WorkModel the close that follows ends the program.
    close();
}

void PortDialog::onHelloTimeout()
{
    // 1.
    Timer->stop();
    // The pending request is cancelled and the port is closed, so the next click on OK starts over
    // with a fresh open and hello. The dialog itself stays open.
    m_link->Cancel(m_helloOp);
    m_link->ClosePort();
    SetBusyCursor(false);
    // 2.
    dialogs().message(lang("MsgPcModErr"));
    // 3.
    BitBtn_OK->setEnabled(true);
}

void PortDialog::reject()
{
    // Routing Escape through close() makes closeEvent, and with it FormClose, run just as for the
    // close box.
    close();
}

void PortDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    FormClose();
}

void PortDialog::FormClose()
{
    HostLink &link = *m_link;
    // 1.
    Timer->stop();
    // 2.
    const bool test = link.RunModel == RunModelName::TestModel;
    // The port name is stored afterwards in every model but TestModel, even when the program is
    // about to end.
    const bool work = link.RunModel == RunModelName::WorkModel;
    // For example, WorkModel with a confirmed port but no valid hello reply ends the program. Any
    // RunModel other than TestModel and WorkModel always ends it.
    if ((test && PortConfirmed) || (work && PortConfirmed && HostAnswered))
        m_app.splash().ShowModal();
    else
        m_app.EndProgram();
    // 3.
    if (!test)
        m_app.data().WriteStoredPortName(link.PortName);
    // 4.
    SetBusyCursor(false);
}

QString PortDialog::VersionReportText(const QByteArray &reply)
{
    // A byte that did not arrive is shown as missing, never as a leftover.
    const auto b = [&reply](int i) { return i < reply.size() ? QString::number(quint8(reply.at(i))) : QStringLiteral("--"); };
    const QString sep = QStringLiteral(". ");
    const QString blanks13(13, QLatin1Char(' '));
    // Four lines of four bytes each follow a first line holding ConsoleVersionText, which
    // ShowVersionReport replaces. For example, a 9-byte reply fills the main core and video lines,
    // gives the unit line one byte and "--" for its other three, and shows "--" throughout the hub
    // line.
    QString text = QString::fromLatin1(ConsoleVersionText) + QStringLiteral(" \n");
    text += QStringLiteral("Main Core: ") + b(0) + sep + b(1) + sep + b(2) + sep + b(3) + QStringLiteral(" \n");
    text += QStringLiteral("Video Controller: ") + b(4) + sep + b(5) + sep + b(6) + sep + b(7) + QStringLiteral(" \n");
    text += QStringLiteral("Unit Firmware: ") + b(8) + sep + b(9) + sep + b(10) + sep + b(11) + blanks13
            + QStringLiteral("\n");
    text += QStringLiteral("Hub Firmware: ") + b(12) + sep + b(13) + sep + b(14) + sep + b(15) + blanks13
            + QStringLiteral("\n");
    // Without the main core's version there is nothing to judge.
    if (reply.size() < 3)
        return text;
    const auto v = [&reply](int i) { return int(quint8(reply.at(i))); };
    const int v0 = v(0);
    const int v1 = v(1);
    const int v2 = v(2);
    // The notice appears for any major below 11, and for 11 when the second field is at most 9 and
    // the third at most 15. So 11.9.15 and 10.20.0 get it, while 11.10.0 and 11.8.16 do not,
    // because each later field is compared on its own.
    if (v0 < 11 || (v0 == 11 && v1 <= 9 && v2 <= 15))
        text += QStringLiteral("\nNotice: The hardware should be updated,ID>11.9.15, Err317.");
    return text;
}

void PortDialog::ShowVersionReport(int length)
{
    // A negative length gives an empty reply, so every byte shows as "--" and no notice is added.
    QString text = VersionReportText(m_link->ReplyBuffer().left(qMax(0, length)));
    // The first line is the caption of the main window's version label.
    const QString label = m_app.mainWindow().lineCheckPage().Label_Ver->text();
    // ConsoleVersionText is read as Latin-1, one character per byte, so its byte length equals the
    // number of characters to replace.
    text.replace(0, int(qstrlen(ConsoleVersionText)), label);
    dialogs().message(text);
}
