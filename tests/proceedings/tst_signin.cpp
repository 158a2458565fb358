/*
 * Drives the sign-in page of the running application through its buttons and checks what it sends
 * to a simulated host, how it handles the host's reply and what the main and audience windows
 * show. Each test builds a SignInFixture, which connects the host and opens the page. It then
 * clicks Start, Stop, Again, Again2 or Speak, or polls in real time, and answers through f.host or
 * f.hostSends. Dialogs are recorded in f.dialogs and answered from its queue. Settings are written
 * to the ini files before the click that reads them.
 */
#include "AppFixture.h"

#include "widgets/Cursor.h"
#include "widgets/StringGrid.h"
#include "app/MainWindow.h"
#include "link/HostFrame.h"
#include "proceedings/AutoRefresh.h"
#include "proceedings/SignInPage.h"
#include "proceedings/VotePage.h"
#include "screen/AudienceWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTimer>

namespace {
// Looks up a text from the PageSign section of the language file, so expected captions follow
// whatever the language file holds.
QString lang(const char *key)
{
    return ReadLangText(QStringLiteral("PageSign"), QString::fromLatin1(key));
}

// Reads a key from the SysSet section of the settings file; used to check the signed-in count
// stored after a result.
QString setting(const char *key)
{
    return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
}

// Builds the bytes that the host link frames for a command pair, so tests compare raw host reads
// against them.
QByteArray frame(CommandPair p)
{
    return HostFrame(p.command, p.value);
}

// The program on the sign-in page with a host that answered.
struct SignInFixture : AppFixture
{
    // Reference into the main window's sign-in page; it stays valid for as long as the fixture's
    // app lives.
    SignInPage &page;
    // connect=false leaves the host unconnected for the refusal tests. The window is shown and
    // switched to page 1 only after the link is set up.
    explicit SignInFixture(bool connect = true)
        : page(app->mainWindow().signInPage())
    {
        if (connect)
            connectHost();
        app->mainWindow().show();
        app->mainWindow().ShowPage(1);
    }
    // The sign-in menu action is looked up by object name; it is enabled only while no sign-in is
    // open or awaiting a result.
    bool menusEnabled() const { return app->mainWindow().findChild<QAction *>(QStringLiteral("Menu_Sign"))->isEnabled(); }
    // Start and end a sign-in; the host answers the end with reply.
    void runSignIn(const QByteArray &reply)
    {
        // Stop follows Start at once. The host receives the start frame and then the end frame,
        // and the page then waits for the host's list.
        page.Btn_SignInStart->click();
        page.Btn_SignInStop->click();
        // Drains both frames from the host side so that later reads in the test see only new
        // traffic.
        hostReads(60);
        // Handled once the dispatcher is done with it, however loaded the machine.
        host.write(reply);
        // OperationTag goes back to DoNothing once the reply has been taken; the 30 s limit lets
        // this work on a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(link().OperationTag(), Tag::DoNothing, 30000);
    }
};
} // namespace

class TestSignIn final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startEngagesUnitsAndScreen();
    void replyListsUnitsNamesAndCounts_data();
    void replyListsUnitsNamesAndCounts();
    void moreThanExpectedShowsTheSettingError();
    void replyMustFitTheHall_data();
    void replyMustFitTheHall();
    void badSettingLeavesPageAsItWas_data();
    void badSettingLeavesPageAsItWas();
    void resultStyleSpoiltMidwayCostsOnlyTheStyle();
    void startAgainWhileResultAwaitedIsRefused();
    void realTimePollsAndRefreshesWhileOpen();
    void repeatedPollKeepsTheTextLayerUnlessChanged();
    void timeOutWarnsUnlessRealTime_data();
    void timeOutWarnsUnlessRealTime();
    void secondSignIns();
    void noHostRefuses();
    void speakWithoutSignIn();
    void outputOptions();
};

