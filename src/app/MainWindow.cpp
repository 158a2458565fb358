/*
 * Builds the main window: a tab widget holding eight pages in kPages order, a menu bar with one
 * action per page, and a strip covering the tab headers so that pages change only through
 * ShowPage. Only the current page and its tab are kept enabled; each page change re-applies this,
 * unticks the sign-in output boxes and sends a unit reset if unit mode was on. Each
 * non-spontaneous show runs prepareForShow, which resets counters and working state from the
 * settings file and applies the language texts last. Closing goes through FormCloseQuery, which
 * saves three settings, may refuse, and otherwise shuts down the host link before emitting
 * programEnding.
 */
#include "app/MainWindow.h"

#include "app/AboutPage.h"
#include "app/Tessaro.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "camera/CameraPage.h"
#include "control/SystemSetPage.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "proceedings/AutoRefresh.h"
#include "proceedings/FilePage.h"
#include "proceedings/LineCheckPage.h"
#include "proceedings/SignInPage.h"
#include "proceedings/VotePage.h"
#include "screen/ScreenPage.h"
#include "screen/AudienceWindow.h"
#include "app/ApplyLanguage.h"
#include "store/DataModule.h"
#include "store/IniFile.h"
#include "store/SettingRanges.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QIcon>
#include <QLocale>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
struct PageRow
{
    // Object name given to the page widget.
    const char *page;
    // Initial tab caption; the tabs stay hidden under the face strip.
    const char *tab;
    // Object name of the menu action that opens the page.
    const char *menu;
    // UTF-8 menu caption used until ApplyLanguage replaces it.
    const char *menuCaption;
};

// Index order is the page order every other part of the program relies on.
const PageRow kPages[] = {
    {"TabSheet_LineChk", "LineChk", "Menu_LineCheck", "线路检查"},
    {"TabSheet_SignIn", "SignIn", "Menu_Sign", "   代表签到  "},
    {"TabSheet_File", "FilleList", "Menu_File", " 提案清单 "},
    {"TabSheet_Vote", "Vote", "Menu_Vote", "表决选举"},
    {"TabSheet_SystemSet", "System", "Menu_Set", "会议控制"},
    {"TabSheet_Camera", "Camera", "Menu_Video", "视像控制"},
    {"TabSheet_SlaveScreen", "SlaveScreen", "Menu_Screen", "副屏相关"},
    {"TabSheet_About", "About", "Menu_About", "关于"},
};

QString settings(const char *key)
{
    // Every key read here lives in the SysSet section of the settings file.
    return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
}
} // namespace

MainWindow::MainWindow(Tessaro &app)
    : m_app(app)
{
    setObjectName(QStringLiteral("FormVote"));
    resize(1024, 740);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    m_pageControl = new QTabWidget(central);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(m_pageControl);
    setCentralWidget(central);

    // Ticks once a second to refresh the clock text on the ballot page.
    Timer_NowTime = Timing::namedTimer(this, "Timer_NowTime", 1000);
    Timer_NowTime->start();

    // Each page gets the program's services and the pages before it that it uses.
    m_autoRefresh = new AutoRefresh(app, this);
    m_lineCheck = new LineCheckPage(app, this);
    m_signIn = new SignInPage(app, *m_autoRefresh, this);
    m_file = new FilePage(app, *m_signIn, this);
    m_votePage = new VotePage(app, *m_lineCheck, *m_signIn, *m_file, *m_autoRefresh, this);
    m_systemSet = new SystemSetPage(app, app.hubDialog(), app.seatMap(), this);
    m_camera = new CameraPage(app, this);
    m_screen = new ScreenPage(app, this);
    m_about = new AboutPage(*this);
    connectPages();
    QWidget *pages[] = {m_lineCheck, m_signIn, m_file, m_votePage, m_systemSet, m_camera, m_screen, m_about};

    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("suiMainMenu"));
    setMenuBar(menuBar);
    // The count 8 matches both kPages and the pages array; each lambda captures its own index, so
    // menu entry i always opens tab i.
    for (int i = 0; i < 8; ++i) {
        pages[i]->setObjectName(QString::fromLatin1(kPages[i].page));
        m_pageControl->addTab(pages[i], QString::fromLatin1(kPages[i].tab));
        auto *action = menuBar->addAction(QString::fromUtf8(kPages[i].menuCaption));
        action->setObjectName(QString::fromLatin1(kPages[i].menu));
        connect(action, &QAction::triggered, this, [this, i] { ShowPage(i); });
        m_menu.append(action);
    }
    // The ballot page is reached only from the proposal list.
    m_menu[3]->setVisible(false);

    // A strip in the window's colour over the tab headers: pages change only
    // through the menu and the program.
    m_panelFace = new QWidget(central);
    // Created after the tab widget and raised in layFaceStrip, so it lies above the tab row.
    m_panelFace->setObjectName(QStringLiteral("Panel_Face"));
    m_panelFace->setAutoFillBackground(true);

    connect(Timer_NowTime, &QTimer::timeout, this, &MainWindow::onClockTick);

    connect(m_pageControl, &QTabWidget::currentChanged, this, &MainWindow::onPageChanged);

    auto *altX = new QShortcut(QKeySequence(QStringLiteral("Alt+X")), this);
    altX->setObjectName(QStringLiteral("Shortcut_AltX"));
    connect(altX, &QShortcut::activated, this, &MainWindow::RequestClose);

    // Keeps the tab bar from taking keyboard focus; its tabs can only be reached through the menu.
    m_pageControl->tabBar()->setFocusPolicy(Qt::NoFocus);
    // At construction this leaves only page 0 enabled.
    enableOnlyActivePage();
}

