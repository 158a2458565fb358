/*
 * Shows one box per unit on a grey ground, coloured by the state the host reports, with buttons to
 * open or close a typed unit and to close all. Each non-spontaneous show runs prepareForShow,
 * which loads texts and settings, routes unasked link chunks to the map and starts the init timer.
 * The timer grows a bar, sends a line check on its second tick and, once the bar spans the ground,
 * paints the off-line units, switches reports on and moves to the report phase. MeetingPlaceReply
 * reads each chunk according to that phase. Closing asks first, then cancels the check, stops the
 * routing and switches reports off.
 */
#include "control/SeatMapWindow.h"

#include "widgets/Controls.h"
#include "widgets/Cursor.h"
#include "services/PageServices.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "delegates/NameList.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "store/IniDocument.h"
#include "store/IniFile.h"
#include "store/SettingRanges.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

using SeatMap::PanelUnits;
using SeatMap::SparePanel;

// State colours for panels and legends. Offline is also compared by value to pick light text on
// black.
const QColor SeatMapWindow::Speaking{0, 255, 0};
const QColor SeatMapWindow::Idle{192, 220, 192};
const QColor SeatMapWindow::Applies{0, 255, 255};
const QColor SeatMapWindow::Next{255, 255, 0};
const QColor SeatMapWindow::Offline{0, 0, 0};

namespace {
const QString kSection = QStringLiteral("FrmMeet");
const QString kSysSet = QStringLiteral("SysSet");
// Section of the settings file that holds stored places as keys "<n>X" and "<n>Y".
const QString kCellPlace = QStringLiteral("CellPlace");
constexpr int InitTickMs = 10;
// The bar grows 4 px per tick, so the line check lasts about ground width / 4 ticks. On an 800 px
// ground that is 200 ticks.
constexpr int BarStep = 4;
// Painted panels are 80 wide. DesignWidth only sizes a panel before its first PaintUnit.
constexpr int PanelWidth = 80;
constexpr int PanelHeight = 25;
constexpr int DesignWidth = 49;
constexpr int BottomHeight = 88;

QString lang(const char *key)
{
    return ReadLangText(kSection, QString::fromLatin1(key));
}

// True for either of the two spellings the WorkMode setting may hold. Only this mode shows the
// Applies and Next legends.
bool requestMode(const QString &workMode)
{
    return workMode == QStringLiteral("申请模式") || workMode == QLatin1String("REQUEST");
}

void setColour(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
    // Without auto-fill a plain widget does not paint its Window colour.
    if (role == QPalette::Window)
        w->setAutoFillBackground(true);
}

QLabel *legend(const char *name, const char *caption, const QColor &colour, QWidget *parent)
{
    QLabel *l = label(name, caption, parent);
    setColour(l, QPalette::Window, colour);
    // White text only on the black off-line legend.
    setColour(l, QPalette::WindowText, colour == SeatMapWindow::Offline ? Qt::white : Qt::black);
    l->setMinimumWidth(72);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

// ---- UnitPanelBox -----------------------------------------------------------

UnitPanelBox::UnitPanelBox(int number, QWidget *ground)
    : QWidget(ground), m_number(number), m_colour(SeatMapWindow::Idle), m_caption(QString::number(number))
{
    setObjectName(QStringLiteral("CL_%1").arg(number));
    // Starts at its design place and hidden; PaintUnit gives it its real place and shows it.
    setGeometry(QRect(SeatMap::DesignPosition(number), QSize(DesignWidth, PanelHeight)));
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f = font();
    f.setPointSize(CaptionPointSize);
    setFont(f);
    // Only the chairman unit 1 gets a hint here. prepareForShow may replace it from the language
    // file.
    if (number == 1)
        setHint(QStringLiteral("主席单元"));
    fitCaption();
    hide();
}

void UnitPanelBox::setLook(const QColor &colour, const QString &caption)
{
    // An unchanged look skips the repaint. The font is refitted only when the caption changed,
    // because its fit depends on caption and width alone.
    if (colour == m_colour && caption == m_caption)
        return;
    m_colour = colour;
    const bool newCaption = caption != m_caption;
    m_caption = caption;
    if (newCaption)
        fitCaption();
    update();
}

void UnitPanelBox::setHint(const QString &hint)
{
    m_hint = hint;
    fitCaption();
}

// Shrinks the point size one step at a time while the caption is wider than the width less 4 px,
// stopping at SmallestPointSize, then elides what still does not fit. The tooltip carries the hint
// and, only when the caption was shrunk or cut, the full caption.
void UnitPanelBox::fitCaption()
{
    const int room = width() - 4;
    QFont f = font();
    int size = CaptionPointSize;
    f.setPointSize(size);
    while (size > SmallestPointSize && QFontMetrics(f).horizontalAdvance(m_caption) > room)
        f.setPointSize(--size);
    m_captionFont = f;
    m_shown = QFontMetrics(f).elidedText(m_caption, Qt::ElideRight, room);
    QStringList tip;
    if (!m_hint.isEmpty())
        tip.append(m_hint);
    if (size < CaptionPointSize || m_shown != m_caption)
        tip.append(m_caption);
    setToolTip(tip.join(QLatin1Char('\n')));
}

void UnitPanelBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width changes the room, as when PaintUnit widens a panel from 49 to 80 px.
    fitCaption();
}

void UnitPanelBox::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter p(this);
    // A fill with a light top and left edge and a dark bottom and right edge draws a raised box.
    p.fillRect(rect(), m_colour);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    // Blue, lightened on black so an off-line unit's number stays readable.
    p.setPen(m_colour == SeatMapWindow::Offline ? QColor(110, 150, 255) : QColor(Qt::blue));
    p.setFont(m_captionFont);
    p.drawText(rect(), Qt::AlignCenter, m_shown);
}

