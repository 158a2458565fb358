#pragma once

#include <QWidget>

class QLabel;
class MainWindow;

// The About page: a picture, the version in its top-left corner on hover, and
// the host's version report on a double click.
class AboutPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutPage)
public:
    explicit AboutPage(MainWindow &form);

    void Image_AboutMouseMove(const QPoint &pos);
    void queryHostVersion();

    QLabel *Image_About = nullptr;
    QLabel *LabVer = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow &m_form;
};
