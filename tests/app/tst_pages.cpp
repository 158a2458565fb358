// The controls of the proposal list, conference control, camera and screen
// pages as the caption localisation sees them: every target exists, lists keep
// their entry count and order in any language, shared keys reach every button.
#include "ScriptedDialogs.h"
#include "TestData.h"

#include "widgets/RadioGroup.h"
#include "app/MainWindow.h"
#include "app/Tessaro.h"
#include "app/ApplyLanguage.h"
#include "store/IniFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// Builds one whole application with scripted dialogs and a prepared data folder. Members are
// constructed in declaration order, so dialogs and data exist before the Tessaro is made. They are
// destroyed in reverse order, so the application goes first and both outlive it.
struct Program
{
    ScriptedDialogs dialogs;
    TestData data;
    std::unique_ptr<Tessaro> app = std::make_unique<Tessaro>();

    // Returns the application's main window by reference; it is valid only while app holds the
    // Tessaro.
    MainWindow &form() const { return app->mainWindow(); }

    // Makes the named file of the data folder the language file.
    void useLanguageFile(const QString &name, const QByteArray &contents) const
    {
        // Writes the contents into the data folder under that name, then points
        // SysSet/MenuFileName at it. The tests call ApplyLanguage afterwards to take the file up.
        data.write(name, contents);
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MenuFileName"), name);
    }
};

// Returns the visible text of the first kind that matches, checked in this order: action, button,
// label, group box. Any other kind gives a non-empty marker, so a misnamed target that is not a
// caption passes the built-in check but never compares equal to an emptied caption.
QString caption(QObject *o)
{
    if (auto *a = qobject_cast<QAction *>(o))
        return a->text();
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(o))
        return g->title();
    return QStringLiteral("<not a caption>");
}

// Entry count and entry texts of a choice list or a radio group.
QStringList entries(QObject *o)
{
    // An object that is neither a combo box nor a RadioGroup gives an empty list, which every
    // count in kLists (at least 2) then rejects.
    QStringList out;
    if (auto *c = qobject_cast<QComboBox *>(o)) {
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    } else if (auto *r = qobject_cast<RadioGroup *>(o)) {
        for (int i = 0; i < r->ItemCount(); ++i)
            out << r->ItemText(i);
    }
    return out;
}

// Object names searched with findChild on the main window. localised records each found one's
// caption before the language is applied, and captionFollowsLanguage makes one row per name.
const char *const kCaptionTargets[] = {
    // proposal list
    "suiBtnFileChange", "Btn_CallSeleListFrm", "Bitn_ListDeleAll", "Bitn_ListDeleOne", "Bitn_SaveFile",
    "BitBtn_Serch", "Btn_SeleVoteList", "Label_ViewTitlNum", "CheckBox_toScreen_M", "CheckBox_toScreen_S",
    "Label_File_Mode", "Label_File_M", "Label_File_S",
    // conference control
    "GroupBox_CellControl", "LabCellNum", "LabWorkMode", "LabSpkNum", "LabMuteTime", "Lab_AutoTime", "LabBarHi",
    "LabBarMid", "LabBarLow", "LabBarVolLine", "LabBarVolPho", "LabBarVolSys", "LabBarAutoLeve", "Bitn_OpenCell",
    "Bitn_CloseCell", "Bitn_CloseAll", "Bitn_SysRest", "Bitn_SetSpkCellMuch", "Bitn_SetCellNumAtOnce",
    "Btn_OpenGrndFrm", "BitBtn_ChangePin", "Btn_ViewModeState", "Btn_SetWorkMode", "Btn_SetSpkMuch",
    "Btn_SetMuteTime", "Btn_SetAutoTime", "Btn_SetChairNum", "Btn_SetChairSnd", "suiBtn_AutoOpen", "Button_ExitSys",
    // camera
    "GroupBox_CamSet", "Button_SeleVidoNum", "Btn_CamTyp", "Btn_CamBps", "Btn_AmpAdd", "Btn_AmpDec",
    "Button_LightAdd", "Btn_LightDec", "Btn_SpeedAdd", "Btn_SpeedDec", "GroupBox_PubDot", "Btn_LookDotPub",
    "Btn_SavPubDot", "Button_ExitVideo", "Bitn_CameraOpenCell", "Btn_SavePlace", "Btn_ViewCameraSetAdd",
    "Btn_ClearCameraDot", "CheckBox_SetCameraSeat", "Lab_SetNum", "Lab_CamNum", "Lab_CamTyp", "Lab_CamBps",
    // screen
    "Bitn_CallViewFrm", "Bitn_ViewFrmClose", "Bitn_SendTxtToViewFrm", "Btn_Video_IP_Set", "Btn_SaveFont",
    "Btn_SavDisTxt", "GroupBox_Font", "Lab_ScrnSize", "Lab_FontSize", "Lab_BakColor", "Lab_Align", "Lab_Picture",
    "CheckBoxFrmSide", "CheckBoxAutoScrn", "GroupBox_DisTxt", "CheckBox_UseDisTxt",
};