QPoint UnitPanelBox::onGround(const QMouseEvent *event) const
{
    // Panels are children of the ground, so this gives the point in ground coordinates that
    // movePanel checks and stores.
    return mapToParent(event->position().toPoint());
}

void UnitPanelBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Each left press restarts the drag state and remembers where the press happened.
    m_pressed = true;
    m_dragging = false;
    m_pressedAt = event->position().toPoint();
    // A drag starts with the press, and its start selects the unit.
    Q_EMIT dragStarted(m_number);
}

void UnitPanelBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // A hand that shakes while clicking does not move the unit.
    if (!m_dragging
        && (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Once past the threshold, every further move is reported, however small.
    m_dragging = true;
    Q_EMIT draggedOver(m_number, onGround(event));
}

void UnitPanelBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // A plain click emits no drop: it only selected the unit through dragStarted.
    if (m_dragging)
        Q_EMIT dropped(m_number, onGround(event));
    m_dragging = false;
}

// ---- SeatMapWindow ------------------------------------------------------

SeatMapWindow::SeatMapWindow(PageServices &services)
    : QWidget(nullptr), m_services(services)
{
    setObjectName(QStringLiteral("Frm_MeetingPlace"));
    setWindowTitle(QStringLiteral("数字会议系统"));
    // Blocks the rest of the application while the map is shown.
    setWindowModality(Qt::ApplicationModal);
    resize(798, 680);

    Panel_Ground = named(new QFrame(this), "Panel_Ground");
    Panel_Ground->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setColour(Panel_Ground, QPalette::Window, QColor(128, 128, 128));
    Image_SetSeat = named(new QLabel(Panel_Ground), "Image_SetSeat");
    Image_SetSeat->setScaledContents(true);
    Image_SetSeat->hide();
    // Only indexes 1..250 and 255 receive a panel here. The connect loop below skips null entries.
    for (int n = 1; n <= PanelUnits; ++n)
        m_panels[std::size_t(n)] = new UnitPanelBox(n, Panel_Ground);
    m_panels[SparePanel] = new UnitPanelBox(SparePanel, Panel_Ground);
    Label_InitBar = label("Label_InitBar", "  系统检测中....", Panel_Ground);
    setColour(Label_InitBar, QPalette::Window, QColor(255, 0, 255));
    // The bar starts 2 px wide and is widened by onInitTick.
    Label_InitBar->setGeometry(0, 0, 2, 18);
    Label_InitBar->hide();

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFixedHeight(BottomHeight);
    setColour(Panel1, QPalette::Window, QColor(160, 160, 164));
    Label_Status = label("Label_Status", " 状态:  正常", Panel1);
    Label_Spking = legend("Label_Spking", "发言状态", Speaking, Panel1);
    Label_NoDo = legend("Label_NoDo", "   无动作", Idle, Panel1);
    Label_Want = legend("Label_Want", "申请状态", Applies, Panel1);
    Label_Next = legend("Label_Next", "  下一位", Next, Panel1);
    Label_NotLine = legend("Label_NotLine", "   不在线", Offline, Panel1);
    Bitn_CloseAllCell = button("Bitn_CloseAllCell", "结束所有", Panel1);
    Bitn_CloseAllCell->setToolTip(QStringLiteral("点击将关闭所有正在发言的单元 "));
    Bitn_CloseCell = button("Bitn_CloseCell", "结束发言", Panel1);
    Bitn_CloseCell->setToolTip(QStringLiteral("点击将关闭当前一个单元 "));
    Bitn_OpenCell = button("Bitn_OpenCell", "指定发言", Panel1);
    Bitn_OpenCell->setToolTip(QStringLiteral("点击将开启当前一个在线单元 "));
    Edit_Num = named(new QLineEdit(QStringLiteral("1"), Panel1), "Edit_Num");
    Edit_Num->setMaxLength(3);
    Edit_Num->setFixedWidth(48);
    Edit_Num->setToolTip(QStringLiteral("只能输入1-250 的在线单元号."));
    CheckBox_UseSeat = checkBox("CheckBox_UseSeat", "启用会场图", Panel1);
    CheckBox_UseSeat->setToolTip(QStringLiteral("选用时将会在单元号的位置显示代表姓名"));
    CheckBox_NameEnb = checkBox("CheckBox_NameEnb", "显示姓名", Panel1);
    CheckBox_NameEnb->setToolTip(QStringLiteral("选用时将会在单元号的位置显示代表姓名"));
    // The box changes only through its question.
    CheckBox_NameEnb->setFocusPolicy(Qt::NoFocus);
    // The filter sends a press to CheckBox_NameEnbMouseDown and swallows releases and double
    // clicks, so Qt never toggles the box by itself.
    CheckBox_NameEnb->installEventFilter(this);
    Bitn_Exit = button("Bitn_Exit", "退出", Panel1);

    auto *legends = new QHBoxLayout;
    for (QLabel *l : {Label_Spking, Label_NoDo, Label_Want, Label_Next, Label_NotLine})
        legends->addWidget(l);
    legends->addStretch();
    auto *actions = new QHBoxLayout;
    actions->addWidget(Edit_Num);
    for (QWidget *w : std::initializer_list<QWidget *>{Bitn_OpenCell, Bitn_CloseCell, Bitn_CloseAllCell})
        actions->addWidget(w);
    actions->addSpacing(16);
    actions->addWidget(CheckBox_UseSeat);
    actions->addWidget(CheckBox_NameEnb);
    actions->addStretch();
    actions->addWidget(Bitn_Exit);
    auto *bottom = new QVBoxLayout(Panel1);
    bottom->setContentsMargins(6, 2, 6, 4);
    bottom->addWidget(Label_Status);
    bottom->addLayout(legends);
    bottom->addLayout(actions);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_Ground, 1);
    layout->addWidget(Panel1);

    Timer_Init = named(new QTimer(this), "Timer_Init");
    Timer_Init->setInterval(Timing::interval(InitTickMs));

    connect(Timer_Init, &QTimer::timeout, this, &SeatMapWindow::onInitTick);
    connect(Bitn_OpenCell, &QPushButton::clicked, this, &SeatMapWindow::openSelectedUnit);
    connect(Bitn_CloseCell, &QPushButton::clicked, this, &SeatMapWindow::closeSelectedUnit);
    connect(Bitn_CloseAllCell, &QPushButton::clicked, this, &SeatMapWindow::closeAllUnits);
    // Connected to clicked rather than toggled, so prepareForShow's setChecked does not write the
    // setting.
    connect(CheckBox_UseSeat, &QCheckBox::clicked, this, &SeatMapWindow::seatPictureToggled);
    // Exit goes through close(), so closeEvent still asks its question.
    connect(Bitn_Exit, &QPushButton::clicked, this, &QWidget::close);
    for (UnitPanelBox *p : m_panels) {
        if (!p)
            continue;
        connect(p, &UnitPanelBox::dragStarted, this, &SeatMapWindow::selectUnit);
        // Moves report with drop false, the release with drop true; movePanel tells them apart.
        connect(p, &UnitPanelBox::draggedOver, this, [this](int n, QPoint at) { movePanel(n, at, false); });
        connect(p, &UnitPanelBox::dropped, this, [this](int n, QPoint at) { movePanel(n, at, true); });
    }
}

