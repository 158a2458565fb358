// The screen page's settings, phase styles, picture, size and placement of the
// audience window, and the eight banners.
#include "ScreenFixture.h"

#include "widgets/StringGrid.h"
#include "base/DataRoot.h"
#include "screen/StoredColor.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

// Each test builds its own ScreenFixture, so every slot starts from a fresh data folder, new
// windows and empty dialog queues; the few that need no windows hold only ScriptedDialogs and
// TestData.
class TestScreenPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settings_data();
    void settings();
    void whiteReadsBackAsWindowColour();
    void trackBarSetsSizeAndStores();
    void phaseSave_data();
    void phaseSave();
    void saveButtonFollowsEntry();
    void sizeBox_data();
    void sizeBox();
    void tabShowPlacesWindowWhenAutoSendStored();
    void tabShowAppliesFrameAndCopiesText();
    void openAppliesAutoSend();
    void frameToggleKeepsTheShownWindow();
    void showingTheTabRunsTabShow();
    void picture_data();
    void picture();
    void sendText();
    void bannersSaveAndReadBack();
    void bannerChoiceNeedsUseBox();
    void bannerKeepsColourInEmptiedPreview();
    void bannerSaveAnsweredNo();
    void newDatabaseHasEightBanners();
    void shortBannerTable();
};

// Each row picks one entry of one list on the screen page. It then checks which SysSet keys the
// pick wrote.
void TestScreenPage::settings_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("entry");
    // "font:" family/size/colour answers the font dialog, "cancel" cancels
    // it; "color:" answers the colour dialog.
    QTest::addColumn<QString>("dialog");
    // "@size" and "@name" are not literal values: settings() swaps in the point size and family of
    // the audience view's font as it is after the pick.
    QTest::addColumn<QStringList>("expected"); // key=value, "key=" for "not written"

    // Entry 0 of each list is the prompt. The other indexes are the list's own order, so green is
    // entry 5 of the background list and the dialog is entry 7.
    QTest::newRow("white background stores the window colour code")
        << "ComboBox_BakColor" << 1 << "" << QStringList{"ScreenBakColor=-2147483643"};
    QTest::newRow("green background") << "ComboBox_BakColor" << 5 << "" << QStringList{"ScreenBakColor=32768"};
    QTest::newRow("colour dialog") << "ComboBox_BakColor" << 7 << "color:1193046"
                                   << QStringList{"ScreenBakColor=1193046"};
    QTest::newRow("colour dialog cancelled keeps the window colour")
        << "ComboBox_BakColor" << 7 << "cancel" << QStringList{"ScreenBakColor=-2147483643"};
    QTest::newRow("background prompt stores the current one")
        << "ComboBox_BakColor" << 0 << "" << QStringList{"ScreenBakColor=-2147483643"};
    QTest::newRow("blue font") << "ComboBox_FrmViewFontColor" << 3 << ""
                               << QStringList{"ScreenFontColor=16711680", "ScreenFontSize=@size", "ScreenFontName=@name"};
    QTest::newRow("fuchsia font") << "ComboBox_FrmViewFontColor" << 5 << ""
                                  << QStringList{"ScreenFontColor=16711935"};
    QTest::newRow("font dialog cancelled still stores colour, name and size")
        << "ComboBox_FrmViewFontColor" << 6 << "cancel"
        << QStringList{"ScreenFontColor=255", "ScreenFontName=@name", "ScreenFontSize=@size"};
    QTest::newRow("font dialog") << "ComboBox_FrmViewFontColor" << 6 << "font:Noto Sans CJK SC/40/65280"
                                 << QStringList{"ScreenFontColor=65280", "ScreenFontName=Noto Sans CJK SC",
                                                "ScreenFontSize=40"};
    QTest::newRow("font prompt stores the current font")
        << "ComboBox_FrmViewFontColor" << 0 << "" << QStringList{"ScreenFontColor=255", "ScreenFontSize=@size"};
    QTest::newRow("left") << "ComboBox_Align" << 1 << "" << QStringList{"ScreenTxtAlignment=1"};
    QTest::newRow("right") << "ComboBox_Align" << 3 << "" << QStringList{"ScreenTxtAlignment=3"};
    QTest::newRow("alignment prompt stores nothing") << "ComboBox_Align" << 0 << "" << QStringList{"ScreenTxtAlignment="};
}

