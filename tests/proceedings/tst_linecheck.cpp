/*
 * Tests the line check page, which queries the host for which units are online. A click writes a
 * request to the simulated host and disables the button. The reply bytes then fill a grid with one
 * row per unit and set the online, not-online and total labels. A timer gives up with a single
 * warning if the host stays silent. Each test builds a LineCheckAlone, which points the link's
 * lineCheck handler at the page before the host connects, so replies go straight to the page.
 */
#include "PageHarness.h"

#include "widgets/StringGrid.h"
#include "app/TessaroApplication.h"
#include "proceedings/LineCheckPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
// Reads the key under the PageCheck section through ReadLangText, so the expected label and cell
// texts come from the same lookup rather than fixed strings.
QString lang(const char *key)
{
    return ReadLangText(QStringLiteral("PageCheck"), QString::fromLatin1(key));
}

// The colour the label paints its text with; the tests expect gray while waiting and red for the
// total once a reply is in.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// The line check page alone, shown, its replies routed to it as the program does.
struct LineCheckAlone
{
    PageHarness f;
    LineCheckPage page;

    // The lambda captures this, so the object must stay where it was built; a copy would route
    // replies to the old page.
    explicit LineCheckAlone(double timeScale = 0.25)
        : f(timeScale), page(f, &f.window)
    {
        f.link().handlers.lineCheck = [this](int n) { page.LineCheckReply(n); };
        f.connectHost();
        f.window.show();
    }
};
} // namespace

class TestLineCheck final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replyListsUnitsWithCounts_data();
    void replyListsUnitsWithCounts();
    void chunkAfterReplyIsIgnored();
    void timeOutWarnsOnceAndLateReplyIsStillShown();
    void testModeDoesNothing();
    void unitReset_data();
    void unitReset();
};

// One reply byte per unit: a nonzero byte means online and zero means not, so 01 00 05 expects on,
// off, on.
void TestLineCheck::replyListsUnitsWithCounts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<bool>>("online");
    QTest::newRow("01 00 05") << Bytes({0x01, 0x00, 0x05}) << QList<bool>{true, false, true};
    QTest::newRow("all off line") << Bytes({0, 0}) << QList<bool>{false, false};
    QTest::newRow("one unit") << Bytes({0xFA}) << QList<bool>{true};
}

void TestLineCheck::replyListsUnitsWithCounts()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<bool>, online);
    LineCheckAlone alone;
    PageHarness &f = alone.f;
    LineCheckPage &page = alone.page;

    QTest::mouseClick(page.BitBtn_LineChk, Qt::LeftButton);
    // The click must write exactly this three-byte request; read waits up to ten seconds for it.
    QCOMPARE(f.host.read(3, 10000), Bytes({0xF0, 0xE0, 0x2F}));
    QVERIFY(!page.BitBtn_LineChk->isEnabled());
    QCOMPARE(page.Label_OnLine->text(), lang("ViewOnline"));
    QCOMPARE(textColour(page.Label_OnLine), QColor(Qt::gray));
    QCOMPARE(page.StringGrid_LineChk->Cell(0, 0), QStringLiteral("   ") + lang("DbGridNum"));
    f.hostSends(reply);

    StringGrid *grid = page.StringGrid_LineChk;
    // The grid fills as the reply is handled: a busy machine takes longer.
    QTRY_COMPARE_WITH_TIMEOUT(grid->RowCount(), int(online.size()) + 1, 20000);
    // Also waits for the last row's number, since the row count can grow before that row is
    // filled.
    QTRY_COMPARE_WITH_TIMEOUT(grid->Cell(0, int(online.size())), QStringLiteral("   %1").arg(online.size()), 20000);
    int on = 0;
    for (int r = 1; r <= online.size(); ++r) {
        QCOMPARE(grid->Cell(0, r), QStringLiteral("   %1").arg(r));
        // An online unit shows the GridOnline text and an offline one shows dots, both after the
        // three-space padding every cell carries.
        QCOMPARE(grid->Cell(1, r), QStringLiteral("   ") + (online[r - 1] ? lang("GridOnline") : QStringLiteral("  ...")));
        on += online[r - 1] ? 1 : 0;
    }
    // For 01 00 05, on is 2, so the labels end in 2 online, 1 not online and 3 in all.
    QCOMPARE(page.Label_OnLine->text(), lang("ViewOnline") + QString::number(on));
    QCOMPARE(page.Label_NotOnLine->text(), lang("ViewNotLine") + QString::number(online.size() - on));
    QCOMPARE(page.Label_AllCell->text(), lang("ViewAllOnline") + QString::number(online.size()));
    QCOMPARE(textColour(page.Label_AllCell), QColor(Qt::red));
    QVERIFY(page.BitBtn_LineChk->isEnabled());
    // Once the reply is handled, the timer is stopped, the progress bar is back at zero and the
    // link's tag returns to DoNothing.
    QVERIFY(!page.Timer_LineChk->isActive());
    QCOMPARE(page.ProgressBar_LineChk->value(), 0);
    QCOMPARE(f.link().OperationTag(), Tag::DoNothing);
}

