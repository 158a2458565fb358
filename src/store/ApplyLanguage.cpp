/*
 * Relabels the vote form and the result view in the language the ini texts give. It is driven by a
 * fixed table in which each row names a section and key, a target objectName and a kind of write.
 * ApplyLanguage feeds the rows in order to applyRow, which finds the target by name and sets
 * captions, grid headings, model column titles, combo entries or radio items, skipping targets it
 * cannot find or cast. The first row stores the language code in shared state, which later steps
 * compare against 1. A few rows also trigger follow-ups that restore settings the relabel reset or
 * clear a flag. MissingLanguageTargets reuses the lookup to list unresolved names.
 */
#include "store/ApplyLanguage.h"

#include "app/RadioGroup.h"
#include "app/StringGrid.h"
#include "app/TFormVote.h"
#include "app/Tessaro.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/Dialogs.h"
#include "proceedings/TFormResultView.h"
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

// How a row's text is applied: Value stores it as the shared language code, Caption sets an
// action, button, label or group-box text, Heading writes a grid cell, ColumnTitle sets a model
// header, List refills a combo box and RadioItems refills a radio group.
enum class Kind { Value, Caption, Heading, ColumnTitle, List, RadioItems };

// One relabelling step; a Value row uses only section and key, and a RadioItems row has no key.
struct Row
{
    Kind kind;
    const char *section;
    const char *key;    // for a list: the key of its shown text
    const char *target; // objectName; "TFormResultView.<name>" for the result view
    // Grid column for Heading and model section for ColumnTitle; other kinds ignore it.
    int column;
    // Read by List and RadioItems; each of the fourteen slots is visited and null ones skipped, so
    // a null slot between names is passed over rather than ending the list.
    const char *items[14]; // unused entries stay null
};

