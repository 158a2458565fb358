// A 500-unit sign-in reply (names on, audience window open with its list
// table) and a 500-unit line-check reply through the program, against the
// same visible work done straight on the same widgets: the same rows in the
// same tables, the same texts, the same painted progress steps, one paint.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_signin

#include "BenchKit.h"
#include "ScriptedDialogs.h"
#include "TestData.h"

#include "widgets/StringGrid.h"
#include "app/MainWindow.h"
#include "app/Tessaro.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "proceedings/LineCheckPage.h"
#include "proceedings/SignInPage.h"
#include "screen/AudienceWindow.h"
#include "store/IniFile.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStringEncoder>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {
constexpr int Units = 500;
constexpr int Runs = 25;

QByteArray nameList()
{
    const QString family = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂");
    QString text = QStringLiteral("[SeleNamList]\r\nCellNamList=CellListName-A\r\n[NameEnb]\r\nSignInNameEnb=1\r\n"
                                  "[CellListName-A]\r\nNum=%1\r\n").arg(Units);
    for (int i = 1; i <= Units; ++i)
        text += QStringLiteral("%1=%2%3%4\r\n").arg(i).arg(family[i % family.size()])
                    .arg(given[(i * 7) % given.size()]).arg(given[(i * 13) % given.size()]);
    return QStringEncoder("GB18030")(text);
}

// Every other unit signed in; the pattern moves each run so every reply changes the tables.
QByteArray reply(int run)
{
    QByteArray r(Units, '\0');
    for (int i = 0; i < Units; ++i)
        r[i] = char((i + run) % 2);
    return r;
}

struct Times {
    QList<double> work;  // the handler (or the bare work) alone
    QList<double> paint; // with the paint after it
};

// Runs one reply per run through step, then lets the window paint.
Times measure(const std::function<void(int)> &step)
{
    Times t;
    for (int run = 0; run < Runs; ++run) {
        QCoreApplication::processEvents();
        const Bench::Clock clock;
        step(run);
        t.work << Bench::ms(clock.cpuNs());
        QCoreApplication::processEvents();
        t.paint << Bench::ms(clock.cpuNs());
    }
    return t;
}

// An unpainted step: the new value shows with the next paint.
void quietStep(QProgressBar *bar, int value)
{
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
}

// What a progress step painted during the reply shows: the bar with its new
// value, painted once.
void paintStep(QProgressBar *bar, int value)
{
    quietStep(bar, value);
    bar->repaint();
}
} // namespace

class BenchSignIn final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replies();
};