// A list's object name paired with the entry count its index-based handlers need in every
// language.
struct ListCase
{
    const char *name;
    int count;
};

// Eighteen lists checked both built in and after each language; for example ComboBox_SetChairNum
// keeps 12 entries, which chairListShowsFirstCount relies on when it reads item 11.
const ListCase kLists[] = {
    {"ComboBox_FileMode", 7},     {"ComboBox_LimiTime", 13},        {"ComboBox_SetWorkMode", 5},
    {"ComboBox_SetSpkMuch", 12},  {"ComboBox_SetMuteTime", 8},      {"ComboBox_SetChairNum", 12},
    {"RadioGroup_ChairSnd", 2},   {"RadioGroup_AutoOpen", 2},       {"ComboBox_VidoNum", 8},
    {"CmbBx_CamTyp", 5},          {"CmbBx_CamBps", 7},              {"ComboBox_FrmViewSize", 7},
    {"ComboBox_FrmViewFontColor", 7}, {"ComboBox_BakColor", 8},     {"ComboBox_Align", 4},
    {"ComboBox_AddPicture", 3},   {"ComboBox_SaveFont", 11},        {"ComboBox_DisTxt", 8},
};

} // namespace

// One program per language, shared by the rows of a table (building the
// windows is slow): what was built in, then the language applied.
struct Localised
{
    // Row language this program was built for: "shipped" keeps the language file the settings
    // already name, "empty" swaps in an empty one.
    QString language;
    // The program the captions and lists were read from, then localised in place.
    std::unique_ptr<Program> program;
    // Captions read before ApplyLanguage, keyed by object name; a target that was not found has no
    // entry, so value() gives an empty string.
    QHash<QString, QString> builtInCaptions;
    // Entry texts read before ApplyLanguage, keyed by list name; a missing list gives an empty
    // list and a size of 0.
    QHash<QString, QStringList> builtInEntries;
};

class TestPages final : public QObject
{
    Q_OBJECT

    std::unique_ptr<Localised> m_localised;

