/*
 * Exercises the system-settings tab of the main window against a scripted host link, checking the
 * frames each operator action sends and the settings, state and widgets it leaves behind. Each
 * test builds a Page. It owns an AppFixture, shows the main window, connects the host unless told
 * not to, and spies on every frame the link emits. showTab opens the tab and drains the restored
 * level frames, so later checks see only the action's own frames. Tests then click buttons and
 * queue dialog answers and inputs. They feed host replies through reply() or hostSends. Finally
 * they compare the frames, rendered by Sent as two hex bytes, plus the settings keys, dialog texts
 * and widget states.
 */
#include "../app/AppFixture.h"
#include "StateReplies.h"

#include "widgets/Cursor.h"
#include "widgets/RadioGroup.h"
#include "app/MainWindow.h"
#include "app/TessaroApplication.h"
#include "control/SystemSetPage.h"
#include "control/HubDialog.h"
#include "link/HostFrame.h"
#include "proceedings/LineCheckPage.h"
#include "proceedings/SignInPage.h"
#include "store/DataModule.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

namespace {
// Reads a text from the page's own language section, so a comparison holds for whichever language
// file is active.
QString lang(const char *key)
{
    return ReadLangText(QStringLiteral("PagSysSet"), QString::fromLatin1(key));
}

// Reads a key from the SysSet section of the settings file, where the page writes what it applied
// and restores from on the next show.
QString setting(const char *key)
{
    return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
}

// Paint events of a widget: a box meant for a painted page waits for one.
struct Paints : QObject
{
    // Number of paint events seen so far; tests only check that it rose above zero.
    int count = 0;
    explicit Paints(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        // Returning false lets the paint reach the widget; the filter only counts.
        return false;
    }
};

// Writes the language file name the texts are read from; tests call it before the tab is shown, so
// the page reads its texts from that file.
void useLanguage(const char *file)
{
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), QString::fromLatin1(file));
}

// Frames as "CE 01" texts, in the order they were sent.
QStringList Sent(const QSignalSpy &spy)
{
    // Each spy entry holds the arguments of one frameSent emission; the frame bytes are the first
    // argument.
    QStringList out;
    for (const QList<QVariant> &args : spy) {
        const QByteArray f = args.at(0).toByteArray();
        // Keeps the first two bytes and drops the check byte, which framesAndKeys compares on the
        // wire instead: bytes 0xCE, 0x01 become "CE 01".
        out << QString::fromLatin1(f.left(2).toHex(' ').toUpper());
    }
    return out;
}

// Members are built in declaration order, so f must stay first: vote, page and the spy all reach
// into the fixture's application and link.
struct Page
{
    AppFixture f;
    MainWindow &vote;
    SystemSetPage &page;
    QSignalSpy frames;

    // scale goes to the fixture and sets its clock; tests that race the level timer pass a larger
    // value and the automatic setup a smaller one. hostReady false leaves the host unconnected.
    explicit Page(double scale = 0.25, bool hostReady = true)
        : f(scale)
        , vote(f.app->mainWindow())
        , page(vote.systemSetPage())
        , frames(&f.link(), &HostLink::frameSent)
    {
        if (hostReady)
            f.connectHost();
        vote.show();
        // The first-show query has its own test.
        f.app->state().SystemTabShown = true;
    }
    // The page as the operator reaches it through the menu, after the
    // restored levels went out: the frames of the action follow.
    void showTab()
    {
        // Frames counted before the show tell how many restored-level frames the show produced.
        const qsizetype before = frames.size();
        // Page 4 is the system-settings tab throughout this file.
        vote.ShowPage(4);
        // Timer_Tone carries bar changes out; once it has stopped, no restored level is still
        // pending.
        QVERIFY(QTest::qWaitFor([this] { return !vote.systemSetPage().Timer_Tone->isActive(); }, 30000));
        // The restored levels are on their way: take all of them off the
        // wire, however late a busy machine delivers them.
        const qsizetype restored = frames.size() - before;
        frames.clear();
        if (restored > 0)
            f.host.read(3 * restored, 30000);
        f.host.readFor(20);
    }
    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The state query answered by the host.
    void reply(const QByteArray &bytes)
    {
        // Puts the link into the state-query wait unless it already is, so the bytes are handled
        // as that query's answer even when no query was clicked.
        if (f.link().OperationTag() != Tag::CheckSysSet)
            f.link().Await(Tag::CheckSysSet);
        f.link().SPCommReceiveData(bytes);
    }
};

} // namespace

// Qt Test runs each private slot below as one test; a slot ending in _data fills the rows its
// partner fetches.
class TestSystemSet final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesAndKeys_data();
    void framesAndKeys();
    void plusAndMinus_data();
    void plusAndMinus();
    void noFrameWithoutConfirmation_data();
    void noFrameWithoutConfirmation();
    void resetRestoresTheProceedingsButtons();
    void invalidListPositionsReturnToTheFirstEntry();
    void renumberingPassword_data();
    void renumberingPassword();
    void levelTimerSendsTheLastChangeOnly();
    void levelsBeforeTheHostAnsweredAreOnlySaved();
    void tabShowRestoresAndQueriesOnce();
    void badStoredNumbersGiveOneErrorAndTheTabWorks_data();
    void badStoredNumbersGiveOneErrorAndTheTabWorks();
    void hostChairmenOutliveTheNextShow();
    void textsFollowTheLanguage();
    void stateReply_data();
    void stateReply();
    void stateReplyMovesBarsThroughTheLevelTimer();
    void shortReplyDoesNotKeepAnEarlierSignedInCount();
    void stateQueryTimesOutAndKeepsTheTag();
    void automaticSetup();
    void hubTotalAndSet_data();
    void hubTotalAndSet();
    void hubFieldsFromALongReplyAndGet();
};

// ------------------------------------------------------------------ actions

