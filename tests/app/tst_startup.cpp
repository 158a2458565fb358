/*
 * Qt Test cases that drive startup through an AppFixture, from the login password check to the run
 * model it picks, then the port dialog's greeting to a scripted host and the reply that leads to
 * the splash or to the program's end. They also cover password change on the system settings page
 * and how the version report is formatted. Every case builds its own fixture. f.dialogs records
 * each message or input box shown and takes queued answers, and it is cleared so that only the
 * boxes of the step under test are counted. f.host is the far end of the link, which a case reads
 * the greeting from and writes the reply to.
 */
#include "AppFixture.h"

#include "app/LoginDialog.h"

#include <QStyle>
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/TessaroApplication.h"
#include "control/SystemSetPage.h"
#include "link/PortNames.h"
#include "app/PortDialog.h"
#include "store/DataModule.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
// Expected texts come from the language file through ReadLangText, so the cases hold whatever
// language is loaded instead of fixed wording.
QString lang(const char *section, const char *key)
{
    return ReadLangText(QString::fromLatin1(section), QString::fromLatin1(key));
}
// The port dialog shown in a run model, with nothing shown before it counted.
PortDialog &ShowPortDialog(AppFixture &f, const QString &runModel)
{
    // The run model is set before ShowModal because what OK does depends on it: in test mode the
    // dialog goes on with no port, and in work mode it waits for the host.
    f.link().RunModel = runModel;
    PortDialog &dlg = f.app->portDialog();
    dlg.ShowModal();
    f.dialogs.clear();
    return dlg;
}
} // namespace

// Most cases are data-driven: each *_data slot adds columns and rows, and the slot of the same
// name runs once per row with QFETCH.
class TestStartup final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void login_data();
    void login();
    void screenSizeWarning_data();
    void screenSizeWarning();
    void closingLoginEndsProgram();
    void passwordChange_data();
    void passwordChange();
    void storedPortPreselects_data();
    void storedPortPreselects();
    void helloReply_data();
    void helloReply();
    void noReplyKeepsDialogForAnotherTry();
    void testModePassesWithoutPort();
    void noPortChosen_data();
    void noPortChosen();
    void closingDialogWithoutHostEndsProgram();
    void escapeClosesDialogThroughItsCloseSteps();
    void versionReport_data();
    void versionReport();
    void shortVersionReplyShowsNoOlderBytes_data();
    void shortVersionReplyShowsNoOlderBytes();
};

// Each row maps a stored password and a typed text to the run model the login reaches, where
// OtherModel means refused. The rows show that surrounding blanks are ignored (" secret" and "
// 702413 " pass), and that an empty entry passes only when the stored password is empty too. The
// code 47193628 gives test mode unless it is itself the stored password, in which case it gives
// work mode.
void TestStartup::login_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("runModel");
    QTest::newRow("second code with blanks") << "secret" << "  702413 " << RunModelName::TestModel;
    QTest::newRow("first code") << "secret" << "31904265" << RunModelName::TestModel;
    QTest::newRow("stored password") << "secret" << " secret" << RunModelName::WorkModel;
    QTest::newRow("empty stored, empty typed") << "" << "" << RunModelName::WorkModel;
    QTest::newRow("third code is the stored password") << "47193628" << "47193628" << RunModelName::WorkModel;
    QTest::newRow("third code") << "secret" << "47193628" << RunModelName::TestModel;
    QTest::newRow("wrong") << "secret" << "secre" << RunModelName::OtherModel;
    QTest::newRow("empty typed, password set") << "secret" << "" << RunModelName::OtherModel;
}

