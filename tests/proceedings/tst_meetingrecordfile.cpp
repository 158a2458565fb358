/*
 * End-to-end test of the meeting record button on the file page. holdMeeting fills the settings,
 * the sign-in grid, the shared state and the database with a small meeting. A click then takes a
 * title and a file name from the fixture's queued dialogs, writes a PDF and an ODT of the same
 * name side by side, and opens a print preview. Both files are read back as text through
 * RecordFiles and checked for every expected fragment, in Chinese and in English. A second test
 * covers a missing title, a missing file and a folder that does not exist.
 */
#include "AppFixture.h"
#include "RecordFiles.h"

#include "widgets/StringGrid.h"
#include "app/MainWindow.h"
#include "app/TessaroApplication.h"
#include "proceedings/FilePage.h"
#include "proceedings/MeetingRecordWriter.h"
#include "proceedings/SignInPage.h"
#include "store/DataModule.h"

#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPushButton>

using namespace RecordFiles;

namespace {

void addProposal(DataModule &db, int number, const QString &title, int type)
{
    TableCursor &t = db.voteFile();
    t.append();
    t.setField(QStringLiteral("FileID"), number);
    t.setField(QStringLiteral("FileName"), title);
    // Content is the title plus a suffix, which the Chinese expectations look for in the record.
    t.setField(QStringLiteral("FileTxt"), title + QStringLiteral("的全文"));
    t.setField(QStringLiteral("VoteYesOrNo"), QStringLiteral("No"));
    t.setField(QStringLiteral("VoteType"), type);
    t.post();
}

void store(DataModule &db, int number, const QString &tag, QList<int> results, std::optional<int> noPress,
           const QString &verdict, const QString &date, const QString &runKey)
{
    QCOMPARE(db.FindProposal(number), DataModule::FindResult::Found);
    BallotResult r;
    r.stopTag = tag;
    r.results = std::move(results);
    r.noPress = noPress;
    // The verdict is stored only when a not-pressed count is given, so the election run carries
    // none.
    if (noPress)
        r.passOrNo = verdict;
    // Election tags get three candidate names matched to the results by position: 3, 2, 1 reads
    // back as one name per count.
    if (tag.startsWith(QLatin1String("Three")) || tag.startsWith(QLatin1String("Five")))
        r.waitNames = QStringList{QStringLiteral("王芳"), QStringLiteral("李强"), QStringLiteral("陈静")};
    r.date = date;
    r.runKey = runKey;
    db.StoreBallotResult(r);
}

// A meeting of five delegates, three of them signed in, and three proposals:
// a vote run twice, an election with names, one never balloted.
void holdMeeting(AppFixture &f)
{
    Tessaro &app = *f.app;
    // Enables sign-in names and gives each of the five units a name under CellListName-A, keyed by
    // unit number.
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SignInNameEnb"), QStringLiteral("1"));
    const char *names[5] = {"张伟", "李娜", "刘洋", "赵敏", "孙丽"};
    for (int unit = 1; unit <= 5; ++unit)
        WriteIniText(Files::NameList, QStringLiteral("CellListName-A"), QString::number(unit), QString::fromUtf8(names[unit - 1]));
    SharedState &st = app.state();
    st.SignInDone = true;
    st.ExpectedCount = 5;
    st.SignedInCount = 3;
    StringGrid &grid = *app.mainWindow().signInPage().StringGrid_SignIn;
    // Six rows: the header plus units 1 to 5.
    grid.SetRowCount(6);
    const QString yes = QStringLiteral("   ") + ReadLangText(QStringLiteral("PageSign"), QStringLiteral("GridLogin"));
    const QString no = QStringLiteral("   ") + ReadLangText(QStringLiteral("PageSign"), QStringLiteral("GridNotLogin"));
    for (int unit = 1; unit <= 5; ++unit) {
        grid.SetCell(0, unit, QStringLiteral("   ") + QString::number(unit));
        // Column 2 marks units 2 and 4 as not signed in, which gives the expected lists of present
        // (1, 3, 5) and absent (2, 4) delegates.
        grid.SetCell(2, unit, unit == 2 || unit == 4 ? no : yes);
    }

    DataModule &db = app.data();
    addProposal(db, 1, QStringLiteral("关于年度预算的议案"), 0);
    addProposal(db, 2, QStringLiteral("选举常务委员"), 2);
    addProposal(db, 3, QStringLiteral("关于章程修改的议案"), 0);
    // Proposal 1 is run twice with different verdicts and times; proposal 3 is never balloted.
    store(db, 1, QStringLiteral("VoteStop"), {2, 1, 0}, 0, QStringLiteral("\n表决通过!"), QStringLiteral("2026/12/13, 09:01:02"), QStringLiteral("r1"));
    store(db, 1, QStringLiteral("VoteStop"), {1, 1, 1}, 0, QStringLiteral("\n表决未通过!"), QStringLiteral("2026/12/13, 09:20:30"), QStringLiteral("r2"));
    store(db, 2, QStringLiteral("ThreeMuchStop"), {3, 2, 1}, {}, {}, QStringLiteral("2026/12/13, 09:30:00"), QStringLiteral("r3"));
    // Reopened after the direct writes so the proposal table holds the new rows before the page
    // uses them.
    db.ReopenProposalTable();
}

} // namespace