void TestSignIn::startEngagesUnitsAndScreen()
{
    SignInFixture f;
    // With the list option ticked, the audience shows the name panel, which is why GridMode is
    // expected to be 3 below.
    f.page.suiCheckBox_ListEnb->setChecked(true);
    f.page.Btn_SignInStart->click();
    // A single three-byte start frame goes out; the 10 s read limit covers link delays.
    QCOMPARE(f.host.read(3, 10000), frame(Cmd::SignInStart));
    QVERIFY(!f.menusEnabled());
    // While the sign-in is open, unit mode is on and SignInDone is cleared, so the menus and the
    // Start button are locked.
    QVERIFY(f.app->state().UnitModeActive);
    QVERIFY(!f.app->state().SignInDone);
    QVERIFY(!f.page.Btn_SignInStart->isEnabled());
    QVERIFY(f.page.Btn_SignInStop->isEnabled());
    QCOMPARE(f.page.Label_MustCome->text(), lang("LabViewTop"));
    AudienceWindow &view = f.app->audience();
    QVERIFY(view.isVisible());
    // The start screen puts the two prompt texts on separate lines, each after a newline.
    QCOMPARE(view.RichEdit_View->toPlainText(),
             QStringLiteral("\n") + lang("TxtPlesPress_1") + QStringLiteral("\n") + lang("TxtPlesPress_2"));
    QCOMPARE(view.GridMode, quint8(3));
    QCOMPARE(view.Lab_Hd1->text(), QStringLiteral("现在开始签到，请按签到键！ "));
}

void TestSignIn::replyListsUnitsNamesAndCounts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("expectedBefore");
    QTest::addColumn<bool>("names");
    QTest::addColumn<QString>("storedSignIn");
    // Counts are compared in the order ExpectedCount, SignedInCount, AbsentCount.
    QTest::addColumn<QList<int>>("counts"); // expected, signed in, absent
    // Reply 00 07 00 01 covers four units. Bytes 7 and 1 are non-zero, so 2 are signed in, and 40
    // expected minus 2 gives 38 absent.
    QTest::newRow("00 07 00 01, names on") << Bytes({0, 7, 0, 1}) << 40 << true << "2" << QList<int>{40, 2, 38};
    QTest::newRow("names off") << Bytes({1, 0}) << 40 << false << "1" << QList<int>{40, 1, 39};
    // With nobody signed in, the stored SignIn setting keeps its earlier 17 instead of being
    // overwritten with 0.
    QTest::newRow("nobody: SignIn kept") << Bytes({0, 0, 0}) << 40 << true << "17" << QList<int>{40, 0, 40};
    // An expected count of 0 is replaced by the signed-in count: reply 1 1 0 gives 2 expected, 2
    // in and 0 absent.
    QTest::newRow("expected 0 takes the count") << Bytes({1, 1, 0}) << 0 << true << "2" << QList<int>{2, 2, 0};
}