UnitPanelBox *SeatMapWindow::UnitPanel(quint8 unit) const
{
    // Every byte maps to a filled index (1..250 or 255), so the result is never null.
    return m_panels[std::size_t(SeatMap::UnitPanel(unit))];
}

int SeatMapWindow::shownUnits() const
{
    // MapUnitCount is 0 when the setting did not convert, and then no unit is painted or accepted.
    return qMin(MapUnitCount, PanelUnits);
}

void SeatMapWindow::ShowModalFrom(QPushButton *opener)
{
    // Without a unit count the map would show another run's hall and still send.
    try {
        // The value is read only to check that it converts. A ConversionError stops the map from
        // opening.
        ReadIniNumber(Files::Settings, kSysSet, QStringLiteral("SysMuch"));
    } catch (const ConversionError &e) {
        dialogs().error(e.message());
        return;
    }
    opener->setEnabled(false);
    SetBusyCursor(true);
    // The shared connection is captured by its own slot, so the first closed signal disconnects
    // it. The opener is re-enabled and the busy cursor lifted once per opening.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(this, &SeatMapWindow::closed, opener, [opener, once] {
        QObject::disconnect(*once);
        opener->setEnabled(true);
        SetBusyCursor(false);
    });
    // Without a window manager "maximised" alone means nothing: take the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void SeatMapWindow::setStatus(const QString &text)
{
    Label_Status->setText(text);
}

