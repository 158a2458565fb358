#pragma once

#include "app/ShownOnce.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;
class Tessaro;

// The start-up splash: a picture and a progress bar for about five seconds,
// or until the picture is clicked; then the main window.
class SplashWindow final : public ShownOnce<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashWindow)
public:
    explicit SplashWindow(Tessaro &app);

    void ShowModal();
    void prepareForShow();
    void onSplashTick();
    void closeSplash();

    int Counter = 0;
    QLabel *Image = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QTimer *Timer = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void releasePictures() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    Tessaro &m_app;
};