void TestSignIn::replyListsUnitsNamesAndCounts()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, expectedBefore);
    QFETCH(bool, names);
    QFETCH(QString, storedSignIn);
    QFETCH(QList<int>, counts);
    SignInFixture f;
    // The 17 is seeded so each row can show whether the result overwrote the stored count.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SignIn"), QStringLiteral("17"));
    // The name switch lives in the name-list file. When it is off, the name column holds only the
    // three-blank indent.
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SignInNameEnb"),
                 names ? QStringLiteral("1") : QStringLiteral("0"));
    // Set after the fixture is built so that it is the value the result handler sees.
    f.app->state().ExpectedCount = quint16(expectedBefore);
    f.runSignIn(reply);

    const SharedState &st = f.app->state();
    QVERIFY(st.SignInDone);
    QCOMPARE((QList<int>{st.ExpectedCount, st.SignedInCount, st.AbsentCount}), counts);
    QCOMPARE(setting("SignIn"), storedSignIn);
    StringGrid *grid = f.page.StringGrid_SignIn;
    StringGrid *audience = f.app->audience().StringGrid_View;
    // One grid row per reply byte plus the header row, both on the page and on the audience
    // screen.
    QCOMPARE(grid->RowCount(), reply.size() + 1);
    QCOMPARE(audience->RowCount(), reply.size() + 1);
    for (int r = 1; r <= reply.size(); ++r) {
        // Any non-zero byte counts as signed in, whatever its value (the 7 in the first row counts
        // the same as 1).
        const bool in = reply.at(r - 1) != 0;
        const QString name = names ? ReadIniText(Files::NameList, QStringLiteral("CellListName-A"), QString::number(r)) : QString();
        const QStringList row{QStringLiteral("   %1").arg(r), QStringLiteral("   ") + name,
                              QStringLiteral("   ") + lang(in ? "GridLogin" : "GridNotLogin")};
        for (int c = 0; c < 3; ++c) {
            // Cell takes the column first, then the row. Each cell text starts with three blanks.
            QCOMPARE(grid->Cell(c, r), row[c]);
            QCOMPARE(audience->Cell(c, r), row[c]);
        }
        const QColor mark = f.app->audience().NameLabel(r)->palette().color(QPalette::WindowText);
        // Absent units have their name label greyed to 128,128,128; signed-in units get some other
        // colour.
        QCOMPARE(mark == QColor(128, 128, 128), !in);
    }
    QCOMPARE(f.page.Label_HadCome->text(), lang("ViewLogin") + QString::number(counts[1]));
    QCOMPARE(f.page.Label_NotCome->text(), lang("ViewNotLogin") + QString::number(counts[2]));
    QCOMPARE(f.page.Label_NotCome->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The result text puts each caption directly before its number, one per line after a leading
    // newline.
    QCOMPARE(f.app->audience().RichEdit_View->toPlainText(),
             QStringLiteral("\n%1%2\n%3%4\n%5%6")
                 .arg(lang("ViewMustCome")).arg(counts[0])
                 .arg(lang("ViewLogin")).arg(counts[1])
                 .arg(lang("ViewNotLogin")).arg(counts[2]));
    // After a result the audience switches to grid mode 1 with the result heading, whatever mode
    // the start used.
    QCOMPARE(f.app->audience().GridMode, quint8(1));
    QCOMPARE(f.app->audience().Lab_Hd1->text(), QStringLiteral("签到结果！  "));
    QVERIFY(f.page.Btn_SignInStart->isEnabled());
    QVERIFY(f.page.Btn_SignInStart_Aga->isEnabled());
    QVERIFY(f.menusEnabled());
    // The reply timeout timer stops once the reply has been handled, and the progress bar is reset
    // to 0.
    QVERIFY(!f.app->mainWindow().signInPage().Timer_SignIn->isActive());
    QCOMPARE(f.page.ProgressBar_SignIn->value(), 0);
}

void TestSignIn::replyMustFitTheHall_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QByteArray>("reply");
    // The message box refuses the reply. The question box asks the operator whether to take a
    // reply shorter than the hall.
    QTest::addColumn<QString>("box"); // "message": refused; "question": put to the operator
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("signedIn"); // taken; -1: nothing taken
    // Eight units and eight bytes match exactly, so no dialog is shown and all 8 non-zero bytes
    // count as signed in.
    QTest::newRow("one byte per unit") << 8 << QByteArray(8, char(7)) << "" << false << 8;
    // Noise at line rate: far more units than the hall has.
    QTest::newRow("a chunk of noise") << 40 << QByteArray(1024, char(0x5A)) << "message" << false << -1;
    QTest::newRow("one unit over") << 8 << QByteArray(9, char(1)) << "message" << false << -1;
    // Eight bytes for a 16-unit hall raise the question. Declining leaves SignInDone false and the
    // stored count at 0.
    QTest::newRow("half the hall, declined") << 16 << QByteArray(8, char(1)) << "question" << false << -1;
    QTest::newRow("half the hall, taken") << 16 << QByteArray(8, char(1)) << "question" << true << 8;
}

