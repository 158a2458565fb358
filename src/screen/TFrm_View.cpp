/*
 * Builds the audience window's three stacked child layers and keeps each one covering the whole
 * client area on every resize. Children created later paint above earlier siblings, so the
 * constructor's creation order sets the stacking: picture, then text, then the hidden slide layer.
 * ViewOpen is true from the first show until a close.
 */
#include "screen/TFrm_View.h"

#include "store/IniFile.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

TFrm_View::TFrm_View(Tessaro &app)
    : QWidget(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("Frm_View"));
    resize(800, 600);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setScaledContents(true);
    RichEdit_View = new QTextEdit(this);
    RichEdit_View->setObjectName(QStringLiteral("RichEdit_View"));
    RichEdit_View->setReadOnly(true);
    RichEdit_View->setFrameShape(QFrame::NoFrame);
    QFont f = RichEdit_View->font();
    f.setPixelSize(19);
    RichEdit_View->setFont(f);
    RichEdit_View->setTextColor(Qt::red);
    OleContainer = new QWidget(this);
    OleContainer->setObjectName(QStringLiteral("OleContainer"));
    OleContainer->setAutoFillBackground(true);
    OleContainer->setVisible(false);
    layLayers();
    SetViewAlignment(2);
}

void TFrm_View::SetViewAlignment(int alignment)
{
    // Any value other than 1 or 3, including 0, centres.
    Qt::Alignment a = Qt::AlignHCenter;
    if (alignment == 1)
        a = Qt::AlignLeft;
    else if (alignment == 3)
        a = Qt::AlignRight;
    QTextCursor cursor(RichEdit_View->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat fmt;
    fmt.setAlignment(a);
    // Merging over the whole document realigns text already there; setAlignment below covers the
    // cursor's paragraph for text written later.
    cursor.mergeBlockFormat(fmt);
    RichEdit_View->setAlignment(a);
    Q_EMIT alignmentChanged(a);
}

void TFrm_View::SetViewFontSize(int size)
{
    QFont f = RichEdit_View->font();
    // A size of 0 or less becomes 1 point.
    f.setPointSize(qMax(1, size));
    RichEdit_View->setFont(f);
}

void TFrm_View::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ViewOpen = true;
}

void TFrm_View::layLayers()
{
    for (QWidget *layer : {static_cast<QWidget *>(Image), static_cast<QWidget *>(RichEdit_View), OleContainer})
        if (layer)
            layer->setGeometry(rect());
}

void TFrm_View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layLayers();
}

void TFrm_View::closeEvent(QCloseEvent *event)
{
    ViewOpen = false;
    event->accept();
}
