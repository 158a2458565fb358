/*
 * Owns every top-level window and the data module for the whole run, creating them in a fixed
 * order. It wires the link's reply handlers and the cross-window signals to the pages that use
 * them. start shows the login dialog, and EndProgram hides every window and ends the event loop.
 * The link belongs to the port dialog, so link() works only while that dialog exists.
 */
#include "app/Tessaro.h"

#include "app/LoginDialog.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "camera/CameraPage.h"
#include "control/SystemSetPage.h"
#include "control/SeatMapWindow.h"
#include "control/HubDialog.h"
#include "delegates/NameListWindow.h"
#include "link/HostLink.h"
#include "app/PortDialog.h"
#include "proceedings/FilePage.h"
#include "proceedings/VotePage.h"
#include "proceedings/LineCheckPage.h"
#include "proceedings/SignInPage.h"
#include "proceedings/ResultWindow.h"
#include "proceedings/ReportWindow.h"
#include "proceedings/DetailListWindow.h"
#include "screen/AudienceWindow.h"
#include "store/DataModule.h"
#include "store/IniFile.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

Tessaro::Tessaro()
{
    // The order of creation is the order the windows rely on.
    m_dataModule = std::make_unique<DataModule>();
    m_passWord = std::make_unique<LoginDialog>(*this);
    // PortDialog creates the HostLink, so every window created after it can reach link().
    m_selectSerial = std::make_unique<PortDialog>(*this);
    m_welcome = std::make_unique<SplashWindow>(*this);
    m_view = std::make_unique<AudienceWindow>(*this);
    m_report = std::make_unique<ReportWindow>();
    m_meetingPlace = std::make_unique<SeatMapWindow>(*this);
    // The system page opens the hub dialog and the seat map: both come first.
    m_advance = std::make_unique<HubDialog>(*this);
    m_vote = std::make_unique<MainWindow>(*this);
    // The result window is given the report window, which is therefore created earlier and
    // destroyed later.
    m_resultView = std::make_unique<ResultWindow>(*this, *m_report);
    m_viewGrid = std::make_unique<DetailListWindow>(*this);
    m_cellList = std::make_unique<NameListWindow>(*this);

    // Replies reach the pages that wait for them.
    HostLink &l = link();
    // Each handler looks its page up through the main window at call time and passes on the reply
    // length it gets from the link.
    l.handlers.lineCheck = [this](int n) { m_vote->lineCheckPage().LineCheckReply(n); };
    l.handlers.videoSet = [this](int n) { m_vote->cameraPage().VideoSetReply(n); };
    l.handlers.meetingPlace = [this](int n) { m_meetingPlace->MeetingPlaceReply(n); };
    l.handlers.checkSysSet = [this](int n) { m_vote->systemSetPage().CheckSysSetReply(n); };
    l.handlers.ballotResult = [this](int n) { m_vote->votePage().TallyReply(n); };
    l.handlers.signIn = [this](int n) { m_vote->signInPage().SignInReply(n); };

    // programEnding from the main window ends the program through EndProgram.
    QObject::connect(m_vote.get(), &MainWindow::programEnding, m_vote.get(), [this] { EndProgram(); });
    connectWindows();
}

void Tessaro::connectWindows()
{
    MainWindow &main = *m_vote;
    VotePage &ballot = main.votePage();
    FilePage &file = main.filePage();
    QObject::connect(&file, &FilePage::resultsWanted, m_resultView.get(), &ResultWindow::OpenFor);
    QObject::connect(&ballot, &VotePage::resultsWanted, m_resultView.get(), &ResultWindow::OpenFor);
    // The detail list's visibility follows the ballot page's request directly. Hiding the list
    // clears CheckBox_ViewList, so the box keeps matching the window.
    QObject::connect(&ballot, &VotePage::detailListWanted, m_viewGrid.get(), &QWidget::setVisible);
    QObject::connect(&ballot, &VotePage::voteDetailReady, m_viewGrid.get(), &DetailListWindow::ShowVoteDetail);
    QObject::connect(m_viewGrid.get(), &DetailListWindow::hidden, &ballot,
                     [&ballot] { ballot.CheckBox_ViewList->setChecked(false); });
    NameListWindow *names = m_cellList.get();
    // Both buttons open the same name list: the sign-in page passes false and the file page passes
    // true.
    QObject::connect(main.signInPage().Btn_CellList, &QPushButton::clicked, names, [names] { names->ShowList(false); });
    QObject::connect(file.Btn_CallSeleListFrm, &QPushButton::clicked, names, [names] { names->ShowList(true); });
}

Tessaro::~Tessaro()
{
    // Windows first, in the reverse order of creation: they reach the link and
    // the data module while they go.
    m_cellList.reset();
    m_viewGrid.reset();
    m_resultView.reset();
    m_vote.reset();
    m_advance.reset();
    m_meetingPlace.reset();
    m_report.reset();
    m_view.reset();
    m_welcome.reset();
    m_selectSerial.reset();
    m_passWord.reset();
    // The data module goes last, after every window that might reach it on its way out.
    m_dataModule.reset();
}

HostLink &Tessaro::link()
{
    // The link lives on the port dialog.
    return m_selectSerial->link();
}

QWidget *Tessaro::mainWidget()
{
    return m_vote.get();
}

void Tessaro::setMenuEnabled(bool on)
{
    // The main window is null while the windows before it are being constructed and after the
    // destructor resets it, hence the check.
    if (m_vote)
        m_vote->SetMenuEnabled(on);
}

void Tessaro::showPage(int index)
{
    if (m_vote)
        m_vote->ShowPage(index);
}

void Tessaro::start()
{
    // A missing language file is reported with the file name read from the settings, and start
    // goes on regardless.
    if (!LanguageFileFound()) {
        const QString name = ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"));
        dialogs().error(QStringLiteral("Language file not found: %1").arg(DataRoot::path(name)));
    }
    // The login dialog is the first window of the start-up sequence.
    m_passWord->show();
}

void Tessaro::EndProgram()
{
    // m_ended records that EndProgram has run.
    m_ended = true;
    // Hiding runs each ShownOnce window's hide handling, which drops its pictures and its native
    // window.
    for (QWidget *w : {static_cast<QWidget *>(m_passWord.get()), static_cast<QWidget *>(m_selectSerial.get()),
                       static_cast<QWidget *>(m_welcome.get()), static_cast<QWidget *>(m_view.get()),
                       static_cast<QWidget *>(m_report.get()), static_cast<QWidget *>(m_meetingPlace.get()),
                       static_cast<QWidget *>(m_vote.get()), static_cast<QWidget *>(m_resultView.get()),
                       static_cast<QWidget *>(m_viewGrid.get()), static_cast<QWidget *>(m_cellList.get()),
                       static_cast<QWidget *>(m_advance.get())})
        if (w)
            w->hide();
    // exit only asks the event loop to stop with code 0; the windows and this object stay alive
    // until their owner destroys them.
    QCoreApplication::exit(0);
}