void TestSignIn::replyMustFitTheHall()
{
    QFETCH(int, units);
    QFETCH(QByteArray, reply);
    QFETCH(QString, box);
    QFETCH(bool, answer);
    QFETCH(int, signedIn);
    SignInFixture f;
    // SysMuch holds the hall's unit count that the reply length is checked against.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QString::number(units));
    // The queued answer is used only by a question box. Rows that show a message or no box leave
    // it unused.
    f.dialogs.answers.enqueue(answer);
    f.runSignIn(reply);
    // Whether the reply is refused, declined or taken, the page must come back unlocked with the
    // timeout stopped.
    QVERIFY(!f.app->mainWindow().signInPage().Timer_SignIn->isActive());
    QVERIFY(f.page.Btn_SignInStart->isEnabled());
    QVERIFY(f.menusEnabled());
    if (box.isEmpty()) {
        QVERIFY(f.dialogs.shown.isEmpty());
    } else {
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown.first().kind, box);
        if (box == QLatin1String("message"))
            QCOMPARE(f.dialogs.shown.first().text, lang("MsgReplyDamaged"));
        else
            QVERIFY(f.dialogs.shown.first().text.contains(QString::number(reply.size())));
    }
    if (signedIn < 0) {
        QVERIFY(!f.app->state().SignInDone);
        QCOMPARE(setting("SignIn"), QStringLiteral("0"));
        // A refused reply leaves the grid with the header and one empty row, as before the
        // sign-in.
        QCOMPARE(f.page.StringGrid_SignIn->RowCount(), 2);
        return;
    }
    QVERIFY(f.app->state().SignInDone);
    QCOMPARE(int(f.app->state().SignedInCount), signedIn);
    QCOMPARE(setting("SignIn"), QString::number(signedIn));
}

void TestSignIn::moreThanExpectedShowsTheSettingError()
{
    SignInFixture f;
    // Three expected with five signed in: the absent count would be negative.
    f.app->state().ExpectedCount = 3;
    f.runSignIn(Bytes({1, 1, 1, 1, 1}));
    QCOMPARE(f.page.Label_NotCome->text(), QStringLiteral("人数设置有误!"));
    // AbsentCount is a quint16, so 3 − 5 would wrap to 65534. The check below makes sure no label
    // or screen text shows such a wrapped value, and the label shows the setting error instead.
    QCOMPARE(f.app->state().AbsentCount, quint16(0));
    const QString screen = f.app->audience().RichEdit_View->toPlainText();
    QVERIFY2(screen.endsWith(lang("ViewNotLogin") + QStringLiteral("0")), qPrintable(screen));
    for (const QString &shown : {screen, f.app->audience().Lab_Hd2->text(), f.page.Label_NotCome->text()})
        QVERIFY2(!shown.contains(QStringLiteral("6553")), qPrintable(shown));
}

void TestSignIn::badSettingLeavesPageAsItWas_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("realTime");
    // Each row spoils one settings key read when Start is clicked. realTime varies so that the
    // real-time path is also shown to stop before it starts polling.
    QTest::newRow("unit count") << QStringLiteral("SysMuch") << true;
    QTest::newRow("start alignment") << QStringLiteral("ScrnAligSignInStar") << false;
    QTest::newRow("start font size") << QStringLiteral("ScrnFontSizeSignInStar") << true;
    QTest::newRow("result alignment") << QStringLiteral("ScrnAligSignInEnd") << false;
    QTest::newRow("result font size") << QStringLiteral("ScrnFontSizeSignInEnd") << false;
}

