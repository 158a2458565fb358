/*
 * Tests that applying a language file sets the captions, hints, list entries and language-driven
 * settings of the program's windows, each test on a fresh AppFixture. Settings are written into
 * the copied settings file before ApplyLanguage runs. The scripted dialogs record every box, so
 * tests can check which messages and errors appeared and in what order. Captions are compared as
 * objectName=text strings, so a failure names the control.
 */
#include "AppFixture.h"

#include "app/LoginDialog.h"
#include "app/AboutPage.h"
#include "app/MainWindow.h"
#include "camera/CameraPage.h"
#include "control/SystemSetPage.h"
#include "app/TessaroApplication.h"
#include "proceedings/SignInPage.h"
#include "proceedings/ResultWindow.h"
#include "proceedings/VotePage.h"
#include "screen/ScreenPage.h"
#include "app/ApplyLanguage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
void setSetting(const char *key, const QString &value)
{
    // Writes into the SysSet section of the fixture's copied settings file.
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key), value);
}

// A language file of our own, made the settings' language file.
void useLanguage(const TestData &data, const QByteArray &text)
{
    data.write(QStringLiteral("Test.lng"), text);
    setSetting("MenuFileName", QStringLiteral("Test.lng"));
}
} // namespace

class TestLanguage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameKeyInTwoSectionsReachesTwoMenuEntries();
    void timeLimitIndex_data();
    void timeLimitIndex();
    void realTimeSignInFollowsSetting_data();
    void realTimeSignInFollowsSetting();
    void builtInLanguageShowsTimeDisplays_data();
    void builtInLanguageShowsTimeDisplays();
    void resultViewStartsWithBars();
    void everyTargetExists();
    void badTimeLimitLeavesNoCaptionBehind();
    void missingLanguageFileKeepsBuiltInTexts();
    void englishPagesShowNoChinese_data();
    void englishPagesShowNoChinese();
    void englishFileFilters();
    void hintsAndLateCaptionsFollowTheLanguage_data();
    void hintsAndLateCaptionsFollowTheLanguage();
};

void TestLanguage::sameKeyInTwoSectionsReachesTwoMenuEntries()
{
    AppFixture f;
    // Both sections define the same key, and each menu action must take the text from its own
    // section. Menu_File, which the file does not name, is expected to end up with no text.
    useLanguage(f.data, "[PageCheck]\r\nPgChkCaption=Line check\r\n[PageSign]\r\nPgChkCaption=Sign-in\r\n");
    MainWindow &vote = f.app->mainWindow();
    ApplyLanguage(vote);
    QCOMPARE(vote.findChild<QAction *>(QStringLiteral("Menu_LineCheck"))->text(), QStringLiteral("Line check"));
    QCOMPARE(vote.findChild<QAction *>(QStringLiteral("Menu_Sign"))->text(), QStringLiteral("Sign-in"));
    QCOMPARE(vote.findChild<QAction *>(QStringLiteral("Menu_File"))->text(), QString());
}

void TestLanguage::timeLimitIndex_data()
{
    // Each row maps a stored index to the selected entry, to whether a message box warns, and to
    // the time shown. Values 0 to 12 select that entry, 13 to 20 select none without a warning,
    // and 21 or a negative value fall back to entry 0 with a warning.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << "0" << 0 << false << "  00:00";
    QTest::newRow("4") << "4" << 4 << false << "  00:30";
    QTest::newRow("12") << "12" << 12 << false << "  08:00";
    QTest::newRow("13 selects nothing") << "13" << -1 << false << "  00:00";
    QTest::newRow("20 selects nothing") << "20" << -1 << false << "  00:00";
    QTest::newRow("21 out of range") << "21" << 0 << true << "  00:00";
    QTest::newRow("negative") << "-1" << 0 << true << "  00:00";
}

