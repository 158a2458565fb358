/*
 * Drives the seat map window end to end through a running app whose host link is fed by hand. It
 * checks the frames the window sends, the colours its unit panels take and the settings it writes.
 * MapFixture sets the hall size, chairman count and work mode before the map is fetched, and
 * records the first two bytes of every frame sent. Its open() keeps the start-up order: show, wait
 * for the line check frame, answer it, then wait for the start-up bar to end. Each test then feeds
 * report chunks through hostSays, clicks buttons with dialogs answered from a queue, and reads
 * panel colours back through coloured().
 */
#include "AppFixture.h"
#include "WaitUntil.h"

#include "widgets/Cursor.h"
#include "app/MainWindow.h"
#include "control/SystemSetPage.h"
#include "control/SeatMapWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// Expected messages are read from the "FrmMeet" section of the language file, so they follow
// whichever language is set.
QString lang(const char *key)
{
    return ReadLangText(QStringLiteral("FrmMeet"), QString::fromLatin1(key));
}

// The exact colours of the unit states.
QColor Named(const QString &name)
{
    static const QHash<QString, QColor> colours{
        {QStringLiteral("lime"), QColor(0, 255, 0)},    {QStringLiteral("idle"), QColor(192, 220, 192)},
        {QStringLiteral("aqua"), QColor(0, 255, 255)},  {QStringLiteral("yellow"), QColor(255, 255, 0)},
        {QStringLiteral("black"), QColor(0, 0, 0)},
    };
    // An unknown name gives a default, invalid QColor, which matches no panel.
    return colours.value(name);
}

// Builds a line check answer in which each position holds its own unit number, so no unit reads as
// off line; for 4 units it is 01 02 03 04.
QByteArray AllOnLine(int units)
{
    QByteArray answer;
    for (int n = 1; n <= units; ++n)
        answer.append(char(n));
    return answer;
}

// The map of a connected program, every frame it sends recorded as its
// (command, value) in hex.
struct MapFixture : AppFixture
{
    // The app's own map window; the fixture only hides it on exit and never deletes it.
    SeatMapWindow *map = nullptr;
    // Each entry is the first two bytes as "xx yy", so tests tell frames apart only by command and
    // first value.
    QStringList frames;

    // The start-up bar takes 200 ticks: the clock runs ten times faster here.
    explicit MapFixture(int units = 40, int chairmen = 1)
        : AppFixture(0.1)
    {
        // These state values and settings are set before the map is fetched and shown.
        app->state().HostReady = true;
        app->state().ChairmanCount = quint16(chairmen);
        link().RunModel = RunModelName::WorkModel;
        // SysMuch holds the hall's unit count as text; UseSeat "0" starts with the background
        // picture off.
        setting("SysMuch", QString::number(units));
        setting("UseSeat", QStringLiteral("0"));
        // Recording starts here, so any frame sent before open() clears the list is also caught.
        QObject::connect(&link(), &HostLink::frameSent,
                         [this](const QByteArray &f) { frames.append(QString::fromLatin1(f.left(2).toHex(' '))); });
        map = &app->seatMap();
    }
    ~MapFixture() { map->hide(); }

