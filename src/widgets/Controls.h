#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class RadioGroup;

// Makers of the pages' named controls: every control carries its designer
// name as objectName, and captions are the built-in (UTF-8) texts.
template<typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *button(const char *name, const char *caption, QWidget *parent);
// Password boxes show "*" for each typed character, whatever the style's own mark.
void MaskWithStars(QWidget *passwordBox);
QLabel *label(const char *name, const char *caption, QWidget *parent);
QCheckBox *checkBox(const char *name, const char *caption, QWidget *parent);
// The large bold grey counters of the line-check and sign-in pages.
QLabel *countLabel(const char *name, const char *caption, QWidget *parent);
class QFrame;
// A framed column of three counters (on line / off line / all; expected / signed in / absent).
QFrame *countPanel(const char *name, QLabel *labels[3], const char *const names[3],
                   const char *const captions[3], QWidget *parent);
class QColor;
class QProgressBar;
// Colours the three counters of a count panel.
void setCountColour(QLabel *const labels[3], const QColor &colour);
// Sets a progress step. The bar repaints itself at once on a visible change,
// and that paint flushes everything pending in the window; so paint only
// where a wait follows (the window thread paints nothing while it waits),
// else the step is painted with the rest after the handler.
void setProgressStep(QProgressBar *bar, int value, bool paint);
// A bar painted in steps while a reply is handled is drawn flat (a frame and
// a filled part in the palette's colours): cheap enough to paint in a step.
void DrawStepsFlat(QProgressBar *bar);
// A fixed choice list: handlers act on the entry index, so the order matters.
QComboBox *choiceList(const char *name, const QStringList &items, QWidget *parent);
// "format" with %1 replaced by 1 … count.
QStringList numbered(const char *format, int count);
// A horizontal track bar with ticks.
QSlider *level(const char *name, int min, int max, QWidget *parent);
// Named before the items are set, so the entries carry the group's name.
RadioGroup *radioGroup(const char *name, const QStringList &items, QWidget *parent);
// The standard error box, shown once the page has been painted: a box over a
// blank page looks like a hang. Texts given for the same page before that
// paint share one box, each named once.
void ShowErrorAfterPaint(QWidget *page, const QString &text);