void TestLanguage::timeLimitIndex()
{
    QFETCH(QString, stored);
    QFETCH(int, selected);
    QFETCH(bool, warned);
    QFETCH(QString, shown);
    AppFixture f;
    setSetting("VoteComboBoxLimiTimeIndex", stored);
    VotePage &page = f.app->mainWindow().votePage();
    // Starts from an entry that no row expects, so the result shows what ApplyLanguage set.
    page.ComboBox_LimiTime->setCurrentIndex(7);

    ApplyLanguage(f.app->mainWindow());

    // Entry 0 disables the time edit; any other result, including -1, leaves it enabled. The stop
    // button stays disabled either way.
    QCOMPARE(page.ComboBox_LimiTime->currentIndex(), selected);
    QCOMPARE(page.ComboBox_LimiTime->count(), 13);
    QCOMPARE(f.dialogs.texts(QStringLiteral("message")),
             warned ? QStringList{QStringLiteral("ErrID00121119,LimiTimeSetError.")} : QStringList{});
    QCOMPARE(page.Edit_Time->text(), shown);
    // The page itself is disabled while not shown: ask the control alone.
    QCOMPARE(page.Edit_Time->isEnabledTo(&page), selected != 0);
    QVERIFY(!page.Btn_VoteStop->isEnabledTo(&page));
}

namespace {
// Every caption of the main window and the result view, by control name.
QStringList Captions(MainWindow &vote)
{
    // The order follows findChildren, so two calls on an unchanged widget tree give equal lists
    // and whole lists can be compared.
    QStringList out;
    const QList<QObject *> roots{&vote, &vote.app().results()};
    for (QObject *root : roots) {
        for (auto *a : root->findChildren<QAction *>())
            out << a->objectName() + QLatin1Char('=') + a->text();
        for (auto *b : root->findChildren<QAbstractButton *>())
            out << b->objectName() + QLatin1Char('=') + b->text();
        for (auto *l : root->findChildren<QLabel *>())
            out << l->objectName() + QLatin1Char('=') + l->text();
        for (auto *g : root->findChildren<QGroupBox *>())
            out << g->objectName() + QLatin1Char('=') + g->title();
        for (auto *c : root->findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i)
                out << c->objectName() + QLatin1Char('=') + c->itemText(i);
    }
    return out;
}
} // namespace

// A time limit that is no number is reported, and the captions after it in
// the table are still put in place.
void TestLanguage::badTimeLimitLeavesNoCaptionBehind()
{
    AppFixture f;
    setSetting("MenuFileName", QStringLiteral("English.lng"));
    MainWindow &vote = f.app->mainWindow();
    setSetting("VoteComboBoxLimiTimeIndex", QStringLiteral("0"));
    ApplyLanguage(vote);
    const QStringList english = Captions(vote);
    QVERIFY(english.contains(QStringLiteral("Menu_LineCheck=") + ReadLangText(QStringLiteral("PageCheck"), QStringLiteral("PgChkCaption"))));

    // Switching to Chinese first makes the captions differ, so a caption that the bad-setting run
    // below failed to set would still show the Chinese text.
    setSetting("MenuFileName", QStringLiteral("Chinese.lng"));
    ApplyLanguage(vote);
    QVERIFY(Captions(vote) != english);
    setSetting("MenuFileName", QStringLiteral("English.lng"));
    setSetting("VoteComboBoxLimiTimeIndex", QStringLiteral("x2"));
    // Cleared so that only the boxes of the next apply are counted.
    f.dialogs.clear();

    ApplyLanguage(vote);

    QCOMPARE(f.dialogs.texts(QStringLiteral("error")),
             QStringList{NotANumberMessage(Files::Settings, QStringLiteral("SysSet"),
                                           QStringLiteral("VoteComboBoxLimiTimeIndex"), QStringLiteral("x2"))});
    // Exactly one box appears: the number error, with no separate time-limit warning.
    QCOMPARE(f.dialogs.shown.size(), 1);
    // A value that is no number leaves entry 0 selected.
    QCOMPARE(vote.votePage().ComboBox_LimiTime->currentIndex(), 0);
    QCOMPARE(Captions(vote), english);
}

