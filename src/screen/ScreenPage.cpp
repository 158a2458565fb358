#include "screen/ScreenPage.h"

#include "app/TFormVote.h"
#include "app/Tessaro.h"
#include "base/Convert.h"
#include "screen/StoredColor.h"
#include "screen/TFrm_View.h"
#include "store/IniFile.h"

#include <QSlider>
#include <QTextEdit>
#include <QVBoxLayout>

ScreenPage::ScreenPage(TFormVote &form)
    : QWidget(&form), m_form(form)
{
    RichEdit_ToViewFrm = new QTextEdit(this);
    RichEdit_ToViewFrm->setObjectName(QStringLiteral("RichEdit_ToViewFrm"));
    TrackBar_SetViewFont = new QSlider(Qt::Horizontal, this);
    TrackBar_SetViewFont->setObjectName(QStringLiteral("TrackBar_SetViewFont"));
    TrackBar_SetViewFont->setRange(14, 150);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit_ToViewFrm, 1);
    layout->addWidget(TrackBar_SetViewFont);
    connect(&m_form.app().view(), &TFrm_View::alignmentChanged, this,
            [this](Qt::Alignment a) { RichEdit_ToViewFrm->setAlignment(a); });
}

void ScreenPage::ApplyStoredScreenStyle()
{
    TFrm_View &view = m_form.app().view();
    const auto setting = [](const char *key) {
        return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
    };
    // A stored value that is not a number leaves that part of the style as it is.
    int v = 0;
    if (TryStrToInt(setting("ScreenFontColor"), &v)) {
        const QColor c = ColorFromStored(v);
        view.RichEdit_View->setTextColor(c);
        QPalette pal = view.RichEdit_View->palette();
        pal.setColor(QPalette::Text, c);
        view.RichEdit_View->setPalette(pal);
        QPalette prev = RichEdit_ToViewFrm->palette();
        prev.setColor(QPalette::Text, c);
        RichEdit_ToViewFrm->setPalette(prev);
    }
    if (TryStrToInt(setting("ScreenBakColor"), &v)) {
        const QColor c = ColorFromStored(v);
        for (QTextEdit *t : {view.RichEdit_View, RichEdit_ToViewFrm}) {
            QPalette pal = t->palette();
            pal.setColor(QPalette::Base, c);
            t->setPalette(pal);
        }
    }
    const QString fontName = setting("ScreenFontName");
    if (!fontName.isEmpty()) {
        for (QTextEdit *t : {view.RichEdit_View, RichEdit_ToViewFrm}) {
            QFont f = t->font();
            f.setFamily(fontName);
            t->setFont(f);
        }
    }
    if (TryStrToInt(setting("ScreenFontSize"), &v)) {
        view.SetViewFontSize(v);
        TrackBar_SetViewFont->setValue(v);
    }
    const QString align = setting("ScreenTxtAlignment");
    if (align == QLatin1String("1") || align == QLatin1String("2") || align == QLatin1String("3"))
        view.SetViewAlignment(align.toInt());
}
