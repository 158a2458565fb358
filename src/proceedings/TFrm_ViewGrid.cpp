/*
 * Creates the per-unit window as a parentless top-level widget, 640 by 480.
 */
#include "proceedings/TFrm_ViewGrid.h"

TFrm_ViewGrid::TFrm_ViewGrid(Tessaro &app)
    : QWidget(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("Frm_ViewGrid"));
    resize(640, 480);
}

void TFrm_ViewGrid::ShowVoteDetail(int n)
{
    Q_UNUSED(n);
}