void TestScreenPage::settings()
{
    QFETCH(QString, list);
    QFETCH(int, entry);
    QFETCH(QString, dialog);
    QFETCH(QStringList, expected);
    ScreenFixture f;
    // The five keys are blanked first, so a key that the pick does not write reads back as the
    // empty string the "key=" rows expect.
    for (const char *key : {"ScreenBakColor", "ScreenFontColor", "ScreenFontName", "ScreenFontSize", "ScreenTxtAlignment"})
        ScreenFixture::setSetting(key, QString());
    if (dialog.startsWith(QLatin1String("font:"))) {
        // "font:Noto Sans CJK SC/40/65280" splits into family "Noto Sans CJK SC", size 40 and
        // colour 65280, which feed the queued FontChoice.
        const QStringList p = dialog.mid(5).split(QLatin1Char('/'));
        f.dialogs.fonts.enqueue(FontChoice{p[0], p[1].toInt(), false, false, p[2].toInt()});
    } else if (dialog.startsWith(QLatin1String("color:"))) {
        f.dialogs.colors.enqueue(dialog.mid(6).toInt());
    } else if (dialog == QLatin1String("cancel")) {
        f.dialogs.fonts.enqueue(std::nullopt);
        f.dialogs.colors.enqueue(std::nullopt);
    }
    auto *box = f.page().findChild<QComboBox *>(list);
    QVERIFY(box);
    // The track bar is moved before the pick, and that move alone stores a size. The "@size" rows
    // therefore check the size the pick leaves, as the view shows it.
    f.page().TrackBar_SetViewFont->setValue(30);
    ScreenFixture::choose(box, entry);

    // The font is read after choose(), so the placeholders follow whatever font the pick applied
    // to the audience view.
    const QFont screenFont = f.view().RichEdit_View->font();
    for (const QString &e : expected) {
        // "ScreenFontSize=@size" gives key "ScreenFontSize" and want "@size".
        // "ScreenTxtAlignment=" gives an empty want, which is the blanked value.
        const QString key = e.section(QLatin1Char('='), 0, 0);
        QString want = e.section(QLatin1Char('='), 1);
        if (want == QLatin1String("@size"))
            want = QString::number(screenFont.pointSize());
        if (want == QLatin1String("@name"))
            want = screenFont.family();
        QCOMPARE(ScreenFixture::setting(key.toLatin1().constData()), want);
    }
    // The font sizes the track bar, in both directions.
    if (dialog.startsWith(QLatin1String("font:")))
        QCOMPARE(f.page().TrackBar_SetViewFont->value(), 40);
    // Green is checked on both editors, the audience view and the page's preview, so the
    // background reaches both.
    if (list == QLatin1String("ComboBox_BakColor") && entry == 5) {
        QCOMPARE(f.view().RichEdit_View->palette().color(QPalette::Base), QColor(0, 128, 0));
        QCOMPARE(f.page().RichEdit_ToViewFrm->palette().color(QPalette::Base), QColor(0, 128, 0));
    }
    if (list == QLatin1String("ComboBox_Align") && entry == 3) {
        // The mask drops the vertical flags, so only the horizontal alignment is compared.
        QCOMPARE(f.view().RichEdit_View->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(f.page().RichEdit_ToViewFrm->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
}

void TestScreenPage::whiteReadsBackAsWindowColour()
{
    ScreenFixture f;
    // Another colour is picked first, so the later white pick is a real change from it and not a
    // repeat.
    ScreenFixture::choose(f.page().ComboBox_BakColor, 4);
    ScreenFixture::choose(f.page().ComboBox_BakColor, 1);
    const int stored = ScreenFixture::setting("ScreenBakColor").toInt();
    QCOMPARE(stored, -2147483643);
    // The stored window code is not a literal colour. ColorFromStored turns it into the
    // application palette's Base colour, and the view must show that same colour.
    QCOMPARE(ColorFromStored(stored), QGuiApplication::palette().color(QPalette::Base));
    QCOMPARE(f.view().RichEdit_View->palette().color(QPalette::Base), ColorFromStored(stored));
}

void TestScreenPage::trackBarSetsSizeAndStores()
{
    ScreenFixture f;
    // The track bar alone both sizes the view's font and stores the size, with no list pick
    // involved.
    f.page().TrackBar_SetViewFont->setValue(72);
    QCOMPARE(f.view().RichEdit_View->font().pointSize(), 72);
    QCOMPARE(ScreenFixture::setting("ScreenFontSize"), QStringLiteral("72"));
}

void TestScreenPage::phaseSave_data()
{
    // entry is the index in ComboBox_SaveFont. answers feeds the question boxes in order. written
    // says whether both phase keys change.
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("sizeKey");
    QTest::addColumn<QString>("alignKey");
    QTest::addColumn<bool>("written");

    QTest::newRow("vote end, centred 36") << 4 << 36 << 2 << QList<bool>{true, true} << "ScrnFontSizeVoteEnd"
                                          << "ScrnAligVoteEnd" << true;
    QTest::newRow("sign-in start, left 20") << 1 << 20 << 1 << QList<bool>{true, true} << "ScrnFontSizeSignInStar"
                                            << "ScrnAligSignInStar" << true;
    QTest::newRow("appraisal end, right 150") << 10 << 150 << 3 << QList<bool>{true, true}
                                              << "ScrnFontSizePingYiEnd" << "ScrnAligPingYiEnd" << true;
    // A No to the first question ends the save. Only one answer is queued, and only one question
    // is expected.
    QTest::newRow("first question answered No") << 3 << 40 << 3 << QList<bool>{false} << "ScrnFontSizeVoteStar"
                                                << "ScrnAligVoteStar" << false;
    QTest::newRow("second question answered No") << 7 << 40 << 3 << QList<bool>{true, false}
                                                 << "ScrnFontSizeMarkStar" << "ScrnAligMarkStar" << false;
}

void TestScreenPage::phaseSave()
{
    QFETCH(int, entry);
    QFETCH(int, size);
    QFETCH(int, alignment);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, sizeKey);
    QFETCH(QString, alignKey);
    QFETCH(bool, written);
    ScreenFixture f;
    // Both keys are seeded with "old", so the rows answered No can show that the keys were left
    // untouched.
    ScreenFixture::setSetting(sizeKey.toLatin1().constData(), QStringLiteral("old"));
    ScreenFixture::setSetting(alignKey.toLatin1().constData(), QStringLiteral("old"));
    f.page().TrackBar_SetViewFont->setValue(size);
    // What is saved is the view's current size and alignment. Here these are the track bar value
    // and the alignment set directly on the view.
    f.view().SetViewAlignment(alignment);
    for (bool a : answers)
        f.dialogs.answers.enqueue(a);
    // A pick other than the prompt enables the save button. The button is checked to be enabled
    // before the click.
    ScreenFixture::choose(f.page().ComboBox_SaveFont, entry);
    QVERIFY(f.page().Btn_SaveFont->isEnabled());
    f.page().Btn_SaveFont->click();

    const QString title = ReadLangText(QStringLiteral("PagScrn"), QStringLiteral("MsgIsOk"));
    // The first question's key carries the entry index: entry 4 reads "BoxSavReqIndex4". The
    // second question's key is fixed.
    QStringList asked{ReadLangText(QStringLiteral("PagScrn"), QStringLiteral("BoxSavReqIndex%1").arg(entry)),
                      ReadLangText(QStringLiteral("PagScrn"), QStringLiteral("MsgSaveNowFont"))};
    // mid() keeps only as many questions as answers were queued. With {false} only the first
    // question is expected.
    QCOMPARE(f.dialogs.texts(QStringLiteral("question")), asked.mid(0, answers.size()));
    // Every box shown during the save carries the same MsgIsOk title.
    for (const auto &shown : f.dialogs.shown)
        QCOMPARE(shown.title, title);
    QCOMPARE(ScreenFixture::setting(sizeKey.toLatin1().constData()), written ? QString::number(size) : "old");
    QCOMPARE(ScreenFixture::setting(alignKey.toLatin1().constData()), written ? QString::number(alignment) : "old");
}

void TestScreenPage::saveButtonFollowsEntry()
{
    ScreenFixture f;
    QVERIFY(!f.page().Btn_SaveFont->isEnabled());
    ScreenFixture::choose(f.page().ComboBox_SaveFont, 2);
    QVERIFY(f.page().Btn_SaveFont->isEnabled());
    ScreenFixture::choose(f.page().ComboBox_SaveFont, 0);
    QVERIFY(!f.page().Btn_SaveFont->isEnabled());
    // A click on a disabled button delivers nothing, so no question may be shown.
    f.page().Btn_SaveFont->click();
    QCOMPARE(f.dialogs.count(QStringLiteral("question")), 0);
}

void TestScreenPage::sizeBox_data()
{
    QTest::addColumn<int>("entry");
    // An invalid QSize means the view keeps its size. "Max" maximises the view instead of resizing
    // it.
    QTest::addColumn<QSize>("expected"); // empty: unchanged
    QTest::addColumn<bool>("maximised");
    QTest::newRow("prompt") << 0 << QSize() << false;
    QTest::newRow("Default") << 1 << QSize() << false;
    QTest::newRow("320*240") << 2 << QSize(320, 240) << false;
    QTest::newRow("1024*768") << 5 << QSize(1024, 768) << false;
    QTest::newRow("Max") << 6 << QSize() << true;
}

void TestScreenPage::sizeBox()
{
    QFETCH(int, entry);
    QFETCH(QSize, expected);
    QFETCH(bool, maximised);
    ScreenFixture f;
    // An odd size is set first, so "unchanged" rows can be told apart from any size the list
    // offers.
    f.view().resize(555, 333);
    const QSize before = f.view().size();
    ScreenFixture::choose(f.page().ComboBox_FrmViewSize, entry);
    QCOMPARE(f.view().size(), expected.isValid() ? expected : before);
    QCOMPARE(bool(f.view().windowState() & Qt::WindowMaximized), maximised);
}

void TestScreenPage::tabShowPlacesWindowWhenAutoSendStored()
{
    ScreenFixture f;
    ScreenFixture::setSetting("AutoScrnEnb", QStringLiteral("1"));
    QVERIFY(!f.page().CheckBoxAutoScrn->isChecked());
    f.view().move(40, 50);
    // With AutoScrnEnb at 1, prepareForShow ticks the box and disables the size list. It also
    // maximises the view and puts its left edge at the primary screen's width minus one, so x is
    // 1919 on a 1920-wide screen.
    f.page().prepareForShow();
    QVERIFY(f.page().CheckBoxAutoScrn->isChecked());
    QVERIFY(!f.page().ComboBox_FrmViewSize->isEnabled());
    QVERIFY(f.view().windowState() & Qt::WindowMaximized);
    QCOMPARE(f.view().pos().y(), 0);
    QCOMPARE(f.view().pos().x(), QGuiApplication::primaryScreen()->geometry().width() - 1);

    // Stored off: the box is unticked, the size box usable, the window stays.
    ScreenFixture::setSetting("AutoScrnEnb", QStringLiteral("0"));
    f.page().prepareForShow();
    QVERIFY(!f.page().CheckBoxAutoScrn->isChecked());
    QVERIFY(f.page().ComboBox_FrmViewSize->isEnabled());
    // Reading the "0" does not write any other value back.
    QCOMPARE(ScreenFixture::setting("AutoScrnEnb"), QStringLiteral("0"));
}

void TestScreenPage::tabShowAppliesFrameAndCopiesText()
{
    ScreenFixture f;
    // The stored frame choice is read by prepareForShow. The view text, its font size and the
    // ticked banner box are set up to show what the tab show copies and resets.
    ScreenFixture::setSetting("FrmSideEnb", QStringLiteral("1"));
    f.view().RichEdit_View->setPlainText(QStringLiteral("请代表签到"));
    f.view().SetViewFontSize(48);
    f.page().CheckBox_UseDisTxt->setChecked(true);
    f.page().prepareForShow();
    QVERIFY(f.page().CheckBoxFrmSide->isChecked());
    QVERIFY(!(f.view().windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(f.page().RichEdit_ToViewFrm->toPlainText(), QStringLiteral("请代表签到"));
    // The track bar follows the view's font size of 48 rather than keeping its own value.
    QCOMPARE(f.page().TrackBar_SetViewFont->value(), 48);
    QVERIFY(!f.page().CheckBox_UseDisTxt->isChecked());
    QVERIFY(!f.page().Image_ForFont->pixmap().isNull());

    // Unticking the box drops the frame right away and stores "0".
    f.page().CheckBoxFrmSide->click();
    QVERIFY(f.view().windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(ScreenFixture::setting("FrmSideEnb"), QStringLiteral("0"));
}

void TestScreenPage::openAppliesAutoSend()
{
    ScreenFixture f;
    ScreenFixture::setSetting("AutoScrnEnb", QStringLiteral("1"));
    // Shown first by a sign-in, before the screen tab was ever shown: the
    // stored choice holds and is kept.
    f.view().move(30, 40);
    // Showing the view alone applies the stored auto-send, without the page's tab show or its open
    // button.
    f.view().show();
    QVERIFY(f.view().windowState() & Qt::WindowMaximized);
    QCOMPARE(f.view().pos().x(), QGuiApplication::primaryScreen()->geometry().width() - 1);
    QCOMPARE(ScreenFixture::setting("AutoScrnEnb"), QStringLiteral("1"));
    f.view().hide();

    // Stored off: opening leaves the window where it is.
    ScreenFixture::setSetting("AutoScrnEnb", QStringLiteral("0"));
    // The state is reset, so the maximised check below reflects only this open.
    f.view().setWindowState(Qt::WindowNoState);
    f.page().Bitn_CallViewFrm->click();
    QVERIFY(f.view().isVisible());
    QCOMPARE(ScreenFixture::setting("AutoScrnEnb"), QStringLiteral("0"));
    QVERIFY(!(f.view().windowState() & Qt::WindowMaximized));
    f.page().Bitn_ViewFrmClose->click();

    // Ticking the box stores "1". From then on the open button places the window as the stored
    // choice says.
    f.page().CheckBoxAutoScrn->click();
    QCOMPARE(ScreenFixture::setting("AutoScrnEnb"), QStringLiteral("1"));
    f.view().setWindowState(Qt::WindowNoState);
    f.view().move(30, 40);
    f.page().Bitn_CallViewFrm->click();
    QVERIFY(f.view().isVisible());
    QVERIFY(f.view().windowState() & Qt::WindowMaximized);
    QCOMPARE(f.view().pos().x(), QGuiApplication::primaryScreen()->geometry().width() - 1);
}

void TestScreenPage::frameToggleKeepsTheShownWindow()
{
    ScreenFixture f;
    ScreenFixture::setSetting("AutoScrnEnb", QStringLiteral("0"));
    AudienceWindow &v = f.view();
    // Changing window flags in Qt hides a shown top-level window. The loop checks that the toggle
    // shows the window again with its geometry, grid cells and heading as they were.
    v.show();
    v.setWindowState(Qt::WindowNoState);
    v.setGeometry(60, 70, 320, 240);
    v.StringGrid_View->SetRowCount(5);
    v.StringGrid_View->SetCell(1, 3, QStringLiteral("张三"));
    v.ShowNameGrid(3);
    const QString heading = v.Lab_Hd1->text();
    const QRect before = v.geometry();
    f.page().setEnabled(true); // as when it is the page shown
    for (int i = 0; i < 2; ++i) {
        // Two clicks take the frame through both states. Framed holds exactly when the box is
        // ticked, and the stored value follows.
        f.page().CheckBoxFrmSide->click();
        const bool framed = f.page().CheckBoxFrmSide->isChecked();
        QCOMPARE(!(v.windowFlags() & Qt::FramelessWindowHint), framed);
        QVERIFY(v.isVisible());
        QCOMPARE(v.geometry(), before);
        QCOMPARE(v.StringGrid_View->RowCount(), 5);
        QCOMPARE(v.StringGrid_View->Cell(1, 3), QStringLiteral("张三"));
        QCOMPARE(v.Lab_Hd1->text(), heading);
        QCOMPARE(ScreenFixture::setting("FrmSideEnb"), framed ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void TestScreenPage::showingTheTabRunsTabShow()
{
    ScreenFixture f;
    // Page 0 is shown first, so that showing page 6 is a real change of page that runs the tab
    // show.
    f.app->mainWindow().ShowPage(0);
    f.app->mainWindow().show();
    ScreenFixture::setSetting("FrmSideEnb", QStringLiteral("1"));
    f.app->mainWindow().ShowPage(6);
    QVERIFY(f.page().isVisible());
    QVERIFY(f.page().CheckBoxFrmSide->isChecked());
    // Every time it is shown.
    f.app->mainWindow().ShowPage(0);
    // The setting is changed while page 6 is hidden. The next show must read it again rather than
    // keep the earlier state.
    ScreenFixture::setSetting("FrmSideEnb", QStringLiteral("0"));
    f.app->mainWindow().ShowPage(6);
    QVERIFY(!f.page().CheckBoxFrmSide->isChecked());
}

void TestScreenPage::picture_data()
{
    QTest::addColumn<int>("entry");
    // A leading "@" names a file in the test data folder. An empty string cancels the file dialog.
    QTest::addColumn<QString>("chosen"); // for the file dialog; "" cancels
    QTest::addColumn<bool>("logoThere");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("box"); // the box shown, if any

    QTest::newRow("Logo.jpg") << 1 << "" << true << true << "";
    QTest::newRow("other picture") << 2 << "@Logo.jpg" << true << true << "";
    QTest::newRow("other picture cancelled") << 2 << "" << true << false << "";
    QTest::newRow("prompt only hides the text") << 0 << "" << true << false << "";
    // A missing or unreadable chosen file falls back to Logo.jpg with a warning. Only when the
    // logo is missing too does an error box come up, and then nothing is loaded.
    QTest::newRow("missing picture falls back with a warning") << 2 << "/no/such/picture.jpg" << true << true
                                                               << "warning";
    QTest::newRow("not a picture falls back with a warning") << 2 << "@ChSet.mdb" << true << true << "warning";
    QTest::newRow("logo missing too: error box") << 2 << "/no/such/picture.jpg" << false << false << "error";
}

void TestScreenPage::picture()
{
    QFETCH(int, entry);
    QFETCH(QString, chosen);
    QFETCH(bool, logoThere);
    QFETCH(bool, loaded);
    QFETCH(QString, box);
    ScreenFixture f;
    // The logo comes from the data folder, never from the working folder.
    QTemporaryDir elsewhere;
    const QString oldCwd = QDir::currentPath();
    // The working folder is switched to an empty one. It is put back before any check, so a
    // failing check cannot leave it switched.
    QDir::setCurrent(elsewhere.path());
    if (!logoThere)
        QFile::remove(f.data.file(QStringLiteral("Logo.jpg")));
    if (chosen.startsWith(QLatin1Char('@')))
        chosen = f.data.file(chosen.mid(1));
    f.dialogs.files.enqueue(chosen);
    ScreenFixture::choose(f.page().ComboBox_AddPicture, entry);
    QDir::setCurrent(oldCwd);

    // The text layer is hidden in every row, even for the prompt, where no picture is loaded.
    QVERIFY(f.view().RichEdit_View->isHidden());
    QCOMPARE(!f.view().Image->pixmap().isNull(), loaded);
    if (box.isEmpty()) {
        // In rows without a box, at most one dialog may be shown, and that one is the file dialog.
        QVERIFY(f.dialogs.shown.size() <= 1); // at most the file dialog
        QCOMPARE(f.dialogs.count(QStringLiteral("warning")) + f.dialogs.count(QStringLiteral("error")), 0);
    } else {
        QCOMPARE(f.dialogs.count(box), 1);
    }
    if (box == QLatin1String("warning")) {
        // In warning rows the file dialog comes first, so the warning is the last dialog shown.
        const auto &w = f.dialogs.shown.last();
        QCOMPARE(w.title, QStringLiteral(" 系统提示!"));
        QCOMPARE(w.text, QStringLiteral("\n 未找到相关图片,请确认系统有该图片存在!   "));
    }
}

void TestScreenPage::sendText()
{
    ScreenFixture f;
    // The text layer is hidden first, so the send must show it again along with the window.
    f.view().RichEdit_View->setVisible(false);
    f.page().RichEdit_ToViewFrm->setPlainText(QStringLiteral("第一行\n第二行"));
    f.page().Bitn_SendTxtToViewFrm->click();
    QVERIFY(f.view().isVisible());
    QVERIFY(f.view().ViewOpen);
    QVERIFY(f.view().RichEdit_View->isVisible());
    QCOMPARE(f.view().RichEdit_View->toPlainText(), QStringLiteral("第一行\n第二行"));
    f.page().Bitn_ViewFrmClose->click();
    QVERIFY(!f.view().isVisible());
}

void TestScreenPage::bannersSaveAndReadBack()
{
    ScreenFixture f;
    ScreenPage &p = f.page();
    const auto bannerText = [](int i) { return QStringLiteral("第%1届代表大会 · 会标 %1\n欢迎光临").arg(i); };
    for (int i = 1; i <= 8; ++i) {
        p.RichEdit_ToViewFrm->setPlainText(bannerText(i));
        // setCurrentIndex emits no activated signal, so picking the slot here loads nothing. It
        // only selects where Btn_SavDisTxt saves.
        p.ComboBox_DisTxt->setCurrentIndex(i - 1);
        p.Btn_SavDisTxt->click();
    }
    QStringList asked;
    // Save questions are keyed by list index: banner i is asked with "BoxSavReqMark" and i−1.
    for (int i = 0; i < 8; ++i)
        asked << ReadLangText(QStringLiteral("PagScrn"), QStringLiteral("BoxSavReqMark%1").arg(i));
    QCOMPARE(f.dialogs.texts(QStringLiteral("question")), asked);

    // With the use box ticked, a pick loads the banner into both editors. Walking from 8 down
    // makes each load differ from the one before it.
    p.CheckBox_UseDisTxt->setChecked(true);
    for (int i = 8; i >= 1; --i) {
        ScreenFixture::choose(p.ComboBox_DisTxt, i - 1);
        QCOMPARE(p.RichEdit_ToViewFrm->toPlainText(), bannerText(i));
        QCOMPARE(f.view().RichEdit_View->toPlainText(), bannerText(i));
    }
    // Through the database file itself, in a fresh connection.
    DataModule again;
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(again.ReadBanner(i), bannerText(i));
}

// The operator empties the preview by keyboard before a banner is chosen: the banner
// must come in the screen's colour, not in black.
void TestScreenPage::bannerKeepsColourInEmptiedPreview()
{
    ScreenFixture f;
    ScreenPage &p = f.page();
    const auto firstCharColour = [](const QTextEdit *t) {
        // charFormat() gives the format of the character before the cursor. The cursor therefore
        // steps over one character to read the first character's colour.
        QTextCursor c(t->document());
        c.movePosition(QTextCursor::NextCharacter);
        return c.charFormat().foreground().color();
    };
    ScreenFixture::choose(p.ComboBox_FrmViewFontColor, 3); // blue
    f.view().RichEdit_View->setPlainText(QStringLiteral("表决结果"));
    // Select-all followed by Backspace empties the preview by keyboard, as the operator would.
    QTest::keyClick(p.RichEdit_ToViewFrm, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(p.RichEdit_ToViewFrm, Qt::Key_Backspace);
    QVERIFY(p.RichEdit_ToViewFrm->toPlainText().isEmpty());
    f.app->data().WriteBanner(2, QStringLiteral("二号会标"));
    p.CheckBox_UseDisTxt->setChecked(true);
    // List index 1 is banner 2, written straight through the data module above.
    ScreenFixture::choose(p.ComboBox_DisTxt, 1);
    QCOMPARE(p.RichEdit_ToViewFrm->toPlainText(), QStringLiteral("二号会标"));
    QCOMPARE(firstCharColour(p.RichEdit_ToViewFrm), QColor(Qt::blue));
    QCOMPARE(firstCharColour(f.view().RichEdit_View), QColor(Qt::blue));
    // The view's text is replaced by plain text first. The prompt must still store the chosen
    // colour's code, which is the value the "blue font" row of settings_data expects.
    f.view().RichEdit_View->setPlainText(QStringLiteral("签到结果"));
    ScreenFixture::choose(p.ComboBox_FrmViewFontColor, 0); // the prompt stores the current font
    QCOMPARE(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("ScreenFontColor")),
             QStringLiteral("16711680"));
}

void TestScreenPage::bannerChoiceNeedsUseBox()
{
    ScreenFixture f;
    f.app->data().WriteBanner(3, QStringLiteral("三号会标"));
    f.page().RichEdit_ToViewFrm->setPlainText(QStringLiteral("预览"));
    f.view().RichEdit_View->setPlainText(QStringLiteral("副屏"));
    // The use box is left unticked, so picking banner 3 at index 2 changes neither editor.
    ScreenFixture::choose(f.page().ComboBox_DisTxt, 2);
    QCOMPARE(f.page().RichEdit_ToViewFrm->toPlainText(), QStringLiteral("预览"));
    QCOMPARE(f.view().RichEdit_View->toPlainText(), QStringLiteral("副屏"));
}

void TestScreenPage::bannerSaveAnsweredNo()
{
    ScreenFixture f;
    const QString before = f.app->data().ReadBanner(1);
    f.page().RichEdit_ToViewFrm->setPlainText(QStringLiteral("不要保存"));
    f.page().ComboBox_DisTxt->setCurrentIndex(0);
    // The queued No answers the save question, so banner 1 must read back as before.
    f.dialogs.answers.enqueue(false);
    f.page().Btn_SavDisTxt->click();
    QCOMPARE(f.app->data().ReadBanner(1), before);
}

void TestScreenPage::newDatabaseHasEightBanners()
{
    ScriptedDialogs dialogs;
    TestData data(false);
    DataModule db;
    // A new database holds eight banner records. Only the first has text.
    QCOMPARE(db.txtOnly().recordCount(), 8);
    QCOMPARE(db.ReadBanner(1), QStringLiteral("欢迎参加本次会议"));
    for (int i = 2; i <= 8; ++i)
        QCOMPARE(db.ReadBanner(i), QString());
}

void TestScreenPage::shortBannerTable()
{
    ScriptedDialogs dialogs;
    TestData data(false);
    {
        DataModule db;
        for (int i = 1; i <= 8; ++i)
            db.WriteBanner(i, QStringLiteral("banner %1").arg(i));
    }
    {
        // The named "raw" connection goes straight to the database file, so that records 6 to 8
        // can be deleted behind the data module.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(DataModule::databaseFile());
        QVERIFY(raw.open());
        QSqlQuery q(raw);
        QVERIFY(q.exec(QStringLiteral("DELETE FROM TxtOnly WHERE RecId > 5")));
        raw.close();
    }
    // Qt requires that no QSqlDatabase object of a connection still be alive when the connection
    // is removed. The braces above close the connection and destroy raw first.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));

    DataModule db;
    QCOMPARE(db.txtOnly().recordCount(), 5);
    // Reading stops on the last record, as the search always did.
    QCOMPARE(db.ReadBanner(7), QStringLiteral("banner 5"));
    // Writing never overwrites another banner: the missing records are added.
    db.WriteBanner(7, QStringLiteral("banner 7 again"));
    // Writing banner 7 adds records 6 and 7, so the count goes from 5 to 7. Record 6 stays empty.
    QCOMPARE(db.txtOnly().recordCount(), 7);
    QCOMPARE(db.ReadBanner(5), QStringLiteral("banner 5"));
    QCOMPARE(db.ReadBanner(6), QString());
    QCOMPARE(db.ReadBanner(7), QStringLiteral("banner 7 again"));
}

// QTEST_MAIN creates the application and runs every private slot in turn. Each _data function
// feeds its rows to the slot of the same name.
QTEST_MAIN(TestScreenPage)
#include "tst_screenpage.moc"
