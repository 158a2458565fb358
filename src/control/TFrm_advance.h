#pragma once

#include <QWidget>

class Tessaro;

// Hub branch setup. Created once at start and kept; closing it only hides it.
class TFrm_advance final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFrm_advance)
public:
    explicit TFrm_advance(Tessaro &app);

private:
    Tessaro &m_app;
};
