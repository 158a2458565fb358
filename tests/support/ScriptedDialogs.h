#pragma once

#include "base/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// The test double of the dialog interface: records every box shown and answers
// from queues. An empty question queue answers Yes; an empty input queue
// answers the empty text (as a cancelled box does).
class ScriptedDialogs final : public Dialogs
{
public:
    struct Shown
    {
        QString kind; // "message", "warning", "error", "question", "input", "open", "save", "font", "color"
        QString title;
        QString text;
        bool masked = false; // an input box that hides what is typed
    };

    ScriptedDialogs();  // installs itself
    ~ScriptedDialogs() override; // uninstalls itself

    void message(const QString &text) override;
    void warning(const QString &title, const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &title, const QString &text) override;
    QString input(const QString &title, const QString &prompt, const QString &initial) override;
    // Recorded as "input" too and answered from the same queue.
    QString inputSecret(const QString &title, const QString &prompt) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &proposed, const QString &filter) override;
    std::optional<FontChoice> font(const FontChoice &initial) override;
    std::optional<int> color(int initial) override;

    QList<Shown> shown;
    QQueue<bool> answers;
    QQueue<QString> inputs;
    QQueue<QString> files;
    QQueue<std::optional<FontChoice>> fonts;
    QQueue<std::optional<int>> colors;

    // Texts of every box of one kind, in order.
    QStringList texts(const QString &kind) const;
    int count(const QString &kind) const;
    void clear() { shown.clear(); }
};