    static void setting(const char *key, const QString &value)
    {
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key), value);
    }

    // Shows the map; the host answers the line check; returns once the bar has ended.
    void open(const QByteArray &answer)
    {
        // Cleared first, so the last-frame check below sees only this opening's frames.
        frames.clear();
        map->resize(800, 600);
        map->show();
        // The answer is fed only after the line check "f0 e0" has gone out, the order the host
        // replies in.
        QVERIFY(WaitUntil([this] { return frames.contains(QStringLiteral("f0 e0")); }));
        // A null answer sends nothing, and the wait below still expects the bar to end.
        if (!answer.isNull())
            hostSays(answer);
        QVERIFY(WaitUntil([this] { return map->MapInitDone; }, 15000));
        // Reports are switched on with "80 f8" once the bar ends, so it must be the newest frame.
        QCOMPARE(frames.last(), QStringLiteral("80 f8"));
    }

    // Feeds bytes to the link as if the host had sent them; one call is one received chunk.
    void hostSays(const QByteArray &chunk) const { link().SPCommReceiveData(chunk); }

    UnitPanelBox *panel(int n) const
    {
        // Returns null when no child carries the name CL_n.
        return map->findChild<UnitPanelBox *>(QStringLiteral("CL_%1").arg(n));
    }
    // Precondition: panel n exists.
    QColor colour(int n) const { return panel(n)->colour(); }

    // Units whose colour differs from idle, as "5:lime 7:aqua".
    QString coloured() const
    {
        // Idle is left out, so an all-idle hall gives an empty string.
        static const QStringList names{"lime", "aqua", "yellow", "black"};
        QStringList out;
        // Capped at 250 because panels stop there; for 4 units with unit 3 black the result is
        // "3:black".
        for (int n = 1; n <= map->MapUnitCount && n <= 250; ++n) {
            for (const QString &name : names)
                if (colour(n) == Named(name))
                    out.append(QStringLiteral("%1:%2").arg(n).arg(name));
        }
        return out.join(QLatin1Char(' '));
    }
};
} // namespace

class TestSeatMap final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineCheckAnswerMarksOffline();
    void reports_data();
    void reports();
    void onlyChangedPanelsRepaint();
    void openAndCloseOneUnit_data();
    void openAndCloseOneUnit();
    void closeAll();
    void namesOnAndOff();
    void pictureOnAndOff();
    void selectAndDrag();
    void missingPlaceUsesTheDesignGrid();
    void closeQuery();
    void closeWhileTheBarRuns();
    void unitsAbove250();
    void opensFromTheControlPage();
    void hintsFollowTheLanguage();
    void lineCheckLongerThanTheHall();
    void unitCountNotANumberKeepsTheMapClosed();
    void longNamesFit();
};

void TestSeatMap::lineCheckAnswerMarksOffline()
{
    MapFixture f(4);
    // Set before show, so the first status text already follows this language.
    f.app->state().LanguageCode = QStringLiteral("1");
    f.map->resize(800, 600);
    f.map->show();
    QCOMPARE(f.map->Label_Status->text(), lang("LbState"));
    QVERIFY(f.map->Label_InitBar->isVisible());
    // The busy cursor stays up for as long as the start-up bar runs.
    QVERIFY(BusyCursorShown());
    QVERIFY(WaitUntil([&f] { return f.frames.contains(QStringLiteral("f0 e0")); }));
    // Answer 01 02 00 04: position 3 holds 0 instead of 3, so unit 3 is off line while 1, 2 and 4
    // answer.
    f.hostSays(QByteArray::fromHex("01020004"));
    QCOMPARE(f.map->OfflineList, QList<quint8>{3});
    QCOMPARE(f.map->Label_Status->text(), lang("LbModStateOK") + QStringLiteral("FIFO."));
    // Black only once the bar has ended.
    QCOMPARE(f.coloured(), QString());
    QVERIFY(WaitUntil([&f] { return f.map->MapInitDone; }, 15000));
    // Exactly two frames: the line check, then reports switched on once the bar has ended.
    QCOMPARE(f.frames, (QStringList{"f0 e0", "80 f8"}));
    QCOMPARE(f.coloured(), QStringLiteral("3:black"));
    QVERIFY(!f.map->Label_InitBar->isVisible());
    QVERIFY(!BusyCursorShown());
    QCOMPARE(f.map->MapPhase, SeatMapWindow::PhaseReports);

    // Off line: refused by open and close, colour kept.
    f.frames.clear();
    f.map->Edit_Num->setText(QStringLiteral("3"));
    // Each button must refuse the off line unit with its own MsgStatErr message, so dialogs are
    // cleared per click.
    for (QPushButton *b : {f.map->Bitn_OpenCell, f.map->Bitn_CloseCell}) {
        f.dialogs.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("MsgStatErr")});
    }
    QVERIFY(f.frames.isEmpty());
    QCOMPARE(f.coloured(), QStringLiteral("3:black"));
    QCOMPARE(f.map->Label_Status->text(), QStringLiteral(" 指定关闭单元号: 3"));
}

