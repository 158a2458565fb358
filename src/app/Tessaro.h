#pragma once

#include "base/SharedState.h"

#include <QtGlobal>
#include <memory>

class TFormDataModule;
class TFormPassWord;
class TFormSelectSerial;
class TFormWelcom;
class TFrm_View;
class TFrm_Report;
class TFrm_MeetingPlace;
class TFormVote;
class TFormResultView;
class TFrm_ViewGrid;
class TFrm_CellList;
class TFrm_advance;
class HostLink;

// The program: the data module and the eleven windows, created once in a
// fixed order and living until the end. Closing a window only hides it.
// Every window and page reaches the others and the shared state through here.
class Tessaro final
{
    Q_DISABLE_COPY_MOVE(Tessaro)
public:
    Tessaro();
    ~Tessaro();

    // The state the pages share; the main window exposes it as its own.
    SharedState state;

    TFormDataModule &dataModule() const { return *m_dataModule; }
    TFormPassWord &passWord() const { return *m_passWord; }
    TFormSelectSerial &selectSerial() const { return *m_selectSerial; }
    TFormWelcom &welcome() const { return *m_welcome; }
    TFrm_View &view() const { return *m_view; }
    TFrm_Report &report() const { return *m_report; }
    TFrm_MeetingPlace &meetingPlace() const { return *m_meetingPlace; }
    TFormVote &vote() const { return *m_vote; }
    // False while the windows made before the main window are being built.
    bool hasVote() const { return m_vote != nullptr; }
    TFormResultView &resultView() const { return *m_resultView; }
    TFrm_ViewGrid &viewGrid() const { return *m_viewGrid; }
    TFrm_CellList &cellList() const { return *m_cellList; }
    TFrm_advance &advance() const { return *m_advance; }

    // The link lives on the port dialog; a shortcut for every page.
    HostLink &link() const;

    // Shows the first window (the login).
    void start();

    // Ends the program: every window hidden, the event loop told to stop.
    void EndProgram();
    bool ended() const { return m_ended; }

private:
    bool m_ended = false;
    std::unique_ptr<TFormDataModule> m_dataModule;
    std::unique_ptr<TFormPassWord> m_passWord;
    std::unique_ptr<TFormSelectSerial> m_selectSerial;
    std::unique_ptr<TFormWelcom> m_welcome;
    std::unique_ptr<TFrm_View> m_view;
    std::unique_ptr<TFrm_Report> m_report;
    std::unique_ptr<TFrm_MeetingPlace> m_meetingPlace;
    std::unique_ptr<TFormVote> m_vote;
    std::unique_ptr<TFormResultView> m_resultView;
    std::unique_ptr<TFrm_ViewGrid> m_viewGrid;
    std::unique_ptr<TFrm_CellList> m_cellList;
    std::unique_ptr<TFrm_advance> m_advance;
};