void TestSystemSet::framesAndKeys_data()
{
    QTest::addColumn<QString>("action");
    // The kind of entry depends on the action: text typed into an edit, a list index, a radio
    // index, or an answer queued for an input dialog.
    QTest::addColumn<QString>("entry");  // unit entry, close time, list position or input answer
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("keys"); // "Key=value" after the action
    QTest::addColumn<QString>("warning");  // expected warning text, or empty

    // The warnings begin with a line break and end with spaces, and are compared exactly.
    const QString badOpen = QStringLiteral("\n 单元号输入有误,打开单元不成功!   ");
    const QString badClose = QStringLiteral("\n 单元号输入有误,关闭单元不成功!   ");
    const QString badTime = QStringLiteral("\n 时间输入有误,时间设置不成功!   ");
    // Unit numbers 1 to 250 go out as they are; 251 to 500 go out as the entry minus 250, so 251
    // sends 01 and 500 sends FA.
    QTest::newRow("open 1") << "open" << "1" << QStringList{"CE 01"} << QStringList{} << "";
    QTest::newRow("open 250") << "open" << "250" << QStringList{"CE FA"} << QStringList{} << "";
    QTest::newRow("open 251") << "open" << "251" << QStringList{"CE 01"} << QStringList{} << "";
    QTest::newRow("open 500") << "open" << "500" << QStringList{"CE FA"} << QStringList{} << "";
    // Zero, 501, words and an empty field give a warning and send nothing. Only "Set" with a
    // capital, in the open field, starts the automatic setup.
    QTest::newRow("open 0") << "open" << "0" << QStringList{} << QStringList{} << badOpen;
    QTest::newRow("open 501") << "open" << "501" << QStringList{} << QStringList{} << badOpen;
    QTest::newRow("open set") << "open" << "set" << QStringList{} << QStringList{} << badOpen;
    QTest::newRow("open empty") << "open" << "" << QStringList{} << QStringList{} << badOpen;
    QTest::newRow("close 251") << "close" << "251" << QStringList{"CC 01"} << QStringList{} << "";
    QTest::newRow("close 500") << "close" << "500" << QStringList{"CC FA"} << QStringList{} << "";
    QTest::newRow("close 0") << "close" << "0" << QStringList{} << QStringList{} << badClose;
    QTest::newRow("close Set") << "close" << "Set" << QStringList{} << QStringList{} << badClose;
    // Closing all units uses the FB code in place of a unit number.
    QTest::newRow("close all") << "closeAll" << "" << QStringList{"CC FB"} << QStringList{} << "";
    QTest::newRow("reset") << "reset" << "" << QStringList{"F8 E0"} << QStringList{} << "";
    // A close time of 0 is stored and sent as 252, which is 0xFC.
    QTest::newRow("close time 0") << "autoTime" << "0" << QStringList{"FE FC"} << QStringList{"CanSpkTime=252"} << "";
    QTest::newRow("close time 15") << "autoTime" << "15" << QStringList{"FE 0F"} << QStringList{"CanSpkTime=15"} << "";
    QTest::newRow("close time 250") << "autoTime" << "250" << QStringList{"FE FA"} << QStringList{"CanSpkTime=250"}
                                    << "";
    // 251 is refused and the stored close time keeps its earlier 15.
    QTest::newRow("close time 251") << "autoTime" << "251" << QStringList{} << QStringList{"CanSpkTime=15"} << badTime;
    QTest::newRow("close time x") << "autoTime" << "1x" << QStringList{} << QStringList{} << badTime;
    // The mode list index picks both the frame and the word stored under WorkMode.
    QTest::newRow("mode FIFO") << "mode" << "0" << QStringList{"F0 FE"} << QStringList{"WorkMode=FIFO"} << "";
    QTest::newRow("mode open") << "mode" << "3" << QStringList{"F0 CE"} << QStringList{"WorkMode=TREE"} << "";
    QTest::newRow("mode chairman") << "mode" << "4" << QStringList{"F0 C6"} << QStringList{"WorkMode=C.Only"} << "";
    // List index i sends 0x81 + i, so index 11 gives 0x8C, twelve microphones.
    QTest::newRow("one microphone") << "mics" << "0" << QStringList{"80 81"} << QStringList{} << "";
    QTest::newRow("twelve microphones") << "mics" << "11" << QStringList{"80 8C"} << QStringList{} << "";
    // Chairman index i sends 0x31 + i and stores i + 1.
    QTest::newRow("chairmen 1") << "chair" << "0" << QStringList{"80 31"} << QStringList{"ChairNum=1"} << "";
    QTest::newRow("chairmen 12") << "chair" << "11" << QStringList{"80 3C"} << QStringList{"ChairNum=12"} << "";
    QTest::newRow("chairman tone on") << "tone" << "1" << QStringList{"F0 8C"} << QStringList{} << "";
    QTest::newRow("chairman tone off") << "tone" << "0" << QStringList{"F0 86"} << QStringList{} << "";
    QTest::newRow("voice on") << "voice" << "1" << QStringList{"F0 E3"} << QStringList{"AutoSndEnb=1"} << "";
    QTest::newRow("voice off") << "voice" << "0" << QStringList{"F0 E4"} << QStringList{"AutoSndEnb=0"} << "";
    QTest::newRow("card on") << "cardOn" << "" << QStringList{"F0 8F"} << QStringList{} << "";
    QTest::newRow("card off") << "cardOff" << "" << QStringList{"F0 80"} << QStringList{} << "";
    QTest::newRow("displays on") << "lcdOn" << "" << QStringList{"80 0A"} << QStringList{} << "";
    QTest::newRow("displays off") << "lcdOff" << "" << QStringList{"80 0B"} << QStringList{} << "";
    // The count is stored twice, as the system size and as the expected count; 300 goes out as
    // 0x32, which is 300 minus 250.
    QTest::newRow("unit count 300") << "count" << "300" << QStringList{"C0 32"}
                                    << QStringList{"SysMuch=300", "MustCome=300"} << "";
    QTest::newRow("unit count 1") << "count" << " 1 " << QStringList{"C0 01"}
                                  << QStringList{"SysMuch=1", "MustCome=1"} << "";
    // A leading @ names a language text by section and key. A refused or cancelled count leaves
    // SysMuch at 40.
    QTest::newRow("unit count 501") << "count" << "501" << QStringList{} << QStringList{"SysMuch=40"}
                                    << "@PagSysSet/MsgSetMuchErr";
    QTest::newRow("unit count cancelled") << "count" << "" << QStringList{} << QStringList{"SysMuch=40"}
                                          << "@PagSysSet/MsgSetMuchErr";
    // Renumbering follows the same 250 split as the unit field: 251 sends 01, while 0 sends FA.
    QTest::newRow("renumber 0") << "renumber" << "0" << QStringList{"C6 FA"} << QStringList{} << "";
    QTest::newRow("renumber 251") << "renumber" << "251" << QStringList{"C6 01"} << QStringList{} << "";
    QTest::newRow("renumber 501") << "renumber" << "501" << QStringList{} << QStringList{}
                                  << "@PagSysSet/MsgIDErrChngFail";
    QTest::newRow("renumber cancelled") << "renumber" << "" << QStringList{} << QStringList{}
                                        << "@PagSysSet/MsgIDErrChngFail";
}