void TestSeatMap::reports_data()
{
    QTest::addColumn<int>("chairmen");
    QTest::addColumn<QStringList>("chunks"); // hex
    QTest::addColumn<QString>("coloured");
    // Chunks are read as (code, unit) pairs: f8 turns a unit lime, c0 aqua, fc yellow, and f0
    // returns it to idle.
    QTest::newRow("speaks, applies") << 1 << QStringList{"f805c007"} << "5:lime 7:aqua";
    QTest::newRow("next, then speaks") << 1 << QStringList{"fc03", "f803"} << "3:lime";
    QTest::newRow("stops") << 1 << QStringList{"f805f806", "f005"} << "6:lime";
    QTest::newRow("unit 0 changes nothing") << 1 << QStringList{"f800"} << "";
    // 0x29 is 41, one above the 40-unit hall.
    QTest::newRow("above the count changes nothing") << 1 << QStringList{"f829c029"} << "";
    QTest::newRow("unknown code changes nothing") << 1 << QStringList{"1205e005"} << "";
    // e0 f0 clears every speaker except units within the chairman count: with 2 chairmen, unit 1
    // stays and unit 9 goes.
    QTest::newRow("all closed keeps the chairmen") << 2 << QStringList{"f801f809", "e0f0"} << "1:lime";
    // Unit 1 stopped before the all-closed, so only chairman 2 is left speaking.
    QTest::newRow("all closed after a chairman stopped") << 2 << QStringList{"f801f802f001", "e0f0"} << "2:lime";
    // With no chairmen nothing is kept, and the applying unit 10 is cleared as well.
    QTest::newRow("all closed, no chairman") << 0 << QStringList{"f801f809c00a", "e0f0"} << "";
    // The stale byte behind an odd chunk (07 here) is not read as a pair.
    QTest::newRow("odd chunk ignores its last byte") << 1 << QStringList{"11071107", "f805c0"} << "5:lime";
    // f0 04 after f8 04 returns unit 4 to idle within the same chunk.
    QTest::newRow("several pairs in one chunk") << 1 << QStringList{"f801c002fc03f804f004"} << "1:lime 2:aqua 3:yellow";
}

void TestSeatMap::reports()
{
    QFETCH(int, chairmen);
    QFETCH(QStringList, chunks);
    QFETCH(QString, coloured);
    MapFixture f(40, chairmen);
    // Every unit is on line, so all panels start idle and only the chunks colour them.
    f.open(AllOnLine(40));
    for (const QString &c : chunks)
        f.hostSays(QByteArray::fromHex(c.toLatin1()));
    QCOMPARE(f.coloured(), coloured);
}

void TestSeatMap::onlyChangedPanelsRepaint()
{
    MapFixture f(40);
    f.open(AllOnLine(40));
    // Waits for the first exposure and its paints to settle, so they are counted in the before
    // list.
    QVERIFY(QTest::qWaitForWindowExposed(f.map));
    QTest::qWait(50);
    auto paints = [&] {
        QList<int> out;
        for (int n = 1; n <= 40; ++n)
            out.append(f.panel(n)->paintCount());
        return out;
    };
    const QList<int> before = paints();
    f.hostSays(QByteArray::fromHex("f805"));
    f.hostSays(QByteArray::fromHex("f805")); // no change: no paint
    QTest::qWait(50);
    QList<int> after = paints();
    // Index 4 is panel 5: it must have repainted, and once its count is put back the lists must
    // match, so no other panel repainted.
    QVERIFY(after[4] > before[4]);
    after[4] = before[4];
    QCOMPARE(after, before);
}

