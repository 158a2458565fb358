#pragma once

#include "base/Dialogs.h"

// The program's dialogs: Qt's message boxes, input and file, font and colour
// dialogs, parented to the active window.
class QtDialogs final : public Dialogs
{
public:
    void message(const QString &text) override;
    void warning(const QString &title, const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &title, const QString &text) override;
    QString input(const QString &title, const QString &prompt, const QString &initial) override;
    QString inputSecret(const QString &title, const QString &prompt) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &proposed, const QString &filter) override;
    std::optional<FontChoice> font(const FontChoice &initial) override;
    std::optional<int> color(int initial) override;
};
