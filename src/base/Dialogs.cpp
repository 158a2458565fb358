/*
 * Keeps a pointer to the installed Dialogs, the program title, and the save-folder proposal. Until
 * installDialogs() is called, and again after it is called with null, dialogs() returns a silent
 * implementation, so a caller never dereferences null.
 */
#include "base/Dialogs.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Used only until the program installs its real dialogs: says what would have
// been shown, answers No and cancels.
class SilentDialogs final : public Dialogs
{
public:
    // Logging through qWarning keeps the text visible on the terminal when no real dialogs are
    // installed.
    void message(const QString &text) override { qWarning().noquote() << "message:" << text; }
    void warning(const QString &title, const QString &text) override
    {
        qWarning().noquote() << "warning:" << title << text;
    }
    void error(const QString &text) override { qWarning().noquote() << "error:" << text; }
    // No answer, empty text and nullopt are the same results that a cancelled real dialog gives,
    // so callers take their cancel paths.
    bool question(const QString &, const QString &) override { return false; }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    QString inputSecret(const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<FontChoice> font(const FontChoice &) override { return std::nullopt; }
    std::optional<int> color(int) override { return std::nullopt; }
};

SilentDialogs g_silent;
QString g_programTitle;
Dialogs *g_dialogs = &g_silent;

} // namespace

void setProgramTitle(const QString &title)
{
    g_programTitle = title;
}

QString programTitle()
{
    return g_programTitle;
}

Dialogs &dialogs()
{
    return *g_dialogs;
}

void installDialogs(Dialogs *impl)
{
    // Null restores the silent fallback, which main relies on before its QtDialogs is destroyed.
    g_dialogs = impl ? impl : &g_silent;
}

QString ProposedFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can be empty, or name a folder that was never created; both cases
    // fall back to the home folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}
