/*
 * Constructs a parentless top-level window that keeps the app reference, with object name and a
 * 640 by 480 starting size.
 */
#include "control/TFrm_advance.h"

TFrm_advance::TFrm_advance(Tessaro &app)
    : QWidget(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("Frm_advance"));
    resize(640, 480);
}