// The meeting's record from the proposal page: the PDF and the ODT hold the
// attendance and every run of every proposal, in the run's language.
class TestMeetingRecordFile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordHoldsEveryRun_data();
    void recordHoldsEveryRun();
    void cancelledOrUnwritable();
};

void TestMeetingRecordFile::recordHoldsEveryRun_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("wanted");
    // Fragments that both files must hold. The English row checks only the translated labels and
    // the same data.
    QTest::newRow("Chinese") << "Chinese.lng"
                             << QStringList{"会议记录", "会议名称: 第九届第三次全体会议", "出席情况", "应到人数: 5",
                                            "已到人数: 3", "未到人数: 2", "已签到代表: 张伟 (1)、刘洋 (3)、孙丽 (5)",
                                            "未签到代表: 李娜 (2)、赵敏 (4)", "第 1 号提案 表决方式",
                                            "提案题目: 关于年度预算的议案", "提案内容: 关于年度预算的议案的全文",
                                            "2026/12/13, 09:01:02", "赞成: 2, 反对: 1, 弃权: 0, 未按键: 0", "表决通过!",
                                            "2026/12/13, 09:20:30", "赞成: 1, 反对: 1, 弃权: 1, 未按键: 0", "表决未通过!",
                                            "第 2 号提案 选举3-3", "王芳: 3, 李强: 2, 陈静: 1",
                                            "第 3 号提案", "关于章程修改的议案", "尚未表决。", "打印日期: "};
    QTest::newRow("English") << "English.lng"
                             << QStringList{"Meeting Record", "Meeting: 第九届第三次全体会议", "Attendance", "Expected: 5",
                                            "Signed in: 3", "Present: 张伟 (1), 刘洋 (3), 孙丽 (5)", "Proposal 1 Vote",
                                            "For: 2, Against: 1, Abstain: 0", "Proposal 2 Election 3-3", "Not balloted."};
}