// The login takes its verdict from Return alone. A pass sets the run model, hides the login and
// opens the port dialog. A refusal shows one PassErr message, empties the edit and keeps the
// program running.
void TestStartup::login()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, runModel);
    AppFixture f;
    f.app->data().WriteStoredPassword(stored);
    LoginDialog &login = f.app->login();
    f.app->start();
    QVERIFY(login.isVisible());
    // Boxes shown while starting, such as the screen size warning, are dropped so that only boxes
    // from the Return are counted.
    f.dialogs.clear();

    // "*" for each typed character, not the style's dot.
    QCOMPARE(login.Edit_PassWard->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, login.Edit_PassWard),
             int('*'));
    login.Edit_PassWard->setText(typed);
    QTest::keyClick(login.Edit_PassWard, Qt::Key_Return);

    QCOMPARE(f.link().RunModel, runModel);
    // TestModeFlag is true only for TestModel; a WorkModel login must leave it false.
    QCOMPARE(f.app->state().TestModeFlag, runModel == RunModelName::TestModel);
    const bool passed = runModel != RunModelName::OtherModel;
    QCOMPARE(login.isVisible(), !passed);
    QCOMPARE(f.app->portDialog().isVisible(), passed);
    if (!passed) {
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("FrmPass", "PassErr")});
        QCOMPARE(login.Edit_PassWard->text(), QString());
        QVERIFY(!f.app->ended());
    } else {
        QCOMPARE(f.dialogs.count(QStringLiteral("message")), 0);
    }
}

// By these rows the warning is skipped only for a width of 1024 with a height of 768 or 1024; a
// wider, narrower or shorter screen is warned about.
void TestStartup::screenSizeWarning_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("warned");
    QTest::newRow("1280x1024") << QSize(1280, 1024) << true;
    QTest::newRow("1024x768") << QSize(1024, 768) << false;
    QTest::newRow("1024x1024") << QSize(1024, 1024) << false;
    QTest::newRow("1024x600") << QSize(1024, 600) << true;
    QTest::newRow("800x600") << QSize(800, 600) << true;
}

void TestStartup::screenSizeWarning()
{
    QFETCH(QSize, screen);
    QFETCH(bool, warned);
    AppFixture f;
    // The screen size is passed in, so the result does not depend on the screen of the machine
    // running the test.
    f.app->login().prepareForShow(screen);
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")),
             warned ? QStringList{lang("FrmPass", "ScrWring")} : QStringList{});
    // Preparing the login never turns on test mode, and the OK label comes from the language file.
    QVERIFY(!f.app->state().TestModeFlag);
    QCOMPARE(f.app->login().BitBtn_Ok->text(), lang("FrmPass", "BtnOK"));
}

// Closing the login without a pass ends the program.
void TestStartup::closingLoginEndsProgram()
{
    AppFixture f;
    f.app->start();
    f.app->login().close();
    QVERIFY(f.app->ended());
}

// Answers are queued for the three input boxes in order: old password, new password, repetition.
// Both the old answer and the repetition are trimmed (" old " and " new1" pass). Codes 31904265
// and 702413 count as the old password, but 47193628 counts only when it is the stored one. An
// empty new password, a repetition that differs, or no answers at all (cancel) refuse the change
// and keep the old password.
void TestStartup::passwordChange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("messageKey");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("stored as old") << "old" << QStringList{" old ", "new1", " new1"} << "MsgPassChngOK" << "new1";
    QTest::newRow("first code as old") << "old" << QStringList{"31904265", "n", "n"} << "MsgPassChngOK" << "n";
    QTest::newRow("second code as old") << "old" << QStringList{"702413", "n", "n"} << "MsgPassChngOK" << "n";
    QTest::newRow("third code refused") << "old" << QStringList{"47193628", "n", "n"} << "MsgPassOldErr" << "old";
    QTest::newRow("third code when stored") << "47193628" << QStringList{"47193628", "n", "n"} << "MsgPassChngOK"
                                            << "n";
    QTest::newRow("wrong old") << "old" << QStringList{"olD", "n", "n"} << "MsgPassOldErr" << "old";
    QTest::newRow("repetition differs") << "old" << QStringList{"old", "n1", "n2"} << "MsgPassOldErr" << "old";
    QTest::newRow("empty new") << "old" << QStringList{"old", "", ""} << "MsgPassOldErr" << "old";
    QTest::newRow("cancelled") << "old" << QStringList{} << "MsgPassOldErr" << "old";
}

