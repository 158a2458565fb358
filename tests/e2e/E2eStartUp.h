#pragma once

#include "E2eFixture.h"

#include "app/LoginDialog.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/PortDialog.h"
#include "proceedings/SignInPage.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Login with the empty first-start password, confirm COM1, click the splash
// away: the main window is up with the host answered. Call through QVERIFY's
// rules: a failure returns early.
inline void E2eStartUp(E2eFixture &f)
{
    QVERIFY(f.simReady());
    Tessaro &app = *f.app;
    app.start();
    auto *login = &app.login();
    QVERIFY(login->isVisible());
    auto *password = login->findChild<QLineEdit *>(QStringLiteral("Edit_PassWard"));
    QTest::keyClick(password, Qt::Key_Return);
    auto *port = &app.portDialog();
    QVERIFY(port->isVisible());
    QCOMPARE(port->SelectedPort(), 0);
    QTest::mouseClick(port->findChild<QPushButton *>(QStringLiteral("BitBtn_OK")), Qt::LeftButton);
    // The simulator answers; a busy machine must not turn that into a time-out.
    port->Timer->stop();
    QTRY_VERIFY2_WITH_TIMEOUT(app.state().HostReady, f.simLog().constData(), 30000);
    QVERIFY(!port->isVisible());
    SplashWindow &splash = app.splash();
    QVERIFY(splash.isVisible());
    QTest::mouseClick(splash.findChild<QLabel *>(QStringLiteral("Image")), Qt::LeftButton);
    QVERIFY(app.mainWindow().isVisible());
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

// A sign-in run through its page: opened, units 1..units press their key, closed.
inline void E2eSignIn(E2eFixture &f, int units)
{
    MainWindow &vote = f.app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_Sign"))->trigger();
    SignInPage &page = vote.signInPage();
    QTest::mouseClick(page.Btn_SignInStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.simLog().contains("sign-in start"), 30000);
    f.sim(QStringLiteral("signin 1-%1").arg(units).toLatin1());
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(f.app->state().SignInDone, f.simLog().right(2000).constData(), 30000);
}