void TestMeetingRecordFile::recordHoldsEveryRun()
{
    QFETCH(QString, language);
    QFETCH(QStringList, wanted);
    AppFixture f;
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), language);
    // Shown first: showing the main window starts its working state afresh.
    f.app->mainWindow().show();
    f.app->mainWindow().ShowPage(2);
    // LanguageCode is taken from the Public section of the language file just selected.
    f.app->state().LanguageCode = ReadLangText(QStringLiteral("Public"), QStringLiteral("Language"));
    holdMeeting(f);
    // QCOMPARE in store leaves only that helper on failure, so the test checks the failure flag
    // itself before going on.
    if (QTest::currentTestFailed())
        return;
    FilePage &page = f.app->mainWindow().filePage();
    QPushButton *button = page.findChild<QPushButton *>(QStringLiteral("Btn_MeetingRecord"));
    QVERIFY(button);
    QCOMPARE(button->text(), ReadLangText(QStringLiteral("PageFile"), QStringLiteral("BtnMeetRecord")));

    const QString pdf = f.data.file(QStringLiteral("record.pdf"));
    // The queued input answers the title question and the queued file answers the save dialog.
    f.dialogs.inputs.enqueue(QStringLiteral("第九届第三次全体会议"));
    f.dialogs.files.enqueue(pdf);
    button->click();
    // No error dialog may appear; if one does, its texts are printed.
    QVERIFY2(f.dialogs.texts(QStringLiteral("error")).isEmpty(), qPrintable(f.dialogs.texts(QStringLiteral("error")).join('|')));
    // The title entered is kept in the settings under MeetingTitle.
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MeetingTitle")),
             QStringLiteral("第九届第三次全体会议"));
    QVERIFY(QFileInfo::exists(f.data.file(QStringLiteral("record.odt"))));
    // Setting RECORD_PDF_KEEP copies the PDF out under that prefix plus the data tag, for
    // inspection by hand.
    if (!qEnvironmentVariableIsEmpty("RECORD_PDF_KEEP"))
        QFile::copy(pdf, qEnvironmentVariable("RECORD_PDF_KEEP") + QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));

    const QString pdfText = RecordFiles::pdfText(pdf);
    const QString odtText = RecordFiles::odtText(f.data.file(QStringLiteral("record.odt")));
    for (const QString &w : wanted) {
        QVERIFY2(holds(pdfText, w), qPrintable(QStringLiteral("PDF lacks '%1':\n%2").arg(w, pdfText)));
        QVERIFY2(holds(odtText, w), qPrintable(QStringLiteral("ODT lacks '%1':\n%2").arg(w, odtText)));
    }
    // The date of the meeting in the run's language.
    const QLocale locale(language == QLatin1String("Chinese.lng") ? QLocale::Chinese : QLocale::English);
    // Today's date in the long format of the chosen language must be in the PDF.
    QVERIFY(holds(pdfText, locale.toString(QDate::currentDate(), QLocale::LongFormat)));

    // The preview of the same record, as the result report has one.
    auto *preview = page.findChild<QPrintPreviewDialog *>(QStringLiteral("PrintPreview_MeetingRecord"));
    QVERIFY(preview);
    // The preview becomes visible only after the event loop runs, so the check retries.
    QTRY_VERIFY(preview->isVisible());
    preview->close();

    // Given again, the stored title is offered.
    f.dialogs.clear();
    button->click();
    // The first dialog of the second click is again the title input.
    QCOMPARE(f.dialogs.shown.first().kind, QStringLiteral("input"));
}

void TestMeetingRecordFile::cancelledOrUnwritable()
{
    AppFixture f;
    f.app->mainWindow().show();
    f.app->mainWindow().ShowPage(2);
    // The language code is set directly, without reading it from a language file.
    f.app->state().LanguageCode = QStringLiteral("1");
    holdMeeting(f);
    if (QTest::currentTestFailed())
        return;
    FilePage &page = f.app->mainWindow().filePage();
    // No title: nothing more is asked, nothing written.
    page.Btn_MeetingRecord->click();
    QCOMPARE(f.dialogs.count(QStringLiteral("input")), 1);
    QCOMPARE(f.dialogs.count(QStringLiteral("save")), 0);
    QVERIFY(!page.findChild<QPrintPreviewDialog *>(QStringLiteral("PrintPreview_MeetingRecord")));

    // No file: the preview all the same.
    f.dialogs.inputs.enqueue(QStringLiteral("全体会议"));
    page.Btn_MeetingRecord->click();
    QCOMPARE(f.dialogs.count(QStringLiteral("save")), 1);
    QVERIFY(page.findChild<QPrintPreviewDialog *>(QStringLiteral("PrintPreview_MeetingRecord")));

    // A folder that is not there: told, for both files.
    f.dialogs.clear();
    f.dialogs.inputs.enqueue(QStringLiteral("全体会议"));
    // A path under a folder that does not exist makes both writes fail.
    f.dialogs.files.enqueue(f.data.file(QStringLiteral("no/such/folder/record.pdf")));
    page.Btn_MeetingRecord->click();
    const QStringList errors = f.dialogs.texts(QStringLiteral("error"));
    // Two errors, the PDF first and then the ODT. Each starts with the save-error text and ends
    // with its file name.
    QCOMPARE(errors.size(), 2);
    QVERIFY(errors.at(0).startsWith(ReadLangText(QStringLiteral("PagView"), QStringLiteral("MsgSaveErr"))));
    QVERIFY(errors.at(0).endsWith(QStringLiteral("record.pdf")));
    QVERIFY(errors.at(1).endsWith(QStringLiteral("record.odt")));
}

int main(int argc, char **argv)
{
    // The application object is built before the test object and lives until every slot has run.
    TessaroApplication app(argc, argv);
    TestMeetingRecordFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_meetingrecordfile.moc"