void BenchSignIn::replies()
{
    ScriptedDialogs dialogs;
    TestData data;
    data.write(QStringLiteral("NamList.mdb"), nameList());
    // A hall of 500 units: a reply that long is what the host should send.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QString::number(Units));
    Tessaro app;
    HostLink &link = app.link();
    link.RunModel = RunModelName::WorkModel;
    app.state().HostReady = true;
    MainWindow &vote = app.mainWindow();
    vote.resize(1024, 700);
    vote.show();
    vote.ShowPage(1);
    AudienceWindow &view = app.audience();
    view.show();
    view.StringGrid_View->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(&vote));
    // One reply first: it stores SignIn. Then let the files age past the INI
    // cache's window for just-written files, as on a running console.
    app.state().AutoRefreshSignIn = true;
    link.Await(Tag::SignIn);
    link.SPCommReceiveData(reply(1));
    QTest::qWait(2500);

    SignInPage &page = vote.signInPage();
    QStringList names{QString()};
    for (int u = 1; u <= Units; ++u)
        names << ReadIniText(Files::NameList, QStringLiteral("CellListName-A"), QString::number(u));
    const QString pad = QStringLiteral("   ");
    const QString yes = pad + QStringLiteral("已签到");
    const QString no = pad + QStringLiteral("未签到");

    // The visible work of a sign-in reply, done straight on the same widgets.
    const auto bareSignIn = [&](int run, bool steps) {
        const QByteArray r = reply(run);
        StringGrid *grids[2] = {page.StringGrid_SignIn, view.StringGrid_View};
        for (StringGrid *g : grids) {
            g->setUpdatesEnabled(false);
            g->SetRowCount(Units + 1);
        }
        int in = 0;
        for (int u = 1; u <= Units; ++u) {
            const bool on = r[u - 1] != 0;
            in += on;
            const QString cells[3] = {pad + QString::number(u), pad + names[u], on ? yes : no};
            for (StringGrid *g : grids)
                for (int c = 0; c < 3; ++c)
                    g->SetCell(c, u, cells[c]);
        }
        for (StringGrid *g : grids)
            g->setUpdatesEnabled(true);
        page.Label_MustCome->setText(QStringLiteral("应到人数:  ") + QString::number(Units));
        page.Label_HadCome->setText(QStringLiteral("已到人数:  ") + QString::number(in));
        page.Label_NotCome->setText(QStringLiteral("未到人数:  ") + QString::number(Units - in));
        view.RichEdit_View->setPlainText(QStringLiteral("\n应到人数: %1\n已到人数: %2\n未到人数: %3")
                                             .arg(Units).arg(in).arg(Units - in));
        if (steps) {
            paintStep(page.ProgressBar_SignIn, 45);
            paintStep(page.ProgressBar_SignIn, 60);
        }
        quietStep(page.ProgressBar_SignIn, 0);
    };
    const auto signIn = [&](int run) {
        link.Await(Tag::SignIn);
        link.SPCommReceiveData(reply(run));
    };

    // During real-time display: no painted steps, no waits.
    const Times bareLive = measure([&](int run) { bareSignIn(run, false); });
    app.state().AutoRefreshSignIn = true;
    const Times live = measure(signIn);

    // The reply at the end: two painted steps with a wait after each, cut
    // short as in the line check below. Left whole, the two 50 ms sleeps let
    // other processes empty the caches, which the bare work never pays.
    const Times bareEnd = measure([&](int run) { bareSignIn(run, true); });
    app.state().AutoRefreshSignIn = false;
    Timing::setScale(0.02);
    const Times end = measure(signIn);
    Timing::setScale(1.0);
    app.state().AutoRefreshSignIn = true;

    // The line check, the same way.
    vote.ShowPage(0);
    QTest::qWait(200);
    LineCheckPage &check = vote.lineCheckPage();
    const Times bareCheck = measure([&](int run) {
        const QByteArray r = reply(run);
        StringGrid *g = check.StringGrid_LineChk;
        g->setUpdatesEnabled(false);
        g->SetRowCount(Units + 1);
        int on = 0;
        for (int u = 1; u <= Units; ++u) {
            const bool isOn = r[u - 1] != 0;
            on += isOn;
            g->SetCell(0, u, pad + QString::number(u));
            g->SetCell(1, u, pad + (isOn ? QStringLiteral("在线") : QStringLiteral("  ...")));
        }
        g->setUpdatesEnabled(true);
        check.Label_OnLine->setText(QStringLiteral("在线单元: ") + QString::number(on));
        check.Label_NotOnLine->setText(QStringLiteral("不在线单元: ") + QString::number(Units - on));
        check.Label_AllCell->setText(QStringLiteral("全部单元: ") + QString::number(Units));
        paintStep(check.ProgressBar_LineChk, 45);
        paintStep(check.ProgressBar_LineChk, 60);
        quietStep(check.ProgressBar_LineChk, 0);
    });
    Timing::setScale(0.02);
    const Times lineCheck = measure([&](int run) {
        link.Await(Tag::LineCheck);
        link.SPCommReceiveData(reply(run));
    });
    Timing::setScale(1.0);

    qInfo("sign-in, real-time display: %.2f ms, with the paint %.2f ms; bare %.2f / %.2f ms",
          Bench::median(live.work), Bench::median(live.paint), Bench::median(bareLive.work),
          Bench::median(bareLive.paint));
    qInfo("sign-in at the end: %.2f ms, with the paint %.2f ms; bare %.2f / %.2f ms", Bench::median(end.work),
          Bench::median(end.paint), Bench::median(bareEnd.work), Bench::median(bareEnd.paint));
    qInfo("line check: %.2f ms, with the paint %.2f ms; bare %.2f / %.2f ms", Bench::median(lineCheck.work),
          Bench::median(lineCheck.paint), Bench::median(bareCheck.work), Bench::median(bareCheck.paint));
    Bench::row("sign-in reply, 500 units, real-time display, with the paint", Bench::median(live.paint),
               Bench::median(bareLive.paint), "ms", "<= 5 ms, <= 2x");
    Bench::row("sign-in reply, 500 units, real-time display, handler alone", Bench::median(live.work),
               Bench::median(bareLive.work), "ms", "-");
    Bench::row("sign-in reply at the end, 500 units (waits cut), with the paint", Bench::median(end.paint),
               Bench::median(bareEnd.paint), "ms", "<= 5 ms");
    Bench::row("line-check reply, 500 units (waits cut), with the paint", Bench::median(lineCheck.paint),
               Bench::median(bareCheck.paint), "ms", "<= 5 ms");
    QVERIFY(app.state().SignInDone);
}

QTEST_MAIN(BenchSignIn)
#include "bench_signin.moc"