SeatMapWindow::PanelFiles SeatMapWindow::panelFiles()
{
    // Both files are snapshotted once, so a caller painting many units can pass one PanelFiles
    // instead of reading the files per unit.
    PanelFiles files;
    files.settings = IniCache::snapshot(Files::Settings);
    const auto names = IniCache::snapshot(Files::NameList);
    // Names are used only when enabled; otherwise names stays empty and captions show numbers.
    if (names->value(QStringLiteral("NameEnb"), QStringLiteral("PlaceNameEnb")) == QLatin1String("1")) {
        files.names = names;
        files.section = names->value(QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"));
    }
    return files;
}

void SeatMapWindow::PaintUnit(int unit, const QColor &colour)
{
    PaintUnit(unit, colour, panelFiles());
}

void SeatMapWindow::PaintUnit(int unit, const QColor &colour, const PanelFiles &files)
{
    // The unit is narrowed to a byte. Callers here pass 1..shownUnits, whose panel numbers are the
    // units themselves.
    UnitPanelBox *panel = UnitPanel(quint8(unit));
    const QString n = QString::number(unit);
    // A unit without a stored place stands where the design put it.
    const QPoint design = SeatMap::DesignPosition(panel->number());
    int x = 0;
    int y = 0;
    // Each coordinate falls back on its own. A stored X of 300 alone puts unit 16 at (300, 40).
    if (!TryStrToInt(files.settings->value(kCellPlace, n + QLatin1Char('X')), &x))
        x = design.x();
    if (!TryStrToInt(files.settings->value(kCellPlace, n + QLatin1Char('Y')), &y))
        y = design.y();
    QString caption = n;
    if (files.names && !files.section.isEmpty()) {
        // A seat without a name keeps its number rather than an empty box.
        const QString name = files.names->value(files.section, n);
        if (!name.isEmpty())
            caption = name;
    }
    const QRect place(x, y, PanelWidth, PanelHeight);
    // Geometry is set only when it differs, which spares a resize and refit on every report.
    if (panel->geometry() != place)
        panel->setGeometry(place);
    panel->setLook(colour, caption);
    if (panel->isHidden())
        panel->show();
}

void SeatMapWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as a restore from the system, does not restart the check.
    if (!event->spontaneous())
        prepareForShow();
}