void TestSeatMap::openAndCloseOneUnit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("coloured");
    // The frame is ce (open) or cc (close) with the unit number; 40 goes out as 0x28.
    QTest::newRow("open 5") << "5" << "Bitn_OpenCell" << QStringList{"ce 05"} << "5:lime";
    // Leading blanks are accepted; unit 5 stays lime from the setup report.
    QTest::newRow("open with blanks") << " 40" << "Bitn_OpenCell" << QStringList{"ce 28"} << "5:lime 40:lime";
    // Closing 5 clears its lime at once, without waiting for a host report.
    QTest::newRow("close 5") << "5" << "Bitn_CloseCell" << QStringList{"cc 05"} << "";
    QTest::newRow("0 refused") << "0" << "Bitn_OpenCell" << QStringList{} << "";
    QTest::newRow("above the count refused") << "41" << "Bitn_OpenCell" << QStringList{} << "";
    QTest::newRow("not a number refused") << "5a" << "Bitn_CloseCell" << QStringList{} << "";
    QTest::newRow("empty refused") << "" << "Bitn_OpenCell" << QStringList{} << "";
}

void TestSeatMap::openAndCloseOneUnit()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QStringList, sent);
    QFETCH(QString, coloured);
    MapFixture f(40);
    f.open(AllOnLine(40));
    // Unit 5 speaks first, so a refused press can be seen to leave the colours untouched.
    f.hostSays(QByteArray::fromHex("f805"));
    f.frames.clear();
    f.map->Edit_Num->setText(typed);
    QTest::mouseClick(f.map->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(f.frames, sent);
    // When nothing is sent, the hall must stay as set up, with only unit 5 lime.
    QCOMPARE(f.coloured(), sent.isEmpty() ? QStringLiteral("5:lime") : coloured);
    if (sent.isEmpty()) {
        QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("MsgNumErr")});
        QCOMPARE(f.map->Label_Status->text(), lang("MsgNumErr"));
    }
}

void TestSeatMap::closeAll()
{
    MapFixture f(40, 2);
    // Answer 01 02 03 00 05 marks unit 4 off line; with 2 chairmen, unit 1 counts as a chairman.
    f.open(QByteArray::fromHex("0102030005"));
    f.hostSays(QByteArray::fromHex("f801f805c006"));
    f.frames.clear();
    // The first confirmation is answered no: nothing is sent and all colours stay.
    f.dialogs.answers.enqueue(false);
    QTest::mouseClick(f.map->Bitn_CloseAllCell, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(QStringLiteral("question")), QStringList{lang("MsgDoYouCutAll")});
    QVERIFY(f.frames.isEmpty());
    QCOMPARE(f.coloured(), QStringLiteral("1:lime 4:black 5:lime 6:aqua"));

    // With no answer queued, this press goes through.
    QTest::mouseClick(f.map->Bitn_CloseAllCell, Qt::LeftButton);
    QCOMPARE(f.frames, QStringList{"cc fb"});
    // Unlike the host's all-closed report, this also clears chairman 1; only the off line black
    // stays.
    QCOMPARE(f.coloured(), QStringLiteral("4:black"));
    QCOMPARE(f.map->ChairSpeakList.speaking(2), QList<quint8>{});
}

