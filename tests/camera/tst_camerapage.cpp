/*
 * Drives the camera tab of the main window through its widgets and checks three results: the
 * (command, value) frames the host link sends, the indices and preset records written to the
 * settings file, and the message and question boxes shown. CameraFixture builds a connected
 * program with the tab shown and records each sent frame. act() turns a one-line description from
 * the frames table into clicks, held presses or a quick double press. Frames sent while the
 * fixture is built are dropped before each action, and answers to questions must be queued on the
 * dialog stub before the click that asks.
 */
#include "AppFixture.h"

#include "app/MainWindow.h"
#include "base/Convert.h"
#include "camera/CameraPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {
// Page index given to MainWindow::ShowPage to bring up the camera tab; also used after ShowPage(0)
// to show the tab afresh.
constexpr int CameraTab = 5;

// Text for a key in the PagVideo section of the language file, so expectations follow the loaded
// language rather than fixed strings.
QString lang(const char *key)
{
    return ReadLangText(QStringLiteral("PagVideo"), QString::fromLatin1(key));
}

// Preset record of a unit, from key Add<unit> of VideoAddSet in the settings file; the tests
// expect "Yes", "No", or an empty string where nothing was written.
QString preset(int unit)
{
    return ReadIniText(Files::Settings, QStringLiteral("VideoAddSet"), QStringLiteral("Add%1").arg(unit));
}

// Writes a unit's record directly, without the page, to set up what the preview and the clear must
// find.
void setPreset(int unit, const char *value)
{
    WriteIniText(Files::Settings, QStringLiteral("VideoAddSet"), QStringLiteral("Add%1").arg(unit),
                 QString::fromLatin1(value));
}

// The program connected to a host, the camera tab shown, every frame it
// sends recorded as its (command, value) in hex.
struct CameraFixture : AppFixture
{
    // Camera page owned by the main window; set once the tab has been shown.
    CameraPage *page = nullptr;
    // Each recorded frame as its first two bytes in hex joined by a space, e.g. "e6 03"; rows
    // compare against this list in order.
    QStringList frames;

    CameraFixture()
    {
        // Host ready and work mode are set before the tab appears, so the page's host checks pass;
        // storeNeedsTheHost clears HostReady to test the refusals.
        app->state().HostReady = true;
        link().RunModel = RunModelName::WorkModel;
        QObject::connect(&link(), &HostLink::frameSent,
                         [this](const QByteArray &f) { frames.append(QString::fromLatin1(f.left(2).toHex(' '))); });
        MainWindow &vote = app->mainWindow();
        vote.show();
        vote.ShowPage(CameraTab);
        page = &vote.cameraPage();
        // The unit bounds in the frames table depend on this count: 300 is accepted and 301
        // refused.
        app->state().UnitCount = 300;
    }

    // Looks a widget up by object name among the page's children; a missing name stops the run
    // with the name printed instead of returning null.
    template<typename T>
    T *control(const QString &name) const
    {
        T *c = page->findChild<T *>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }

    // QTest clicks at the widget's centre, going through the press and release path a user's click
    // takes.
    void click(const QString &name) const { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }

    // Preset mode on, answered Yes.
    void presetMode()
    {
        // The Yes is queued before the check because checking the box asks a question, as the
        // presetMode test shows.
        dialogs.answers.enqueue(true);
        page->CheckBox_SetCameraSeat->setChecked(true);
    }

