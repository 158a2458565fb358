/*
 * Shows the logo and a progress bar that advances on each tick of Timer. On the tick after the bar
 * reaches 100, or on a click on the picture, the window closes and closeEvent hands over to the
 * main window. Each show the program requests reloads the logo and restarts the count, and
 * releasePictures drops the decoded picture when the window hides.
 */
#include "app/SplashWindow.h"

#include "app/MainWindow.h"
#include "app/Tessaro.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "store/IniFile.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

SplashWindow::SplashWindow(Tessaro &app)
    : ShownOnce(nullptr), m_app(app)
{
    setObjectName(QStringLiteral("FormWelcom"));
    setWindowModality(Qt::ApplicationModal);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setScaledContents(true);
    // The filter lets a mouse release on the picture end the splash early.
    Image->installEventFilter(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(Timing::interval(50));
    connect(Timer, &QTimer::timeout, this, &SplashWindow::onSplashTick);
}

void SplashWindow::ShowModal()
{
    // Without a window manager "maximised" means nothing: take the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    raise();
    activateWindow();
}

void SplashWindow::layOut()
{
    // For example, in a 1024 by 768 window the picture spans rows 17 to 740 and the bar rows 740
    // to 757, both 1014 pixels wide.
    Image->setGeometry(0, 17, width() - 10, height() - 45);
    ProgressBar->setGeometry(0, height() - 28, width() - 10, 17);
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        prepareForShow();
}

void SplashWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void SplashWindow::prepareForShow()
{
    layOut();
    const QString logo = DataRoot::path(QStringLiteral("Logo.jpg"));
    QPixmap pixmap;
    // A missing or undecodable logo leaves the label empty and only warns; the count still runs.
    if (QFileInfo::exists(logo) && pixmap.load(logo))
        Image->setPixmap(pixmap);
    else
        dialogs().warning(QStringLiteral(" 加裁文件出错!"),
                          QStringLiteral("\n 请确认有是否有名为Logo.jpg的启动文件存在!  "));
    Counter = 0;
    Timer->start();
    setWindowTitle(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("FormWelCome")));
    setWindowIcon(QIcon(DataRoot::path(QStringLiteral("SysIco.ico"))));
}

void SplashWindow::onSplashTick()
{
    ++Counter;
    // Counter reaches 101 before the close, so the bar stays full for one tick: tick 100 sets it
    // to 100, and tick 101 stops the timer.
    ProgressBar->setValue(qMin(Counter, 100));
    if (Counter > 100) {
        Timer->stop();
        ProgressBar->setValue(0);
        close();
    }
}

void SplashWindow::closeSplash()
{
    Timer->stop();
    ProgressBar->setValue(0);
    close();
}

bool SplashWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image && event->type() == QEvent::MouseButtonRelease)
        closeSplash();
    // The release still reaches the label, because the filter does not swallow it.
    return QWidget::eventFilter(watched, event);
}

void SplashWindow::releasePictures()
{
    // The picture is megabytes once decoded; the next show loads it again.
    Image->clear();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    // Every way of closing ends here, whether the timer, a click or the close box, so each one
    // leads to ShowMainWindow.
    event->accept();
    Counter = 0;
    Timer->stop();
    ProgressBar->setValue(0);
    m_app.mainWindow().ShowMainWindow();
}