void TestSystemSet::framesAndKeys()
{
    QFETCH(QString, action);
    QFETCH(QString, entry);
    QFETCH(QStringList, frames);
    QFETCH(QStringList, keys);
    QFETCH(QString, warning);
    Page p;
    SystemSetPage &s = p.page;
    // Sets the unit count, which also limits the plus button.
    p.f.app->state().UnitCount = 40;
    p.showTab();
    QPushButton *button = nullptr;
    // Buttons that disable themselves while their frame goes out.
    bool selfDisabling = true;
    if (action == "open" || action == "close") {
        s.Edit_CellNum->setText(entry);
        button = action == "open" ? s.Bitn_OpenCell : s.Bitn_CloseCell;
        selfDisabling = false;
    } else if (action == "closeAll") {
        button = s.Bitn_CloseAll;
    } else if (action == "reset") {
        button = s.Bitn_SysRest;
        selfDisabling = false;
    } else if (action == "autoTime") {
        s.Edit_AutoTime->setText(entry);
        button = s.Btn_SetAutoTime;
    } else if (action == "mode") {
        s.ComboBox_SetWorkMode->setCurrentIndex(entry.toInt());
        button = s.Btn_SetWorkMode;
    } else if (action == "mics") {
        s.ComboBox_SetSpkMuch->setCurrentIndex(entry.toInt());
        button = s.Btn_SetSpkMuch;
    } else if (action == "chair") {
        s.ComboBox_SetChairNum->setCurrentIndex(entry.toInt());
        button = s.Btn_SetChairNum;
    } else if (action == "tone") {
        s.RadioGroup_ChairSnd->SetItemIndex(entry.toInt());
        button = s.Btn_SetChairSnd;
    } else if (action == "voice") {
        s.RadioGroup_AutoOpen->SetItemIndex(entry.toInt());
        button = s.suiBtn_AutoOpen;
    } else if (action == "cardOn") {
        button = s.suiBtn_CardEnb;
    } else if (action == "cardOff") {
        button = s.suiBtn_CardDis;
    } else if (action == "lcdOn") {
        button = s.suiButton_LcdEnb;
    } else if (action == "lcdOff") {
        button = s.suiButton_LcdDis;
    } else if (action == "count") {
        // The count comes from an input dialog; an empty answer is what the "cancelled" row
        // checks.
        p.f.dialogs.inputs.enqueue(entry);
        button = s.Bitn_SetSpkCellMuch;
        selfDisabling = false;
    } else if (action == "renumber") {
        p.f.dialogs.inputs.enqueue(QString()); // the first-start password is empty
        // The second input is the new unit number, asked after the password passed.
        p.f.dialogs.inputs.enqueue(entry);
        button = s.Bitn_SetCellNumAtOnce;
        selfDisabling = false;
    }
    QVERIFY(button);
    bool disabledWhileSending = false;
    // Runs at each frame sent. With several frames, the state at the last one decides. The page is
    // the context, so the connection ends with it.
    QObject::connect(&p.f.link(), &HostLink::frameSent, &s,
                     [&] { disabledWhileSending = !button->isEnabled() && BusyCursorShown(); });
    p.click(button);

    QCOMPARE(Sent(p.frames), frames);
    // Only warning boxes are compared here; questions and messages are left to other tests.
    QCOMPARE(p.f.dialogs.texts(QStringLiteral("warning")), warning.isEmpty() ? QStringList() : Texts({warning}));
    for (const QString &kv : keys) {
        const QStringList parts = kv.split(QLatin1Char('='));
        // Each "Key=value" pair is split at '=' and checked against the settings file.
        QCOMPARE(setting(parts[0].toLatin1().constData()), parts[1]);
    }
    // Without a frame there was no sending time to observe.
    if (!frames.isEmpty())
        QCOMPARE(disabledWhileSending, selfDisabling);
    // Whatever the outcome, the button ends enabled and the busy cursor is gone.
    QVERIFY(button->isEnabled());
    QVERIFY(!BusyCursorShown());
    // And on the wire, with the check byte.
    QByteArray wire;
    for (const QString &f : frames) {
        const QByteArray pair = QByteArray::fromHex(f.toLatin1());
        // HostFrame adds the check byte, so the bytes read back from the host must match these in
        // full.
        wire += HostFrame(quint8(pair[0]), quint8(pair[1]));
    }
    // Reads exactly the expected byte count within ten seconds; a missing or different byte fails
    // the compare.
    QCOMPARE(p.f.host.read(wire.size(), 10000), wire);
    if (action == "chair" && !frames.isEmpty())
        QCOMPARE(int(p.f.app->state().ChairmanCount), entry.toInt() + 1);
    if (action == "count" && !frames.isEmpty()) {
        // " 1 " is trimmed before use, so the state holds 1 and the expected count follows it.
        QCOMPARE(int(p.f.app->state().UnitCount), entry.trimmed().toInt());
        QCOMPARE(p.f.app->state().ExpectedCount, p.f.app->state().UnitCount);
    }
}

void TestSystemSet::plusAndMinus_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QString>("after");
    QTest::newRow("1 +") << "1" << true << "2";
    QTest::newRow("39 +") << "39" << true << "40";
    // With the unit count at 40, plus stops there; minus stops at 1.
    QTest::newRow("40 + stops at the unit count") << "40" << true << "40";
    QTest::newRow("2 -") << "2" << false << "1";
    QTest::newRow("1 - stops at 1") << "1" << false << "1";
    // Entries outside the steppable range, or not numbers, are left as they are.
    QTest::newRow("251 ignored") << "251" << false << "251";
    QTest::newRow("text ignored") << "ab" << true << "ab";
}

void TestSystemSet::plusAndMinus()
{
    QFETCH(QString, entry);
    QFETCH(bool, plus);
    Page p;
    p.f.app->state().UnitCount = 40;
    p.showTab();
    p.page.Edit_CellNum->setText(entry);
    // suiButton1 steps up and suiButton3 steps down.
    p.click(plus ? p.page.suiButton1 : p.page.suiButton3);
    QTEST(p.page.Edit_CellNum->text(), "after");
    // Stepping sends nothing and raises no box.
    QVERIFY(p.frames.isEmpty());
    QVERIFY(p.f.dialogs.shown.isEmpty());
}

void TestSystemSet::noFrameWithoutConfirmation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::newRow("close all") << "Bitn_CloseAll" << "@PagSysSet/MsgDoCutAll";
    QTest::newRow("reset") << "Bitn_SysRest" << "@PageCheck/MsgDoYouRst";
    QTest::newRow("card on") << "suiBtn_CardEnb" << "@PagSysSet/MsgUseCard";
    QTest::newRow("card off") << "suiBtn_CardDis" << "@PagSysSet/MsgNotUseCard";
    QTest::newRow("displays on") << "suiButton_LcdEnb" << "@PagSysSet/MsgUseLCD";
    QTest::newRow("displays off") << "suiButton_LcdDis" << "@PagSysSet/MsgNotUseLCD";
    QTest::newRow("renumber") << "Bitn_SetCellNumAtOnce" << "@PagSysSet/MsgDoYouResetID";
}

void TestSystemSet::noFrameWithoutConfirmation()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    Page p;
    // With language code 2, the confirmation questions are read from the language file, as the @
    // texts in the rows name them.
    p.f.app->state().LanguageCode = QStringLiteral("2");
    p.showTab();
    // Declining the question must stop the action before any frame.
    p.f.dialogs.answers.enqueue(false);
    p.click(p.page.findChild<QPushButton *>(button));
    QCOMPARE(p.f.dialogs.texts(QStringLiteral("question")), Texts({question}));
    QVERIFY(p.frames.isEmpty());
    // Only the question was shown: no warning or message follows a refusal.
    QCOMPARE(p.f.dialogs.shown.size(), 1);
}

void TestSystemSet::resetRestoresTheProceedingsButtons()
{
    Page p;
    p.showTab();
    // Puts the other pages in mid-proceeding: voting on, line check off, sign-in running.
    p.f.app->state().VotingActive = 1;
    LineCheckPage &lc = p.vote.lineCheckPage();
    SignInPage &si = p.vote.signInPage();
    lc.BitBtn_LineChk->setEnabled(false);
    si.Btn_SignInStop->setEnabled(true);
    si.Btn_SignInStart->setEnabled(false);
    bool resetButtonOffWhileSending = false;
    QObject::connect(&p.f.link(), &HostLink::frameSent, &p.page,
                     [&] { resetButtonOffWhileSending = !lc.Btn_RstCell->isEnabledTo(&lc); });
    p.click(p.page.Bitn_SysRest);
    QCOMPARE(Sent(p.frames), QStringList{"F8 E0"});
    QVERIFY(resetButtonOffWhileSending);
    // The reset also ends voting.
    QCOMPARE(p.f.app->state().VotingActive, 0);
    // Those pages are not shown: their own state of each button counts.
    QVERIFY(lc.Btn_RstCell->isEnabledTo(&lc));
    QVERIFY(lc.BitBtn_LineChk->isEnabledTo(&lc));
    QVERIFY(!si.Btn_SignInStop->isEnabledTo(&si));
    QVERIFY(si.Btn_SignInStart->isEnabledTo(&si));
}

