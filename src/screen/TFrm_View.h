#pragma once

#include <QWidget>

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
    QTextEdit *RichEdit_View = nullptr;

Q_SIGNALS:
    void alignmentChanged(Qt::Alignment alignment);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Tessaro &m_app;
};
