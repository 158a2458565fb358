/*
 * Implements the scripted dialog double: each dialog call first appends a Shown record of its
 * kind, title and text, then answers from the matching queue, or with a fixed fallback when that
 * queue is empty. Construction passes the object to installDialogs, and destruction passes
 * nullptr.
 */
#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    installDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    installDialogs(nullptr);
}

void ScriptedDialogs::message(const QString &text)
{
    shown.append({QStringLiteral("message"), QString(), text});
}

void ScriptedDialogs::warning(const QString &title, const QString &text)
{
    shown.append({QStringLiteral("warning"), title, text});
}

void ScriptedDialogs::error(const QString &text)
{
    shown.append({QStringLiteral("error"), QString(), text});
}

bool ScriptedDialogs::question(const QString &title, const QString &text)
{
    shown.append({QStringLiteral("question"), title, text});
    return answers.isEmpty() ? true : answers.dequeue();
}

QString ScriptedDialogs::input(const QString &title, const QString &prompt, const QString &)
{
    shown.append({QStringLiteral("input"), title, prompt});
    return inputs.isEmpty() ? QString() : inputs.dequeue();
}

QString ScriptedDialogs::inputSecret(const QString &title, const QString &prompt)
{
    // The fourth field marks the record as masked; it is the only thing that tells it apart from a
    // plain input record.
    shown.append({QStringLiteral("input"), title, prompt, true});
    return inputs.isEmpty() ? QString() : inputs.dequeue();
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &, const QString &filter)
{
    // An open dialog records its filter as the text; the folder is not recorded.
    shown.append({QStringLiteral("open"), title, filter});
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &proposed, const QString &)
{
    // Here the proposed name is the recorded text, and the filter goes unrecorded.
    shown.append({QStringLiteral("save"), title, proposed});
    return files.isEmpty() ? QString() : files.dequeue();
}

std::optional<FontChoice> ScriptedDialogs::font(const FontChoice &)
{
    shown.append({QStringLiteral("font"), QString(), QString()});
    return fonts.isEmpty() ? std::nullopt : fonts.dequeue();
}

std::optional<int> ScriptedDialogs::color(int)
{
    shown.append({QStringLiteral("color"), QString(), QString()});
    return colors.isEmpty() ? std::nullopt : colors.dequeue();
}

QStringList ScriptedDialogs::texts(const QString &kind) const
{
    QStringList out;
    for (const Shown &s : shown)
        if (s.kind == kind)
            out.append(s.text);
    return out;
}

int ScriptedDialogs::count(const QString &kind) const
{
    // Counts by rebuilding the list of texts, so each call walks every record.
    return int(texts(kind).size());
}