MainWindow::~MainWindow() = default;

SharedState &MainWindow::state()
{
    return m_app.state();
}

void MainWindow::connectPages()
{
    connect(m_lineCheck, &LineCheckPage::closeRequested, this, &MainWindow::RequestClose);
    connect(m_systemSet, &SystemSetPage::closeRequested, this, &MainWindow::RequestClose);
    connect(m_camera, &CameraPage::closeRequested, this, &MainWindow::RequestClose);
    // A unit reset starts line check and sign-in again.
    connect(m_systemSet, &SystemSetPage::unitResetStarted, this, [this] {
        m_lineCheck->Btn_RstCell->setEnabled(false);
        m_lineCheck->BitBtn_LineChk->setEnabled(true);
        m_signIn->Btn_SignInStop->setEnabled(false);
        m_signIn->Btn_SignInStart->setEnabled(true);
    });
    connect(m_systemSet, &SystemSetPage::unitResetFinished, this,
            [this] { m_lineCheck->Btn_RstCell->setEnabled(true); });
    connect(m_file, &FilePage::proposalFontLoaded, m_screen, &ScreenPage::ShowProposalFont);
    AudienceWindow &audience = m_app.audience();
    // The lambda holds a reference to the audience window, which must outlive this connection.
    connect(m_file->RichEdit_FileName, &QTextEdit::textChanged, this,
            [this, &audience] { audience.SetProposalTitle(m_file->RichEdit_FileName->toPlainText()); });
}

void MainWindow::ShowMainWindow()
{
    // Without a window manager "maximised" alone means nothing: take the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void MainWindow::SetMenuEnabled(bool on)
{
    // Includes the hidden ballot entry, whose enabled state changes with the others.
    for (QAction *a : std::as_const(m_menu))
        a->setEnabled(on);
}

void MainWindow::ShowPage(int index)
{
    // QTabWidget emits currentChanged only when the index actually changes, so choosing the
    // current page does not run onPageChanged.
    m_pageControl->setCurrentIndex(index);
}

void MainWindow::layFaceStrip(int height)
{
    QPalette pal = m_panelFace->palette();
    pal.setColor(QPalette::Window, QColor(231, 231, 231));
    m_panelFace->setPalette(pal);
    // The strip must hide the whole tab row; the old skin's tabs were lower.
    const int h = qMax(height, m_pageControl->tabBar()->sizeHint().height() + 2);
    const QRect pc = m_pageControl->geometry();
    // Inset by 2 pixels on each side so the tab widget's frame edges stay visible.
    m_panelFace->setGeometry(pc.left() + 2, pc.top(), pc.width() - 4, h);
    m_panelFace->raise();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        prepareForShow();
}

void MainWindow::prepareForShow()
{
    SharedState &st = state();
    // 1. Face colour and the strip over the tab headers.
    m_votePage->ZeroBallotCounts();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(231, 231, 231));
    setPalette(pal);
    layFaceStrip(12);

    // 2. Empty line-check and sign-in grids.
    m_lineCheck->ResetGrid();
    m_signIn->ResetGrid();

    // 3. Counters; the first value that is not a whole number ends the step.
    {
        int v = 0;
        // Nested so that a failed parse leaves this and the later counters at their previous
        // values; for example, if SysMuch parses but MustCome does not, only UnitCount changes.
        if (SettingRanges::TryToInt(QStringLiteral("SysMuch"), settings("SysMuch"), &v)) {
            st.UnitCount = quint16(v);
            if (SettingRanges::TryToInt(QStringLiteral("MustCome"), settings("MustCome"), &v)) {
                st.ExpectedCount = quint16(v);
                if (SettingRanges::TryToInt(QStringLiteral("HadCome"), settings("HadCome"), &v))
                    st.SignedInCount = quint16(v);
            }
        }
    }

    // 4. Working state back to its start values.
    st.SignInDone = false;
    // These flags are restored on every show, not only the first one.
    st.AutoRefreshSignIn = false;
    st.AbsentCount = 0;
    st.SystemTabShown = false;
    m_votePage->ResetBallotState();
    m_app.audience().ViewOpen = false;

    // 5.
    ShowPage(0);

    // 6. Secondary-screen style.
    m_screen->ApplyStoredScreenStyle();

    // 7. Ballot options.
    m_votePage->LoadBallotOptions();

    // 8.
    const QString caption = ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("FormMain"));
    // The caption is read on every show, so a changed language file takes effect the next time the
    // window appears.
    setWindowTitle(caption);
    setWindowIcon(QIcon(DataRoot::path(QStringLiteral("SysIco.ico"))));

    // 9.
    ApplyLanguage(*this);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Every resize lays the strip again because the tab widget's geometry has changed.
    layFaceStrip(18);
}

