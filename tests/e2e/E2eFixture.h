#pragma once

#include "ScriptedDialogs.h"
#include "TestData.h"

#include "app/Tessaro.h"
#include "base/Timing.h"
#include "store/IniFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The whole program against the host simulator on a pseudo-terminal: COM1 of
// a fresh data folder is the simulator's link, the dialogs are scripted, and
// the simulator takes commands on its standard input (`sim("offline 3")`).
class E2eFixture
{
public:
    explicit E2eFixture(const QStringList &simArgs = {}, double timeScale = 0.25)
    {
        Timing::setScale(timeScale);
        const QString link = m_dir.filePath(QStringLiteral("ttyHOST"));
        m_sim.setProgram(TestData::binaryDir() + QStringLiteral("/tools/hostsim/tessaro-hostsim"));
        m_sim.setArguments(QStringList{QStringLiteral("--link"), link, QStringLiteral("--log"),
                                       m_dir.filePath(QStringLiteral("hostsim.log"))}
                           + simArgs);
        m_sim.start();
        if (!m_sim.waitForStarted(5000) || !m_sim.waitForReadyRead(5000))
            qWarning("host simulator did not start");
        m_simReady = m_sim.readLine().startsWith("PTY ");
        WriteIniText(Files::Settings, QStringLiteral("PortMap"), QStringLiteral("COM1"), link);
        app = std::make_unique<Tessaro>();
    }

    ~E2eFixture()
    {
        app.reset();
        m_sim.write("quit\n");
        if (!m_sim.waitForFinished(2000)) {
            m_sim.kill();
            m_sim.waitForFinished(2000);
        }
        Timing::setScale(1.0);
    }

    bool simReady() const { return m_simReady; }

    // One command line to the simulator.
    void sim(const QByteArray &command)
    {
        m_sim.write(command + '\n');
        m_sim.waitForBytesWritten(1000);
        QTest::qWait(50);
    }

    // The simulator's log so far, for failure messages.
    QByteArray simLog() const
    {
        QFile log(m_dir.filePath(QStringLiteral("hostsim.log")));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    ScriptedDialogs dialogs;
    TestData data;
    std::unique_ptr<Tessaro> app;

private:
    QTemporaryDir m_dir;
    QProcess m_sim;
    bool m_simReady = false;
};
