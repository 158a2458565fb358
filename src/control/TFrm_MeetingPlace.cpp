/*
 * Constructs a parentless top-level window that keeps the app reference, with object name and a
 * 640 by 480 starting size.
 */
#include "control/TFrm_MeetingPlace.h"

TFrm_MeetingPlace::TFrm_MeetingPlace(Tessaro &app)
    : QWidget(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("Frm_MeetingPlace"));
    resize(640, 480);
}