void TestSystemSet::invalidListPositionsReturnToTheFirstEntry()
{
    Page p;
    p.showTab();
    const QString before = setting("WorkMode");
    // An index of -1 means nothing is chosen in the list.
    p.page.ComboBox_SetWorkMode->setCurrentIndex(-1);
    p.click(p.page.Btn_SetWorkMode);
    p.page.ComboBox_SetSpkMuch->setCurrentIndex(-1);
    p.click(p.page.Btn_SetSpkMuch);
    // Nothing chosen in the chairman list: nothing happens at all.
    p.page.ComboBox_SetChairNum->setCurrentIndex(-1);
    p.click(p.page.Btn_SetChairNum);
    QVERIFY(p.frames.isEmpty());
    // The mode and microphone lists each give one message and fall back to index 0; the chairman
    // list gives none.
    QCOMPARE(p.f.dialogs.texts(QStringLiteral("message")),
             (QStringList{"工作模式设置有误,请重新选择!", "发言人数设置有误,请重新选择!"}));
    QCOMPARE(p.page.ComboBox_SetWorkMode->currentIndex(), 0);
    QCOMPARE(p.page.ComboBox_SetSpkMuch->currentIndex(), 0);
    // Neither the stored mode word nor the stored chairman count moves; the chairman count stays
    // at 1.
    QCOMPARE(setting("WorkMode"), before);
    QCOMPARE(setting("ChairNum"), QStringLiteral("1"));
}

void TestSystemSet::renumberingPassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("passes");
    // The typed password is trimmed but compared with case, so " geheim " passes and "Geheim"
    // fails.
    QTest::newRow("right password") << "geheim" << " geheim " << "2" << true;
    QTest::newRow("wrong password") << "geheim" << "Geheim" << "2" << false;
    // An empty answer fails when a password is stored, but matches an empty stored password.
    QTest::newRow("cancelled, password set") << "geheim" << "" << "2" << false;
    QTest::newRow("cancelled, empty password") << "" << "" << "1" << true;
    // Other digit strings are refused like any wrong password.
    QTest::newRow("access code does not unlock") << "geheim" << "31904265" << "2" << false;
    QTest::newRow("second access code does not unlock") << "geheim" << "702413" << "1" << false;
}

void TestSystemSet::renumberingPassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, language);
    QFETCH(bool, passes);
    Page p;
    p.f.app->data().WriteStoredPassword(stored);
    p.f.app->state().LanguageCode = language;
    p.showTab();
    p.f.dialogs.inputs.enqueue(typed);
    // The second input is the new unit number 7, which goes out as C6 07 when the password passed.
    p.f.dialogs.inputs.enqueue(QStringLiteral("7"));
    p.click(p.page.Bitn_SetCellNumAtOnce);

    const auto &shown = p.f.dialogs.shown;
    QCOMPARE(shown.at(0).kind, QStringLiteral("question"));
    // Under language code 1 the question carries a fixed title; otherwise its text comes from the
    // language file.
    if (language == "1")
        QCOMPARE(shown.at(0).title, QStringLiteral(" 系统信息! "));
    else
        QCOMPARE(shown.at(0).text, lang("MsgDoYouResetID"));
    QCOMPARE(shown.at(1).title, ReadLangText(QStringLiteral("FrmPass"), QStringLiteral("EnterPass")));
    // The password prompt masks what is typed.
    QVERIFY(shown.at(1).masked);
    if (passes) {
        QCOMPARE(shown.at(2).title, lang("MsgEnterUnitID"));
        QCOMPARE(Sent(p.frames), QStringList{"C6 07"});
    } else {
        QCOMPARE(p.f.dialogs.texts(QStringLiteral("warning")), QStringList{lang("MsgPassErrChngIDErr")});
        // On failure the warning is the third and last box: the unit-number prompt never appears.
        QCOMPARE(shown.size(), 3);
        QVERIFY(p.frames.isEmpty());
    }
    // The stored password is never replaced by what was typed.
    QVERIFY(p.f.app->data().PasswordMatches(stored));
}

// ------------------------------------------------------------------- levels