void MainWindow::enableOnlyActivePage()
{
    // Disabled tabs also keep Ctrl+Tab from changing the page behind the menu.
    const int current = m_pageControl->currentIndex();
    for (int i = 0; i < m_pageControl->count(); ++i) {
        // The tab and its page widget are disabled together; enabling only one of them would leave
        // the other usable.
        m_pageControl->setTabEnabled(i, i == current);
        m_pageControl->widget(i)->setEnabled(i == current);
    }
}

void MainWindow::onPageChanged()
{
    enableOnlyActivePage();
    m_signIn->UntickOutputBoxes();
    SharedState &st = state();
    if (st.UnitModeActive) {
        // Cleared before sending, so a second page change does not send the reset again.
        st.UnitModeActive = false;
        m_app.link().SendCommand(Cmd::UnitReset);
    }
    // Changing the page can change the tab bar's hint, so the strip is measured again.
    layFaceStrip(18);
}

void MainWindow::onClockTick()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    // The text is the short-format system date followed by the long-format time, shown on the
    // ballot page.
    m_votePage->SetClockText(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                             + locale.toString(now.time(), QLocale::LongFormat));
}

void MainWindow::RequestClose()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // After FormCloseQuery has returned true once, m_closing lets any further close through
    // without asking again.
    if (m_closing || FormCloseQuery()) {
        event->accept();
        return;
    }
    event->ignore();
}

bool MainWindow::FormCloseQuery()
{
    SharedState &st = state();
    // 1. Saved whatever the answer.
    const QString section = QStringLiteral("SysSet");
    // The three settings are written before any check, so they are saved even when the close is
    // refused.
    bool saved = WriteIniText(Files::Settings, section, QStringLiteral("VotePass"), m_votePage->Edit_Pass->text().trimmed());
    // The write is placed before the && so it always runs; one failed write does not skip the
    // later ones.
    saved = m_signIn->SaveOptionsAtClose() && saved;
    saved = WriteIniText(Files::Settings, section, QStringLiteral("VoteComboBoxLimiTimeIndex"),
                         QString::number(m_votePage->ComboBox_LimiTime->currentIndex()))
            && saved;
    // Settings lost in silence would come back changed at the next start.
    if (!saved)
        dialogs().error(QStringLiteral("Cannot write %1").arg(DataRoot::path(Files::Settings)));

    // 2.
    if (st.VotingActive == 1 || st.VotingActive == 2) {
        dialogs().message(ReadLangText(QStringLiteral("PageVote"), QStringLiteral("MsgVotingCantExit")));
        // A running vote or election (VotingActive 1 or 2) blocks the exit.
        return false;
    }

    // 3.
    if (!dialogs().question(QStringLiteral(" Message "),
                            ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgDoYouExit"))))
        return false;
    // Nothing waited for any more: the resets go before the port closes.
    m_app.link().CancelAll();
    // The reset is sent twice, 100 ms apart, and the flag is cleared first so a later page change
    // does not repeat it.
    if (st.UnitModeActive) {
        st.UnitModeActive = false;
        m_app.link().SendCommand(Cmd::UnitReset);
        Timing::pause(100);
        m_app.link().SendCommand(Cmd::UnitReset);
    }
    // The port closes only after the resets have been sent.
    m_app.link().ClosePort();
    m_app.data().voteFile().close();
    m_closing = true;
    // Emitted after m_closing is set, so a close triggered by a receiver of this signal goes
    // through without asking again.
    Q_EMIT programEnding();
    return true;
}
