#pragma once

#include <QWidget>

class Tessaro;

// The printable report page of a ballot result. Created once at start and kept; closing it only hides it.
class TFrm_Report final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFrm_Report)
public:
    explicit TFrm_Report(Tessaro &app);

private:
    Tessaro &m_app;
};