// Inputs must be queued before changePassword, because each input box it opens takes the next
// answer at once.
void TestStartup::passwordChange()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, answers);
    QFETCH(QString, messageKey);
    QFETCH(QString, storedAfter);
    AppFixture f;
    DataModule &db = f.app->data();
    db.WriteStoredPassword(stored);
    for (const QString &a : answers)
        f.dialogs.inputs.enqueue(a);

    f.app->mainWindow().systemSetPage().changePassword();

    // Whatever the outcome, the last box is a warning titled " System " (blanks included) whose
    // text is the row's PagSysSet key.
    QCOMPARE(f.dialogs.shown.last().kind, QStringLiteral("warning"));
    QCOMPARE(f.dialogs.shown.last().title, QStringLiteral(" System "));
    for (const ScriptedDialogs::Shown &box : std::as_const(f.dialogs.shown))
        if (box.kind == QLatin1String("input"))
            QVERIFY2(box.masked, "a password box shows what is typed");
    QCOMPARE(f.dialogs.shown.last().text, ReadLangText(QStringLiteral("PagSysSet"), messageKey));
    QVERIFY(db.PasswordMatches(storedAfter));
    // The password is kept as a pbkdf2-sha256 string even when the change was refused, and
    // PasswordMatches checks against that form.
    QVERIFY(db.ReadStoredPassword().startsWith(QStringLiteral("pbkdf2-sha256$")));
}

// Entry 0 is COM1 and entry 1 is COM2. Only an exact "COM2" stored selects entry 1, so "com2",
// "COM3" and an empty name fall back to COM1. A --port value outranks the stored name; "com1"
// gives COM1 over a stored COM2, and an address gives COM1.
void TestStartup::storedPortPreselects_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("commandLine"); // --port
    QTest::addColumn<int>("entry");
    QTest::newRow("COM2") << "COM2" << "" << 1;
    QTest::newRow("COM1") << "COM1" << "" << 0;
    QTest::newRow("empty") << "" << "" << 0;
    QTest::newRow("other") << "COM3" << "" << 0;
    QTest::newRow("lower case") << "com2" << "" << 0;
    QTest::newRow("--port COM2 over a stored COM1") << "COM1" << "COM2" << 1;
    QTest::newRow("--port COM1 over a stored COM2") << "COM2" << "com1" << 0;
    QTest::newRow("--port with an address is COM1") << "COM2" << "tcp://127.0.0.1:4001" << 0;
}

void TestStartup::storedPortPreselects()
{
    QFETCH(QString, stored);
    QFETCH(QString, commandLine);
    QFETCH(int, entry);
    AppFixture f;
    f.app->data().WriteStoredPortName(stored);
    // HostReady is set beforehand so that the check below shows that showing the dialog clears it.
    f.app->state().HostReady = true;
    // The command-line port is process-wide, so the scope guard resets it and later cases do not
    // inherit this row's value.
    SetCommandLinePort(commandLine);
    const auto forget = qScopeGuard([] { SetCommandLinePort(QString()); });
    PortDialog &dlg = f.app->portDialog();
    dlg.ShowModal();
    QCOMPARE(dlg.SelectedPort(), entry);
    // The link's PortName follows the selected entry as soon as the dialog is shown, before OK.
    QCOMPARE(f.link().PortName, entry == 1 ? QStringLiteral("COM2") : QStringLiteral("COM1"));
    QVERIFY(!f.app->state().HostReady);
    QVERIFY(!dlg.PortConfirmed);
    QCOMPARE(dlg.windowTitle(), lang("FrmUart", "FrmCaption"));
}

