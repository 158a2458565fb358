/*
 * Translates the main window's texts from the language file by walking one table of rows in order.
 * Each row names a section and key, and a target found by object name in the main window or, with
 * a prefix, in the result window. The row's kind decides how the text is used: stored in the
 * shared state, set as a caption, tooltip, grid heading, table column header, combo box items or
 * radio group items. A few rows trigger follow-up steps that restore saved settings into controls
 * they have just refilled, and those steps read the language code set by the first row, which is
 * why the order counts. MissingLanguageTargets walks the same table to report targets that cannot
 * be found.
 */
#include "app/ApplyLanguage.h"

#include "widgets/Controls.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"
#include "app/MainWindow.h"
#include "app/Tessaro.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/Dialogs.h"
#include "proceedings/ResultWindow.h"
#include "proceedings/VotePage.h"
#include "store/IniFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>
#include <initializer_list>

namespace {

// Value stores text in the shared state; Caption, Hint, Heading and ColumnTitle set one text on
// the target; List and RadioItems replace the target's whole item list.
enum class Kind { Value, Caption, Hint, Heading, ColumnTitle, List, RadioItems };

// One instruction of the table; fields not used by a row's kind are left at zero or null.
struct Row
{
    Kind kind;
    // Cell or header index, read only by Heading and ColumnTitle rows.
    int column;
    // Language file section; the same key can mean different text in different sections.
    const char *section;
    // Null only in RadioItems rows, whose texts all come from items.
    const char *key;    // for a list: the key of its shown text
    const char *target; // objectName; "ResultWindow.<name>" for the result view
    // Item keys for List and RadioItems rows, read in order with nulls skipped; the longest list
    // here uses 13 of the 14 slots.
    const char *items[14]; // unused entries stay null
};

// The order is significant: later steps rely on what earlier ones set.
const Row kRows[] = {
    {Kind::Value, 0, "Public", "Language", "LanguageCode", {}},
    {Kind::Caption, 0, "PageCheck", "PgChkCaption", "Menu_LineCheck", {}},
    {Kind::Caption, 0, "PageSign", "PgChkCaption", "Menu_Sign", {}},
    {Kind::Caption, 0, "PageFile", "PgFileCaption", "Menu_File", {}},
    {Kind::Caption, 0, "PageVote", "PgVoteCaption", "Menu_Vote", {}},
    {Kind::Caption, 0, "PagSysSet", "PgSysCaption", "Menu_Set", {}},
    {Kind::Caption, 0, "PagVideo", "PgCaption", "Menu_Video", {}},
    {Kind::Caption, 0, "PagScrn", "PgCaption", "Menu_Screen", {}},
    {Kind::Caption, 0, "PagAbout", "PgCaption", "Menu_About", {}},
    {Kind::Heading, 0, "PageCheck", "DbGridNum", "StringGrid_LineChk", {}},
    {Kind::Heading, 1, "PageCheck", "DbGridOnline", "StringGrid_LineChk", {}},
    {Kind::Caption, 0, "PageCheck", "BitnChk", "BitBtn_LineChk", {}},
    {Kind::Caption, 0, "PageCheck", "BtnRstCell", "Btn_RstCell", {}},
    {Kind::Caption, 0, "PageCheck", "BitnExit", "Button4", {}},
    {Kind::Caption, 0, "PageCheck", "ViewOnline", "Label_OnLine", {}},
    {Kind::Caption, 0, "PageCheck", "ViewNotLine", "Label_NotOnLine", {}},
    {Kind::Caption, 0, "PageCheck", "ViewAllOnline", "Label_AllCell", {}},
    {Kind::Caption, 0, "PageSign", "BtnSignStart", "Btn_SignInStart", {}},
    {Kind::Caption, 0, "PageSign", "BtnSignStop", "Btn_SignInStop", {}},
    {Kind::Caption, 0, "PageSign", "BtnSignAga", "Btn_SignInStart_Aga", {}},
    {Kind::Hint, 0, "PageSign", "HintSignAga2", "Btn_SignInStart_Aga2", {}},
    {Kind::Caption, 0, "PageSign", "BtnSpkNoSign", "Btn_NoUseSignIn", {}},
    {Kind::Caption, 0, "PageSign", "BtnCellList", "Btn_CellList", {}},
    {Kind::Heading, 0, "PageSign", "DbGridNum", "StringGrid_SignIn", {}},
    {Kind::Heading, 1, "PageSign", "DbGridName", "StringGrid_SignIn", {}},
    {Kind::Heading, 2, "PageSign", "DbGridLogin", "StringGrid_SignIn", {}},
    {Kind::Caption, 0, "PageSign", "BoxSigninToList", "suiCheckBox_ListEnb", {}},
    {Kind::Caption, 0, "PageSign", "BoxSigninToGrid", "suiCheckBox_SignEnb", {}},
    {Kind::Caption, 0, "PageSign", "BoxSigninRealTime", "CheckBox_AutoSignIn", {}},
    {Kind::Caption, 0, "PageSign", "LabViewTop", "Label_MustCome", {}},
    {Kind::Caption, 0, "PageSign", "LabViewMid", "Label_HadCome", {}},
    {Kind::Caption, 0, "PageSign", "LabViewDow", "Label_NotCome", {}},
    {Kind::Caption, 0, "PageFile", "BtnChangeFile", "suiBtnFileChange", {}},
    {Kind::Caption, 0, "PageFile", "BtnCallSeleListFrm", "Btn_CallSeleListFrm", {}},
    {Kind::Caption, 0, "PageFile", "Bitn_ListDeleAll", "Bitn_ListDeleAll", {}},
    {Kind::Caption, 0, "PageFile", "Bitn_ListDeleOne", "Bitn_ListDeleOne", {}},
    {Kind::Caption, 0, "PageFile", "Bitn_SaveFile", "Bitn_SaveFile", {}},
    {Kind::Caption, 0, "PageFile", "BitBtn_Serch", "BitBtn_Serch", {}},
    {Kind::Caption, 0, "PageFile", "Btn_SeleVoteList", "Btn_SeleVoteList", {}},
    {Kind::Caption, 0, "PageFile", "MsgFileIdIs", "Label_ViewTitlNum", {}},
    {Kind::Caption, 0, "PageFile", "CheckBox_toScreen_M", "CheckBox_toScreen_M", {}},
    {Kind::Caption, 0, "PageFile", "CheckBox_toScreen_S", "CheckBox_toScreen_S", {}},
    {Kind::Caption, 0, "PageFile", "RdGrp_VoteTyp", "Label_File_Mode", {}},
    {Kind::Caption, 0, "PageFile", "LabViewFileM", "Label_File_M", {}},
    {Kind::Caption, 0, "PageFile", "LabViewFileS", "Label_File_S", {}},
    {Kind::Caption, 0, "PageFile", "LabHistory", "Label_History", {}},
    {Kind::List, 0, "PageFile", "RdGrp_VoteTypL0", "ComboBox_FileMode", {"RdGrp_VoteTypL0", "RdGrp_VoteTypL1", "RdGrp_VoteTypL2", "RdGrp_VoteTypL3", "RdGrp_VoteTypL4", "RdGrp_VoteTypL5", "RdGrp_VoteTypL6"}},
    {Kind::ColumnTitle, 0, "PageFile", "DdGrd_FilVewC1", "DBGrid_VoteStart", {}},
    {Kind::ColumnTitle, 1, "PageFile", "DdGrd_FilVewC2", "DBGrid_VoteStart", {}},
    {Kind::ColumnTitle, 2, "PageFile", "DdGrd_FilVewC3", "DBGrid_VoteStart", {}},
    {Kind::ColumnTitle, 3, "PageFile", "DdGrd_FilVewC4", "DBGrid_VoteStart", {}},
    {Kind::Caption, 0, "PageVote", "LabViewVoteFileM", "Label_VoteFile_M", {}},
    {Kind::Caption, 0, "PageVote", "LabViewVoteFileS", "Label_VoteFile_S", {}},
    {Kind::Caption, 0, "PageVote", "LabViewVoteResault", "Label_ResaultView", {}},
    {Kind::Caption, 0, "PageVote", "LabViewVoteFontSet", "Label_VoteViewFontSet", {}},
    {Kind::Caption, 0, "PageVote", "Btn_ResultView", "Btn_ResultView", {}},
    {Kind::Caption, 0, "PageVote", "Btn_ExitFile", "Btn_ExitVoteFile", {}},
    {Kind::Caption, 0, "PageVote", "CheckBox_Snd", "CheckBox_Snd", {}},
    {Kind::Caption, 0, "PageVote", "CheckBox_BrushVoted_Enb", "CheckBox_AutoBrushVote", {}},
    {Kind::Caption, 0, "PageVote", "LabPassPercent", "CheckBox_VotePassEnb", {}},
    {Kind::Caption, 0, "PageVote", "CheckBox_YesDivCome", "RadioButton_Come", {}},
    {Kind::Caption, 0, "PageVote", "CheckBox_YesDivSign", "RadioButton_SignIn", {}},
    {Kind::Caption, 0, "PageVote", "GrpBx_DelayTimeType", "GroupBox_DoVoteType", {}},
    {Kind::List, 0, "PageVote", "GrpBxL0", "ComboBox_LimiTime", {"GrpBxL0", "GrpBxL1", "GrpBxL2", "GrpBxL3", "GrpBxL4", "GrpBxL5", "GrpBxL6", "GrpBxL7", "GrpBxL8", "GrpBxL9", "GrpBxL10", "GrpBxL11", "GrpBxL12"}},
    {Kind::Caption, 0, "PagView", "BtnViewL", "ResultWindow.Btn_ChartSele", {}},
    {Kind::Caption, 0, "PagSysSet", "GroupBox_CellControl", "GroupBox_CellControl", {}},
    {Kind::Caption, 0, "PagSysSet", "GroupBox_SpkSet", "GroupBox_SpkSet", {}},
    {Kind::Caption, 0, "PagSysSet", "GroupBox7", "GroupBox7", {}},
    {Kind::Caption, 0, "PagSysSet", "LabCellNum", "LabCellNum", {}},
    {Kind::Caption, 0, "PagSysSet", "LabWorkMode", "LabWorkMode", {}},
    {Kind::Caption, 0, "PagSysSet", "LabSpkNum", "LabSpkNum", {}},
    {Kind::Caption, 0, "PagSysSet", "LabMuteTime", "LabMuteTime", {}},
    {Kind::Caption, 0, "PagSysSet", "LabAutoTime", "Lab_AutoTime", {}},
    {Kind::Caption, 0, "PagSysSet", "LabBarHi", "LabBarHi", {}},
    {Kind::Caption, 0, "PagSysSet", "LabBarMid", "LabBarMid", {}},
    {Kind::Caption, 0, "PagSysSet", "LabBarLow", "LabBarLow", {}},
    {Kind::Caption, 0, "PagSysSet", "LabBarVolLine", "LabBarVolLine", {}},
    {Kind::Caption, 0, "PagSysSet", "LabBarVolPho", "LabBarVolPho", {}},
    {Kind::Caption, 0, "PagSysSet", "LabBarVolSys", "LabBarVolSys", {}},
    {Kind::Caption, 0, "PagSysSet", "LabBarAutoLeve", "LabBarAutoLeve", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnCellOpen", "Bitn_OpenCell", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnCellClose", "Bitn_CloseCell", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnCloseAll", "Bitn_CloseAll", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnCellRst", "Bitn_SysRest", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnSetMuch", "Bitn_SetSpkCellMuch", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnChangUnitID", "Bitn_SetCellNumAtOnce", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnMeetCon", "Btn_OpenGrndFrm", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnChangPasWrd", "BitBtn_ChangePin", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnChkSet", "Btn_ViewModeState", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnBackupDb", "Btn_BackupDb", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnOK", "Btn_SetWorkMode", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnOK", "Btn_SetSpkMuch", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnOK", "Btn_SetMuteTime", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnOK", "Btn_SetAutoTime", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnOK", "Btn_SetChairNum", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnOK", "Btn_SetChairSnd", {}},
    {Kind::Caption, 0, "PagSysSet", "BtnOK", "suiBtn_AutoOpen", {}},
    {Kind::Caption, 0, "Public", "BtnExit", "Button_ExitSys", {}},
    {Kind::List, 0, "PagSysSet", "MdbModFifo", "ComboBox_SetWorkMode", {"MdbModFifo", "MdbModLILO", "MdbModLimt", "MdbModFree", "MdbModChair"}},
    {Kind::List, 0, "PagSysSet", "CoBoxSpkNum1", "ComboBox_SetSpkMuch", {"CoBoxSpkNum1", "CoBoxSpkNum2", "CoBoxSpkNum3", "CoBoxSpkNum4", "CoBoxSpkNum5", "CoBoxSpkNum6", "CoBoxSpkNum7", "CoBoxSpkNum8", "CoBoxSpkNum9", "CoBoxSpkNum10", "CoBoxSpkNum11", "CoBoxSpkNum12"}},
    {Kind::List, 0, "PagSysSet", "CoBoxMuteTime0", "ComboBox_SetMuteTime", {"CoBoxMuteTime0", "CoBoxMuteTime1", "CoBoxMuteTime2", "CoBoxMuteTime3", "CoBoxMuteTime4", "CoBoxMuteTime5", "CoBoxMuteTime6", "CoBoxMuteTime7"}},
    {Kind::List, 0, "PagSysSet", "CoBoxChairNum0", "ComboBox_SetChairNum", {"CoBoxChairNum1", "CoBoxChairNum2", "CoBoxChairNum3", "CoBoxChairNum4", "CoBoxChairNum5", "CoBoxChairNum6", "CoBoxChairNum7", "CoBoxChairNum8", "CoBoxChairNum9", "CoBoxChairNum10", "CoBoxChairNum11", "CoBoxChairNum12"}},
    {Kind::RadioItems, 0, "PagSysSet", nullptr, "RadioGroup_ChairSnd", {"RadGrp_WrgSndDis", "RadGrp_WrgSndEnb"}},
    {Kind::RadioItems, 0, "PagSysSet", nullptr, "RadioGroup_AutoOpen", {"RadGrp_AutoLeveDis", "RadGrp_AutoLeveEnb"}},
    {Kind::Caption, 0, "PagVideo", "GropCamSet", "GroupBox_CamSet", {}},
    {Kind::Caption, 0, "PagVideo", "BtnOk", "Button_SeleVidoNum", {}},
    {Kind::Caption, 0, "PagVideo", "BtnOk", "Btn_CamTyp", {}},
    {Kind::Caption, 0, "PagVideo", "BtnOk", "Btn_CamBps", {}},
    {Kind::Caption, 0, "PagVideo", "BtnNear", "Btn_AmpAdd", {}},
    {Kind::Caption, 0, "PagVideo", "BtnFar", "Btn_AmpDec", {}},
    {Kind::Caption, 0, "PagVideo", "BtnTitlMax", "Button_LightAdd", {}},
    {Kind::Caption, 0, "PagVideo", "BtnTitlMin", "Btn_LightDec", {}},
    {Kind::Caption, 0, "PagVideo", "BtnSpedMax", "Btn_SpeedAdd", {}},
    {Kind::Caption, 0, "PagVideo", "BtnSpedMin", "Btn_SpeedDec", {}},
    {Kind::Caption, 0, "PagVideo", "GropPubDotSet", "GroupBox_PubDot", {}},
    {Kind::Caption, 0, "PagVideo", "GropPresetSet", "GroupBox_Preset", {}},
    {Kind::Caption, 0, "PagVideo", "BtnPubDotView", "Btn_LookDotPub", {}},
    {Kind::Caption, 0, "PagVideo", "BtnPubDotSave", "Btn_SavPubDot", {}},
    {Kind::Hint, 0, "PagVideo", "HintSetPubDot", "Btn_SetPubDot", {}},
    {Kind::Caption, 0, "Public", "BtnExit", "Button_ExitVideo", {}},
    {Kind::Caption, 0, "PagVideo", "BtnOpenDot", "Bitn_CameraOpenCell", {}},
    {Kind::Caption, 0, "PagVideo", "BtnSaveDot", "Btn_SavePlace", {}},
    {Kind::Caption, 0, "PagVideo", "BtnViewDot", "Btn_ViewCameraSetAdd", {}},
    {Kind::Caption, 0, "PagVideo", "BtnClearDot", "Btn_ClearCameraDot", {}},
    {Kind::Caption, 0, "PagVideo", "ChkBox", "CheckBox_SetCameraSeat", {}},
    {Kind::Caption, 0, "PagVideo", "LabDotID", "Lab_SetNum", {}},
    {Kind::Caption, 0, "PagVideo", "LabCamID", "Lab_CamNum", {}},
    {Kind::Caption, 0, "PagVideo", "LabCamTyp", "Lab_CamTyp", {}},
    {Kind::Caption, 0, "PagVideo", "LabCamBps", "Lab_CamBps", {}},
    {Kind::List, 0, "PagVideo", "BoxVdoNum1", "ComboBox_VidoNum", {"BoxVdoNum1", "BoxVdoNum2", "BoxVdoNum3", "BoxVdoNum4", "BoxVdoNum5", "BoxVdoNum6", "BoxVdoNum7", "BoxVdoNum8"}},
    {Kind::List, 0, "PagVideo", "BoxCamTypeA", "CmbBx_CamTyp", {"BoxCamTypeA", "BoxCamTypeB", "BoxCamTypeC", "BoxCamTypeD", "BoxCamTypeE"}},
    {Kind::List, 0, "PagVideo", "BoxCamBps1k2", "CmbBx_CamBps", {"BoxCamBps1k2", "BoxCamBps2k4", "BoxCamBps4k8", "BoxCamBps9k6", "BoxCamBps19k2", "BoxCamBps38k4", "BoxCamBps57k6"}},
    {Kind::Caption, 0, "PagScrn", "BtnOpenScrn", "Bitn_CallViewFrm", {}},
    {Kind::Caption, 0, "PagScrn", "BtnCloseScrn", "Bitn_ViewFrmClose", {}},
    {Kind::Caption, 0, "PagScrn", "BtnSentoScrn", "Bitn_SendTxtToViewFrm", {}},
    {Kind::Caption, 0, "PagScrn", "BtnVideoIPSet", "Btn_Video_IP_Set", {}},
    {Kind::Caption, 0, "PagScrn", "BtnSaveFont", "Btn_SaveFont", {}},
    {Kind::Caption, 0, "PagScrn", "BtnDisSave", "Btn_SavDisTxt", {}},
    {Kind::Caption, 0, "PagScrn", "GrupOther", "GroupBox_Font", {}},
    {Kind::Caption, 0, "PagScrn", "LabSrcnSize", "Lab_ScrnSize", {}},
    {Kind::Caption, 0, "PagScrn", "LabFontSize", "Lab_FontSize", {}},
    {Kind::Caption, 0, "PagScrn", "LabBakColor", "Lab_BakColor", {}},
    {Kind::Caption, 0, "PagScrn", "LabAlign", "Lab_Align", {}},
    {Kind::Caption, 0, "PagScrn", "LabPicture", "Lab_Picture", {}},
    {Kind::Caption, 0, "PagScrn", "ChkBoxUseFrm", "CheckBoxFrmSide", {}},
    {Kind::Caption, 0, "PagScrn", "ChkBoxSentScrn", "CheckBoxAutoScrn", {}},
    {Kind::Caption, 0, "PagScrn", "GropBoxPubTxt", "GroupBox_DisTxt", {}},
    {Kind::Caption, 0, "PagScrn", "ChkBoxUsePubTxt", "CheckBox_UseDisTxt", {}},
    {Kind::Caption, 0, "PagScrn", "BtnPptPrev", "suiBtn_ppt_prev", {}},
    {Kind::Caption, 0, "PagScrn", "BtnPptNext", "suiBtn_ppt_next", {}},
    {Kind::List, 0, "PagScrn", "ChkBoxScrnSize", "ComboBox_FrmViewSize", {"ChkBoxScrnSize", "ChkBoxScrnDefault", "ChkBoxScrn320x240", "ChkBoxScrn640x480", "ChkBoxScrn800x600", "ChkBoxScrn1024x768", "ChkBoxScrnMAX"}},
    {Kind::List, 0, "PagScrn", "MsgScrnFontCol", "ComboBox_FrmViewFontColor", {"MsgScrnFontCol", "MsgFontBlk", "MsgFontRed", "MsgFontBlu", "MsgFontGrn", "MsgFonFuc", "MsgFontOthr"}},
    {Kind::List, 0, "PagScrn", "MsgScrnBakCol", "ComboBox_BakColor", {"MsgScrnBakCol", "MsgFontWht", "MsgFontBlk", "MsgFontRed", "MsgFontBlu", "MsgFontGrn", "MsgFonFuc", "MsgFontOthr"}},
    {Kind::List, 0, "PagScrn", "BoxFontAlign", "ComboBox_Align", {"BoxFontAlign", "BoxFontLeft", "BoxFontCent", "BoxFontRight"}},
    {Kind::List, 0, "PagScrn", "BoxLoadJPG", "ComboBox_AddPicture", {"BoxLoadJPG", "BoxLoadLogo", "BoxOherJPG"}},
    {Kind::List, 0, "PagScrn", "BoxSavScrnSet", "ComboBox_SaveFont", {"BoxSavScrnSet", "BoxSavSignStart", "BoxSavSignStop", "BoxSavVoteStart", "BoxSavVoteStop", "BoxSavSeleStart", "BoxSavSeleStop", "BoxSavMarkStart", "BoxSavMarkStop", "BoxSavPingYiStart", "BoxSavPingYiStop"}},
    {Kind::List, 0, "PagScrn", "BoxPubMark1", "ComboBox_DisTxt", {"BoxPubMark1", "BoxPubMark2", "BoxPubMark3", "BoxPubMark4", "BoxPubMark5", "BoxPubMark6", "BoxPubMark7", "BoxPubMark8"}},
};

// Converts both Latin-1 table strings and reads the text from the language file.
QString text(const char *section, const char *key)
{
    return ReadLangText(QString::fromLatin1(section), QString::fromLatin1(key));
}

// A name such as "ResultWindow.Btn_ChartSele" is looked up as "Btn_ChartSele" among the result
// window's children; any other name is searched among the main window's descendants. Returns the
// first match, or null when there is none.
QObject *findTarget(MainWindow &form, const char *target)
{
    const QString name = QString::fromLatin1(target);
    const QString resultView = QStringLiteral("ResultWindow.");
    if (name.startsWith(resultView))
        return form.app().results().findChild<QObject *>(name.mid(resultView.size()));
    return form.findChild<QObject *>(name);
}

// QAction is checked first; check boxes and radio buttons take the QAbstractButton branch, and
// objects of any other type are left as they are.
void setCaption(QObject *target, const QString &caption)
{
    if (auto *a = qobject_cast<QAction *>(target))
        a->setText(caption);
    else if (auto *b = qobject_cast<QAbstractButton *>(target))
        b->setText(caption);
    else if (auto *l = qobject_cast<QLabel *>(target))
        l->setText(caption);
    else if (auto *g = qobject_cast<QGroupBox *>(target))
        g->setTitle(caption);
}

// Right after the real-time box's caption.
void restoreRealTimeSignIn(MainWindow &form)
{
    // The box is checked only when the stored value is exactly "1"; an empty or missing value
    // leaves it unchecked, and a missing box is skipped.
    auto *box = form.findChild<QCheckBox *>(QStringLiteral("CheckBox_AutoSignIn"));
    if (box)
        box->setChecked(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SignRealTimeEnb"))
                        == QLatin1String("1"));
}

// Right after the time-limit entries.
void restoreTimeLimit(MainWindow &form)
{
    // Called after the time-limit combo has been refilled at index 0, so the saved index is put
    // back.
    VotePage &page = form.votePage();
    int n = 0;
    try {
        // A value that is not a number throws ConversionError, and 0 is used instead.
        n = ReadIniNumber(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("VoteComboBoxLimiTimeIndex"));
    } catch (const ConversionError &e) {
        // One bad setting must not leave the rest of the window untranslated,
        // and its box stands over the finished window.
        ShowErrorAfterPaint(&form, e.message());
        n = 0;
    }
    // Saved indices outside 0 to 20 are reset to 0 with a message box.
    if (n < 0 || n > 20) {
        n = 0;
        dialogs().message(QStringLiteral("ErrID00121119,LimiTimeSetError."));
    }
    {
        // The blocker keeps setCurrentIndex from emitting; timeLimitChosen then runs exactly once.
        // An index past the list, such as 15 with 13 items, leaves no entry selected (-1).
        const QSignalBlocker block(page.ComboBox_LimiTime);
        page.ComboBox_LimiTime->setCurrentIndex(n < page.ComboBox_LimiTime->count() ? n : -1);
    }
    page.timeLimitChosen();
    // LanguageCode was set earlier in this pass by the first table row.
    if (form.state().LanguageCode == QLatin1String("1")) {
        for (QWidget *w : std::initializer_list<QWidget *>{page.GroupBox_DoVoteType, page.Edit_Time,
                                                          page.Memo_OnTime, page.CheckBox_Snd,
                                                          page.CheckBox_AutoBrushVote,
                                                          page.suiCheckBox_VoteListEnb})
            w->setVisible(true);
    } else {
        // In any other language only the memo is hidden; the other widgets keep whatever
        // visibility they already had.
        page.Memo_OnTime->setVisible(false);
    }
}

void applyRow(MainWindow &form, const Row &row)
{
    // Value rows return before any lookup; the only one stores the language code that later rows
    // test.
    if (row.kind == Kind::Value) {
        form.state().LanguageCode = text(row.section, row.key);
        return;
    }
    const QString target = QString::fromLatin1(row.target);
    // This button keeps its built-in caption in the built-in language.
    if (target == QLatin1String("Btn_Video_IP_Set") && form.state().LanguageCode == QLatin1String("1"))
        return;
    QObject *object = findTarget(form, row.target);
    switch (row.kind) {
    // Never reached, since Value rows have already returned; it keeps the switch covering every
    // kind.
    case Kind::Value:
        break;
    case Kind::Caption:
        // The caption is set only if the target exists, but the follow-up steps below run either
        // way.
        if (object)
            setCaption(object, text(row.section, row.key));
        if (target == QLatin1String("CheckBox_AutoSignIn"))
            restoreRealTimeSignIn(form);
        else if (target == QLatin1String("ResultWindow.Btn_ChartSele"))
            form.app().results().PieShown = false;
        break;
    case Kind::Hint:
        // A file without the hint keeps the built-in one.
        if (auto *w = qobject_cast<QWidget *>(object))
            w->setToolTip(ReadLangTextOr(QString::fromLatin1(row.section), QString::fromLatin1(row.key), w->toolTip()));
        break;
    case Kind::Heading:
        if (auto *grid = qobject_cast<StringGrid *>(object))
            grid->SetCell(row.column, 0, QStringLiteral("   ") + text(row.section, row.key));
        break;
    case Kind::ColumnTitle:
        // Skipped when the view has no model yet, since there is nowhere to store the header.
        if (auto *view = qobject_cast<QTableView *>(object); view && view->model())
            view->model()->setHeaderData(row.column, Qt::Horizontal, text(row.section, row.key));
        break;
    case Kind::List:
        if (auto *combo = qobject_cast<QComboBox *>(object)) {
            // Blocked so clearing and refilling emit no index changes; handlers are not run for
            // the index 0 chosen below.
            const QSignalBlocker block(combo);
            combo->clear();
            // Only editable combos show the row's key text; in the others it appears only if it is
            // also among the items, as RdGrp_VoteTypL0 is.
            if (combo->isEditable())
                combo->setEditText(text(row.section, row.key));
            // Every non-null item adds an entry, even when the language file has no text for it,
            // so the count always matches the table.
            for (const char *item : row.items)
                if (item)
                    combo->addItem(text(row.section, item));
            combo->setCurrentIndex(0);
        }
        // Runs whether or not the combo was found, since restoreTimeLimit reaches the combo
        // through the vote page.
        if (target == QLatin1String("ComboBox_LimiTime"))
            restoreTimeLimit(form);
        break;
    case Kind::RadioItems:
        if (auto *group = qobject_cast<RadioGroup *>(object)) {
            QStringList items;
            for (const char *item : row.items)
                if (item)
                    items.append(text(row.section, item));
            // Replaces the items, then selects the first, like the List case.
            group->SetItems(items);
            group->SetItemIndex(0);
        }
        break;
    }
}

} // namespace

void ApplyLanguage(MainWindow &form)
{
    // Without a language file the built-in captions beat empty ones.
    if (!LanguageFileFound())
        return;
    // Rows are applied strictly in table order; see the note above the table.
    for (const Row &row : kRows)
        applyRow(form, row);
}

QStringList MissingLanguageTargets(MainWindow &form)
{
    QStringList missing;
    // Value rows are skipped because their target names a state field, not an object; result
    // window targets are reported with their prefix.
    for (const Row &row : kRows)
        if (row.kind != Kind::Value && !findTarget(form, row.target))
            missing.append(QString::fromLatin1(row.target));
    // A target used by several rows, such as StringGrid_SignIn with three headings, is listed only
    // once.
    missing.removeDuplicates();
    return missing;
}
