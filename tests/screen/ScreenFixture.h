#pragma once

#include "ScriptedDialogs.h"
#include "TestData.h"

#include "app/MainWindow.h"
#include "app/Tessaro.h"
#include "screen/ScreenPage.h"
#include "screen/AudienceWindow.h"
#include "store/IniFile.h"

#include <QComboBox>
#include <QTest>
#include <memory>

// The program's windows over a fresh data folder, with scripted dialogs; the
// screen page and the audience window at hand.
struct ScreenFixture
{
    ScriptedDialogs dialogs;
    TestData data;
    std::unique_ptr<Tessaro> app = std::make_unique<Tessaro>();

    // Only the page on show takes input.
    ScreenFixture() { app->mainWindow().ShowPage(6); }

    ScreenPage &page() const { return app->mainWindow().screenPage(); }
    AudienceWindow &view() const { return app->audience(); }

    // As the operator picks an entry of a list.
    static void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    static QString setting(const char *key)
    {
        return ReadIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key));
    }
    static void setSetting(const char *key, const QString &value)
    {
        WriteIniText(Files::Settings, QStringLiteral("SysSet"), QString::fromLatin1(key), value);
    }
};
