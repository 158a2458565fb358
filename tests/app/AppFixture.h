#pragma once

#include "Bytes.h"
#include "PtyPair.h"
#include "ScriptedDialogs.h"
#include "TestData.h"
#include "WaitUntil.h"

#include "app/Tessaro.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "store/IniFile.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// The whole program against a pseudo-terminal playing the host: a fresh copy
// of the shipped data folder whose COM1 is the pty, scripted dialogs, and the
// program's windows. The clock runs four times faster: host time-outs must
// stay above the real 80 ms chunk gap.
struct AppFixture
{
    ScriptedDialogs dialogs;
    TestData data;
    PtyPair host;
    std::unique_ptr<Tessaro> app;

    explicit AppFixture(double timeScale = 0.25)
    {
        Timing::setScale(timeScale);
        WriteIniText(Files::Settings, QStringLiteral("PortMap"), QStringLiteral("COM1"), host.slavePath());
        // Never a real serial device of the machine running the tests.
        WriteIniText(Files::Settings, QStringLiteral("PortMap"), QStringLiteral("COM2"),
                     data.file(QStringLiteral("no-such-device")));
        app = std::make_unique<Tessaro>();
    }
    ~AppFixture()
    {
        app.reset();
        Timing::setScale(1.0);
    }

    HostLink &link() const { return app->link(); }

    // As after an accepted hello: working with the host, port open.
    void connectHost() const
    {
        link().RunModel = RunModelName::WorkModel;
        link().PortName = QStringLiteral("COM1");
        QVERIFY(link().OpenHostPort());
        app->state().HostReady = true;
    }

    // The host answers; returns once the link has handled its chunks (after
    // the 80 ms gap), however busy the machine.
    void hostSends(const QByteArray &bytes, int chunks = 1) const
    {
        QSignalSpy spy(&link().serial(), &SerialLink::chunkReceived);
        host.write(bytes);
        QVERIFY(WaitUntil([&spy, chunks] { return spy.count() >= chunks; }, 30000));
    }

    // What the program wrote to the host within the time.
    QByteArray hostReads(int ms = 150) const { return host.readFor(ms); }
};

// Expected texts written in tables before the data folder exists: "@Section/Key"
// stands for that language text, anything else for itself.
inline QStringList Texts(const QStringList &wanted)
{
    QStringList out;
    for (const QString &s : wanted) {
        if (s.startsWith(QLatin1Char('@'))) {
            const QStringList parts = s.mid(1).split(QLatin1Char('/'));
            const int tail = int(parts.value(1).indexOf(QLatin1Char('+')));
            const QString key = tail < 0 ? parts.value(1) : parts.value(1).left(tail);
            const QString rest = tail < 0 ? QString() : parts.value(1).mid(tail + 1);
            out.append(ReadLangText(parts.value(0), key) + rest);
        } else {
            out.append(s);
        }
    }
    return out;
}