    // One action of the frame table, by words: "choose BOX INDEX BUTTON",
    // "hold BUTTON left|right", "click BUTTON", "unit TEXT BUTTON…".
    void act(const QString &action)
    {
        // Words are split on single spaces, so a unit text holding a space cannot be given here;
        // storePreset sets " 12 " directly.
        const QStringList w = action.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("choose")) {
            // Choosing an index alone sends nothing; the frame goes out on the confirm button.
            control<QComboBox>(w[1])->setCurrentIndex(w[2].toInt());
            click(w[3]);
        } else if (w[0] == QLatin1String("hold")) {
            // Either mouse button starts and stops the motion; the right-button row expects the
            // same two frames.
            const Qt::MouseButton b = w[2] == QLatin1String("right") ? Qt::RightButton : Qt::LeftButton;
            auto *button = control<QPushButton>(w[1]);
            QTest::mousePress(button, b);
            QTest::qWait(60); // held: nothing repeats
            QTest::mouseRelease(button, b);
        } else if (w[0] == QLatin1String("twice")) {
            // A quick second press: the platform delivers it as a double click.
            auto *button = control<QPushButton>(w[1]);
            const QPointF at = button->rect().center();
            // Events go straight to the button as press, release, double-click, release; the rows
            // expect the double-click event to act as a fresh press, giving a second motion and
            // stop.
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                QMouseEvent e(type, at, button->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(button, &e);
            }
        } else if (w[0] == QLatin1String("click")) {
            click(w[1]);
        } else if (w[0] == QLatin1String("unit")) {
            // Each unit action turns preset mode on first, so the unit box and its buttons are
            // enabled.
            presetMode();
            page->Edit_VideoNo->setText(w[1]);
            // The remaining words are buttons clicked in order, e.g. open unit 7 and then store.
            for (const QString &b : w.mid(2))
                click(b);
        }
    }
};
} // namespace

// QtTest slots; each *_data slot fills the rows its namesake then runs once per row.
class TestCameraPage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frames_data();
    void frames();
    void confirmStoresIndex_data();
    void confirmStoresIndex();
    void tabShowSelectsStoredIndices();
    void readBack_data();
    void readBack();
    void readBackButtonAsksUnderItsTag();
    void presetMode();
    void storePreset();
    void storeNeedsTheHost();
    void presetKeptUnderTheChosenUnit_data();
    void presetKeptUnderTheChosenUnit();
    void previewAndClear();
};