// Bytes builds a QByteArray from ints. Both 3-byte F0 F1 F2 and a 9-byte reply starting F1 F2 F5
// are accepted; F1 F2 F7 is also accepted, but with a hardware message. Lengths 2 and 10 after F0
// F1 are refused with the length message. F0 F2 F2 is refused, and its error line lists the reply
// bytes in decimal: 0xF0 0xF2 0xF2 gives 240.242.242.
void TestStartup::helloReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("messages");
    const QString lengthMsg = QStringLiteral("@FrmUart/MsgUartChkErr+ Err_Start_UpDat_Length!");
    QTest::newRow("F0 F1 F2") << Bytes({0xF0, 0xF1, 0xF2}) << true << QStringList{};
    QTest::newRow("F1 F2 F5 and more") << Bytes({0xF1, 0xF2, 0xF5, 1, 2, 3, 4, 5, 6}) << true << QStringList{};
    QTest::newRow("unknown host type") << Bytes({0xF1, 0xF2, 0xF7}) << true
                                       << QStringList{QStringLiteral("Hardware Version Error, ID 110912")};
    QTest::newRow("2 bytes") << Bytes({0xF0, 0xF1}) << false << QStringList{lengthMsg};
    QTest::newRow("10 bytes") << Bytes({0xF0, 0xF1, 0xF2, 0, 0, 0, 0, 0, 0, 0}) << false << QStringList{lengthMsg};
    QTest::newRow("other identification")
        << Bytes({0xF0, 0xF2, 0xF2}) << false
        << QStringList{QStringLiteral("@FrmUart/MsgSoftVerErr"), QStringLiteral("  ErrorID: 00000800.240.242.242    ")};
}

// Each row goes through the same path: OK writes a fixed 3-byte greeting, which the host reads
// within 10 s, then the reply is written and the dialog ends. An accepted reply sets HostReady and
// HostAnswered and shows the splash; a refused one ends the program. Either way the link returns
// to DoNothing and COM1, the default entry, is stored.
void TestStartup::helloReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    QFETCH(QStringList, messages);
    AppFixture f;
    PortDialog &dlg = ShowPortDialog(f, RunModelName::WorkModel);

    QTest::mouseClick(dlg.BitBtn_OK, Qt::LeftButton);
    QCOMPARE(f.host.read(3, 10000), Bytes({0xF0, 0xC0, 0x4F}));
    QVERIFY(dlg.PortConfirmed);
    // The reply, not the time-out, is under test: however slow the machine.
    dlg.Timer->stop();
    f.host.write(reply);
    // Every reply ends the dialog one way or the other.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 30000);

    // Expected messages go through Texts before they are compared with the texts shown.
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")), Texts(messages));
    QCOMPARE(f.app->state().HostReady, accepted);
    QCOMPARE(dlg.HostAnswered, accepted);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(f.app->splash().isVisible(), accepted);
    QCOMPARE(f.app->ended(), !accepted);
    QCOMPARE(f.link().OperationTag(), Tag::DoNothing);
    QCOMPARE(f.app->data().ReadStoredPortName(), QStringLiteral("COM1"));
}

// With no reply, the time-out shows one MsgPcModErr message within 20 s, closes the port and
// leaves the dialog with OK enabled. A second OK resends the greeting, and the reply F0 F1 F3 then
// brings up the splash.
void TestStartup::noReplyKeepsDialogForAnotherTry()
{
    AppFixture f;
    PortDialog &dlg = ShowPortDialog(f, RunModelName::WorkModel);

    QTest::mouseClick(dlg.BitBtn_OK, Qt::LeftButton);
    QCOMPARE(f.host.read(3, 10000), Bytes({0xF0, 0xC0, 0x4F}));
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("message")), 1, 20000);
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")).first(), lang("FrmUart", "MsgPcModErr"));
    QVERIFY(!f.link().IsPortOpen());
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.BitBtn_OK->isEnabled());
    QVERIFY(!f.app->ended());

    // A second try on the same port gets its answer.
    QTest::mouseClick(dlg.BitBtn_OK, Qt::LeftButton);
    QCOMPARE(f.host.read(3, 10000), Bytes({0xF0, 0xC0, 0x4F}));
    dlg.Timer->stop();
    f.host.write(Bytes({0xF0, 0xF1, 0xF3}));
    QTRY_VERIFY_WITH_TIMEOUT(f.app->state().HostReady, 30000);
    QVERIFY(f.app->splash().isVisible());
}

