#pragma once

#include <QStringList>

class MainWindow;

// Replaces the main window's captions and list entries with the texts of the
// language file, in one fixed order, and restores the three choices that must
// follow the rebuilt lists. Called each time the main window is shown.
void ApplyLanguage(MainWindow &form);

// Targets of the caption table that the windows do not have (for tests).
QStringList MissingLanguageTargets(MainWindow &form);
