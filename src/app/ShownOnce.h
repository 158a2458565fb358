#pragma once

#include <QHideEvent>
#include <QTimer>

// A window shown once a start (login, port dialog, splash): when it is hidden
// its window buffer goes, with whatever picture it lets go of, until the next
// show makes them again.
template <class Base>
class ShownOnce : public Base
{
public:
    using Base::Base;

protected:
    // Drops what the next show loads again (a decoded logo).
    virtual void releasePictures() {}

    void hideEvent(QHideEvent *event) override
    {
        Base::hideEvent(event);
        if (event->spontaneous())
            return;
        releasePictures();
        // After the hide has been handled: destroying the native window inside
        // its own hide is not allowed.
        QTimer::singleShot(0, this, [this] {
            if (!this->isVisible())
                this->destroy();
        });
    }
};