void TestSeatMap::namesOnAndOff()
{
    MapFixture f(40);
    // Names start switched off, and the hall's name list holds a name only for unit 1.
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("PlaceNameEnb"), QStringLiteral("0"));
    WriteIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"), QStringLiteral("HallNames"));
    WriteIniText(Files::NameList, QStringLiteral("HallNames"), QStringLiteral("1"), QStringLiteral("张三"));
    f.open(AllOnLine(40));
    // Unit 7 speaks, so switching names on can be seen to clear the colours.
    f.hostSays(QByteArray::fromHex("f807"));
    QCOMPARE(f.panel(1)->caption(), QStringLiteral("1"));
    f.frames.clear();

    // The first toggle is answered no and must leave the box unchecked without a frame.
    f.dialogs.answers.enqueue(false);
    QTest::mouseClick(f.map->CheckBox_NameEnb, Qt::LeftButton);
    QVERIFY(!f.map->CheckBox_NameEnb->isChecked());
    QVERIFY(f.frames.isEmpty());

    // Accepted, names go on: the setting is saved as "1", "cc fb" is sent and every colour is
    // cleared.
    QTest::mouseClick(f.map->CheckBox_NameEnb, Qt::LeftButton);
    QVERIFY(f.map->CheckBox_NameEnb->isChecked());
    QCOMPARE(ReadIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("PlaceNameEnb")), QStringLiteral("1"));
    QCOMPARE(f.frames, QStringList{"cc fb"});
    QCOMPARE(f.coloured(), QString());
    QCOMPARE(f.panel(1)->caption(), QStringLiteral("张三"));
    QCOMPARE(f.panel(2)->caption(), QStringLiteral("2")); // no name stored

    // Turning names off saves "0" and brings the number captions back.
    QTest::mouseClick(f.map->CheckBox_NameEnb, Qt::LeftButton);
    QVERIFY(!f.map->CheckBox_NameEnb->isChecked());
    QCOMPARE(ReadIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("PlaceNameEnb")), QStringLiteral("0"));
    QCOMPARE(f.panel(1)->caption(), QStringLiteral("1"));
}

void TestSeatMap::pictureOnAndOff()
{
    MapFixture f(10);
    // UseSeat is switched on after the fixture wrote "0" but before the map opens.
    MapFixture::setting("UseSeat", QStringLiteral("1"));
    f.open(AllOnLine(10));
    QVERIFY(f.map->CheckBox_UseSeat->isChecked());
    QVERIFY(f.map->Image_SetSeat->isVisible());
    // Over the whole ground once the bar has ended.
    QCOMPARE(f.map->Image_SetSeat->geometry(),
             QRect(0, 0, f.map->Panel_Ground->width(), f.map->Panel1->y() - 2));

    // Unchecking hides the picture and saves "0" at once.
    f.map->CheckBox_UseSeat->click();
    QVERIFY(!f.map->Image_SetSeat->isVisible());
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("UseSeat")), QStringLiteral("0"));

    // With the picture file gone, switching back on warns, leaves the box unchecked and keeps "0".
    QVERIFY(QFile::remove(f.data.file(QStringLiteral("Seat.bmp"))));
    f.map->CheckBox_UseSeat->click();
    QCOMPARE(f.dialogs.texts(QStringLiteral("warning")), QStringList{lang("MsgNoBmp")});
    QVERIFY(!f.map->CheckBox_UseSeat->isChecked());
    QVERIFY(!f.map->Image_SetSeat->isVisible());
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("UseSeat")), QStringLiteral("0"));
}

void TestSeatMap::selectAndDrag()
{
    MapFixture f(40);
    f.open(AllOnLine(40));
    UnitPanelBox *p12 = f.panel(12);
    const QPoint target(300, 200);
    // A press alone selects: the number goes into Edit_Num and the status shows it.
    QTest::mousePress(p12, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.map->Edit_Num->text(), QStringLiteral("12"));
    QCOMPARE(f.map->Label_Status->text(), lang("LbMicNumIs") + QStringLiteral("12"));
    // Over the ground, the keys follow the mouse.
    QTest::mouseMove(p12, p12->mapFromParent(QPoint(200, 150)));
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("CellPlace"), QStringLiteral("12X")), QStringLiteral("200"));
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("CellPlace"), QStringLiteral("12Y")), QStringLiteral("150"));
    QTest::mouseMove(p12, p12->mapFromParent(target));
    QTest::mouseRelease(p12, Qt::LeftButton, {}, p12->mapFromParent(target));
    // On release, the panel's top left sits at the mouse point, here (300, 200).
    QCOMPARE(p12->pos(), target);
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("CellPlace"), QStringLiteral("12X")), QStringLiteral("300"));
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("CellPlace"), QStringLiteral("12Y")), QStringLiteral("200"));

    // The next show puts it there again.
    QVERIFY(f.map->close());
    f.open(AllOnLine(40));
    QCOMPARE(p12->pos(), target);

    // A click without moving moves nothing; outside the ground nothing is written.
    QTest::mouseClick(p12, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(p12->pos(), target);
    QTest::mousePress(p12, Qt::LeftButton, {}, QPoint(5, 5));
    // Twenty pixels below the ground's bottom edge, so this drag must be ignored.
    const QPoint below(10, f.map->Panel_Ground->height() + 20);
    QTest::mouseMove(p12, p12->mapFromParent(below));
    QTest::mouseRelease(p12, Qt::LeftButton, {}, p12->mapFromParent(below));
    QCOMPARE(p12->pos(), target);
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("CellPlace"), QStringLiteral("12Y")), QStringLiteral("200"));
}

