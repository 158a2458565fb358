#pragma once

#include <QMainWindow>

class QAction;
class QTabWidget;
class QTimer;
class QWidget;
class Tessaro;
struct SharedState;
class LineCheckPage;
class SignInPage;
class FilePage;
class VotePage;
class SystemSetPage;
class CameraPage;
class ScreenPage;
class AboutPage;
class AutoRefresh;

// The operator's main window: eight pages switched only through the menu (the
// tab headers lie under a strip and cannot be clicked), the clock, the close
// query with its settings save and unit reset.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)
public:
    static constexpr int FaceColor = 15198183; // B*65536+G*256+R: 231,231,231

    explicit MainWindow(Tessaro &app);
    ~MainWindow() override;

    SharedState &state();
    Tessaro &app() { return m_app; }

    // Shown once, after the splash: the whole screen, as the console is laid out for it.
    void ShowMainWindow();

    // Enables or disables the eight menu entries together.
    void SetMenuEnabled(bool on);
    // Makes the page with this index (0 line check … 7 about) the active page.
    void ShowPage(int index);
    QTabWidget *pageControl() const { return m_pageControl; }

    LineCheckPage &lineCheckPage() const { return *m_lineCheck; }
    SignInPage &signInPage() const { return *m_signIn; }
    FilePage &filePage() const { return *m_file; }
    VotePage &votePage() const { return *m_votePage; }
    SystemSetPage &systemSetPage() const { return *m_systemSet; }
    CameraPage &cameraPage() const { return *m_camera; }
    ScreenPage &screenPage() const { return *m_screen; }
    AboutPage &aboutPage() const { return *m_about; }
    // The shared refresh of real-time sign-in and refreshed ballots (Timer_AutoSignIn).
    AutoRefresh &autoRefresh() const { return *m_autoRefresh; }

    // The clock on the ballot page; the pages own their own timers.
    QTimer *Timer_NowTime = nullptr;

    // Asks to close the main window (close box, the exit buttons, Alt+X).
    void RequestClose();
    // True once the operator confirmed the close and the program is ending.
    bool closing() const { return m_closing; }

Q_SIGNALS:
    // The operator confirmed the end of the program.
    void programEnding();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void prepareForShow();
    bool FormCloseQuery();
    void onPageChanged();
    void onClockTick();
    void layFaceStrip(int height);
    void enableOnlyActivePage();
    // What one page asks of another.
    void connectPages();

    Tessaro &m_app;
    QTabWidget *m_pageControl = nullptr;
    QWidget *m_panelFace = nullptr;
    QList<QAction *> m_menu;
    LineCheckPage *m_lineCheck = nullptr;
    SignInPage *m_signIn = nullptr;
    FilePage *m_file = nullptr;
    VotePage *m_votePage = nullptr;
    SystemSetPage *m_systemSet = nullptr;
    CameraPage *m_camera = nullptr;
    ScreenPage *m_screen = nullptr;
    AboutPage *m_about = nullptr;
    AutoRefresh *m_autoRefresh = nullptr;
    bool m_closing = false;
};
