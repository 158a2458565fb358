#pragma once

#include <QString>
#include <optional>

// Every message box, question, input box and file, font or colour dialog of
// the program goes through this interface. The program installs Qt's dialogs;
// tests install a scripted double that records what was shown and answers
// from a queue, so no test ever waits on a real modal dialog.
struct FontChoice
{
    QString family;
    int pointSize = 0;
    bool bold = false;
    bool italic = false;
    int color = 0; // B*65536 + G*256 + R
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A plain message with the program's title (ShowMessage).
    virtual void message(const QString &text) = 0;
    // A warning box with its own title.
    virtual void warning(const QString &title, const QString &text) = 0;
    // The standard error box for an error that ended a handler.
    virtual void error(const QString &text) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(const QString &title, const QString &text) = 0;
    // Input box; a cancelled box gives the empty text.
    virtual QString input(const QString &title, const QString &prompt, const QString &initial) = 0;
    // Input box whose text is masked as it is typed (passwords).
    virtual QString inputSecret(const QString &title, const QString &prompt) = 0;
    // File dialogs; the empty text when cancelled.
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &proposed, const QString &filter) = 0;
    virtual std::optional<FontChoice> font(const FontChoice &initial) = 0;
    // Colours in the stored form B*65536 + G*256 + R.
    virtual std::optional<int> color(int initial) = 0;
};

// The program's title, shown on plain messages.
void setProgramTitle(const QString &title);
QString programTitle();

// The installed implementation; never null once the program or a test has
// installed one. Ownership stays with the caller.
Dialogs &dialogs();
void installDialogs(Dialogs *impl);

// The folder a save dialog proposes: the user's documents folder when it
// exists, else the home folder. A folder that is not there is refused as
// "not writable" by the dialog.
QString ProposedFolder();