// The order is significant: later steps rely on what earlier ones set.
const Row kRows[] = {
    {Kind::Value, "Public", "Language", "LanguageCode", 0, {}},
    {Kind::Caption, "PageCheck", "PgChkCaption", "Menu_LineCheck", 0, {}},
    {Kind::Caption, "PageSign", "PgChkCaption", "Menu_Sign", 0, {}},
    {Kind::Caption, "PageFile", "PgFileCaption", "Menu_File", 0, {}},
    {Kind::Caption, "PageVote", "PgVoteCaption", "Menu_Vote", 0, {}},
    {Kind::Caption, "PagSysSet", "PgSysCaption", "Menu_Set", 0, {}},
    {Kind::Caption, "PagVideo", "PgCaption", "Menu_Video", 0, {}},
    {Kind::Caption, "PagScrn", "PgCaption", "Menu_Screen", 0, {}},
    {Kind::Caption, "PagAbout", "PgCaption", "Menu_About", 0, {}},
    {Kind::Heading, "PageCheck", "DbGridNum", "StringGrid_LineChk", 0, {}},
    {Kind::Heading, "PageCheck", "DbGridOnline", "StringGrid_LineChk", 1, {}},
    {Kind::Caption, "PageCheck", "BitnChk", "BitBtn_LineChk", 0, {}},
    {Kind::Caption, "PageCheck", "BtnRstCell", "Btn_RstCell", 0, {}},
    {Kind::Caption, "PageCheck", "BitnExit", "Button4", 0, {}},
    {Kind::Caption, "PageCheck", "ViewOnline", "Label_OnLine", 0, {}},
    {Kind::Caption, "PageCheck", "ViewNotLine", "Label_NotOnLine", 0, {}},
    {Kind::Caption, "PageCheck", "ViewAllOnline", "Label_AllCell", 0, {}},
    {Kind::Caption, "PageSign", "BtnSignStart", "Btn_SignInStart", 0, {}},
    {Kind::Caption, "PageSign", "BtnSignStop", "Btn_SignInStop", 0, {}},
    {Kind::Caption, "PageSign", "BtnSignAga", "Btn_SignInStart_Aga", 0, {}},
    {Kind::Caption, "PageSign", "BtnSpkNoSign", "Btn_NoUseSignIn", 0, {}},
    {Kind::Caption, "PageSign", "BtnCellList", "Btn_CellList", 0, {}},
    {Kind::Heading, "PageSign", "DbGridNum", "StringGrid_SignIn", 0, {}},
    {Kind::Heading, "PageSign", "DbGridName", "StringGrid_SignIn", 1, {}},
    {Kind::Heading, "PageSign", "DbGridLogin", "StringGrid_SignIn", 2, {}},
    {Kind::Caption, "PageSign", "BoxSigninToList", "suiCheckBox_ListEnb", 0, {}},
    {Kind::Caption, "PageSign", "BoxSigninToGrid", "suiCheckBox_SignEnb", 0, {}},
    {Kind::Caption, "PageSign", "BoxSigninRealTime", "CheckBox_AutoSignIn", 0, {}},
    {Kind::Caption, "PageSign", "LabViewTop", "Label_MustCome", 0, {}},
    {Kind::Caption, "PageSign", "LabViewMid", "Label_HadCome", 0, {}},
    {Kind::Caption, "PageSign", "LabViewDow", "Label_NotCome", 0, {}},
    {Kind::Caption, "PageFile", "BtnChangeFile", "suiBtnFileChange", 0, {}},
    {Kind::Caption, "PageFile", "BtnCallSeleListFrm", "Btn_CallSeleListFrm", 0, {}},
    {Kind::Caption, "PageFile", "Bitn_ListDeleAll", "Bitn_ListDeleAll", 0, {}},
    {Kind::Caption, "PageFile", "Bitn_ListDeleOne", "Bitn_ListDeleOne", 0, {}},
    {Kind::Caption, "PageFile", "Bitn_SaveFile", "Bitn_SaveFile", 0, {}},
    {Kind::Caption, "PageFile", "BitBtn_Serch", "BitBtn_Serch", 0, {}},
    {Kind::Caption, "PageFile", "Btn_SeleVoteList", "Btn_SeleVoteList", 0, {}},
    {Kind::Caption, "PageFile", "MsgFileIdIs", "Label_ViewTitlNum", 0, {}},
    {Kind::Caption, "PageFile", "CheckBox_toScreen_M", "CheckBox_toScreen_M", 0, {}},
    {Kind::Caption, "PageFile", "CheckBox_toScreen_S", "CheckBox_toScreen_S", 0, {}},
    {Kind::Caption, "PageFile", "RdGrp_VoteTyp", "Label_File_Mode", 0, {}},
    {Kind::Caption, "PageFile", "LabViewFileM", "Label_File_M", 0, {}},
    {Kind::Caption, "PageFile", "LabViewFileS", "Label_File_S", 0, {}},
    {Kind::List, "PageFile", "RdGrp_VoteTypL0", "ComboBox_FileMode", 0, {"RdGrp_VoteTypL0", "RdGrp_VoteTypL1", "RdGrp_VoteTypL2", "RdGrp_VoteTypL3", "RdGrp_VoteTypL4", "RdGrp_VoteTypL5", "RdGrp_VoteTypL6"}},
    {Kind::ColumnTitle, "PageFile", "DdGrd_FilVewC1", "DBGrid_VoteStart", 0, {}},
    {Kind::ColumnTitle, "PageFile", "DdGrd_FilVewC2", "DBGrid_VoteStart", 1, {}},
    {Kind::ColumnTitle, "PageFile", "DdGrd_FilVewC3", "DBGrid_VoteStart", 2, {}},
    {Kind::ColumnTitle, "PageFile", "DdGrd_FilVewC4", "DBGrid_VoteStart", 3, {}},
    {Kind::Caption, "PageVote", "LabViewVoteFileM", "Label_VoteFile_M", 0, {}},
    {Kind::Caption, "PageVote", "LabViewVoteFileS", "Label_VoteFile_S", 0, {}},
    {Kind::Caption, "PageVote", "LabViewVoteResault", "Label_ResaultView", 0, {}},
    {Kind::Caption, "PageVote", "LabViewVoteFontSet", "Label_VoteViewFontSet", 0, {}},
    {Kind::Caption, "PageVote", "Btn_ResultView", "Btn_ResultView", 0, {}},
    {Kind::Caption, "PageVote", "Btn_ExitFile", "Btn_ExitVoteFile", 0, {}},
    {Kind::Caption, "PageVote", "CheckBox_Snd", "CheckBox_Snd", 0, {}},
    {Kind::Caption, "PageVote", "CheckBox_BrushVoted_Enb", "CheckBox_AutoBrushVote", 0, {}},
    {Kind::Caption, "PageVote", "LabPassPercent", "CheckBox_VotePassEnb", 0, {}},
    {Kind::Caption, "PageVote", "CheckBox_YesDivCome", "RadioButton_Come", 0, {}},
    {Kind::Caption, "PageVote", "CheckBox_YesDivSign", "RadioButton_SignIn", 0, {}},
    {Kind::Caption, "PageVote", "GrpBx_DelayTimeType", "GroupBox_DoVoteType", 0, {}},
    {Kind::List, "PageVote", "GrpBxL0", "ComboBox_LimiTime", 0, {"GrpBxL0", "GrpBxL1", "GrpBxL2", "GrpBxL3", "GrpBxL4", "GrpBxL5", "GrpBxL6", "GrpBxL7", "GrpBxL8", "GrpBxL9", "GrpBxL10", "GrpBxL11", "GrpBxL12"}},
    {Kind::Caption, "PagView", "BtnViewL", "TFormResultView.Btn_ChartSele", 0, {}},
    {Kind::Caption, "PagSysSet", "GroupBox_CellControl", "GroupBox_CellControl", 0, {}},
    {Kind::Caption, "PagSysSet", "LabCellNum", "LabCellNum", 0, {}},
    {Kind::Caption, "PagSysSet", "LabWorkMode", "LabWorkMode", 0, {}},
    {Kind::Caption, "PagSysSet", "LabSpkNum", "LabSpkNum", 0, {}},
    {Kind::Caption, "PagSysSet", "LabMuteTime", "LabMuteTime", 0, {}},
    {Kind::Caption, "PagSysSet", "LabAutoTime", "Lab_AutoTime", 0, {}},
    {Kind::Caption, "PagSysSet", "LabBarHi", "LabBarHi", 0, {}},
    {Kind::Caption, "PagSysSet", "LabBarMid", "LabBarMid", 0, {}},
    {Kind::Caption, "PagSysSet", "LabBarLow", "LabBarLow", 0, {}},
    {Kind::Caption, "PagSysSet", "LabBarVolLine", "LabBarVolLine", 0, {}},
    {Kind::Caption, "PagSysSet", "LabBarVolPho", "LabBarVolPho", 0, {}},
    {Kind::Caption, "PagSysSet", "LabBarVolSys", "LabBarVolSys", 0, {}},
    {Kind::Caption, "PagSysSet", "LabBarAutoLeve", "LabBarAutoLeve", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnCellOpen", "Bitn_OpenCell", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnCellClose", "Bitn_CloseCell", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnCloseAll", "Bitn_CloseAll", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnCellRst", "Bitn_SysRest", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnSetMuch", "Bitn_SetSpkCellMuch", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnChangUnitID", "Bitn_SetCellNumAtOnce", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnMeetCon", "Btn_OpenGrndFrm", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnChangPasWrd", "BitBtn_ChangePin", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnChkSet", "Btn_ViewModeState", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnOK", "Btn_SetWorkMode", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnOK", "Btn_SetSpkMuch", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnOK", "Btn_SetMuteTime", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnOK", "Btn_SetAutoTime", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnOK", "Btn_SetChairNum", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnOK", "Btn_SetChairSnd", 0, {}},
    {Kind::Caption, "PagSysSet", "BtnOK", "suiBtn_AutoOpen", 0, {}},
    {Kind::Caption, "Public", "BtnExit", "Button_ExitSys", 0, {}},
    {Kind::List, "PagSysSet", "MdbModFifo", "ComboBox_SetWorkMode", 0, {"MdbModFifo", "MdbModLILO", "MdbModLimt", "MdbModFree", "MdbModChair"}},
    {Kind::List, "PagSysSet", "CoBoxSpkNum1", "ComboBox_SetSpkMuch", 0, {"CoBoxSpkNum1", "CoBoxSpkNum2", "CoBoxSpkNum3", "CoBoxSpkNum4", "CoBoxSpkNum5", "CoBoxSpkNum6", "CoBoxSpkNum7", "CoBoxSpkNum8", "CoBoxSpkNum9", "CoBoxSpkNum10", "CoBoxSpkNum11", "CoBoxSpkNum12"}},
    {Kind::List, "PagSysSet", "CoBoxMuteTime0", "ComboBox_SetMuteTime", 0, {"CoBoxMuteTime0", "CoBoxMuteTime1", "CoBoxMuteTime2", "CoBoxMuteTime3", "CoBoxMuteTime4", "CoBoxMuteTime5", "CoBoxMuteTime6", "CoBoxMuteTime7"}},
    {Kind::List, "PagSysSet", "CoBoxChairNum0", "ComboBox_SetChairNum", 0, {"CoBoxChairNum1", "CoBoxChairNum2", "CoBoxChairNum3", "CoBoxChairNum4", "CoBoxChairNum5", "CoBoxChairNum6", "CoBoxChairNum7", "CoBoxChairNum8", "CoBoxChairNum9", "CoBoxChairNum10", "CoBoxChairNum11", "CoBoxChairNum12"}},
    {Kind::RadioItems, "PagSysSet", nullptr, "RadioGroup_ChairSnd", 0, {"RadGrp_WrgSndDis", "RadGrp_WrgSndEnb"}},
    {Kind::RadioItems, "PagSysSet", nullptr, "RadioGroup_AutoOpen", 0, {"RadGrp_AutoLeveDis", "RadGrp_AutoLeveEnb"}},
    {Kind::Caption, "PagVideo", "GropCamSet", "GroupBox_CamSet", 0, {}},
    {Kind::Caption, "PagVideo", "BtnOk", "Button_SeleVidoNum", 0, {}},
    {Kind::Caption, "PagVideo", "BtnOk", "Btn_CamTyp", 0, {}},
    {Kind::Caption, "PagVideo", "BtnOk", "Btn_CamBps", 0, {}},
    {Kind::Caption, "PagVideo", "BtnNear", "Btn_AmpAdd", 0, {}},
    {Kind::Caption, "PagVideo", "BtnFar", "Btn_AmpDec", 0, {}},
    {Kind::Caption, "PagVideo", "BtnTitlMax", "Button_LightAdd", 0, {}},
    {Kind::Caption, "PagVideo", "BtnTitlMin", "Btn_LightDec", 0, {}},
    {Kind::Caption, "PagVideo", "BtnSpedMax", "Btn_SpeedAdd", 0, {}},
    {Kind::Caption, "PagVideo", "BtnSpedMin", "Btn_SpeedDec", 0, {}},
    {Kind::Caption, "PagVideo", "GropPubDotSet", "GroupBox_PubDot", 0, {}},
    {Kind::Caption, "PagVideo", "BtnPubDotView", "Btn_LookDotPub", 0, {}},
    {Kind::Caption, "PagVideo", "BtnPubDotSave", "Btn_SavPubDot", 0, {}},
    {Kind::Caption, "Public", "BtnExit", "Button_ExitVideo", 0, {}},
    {Kind::Caption, "PagVideo", "BtnOpenDot", "Bitn_CameraOpenCell", 0, {}},
    {Kind::Caption, "PagVideo", "BtnSaveDot", "Btn_SavePlace", 0, {}},
    {Kind::Caption, "PagVideo", "BtnViewDot", "Btn_ViewCameraSetAdd", 0, {}},
    {Kind::Caption, "PagVideo", "BtnClearDot", "Btn_ClearCameraDot", 0, {}},
    {Kind::Caption, "PagVideo", "ChkBox", "CheckBox_SetCameraSeat", 0, {}},
    {Kind::Caption, "PagVideo", "LabDotID", "Lab_SetNum", 0, {}},
    {Kind::Caption, "PagVideo", "LabCamID", "Lab_CamNum", 0, {}},
    {Kind::Caption, "PagVideo", "LabCamTyp", "Lab_CamTyp", 0, {}},
    {Kind::Caption, "PagVideo", "LabCamBps", "Lab_CamBps", 0, {}},
    {Kind::List, "PagVideo", "BoxVdoNum1", "ComboBox_VidoNum", 0, {"BoxVdoNum1", "BoxVdoNum2", "BoxVdoNum3", "BoxVdoNum4", "BoxVdoNum5", "BoxVdoNum6", "BoxVdoNum7", "BoxVdoNum8"}},
    {Kind::List, "PagVideo", "BoxCamTypeA", "CmbBx_CamTyp", 0, {"BoxCamTypeA", "BoxCamTypeB", "BoxCamTypeC", "BoxCamTypeD", "BoxCamTypeE"}},
    {Kind::List, "PagVideo", "BoxCamBps1k2", "CmbBx_CamBps", 0, {"BoxCamBps1k2", "BoxCamBps2k4", "BoxCamBps4k8", "BoxCamBps9k6", "BoxCamBps19k2", "BoxCamBps38k4", "BoxCamBps57k6"}},
    {Kind::Caption, "PagScrn", "BtnOpenScrn", "Bitn_CallViewFrm", 0, {}},
    {Kind::Caption, "PagScrn", "BtnCloseScrn", "Bitn_ViewFrmClose", 0, {}},
    {Kind::Caption, "PagScrn", "BtnSentoScrn", "Bitn_SendTxtToViewFrm", 0, {}},
    {Kind::Caption, "PagScrn", "BtnVideoIPSet", "Btn_Video_IP_Set", 0, {}},
    {Kind::Caption, "PagScrn", "BtnSaveFont", "Btn_SaveFont", 0, {}},
    {Kind::Caption, "PagScrn", "BtnDisSave", "Btn_SavDisTxt", 0, {}},
    {Kind::Caption, "PagScrn", "GrupOther", "GroupBox_Font", 0, {}},
    {Kind::Caption, "PagScrn", "LabSrcnSize", "Lab_ScrnSize", 0, {}},
    {Kind::Caption, "PagScrn", "LabFontSize", "Lab_FontSize", 0, {}},
    {Kind::Caption, "PagScrn", "LabBakColor", "Lab_BakColor", 0, {}},
    {Kind::Caption, "PagScrn", "LabAlign", "Lab_Align", 0, {}},
    {Kind::Caption, "PagScrn", "LabPicture", "Lab_Picture", 0, {}},
    {Kind::Caption, "PagScrn", "ChkBoxUseFrm", "CheckBoxFrmSide", 0, {}},
    {Kind::Caption, "PagScrn", "ChkBoxSentScrn", "CheckBoxAutoScrn", 0, {}},
    {Kind::Caption, "PagScrn", "GropBoxPubTxt", "GroupBox_DisTxt", 0, {}},
    {Kind::Caption, "PagScrn", "ChkBoxUsePubTxt", "CheckBox_UseDisTxt", 0, {}},
    {Kind::List, "PagScrn", "ChkBoxScrnSize", "ComboBox_FrmViewSize", 0, {"ChkBoxScrnSize", "ChkBoxScrnDefault", "ChkBoxScrn320x240", "ChkBoxScrn640x480", "ChkBoxScrn800x600", "ChkBoxScrn1024x768", "ChkBoxScrnMAX"}},
    {Kind::List, "PagScrn", "MsgScrnFontCol", "ComboBox_FrmViewFontColor", 0, {"MsgScrnFontCol", "MsgFontBlk", "MsgFontRed", "MsgFontBlu", "MsgFontGrn", "MsgFonFuc", "MsgFontOthr"}},
    {Kind::List, "PagScrn", "MsgScrnBakCol", "ComboBox_BakColor", 0, {"MsgScrnBakCol", "MsgFontWht", "MsgFontBlk", "MsgFontRed", "MsgFontBlu", "MsgFontGrn", "MsgFonFuc", "MsgFontOthr"}},
    {Kind::List, "PagScrn", "BoxFontAlign", "ComboBox_Align", 0, {"BoxFontAlign", "BoxFontLeft", "BoxFontCent", "BoxFontRight"}},
    {Kind::List, "PagScrn", "BoxLoadJPG", "ComboBox_AddPicture", 0, {"BoxLoadJPG", "BoxLoadLogo", "BoxOherJPG"}},
    {Kind::List, "PagScrn", "BoxSavScrnSet", "ComboBox_SaveFont", 0, {"BoxSavScrnSet", "BoxSavSignStart", "BoxSavSignStop", "BoxSavVoteStart", "BoxSavVoteStop", "BoxSavSeleStart", "BoxSavSeleStop", "BoxSavMarkStart", "BoxSavMarkStop", "BoxSavPingYiStart", "BoxSavPingYiStop"}},
    {Kind::List, "PagScrn", "BoxPubMark1", "ComboBox_DisTxt", 0, {"BoxPubMark1", "BoxPubMark2", "BoxPubMark3", "BoxPubMark4", "BoxPubMark5", "BoxPubMark6", "BoxPubMark7", "BoxPubMark8"}},
};

QString text(const char *section, const char *key)
{
    // Section and key names are ASCII literals from the table, so Latin-1 conversion keeps them
    // unchanged.
    return ReadLangText(QString::fromLatin1(section), QString::fromLatin1(key));
}

QObject *findTarget(TFormVote &form, const char *target)
{
    const QString name = QString::fromLatin1(target);
    const QString resultView = QStringLiteral("TFormResultView.");
    // A target with this prefix lives in the result view, not the form, and is searched there by
    // the rest of its name, e.g. Btn_ChartSele; findChild searches all descendants, returns the
    // first match and gives null when nothing matches.
    if (name.startsWith(resultView))
        return form.app().resultView().findChild<QObject *>(name.mid(resultView.size()));
    return form.findChild<QObject *>(name);
}

void setCaption(QObject *target, const QString &caption)
{
    // Checkboxes and radio buttons pass the QAbstractButton cast; an object of any other type is
    // left as it is, without notice.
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
void restoreRealTimeSignIn(TFormVote &form)
{
    // Checked only when the setting's text is exactly 1; any other text unchecks it. A missing box
    // is skipped.
    auto *box = form.findChild<QCheckBox *>(QStringLiteral("CheckBox_AutoSignIn"));
    if (box)
        box->setChecked(ReadIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SignRealTimeEnb"))
                        == QLatin1String("1"));
}

// Right after the time-limit entries.
void restoreTimeLimit(TFormVote &form)
{
    // Runs after the list was refilled and reset to entry 0, putting back the saved time-limit
    // choice.
    VotePage &page = form.votePage();
    int n = StrToInt(ReadIniText(Files::Settings, QStringLiteral("SysSet"),
                                 QStringLiteral("VoteComboBoxLimiTimeIndex")));
    // Values outside 0 … 20 are reported and replaced by the first entry.
    if (n < 0 || n > 20) {
        n = 0;
        dialogs().message(QStringLiteral("ErrID00121119,LimiTimeSetError."));
    }
    {
        // Blocking signals keeps the combo from firing its own change handling while the index is
        // set.
        const QSignalBlocker block(page.ComboBox_LimiTime);
        // With the thirteen entries the table gives, a saved 15 passes the range check but selects
        // nothing (index -1).
        page.ComboBox_LimiTime->setCurrentIndex(n < page.ComboBox_LimiTime->count() ? n : -1);
    }
    // Called once, directly, with the final index, so the handler sees the restored choice rather
    // than the reset to entry 0.
    page.ComboBox_LimiTimeChange();
    // Depends on the language code stored by the table's first row, which is why that row must run
    // first.
    if (form.state().LanguageCode == QLatin1String("1")) {
        // Language 1 shows these six controls; any other code only hides the on-time memo, leaving
        // the rest as they were.
        for (QWidget *w : std::initializer_list<QWidget *>{page.GroupBox_DoVoteType, page.Edit_Time,
                                                          page.Memo_OnTime, page.CheckBox_Snd,
                                                          page.CheckBox_AutoBrushVote,
                                                          page.suiCheckBox_VoteListEnb})
            w->setVisible(true);
    } else {
        page.Memo_OnTime->setVisible(false);
    }
}

void applyRow(TFormVote &form, const Row &row)
{
    // Handled before any lookup: this row's target names no widget, and both this function and
    // MissingLanguageTargets skip searching for it.
    if (row.kind == Kind::Value) {
        form.state().LanguageCode = text(row.section, row.key);
        return;
    }
    const QString target = QString::fromLatin1(row.target);
    // This button keeps its built-in caption in the built-in language.
    if (target == QLatin1String("Btn_Video_IP_Set") && form.state().LanguageCode == QLatin1String("1"))
        return;
    // A null result is allowed; each kind below checks its own type, so a missing or mistyped
    // target is passed over.
    QObject *object = findTarget(form, row.target);
    switch (row.kind) {
    case Kind::Value:
        break;
    case Kind::Caption:
        if (object)
            setCaption(object, text(row.section, row.key));
        // These follow-ups run even when the target was not found: the sign-in box is looked up
        // again inside, and relabelling the chart button clears PieShown regardless.
        if (target == QLatin1String("CheckBox_AutoSignIn"))
            restoreRealTimeSignIn(form);
        else if (target == QLatin1String("TFormResultView.Btn_ChartSele"))
            form.app().resultView().PieShown = false;
        break;
    case Kind::Heading:
        if (auto *grid = qobject_cast<StringGrid *>(object))
            grid->SetCell(row.column, 0, QStringLiteral("   ") + text(row.section, row.key));
        break;
    case Kind::ColumnTitle:
        // Skipped while the view has no model yet, since headers live in the model.
        if (auto *view = qobject_cast<QTableView *>(object); view && view->model())
            view->model()->setHeaderData(row.column, Qt::Horizontal, text(row.section, row.key));
        break;
    case Kind::List:
        if (auto *combo = qobject_cast<QComboBox *>(object)) {
            // Blocking signals keeps clear, addItem and setCurrentIndex from firing the combo's
            // change handlers with a half-built list.
            const QSignalBlocker block(combo);
            // Clearing drops entries from an earlier run, so applying the language again does not
            // duplicate items.
            combo->clear();
            if (combo->isEditable())
                combo->setEditText(text(row.section, row.key));
            for (const char *item : row.items)
                if (item)
                    combo->addItem(text(row.section, item));
            // Every list found starts on its first entry; ComboBox_SetWorkMode, for one, ends with
            // five entries and index 0.
            combo->setCurrentIndex(0);
        }
        // Runs even if the combo was not found, since restoreTimeLimit reaches the list through
        // the vote page, not by name.
        if (target == QLatin1String("ComboBox_LimiTime"))
            restoreTimeLimit(form);
        break;
    case Kind::RadioItems:
        // Each group gets the row's two names in order, e.g. RadGrp_WrgSndDis then
        // RadGrp_WrgSndEnb, with the first selected.
        if (auto *group = qobject_cast<RadioGroup *>(object)) {
            QStringList items;
            for (const char *item : row.items)
                if (item)
                    items.append(text(row.section, item));
            group->SetItems(items);
            group->SetItemIndex(0);
        }
        break;
    }
}

} // namespace

void ApplyLanguage(TFormVote &form)
{
    // Rows run strictly in table order; a target that is missing or of the wrong type is skipped
    // silently, so MissingLanguageTargets is the way to find such rows.
    for (const Row &row : kRows)
        applyRow(form, row);
}

QStringList MissingLanguageTargets(TFormVote &form)
{
    QStringList missing;
    for (const Row &row : kRows)
        if (row.kind != Kind::Value && !findTarget(form, row.target))
            missing.append(QString::fromLatin1(row.target));
    // Targets listed under several rows, such as StringGrid_LineChk, appear once, in first-seen
    // order.
    missing.removeDuplicates();
    return missing;
}
