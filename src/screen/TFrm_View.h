#pragma once

#include <QWidget>

class QLabel;
class QTextEdit;
class Tessaro;

// The audience window on the projector. It holds no logic: the pages write its
// layers and call its layout operations.
class TFrm_View final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFrm_View)
public:
    explicit TFrm_View(Tessaro &app);

    // 1 left, 2 centre, 3 right; the text layer and the screen page's preview.
    void SetViewAlignment(int alignment);
    void SetViewFontSize(int size);

    bool ViewOpen = false;
    // Layers from bottom to top; each fills the client area.
    QLabel *Image = nullptr;
    QTextEdit *RichEdit_View = nullptr;
    // The slide layer: covers everything while visible.
    QWidget *OleContainer = nullptr;

Q_SIGNALS:
    void alignmentChanged(Qt::Alignment alignment);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layLayers();

    Tessaro &m_app;
};
