// Handling a 500-unit sign-in reply (names on, audience window open with its
// list table) and a 500-unit line-check reply, against filling a bare table
// with the same 500 rows in the same run.

#include "ScriptedDialogs.h"
#include "TestData.h"

#include "app/StringGrid.h"
#include "app/TFormVote.h"
#include "app/Tessaro.h"
#include "base/Timing.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "proceedings/LineCheckPage.h"
#include "proceedings/SignInPage.h"
#include "screen/TFrm_View.h"
#include "store/IniFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTest>
#include <algorithm>

namespace {
constexpr int Units = 500;
constexpr int Runs = 30;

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

double median(QList<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return double(ns[ns.size() / 2]) / 1e6;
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
    Tessaro app;
    HostLink &link = app.link();
    link.RunModel = RunModelName::WorkModel;
    app.state.HostReady = true;
    TFormVote &vote = app.vote();
    vote.show();
    vote.ShowPage(1);
    TFrm_View &view = app.view();
    view.show();
    view.StringGrid_View->setVisible(true);
    // One reply first: it stores SignIn. Then let the files age past the INI
    // cache's window for just-written files, as on a running console.
    app.state.AutoRefreshSignIn = true;
    link.Await(Tag::SignIn);
    link.SPCommReceiveData(reply(1));
    QTest::qWait(2500);

    // Baseline: a bare table filled with the same rows.
    StringGrid bare(3, nullptr);
    bare.resize(600, 400);
    bare.show();
    QList<qint64> baseline;
    for (int run = 0; run < Runs; ++run) {
        const QByteArray r = reply(run);
        QElapsedTimer t;
        t.start();
        bare.setUpdatesEnabled(false);
        bare.SetRowCount(Units + 1);
        for (int u = 1; u <= Units; ++u) {
            bare.SetCell(0, u, QStringLiteral("   %1").arg(u));
            bare.SetCell(1, u, QStringLiteral("   ") + ReadIniText(Files::NameList, QStringLiteral("CellListName-A"), QString::number(u)));
            bare.SetCell(2, u, r[u - 1] ? QStringLiteral("   已签到") : QStringLiteral("   未签到"));
        }
        bare.setUpdatesEnabled(true);
        baseline.append(t.nsecsElapsed());
        QCoreApplication::processEvents();
    }

    // The sign-in reply during real-time display (no 50 ms waits in it).
    app.state.AutoRefreshSignIn = true;
    QList<qint64> signIn;
    QList<qint64> signInPaint;
    for (int run = 0; run < Runs; ++run) {
        link.Await(Tag::SignIn);
        QElapsedTimer t;
        t.start();
        link.SPCommReceiveData(reply(run));
        signIn.append(t.nsecsElapsed());
        QCoreApplication::processEvents();
        signInPaint.append(t.nsecsElapsed());
    }

    // The line check: its two 50 ms waits shrunk to 1 ms each and taken off.
    Timing::setScale(0.001);
    vote.ShowPage(0);
    QTest::qWait(100);
    QList<qint64> lineCheck;
    for (int run = 0; run < Runs; ++run) {
        link.Await(Tag::LineCheck);
        QElapsedTimer t;
        t.start();
        link.SPCommReceiveData(reply(run));
        lineCheck.append(t.nsecsElapsed() - 2'000'000);
        QCoreApplication::processEvents();
    }
    Timing::setScale(1.0);

    // What one forced paint of the whole main window costs here, for comparison.
    QList<qint64> windowPaint;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        vote.repaint();
        windowPaint.append(t.nsecsElapsed());
    }

    const double base = median(baseline);
    qInfo("baseline (bare table, 500 rows): %.2f ms", base);
    qInfo("sign-in reply, 500 units:        %.2f ms  (ratio %.2f); with the paint after it %.2f ms",
          median(signIn), median(signIn) / base, median(signInPaint));
    qInfo("line-check reply, 500 units:     %.2f ms  (ratio %.2f), waits excluded", median(lineCheck),
          median(lineCheck) / base);
    qInfo("one forced paint of the main window: %.2f ms", median(windowPaint));
    QVERIFY(app.state.SignInDone);
}

QTEST_MAIN(BenchSignIn)
#include "bench_signin.moc"
