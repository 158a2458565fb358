#pragma once

#include "ScriptedDialogs.h"
#include "TestData.h"

#include "app/Tessaro.h"
#include "base/Timing.h"
#include "store/IniFile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The whole program against the host simulator on a pseudo-terminal (or, as
// a serial device server, on a TCP port of 127.0.0.1): COM1 of a fresh data
// folder is the simulator's line, the dialogs are scripted, and the simulator
// takes commands on its standard input (`sim("offline 3")`).
class E2eFixture
{
public:
    enum class Line { Pty, Tcp };

    explicit E2eFixture(const QStringList &simArgs = {}, double timeScale = 0.25, Line line = Line::Pty)
    {
        Timing::setScale(timeScale);
        const QString link = m_dir.filePath(QStringLiteral("ttyHOST"));
        const QStringList lineArgs = line == Line::Tcp ? QStringList{QStringLiteral("--tcp"), QStringLiteral("0")}
                                                       : QStringList{QStringLiteral("--link"), link};
        m_sim.setProgram(TestData::binaryDir() + QStringLiteral("/tools/hostsim/tessaro-hostsim"));
        m_sim.setArguments(lineArgs + QStringList{QStringLiteral("--log"), m_dir.filePath(QStringLiteral("hostsim.log"))}
                           + simArgs);
        m_sim.start();
        if (!m_sim.waitForStarted(30000) || !m_sim.waitForReadyRead(30000))
            qWarning("host simulator did not start");
        const QByteArray first = m_sim.readLine().trimmed();
        if (line == Line::Tcp) {
            m_simReady = first.startsWith("TCP tcp://127.0.0.1:");
            m_address = QString::fromLatin1(first.mid(4));
        } else {
            m_simReady = first.startsWith("PTY ");
            m_address = link;
        }
        WriteIniText(Files::Settings, QStringLiteral("PortMap"), QStringLiteral("COM1"), m_address);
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
    // What COM1 stands for: the link path or "tcp://127.0.0.1:PORT".
    QString address() const { return m_address; }

    // One command line to the simulator; returns once the simulator has run
    // it (its log shows it), however busy the machine. A line behind a
    // "waitfor" runs when that state has come.
    void sim(const QByteArray &command)
    {
        const qsizetype before = simLog().count("cmd: ");
        m_sim.write(command + '\n');
        m_sim.waitForBytesWritten(10000);
        QElapsedTimer clock;
        clock.start();
        while (simLog().count("cmd: ") <= before && clock.elapsed() < 30000)
            QTest::qWait(10);
    }

    // The simulator's own account of its model (its `show` command).
    QString simShow()
    {
        m_sim.readAllStandardOutput();
        m_sim.write("show\n");
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains("replies:") && clock.elapsed() < 3000) {
            m_sim.waitForReadyRead(100);
            out += m_sim.readAllStandardOutput();
        }
        return QString::fromLocal8Bit(out);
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
    QString m_address;
    bool m_simReady = false;
};