// A second chunk after a complete three-unit reply changes nothing: the grid keeps four rows and
// the online count stays 2.
void TestLineCheck::chunkAfterReplyIsIgnored()
{
    LineCheckAlone alone;
    PageHarness &f = alone.f;
    LineCheckPage &page = alone.page;
    QTest::mouseClick(page.BitBtn_LineChk, Qt::LeftButton);
    f.hostSends(Bytes({1, 0, 5}));
    f.hostSends(Bytes({1, 1, 1, 1, 1}));
    QCOMPARE(page.StringGrid_LineChk->RowCount(), 4);
    QCOMPARE(page.Label_OnLine->text(), lang("ViewOnline") + QStringLiteral("2"));
}

void TestLineCheck::timeOutWarnsOnceAndLateReplyIsStillShown()
{
    LineCheckAlone alone(0.05); // 61 ticks of 10 ms
    PageHarness &f = alone.f;
    LineCheckPage &page = alone.page;
    // Voting is marked active and the menu is disabled beforehand, so the test can see that the
    // timeout restores both.
    f.state().VotingActive = 1;
    f.menuEnabled = false;
    QSignalSpy voteStartBack(&page, &LineCheckPage::hostSilent);
    f.dialogs.clear();

    QTest::mouseClick(page.BitBtn_LineChk, Qt::LeftButton);
    // Exactly one warning appears; 300 ms later there is still one, so the timer does not fire
    // again.
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("warning")), 1, 20000);
    QCOMPARE(int(f.state().ReplyTicks), 0);
    QTest::qWait(300);
    QCOMPARE(f.dialogs.count(QStringLiteral("warning")), 1);
    QCOMPARE(f.dialogs.shown.last().title, QStringLiteral(" 系统提示!"));
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("\n 未检测到主机,请确认主机已打开,并已联机正确_Err37!   "));
    QVERIFY(page.BitBtn_LineChk->isEnabled());
    QCOMPARE(f.state().VotingActive, 0);
    QVERIFY(f.menuEnabled);
    QCOMPARE(voteStartBack.count(), 1);
    // A late reply is still the line check's own.
    QCOMPARE(f.link().OperationTag(), Tag::LineCheck);

    // A two-byte reply arriving after the warning still fills the grid with two rows plus the
    // header, and only then is the tag cleared.
    f.hostSends(Bytes({0, 7}));
    QCOMPARE(page.StringGrid_LineChk->RowCount(), 3);
    QCOMPARE(f.link().OperationTag(), Tag::DoNothing);
}

// In test mode startLineCheck returns at once: the button stays enabled, no timer runs and the
// host reads nothing within 200 ms.
void TestLineCheck::testModeDoesNothing()
{
    LineCheckAlone alone;
    PageHarness &f = alone.f;
    LineCheckPage &page = alone.page;
    f.link().RunModel = RunModelName::TestModel;
    page.startLineCheck();
    QVERIFY(page.BitBtn_LineChk->isEnabled());
    QVERIFY(!page.Timer_LineChk->isActive());
    QCOMPARE(f.hostReads(200), QByteArray());
}

void TestLineCheck::unitReset_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("No sends nothing") << false << QByteArray();
    // Only a Yes answer puts the three reset bytes on the wire; No sends nothing.
    QTest::newRow("Yes resets once") << true << Bytes({0xF8, 0xE0, 0x27});
}

void TestLineCheck::unitReset()
{
    QFETCH(bool, yes);
    QFETCH(QByteArray, wire);
    LineCheckAlone alone;
    PageHarness &f = alone.f;
    LineCheckPage &page = alone.page;
    f.state().VotingActive = 2;
    f.dialogs.clear();
    // The answer is queued before the click so that the question dialog takes it.
    f.dialogs.answers.enqueue(yes);

    QTest::mouseClick(page.Btn_RstCell, Qt::LeftButton);

    QCOMPARE(f.dialogs.count(QStringLiteral("question")), 1);
    QCOMPARE(f.dialogs.shown.first().title, QStringLiteral(" Message "));
    QCOMPARE(f.dialogs.shown.first().text, lang("MsgDoYouRst"));
    QCOMPARE(f.hostReads(300), wire);
    // Voting is cleared only after Yes; after No it keeps its value of 2, and the button is usable
    // again either way.
    QCOMPARE(f.state().VotingActive, yes ? 0 : 2);
    QVERIFY(page.Btn_RstCell->isEnabled());
}

int main(int argc, char **argv)
{
    // The application object is built before the test object and lives until qExec has run every
    // private slot with its data rows.
    TessaroApplication app(argc, argv);
    TestLineCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linecheck.moc"
