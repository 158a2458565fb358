/*
 * Creates the report page as a parentless top-level window, 640 by 480.
 */
#include "proceedings/TFrm_Report.h"

TFrm_Report::TFrm_Report(Tessaro &app)
    : QWidget(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("Frm_Report"));
    resize(640, 480);
}