void TestSystemSet::levelTimerSendsTheLastChangeOnly()
{
    // A slower clock: the changes come well inside the timer's two ticks even on a loaded machine.
    Page p(10.0);
    // Clears the restored-level frames, so only the bass changes below can appear.
    p.showTab();
    QSlider *bass = p.page.TrackBar_Bass;
    // Five changes in quick succession should collapse into one frame carrying the last value.
    for (int pos : {30, 33, 36, 38, 40}) {
        bass->setValue(pos);
        QTest::qWait(Timing::interval(5));
    }
    // Right after the changes, the timer has not fired yet.
    QVERIFY(p.frames.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(p.frames.size(), 1, 2000);
    // Bass 40 goes out as F2 AB and is stored.
    QCOMPARE(Sent(p.frames), QStringList{"F2 AB"});
    QCOMPARE(setting("Bass"), QStringLiteral("40"));
    // A long wait proves the timer fires once for the burst and does not repeat.
    QTest::qWait(Timing::interval(40));
    QCOMPARE(p.frames.size(), 1);

    // The voice level runs backwards.
    p.frames.clear();
    // The voice level runs the other way on the wire: the top position 100 sends F0 02.
    p.page.TrackBar_AutoLeve->setValue(100);
    QTRY_COMPARE_WITH_TIMEOUT(Sent(p.frames), QStringList{"F0 02"}, 2000);
    QCOMPARE(setting("AutoSpkLeve"), QStringLiteral("100"));
}

void TestSystemSet::levelsBeforeTheHostAnsweredAreOnlySaved()
{
    Page p(0.25, false);
    // The link is in its working model, but the host has not answered.
    p.f.link().RunModel = RunModelName::WorkModel;
    p.showTab();
    p.page.TrackBar_Treble->setValue(7);
    p.page.TrackBar_Volume->setValue(39);
    // Saving waits for the timer, hence the retrying compare.
    QTRY_COMPARE(setting("VolumeMain"), QStringLiteral("39"));
    QCOMPARE(setting("Treble"), QStringLiteral("7"));
    QTest::qWait(50);
    // Before the host answered, the bar changes are only written to the settings: no frame, no
    // dialog.
    QVERIFY(p.frames.isEmpty());
    QVERIFY(p.f.dialogs.shown.isEmpty());
}

// ----------------------------------------------------------------- tab show

void TestSystemSet::tabShowRestoresAndQueriesOnce()
{
    Page p;
    // Stored values are written before the first show, so the show has to read them back.
    WriteIniText(Files::Settings, "SysSet", "Treble", "12");
    // 60 is above the line-in bar's range; the bar holds 40 and the show writes 40 back.
    WriteIniText(Files::Settings, "SysSet", "VolumeLine", "60"); // clamped by the bar
    WriteIniText(Files::Settings, "SysSet", "ChairNum", "3");
    WriteIniText(Files::Settings, "SysSet", "CardConEnb", "0");
    WriteIniText(Files::Settings, "SysSet", "LcdConEnb", "1");
    WriteIniText(Files::Settings, "SysSet", "AutoSndEnb", "1");
    WriteIniText(Files::Settings, "SysSet", "TalkViewEnb", "0");
    WriteIniText(Files::Settings, "SysSet", "ChairNumChangeEnb", "0");
    WriteIniText(Files::Settings, "SysSet", "AutoSpkLeve", "50");
    // Makes this show the tab's first, which sends the state query.
    p.f.app->state().SystemTabShown = false;
    p.vote.ShowPage(4);
    SystemSetPage &s = p.page;
    QCOMPARE(s.TrackBar_Treble->value(), 12);
    QCOMPARE(s.TrackBar_AutoLeve->value(), 50);
    QCOMPARE(s.TrackBar_LineIn->value(), 40);
    // Stored chairman count 3 selects list index 2 and sets the application state.
    QCOMPARE(s.ComboBox_SetChairNum->currentIndex(), 2);
    QCOMPARE(int(p.f.app->state().ChairmanCount), 3);
    // ChairNumChangeEnb 0 locks the chairman list.
    QVERIFY(!s.ComboBox_SetChairNum->isEnabled());
    // The stored card and display flags decide which button of each pair is enabled, as checked
    // here.
    QVERIFY(!s.suiBtn_CardEnb->isEnabled());
    QVERIFY(s.suiBtn_CardDis->isEnabled());
    QVERIFY(s.suiButton_LcdEnb->isEnabled());
    // TalkViewEnb 0 disables Btn_OpenGrndFrm.
    QVERIFY(!s.Btn_OpenGrndFrm->isEnabled());
    QCOMPARE(s.RadioGroup_AutoOpen->ItemIndex(), 1);
    // First show with the host answered: the state query goes out.
    QCOMPARE(p.f.link().OperationTag(), Tag::CheckSysSet);
    QVERIFY(!s.Btn_ViewModeState->isEnabled());
    // Until a reply arrives, the report's last line says the state is not known.
    QCOMPARE(s.reportLine(7), lang("MsgStateNotOK"));
    QTRY_VERIFY(!p.vote.systemSetPage().Timer_Tone->isActive());
    // The query is the first frame of the show.
    QCOMPARE(Sent(p.frames).first(), QStringLiteral("E0 E0"));
    // The restored levels went through the level timer: the last one changed
    // is sent, once the query has ended (here by its time-out).
    QTRY_COMPARE_WITH_TIMEOUT(Sent(p.frames).size(), 2, 30000);
    // Only one restored level goes out, after the query has timed out.
    QCOMPARE(Sent(p.frames).mid(1), QStringList{"F0 34"});
    QCOMPARE(setting("AutoSpkLeve"), QStringLiteral("50"));
    QCOMPARE(setting("VolumeLine"), QStringLiteral("40"));

    p.frames.clear();
    // Leaving and coming back shows the tab again, but the query belongs to the first show only.
    p.vote.ShowPage(0);
    p.vote.ShowPage(4);
    QTRY_VERIFY(!p.vote.systemSetPage().Timer_Tone->isActive());
    QVERIFY(!Sent(p.frames).contains(QStringLiteral("E0 E0")));
}

void TestSystemSet::badStoredNumbersGiveOneErrorAndTheTabWorks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("opening"); // how the box begins
    // The error box begins with a language-dependent opening, checked for both language files.
    QTest::newRow("Chinese") << "Chinese.lng" << QStringLiteral("设置文件 ");
    QTest::newRow("English") << "English.lng" << QStringLiteral("The value \"\" of Treble");
}

void TestSystemSet::badStoredNumbersGiveOneErrorAndTheTabWorks()
{
    QFETCH(QString, language);
    QFETCH(QString, opening);
    Page p;
    useLanguage(qPrintable(language));
    // Treble empty, bass a word and the chairman count a letter are all refused; the middle bar's
    // 14 is a valid number.
    WriteIniText(Files::Settings, "SysSet", "Treble", "");
    WriteIniText(Files::Settings, "SysSet", "Bass", "loud");
    WriteIniText(Files::Settings, "SysSet", "Mediant", "14");
    WriteIniText(Files::Settings, "SysSet", "ChairNum", "x");
    WriteIniText(Files::Settings, "SysSet", "ChairNumChangeEnb", "1");
    p.f.app->state().ChairmanCount = 2;
    // Counting starts before the show, so the paint that the box waits for is seen.
    Paints painted(&p.page);
    p.vote.ShowPage(4);
    // Not over a blank page: the box waits for the tab's paint.
    QCOMPARE(p.f.dialogs.count(QStringLiteral("error")), 0);
    QTRY_COMPARE(p.f.dialogs.count(QStringLiteral("error")), 1);
    QVERIFY(painted.count > 0);
    const QString sys = QStringLiteral("SysSet");
    const QString box = p.f.dialogs.texts(QStringLiteral("error")).first();
    // The single box joins one message per bad key, in the order Treble, Bass, ChairNum, separated
    // by a blank line.
    QCOMPARE(box, QStringList({NotANumberMessage(Files::Settings, sys, QStringLiteral("Treble"), QString()),
                               NotANumberMessage(Files::Settings, sys, QStringLiteral("Bass"), QStringLiteral("loud")),
                               NotANumberMessage(Files::Settings, sys, QStringLiteral("ChairNum"), QStringLiteral("x"))})
                      .join(QStringLiteral("\n\n")));
    QVERIFY2(box.startsWith(opening), qPrintable(box));
    // The box names the settings file.
    QVERIFY(box.contains(QStringLiteral("ChSet.mdb")));
    QTRY_VERIFY(!p.vote.systemSetPage().Timer_Tone->isActive());
    // Waiting until the level timer has stopped shows the error is not raised twice.
    QCOMPARE(p.f.dialogs.count(QStringLiteral("error")), 1);
    QCOMPARE(p.page.TrackBar_Mediant->value(), 14);
    // A refused stored chairman count leaves the earlier count of 2 in the state.
    QCOMPARE(int(p.f.app->state().ChairmanCount), 2);
    // ChairNumChangeEnb 1 leaves the chairman list usable.
    QVERIFY(p.page.ComboBox_SetChairNum->isEnabled());
    // The tab goes on working.
    p.page.Edit_CellNum->setText(QStringLiteral("5"));
    p.click(p.page.Bitn_OpenCell);
    QVERIFY(Sent(p.frames).contains(QStringLiteral("CE 05")));
}

void TestSystemSet::hostChairmenOutliveTheNextShow()
{
    Page p;
    WriteIniText(Files::Settings, "SysSet", "ChairNum", "3");
    p.showTab();
    QCOMPARE(int(p.f.app->state().ChairmanCount), 3);
    // Byte 15 of 0x31 reports one chairman, so the stored 3 is replaced.
    p.reply(Reply(35, {{15, 0x31}}));
    QCOMPARE(int(p.f.app->state().ChairmanCount), 1);
    // The host's count is also written to the settings.
    QCOMPARE(setting("ChairNum"), QStringLiteral("1"));
    p.vote.ShowPage(0);
    p.showTab();
    // The next show restores the host's count, not the one written before it.
    QCOMPARE(int(p.f.app->state().ChairmanCount), 1);
    QCOMPARE(p.page.ComboBox_SetChairNum->currentIndex(), 0);
}

