#include "widgets/Controls.h"

#include "widgets/RadioGroup.h"
#include "base/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionProgressBar>
#include <QVBoxLayout>

namespace {
const QString kPendingError = QStringLiteral("PendingErrorBox");

class ErrorAfterPaint final : public QObject
{
public:
    explicit ErrorAfterPaint(QWidget *page)
        : QObject(page)
    {
        setObjectName(kPendingError);
        page->installEventFilter(this);
    }
    QStringList texts;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Queued, so the page finishes the paint that is under way first.
        if (event->type() == QEvent::Paint && !m_due) {
            m_due = true;
            QMetaObject::invokeMethod(this, &ErrorAfterPaint::showBox, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void showBox()
    {
        parent()->removeEventFilter(this);
        // Gone from the page before the box, so a text raised while it is up gets a box of its own.
        setParent(nullptr);
        const QString text = texts.join(QStringLiteral("\n\n"));
        deleteLater();
        dialogs().error(text);
    }
    bool m_due = false;
};
} // namespace

void ShowErrorAfterPaint(QWidget *page, const QString &text)
{
    if (!page || !page->isVisible()) {
        dialogs().error(text);
        return;
    }
    auto *pending = static_cast<ErrorAfterPaint *>(
        page->findChild<QObject *>(kPendingError, Qt::FindDirectChildrenOnly));
    if (!pending)
        pending = new ErrorAfterPaint(page);
    if (!pending->texts.contains(text))
        pending->texts.append(text);
    page->update();
}

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    return named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QLabel *label(const char *name, const char *caption, QWidget *parent)
{
    return named(new QLabel(QString::fromUtf8(caption), parent), name);
}

QCheckBox *checkBox(const char *name, const char *caption, QWidget *parent)
{
    return named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

QLabel *countLabel(const char *name, const char *caption, QWidget *parent)
{
    QLabel *l = label(name, caption, parent);
    QFont f = l->font();
    f.setPixelSize(24);
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::gray);
    l->setPalette(pal);
    return l;
}

QFrame *countPanel(const char *name, QLabel *labels[3], const char *const names[3],
                   const char *const captions[3], QWidget *parent)
{
    auto *panel = named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(panel);
    for (int i = 0; i < 3; ++i) {
        labels[i] = countLabel(names[i], captions[i], panel);
        layout->addWidget(labels[i]);
    }
    layout->addStretch();
    return panel;
}

QComboBox *choiceList(const char *name, const QStringList &items, QWidget *parent)
{
    auto *box = named(new QComboBox(parent), name);
    box->setEditable(false);
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

QStringList numbered(const char *format, int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << QString::fromUtf8(format).arg(i);
    return items;
}

QSlider *level(const char *name, int min, int max, QWidget *parent)
{
    auto *bar = named(new QSlider(Qt::Horizontal, parent), name);
    bar->setRange(min, max);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(max - min > 50 ? 10 : 2);
    return bar;
}

RadioGroup *radioGroup(const char *name, const QStringList &items, QWidget *parent)
{
    auto *group = new RadioGroup(QString(), {}, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->SetItems(items);
    group->SetItemIndex(0);
    return group;
}

void setCountColour(QLabel *const labels[3], const QColor &colour)
{
    for (int i = 0; i < 3; ++i) {
        QPalette pal = labels[i]->palette();
        pal.setColor(QPalette::WindowText, colour);
        labels[i]->setPalette(pal);
    }
}

namespace {

// Step bars drawn flat: the style's rounded, smoothed outline and shaded
// chunk cost about a third of a millisecond per paint, and a reply paints
// its bar up to three times. A bar without a range (busy) keeps the style's.
class FlatStepStyle final : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option);
        const bool flat = bar && bar->minimum < bar->maximum
                          && (element == CE_ProgressBarGroove || element == CE_ProgressBarContents);
        if (!flat) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRect inner = option->rect.adjusted(1, 1, -1, -1);
        if (element == CE_ProgressBarGroove) {
            painter->fillRect(option->rect, option->palette.color(QPalette::Mid));
            painter->fillRect(inner, option->palette.color(QPalette::Base));
            return;
        }
        const qint64 span = qint64(bar->maximum) - bar->minimum;
        const qint64 done = qBound<qint64>(0, qint64(bar->progress) - bar->minimum, span);
        const int width = int(done * inner.width() / span);
        if (width <= 0)
            return;
        // Filled from the end the bar starts at: the right one when the
        // layout runs right to left, or the bar is set to run backwards.
        const bool fromRight = (option->direction == Qt::RightToLeft) != bar->invertedAppearance;
        QRect chunk = inner;
        if (fromRight)
            chunk.setLeft(inner.right() + 1 - width);
        else
            chunk.setWidth(width);
        painter->fillRect(chunk, option->palette.color(QPalette::Highlight));
    }
};

} // namespace

void DrawStepsFlat(QProgressBar *bar)
{
    static QPointer<FlatStepStyle> style;
    if (!style) {
        style = new FlatStepStyle;
        style->setParent(qApp);
    }
    bar->setStyle(style);
}

void setProgressStep(QProgressBar *bar, int value, bool paint)
{
    // The bar paints itself on a new value, and a painted step paints it once
    // more: it paints once here, and not at all for an unpainted step.
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
    if (paint)
        bar->repaint();
}

void MaskWithStars(QWidget *passwordBox)
{
    // Style sheets are the toolkit's only way to set the mask character.
    passwordBox->setStyleSheet(passwordBox->styleSheet() + QStringLiteral(" QLineEdit { lineedit-password-character: 42; }"));
}