void SeatMapWindow::prepareForShow()
{
    HostLink &link = m_services.link();
    // 1.
    setWindowTitle(lang("FrmCaption"));
    Bitn_CloseAllCell->setText(lang("BtnClosAll"));
    Bitn_CloseCell->setText(lang("BtnClosOne"));
    Bitn_OpenCell->setText(lang("BtnOpenOne"));
    Bitn_Exit->setText(lang("BtnExit"));
    CheckBox_UseSeat->setText(lang("BoxDisMeetBmp"));
    CheckBox_NameEnb->setText(lang("BoxDisName"));
    Label_Next->setText(lang("LbNext"));
    Label_Want->setText(lang("LbWant"));
    Label_Spking->setText(lang("LbSpk"));
    Label_NoDo->setText(lang("LbNone"));
    Label_NotLine->setText(lang("LbErr"));
    Label_InitBar->setText(lang("LbSysChking"));
    // Hints from the language file too; a file without them keeps the built-in ones.
    const auto hint = [](QWidget *w, const char *key) {
        w->setToolTip(ReadLangTextOr(kSection, QString::fromLatin1(key), w->toolTip()));
    };
    hint(Bitn_CloseAllCell, "HintClosAll");
    hint(Bitn_CloseCell, "HintClosOne");
    hint(Bitn_OpenCell, "HintOpenOne");
    hint(Edit_Num, "HintNum");
    hint(CheckBox_UseSeat, "HintUseSeat");
    hint(CheckBox_NameEnb, "HintName");
    UnitPanel(1)->setHint(ReadLangTextOr(kSection, QStringLiteral("HintChair"), UnitPanel(1)->hint()));
    // 2.
    MapInitDone = false;
    // The box is only ever checked here. When names are off, it keeps the state it had.
    if (ReadIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("PlaceNameEnb")) == QLatin1String("1"))
        CheckBox_NameEnb->setChecked(true);
    // 3.
    if (ReadIniText(Files::Settings, kSysSet, QStringLiteral("UseSeat")) == QLatin1String("1")) {
        // A failed load warns and leaves the box and picture as they were.
        if (loadPicture()) {
            CheckBox_UseSeat->setChecked(true);
            Image_SetSeat->show();
        }
    } else {
        CheckBox_UseSeat->setChecked(false);
        Image_SetSeat->hide();
    }
    // 4.
    // Checked before the map opens; changed since, the map shows no units.
    if (!SettingRanges::TryToInt(QStringLiteral("SysMuch"), ReadIniText(Files::Settings, kSysSet, QStringLiteral("SysMuch")),
                                  &MapUnitCount))
        MapUnitCount = 0;
    // The host's reports come unasked: every chunk no operation waits for is the map's.
    link.SetStreamTag(Tag::MeetingPlace);
    // Set before the line check goes out on tick two, so its answer is read as off-line bytes.
    MapPhase = PhaseLineCheck;
    setStatus(lang("LbState"));
    // 5.
    const bool asking = requestMode(ReadIniText(Files::Settings, kSysSet, QStringLiteral("WorkMode")));
    Label_Next->setVisible(asking);
    Label_Want->setVisible(asking);
    // 6.
    for (int n = 1; n <= PanelUnits; ++n)
        m_panels[std::size_t(n)]->hide();
    paintAllIdle();
    // The previous check's off-line units are dropped until the new answer arrives.
    OfflineList.clear();
    // 7.
    SetBusyCursor(true);
    // The bar restarts at 2 px on every show.
    Label_InitBar->setGeometry(0, 0, 2, Label_InitBar->height());
    Label_InitBar->show();
    Label_InitBar->raise();
    InitTicks = 0;
    Timer_Init->start();
    ChairSpeakList.clear();
    setWindowIcon(QIcon(DataRoot::path(QStringLiteral("SysIco.ico"))));
}