void TestSystemSet::textsFollowTheLanguage()
{
    Page p;
    useLanguage("English.lng");
    p.showTab();
    SystemSetPage &s = p.page;
    // Drops any boxes raised by the show, so only the actions below are counted.
    p.f.dialogs.clear();
    // "abc" fails both the open and the close check.
    s.Edit_CellNum->setText(QStringLiteral("abc"));
    p.click(s.Bitn_OpenCell);
    p.click(s.Bitn_CloseCell);
    s.Edit_AutoTime->setText(QStringLiteral("300"));
    p.click(s.Btn_SetAutoTime);
    s.ComboBox_SetWorkMode->setCurrentIndex(-1);
    p.click(s.Btn_SetWorkMode);
    s.ComboBox_SetSpkMuch->setCurrentIndex(-1);
    p.click(s.Btn_SetSpkMuch);
    // In English the warnings keep their leading line break and take their texts from the language
    // file.
    QCOMPARE(p.f.dialogs.texts(QStringLiteral("warning")),
             (QStringList{"\n" + lang("MsgOpenNumErr"), "\n" + lang("MsgCloseNumErr"), "\n" + lang("MsgTimeErr")}));
    QCOMPARE(p.f.dialogs.shown.first().title, QStringLiteral("System message"));
    QCOMPARE(p.f.dialogs.texts(QStringLiteral("message")), (QStringList{lang("MsgModeErr"), lang("MsgSpkNumErr")}));
    QVERIFY(p.frames.isEmpty());
    // No box may still carry the Chinese error fragment.
    for (const ScriptedDialogs::Shown &box : std::as_const(p.f.dialogs.shown))
        QVERIFY2(!box.text.contains(QStringLiteral("有误")), qPrintable(box.text));

    // The automatic setup's lines.
    s.Edit_CellNum->setText(QStringLiteral("Set"));
    p.click(s.Bitn_OpenCell);
    // Stops the setup timer, so the step is advanced by hand with onAutoSetupTick.
    p.vote.systemSetPage().Timer_Auto_Init_Set->stop();
    QCOMPARE(s.reportLine(1), lang("MsgSetupRunning"));
    QCOMPARE(s.reportLine(3), lang("MsgSetupFirst"));
    s.onAutoSetupTick();
    QCOMPARE(s.reportLine(3), QStringLiteral("Step 1: reset the system"));
    // The stopped setup leaves the busy cursor on; it is cleared by hand.
    SetBusyCursor(false);
}

// ------------------------------------------------------------- state reply

void TestSystemSet::stateReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("lines"); // lines 1..4 of the report
    QTest::addColumn<QString>("autoTime");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mics");
    QTest::addColumn<int>("closeTime");
    QTest::addColumn<int>("chairList");
    QTest::addColumn<int>("chairmen");
    QTest::addColumn<QStringList>("hubs");
    QTest::addColumn<QString>("modeWord"); // empty: the stored word (a code the table lacks)

    const QStringList hubsBefore{"1", "2", "3", "4"};
    // Byte 18 of 0x21 adds 250s to the first two counts: byte 0 of 10 becomes 260, and byte 1 of 7
    // becomes 507. Byte 7 of 15 is the close time.
    QTest::newRow("250s from byte 18")
        << Reply(35, {{0, 10}, {1, 7}, {3, 0xFE}, {4, 0x83}, {7, 15}, {8, 0xC6}, {15, 0x31}, {18, 0x21}, {19, 4},
                      {28, 1}, {31, 10}, {32, 20}})
        << QStringList{"@PagSysSet/MsgStateL1+260", "@PagSysSet/MsgStateL2+507", "@PagSysSet/MsgStateL3+254",
                       "@PagSysSet/MsgStateL4+15"}
        << "15" << 0 << 2 << 6 << 0 << 1 << QStringList{"10", "20", "0", "0"} << "FIFO";
    // Byte 7 of 252 means the automatic close is off; the edit and report show 0.
    QTest::newRow("close off shows 0")
        << Reply(35, {{0, 40}, {1, 40}, {7, 252}, {15, 0x33}})
        << QStringList{"@PagSysSet/MsgStateL1+40", "@PagSysSet/MsgStateL2+40", "@PagSysSet/MsgStateL3+0",
                       "@PagSysSet/MsgStateL4+0"}
        << "0" << 1 << 1 << 1 << 2 << 3 << QStringList{"0", "0", "0", "0"} << "";
    // Mode code 0xCC has no list entry and gives index -1. Chairman byte 0x20 clears the list
    // selection and leaves the count at its earlier 5.
    QTest::newRow("request mode has no entry; chairman 0x20 blanks")
        << Reply(35, {{3, 0xCC}, {4, 0x8C}, {7, 3}, {8, 0x9E}, {15, 0x20}})
        << QStringList{"@PagSysSet/MsgStateL1+0", "@PagSysSet/MsgStateL2+0", "@PagSysSet/MsgStateL3+0",
                       "@PagSysSet/MsgStateL4+3"}
        << "3" << -1 << 11 << -1 << -1 << 5 << QStringList{"0", "0", "0", "0"} << "REQUEST";
    // A short reply shows "--" for the signed-in count and leaves the four hub fields as they
    // were.
    QTest::newRow("12 bytes: short, hub fields stay")
        << Reply(12, {{0, 33}, {1, 99}, {3, 0xE6}, {4, 0x20}, {7, 9}, {8, 0x42}})
        << QStringList{"@PagSysSet/MsgStateL1+33", "@PagSysSet/MsgStateL2+40", "@PagSysSet/MsgStateL3+--",
                       "@PagSysSet/MsgStateL4+9"}
        << "9" << 2 << 1 << 1 << 4 << 5 << hubsBefore << "LIMIT";
    // A reply long enough for bytes 31 and 32 replaces the first two hub counts; the third and
    // fourth keep 3 and 4.
    QTest::newRow("31 bytes: two hub counts")
        << Reply(33, {{31, 7}, {32, 8}})
        << QStringList{"@PagSysSet/MsgStateL1+0", "@PagSysSet/MsgStateL2+0", "@PagSysSet/MsgStateL3+0",
                       "@PagSysSet/MsgStateL4+0"}
        << "0" << 1 << 1 << 1 << -1 << 5 << QStringList{"7", "8", "3", "4"} << "";
}