void TestCameraPage::frames_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("sent");
    // Camera n is box index n-1 and goes out as e6 with n as the value, e.g. camera 3 → index 2 →
    // "e6 03".
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("camera %d", n) << QStringLiteral("choose ComboBox_VidoNum %1 Button_SeleVidoNum").arg(n - 1)
                                      << QStringList{QStringLiteral("e6 %1").arg(n, 2, 10, QLatin1Char('0'))};
    // Type index i sends ee with 0x8A+i, so type A gives "ee 8a" and type E "ee 8e".
    for (int i = 0; i < 5; ++i)
        QTest::addRow("type %c", 'A' + i) << QStringLiteral("choose CmbBx_CamTyp %1 Btn_CamTyp").arg(i)
                                          << QStringList{QStringLiteral("ee %1").arg(0x8A + i, 0, 16)};
    const char *const speeds[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
    // Speeds are in box order; index i sends ee with 0x83+i, so 1200 gives "ee 83" and 57600 "ee
    // 89".
    for (int i = 0; i < 7; ++i)
        QTest::addRow("speed %s", speeds[i]) << QStringLiteral("choose CmbBx_CamBps %1 Btn_CamBps").arg(i)
                                             << QStringList{QStringLiteral("ee %1").arg(0x83 + i, 0, 16)};
    const struct { const char *button; const char *motion; } held[] = {
        {"BitBtn_Up", "e6 cc"},    {"BitBtn_Down", "e6 c6"},    {"BitBtn_Left", "e6 9e"},
        {"BitBtn_Right", "e6 9c"}, {"Btn_AmpAdd", "e6 f8"},     {"Btn_AmpDec", "e6 c0"},
        {"Button_LightAdd", "e6 fc"}, {"Btn_LightDec", "e6 fe"},
    };
    // A held motion button sends its own frame on press and "e6 cf" on release, whatever the
    // motion.
    for (const auto &h : held)
        QTest::addRow("held %s", h.button) << QStringLiteral("hold %1 left").arg(QLatin1String(h.button))
                                           << QStringList{QLatin1String(h.motion), QStringLiteral("e6 cf")};
    QTest::newRow("held with the right button") << "hold BitBtn_Up right" << QStringList{"e6 cc", "e6 cf"};
    QTest::newRow("quick second press moves again") << "twice BitBtn_Up"
                                                   << QStringList{"e6 cc", "e6 cf", "e6 cc", "e6 cf"};
    QTest::newRow("quick second zoom") << "twice Btn_AmpAdd" << QStringList{"e6 f8", "e6 cf", "e6 f8", "e6 cf"};
    QTest::newRow("speed +") << "click Btn_SpeedAdd" << QStringList{"e6 e6"};
    QTest::newRow("speed -") << "click Btn_SpeedDec" << QStringList{"e6 ce"};
    QTest::newRow("view panorama") << "click Btn_LookDotPub" << QStringList{"e6 f5"};
    QTest::newRow("update panorama") << "click Btn_SavPubDot" << QStringList{"e6 f6"};
    // A panorama unit from 0 to 250 goes out as the value byte (250 → fa); 251 or a word sends
    // nothing and shows MsgNumErr.
    QTest::newRow("panorama for unit 0") << "unit 0 Btn_SetPubDot" << QStringList{"c9 00"};
    QTest::newRow("panorama for unit 250") << "unit 250 Btn_SetPubDot" << QStringList{"c9 fa"};
    QTest::newRow("panorama for unit 251 refused") << "unit 251 Btn_SetPubDot" << QStringList{};
    QTest::newRow("panorama for a word refused") << "unit x1 Btn_SetPubDot" << QStringList{};
    // Opening a preset unit takes 1 up to the unit count; above 250 the byte wraps, 251 giving 01,
    // while 0 and 301 are refused.
    QTest::newRow("preset unit 1") << "unit 1 Bitn_CameraOpenCell" << QStringList{"ce 01"};
    QTest::newRow("preset unit 250") << "unit 250 Bitn_CameraOpenCell" << QStringList{"ce fa"};
    QTest::newRow("preset unit 251 is byte 1") << "unit 251 Bitn_CameraOpenCell" << QStringList{"ce 01"};
    QTest::newRow("preset unit 0 refused") << "unit 0 Bitn_CameraOpenCell" << QStringList{};
    QTest::newRow("preset unit above the count refused") << "unit 301 Bitn_CameraOpenCell" << QStringList{};
    QTest::newRow("store preset") << "unit 7 Bitn_CameraOpenCell Btn_SavePlace" << QStringList{"ce 07", "e6 f0"};
    // The word Set makes the store button send e6 e4 without a unit opened.
    QTest::newRow("store with the word Set") << "unit Set Btn_SavePlace" << QStringList{"e6 e4"};
    QTest::newRow("clear presets") << "unit 1 Btn_ClearCameraDot" << QStringList{"e6 f2"};
}

void TestCameraPage::frames()
{
    QFETCH(QString, action);
    QFETCH(QStringList, sent);
    CameraFixture f;
    // Frames from building the fixture are dropped so only the action's frames are compared.
    f.frames.clear();
    f.act(action);
    QCOMPARE(f.frames, sent);
    // An empty expectation marks a refused input, which must show exactly one MsgNumErr message.
    if (sent.isEmpty())
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("MsgNumErr")});
}

void TestCameraPage::confirmStoresIndex_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::newRow("fourth camera") << "ComboBox_VidoNum" << "Button_SeleVidoNum" << 3 << "CamNum" << "3";
    QTest::newRow("type E") << "CmbBx_CamTyp" << "Btn_CamTyp" << 4 << "CamTyp" << "4";
    QTest::newRow("57600") << "CmbBx_CamBps" << "Btn_CamBps" << 6 << "CamBps" << "6";
    // With no selection (-1) the index is still written as "-1", but no frame goes out.
    QTest::newRow("no selection sends nothing") << "CmbBx_CamBps" << "Btn_CamBps" << -1 << "CamBps" << "-1";
}