void TestLanguage::missingLanguageFileKeepsBuiltInTexts()
{
    AppFixture f;
    // With the file gone, the built-in texts compared below must stay in place.
    QVERIFY(QFile::remove(f.data.file(QStringLiteral("Chinese.lng"))));
    setSetting("MenuFileName", QStringLiteral("Chinese.lng"));
    f.dialogs.clear();

    f.app->start();
    ApplyLanguage(f.app->mainWindow());

    // One error naming the missing file's path, and it must be the first box shown.
    QCOMPARE(f.dialogs.count(QStringLiteral("error")), 1);
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).first().contains(f.data.file(QStringLiteral("Chinese.lng"))));
    QCOMPARE(f.dialogs.shown.first().kind, QStringLiteral("error"));
    QCOMPARE(f.app->login().BitBtn_Ok->text(), QStringLiteral(" 确 认"));
    QCOMPARE(f.app->mainWindow().findChild<QAction *>(QStringLiteral("Menu_LineCheck"))->text(), QStringLiteral("线路检查"));
    // Closes the login window before the fixture is torn down.
    f.app->login().close();
}

void TestLanguage::realTimeSignInFollowsSetting_data()
{
    // Only the exact text 1 ticks the box; empty, 0 and other words leave it clear.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Yes is not 1") << "Yes" << false;
}

void TestLanguage::realTimeSignInFollowsSetting()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    AppFixture f;
    setSetting("SignRealTimeEnb", stored);
    QCheckBox *box = f.app->mainWindow().signInPage().CheckBox_AutoSignIn;
    // Set to the opposite of the expected state, so the test sees ApplyLanguage change it.
    box->setChecked(!ticked);
    ApplyLanguage(f.app->mainWindow());
    QCOMPARE(box->isChecked(), ticked);
}

void TestLanguage::builtInLanguageShowsTimeDisplays_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("builtIn");
    QTest::newRow("built-in language") << QByteArray("1") << true;
    QTest::newRow("other language") << QByteArray("2") << false;
}

void TestLanguage::builtInLanguageShowsTimeDisplays()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, builtIn);
    AppFixture f;
    // The file also renames the IP button, to check whether that caption is taken or the built-in
    // one is kept.
    useLanguage(f.data, "[Public]\r\nLanguage=" + code + "\r\n[PagScrn]\r\nBtnVideoIPSet=IP\r\n");
    MainWindow &vote = f.app->mainWindow();
    // Shown so that isVisible() can report the memo. The test does not call ApplyLanguage itself,
    // yet expects the file's language code to be in the state already.
    vote.show();
    VotePage &page = vote.votePage();
    vote.ShowPage(3);
    QCOMPARE(f.app->state().LanguageCode, QString::fromLatin1(code));
    QCOMPARE(page.Memo_OnTime->isVisible(), builtIn);
    // The IP button keeps its built-in caption in the built-in language.
    auto *ip = vote.findChild<QPushButton *>(QStringLiteral("Btn_Video_IP_Set"));
    QVERIFY(ip);
    QCOMPARE(ip->text() == QLatin1String("IP"), !builtIn);
}

void TestLanguage::resultViewStartsWithBars()
{
    AppFixture f;
    // Set beforehand, so the test sees the apply switch the view back to bars.
    f.app->results().PieShown = true;
    ApplyLanguage(f.app->mainWindow());
    QVERIFY(!f.app->results().PieShown);
    QCOMPARE(f.app->results().Btn_ChartSele->text(),
             ReadLangText(QStringLiteral("PagView"), QStringLiteral("BtnViewL")));
}

void TestLanguage::everyTargetExists()
{
    AppFixture f;
    // Expects an empty list of missing language targets for the main window.
    QCOMPARE(MissingLanguageTargets(f.app->mainWindow()), QStringList());
}

int main(int argc, char **argv)
{
    // The program's application object is made before any test runs, because every fixture builds
    // windows within it.
    TessaroApplication app(argc, argv);
    TestLanguage test;
    return QTest::qExec(&test, argc, argv);
}

void TestLanguage::englishPagesShowNoChinese_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("conference control") << "system";
    QTest::newRow("camera") << "camera";
    QTest::newRow("screen") << "screen";
    QTest::newRow("about") << "about";
}