void TestSystemSet::stateReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, hubs);
    QFETCH(QString, modeWord);
    Page p;
    p.showTab();
    // Kept to check that a reply without a chairman count leaves the stored value alone.
    const QString storedChairmen = setting("ChairNum");
    SystemSetPage &s = p.page;
    // Earlier state the reply may or may not replace.
    s.ComboBox_SetWorkMode->setCurrentIndex(1);
    s.ComboBox_SetSpkMuch->setCurrentIndex(1);
    s.ComboBox_SetMuteTime->setCurrentIndex(1);
    s.ComboBox_SetChairNum->setCurrentIndex(4);
    p.f.app->state().ChairmanCount = 5;
    HubDialog &hub = p.f.app->hubDialog();
    for (int i = 0; i < 4; ++i)
        hub.findChild<QLineEdit *>(QStringLiteral("Edit_M%1").arg(i + 1))->setText(QString::number(i + 1));
    // The reply has to mark the host as ready again.
    p.f.app->state().HostReady = false;
    p.click(s.Btn_ViewModeState);
    QCOMPARE(Sent(p.frames), QStringList{"E0 E0"});
    // The query shows the busy cursor until the reply or the time-out.
    QVERIFY(BusyCursorShown());

    WriteIniText(Files::Settings, "SysSet", "WorkMode", "C.Only");
    p.reply(reply);
    QCOMPARE(s.reportLine(0), lang("MsgStateL0"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(s.reportLine(i + 1), Texts({lines[i]}).first() + (i == 3 ? lang("MsgStateL4s") : QString()));
    // The host's mode, not the word stored by the last mode button.
    QCOMPARE(s.reportLine(5), lang("MsgStateL5") + (modeWord.isEmpty() ? QStringLiteral("C.Only") : modeWord));
    QCOMPARE(s.reportLine(6), lang("MsgStateL6") + setting("UART"));
    QCOMPARE(s.reportLine(7), lang("MsgStateOK"));
    QTEST(s.Edit_AutoTime->text(), "autoTime");
    QTEST(s.ComboBox_SetWorkMode->currentIndex(), "mode");
    QTEST(s.ComboBox_SetSpkMuch->currentIndex(), "mics");
    QTEST(s.ComboBox_SetMuteTime->currentIndex(), "closeTime");
    QTEST(s.ComboBox_SetChairNum->currentIndex(), "chairList");
    QTEST(int(p.f.app->state().ChairmanCount), "chairmen");
    // The count the host reports is the one the next show restores.
    QFETCH(int, chairmen);
    // The stored chairman count changes only when the host reported a count; rows keeping 5 keep
    // the stored value.
    QCOMPARE(setting("ChairNum"), chairmen != 5 ? QString::number(chairmen) : storedChairmen);
    QCOMPARE(hub.Edit_M1->text(), hubs[0]);
    QCOMPARE(QStringList({hub.Edit_M1->text(), hub.Edit_M2->text(), hub.Edit_M3->text(), hub.Edit_M4->text()}), hubs);
    int total = 0;
    // The total field must equal the sum of the four hub fields: 10 + 20 + 0 + 0 gives 30.
    for (const QString &h : hubs)
        total += h.toInt();
    QCOMPARE(hub.Edit_Mtotal->text(), QString::number(total));
    QVERIFY(p.f.app->state().HostReady);
    // A handled reply clears the operation tag and stops the query timer.
    QCOMPARE(p.f.link().OperationTag(), Tag::DoNothing);
    QVERIFY(s.Btn_ViewModeState->isEnabled());
    QVERIFY(!BusyCursorShown());
    QVERIFY(!p.vote.systemSetPage().Timer_ChkSysSet->isActive());
}

void TestSystemSet::stateReplyMovesBarsThroughTheLevelTimer()
{
    Page p;
    p.showTab();
    QTRY_VERIFY(!p.vote.systemSetPage().Timer_Tone->isActive());
    // A bar set before the reply, to prove a reply byte out of range leaves it.
    p.page.TrackBar_Volume->setValue(30);
    QTRY_VERIFY(!p.vote.systemSetPage().Timer_Tone->isActive());
    p.frames.clear();
    // Bars 9..11 only; 41 is out of range and leaves the middle bar.
    p.reply(Reply(12, {{9, 4}, {10, 41}, {11, 40}}));
    QCOMPARE(p.page.TrackBar_Treble->value(), 4);
    QCOMPARE(p.page.TrackBar_Bass->value(), 40);
    QCOMPARE(p.page.TrackBar_Volume->value(), 30);
    // Bars moved by a reply go through the level timer like operator changes: only the last
    // change, bass 40 as F2 AB, goes out, while treble 4 is only stored.
    QTRY_COMPARE(Sent(p.frames), QStringList{"F2 AB"});
    QCOMPARE(setting("Treble"), QStringLiteral("4"));
    QCOMPARE(setting("VolumeMain"), QStringLiteral("30"));
}

void TestSystemSet::shortReplyDoesNotKeepAnEarlierSignedInCount()
{
    Page p;
    p.showTab();
    p.reply(Reply(35, {{19, 17}}));
    QCOMPARE(p.page.reportLine(3), lang("MsgStateL3") + QStringLiteral("17"));
    // The reply buffer still holds byte 19 of the long reply behind this one.
    p.reply(Reply(9, {{0, 3}}));
    // The short reply must not show the 17 still left in the buffer; the line shows "--".
    QCOMPARE(p.page.reportLine(3), lang("MsgStateL3") + QStringLiteral("--"));
}

void TestSystemSet::stateQueryTimesOutAndKeepsTheTag()
{
    Page p;
    p.showTab();
    p.click(p.page.Btn_ViewModeState);
    // The query button stays disabled until the query ends.
    QVERIFY(!p.page.Btn_ViewModeState->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(p.page.Btn_ViewModeState->isEnabled(), 30000);
    QVERIFY(!BusyCursorShown());
    QCOMPARE(p.page.reportLine(7), lang("MsgStateNotOK"));
    // The time-out restores the button and cursor but leaves the tag set, with no box.
    QCOMPARE(p.f.link().OperationTag(), Tag::CheckSysSet);
    QVERIFY(p.f.dialogs.shown.isEmpty());
    // A late reply is still shown.
    p.f.hostSends(Reply(35, {{0, 12}}));
    // Because the tag stayed, a reply arriving after the time-out still fills the report.
    QCOMPARE(p.page.reportLine(7), lang("MsgStateOK"));
    QCOMPARE(p.page.reportLine(1), lang("MsgStateL1") + QStringLiteral("12"));
}

// ---------------------------------------------------------- automatic setup

void TestSystemSet::automaticSetup()
{
    // A faster clock keeps the long setup run short.
    Page p(0.1);
    p.showTab();
    QTRY_VERIFY(!p.vote.systemSetPage().Timer_Tone->isActive());
    // Bars already at the setup's value: those steps send nothing.
    p.page.TrackBar_Treble->setValue(33);
    p.page.TrackBar_Phone->setValue(20);
    QTRY_VERIFY(!p.vote.systemSetPage().Timer_Tone->isActive());
    p.frames.clear();
    QStringList texts;
    QObject::connect(p.vote.systemSetPage().Timer_Auto_Init_Set, &QTimer::timeout, &p.page,
                     [&] { texts << p.page.reportLine(3); });

    // "Set" in the unit field turns the open button into the start of the automatic setup.
    p.page.Edit_CellNum->setText(QStringLiteral("Set"));
    p.click(p.page.Bitn_OpenCell);
    QVERIFY(p.vote.systemSetPage().Timer_Auto_Init_Set->isActive());
    QVERIFY(BusyCursorShown());
    QCOMPARE(p.page.reportLine(1), QStringLiteral(" 系统自动设置中,请稍后... "));
    QCOMPARE(p.page.reportLine(3), QStringLiteral(" 步骤一: "));
    // Starting only arms the timer; the first frame waits for its tick.
    QVERIFY(p.frames.isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(!p.vote.systemSetPage().Timer_Auto_Init_Set->isActive(), Timing::interval(36000) + 5000);
    QTRY_VERIFY(!p.vote.systemSetPage().Timer_Tone->isActive());
    // Fifteen frames for seventeen steps: the treble and phone steps sent nothing.
    QCOMPARE(Sent(p.frames), (QStringList{"F8 E0", "C0 23", "F0 9E", "FE 0F", "F0 FE", "80 83", "80 98", "80 9C",
                                          "80 31", "F0 86", "F0 80", "F2 76", "F2 A9", "E4 12", "F2 12"}));
    QStringList steps;
    // Collapses runs of equal texts into one entry per step.
    for (const QString &t : std::as_const(texts))
        if (steps.isEmpty() || steps.last() != t)
            steps << t;
    // Seventeen steps plus the closing text give 18 entries.
    QCOMPARE(steps.size(), 18);
    QCOMPARE(steps.at(0), QStringLiteral("步骤1: 系统复位"));
    QCOMPARE(steps.at(4), QStringLiteral("步骤5: 设为先进先出"));
    QCOMPARE(steps.at(16), QStringLiteral("步骤17: 设置系统音量"));
    QCOMPARE(steps.at(17), QStringLiteral(" 系统设置已经完成! "));
    // Each step's text stands for two ticks.
    QCOMPARE(texts.size(), 35);
    QCOMPARE(texts.at(1), texts.at(0));
    QCOMPARE(p.page.reportLine(5), QStringLiteral(" 请点击主机状态查询键,查看主机 "));
    // The setup stores its own mode word, unlike the FIFO word stored by the mode button.
    QCOMPARE(setting("WorkMode"), QStringLiteral("先进先出"));
    QCOMPARE(setting("VolumeMain"), QStringLiteral("35"));
    // Step 9 left one chairman, and so does the next show of the tab.
    QCOMPARE(setting("ChairNum"), QStringLiteral("1"));
    QCOMPARE(int(p.f.app->state().ChairmanCount), 1);
    QVERIFY(!BusyCursorShown());
    // The phone bar keeps 20, since the setup's value was already there.
    QCOMPARE(p.page.TrackBar_Phone->value(), 20);
    // The counter starts again for the next run.
    p.frames.clear();
    p.click(p.page.Bitn_OpenCell);
    // A second start sends the first step's reset frame again, which proves the step counter went
    // back to the start.
    QTRY_COMPARE_WITH_TIMEOUT(Sent(p.frames), QStringList{"F8 E0"}, Timing::interval(1000) + 2000);
    // Stops the second run, so it does not outlive the test.
    p.vote.systemSetPage().Timer_Auto_Init_Set->stop();
}

// ---------------------------------------------------------------------- hub

void TestSystemSet::hubTotalAndSet_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("message");
    QTest::newRow("50 60 70 80") << QStringList{"50", "60", "70", "80"} << true << "260"
                                 << QStringList{"C0 32", "BF 3C", "BE 46", "BD 50"} << "";
    // A count of 0 or below gives Error 006 and nothing is sent; the total still adds it, so 0 +
    // 60 + 70 + 80 is 210.
    QTest::newRow("zero") << QStringList{"0", "60", "70", "80"} << true << "210" << QStringList{}
                          << " Set Error 006! 单元数只能为1-250! ";
    QTest::newRow("minus five") << QStringList{"50", "-5", "70", "80"} << true << "195" << QStringList{}
                                << " Set Error 006! 单元数只能为1-250! ";
    // A count over 250 gives Error 007; the spacing differs between the messages and is compared
    // exactly.
    QTest::newRow("251") << QStringList{"50", "60", "251", "80"} << true << "441" << QStringList{}
                         << " Set Error 007!  单元数只能为1-250! ";
    // An empty field counts as 0 in the total, 50 + 60 + 70 = 180, and gives Error 005.
    QTest::newRow("empty") << QStringList{"50", "60", "70", ""} << true << "180" << QStringList{}
                           << " Set Error 005!  单元数只能为1-250! ";
    QTest::newRow("not confirmed") << QStringList{"50", "60", "70", "80"} << false << "260" << QStringList{} << "";
    // A field that is not a number turns the total into "?" and gives one error box.
    QTest::newRow("not a number") << QStringList{"50", "6a", "70", "80"} << true << "?" << QStringList{} << "error";
}

void TestSystemSet::hubTotalAndSet()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, confirm);
    QFETCH(QStringList, frames);
    QFETCH(QString, message);
    Page p;
    p.showTab();
    // suiBtn_Advance opens the hub dialog as a modal window.
    p.click(p.page.suiBtn_Advance);
    HubDialog &hub = p.f.app->hubDialog();
    QVERIFY(hub.isVisible());
    QVERIFY(hub.isModal());
    QLineEdit *edits[] = {hub.Edit_M1, hub.Edit_M2, hub.Edit_M3, hub.Edit_M4};
    for (int i = 0; i < 4; ++i) {
        edits[i]->clear();
        // Typed key by key, so the total is recomputed after each keystroke.
        QTest::keyClicks(edits[i], fields[i]);
    }
    QTEST(hub.Edit_Mtotal->text(), "total");
    QVERIFY(p.f.dialogs.shown.isEmpty()); // typing never raises a box
    // The answer to the confirmation asked before sending.
    p.f.dialogs.answers.enqueue(confirm);
    QElapsedTimer clock;
    clock.start();
    p.click(hub.Btn_Hub_Set);
    QCOMPARE(Sent(p.frames), frames);
    if (!frames.isEmpty())
        QVERIFY(clock.elapsed() >= 3 * Timing::interval(300));
    if (message == "error")
        QCOMPARE(p.f.dialogs.count(QStringLiteral("error")), 1);
    else
        QCOMPARE(p.f.dialogs.texts(QStringLiteral("message")), message.isEmpty() ? QStringList() : QStringList{message});
    // After sending or refusing, the set button is enabled again and the busy cursor is gone.
    QVERIFY(hub.Btn_Hub_Set->isEnabled());
    QVERIFY(!BusyCursorShown());
    hub.close();
}

