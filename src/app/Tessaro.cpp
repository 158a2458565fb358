#include "app/Tessaro.h"

#include "app/TFormPassWord.h"
#include "app/TFormVote.h"
#include "app/TFormWelcom.h"
#include "camera/CameraPage.h"
#include "control/SystemSetPage.h"
#include "control/TFrm_MeetingPlace.h"
#include "control/TFrm_advance.h"
#include "delegates/TFrm_CellList.h"
#include "link/HostLink.h"
#include "app/TFormSelectSerial.h"
#include "proceedings/VotePage.h"
#include "proceedings/LineCheckPage.h"
#include "proceedings/SignInPage.h"
#include "proceedings/TFormResultView.h"
#include "proceedings/TFrm_Report.h"
#include "proceedings/TFrm_ViewGrid.h"
#include "screen/TFrm_View.h"
#include "store/DataModule.h"
#include "store/IniFile.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"

#include <QCoreApplication>

Tessaro::Tessaro()
{
    // The order of creation is the order the windows rely on.
    m_dataModule = std::make_unique<TFormDataModule>();
    m_passWord = std::make_unique<TFormPassWord>(*this);
    m_selectSerial = std::make_unique<TFormSelectSerial>(*this);
    m_welcome = std::make_unique<TFormWelcom>(*this);
    m_view = std::make_unique<TFrm_View>(*this);
    m_report = std::make_unique<TFrm_Report>(*this);
    m_meetingPlace = std::make_unique<TFrm_MeetingPlace>(*this);
    m_vote = std::make_unique<TFormVote>(*this);
    m_resultView = std::make_unique<TFormResultView>(*this);
    m_viewGrid = std::make_unique<TFrm_ViewGrid>(*this);
    m_cellList = std::make_unique<TFrm_CellList>(*this);
    m_advance = std::make_unique<TFrm_advance>(*this);

    // Replies reach the pages that wait for them.
    HostLink &l = link();
    l.handlers.lineCheck = [this](int n) { m_vote->lineCheckPage().LineCheckReply(n); };
    l.handlers.videoSet = [this](int n) { m_vote->cameraPage().VideoSetReply(n); };
    l.handlers.meetingPlace = [this](int n) { m_meetingPlace->MeetingPlaceReply(n); };
    l.handlers.checkSysSet = [this](int n) { m_vote->systemSetPage().CheckSysSetReply(n); };
    l.handlers.ballotResult = [this](int n) { m_vote->votePage().TallyReply(n); };
    l.handlers.signIn = [this](int n) { m_vote->signInPage().SignInReply(n); };

    QObject::connect(m_vote.get(), &TFormVote::programEnding, m_vote.get(), [this] { EndProgram(); });
}

Tessaro::~Tessaro()
{
    // Windows first: they reach the link and the data module while they go.
    m_advance.reset();
    m_cellList.reset();
    m_viewGrid.reset();
    m_resultView.reset();
    m_vote.reset();
    m_meetingPlace.reset();
    m_report.reset();
    m_view.reset();
    m_welcome.reset();
    m_selectSerial.reset();
    m_passWord.reset();
    m_dataModule.reset();
}

HostLink &Tessaro::link() const
{
    return m_selectSerial->link();
}

void Tessaro::start()
{
    if (!LanguageFileFound()) {
        const QString name = ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"));
        dialogs().error(QStringLiteral("Language file not found: %1").arg(DataRoot::path(name)));
    }
    m_passWord->show();
}

void Tessaro::EndProgram()
{
    m_ended = true;
    for (QWidget *w : {static_cast<QWidget *>(m_passWord.get()), static_cast<QWidget *>(m_selectSerial.get()),
                       static_cast<QWidget *>(m_welcome.get()), static_cast<QWidget *>(m_view.get()),
                       static_cast<QWidget *>(m_report.get()), static_cast<QWidget *>(m_meetingPlace.get()),
                       static_cast<QWidget *>(m_vote.get()), static_cast<QWidget *>(m_resultView.get()),
                       static_cast<QWidget *>(m_viewGrid.get()), static_cast<QWidget *>(m_cellList.get()),
                       static_cast<QWidget *>(m_advance.get())})
        if (w)
            w->hide();
    QCoreApplication::exit(0);
}