void TestCameraPage::confirmStoresIndex()
{
    QFETCH(QString, box);
    QFETCH(QString, button);
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    CameraFixture f;
    f.frames.clear();
    f.control<QComboBox>(box)->setCurrentIndex(index);
    f.click(button);
    // The index is stored as text under SysSet and the row's key, the form the tab reads back when
    // shown.
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), key), stored);
    QCOMPARE(f.frames.size(), index < 0 ? 0 : 1);
    // The confirm button must be enabled again afterwards, so it can be confirmed again.
    QVERIFY(f.control<QPushButton>(button)->isEnabled());
}

void TestCameraPage::tabShowSelectsStoredIndices()
{
    CameraFixture f;
    const QString sys = QStringLiteral("SysSet");
    WriteIniText(Files::Settings, sys, QStringLiteral("CamNum"), QStringLiteral("7"));
    WriteIniText(Files::Settings, sys, QStringLiteral("CamTyp"), QStringLiteral("2"));
    WriteIniText(Files::Settings, sys, QStringLiteral("CamBps"), QStringLiteral("5"));
    f.presetMode();
    // prepareForShow restores the three boxes from SysSet and turns preset mode off with its unit
    // controls disabled, though presetMode had just turned it on.
    f.page->prepareForShow();
    QCOMPARE(f.page->ComboBox_VidoNum->currentIndex(), 7);
    QCOMPARE(f.page->CmbBx_CamTyp->currentIndex(), 2);
    QCOMPARE(f.page->CmbBx_CamBps->currentIndex(), 5);
    QVERIFY(!f.page->CheckBox_SetCameraSeat->isChecked());
    QVERIFY(!f.page->Bitn_CameraOpenCell->isEnabled());
    QVERIFY(!f.page->Edit_VideoNo->isEnabled());

    // A malformed index leaves its box; the others are set, and one box
    // naming the key and the file follows once the tab is painted.
    WriteIniText(Files::Settings, sys, QStringLiteral("CamNum"), QStringLiteral("1"));
    WriteIniText(Files::Settings, sys, QStringLiteral("CamTyp"), QStringLiteral("B"));
    WriteIniText(Files::Settings, sys, QStringLiteral("CamBps"), QStringLiteral("3"));
    f.dialogs.clear();
    // Switching to page 0 and back shows the tab again, running the restore on the rewritten
    // values.
    f.app->mainWindow().ShowPage(0);
    f.app->mainWindow().ShowPage(CameraTab);
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 0);
    QCOMPARE(f.page->ComboBox_VidoNum->currentIndex(), 1);
    // The type box keeps index 2 from the first restore because "B" is not a number.
    QCOMPARE(f.page->CmbBx_CamTyp->currentIndex(), 2);
    QCOMPARE(f.page->CmbBx_CamBps->currentIndex(), 3);
    // QTRY_COMPARE keeps running the event loop until the deferred box appears, its text built by
    // NotANumberMessage from file, section, key and value.
    QTRY_COMPARE(f.dialogs.texts(QStringLiteral("error")),
                 QStringList{NotANumberMessage(Files::Settings, sys, QStringLiteral("CamTyp"), QStringLiteral("B"))});
}

