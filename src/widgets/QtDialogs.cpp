/*
 * Implements the program's dialog interface with Qt's standard boxes, each parented to whichever
 * window is active when it opens. Colours cross the interface as one int, with red in the low
 * byte, green next and blue above it; fromStored() and toStored() convert them. The font dialog
 * gets an extra colour button so that one call returns both font and colour.
 */
#include "widgets/QtDialogs.h"

#include "widgets/Controls.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
QWidget *owner()
{
    // May be null when no window of the program is active; the box then opens without a parent.
    return QApplication::activeWindow();
}

QColor fromStored(int c)
{
    // A negative value gives black. Example: red 10, green 20 and blue 30 are stored as 30*65536 +
    // 20*256 + 10 = 1971210.
    return c < 0 ? QColor(Qt::black) : QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int toStored(const QColor &c)
{
    return c.blue() * 65536 + c.green() * 256 + c.red();
}
} // namespace

void QtDialogs::message(const QString &text)
{
    QMessageBox::information(owner(), programTitle(), text);
}

void QtDialogs::warning(const QString &title, const QString &text)
{
    QMessageBox::warning(owner(), title, text);
}

void QtDialogs::error(const QString &text)
{
    QMessageBox::critical(owner(), programTitle(), text);
}

bool QtDialogs::question(const QString &title, const QString &text)
{
    // Any result other than No counts as agreement, not only Yes.
    return QMessageBox::question(owner(), title, text, QMessageBox::Yes | QMessageBox::No)
           != QMessageBox::No;
}

QString QtDialogs::input(const QString &title, const QString &prompt, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, initial, &ok);
    // A cancelled box and an empty entry both give the empty string.
    return ok ? text : QString();
}

QString QtDialogs::inputSecret(const QString &title, const QString &prompt)
{
    QInputDialog box(owner());
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextEchoMode(QLineEdit::Password);
    MaskWithStars(&box);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtDialogs::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, folder, filter);
}

QString QtDialogs::saveFileName(const QString &title, const QString &proposed, const QString &filter)
{
    return QFileDialog::getSaveFileName(owner(), title, proposed, filter);
}

std::optional<FontChoice> QtDialogs::font(const FontChoice &initial)
{
    // A size of zero or below starts the dialog at 12 points.
    QFont f(initial.family, initial.pointSize > 0 ? initial.pointSize : 12);
    f.setBold(initial.bold);
    f.setItalic(initial.italic);
    QFontDialog box(f, owner());
    // The Qt-drawn dialog is needed so that its button box exists as a child widget the colour
    // button can be added to.
    box.setOption(QFontDialog::DontUseNativeDialog);
    // Qt's font dialog has no colour of its own, yet the choice is font and colour
    // together: a button beside OK picks the colour.
    int colour = initial.color;
    if (auto *buttons = box.findChild<QDialogButtonBox *>()) {
        QPushButton *pick =
            buttons->addButton(QCoreApplication::translate("QColorDialog", "Select Color"), QDialogButtonBox::ActionRole);
        pick->setObjectName(QStringLiteral("Btn_FontColour"));
        // The lambda holds references to box and colour, which stay valid because exec() below
        // runs the dialog to its end within this scope. A cancelled colour picker leaves the
        // colour as it was.
        QObject::connect(pick, &QPushButton::clicked, &box, [&box, &colour] {
            const QColor c = QColorDialog::getColor(fromStored(colour), &box);
            if (c.isValid())
                colour = toStored(c);
        });
    }
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = box.selectedFont();
    // Starts from initial, so fields the dialog does not set keep their values; a cancelled font
    // dialog drops any colour picked meanwhile.
    FontChoice out = initial;
    out.family = chosen.family();
    out.pointSize = chosen.pointSize();
    out.bold = chosen.bold();
    out.italic = chosen.italic();
    out.color = colour;
    return out;
}

std::optional<int> QtDialogs::color(int initial)
{
    const QColor c = QColorDialog::getColor(fromStored(initial), owner());
    if (!c.isValid())
        return std::nullopt;
    return toStored(c);
}