// Widens the bar by BarStep each tick until it would reach the ground width. That tick ends the
// check: the answer, or an empty list if none came, is painted off line, reports are switched on,
// and the picture is stretched over the ground.
void SeatMapWindow::onInitTick()
{
    ++InitTicks;
    if (BarStep * InitTicks < Panel_Ground->width()) {
        Label_InitBar->resize(BarStep * InitTicks, Label_InitBar->height());
    } else {
        InitTicks = 0;
        Timer_Init->stop();
        Label_InitBar->hide();
        paintOffline();
        // The answer had its time: a later one is read as reports.
        m_services.link().Cancel(m_lineCheckOp);
        m_services.link().SendCommand(Cmd::SeatReportOn);
        MapPhase = PhaseReports;
        MapInitDone = true;
        fillPictureOverGround();
        SetBusyCursor(false);
        return;
    }
    if (InitTicks == 2) {
        // Held behind an operation still waiting (the control page's state
        // query), so that its reply is not read as this answer.
        LinkRequest check;
        check.tag = Tag::MeetingPlace;
        check.frames = {Cmd::LineCheck};
        check.timeoutMs = HostLink::ReplyTimeoutMs;
        m_lineCheckOp = m_services.link().Request(std::move(check));
        // Below the bar, so the bar stays in sight.
        placePicture(19, Panel1->y() - 21);
    }
}

void SeatMapWindow::placePicture(int top, int height)
{
    // qMax keeps the height from going negative in a very small window. lower() keeps the panels
    // above the picture.
    Image_SetSeat->setGeometry(0, top, Panel_Ground->width(), qMax(0, height));
    Image_SetSeat->lower();
}

void SeatMapWindow::fillPictureOverGround()
{
    placePicture(0, Panel1->y() - 2);
}

void SeatMapWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only after the check: until then the picture must stay below the bar.
    if (MapInitDone)
        fillPictureOverGround();
}