// Test mode opens no port, sends nothing to the host within 300 ms, starts no timer and goes
// straight to the splash. The stored COM2 stays even though COM1 was picked, so the selection is
// not saved in this path.
void TestStartup::testModePassesWithoutPort()
{
    AppFixture f;
    f.app->data().WriteStoredPortName(QStringLiteral("COM2"));
    PortDialog &dlg = ShowPortDialog(f, RunModelName::TestModel);
    dlg.SelectPort(0);

    QTest::mouseClick(dlg.BitBtn_OK, Qt::LeftButton);

    QVERIFY(!f.link().IsPortOpen());
    QCOMPARE(f.hostReads(300), QByteArray());
    QVERIFY(!dlg.isVisible());
    QVERIFY(f.app->splash().isVisible());
    QVERIFY(!f.app->ended());
    QVERIFY(!dlg.Timer->isActive());
    QCOMPARE(f.app->data().ReadStoredPortName(), QStringLiteral("COM2"));
}

// Both run models show MsgUsbChkErr when no entry is selected; only work mode keeps the dialog
// open for another choice.
void TestStartup::noPortChosen_data()
{
    QTest::addColumn<QString>("runModel");
    QTest::addColumn<bool>("dialogStays");
    QTest::newRow("work") << RunModelName::WorkModel << true;
    QTest::newRow("test mode goes on") << RunModelName::TestModel << false;
}

void TestStartup::noPortChosen()
{
    QFETCH(QString, runModel);
    QFETCH(bool, dialogStays);
    AppFixture f;
    PortDialog &dlg = ShowPortDialog(f, runModel);
    // An index of -1 leaves no entry selected.
    dlg.SelectPort(-1);
    // Cleared after selecting, so that only the boxes from the OK click are counted.
    f.dialogs.clear();

    QTest::mouseClick(dlg.BitBtn_OK, Qt::LeftButton);

    QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("FrmUart", "MsgUsbChkErr")});
    QCOMPARE(f.hostReads(200), QByteArray());
    QVERIFY(!f.link().IsPortOpen());
    QCOMPARE(dlg.isVisible(), dialogStays);
    QCOMPARE(f.app->splash().isVisible(), !dialogStays);
    QVERIFY(dlg.BitBtn_OK->isEnabled());
    QVERIFY(!f.app->ended());
}

// OK on COM2, where no device answers, followed by closing before any reply, ends the program with
// the timer stopped. COM2 is stored, so the chosen port is saved when OK is pressed, not only when
// the host answers.
void TestStartup::closingDialogWithoutHostEndsProgram()
{
    AppFixture f;
    PortDialog &dlg = ShowPortDialog(f, RunModelName::WorkModel);
    dlg.SelectPort(1);
    QTest::mouseClick(dlg.BitBtn_OK, Qt::LeftButton); // COM2 has no device here
    dlg.close();
    QVERIFY(f.app->ended());
    QVERIFY(!f.app->splash().isVisible());
    QVERIFY(!dlg.Timer->isActive());
    QCOMPARE(f.app->data().ReadStoredPortName(), QStringLiteral("COM2"));
}

// Escape takes the same close steps and ends the program, but COM1 stays stored because OK was
// never pressed, so the COM2 selection is not saved.
void TestStartup::escapeClosesDialogThroughItsCloseSteps()
{
    AppFixture f;
    PortDialog &dlg = ShowPortDialog(f, RunModelName::WorkModel);
    dlg.SelectPort(1);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QVERIFY(f.app->ended());
    QCOMPARE(f.app->data().ReadStoredPortName(), QStringLiteral("COM1"));
}