void TestSignIn::badSettingLeavesPageAsItWas()
{
    QFETCH(QString, key);
    QFETCH(bool, realTime);
    SignInFixture f;
    // 4O holds a letter O, so it does not read as a number.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), key, QStringLiteral("4O"));
    f.page.CheckBox_AutoSignIn->setChecked(realTime);
    f.page.Btn_SignInStart->click();
    // One box naming the key and the file.
    const QStringList errors = f.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // The error box must name both the bad key and the settings file, ChSet.mdb, so the operator
    // knows what to correct.
    QVERIFY2(errors.first().contains(key) && errors.first().contains(QStringLiteral("ChSet.mdb")),
             qPrintable(errors.first()));
    QVERIFY(f.menusEnabled());
    // A bad setting must stop the sign-in before anything changes. The refresh timer, unit mode,
    // buttons and check box stay as they were, and no byte reaches the host.
    QVERIFY(!f.app->mainWindow().autoRefresh().Timer_AutoSignIn->isActive());
    QVERIFY(!f.app->state().AutoRefreshSignIn);
    QVERIFY(!f.app->state().UnitModeActive);
    QVERIFY(f.page.Btn_SignInStart->isEnabled());
    QVERIFY(!f.page.Btn_SignInStop->isEnabled());
    QVERIFY(f.page.CheckBox_AutoSignIn->isEnabled());
    QCOMPARE(f.hostReads(), QByteArray());
}

void TestSignIn::resultStyleSpoiltMidwayCostsOnlyTheStyle()
{
    SignInFixture f;
    f.page.Btn_SignInStart->click();
    f.page.Btn_SignInStop->click();
    // The result font size is spoilt after Stop but before the reply, so only the result styling
    // can fail.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("ScrnFontSizeSignInEnd"),
                 QStringLiteral("big"));
    f.host.write(Bytes({1, 0, 1}));
    // The error box appears when the reply is handled, which can take up to 30 s on a loaded
    // machine.
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("error")), 1, 30000);
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).first().contains(QStringLiteral("ScrnFontSizeSignInEnd")));
    // The rest of the reply was handled: counts, progress, buttons.
    QCOMPARE(f.app->state().SignedInCount, quint16(2));
    QVERIFY(f.app->state().SignInDone);
    QCOMPARE(f.page.ProgressBar_SignIn->value(), 0);
    QVERIFY(f.page.Btn_SignInStart->isEnabled());
    QVERIFY(f.menusEnabled());
    QVERIFY(!BusyCursorShown());
}

void TestSignIn::startAgainWhileResultAwaitedIsRefused()
{
    SignInFixture f;
    f.page.Btn_SignInStart->click();
    f.page.Btn_SignInStop->click();
    // Two three-byte frames, start then end, mean the page is now waiting for the host's list.
    QCOMPARE(f.host.read(6, 10000), frame(Cmd::SignInStart) + frame(Cmd::SignInEnd));
    QVERIFY(f.page.Btn_SignInStart->isEnabled());
    // Start is enabled again but must refuse while the operation tag is still SignIn, showing
    // MsgSignInAwaited.
    f.page.Btn_SignInStart->click();
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("MsgSignInAwaited")});
    // Nothing sent, the host's sign-in list is still awaited.
    QCOMPARE(f.hostReads(200), QByteArray());
    QVERIFY(!f.page.Btn_SignInStop->isEnabled());
    QCOMPARE(f.link().OperationTag(), Tag::SignIn);
    // The late reply is still taken: 1 1 0 gives 2 signed in and unlocks the menus.
    f.hostSends(Bytes({1, 1, 0}));
    QCOMPARE(f.app->state().SignedInCount, quint16(2));
    QVERIFY(f.menusEnabled());
    // Now it may start again.
    f.page.Btn_SignInStart->click();
    QCOMPARE(f.host.read(3, 10000), frame(Cmd::SignInStart));
    // Only the earlier refusal box exists; the restart raised no new message.
    QCOMPARE(f.dialogs.count(QStringLiteral("message")), 1);
}

