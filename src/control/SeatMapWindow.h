#pragma once

#include "control/SeatMapRules.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <array>
#include <memory>

namespace Ini {
class Document;
}

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class PageServices;

// One unit's box on the seat map. It draws its colour and caption and is
// repainted only when one of them changes, so a burst of state reports
// repaints just the units it names. Pressing it selects the unit; moving with
// the button held drags it over the ground.
class UnitPanelBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnitPanelBox)
public:
    UnitPanelBox(int number, QWidget *ground);

    int number() const { return m_number; }
    QColor colour() const { return m_colour; }
    QString caption() const { return m_caption; }
    void setLook(const QColor &colour, const QString &caption);
    // What the box shows of its caption: smaller type for a long name, down
    // to a readable size, then cut with "…"; the whole caption is then a hint.
    QString shownCaption() const { return m_shown; }
    QFont captionFont() const { return m_captionFont; }
    static constexpr int CaptionPointSize = 12;
    static constexpr int SmallestPointSize = 8;
    // The box's own hint (the chairman's unit), shown above a cut caption.
    void setHint(const QString &hint);
    QString hint() const { return m_hint; }
    // Paints since the panel was made: what a burst of reports cost.
    int paintCount() const { return m_paints; }

Q_SIGNALS:
    void dragStarted(int number);
    // Positions in the coordinates of the ground.
    void draggedOver(int number, QPoint groundPos);
    void dropped(int number, QPoint groundPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPoint onGround(const QMouseEvent *event) const;
    void fitCaption();

    int m_number;
    QColor m_colour;
    QString m_caption;
    QString m_shown;
    QFont m_captionFont;
    QString m_hint;
    QPoint m_pressedAt;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_paints = 0;
};

// The seat map of the hall: every unit as a coloured box at a place the
// operator chooses, over an optional picture of the hall, following the
// host's reports of who speaks, asks to speak or is next. Modal while open.
class SeatMapWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeatMapWindow)
public:
    explicit SeatMapWindow(PageServices &services);

    static inline const QString PhaseLineCheck = QStringLiteral("MeetPlaceLineChk");
    static inline const QString PhaseReports = QStringLiteral("AutoMeetPlace");

    // The unit states and the colours that show them.
    static const QColor Speaking;
    static const QColor Idle;
    static const QColor Applies;
    static const QColor Next;
    static const QColor Offline;

    // Opened from the control page's button: the button stays disabled and
    // the busy cursor shown until the map is closed again.
    void ShowModalFrom(QPushButton *opener);

    // The one way a panel is drawn.
    void PaintUnit(int unit, const QColor &colour);
    // Every received chunk while the map is shown.
    void MeetingPlaceReply(int length);
    void onInitTick();

    void openSelectedUnit();
    void closeSelectedUnit();
    void closeAllUnits();
    void CheckBox_NameEnbMouseDown();
    void seatPictureToggled();

    // Panel of a unit number (a byte): 1..250 their own, else CL_255.
    UnitPanelBox *UnitPanel(quint8 unit) const;

    int MapUnitCount = 0;
    QList<quint8> OfflineList;
    SeatMap::ChairSpeakList ChairSpeakList;
    QString MapPhase;
    bool MapInitDone = false;
    int InitTicks = 0;

    QFrame *Panel_Ground = nullptr;
    QLabel *Image_SetSeat = nullptr;
    QLabel *Label_InitBar = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label_Status = nullptr;
    QLabel *Label_Spking = nullptr;
    QLabel *Label_NoDo = nullptr;
    QLabel *Label_Want = nullptr;
    QLabel *Label_Next = nullptr;
    QLabel *Label_NotLine = nullptr;
    QPushButton *Bitn_CloseAllCell = nullptr;
    QPushButton *Bitn_CloseCell = nullptr;
    QPushButton *Bitn_OpenCell = nullptr;
    QLineEdit *Edit_Num = nullptr;
    QCheckBox *CheckBox_UseSeat = nullptr;
    QCheckBox *CheckBox_NameEnb = nullptr;
    QPushButton *Bitn_Exit = nullptr;
    QTimer *Timer_Init = nullptr;

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepareForShow();
    bool FormCloseQuery();
    void selectUnit(int number);
    void movePanel(int number, QPoint groundPos, bool drop);
    // Units the map paints and addresses: up to the last with a panel.
    int shownUnits() const;
    // The typed unit when it is a unit of the map; else the error is shown.
    bool typedUnit(int *unit);
    // Open or close the typed unit unless it is off line.
    void switchTypedUnit(quint8 command, const QColor &colour, const QString &statusText);
    // What placing and naming panels reads, read once per reply.
    struct PanelFiles {
        std::shared_ptr<const Ini::Document> settings;
        std::shared_ptr<const Ini::Document> names; // null: names off
        QString section;
    };
    static PanelFiles panelFiles();
    void PaintUnit(int unit, const QColor &colour, const PanelFiles &files);
    void paintAllIdle(const PanelFiles &files);
    void paintOffline(const PanelFiles &files);
    void paintAllIdle();
    // The units found off line that the map has.
    void paintOffline();
    void closeAll();
    bool loadPicture();
    void placePicture(int top, int height);
    void fillPictureOverGround();
    void setStatus(const QString &text);

    PageServices &m_services;
    std::array<UnitPanelBox *, SeatMap::SparePanel + 1> m_panels{};
    quint64 m_lineCheckOp = 0;
};
