#pragma once

#include "Bytes.h"
#include "PtyPair.h"
#include "ScriptedDialogs.h"
#include "TestData.h"
#include "WaitUntil.h"

#include "base/SharedState.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "link/SerialLink.h"
#include "screen/AudienceWindow.h"
#include "services/PageServices.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// One page or window on its own: the test plays the rest of the program
// through the page's services. A real host link on a pseudo-terminal, a fresh
// copy of the shipped data folder, scripted dialogs and the audience window;
// no main window and no other page. The clock runs four times faster.
class PageHarness final : public PageServices
{
public:
    ScriptedDialogs dialogs;
    TestData folder;
    PtyPair host;
    SharedState runState;
    // Stands in for the main window: parent of the page, centre of its dialogs.
    QWidget window;
    // What the page asked of the main window.
    bool menuEnabled = true;
    int shownPage = -1;

    explicit PageHarness(double timeScale = 0.25)
    {
        Timing::setScale(timeScale);
        WriteIniText(Files::Settings, QStringLiteral("PortMap"), QStringLiteral("COM1"), host.slavePath());
        m_data = std::make_unique<DataModule>();
        m_link = std::make_unique<HostLink>(runState);
        m_audience = std::make_unique<AudienceWindow>(*this);
    }
    ~PageHarness() override
    {
        m_audience.reset();
        m_link.reset();
        m_data.reset();
        Timing::setScale(1.0);
    }
    Q_DISABLE_COPY_MOVE(PageHarness)

    HostLink &link() override { return *m_link; }
    DataModule &data() override { return *m_data; }
    SharedState &state() override { return runState; }
    AudienceWindow &audience() override { return *m_audience; }
    QWidget *mainWidget() override { return &window; }
    void setMenuEnabled(bool on) override { menuEnabled = on; }
    void showPage(int index) override { shownPage = index; }

    // As after an accepted hello: working with the host, port open.
    void connectHost()
    {
        m_link->RunModel = RunModelName::WorkModel;
        m_link->PortName = QStringLiteral("COM1");
        QVERIFY(m_link->OpenHostPort());
        runState.HostReady = true;
    }

    // The host answers; returns once the link has handled its chunks.
    void hostSends(const QByteArray &bytes, int chunks = 1)
    {
        QSignalSpy spy(&m_link->serial(), &SerialLink::chunkReceived);
        host.write(bytes);
        QVERIFY(WaitUntil([&spy, chunks] { return spy.count() >= chunks; }, 30000));
    }

    QByteArray hostReads(int ms = 150) const { return host.readFor(ms); }

private:
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<HostLink> m_link;
    std::unique_ptr<AudienceWindow> m_audience;
};
