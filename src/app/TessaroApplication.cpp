/*
 * Runs every event handler inside a guard, so that an exception leaving a handler is shown in the
 * error box and the event loop goes on. It also runs the start sequence: translator,
 * single-instance lock, program title, the Tessaro object and the event loop. RunTessaro uses qApp
 * and QApplication::exec(), so it must be called once the application object exists.
 */
#include "app/TessaroApplication.h"

#include "app/SingleInstance.h"
#include "app/Tessaro.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "store/IniFile.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

TessaroApplication::TessaroApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

// Returning false after an exception reports the event as not handled and lets delivery continue
// with the next event.
bool TessaroApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ConversionError &e) {
        dialogs().error(e.message());
    } catch (const std::exception &e) {
        dialogs().error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

int RunTessaro(const QString &lockPath)
{
    // The toolkit's own words (Yes, No, Cancel) in the operator's language,
    // already on the box that refuses a second program.
    if (ReadLangText(QStringLiteral("Public"), QStringLiteral("Language")) == QLatin1String("1")) {
        // Parented to qApp, so a loaded translator lives until the application object goes away;
        // one that fails to load is deleted at once.
        auto *translator = new QTranslator(qApp);
        if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    // 1. One program at a time; the lock is held until the process ends.
    SingleInstance instance(lockPath);
    // A refused second run ends with 0, not an error code, after the warning box.
    if (!instance.acquired()) {
        dialogs().warning(
            QStringLiteral(" 系统提示!"),
            QStringLiteral("\n程序已经运行,本系统只能同时运行一套当的前设备,请关闭所有程序再试!  "));
        return 0;
    }
    try {
        // 2.
        setProgramTitle(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("AppTitle")));
        // 3.
        Tessaro program;
        // 4.
        program.start();
        // The Tessaro object lives in this scope until exec() returns. An exception thrown while
        // it is built or while start() runs reaches the catch below and ends the run with 1.
        return QApplication::exec();
    } catch (const std::exception &e) {
        // 5.
        dialogs().error(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