    // Reuses the cached program while consecutive rows ask for the same language, otherwise builds
    // a new one. Rows run all "shipped" rows before all "empty" ones, so the list table builds two
    // programs, and captionFollowsLanguage, which runs next and asks for "empty", reuses the
    // second.
    Localised &localised(const QString &language)
    {
        if (m_localised && m_localised->language == language)
            return *m_localised;
        // The reset must come first: assigning make_unique directly would construct the new
        // program while the old one still exists.
        m_localised.reset(); // one data folder at a time
        m_localised = std::make_unique<Localised>();
        m_localised->language = language;
        m_localised->program = std::make_unique<Program>();
        MainWindow &form = m_localised->program->form();
        // Snapshot taken before any language file is set or applied, so it holds the texts the
        // window was built with.
        for (const char *name : kCaptionTargets)
            if (QObject *o = form.findChild<QObject *>(QString::fromLatin1(name)))
                m_localised->builtInCaptions.insert(QString::fromLatin1(name), caption(o));
        for (const ListCase &c : kLists)
            if (QObject *o = form.findChild<QObject *>(QString::fromLatin1(c.name)))
                m_localised->builtInEntries.insert(QString::fromLatin1(c.name), entries(o));
        // Only "empty" changes the language file; "shipped" applies whatever the settings already
        // name.
        if (language == QLatin1String("empty"))
            m_localised->program->useLanguageFile(QStringLiteral("Empty.lng"), QByteArray());
        ApplyLanguage(form);
        return *m_localised;
    }

private Q_SLOTS:
    // A freshly built window must leave MissingLanguageTargets with nothing to report.
    void everyTargetExists()
    {
        Program p;
        QCOMPARE(MissingLanguageTargets(p.form()), QStringList());
    }

    // A list's handlers act on the entry index: the built-in list, the shipped
    // language and a language without texts all give the same number of entries.
    void listKeepsItsEntries_data()
    {
        QTest::addColumn<QString>("language"); // "shipped" or "empty"
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("count");
        // Thirty-six rows, 18 lists for each language, with the shipped rows first so localised
        // builds each program once.
        for (const char *language : {"shipped", "empty"})
            for (const ListCase &c : kLists)
                QTest::addRow("%s %s", language, c.name)
                    << QString::fromLatin1(language) << QString::fromLatin1(c.name) << c.count;
    }
    void listKeepsItsEntries()
    {
        QFETCH(QString, language);
        QFETCH(QString, list);
        QFETCH(int, count);
        Localised &l = localised(language);
        // Checks the table's count against the built-in list before the localised one, so a wrong
        // table entry is told apart from a language that changed the count.
        QCOMPARE(l.builtInEntries.value(list).size(), count);
        QObject *target = l.program->form().findChild<QObject *>(list);
        QVERIFY(target);
        const QStringList items = entries(target);
        QCOMPARE(items.size(), count);
        // With the shipped file every entry must have text; with the empty file every entry must
        // be empty, showing the texts come from the language with no fallback.
        for (const QString &item : items)
            QCOMPARE(item.isEmpty(), language == QLatin1String("empty"));
    }