void TestSignIn::realTimePollsAndRefreshesWhileOpen()
{
    SignInFixture f;
    // With 8 units the refresh interval is 1800 ms, the value RefreshIntervalMs gives for up to 9
    // units.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("8"));
    f.page.CheckBox_AutoSignIn->setChecked(true);
    f.page.Btn_SignInStart->click();
    QCOMPARE(f.host.read(3, 10000), frame(Cmd::SignInStart));
    QTimer *refresh = f.app->mainWindow().autoRefresh().Timer_AutoSignIn;
    QVERIFY(refresh->isActive());
    // Timing::interval is applied to the 1800 here and to the 300 below, so the test compares
    // against the same scaled values the code uses.
    QCOMPARE(refresh->interval(), Timing::interval(1800));
    // The real-time option cannot be changed while the sign-in is open.
    QVERIFY(!f.page.CheckBox_AutoSignIn->isEnabled());
    // The poll: result request, then 300 ms later the sign-in goes on; the
    // window thread waits in between, so the tick takes the whole pause.
    QSignalSpy sent(&f.link(), &HostLink::frameSent);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> at;
    // Records when each frame is sent, to measure the gap between the poll's two frames.
    connect(&f.link(), &HostLink::frameSent, this, [&] { at.append(clock.elapsed()); });
    QTRY_COMPARE_WITH_TIMEOUT(sent.count(), 2, 3000);
    QCOMPARE(sent.at(0).at(0).toByteArray(), frame(Cmd::SignInEnd));
    QCOMPARE(sent.at(1).at(0).toByteArray(), frame(Cmd::SignInAgain));
    // At least 300 ms (less a 5 ms margin for timer rounding) must pass between the result request
    // and the resume frame.
    QVERIFY(at[1] - at[0] >= Timing::interval(300) - 5);
    QCOMPARE(f.host.read(6, 10000), frame(Cmd::SignInEnd) + frame(Cmd::SignInAgain));
    QCOMPARE(f.link().OperationTag(), Tag::SignIn);
    // Answering the poll updates the count to 2 but keeps the sign-in open: menus and Start stay
    // locked, and the start heading stays up.
    f.hostSends(Bytes({1, 0, 1}));
    QCOMPARE(f.app->state().SignedInCount, quint16(2));
    QVERIFY(f.app->state().AutoRefreshSignIn);
    QVERIFY(!f.menusEnabled()); // still open
    QVERIFY(!f.page.Btn_SignInStart->isEnabled());
    // During real-time display both prompts sit on one line, unlike the start screen, which splits
    // them.
    QVERIFY(f.app->audience().RichEdit_View->toPlainText().startsWith(
        QStringLiteral("\n") + lang("TxtPlesPress_1") + lang("TxtPlesPress_2") + QStringLiteral("\n")));
    QCOMPARE(f.app->audience().Lab_Hd1->text(), QStringLiteral("现在开始签到，请按签到键！ "));
    f.page.Btn_SignInStop->click();
    // Stop ends the polling and frees the real-time check box again.
    QVERIFY(!refresh->isActive());
    QVERIFY(f.page.CheckBox_AutoSignIn->isEnabled());
}

