#include "app/QtDialogs.h"
#include "app/SingleInstance.h"
#include "app/TessaroApplication.h"
#include "base/DataRoot.h"

int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessaro"));
    QApplication::setOrganizationName(QStringLiteral("tessaro"));
    QtDialogs qtDialogs;
    installDialogs(&qtDialogs);
    DataRoot::init(QApplication::applicationDirPath());
    const int code = RunTessaro(SingleInstance::defaultLockPath());
    installDialogs(nullptr);
    return code;
}