void TestCameraPage::readBack_data()
{
    // Boxes start at camera 8, type E, 57600 (7, 4, 6).
    QTest::addColumn<QByteArray>("earlier"); // a longer chunk handled before, under no tag
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("indices");
    // Camera byte n selects index n-1 and type byte t index t-1 (03 02 → 2, 1); the speed byte
    // picks an index as the rows list: 0x26 → 5, 12 → 0, 192 → 4, 57 → 6.
    QTest::newRow("03 02 26") << QByteArray() << Bytes({0x03, 0x02, 0x26}) << QList<int>{2, 1, 5};
    QTest::newRow("1200") << QByteArray() << Bytes({0x01, 0x01, 12}) << QList<int>{0, 0, 0};
    QTest::newRow("19200") << QByteArray() << Bytes({0x08, 0x05, 192}) << QList<int>{7, 4, 4};
    // Only the first three bytes of a longer reply are read.
    QTest::newRow("longer reply: first three") << QByteArray() << Bytes({0x02, 0x03, 57, 0x01, 0x01})
                                                 << QList<int>{1, 2, 6};
    // The earlier chunk must not fill in missing bytes: the one-byte reply sets camera 5 (index 4)
    // and the other boxes keep 4 and 6.
    QTest::newRow("one byte reads within bounds") << Bytes({0x01, 0x01, 12}) << Bytes({0x05})
                                                  << QList<int>{4, 4, 6};
    // Camera 0, type 6 or an unlisted speed byte leaves that box where it was.
    QTest::newRow("outside the lists keeps the boxes") << QByteArray() << Bytes({0x00, 0x06, 0x25})
                                                       << QList<int>{7, 4, 6};
    // Camera 9 lies past the eight entries and is kept, while type 1 still sets index 0.
    QTest::newRow("camera 9 kept") << QByteArray() << Bytes({0x09, 0x01, 0x61}) << QList<int>{7, 0, 6};
}

void TestCameraPage::readBack()
{
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, indices);
    CameraFixture f;
    f.page->ComboBox_VidoNum->setCurrentIndex(7);
    f.page->CmbBx_CamTyp->setCurrentIndex(4);
    f.page->CmbBx_CamBps->setCurrentIndex(6);
    if (!earlier.isEmpty()) {
        // The earlier chunk is handled under DoNothing first, so the reply under GetVideoSet
        // follows another, longer chunk.
        f.link().Await(Tag::DoNothing);
        f.link().SPCommReceiveData(earlier);
    }
    f.link().Await(Tag::GetVideoSet);
    f.link().SPCommReceiveData(reply);
    QCOMPARE(f.page->ComboBox_VidoNum->currentIndex(), indices[0]);
    QCOMPARE(f.page->CmbBx_CamTyp->currentIndex(), indices[1]);
    QCOMPARE(f.page->CmbBx_CamBps->currentIndex(), indices[2]);
    // Handling the reply returns the operation tag to DoNothing.
    QCOMPARE(f.link().OperationTag(), Tag::DoNothing);
    // The operator confirms to store; the read-back writes nothing.
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("CamNum")), QStringLiteral("0"));
}

void TestCameraPage::readBackButtonAsksUnderItsTag()
{
    CameraFixture f;
    f.frames.clear();
    f.click(QStringLiteral("BitBtn_GetCameraSet"));
    // The request frame is e0 e1, and GetVideoSet is left as the awaited tag, the tag readBack
    // feeds its reply under.
    QCOMPARE(f.frames, QStringList{"e0 e1"});
    QCOMPARE(f.link().OperationTag(), Tag::GetVideoSet);
    QVERIFY(f.page->BitBtn_GetCameraSet->isEnabled());
}

void TestCameraPage::presetMode()
{
    CameraFixture f;
    CameraPage &p = *f.page;
    // Controls that follow the mode checkbox directly; the store button has its own rule, checked
    // separately.
    const QList<QWidget *> modeControls{p.Bitn_CameraOpenCell, p.Edit_VideoNo, p.Btn_ViewCameraSetAdd,
                                        p.Btn_ClearCameraDot};
    // A No to the question keeps the box unchecked and all four controls disabled.
    f.dialogs.answers.enqueue(false);
    p.CheckBox_SetCameraSeat->click();
    QCOMPARE(f.dialogs.texts(QStringLiteral("question")), QStringList{lang("MsgFifoFirst")});
    QVERIFY(!p.CheckBox_SetCameraSeat->isChecked());
    for (QWidget *w : modeControls)
        QVERIFY(!w->isEnabled());

    f.dialogs.answers.enqueue(true);
    p.CheckBox_SetCameraSeat->click();
    QVERIFY(p.CheckBox_SetCameraSeat->isChecked());
    for (QWidget *w : modeControls)
        QVERIFY(w->isEnabled());
    // Turning the mode on does not yet allow storing, since no unit has been opened.
    QVERIFY(!p.Btn_SavePlace->isEnabled());
    // The maintenance word stores without a unit opened.
    p.Edit_VideoNo->setText(QStringLiteral("Set"));
    QVERIFY(p.Btn_SavePlace->isEnabled());

    // Unchecking disables everything again, the store button included.
    p.CheckBox_SetCameraSeat->click();
    for (QWidget *w : modeControls)
        QVERIFY(!w->isEnabled());
    QVERIFY(!p.Btn_SavePlace->isEnabled());
}