void TestSystemSet::hubFieldsFromALongReplyAndGet()
{
    Page p;
    HubDialog &hub = p.f.app->hubDialog();
    // The dialog need not be open to receive the counts.
    p.reply(Reply(35, {{31, 10}, {32, 20}}));
    QCOMPARE(hub.Edit_M1->text(), QStringLiteral("10"));
    QCOMPARE(hub.Edit_M2->text(), QStringLiteral("20"));
    QCOMPARE(hub.Edit_M3->text(), QStringLiteral("0"));
    QCOMPARE(hub.Edit_Mtotal->text(), QStringLiteral("30"));
    hub.show();
    // Get sends the state query and keeps its button enabled.
    p.click(hub.Btn_Hub_Get);
    QCOMPARE(Sent(p.frames), QStringList{"E0 E0"});
    QCOMPARE(p.f.link().OperationTag(), Tag::CheckSysSet);
    QVERIFY(hub.Btn_Hub_Get->isEnabled());
    // Bytes 31 to 34 fill the four fields: 5 + 6 + 7 + 8 gives the total of 26.
    p.f.hostSends(Reply(35, {{31, 5}, {32, 6}, {33, 7}, {34, 8}}));
    QCOMPARE(hub.Edit_M4->text(), QStringLiteral("8"));
    QCOMPARE(hub.Edit_Mtotal->text(), QStringLiteral("26"));
    // Esc leaves the dialog like its close box; the fields keep their counts.
    QTest::keyClick(hub.Edit_M2, Qt::Key_Escape);
    QVERIFY(!hub.isVisible());
    QCOMPARE(hub.Edit_M4->text(), QStringLiteral("8"));
}

int main(int argc, char **argv)
{
    // The application must exist before any widget of the test is built.
    TessaroApplication app(argc, argv);
    TestSystemSet test;
    // Runs every test slot with the command-line options Qt Test accepts.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_systemset.moc"
