#pragma once

#include <QWidget>

class QSlider;
class QTextEdit;
class TFormVote;

// The secondary-screen page: its preview box and font slider; styles,
// banners and slides plug in here.
class ScreenPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenPage)
public:
    explicit ScreenPage(TFormVote &form);

    // The stored style onto the audience window and the preview box.
    void ApplyStoredScreenStyle();

    QTextEdit *RichEdit_ToViewFrm = nullptr;
    QSlider *TrackBar_SetViewFont = nullptr;

private:
    TFormVote &m_form;
};
