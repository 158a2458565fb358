/*
 * Builds an empty parentless 640×480 window holding the given application reference.
 */
#include "delegates/TFrm_CellList.h"

TFrm_CellList::TFrm_CellList(Tessaro &app)
    : QWidget(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("Frm_CellList"));
    resize(640, 480);
}