    // Built in every caption has a text; a language without texts empties it
    // (no fallback to the built-in caption).
    void captionFollowsLanguage_data()
    {
        QTest::addColumn<QString>("target");
        for (const char *name : kCaptionTargets)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void captionFollowsLanguage()
    {
        QFETCH(QString, target);
        // Always the empty language, so any text left after applying would be a fallback to the
        // built-in caption.
        Localised &l = localised(QStringLiteral("empty"));
        // A target that was never found has no stored caption and fails here, before the lookup
        // below.
        QVERIFY2(!l.builtInCaptions.value(target).trimmed().isEmpty(), "no built-in caption");
        QObject *object = l.program->form().findChild<QObject *>(target);
        QVERIFY(object);
        QCOMPARE(caption(object), QString());
    }

    // QtTest calls cleanupTestCase after all other slots whatever its place in the class, so the
    // shared program is released once every row is done.
    void cleanupTestCase() { m_localised.reset(); }

    // One key of a section captions several buttons; the two sections spell
    // the key differently.
    void sharedKeyReachesEveryButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        // Seven system-page buttons expect the [PagSysSet] text and three camera buttons the
        // [PagVideo] text; the sections spell the key BtnOK and BtnOk.
        for (const char *name : {"Btn_SetWorkMode", "Btn_SetSpkMuch", "Btn_SetMuteTime", "Btn_SetAutoTime",
                                 "Btn_SetChairNum", "Btn_SetChairSnd", "suiBtn_AutoOpen"})
            QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("SysOk");
        for (const char *name : {"Button_SeleVidoNum", "Btn_CamTyp", "Btn_CamBps"})
            QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("VideoOk");
    }
    void sharedKeyReachesEveryButton()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        // A fresh program per row, because the language file is replaced.
        Program p;
        p.useLanguageFile(QStringLiteral("Keys.lng"),
                          "[Public]\r\nLanguage=2\r\n[PagSysSet]\r\nBtnOK=SysOk\r\n[PagVideo]\r\nBtnOk=VideoOk\r\n");
        ApplyLanguage(p.form());
        auto *b = p.form().findChild<QAbstractButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->text(), text);
    }

    // The chairman list's prompt key is not one of its entries: after the
    // rebuild it shows entry 0, the text of the first count.
    void chairListShowsFirstCount_data()
    {
        QTest::addColumn<bool>("shipped");
        QTest::newRow("shipped") << true;
        QTest::newRow("own texts") << false;
    }
    void chairListShowsFirstCount()
    {
        QFETCH(bool, shipped);
        Program p;
        // The "own texts" row gives the prompt key 0, entry key 1 and entry key 12 distinct texts;
        // the shipped row relies on whatever the shipped file holds.
        if (!shipped)
            p.useLanguageFile(QStringLiteral("Chair.lng"),
                              "[PagSysSet]\r\nCoBoxChairNum0=Prompt\r\nCoBoxChairNum1=One\r\nCoBoxChairNum12=Twelve\r\n");
        ApplyLanguage(p.form());
        auto *list = p.form().findChild<QComboBox *>(QStringLiteral("ComboBox_SetChairNum"));
        QVERIFY(list);
        // Expectations are read back through ReadLangText so they hold for either file. The next
        // two checks reject a file where entry 1 is empty or equals the prompt, which would let
        // the index check pass by accident.
        const QString first = ReadLangText(QStringLiteral("PagSysSet"), QStringLiteral("CoBoxChairNum1"));
        QVERIFY(!first.isEmpty());
        QVERIFY(first != ReadLangText(QStringLiteral("PagSysSet"), QStringLiteral("CoBoxChairNum0")));
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(list->currentText(), first);
        // Item i shows key i+1, so item 11, the twelfth and last, shows CoBoxChairNum12.
        QCOMPARE(list->itemText(11), ReadLangText(QStringLiteral("PagSysSet"), QStringLiteral("CoBoxChairNum12")));
    }

    // The proposal grid's four column titles: built in, then from the language.
    void proposalColumnTitles()
    {
        // Header titles of the four columns come first from the built-in texts, then from the
        // [PageFile] keys DdGrd_FilVewC1 to DdGrd_FilVewC4 in column order.
        Program p;
        auto *grid = p.form().findChild<QTableView *>(QStringLiteral("DBGrid_VoteStart"));
        QVERIFY(grid);
        QVERIFY(grid->model());
        QCOMPARE(grid->model()->columnCount(), 4);
        const QStringList builtIn = {QStringLiteral("提案号"), QStringLiteral("提案题目"), QStringLiteral("提案内容"),
                                     QStringLiteral("是否已表决")};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), builtIn.at(c));
        // The same program is reused, so applying a language to an already built window must
        // replace the header texts of the existing model.
        p.useLanguageFile(QStringLiteral("Grid.lng"), "[PageFile]\r\nDdGrd_FilVewC1=No.\r\nDdGrd_FilVewC2=Title\r\n"
                                                      "DdGrd_FilVewC3=Text\r\nDdGrd_FilVewC4=Balloted\r\n");
        ApplyLanguage(p.form());
        const QStringList translated = {QStringLiteral("No."), QStringLiteral("Title"), QStringLiteral("Text"),
                                        QStringLiteral("Balloted")};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), translated.at(c));
    }
};

// Supplies main, which creates the application object and runs every private slot of TestPages in
// declaration order.
QTEST_MAIN(TestPages)
#include "tst_pages.moc"
