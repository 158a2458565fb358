#pragma once

#include <QWidget>

class Tessaro;

// The seat map of the hall. Created once at start and kept; closing it only hides it.
class TFrm_MeetingPlace final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFrm_MeetingPlace)
public:
    explicit TFrm_MeetingPlace(Tessaro &app);

private:
    Tessaro &m_app;
};