// The version lambda builds a 16-byte reply whose first three bytes are the main core version;
// bytes 4 to 16 fill the other groups. The notice appears for versions up to 11.9.15, compared
// part by part: 10.99.99 gets it and 11.9.16 does not.
void TestStartup::versionReport_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("notice");
    const auto version = [](int a, int b, int c) {
        return Bytes({a, b, c, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    };
    QTest::newRow("11.9.15") << version(11, 9, 15) << true;
    QTest::newRow("10.99.99") << version(10, 99, 99) << true;
    QTest::newRow("11.9.16") << version(11, 9, 16) << false;
    QTest::newRow("11.10.0") << version(11, 10, 0) << false;
    QTest::newRow("12.0.0") << version(12, 0, 0) << false;
}

// Await sets the tag the link expects, and SPCommReceiveData hands it the reply directly with no
// port. The reply is shown as four groups of four bytes in a single message, and the tag then
// returns to DoNothing.
void TestStartup::versionReport()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, notice);
    AppFixture f;
    f.link().Await(Tag::GetMcuVer);
    f.link().SPCommReceiveData(reply);

    const QStringList shown = f.dialogs.texts(QStringLiteral("message"));
    QCOMPARE(shown.size(), 1);
    const QString &text = shown.first();
    // The quint8 casts keep bytes above 127 from showing as negative numbers, since QByteArray
    // yields char.
    QVERIFY(text.startsWith(QStringLiteral("Ver: 21.7.6-b729w8 \nMain Core: %1. %2. %3. 4 \n")
                                .arg(quint8(reply[0]))
                                .arg(quint8(reply[1]))
                                .arg(quint8(reply[2]))));
    QVERIFY(text.contains(QStringLiteral("Video Controller: 5. 6. 7. 8 \n")));
    QVERIFY(text.contains(QStringLiteral("Unit Firmware: 9. 10. 11. 12             \n")));
    QVERIFY(text.contains(QStringLiteral("Hub Firmware: 13. 14. 15. 16             \n")));
    QCOMPARE(text.endsWith(QStringLiteral("\nNotice: The hardware should be updated,ID>11.9.15, Err317.")), notice);
    QCOMPARE(f.link().OperationTag(), Tag::DoNothing);
}

// A short reply after a long line-check reply: the buffer still holds the
// line check's bytes behind it, and none of them may show.
void TestStartup::shortVersionReplyShowsNoOlderBytes_data()
{
    // Each group that the reply does not fill shows "--" for each missing byte. With 2 bytes there
    // is no full version to compare, so no notice appears, while 3 bytes of 11.9.15 are enough to
    // get one. The 15-byte row fills three of the four hub bytes.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("mainCore");
    QTest::addColumn<QString>("hub");
    QTest::addColumn<bool>("notice");
    QTest::newRow("4 bytes") << Bytes({12, 1, 2, 3}) << "12. 1. 2. 3" << "--. --. --. --" << false;
    QTest::newRow("3 bytes, old core") << Bytes({11, 9, 15}) << "11. 9. 15. --" << "--. --. --. --" << true;
    QTest::newRow("2 bytes: nothing to judge") << Bytes({1, 2}) << "1. 2. --. --" << "--. --. --. --" << false;
    QTest::newRow("15 bytes") << Bytes({12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) << "12. 1. 2. 3"
                              << "12. 13. 14. --" << false;
}

void TestStartup::shortVersionReplyShowsNoOlderBytes()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, mainCore);
    QFETCH(QString, hub);
    QFETCH(bool, notice);
    AppFixture f;
    // The 200-byte line-check reply of 0xAA leaves those bytes in the receive buffer ahead of the
    // short version reply.
    f.link().Await(Tag::LineCheck);
    f.link().SPCommReceiveData(QByteArray(200, char(0xAA)));
    f.link().Await(Tag::GetMcuVer);
    f.link().SPCommReceiveData(reply);

    const QStringList shown = f.dialogs.texts(QStringLiteral("message"));
    QCOMPARE(shown.size(), 1);
    const QString &text = shown.first();
    // 0xAA is 170 in decimal, so "170" anywhere in the text would mean a stale line-check byte got
    // into the report.
    QVERIFY2(!text.contains(QStringLiteral("170")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Main Core: ") + mainCore + QStringLiteral(" \n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Hub Firmware: ") + hub), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("Notice")), notice);
}

// One application object serves every case and is built before qExec runs them.
int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
