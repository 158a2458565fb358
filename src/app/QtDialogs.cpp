/*
 * Implements the Dialogs calls with standard Qt dialogs, each parented to whichever window is
 * active when it is called. Colours cross this boundary as ints packed as blue*65536 + green*256 +
 * red, the format of MainWindow::FaceColor.
 */
#include "app/QtDialogs.h"

#include "app/Controls.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
QWidget *owner()
{
    // This is null when no window of the program is active, and the dialog then has no parent.
    return QApplication::activeWindow();
}

QColor fromStored(int c)
{
    // Any negative value stands for black. Otherwise the low byte is red, the next green and the
    // next blue; for example, 15198183 gives 231, 231, 231.
    return c < 0 ? QColor(Qt::black) : QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int toStored(const QColor &c)
{
    // This is the inverse of fromStored: QColor(1, 2, 3) becomes 3*65536 + 2*256 + 1 = 196609.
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
    // Only an explicit No counts as a refusal; any other result is taken as yes.
    return QMessageBox::question(owner(), title, text, QMessageBox::Yes | QMessageBox::No)
           != QMessageBox::No;
}

QString QtDialogs::input(const QString &title, const QString &prompt, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, initial, &ok);
    // Cancel yields a null string, while an accepted empty field yields an empty but non-null one.
    return ok ? text : QString();
}

QString QtDialogs::inputSecret(const QString &title, const QString &prompt)
{
    QInputDialog box(owner());
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextEchoMode(QLineEdit::Password);
    MaskWithStars(&box);
    // Accepting returns the typed text; any other ending returns a null string.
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
    bool ok = false;
    // A stored size of zero or less opens the dialog at 12 points.
    QFont f(initial.family, initial.pointSize > 0 ? initial.pointSize : 12);
    f.setBold(initial.bold);
    f.setItalic(initial.italic);
    const QFont chosen = QFontDialog::getFont(&ok, f, owner());
    if (!ok)
        return std::nullopt;
    // Fields the dialog does not touch are carried over unchanged from initial.
    FontChoice out = initial;
    out.family = chosen.family();
    out.pointSize = chosen.pointSize();
    out.bold = chosen.bold();
    out.italic = chosen.italic();
    return out;
}

std::optional<int> QtDialogs::color(int initial)
{
    const QColor c = QColorDialog::getColor(fromStored(initial), owner());
    // Cancelling returns an invalid colour, which is reported as no choice.
    if (!c.isValid())
        return std::nullopt;
    return toStored(c);
}
