#pragma once

#include "base/SharedState.h"
#include "services/PageServices.h"

#include <QtGlobal>
#include <memory>

class DataModule;
class LoginDialog;
class PortDialog;
class SplashWindow;
class AudienceWindow;
class ReportWindow;
class SeatMapWindow;
class MainWindow;
class ResultWindow;
class DetailListWindow;
class NameListWindow;
class HubDialog;
class HostLink;

// The program: the data module and the eleven windows, created once in a
// fixed order and living until the end. Closing a window only hides it.
// Windows and pages get it as their services; what crosses from one window
// to another is connected here.
class Tessaro final : public PageServices
{
    Q_DISABLE_COPY_MOVE(Tessaro)
public:
    Tessaro();
    ~Tessaro() override;

    // The services every page and window is given.
    HostLink &link() override;
    DataModule &data() override { return *m_dataModule; }
    SharedState &state() override { return m_state; }
    AudienceWindow &audience() override { return *m_view; }
    QWidget *mainWidget() override;
    void setMenuEnabled(bool on) override;
    void showPage(int index) override;

    LoginDialog &login() const { return *m_passWord; }
    PortDialog &portDialog() const { return *m_selectSerial; }
    SplashWindow &splash() const { return *m_welcome; }
    ReportWindow &report() const { return *m_report; }
    SeatMapWindow &seatMap() const { return *m_meetingPlace; }
    MainWindow &mainWindow() const { return *m_vote; }
    // False while the windows made before the main window are being built.
    bool hasMainWindow() const { return m_vote != nullptr; }
    ResultWindow &results() const { return *m_resultView; }
    DetailListWindow &detailList() const { return *m_viewGrid; }
    NameListWindow &nameList() const { return *m_cellList; }
    HubDialog &hubDialog() const { return *m_advance; }

    // Shows the first window (the login).
    void start();

    // Ends the program: every window hidden, the event loop told to stop.
    void EndProgram();
    bool ended() const { return m_ended; }

private:
    // What one window asks of another.
    void connectWindows();

    SharedState m_state;
    bool m_ended = false;
    std::unique_ptr<DataModule> m_dataModule;
    std::unique_ptr<LoginDialog> m_passWord;
    std::unique_ptr<PortDialog> m_selectSerial;
    std::unique_ptr<SplashWindow> m_welcome;
    std::unique_ptr<AudienceWindow> m_view;
    std::unique_ptr<ReportWindow> m_report;
    std::unique_ptr<SeatMapWindow> m_meetingPlace;
    std::unique_ptr<MainWindow> m_vote;
    std::unique_ptr<ResultWindow> m_resultView;
    std::unique_ptr<DetailListWindow> m_viewGrid;
    std::unique_ptr<NameListWindow> m_cellList;
    std::unique_ptr<HubDialog> m_advance;
};
