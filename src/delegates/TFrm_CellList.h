#pragma once

#include <QWidget>

class Tessaro;

// The delegate and candidate name lists. Created once at start and kept; closing it only hides it.
class TFrm_CellList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFrm_CellList)
public:
    explicit TFrm_CellList(Tessaro &app);

private:
    Tessaro &m_app;
};