void TestSeatMap::missingPlaceUsesTheDesignGrid()
{
    MapFixture f(20);
    // Unit 13 loses its keys; unit 14 holds a word.
    QFile file(f.data.file(QStringLiteral("ChSet.mdb")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Renaming the keys to 13A and 13B leaves unit 13 with no stored place and leaves the rest of
    // the file unchanged.
    bytes.replace("\r\n13X=", "\r\n13A=").replace("\r\n13Y=", "\r\n13B=");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    // A word in 14X cannot be read as a number.
    WriteIniText(Files::Settings, QStringLiteral("CellPlace"), QStringLiteral("14X"), QStringLiteral("left"));
    f.open(AllOnLine(20));
    // Unit 13 falls back to the design grid at row 0, column 12: (8 + 56 * 12, 8).
    QCOMPARE(f.panel(13)->pos(), QPoint(8 + 56 * 12, 8));
    // Only the unreadable x falls back; y keeps its stored value, and neither case raises an error
    // dialog.
    QCOMPARE(f.panel(14)->x(), 8 + 56 * 13);
    QCOMPARE(f.panel(14)->y(), ReadIniText(Files::Settings, QStringLiteral("CellPlace"), QStringLiteral("14Y")).toInt());
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

void TestSeatMap::closeQuery()
{
    MapFixture f(10);
    f.open(AllOnLine(10));
    f.frames.clear();
    // Answered no: the map stays open and sends nothing.
    f.dialogs.answers.enqueue(false);
    QTest::mouseClick(f.map->Bitn_Exit, Qt::LeftButton);
    QVERIFY(f.map->isVisible());
    QVERIFY(f.frames.isEmpty());
    // Only the map closes, and the question says so.
    QCOMPARE(f.dialogs.texts(QStringLiteral("question")), QStringList{lang("MsgDoYouClose")});
    // Ensures the comparison above did not pass on two empty texts.
    QVERIFY(!lang("MsgDoYouClose").isEmpty());
    QTest::mouseClick(f.map->Bitn_Exit, Qt::LeftButton);
    QVERIFY(!f.map->isVisible());
    // Closing sends "80 f0" and nothing else.
    QCOMPARE(f.frames, QStringList{"80 f0"});
}

void TestSeatMap::closeWhileTheBarRuns()
{
    MapFixture f(10);
    f.map->resize(800, 600);
    f.map->show();
    QVERIFY(WaitUntil([&f] { return f.frames.contains(QStringLiteral("f0 e0")); }));
    // Closed while the bar still runs, before any line check answer.
    QVERIFY(f.map->close());
    QVERIFY(!f.map->Timer_Init->isActive());
    QVERIFY(!BusyCursorShown());
    // Gives the stopped bar time to show it sends nothing more: no "80 f8" follows the close
    // frame.
    QTest::qWait(800);
    QCOMPARE(f.frames, (QStringList{"f0 e0", "80 f0"}));
    QVERIFY(!f.map->MapInitDone);
}

void TestSeatMap::unitsAbove250()
{
    // 300 units are set, but only 250 answer and only 250 numbered panels are used.
    MapFixture f(300);
    f.open(AllOnLine(250));
    QVERIFY(f.panel(250)->isVisible());
    QVERIFY(!f.panel(255)->isVisible());
    // Unit 251 maps to the spare panel 255, which stays hidden.
    QCOMPARE(f.map->UnitPanel(251), f.panel(255));
    // 0xfa is unit 250.
    f.hostSays(QByteArray::fromHex("f8fa"));
    QCOMPARE(f.colour(250), Named(QStringLiteral("lime")));
    QVERIFY(!f.panel(255)->isVisible());
    f.frames.clear();
    // Numbers above 250 are refused even though the hall is set to 300.
    f.map->Edit_Num->setText(QStringLiteral("251"));
    QTest::mouseClick(f.map->Bitn_OpenCell, Qt::LeftButton);
    QVERIFY(f.frames.isEmpty());
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")), QStringList{lang("MsgNumErr")});
}

void TestSeatMap::opensFromTheControlPage()
{
    MapFixture f(10);
    f.app->mainWindow().show();
    // Page 4 holds the system set page with the map button.
    f.app->mainWindow().ShowPage(4);
    QPushButton *button = f.app->mainWindow().systemSetPage().Btn_OpenGrndFrm;
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(f.map->isVisible());
    QVERIFY(f.map->isModal());
    // The button stays disabled while the modal map is open and is enabled again on close.
    QVERIFY(!button->isEnabled());
    QVERIFY(WaitUntil([&f] { return f.map->MapInitDone; }, 30000));
    // The page's state query has ended: what the host says now is the map's.
    QVERIFY(WaitUntil([&f] { return f.link().OperationTag() == Tag::MeetingPlace; }, 30000));
    QVERIFY(f.map->close());
    QVERIFY(button->isEnabled());
    QVERIFY(!BusyCursorShown());
}

void TestSeatMap::hintsFollowTheLanguage()
{
    MapFixture f;
    // Set after the fixture is built but before open, so the map uses the English language file
    // when shown.
    MapFixture::setting("MenuFileName", QStringLiteral("English.lng"));
    f.open(AllOnLine(40));
    const QList<QPair<QWidget *, const char *>> hints{
        {f.map->Bitn_CloseAllCell, "HintClosAll"}, {f.map->Bitn_CloseCell, "HintClosOne"},
        {f.map->Bitn_OpenCell, "HintOpenOne"},     {f.map->Edit_Num, "HintNum"},
        {f.map->CheckBox_UseSeat, "HintUseSeat"},  {f.map->CheckBox_NameEnb, "HintName"},
        {f.panel(1), "HintChair"}};
    for (const auto &[widget, key] : hints) {
        const QString tip = widget->toolTip();
        QCOMPARE(tip, ReadLangText(QStringLiteral("FrmMeet"), QString::fromLatin1(key)));
        // Each code point must lie below U+2E80, where the CJK blocks begin.
        QVERIFY2(!tip.isEmpty() && std::all_of(tip.begin(), tip.end(), [](QChar c) { return c.unicode() < 0x2E80; }),
                 qPrintable(tip));
    }
}

void TestSeatMap::lineCheckLongerThanTheHall()
{
    MapFixture f(4);
    // Units 3, 5 and 6 answer as off line; the hall has four.
    f.open(QByteArray::fromHex("010200040000"));
    // Only unit 3 is coloured: positions 5 and 6 lie past the four-unit hall, and their panels
    // stay hidden.
    QCOMPARE(f.coloured(), QStringLiteral("3:black"));
    for (int n : {5, 6})
        QVERIFY(!f.panel(n)->isVisible());
    // The close-all is confirmed and the host's all-closed report follows; panel 5 must stay
    // hidden through both.
    f.dialogs.answers.enqueue(true);
    QTest::mouseClick(f.map->Bitn_CloseAllCell, Qt::LeftButton);
    f.hostSays(QByteArray::fromHex("e0f0"));
    QVERIFY(!f.panel(5)->isVisible());
    QCOMPARE(f.coloured(), QStringLiteral("3:black"));
}

void TestSeatMap::unitCountNotANumberKeepsTheMapClosed()
{
    MapFixture f(10);
    // "4O" ends in the letter O, so the count cannot be read as a number.
    MapFixture::setting("SysMuch", QStringLiteral("4O"));
    f.app->state().SystemTabShown = true; // no state query of its own
    f.app->mainWindow().show();
    f.app->mainWindow().ShowPage(4);
    QPushButton *button = f.app->mainWindow().systemSetPage().Btn_OpenGrndFrm;
    f.frames.clear();
    f.dialogs.clear();
    // The click must leave the cursor as it was found.
    const bool busyBefore = BusyCursorShown();
    QTest::mouseClick(button, Qt::LeftButton);
    // The expected error names the file, section, key and the unreadable value.
    QCOMPARE(f.dialogs.texts(QStringLiteral("error")),
             QStringList{NotANumberMessage(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"),
                                           QStringLiteral("4O"))});
    QVERIFY(!f.map->isVisible());
    QVERIFY(button->isEnabled());
    QCOMPARE(BusyCursorShown(), busyBefore);
    // No line check, no reports switched on.
    QTest::qWait(100);
    QVERIFY2(!f.frames.contains(QStringLiteral("f0 e0")) && !f.frames.contains(QStringLiteral("80 f8")),
             qPrintable(f.frames.join(QLatin1Char(' '))));
    // The link never takes the map's operation tag.
    QVERIFY(f.link().OperationTag() != Tag::MeetingPlace);
}

void TestSeatMap::longNamesFit()
{
    MapFixture f(10);
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("PlaceNameEnb"), QStringLiteral("1"));
    WriteIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"), QStringLiteral("HallNames"));
    const QString shortName = QStringLiteral("张三");
    const QString fiveName = QStringLiteral("欧阳文忠公");
    const QString longName = QStringLiteral("欧阳文忠公司马温国公");
    WriteIniText(Files::NameList, QStringLiteral("HallNames"), QStringLiteral("2"), shortName);
    WriteIniText(Files::NameList, QStringLiteral("HallNames"), QStringLiteral("3"), fiveName);
    WriteIniText(Files::NameList, QStringLiteral("HallNames"), QStringLiteral("1"), longName);
    f.open(AllOnLine(10));
    const auto fits = [](const UnitPanelBox *p) {
        // A caption fits when its shown text, in its own font, leaves 2 pixels on each side of the
        // panel.
        return QFontMetrics(p->captionFont()).horizontalAdvance(p->shownCaption()) <= p->width() - 4;
    };
    // A short name keeps the full size and needs no hint.
    UnitPanelBox *two = f.panel(2);
    QCOMPARE(two->shownCaption(), shortName);
    QCOMPARE(two->captionFont().pointSize(), UnitPanelBox::CaptionPointSize);
    QVERIFY(two->toolTip().isEmpty());
    // The five- and ten-character names both shrink below full size but not below the smallest,
    // and their tips end with the full name.
    for (UnitPanelBox *p : {f.panel(1), f.panel(3)}) {
        QVERIFY2(fits(p), qPrintable(p->shownCaption()));
        QVERIFY(p->captionFont().pointSize() >= UnitPanelBox::SmallestPointSize);
        QVERIFY(p->captionFont().pointSize() < UnitPanelBox::CaptionPointSize);
        QVERIFY(p->toolTip().endsWith(p->caption()));
    }
    // Cut only once the smallest readable size is not enough; the chairman's hint stays.
    UnitPanelBox *one = f.panel(1);
    QCOMPARE(one->caption(), longName);
    QCOMPARE(one->captionFont().pointSize(), UnitPanelBox::SmallestPointSize);
    // U+2026 is the ellipsis that ends a cut caption.
    QVERIFY(one->shownCaption().endsWith(QChar(0x2026)));
    // Unit 1 is the only chairman, so its tip is the chairman hint, a newline and the full name.
    QCOMPARE(one->toolTip(), lang("HintChair") + QLatin1Char('\n') + longName);
}

QTEST_MAIN(TestSeatMap)
#include "tst_seatmap.moc"
