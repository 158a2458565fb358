#include "AppFixture.h"

#include "app/MainWindow.h"
#include "screen/ScreenPage.h"
#include "screen/AudienceWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <csignal>
#include <sys/prctl.h>

// Displays plugged in and pulled while the program runs. The offscreen
// platform cannot add screens at run time, so this program runs the real
// window on its own X server, whose displays are RandR monitors: the left
// half of a 2048x768 framebuffer is the operator's display, and a monitor
// laid over the right half is the projector coming and going.
namespace {

constexpr int kProcessMs = 10000;

// xrandr against the test's server; the error text, empty on success.
QString xrandr(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xrandr"), args);
    if (!p.waitForStarted(kProcessMs))
        return QStringLiteral("xrandr did not start: ") + p.errorString();
    if (!p.waitForFinished(kProcessMs)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("xrandr did not finish");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("xrandr %1 failed: %2")
            .arg(args.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    return QString();
}

// The test's own Xvfb, started before the application so that the xcb
// platform connects to it. It dies with the test even when the test is
// killed or crashes.
class XServer
{
    Q_DISABLE_COPY_MOVE(XServer)
public:
    XServer() { m_problem = start(); }
    ~XServer()
    {
        if (m_x.state() == QProcess::NotRunning)
            return;
        m_x.terminate();
        if (!m_x.waitForFinished(kProcessMs)) {
            m_x.kill();
            m_x.waitForFinished();
        }
    }

    // Why the server is not there; empty when it runs.
    QString problem() const { return m_problem; }

private:
    QString start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return QStringLiteral("Xvfb is not installed (Debian package xvfb)");
        if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty())
            return QStringLiteral("xrandr is not installed (Debian package x11-xserver-utils)");
        // -displayfd 1: the server picks a free display and writes its number
        // to stdout once it accepts clients. -noreset: without it the server
        // resets when xrandr, its only client, leaves, and the monitors go too.
        m_x.setProgram(QStringLiteral("Xvfb"));
        m_x.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("2048x768x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-noreset")});
        m_x.setStandardErrorFile(QProcess::nullDevice());
        m_x.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_x.start();
        if (!m_x.waitForStarted(kProcessMs))
            return QStringLiteral("Xvfb did not start: ") + m_x.errorString();
        QByteArray out;
        while (!out.contains('\n') && m_x.waitForReadyRead(kProcessMs))
            out += m_x.readAllStandardOutput();
        bool ok = false;
        const int display = out.trimmed().toInt(&ok);
        if (!ok)
            return QStringLiteral("Xvfb reported no display");
        qputenv("DISPLAY", ":" + QByteArray::number(display));
        return xrandr({QStringLiteral("--setmonitor"), QStringLiteral("L"), QStringLiteral("1024/270x768/200+0+0"),
                       QStringLiteral("screen")});
    }

    QProcess m_x;
    QString m_problem;
};

const QString kRight = QStringLiteral("R");

QString plugInRight()
{
    return xrandr({QStringLiteral("--setmonitor"), kRight, QStringLiteral("1024/270x768/200+1024+0"),
                   QStringLiteral("none")});
}

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

} // namespace

class TestViewLateScreen final : public QObject
{
    Q_OBJECT
public:
    explicit TestViewLateScreen(QString serverProblem)
        : m_serverProblem(std::move(serverProblem))
    {
    }

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void followsADisplayPluggedInAndPulled();
    void staysWithoutTheAutoSendOption();

private:
    QString m_serverProblem;
};

void TestViewLateScreen::initTestCase()
{
    if (!m_serverProblem.isEmpty())
        QSKIP(qPrintable(m_serverProblem));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::screens().size(), 1);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
}

void TestViewLateScreen::cleanup()
{
    // Every test starts with the operator's display alone.
    if (screenNamed(kRight)) {
        QCOMPARE(xrandr({QStringLiteral("--delmonitor"), kRight}), QString());
        QTRY_COMPARE(QGuiApplication::screens().size(), 1);
    }
}

void TestViewLateScreen::followsADisplayPluggedInAndPulled()
{
    AppFixture f;
    f.app->mainWindow().show();
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("AutoScrnEnb"), QStringLiteral("1"));
    AudienceWindow &view = f.app->audience();
    QScreen *operatorDisplay = QGuiApplication::primaryScreen();
    const QPoint offsetRule(operatorDisplay->geometry().width() - 1, 0);

    // One display: the old offset rule, on that display.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(view.frameGeometry().topLeft(), offsetRule);
    QCOMPARE(view.screen(), operatorDisplay);

    // The projector plugged in on the right: the window moves onto it.
    QCOMPARE(plugInRight(), QString());
    QTRY_VERIFY(screenNamed(kRight));
    QScreen *projector = screenNamed(kRight);
    QCOMPARE(projector->geometry(), QRect(1024, 0, 1024, 768));
    QTRY_VERIFY(projector->geometry().contains(view.frameGeometry().center()));
    QTRY_COMPARE(view.screen(), projector);
    // No window manager maximises it here: the window's own placement fills the display.
    QTRY_COMPARE(view.frameGeometry(), projector->geometry());
    QVERIFY(view.isVisible());

    // Pulled again: back on the display that is left, still shown.
    QCOMPARE(xrandr({QStringLiteral("--delmonitor"), kRight}), QString());
    QTRY_COMPARE(QGuiApplication::screens().size(), 1);
    QTRY_COMPARE(view.frameGeometry().topLeft(), offsetRule);
    QCOMPARE(view.screen(), operatorDisplay);
    QVERIFY(operatorDisplay->geometry().contains(view.frameGeometry().topLeft()));
    QVERIFY(view.isVisible());
    QVERIFY(view.windowHandle()->isVisible());
    QTRY_VERIFY(view.windowHandle()->isExposed());

    // And plugged in once more: it follows again.
    QCOMPARE(plugInRight(), QString());
    QTRY_VERIFY(screenNamed(kRight));
    QTRY_VERIFY(screenNamed(kRight)->geometry().contains(view.frameGeometry().center()));
    QTRY_COMPARE(view.screen(), screenNamed(kRight));
}

void TestViewLateScreen::staysWithoutTheAutoSendOption()
{
    AppFixture f;
    f.app->mainWindow().show();
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("AutoScrnEnb"), QStringLiteral("0"));
    AudienceWindow &view = f.app->audience();
    const QPoint place(10, 10);
    view.move(place);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(view.frameGeometry().topLeft(), place);

    QCOMPARE(plugInRight(), QString());
    QTRY_VERIFY(screenNamed(kRight));
    // A move would be under way by now; give it the time to land.
    QTest::qWait(300);
    QCOMPARE(view.frameGeometry().topLeft(), place);
    QCOMPARE(view.screen(), QGuiApplication::primaryScreen());
}

int main(int argc, char *argv[])
{
    // The window system is chosen when the application is made, so the
    // server comes first and outlives it.
    const XServer server;
    qputenv("QT_QPA_PLATFORM", server.problem().isEmpty() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestViewLateScreen tc(server.problem());
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_view_latescreen.moc"