void TestCameraPage::storePreset()
{
    CameraFixture f;
    CameraPage &p = *f.page;
    f.presetMode();
    // Before any unit was opened the record goes to unit 0.
    p.savePreset();
    QCOMPARE(preset(0), QStringLiteral("Yes"));

    // Surrounding spaces are accepted: opening " 12 " remembers unit 12 and enables storing.
    p.Edit_VideoNo->setText(QStringLiteral(" 12 "));
    f.click(QStringLiteral("Bitn_CameraOpenCell"));
    QCOMPARE(p.PresetUnit(), 12);
    QVERIFY(p.Btn_SavePlace->isEnabled());
    // The remembered unit counts, not what the box says later.
    p.Edit_VideoNo->setText(QStringLiteral("30"));
    f.frames.clear();
    // A No to the save question writes "No" for unit 12 and sends nothing; the next click, with no
    // No queued, sends e6 f0 and writes "Yes".
    f.dialogs.answers.enqueue(false);
    f.click(QStringLiteral("Btn_SavePlace"));
    QVERIFY(f.frames.isEmpty());
    QCOMPARE(preset(12), QStringLiteral("No"));
    f.click(QStringLiteral("Btn_SavePlace"));
    QCOMPARE(f.frames, QStringList{"e6 f0"});
    QCOMPARE(preset(12), QStringLiteral("Yes"));
    // Unit 30, typed after opening, is left untouched.
    QCOMPARE(preset(30), QStringLiteral("No"));

    // "Set" stores on the host and writes no record.
    p.Edit_VideoNo->setText(QStringLiteral("Set"));
    f.dialogs.clear();
    f.click(QStringLiteral("Btn_SavePlace"));
    QCOMPARE(f.frames.last(), QStringLiteral("e6 e4"));
    // The Set store reports MsgDotSaveOk.
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("MsgDotSaveOk")});
}

void TestCameraPage::presetKeptUnderTheChosenUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("frame");
    QTest::newRow("1") << 1 << "ce 01";
    QTest::newRow("250") << 250 << "ce fa";
    QTest::newRow("251") << 251 << "ce 01";
    QTest::newRow("256") << 256 << "ce 06";
    QTest::newRow("300") << 300 << "ce 32";
}

// The frame folds a unit into the host's byte; the record keeps the unit itself.
void TestCameraPage::presetKeptUnderTheChosenUnit()
{
    QFETCH(int, unit);
    QFETCH(QString, frame);
    CameraFixture f;
    f.presetMode();
    // Records at 0 and at the unit folded by 256 and by 250 are noted first, to show the store
    // writes only the unit's own key; for 300 these are Add0, Add44 and Add50.
    const QList<int> others{0, unit % 256, unit % 250};
    QStringList before;
    for (int other : others)
        before << preset(other);
    f.frames.clear();
    f.page->Edit_VideoNo->setText(QString::number(unit));
    f.click(QStringLiteral("Bitn_CameraOpenCell"));
    f.dialogs.answers.enqueue(true);
    f.click(QStringLiteral("Btn_SavePlace"));
    // The open sends the folded byte (300 → 0x32), while PresetUnit and the record keep the full
    // number.
    QCOMPARE(f.frames, (QStringList{frame, QStringLiteral("e6 f0")}));
    QCOMPARE(f.page->PresetUnit(), unit);
    QCOMPARE(preset(unit), QStringLiteral("Yes"));
    for (int i = 0; i < others.size(); ++i)
        if (others[i] != unit)
            QCOMPARE(preset(others[i]), before[i]);

    // The preview names the unit the operator chose.
    f.dialogs.clear();
    f.click(QStringLiteral("Btn_ViewCameraSetAdd"));
    const QString shown = f.dialogs.texts(QStringLiteral("message")).value(0);
    // The preview text after its first line and before MsgNotSavDot lists the stored units; its
    // digits must be exactly the chosen unit, so 300 is listed as 300 and not 50.
    const QString stored = shown.section(lang("MsgNotSavDot"), 0, 0).section(QLatin1Char('\n'), 1);
    QVERIFY2(stored.split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts)
                 == QStringList{QString::number(unit)},
             qPrintable(shown));
}