// With the shipped English file no caption, list entry or group title of a page
// is left in the built-in Chinese.
void TestLanguage::englishPagesShowNoChinese()
{
    QFETCH(QString, page);
    AppFixture f;
    setSetting("MenuFileName", QStringLiteral("English.lng"));
    MainWindow &vote = f.app->mainWindow();
    ApplyLanguage(vote);
    // Any page name other than system, camera or screen selects the about page.
    QWidget *w = page == QLatin1String("system") ? static_cast<QWidget *>(&vote.systemSetPage())
        : page == QLatin1String("camera")        ? static_cast<QWidget *>(&vote.cameraPage())
        : page == QLatin1String("screen")        ? static_cast<QWidget *>(&vote.screenPage())
                                                 : static_cast<QWidget *>(&vote.aboutPage());
    QStringList shown;
    for (const auto *b : w->findChildren<QAbstractButton *>())
        shown << b->objectName() + QLatin1Char('=') + b->text();
    for (const auto *l : w->findChildren<QLabel *>())
        shown << l->objectName() + QLatin1Char('=') + l->text();
    for (const auto *g : w->findChildren<QGroupBox *>())
        shown << g->objectName() + QLatin1Char('=') + g->title();
    for (const auto *c : w->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            shown << c->objectName() + QLatin1Char('=') + c->itemText(i);
    QStringList chinese;
    for (const QString &s : std::as_const(shown))
        if (std::any_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() >= 0x2E80; }))
            chinese << s;
    QCOMPARE(chinese, QStringList());
}

void TestLanguage::hintsAndLateCaptionsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Chinese") << "Chinese.lng";
    QTest::newRow("English") << "English.lng";
}

// Cryptic captions keep their text and say in a hint what they do; the
// history caption is in the run's language before any row is chosen.
void TestLanguage::hintsAndLateCaptionsFollowTheLanguage()
{
    QFETCH(QString, file);
    AppFixture f;
    setSetting("MenuFileName", file);
    MainWindow &vote = f.app->mainWindow();
    ApplyLanguage(vote);
    auto *supDot = vote.findChild<QPushButton *>(QStringLiteral("Btn_SetPubDot"));
    auto *again = vote.findChild<QPushButton *>(QStringLiteral("Btn_SignInStart_Aga2"));
    auto *history = vote.findChild<QLabel *>(QStringLiteral("Label_History"));
    QVERIFY(supDot && again && history);
    // The short captions stay the same in both languages; only their tooltips and the history
    // label come from the file.
    QCOMPARE(supDot->text(), QStringLiteral("SupDot"));
    QCOMPARE(again->text(), QStringLiteral("ss"));
    QCOMPARE(supDot->toolTip(), ReadLangText(QStringLiteral("PagVideo"), QStringLiteral("HintSetPubDot")));
    QCOMPARE(again->toolTip(), ReadLangText(QStringLiteral("PageSign"), QStringLiteral("HintSignAga2")));
    QCOMPARE(history->text(), ReadLangText(QStringLiteral("PageFile"), QStringLiteral("LabHistory")));
    const bool english = file == QLatin1String("English.lng");
    for (const QString &t : {supDot->toolTip(), again->toolTip(), history->text()}) {
        QVERIFY(!t.isEmpty());
        // In Chinese each text has at least one character at or above 0x2E80; in English none
        // does.
        QCOMPARE(std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.unicode() >= 0x2E80; }), !english);
    }
}

// The file types the screen page's dialogs offer are named in the run's language.
void TestLanguage::englishFileFilters()
{
    AppFixture f;
    setSetting("MenuFileName", QStringLiteral("English.lng"));
    ScreenPage &page = f.app->mainWindow().screenPage();
    page.setEnabled(true); // as when it is the page shown
    page.ComboBox_AddPicture->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's choice
    // would send it.
    Q_EMIT page.ComboBox_AddPicture->activated(2); // other picture: cancelled
    page.suiBtn_ppt->click();                      // slides: cancelled
    // The scripted dialogs record each open dialog's filter. Both dialogs were cancelled, so only
    // the filters are checked, in the order the dialogs opened.
    QCOMPARE(f.dialogs.texts(QStringLiteral("open")),
             (QStringList{QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.png *.gif);;All files (*)"),
                          QStringLiteral("Presentations (*.ppt *.pptx *.pps *.ppsx *.odp *.fodp *.pdf)")}));
}

#include "tst_language.moc"