// Polls repeating the counts leave the audience text layer as it is; a new
// count, a new alignment setting or a layer changed by someone else since
// still reach it.
void TestSignIn::repeatedPollKeepsTheTextLayerUnlessChanged()
{
    SignInFixture f;
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("8"));
    // Alignment 2 is expected to centre the result text and 3 to right-align it, as the checks
    // below show.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("ScrnAligSignInEnd"), QStringLiteral("2"));
    // Set directly so that every reply is handled as a real-time poll without starting a sign-in.
    f.app->state().AutoRefreshSignIn = true;
    QTextEdit *layer = f.app->audience().RichEdit_View;
    // Bypasses the host: it marks the link as awaiting a sign-in result and feeds the reply
    // straight into the receive handler.
    const auto poll = [&f](const QByteArray &reply) {
        f.link().Await(Tag::SignIn);
        f.link().SPCommReceiveData(reply);
    };
    const auto alignment = [layer] { return layer->document()->firstBlock().blockFormat().alignment(); };

    poll(Bytes({1, 0, 1}));
    const QString twoIn = layer->toPlainText();
    QVERIFY(twoIn.contains(lang("ViewLogin") + QStringLiteral("2")));
    QCOMPARE(alignment(), Qt::AlignHCenter);
    // The document revision rises with each edit, so an unchanged revision proves the layer was
    // not rewritten.
    const int revision = layer->document()->revision();

    poll(Bytes({1, 0, 1}));
    QCOMPARE(layer->document()->revision(), revision);
    QCOMPARE(layer->toPlainText(), twoIn);

    // Same counts but a new alignment: the next poll must rewrite the layer to apply right
    // alignment.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("ScrnAligSignInEnd"), QStringLiteral("3"));
    poll(Bytes({1, 0, 1}));
    QCOMPARE(alignment(), Qt::AlignRight);

    // A foreign text in the layer must be replaced by the next poll even though the counts are
    // unchanged.
    layer->setPlainText(QStringLiteral("请代表签到"));
    poll(Bytes({1, 0, 1}));
    QCOMPARE(layer->toPlainText(), twoIn);
    QCOMPARE(alignment(), Qt::AlignRight);

    // A third signed-in unit changes the counts, so the text is rewritten and keeps the latest
    // alignment.
    poll(Bytes({1, 1, 1}));
    QVERIFY(layer->toPlainText().contains(lang("ViewLogin") + QStringLiteral("3")));
    QCOMPARE(alignment(), Qt::AlignRight);
}

void TestSignIn::timeOutWarnsUnlessRealTime_data()
{
    QTest::addColumn<bool>("realTime");
    QTest::newRow("after the end") << false;
    QTest::newRow("real-time display") << true;
}

void TestSignIn::timeOutWarnsUnlessRealTime()
{
    QFETCH(bool, realTime);
    SignInFixture f;
    if (realTime) {
        // 500 units gives the longest refresh interval; the tick below is called by hand so
        // exactly one poll goes out.
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), QStringLiteral("500"));
        f.page.CheckBox_AutoSignIn->setChecked(true);
        f.page.Btn_SignInStart->click();
        // The poll sends its request and starts the reply timeout; the fixture's host never
        // answers it.
        f.app->mainWindow().autoRefresh().onRefreshTick(); // one poll, never answered
    } else {
        f.page.Btn_SignInStart->click();
        f.page.Btn_SignInStop->click();
    }
    QTimer *timeout = f.app->mainWindow().signInPage().Timer_SignIn;
    QVERIFY(timeout->isActive());
    // The timeout stops itself within 10 s and clears ReplyTicks back to 0.
    QTRY_VERIFY_WITH_TIMEOUT(!timeout->isActive(), 10000);
    QCOMPARE(f.app->state().ReplyTicks, quint8(0));
    if (realTime) {
        // In real-time mode a lost poll is silent and polling goes on; only the post-Stop wait
        // warns the operator.
        QCOMPARE(f.dialogs.count(QStringLiteral("warning")), 0);
        QVERIFY(f.app->mainWindow().autoRefresh().Timer_AutoSignIn->isActive());
        return;
    }
    QCOMPARE(f.dialogs.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("\n 未检测到主机,请确认主机已打开,并已联机正确_Err29!   ")});
    QVERIFY(!f.app->state().SignInDone);
}

