/*
 * Builds the result window as a parentless top-level widget, sized 800 by 600, holding only the
 * chart-switch button.
 */
#include "proceedings/TFormResultView.h"

#include <QPushButton>
#include <QVBoxLayout>

TFormResultView::TFormResultView(Tessaro &app)
    : QWidget(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("FormResultView"));
    resize(800, 600);
    Btn_ChartSele = new QPushButton(this);
    Btn_ChartSele->setObjectName(QStringLiteral("Btn_ChartSele"));
    auto *layout = new QVBoxLayout(this);
    // The stretch takes the free height, pushing the button to the bottom.
    layout->addStretch();
    layout->addWidget(Btn_ChartSele, 0, Qt::AlignRight);
}