// Reads length bytes of the link's reply buffer. In the line-check phase it takes only the map's
// own request's answer; in the report phase it decodes report pairs for units up to shownUnits. In
// any other phase it does nothing.
void SeatMapWindow::MeetingPlaceReply(int length)
{
    const QByteArray &reply = m_services.link().ReplyBuffer();
    if (MapPhase == PhaseLineCheck) {
        // Only the answer to the map's own line check.
        if (m_services.link().Current().id != m_lineCheckOp)
            return;
        OfflineList = SeatMap::OfflineUnits(reply, length);
        setStatus(lang("LbModStateOK") + ReadIniText(Files::Settings, kSysSet, QStringLiteral("WorkMode"))
                  + QLatin1Char('.'));
        return;
    }
    if (MapPhase != PhaseReports)
        return;
    const int chairmen = m_services.state().ChairmanCount;
    // One snapshot serves every pair in the chunk.
    const PanelFiles files = panelFiles();
    for (const SeatMap::ReportPair &pair : SeatMap::DecodeReports(reply, length, shownUnits())) {
        switch (pair.report) {
        case SeatMap::Report::AllClosed:
            // The order matters. Idle comes first, then black for off-line units, and chairmen
            // still speaking last, so those three states win over idle.
            paintAllIdle(files);
            paintOffline(files);
            for (quint8 u : ChairSpeakList.speaking(chairmen))
                PaintUnit(u, Speaking, files);
            break;
        case SeatMap::Report::Stopped:
            PaintUnit(pair.unit, Idle, files);
            // Only units 1..chairmen enter or leave the chairman list; other units are only
            // repainted.
            ChairSpeakList.remove(pair.unit, chairmen);
            break;
        case SeatMap::Report::Speaks:
            PaintUnit(pair.unit, Speaking, files);
            ChairSpeakList.add(pair.unit, chairmen);
            break;
        case SeatMap::Report::Applies: PaintUnit(pair.unit, Applies, files); break;
        case SeatMap::Report::Next: PaintUnit(pair.unit, Next, files); break;
        }
    }
}

void SeatMapWindow::paintAllIdle()
{
    paintAllIdle(panelFiles());
}

void SeatMapWindow::paintAllIdle(const PanelFiles &files)
{
    for (int n = 1; n <= shownUnits(); ++n)
        PaintUnit(n, Idle, files);
}

void SeatMapWindow::paintOffline()
{
    paintOffline(panelFiles());
}

void SeatMapWindow::paintOffline(const PanelFiles &files)
{
    // A line check answers for more units than the hall has.
    for (quint8 u : std::as_const(OfflineList))
        if (u >= 1 && u <= shownUnits())
            PaintUnit(u, Offline, files);
}

bool SeatMapWindow::typedUnit(int *unit)
{
    const QString error = lang("MsgNumErr");
    // Fails on non-numbers and on units outside 1..shownUnits, and so on every unit when the count
    // is 0.
    if (!TryStrToInt(Edit_Num->text().trimmed(), unit) || *unit < 1 || *unit > shownUnits()) {
        setStatus(error);
        dialogs().message(error);
        return false;
    }
    return true;
}

void SeatMapWindow::switchTypedUnit(quint8 command, const QColor &colour, const QString &statusText)
{
    int n = 0;
    if (!typedUnit(&n))
        return;
    // The off-line list comes from the last line check.
    if (OfflineList.contains(quint8(n))) {
        dialogs().message(lang("MsgStatErr"));
    } else {
        // The panel is recoloured at once, without waiting for the host's report.
        m_services.link().SendUnitCommand(command, n);
        PaintUnit(n, colour);
    }
    // The status is set even when the unit was refused as off line.
    if (m_services.state().LanguageCode == QLatin1String("1"))
        setStatus(statusText + Edit_Num->text().trimmed());
}

void SeatMapWindow::openSelectedUnit()
{
    switchTypedUnit(Cmd::OpenUnit, Speaking, QStringLiteral(" 指定打开单元号: "));
}

void SeatMapWindow::closeSelectedUnit()
{
    switchTypedUnit(Cmd::CloseUnit, Idle, QStringLiteral(" 指定关闭单元号: "));
}

void SeatMapWindow::closeAll()
{
    // Unlike an all-closed report, speaking chairmen are not repainted, and the chairman list is
    // emptied.
    paintAllIdle();
    paintOffline();
    m_services.link().SendCommand(Cmd::CloseAll);
    ChairSpeakList.clear();
}

void SeatMapWindow::closeAllUnits()
{
    if (!dialogs().question(QStringLiteral(" System! "), lang("MsgDoYouCutAll")))
        return;
    if (m_services.state().LanguageCode == QLatin1String("1"))
        setStatus(QStringLiteral(" 关闭当前所有的发言单元!"));
    closeAll();
}