void TestSignIn::secondSignIns()
{
    SignInFixture f;
    f.runSignIn(Bytes({1, 1}));
    QVERIFY(f.app->state().SignInDone);
    f.page.Btn_SignInStart_Aga->click();
    QCOMPARE(f.host.read(3, 10000), frame(Cmd::SignInAgain));
    // SignInDone stays true while the repeat sign-in runs, although the grid is cleared to the
    // header and one row.
    QVERIFY(f.app->state().SignInDone); // a ballot may start before the next result
    QCOMPARE(f.page.StringGrid_SignIn->RowCount(), 2);
    QVERIFY(f.page.Btn_SignInStop->isEnabled());
    QVERIFY(!f.page.Btn_SignInStart_Aga->isEnabled());
    QCOMPARE(f.app->audience().RichEdit_View->toPlainText(),
             QStringLiteral("\n") + lang("TxtPlesPressAga_1") + QStringLiteral("\n") + lang("TxtPlesPressAga_2"));

    // "ss": No keeps everything; Yes reopens and keeps the list.
    f.dialogs.answers.enqueue(false);
    // The queued No makes the first Again2 send nothing.
    f.page.Btn_SignInStart_Aga2->click();
    QCOMPARE(f.hostReads(), QByteArray());
    f.page.Btn_SignInStart_Aga2->click();
    QCOMPARE(f.host.read(3, 10000), frame(Cmd::SignInAgain));
    // The dialog recorded last carries the title " Message ".
    QCOMPARE(f.dialogs.shown.last().title, QStringLiteral(" Message "));
}

void TestSignIn::noHostRefuses()
{
    SignInFixture f(false);
    // The buttons are force-enabled so each click reaches the connection check. Without a host,
    // each click gives one MsgConnectError box, three in all, and the menus stay enabled.
    for (QPushButton *b : {f.page.Btn_SignInStart, f.page.Btn_SignInStart_Aga, f.page.Btn_SignInStart_Aga2}) {
        b->setEnabled(true);
        b->click();
    }
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")),
             QStringList(3, ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError"))));
    QVERIFY(f.menusEnabled());
}

void TestSignIn::speakWithoutSignIn()
{
    SignInFixture f;
    QElapsedTimer clock;
    clock.start();
    f.page.Btn_NoUseSignIn->click();
    // The click returns only after at least 300 ms (less a 5 ms margin), and the button is enabled
    // again before the frame is read.
    QVERIFY(clock.elapsed() >= Timing::interval(300) - 5);
    QVERIFY(f.page.Btn_NoUseSignIn->isEnabled());
    QCOMPARE(f.host.read(3, 10000), frame(Cmd::SpeakWithoutSignIn));
}

void TestSignIn::outputOptions()
{
    SignInFixture f;
    AudienceWindow &view = f.app->audience();
    QCheckBox *voteList = f.app->mainWindow().votePage().suiCheckBox_VoteListEnb;
    // Ticked first so the test can see that the list option unticks the vote page's list option
    // too.
    voteList->setChecked(true);
    f.page.suiCheckBox_SignEnb->setChecked(true);
    QVERIFY(view.StringGrid_View->isVisibleTo(&view));
    QVERIFY(!view.Panel_View->isVisibleTo(&view));

    f.page.suiCheckBox_ListEnb->setChecked(true);
    // The list option and the grid options exclude each other. Ticking it shows the name panel in
    // mode 3, hides the grid and unticks both other options.
    QVERIFY(view.Panel_View->isVisibleTo(&view));
    QVERIFY(!view.StringGrid_View->isVisibleTo(&view));
    QVERIFY(!f.page.suiCheckBox_SignEnb->isChecked());
    QVERIFY(!voteList->isChecked());
    QCOMPARE(view.GridMode, quint8(3));

    f.page.suiCheckBox_ListEnb->setChecked(false);
    QVERIFY(!view.Panel_View->isVisibleTo(&view));
    QVERIFY(!view.StringGrid_View->isVisibleTo(&view)); // unticking shows nothing else

    f.page.suiCheckBox_ListEnb->setChecked(true);
    // Leaving page 1 for page 0 unticks the list option and hides the panel.
    f.app->mainWindow().ShowPage(0); // a page change unticks both
    QVERIFY(!f.page.suiCheckBox_ListEnb->isChecked());
    QVERIFY(!view.Panel_View->isVisibleTo(&view));
}

QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