void TestCameraPage::storeNeedsTheHost()
{
    CameraFixture f;
    f.presetMode();
    // The host is marked not ready only after preset mode is on, so just the refusals are under
    // test.
    f.app->state().HostReady = false;
    f.frames.clear();
    const QString refused = ReadLangText(QStringLiteral("Public"), QStringLiteral("MsgConnectError"));
    // Opening a unit and updating the panorama each show MsgConnectError from the Public section
    // and ask no question.
    for (const char *name : {"Bitn_CameraOpenCell", "Btn_SavPubDot"}) {
        f.dialogs.clear();
        f.click(QString::fromLatin1(name));
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{refused});
        QCOMPARE(f.dialogs.count(QStringLiteral("question")), 0);
    }
    f.dialogs.clear();
    // savePreset refuses the same way; nothing is sent and PresetUnit stays 0.
    f.page->savePreset();
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{refused});
    QVERIFY(f.frames.isEmpty());
    QCOMPARE(f.page->PresetUnit(), 0);
}

void TestCameraPage::previewAndClear()
{
    CameraFixture f;
    f.presetMode();
    // With three units, units 1 to 3 are listed: stored ones after MsgHadSavDot, the rest after
    // MsgNotSavDot, each as the number, a comma and two spaces.
    f.app->state().UnitCount = 3;
    setPreset(2, "Yes");
    setPreset(4, "Yes"); // beyond the count: not listed
    f.click(QStringLiteral("Btn_ViewCameraSetAdd"));
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")),
             QStringList{lang("MsgHadSavDot") + "\n2,  " + "\n\n" + lang("MsgNotSavDot") + "\n1,  3,  "});

    // A clear on the host clears every unit's preset, above unit 63 too.
    f.app->state().UnitCount = 70;
    setPreset(65, "Yes");
    setPreset(70, "Yes");
    // A No to the clear question leaves the records as they were.
    f.dialogs.answers.enqueue(false);
    f.click(QStringLiteral("Btn_ClearCameraDot"));
    QCOMPARE(preset(70), QStringLiteral("Yes"));
    f.click(QStringLiteral("Btn_ClearCameraDot"));
    for (int n = 1; n <= 70; ++n)
        QCOMPARE(preset(n), QStringLiteral("No"));
    f.dialogs.clear();
    f.click(QStringLiteral("Btn_ViewCameraSetAdd"));
    // After the clear the stored list is empty, so the blank lines follow MsgHadSavDot directly.
    QVERIFY(f.dialogs.texts(QStringLiteral("message")).value(0).startsWith(lang("MsgHadSavDot") + "\n\n\n"));

    // A wrapped count (a unit count of -7 read as 65529) never runs past 500.
    f.app->state().UnitCount = 65529;
    f.click(QStringLiteral("Btn_ClearCameraDot"));
    QCOMPARE(preset(500), QStringLiteral("No"));
    // Add500 is written "No" and Add501 is never written, so it reads as an empty string.
    QCOMPARE(preset(501), QString());
}

QTEST_MAIN(TestCameraPage)
#include "tst_camerapage.moc"