void SeatMapWindow::CheckBox_NameEnbMouseDown()
{
    if (!dialogs().question(QStringLiteral(" System! "), lang("MsgDoYouCutAll")))
        return;
    // The box is toggled here by hand, because the event filter keeps Qt from toggling it.
    const bool on = !CheckBox_NameEnb->isChecked();
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("PlaceNameEnb"),
                 on ? QStringLiteral("1") : QStringLiteral("0"));
    CheckBox_NameEnb->setChecked(on);
    // Switching names closes every microphone.
    closeAll();
}

bool SeatMapWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CheckBox_NameEnb) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            CheckBox_NameEnbMouseDown();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool SeatMapWindow::loadPicture()
{
    const QString file = DataRoot::path(QStringLiteral("Seat.bmp"));
    QPixmap picture;
    // A missing or unreadable file gives the same warning and false.
    if (QFileInfo::exists(file) && picture.load(file)) {
        Image_SetSeat->setPixmap(picture);
        return true;
    }
    dialogs().warning(QStringLiteral(" Load BMP Error!"), lang("MsgNoBmp"));
    return false;
}

void SeatMapWindow::seatPictureToggled()
{
    if (!CheckBox_UseSeat->isChecked()) {
        WriteIniText(Files::Settings, kSysSet, QStringLiteral("UseSeat"), QStringLiteral("0"));
        Image_SetSeat->hide();
        return;
    }
    if (!loadPicture()) {
        // No picture to show: the box must not claim one.
        CheckBox_UseSeat->setChecked(false);
        return;
    }
    WriteIniText(Files::Settings, kSysSet, QStringLiteral("UseSeat"), QStringLiteral("1"));
    Image_SetSeat->show();
}

void SeatMapWindow::selectUnit(int number)
{
    Edit_Num->setText(QString::number(number));
    // Language code "1" uses the built-in text; any other code uses the language file's prefix.
    if (m_services.state().LanguageCode == QLatin1String("1"))
        setStatus(QStringLiteral(" 你已选中了第 ") + QString::number(number) + QStringLiteral(" 号单元!"));
    else
        setStatus(lang("LbMicNumIs") + QString::number(number));
}

// Points outside the ground are ignored. A drop moves the panel to the point. During a drag the
// point is written as the unit's stored place, which the next PaintUnit applies.
void SeatMapWindow::movePanel(int number, QPoint groundPos, bool drop)
{
    // Accepted over the ground and the picture on it, nowhere else.
    if (!Panel_Ground->rect().contains(groundPos))
        return;
    // The number comes from a panel's own signal, so the index is always one that holds a panel.
    UnitPanelBox *panel = m_panels[std::size_t(number)];
    if (drop) {
        panel->move(groundPos);
        return;
    }
    const QString n = QString::number(number);
    WriteIniText(Files::Settings, kCellPlace, n + QLatin1Char('X'), QString::number(groundPos.x()));
    WriteIniText(Files::Settings, kCellPlace, n + QLatin1Char('Y'), QString::number(groundPos.y()));
}

bool SeatMapWindow::FormCloseQuery()
{
    // Only the map closes: the question says so.
    if (!dialogs().question(QStringLiteral(" Message "),
                            ReadLangTextOr(kSection, QStringLiteral("MsgDoYouClose"), QStringLiteral("要关闭会场控制窗口吗?"))))
        return false;
    // A bar still running would switch the reports on again after the close.
    if (Timer_Init->isActive()) {
        Timer_Init->stop();
        InitTicks = 0;
        Label_InitBar->hide();
        SetBusyCursor(false);
    }
    // The link stops routing unasked chunks to the map, and the host stops sending seat reports.
    m_services.link().Cancel(m_lineCheckOp);
    m_services.link().SetStreamTag(QString());
    m_services.link().SendCommand(Cmd::SeatReportOff);
    return true;
}

void SeatMapWindow::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // Emitted only on an accepted close; it re-enables the opener connected in ShowModalFrom.
    Q_EMIT closed();
}
