/*
 * Shows a picture that fills the page, with a small version label over its top-left corner that
 * appears only while the mouse is within that corner, and asks the host for its version on a
 * double click. The page filters the picture label's events itself instead of subclassing it. Each
 * time the program shows the page, the label's text is copied from the line-check page's version
 * label and the picture is reloaded; a failed load raises a warning box.
 */
#include "app/AboutPage.h"

#include "app/MainWindow.h"
#include "app/Tessaro.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "proceedings/LineCheckPage.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// How long, in milliseconds, the version request may wait for the host.
constexpr int VersionTimeoutMs = 2000;
}

AboutPage::AboutPage(MainWindow &form)
    : QWidget(&form), m_form(form)
{
    Image_About = new QLabel(this);
    Image_About->setObjectName(QStringLiteral("Image_About"));
    Image_About->setScaledContents(true);
    Image_About->setMouseTracking(true);
    Image_About->setMinimumSize(200, 150);
    // Mouse tracking delivers moves with no button held, and the filter routes them to this page.
    Image_About->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image_About);
    LabVer = new QLabel(Image_About);
    LabVer->setObjectName(QStringLiteral("LabVer"));
    LabVer->move(8, 8);
    // The label lets mouse events through, so moving over it still reaches the picture and does
    // not trigger Leave on it.
    LabVer->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabVer->setVisible(false);
}

void AboutPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring the window, and
    // repeat no reload.
    if (event->spontaneous())
        return;
    LabVer->setText(m_form.lineCheckPage().Label_Ver->text());
    LabVer->adjustSize();
    const QString picture = DataRoot::path(QStringLiteral("About.bmp"));
    QPixmap pixmap;
    if (QFileInfo::exists(picture) && pixmap.load(picture))
        Image_About->setPixmap(pixmap);
    else
        dialogs().warning(QStringLiteral(" 加裁文件出错!"),
                          QStringLiteral("\n 请确认有是否有名为About.bmp的图片文件存在!  "));
}

bool AboutPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image_About) {
        if (event->type() == QEvent::MouseMove)
            Image_AboutMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonDblClick)
            queryHostVersion();
        else if (event->type() == QEvent::Leave)
            LabVer->setVisible(false);
    }
    return QWidget::eventFilter(watched, event);
}

void AboutPage::Image_AboutMouseMove(const QPoint &pos)
{
    // The corner is 100 by 100 pixels: a move to (50, 20) shows the label, (120, 20) hides it.
    LabVer->setVisible(pos.x() < 100 && pos.y() < 100);
}

void AboutPage::queryHostVersion()
{
    HostLink &link = m_form.app().link();
    LinkRequest version;
    version.tag = Tag::GetMcuVer;
    version.frames = {Cmd::VersionQuery};
    version.timeoutMs = VersionTimeoutMs;
    // The request is only queued on the link here; its reply is handled wherever the GetMcuVer tag
    // is processed.
    link.Request(std::move(version));
}
