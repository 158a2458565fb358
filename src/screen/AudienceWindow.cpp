/*
 * Runs the audience window, a parentless top-level window with stacked layers: a picture, a
 * read-only rich text, a three-column list grid, a panel of numbered name labels with two header
 * labels, and a slide container on top. Its settings come from the SysSet section of the settings
 * file, and its grid texts come from the language file with built-in fallbacks. Each
 * non-spontaneous show runs prepareForShow: it restores the stored outer size within the displays,
 * sets the title and icon, may move the window to the display right of the primary, fills the list
 * grid, and lays out the name grid. Resizes repeat the layout in the mode kept in GridMode, and
 * ShowNameGrid hands the vote modes to ShowVoteGrid. The m_placing flag stops shows started from
 * inside this class from re-running prepareForShow.
 */
#include "screen/AudienceWindow.h"

#include "widgets/Controls.h"
#include "widgets/StringGrid.h"
#include "base/SharedState.h"
#include "base/Convert.h"
#include "base/DataRoot.h"
#include "base/Dialogs.h"
#include "base/Timing.h"
#include "delegates/NameList.h"
#include "services/PageServices.h"
#include "screen/ScreenPage.h"
#include "screen/StoredColor.h"
#include "screen/ViewGeometry.h"
#include "store/IniFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>

namespace {
const QString kSysSet = QStringLiteral("SysSet");

// Reads a text value from the SysSet section of the settings file.
QString setting(const char *key)
{
    return ReadIniText(Files::Settings, kSysSet, QString::fromLatin1(key));
}

// prepareForShow catches ConversionError around these reads, which is how it handles a stored size
// that is not a number.
int numberSetting(const QString &section, const char *key)
{
    return ReadIniNumber(Files::Settings, section, QString::fromLatin1(key));
}

// Colours are stored as numbers and turned into a QColor by ColorFromStored.
QColor storedColour(const char *key)
{
    return ColorFromStored(numberSetting(kSysSet, key));
}

void setTextColour(QLabel *label, const QColor &colour)
{
    // Most replies change few of the 500 labels; setting a palette costs a
    // look-up through the application's palettes even when nothing changes.
    const QPalette &now = label->palette();
    // The early return needs the colour to be set explicitly, not only inherited. makeLabel sets
    // red first, so a later call with red on that label returns here.
    if (now.isBrushSet(QPalette::Active, QPalette::WindowText) && now.color(QPalette::WindowText) == colour)
        return;
    QPalette pal = now;
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

void setFontSize(QWidget *w, int size)
{
    QFont f = w->font();
    // The size is clamped to at least 1 point, so a zero or negative setting still gives a usable
    // font.
    f.setPointSize(qMax(1, size));
    w->setFont(f);
}

void setFontName(QWidget *w, const QString &name)
{
    QFont f = w->font();
    f.setFamily(name);
    w->setFont(f);
}

// Texts of the name and ballot grids; the built-in Chinese stays when the language file lacks them.
QString gridText(const char *section, const char *key, const char *builtIn)
{
    return ReadLangTextOr(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

QString countsLine(const SharedState &st)
{
    // The fallback text takes the expected, signed-in and absent counts in %1, %2, %3 order. Both
    // the name grid and the vote grid use this line.
    return gridText("PageSign", "GridCounts", "应到人数: %1    实到人数: %2    未到人数: %3  ")
        .arg(st.ExpectedCount)
        .arg(st.SignedInCount)
        .arg(st.AbsentCount);
}

QLabel *makeLabel(const QString &name, QWidget *parent)
{
    // The background is transparent so the panel's stored colour shows through. Labels start with
    // 16 px red text until a colour mode paints them.
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAutoFillBackground(false);
    QFont f = l->font();
    f.setPixelSize(16);
    l->setFont(f);
    setTextColour(l, Qt::red);
    return l;
}
} // namespace

void AlignAllParagraphs(QTextEdit *edit, Qt::Alignment alignment)
{
    // Replies align the same text again and again; merging a format lays the
    // paragraphs out anew even when it changes nothing.
    bool aligned = true;
    // The loop stops at the first paragraph with another alignment. If every paragraph already
    // matches, the document is left untouched.
    for (QTextBlock b = edit->document()->begin(); aligned && b.isValid(); b = b.next())
        aligned = b.blockFormat().alignment() == alignment;
    if (aligned)
        return;
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat fmt;
    fmt.setAlignment(alignment);
    all.mergeBlockFormat(fmt);
    edit->setAlignment(alignment);
}

// The window is framed only when FrmSideEnb is exactly "1"; any other stored value, empty
// included, makes it frameless.
AudienceWindow::AudienceWindow(PageServices &services)
    : QWidget(nullptr), m_services(services)
{
    setObjectName(QStringLiteral("Frm_View"));
    // Creation: the frame is chosen once.
    if (setting("FrmSideEnb") != QLatin1String("1"))
        setWindowFlag(Qt::FramelessWindowHint, true);
    resize(800, 600);

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setScaledContents(true);

    RichEdit_View = new QTextEdit(this);
    RichEdit_View->setObjectName(QStringLiteral("RichEdit_View"));
    RichEdit_View->setReadOnly(true);
    RichEdit_View->setFrameShape(QFrame::NoFrame);
    QFont f = RichEdit_View->font();
    f.setPixelSize(19);
    RichEdit_View->setFont(f);
    RichEdit_View->setTextColor(Qt::red);

    StringGrid_View = new StringGrid(3, this);
    StringGrid_View->setObjectName(QStringLiteral("StringGrid_View"));
    StringGrid_View->horizontalHeader()->setStretchLastSection(false);
    StringGrid_View->setShowGrid(true);
    StringGrid_View->setStyleSheet(QStringLiteral(
        "QTableWidget { background: rgb(231,231,231); color: black; gridline-color: rgb(160,160,160); }"
        "QHeaderView::section { background: rgb(94,94,236); color: white; border: 1px solid rgb(70,70,200); }"));
    QFont gridFont(QStringLiteral("宋体"));
    gridFont.setPixelSize(14);
    StringGrid_View->setFont(gridFont);
    StringGrid_View->setVisible(false);

    Panel_View = new QFrame(this);
    Panel_View->setObjectName(QStringLiteral("Panel_View"));
    Panel_View->setFrameShape(QFrame::NoFrame);
    Panel_View->setAutoFillBackground(true);
    QPalette pal = Panel_View->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel_View->setPalette(pal);
    Panel_View->setVisible(false);
    // Label number n is kept at index n-1 and named Lab_n. NameLabel and the grid loops use the
    // same mapping.
    for (int n = 1; n <= ViewGeometry::NameLabels; ++n)
        m_labels[size_t(n - 1)] = makeLabel(QStringLiteral("Lab_%1").arg(n), Panel_View);
    Lab_Hd1 = makeLabel(QStringLiteral("Lab_Hd1"), Panel_View);
    Lab_Hd2 = makeLabel(QStringLiteral("Lab_Hd2"), Panel_View);

    OleContainer = new QWidget(this);
    OleContainer->setObjectName(QStringLiteral("OleContainer"));
    OleContainer->setAutoFillBackground(true);
    QPalette white = OleContainer->palette();
    white.setColor(QPalette::Window, Qt::white);
    OleContainer->setPalette(white);
    auto *slideLayout = new QStackedLayout(OleContainer);
    slideLayout->setContentsMargins(0, 0, 0, 0);
    OleContainer->setVisible(false);

    // Children raise in creation order; keep the stacking explicit all the same.
    for (QWidget *w : {static_cast<QWidget *>(Image), static_cast<QWidget *>(RichEdit_View),
                       static_cast<QWidget *>(StringGrid_View), static_cast<QWidget *>(Panel_View), OleContainer})
        w->raise();

    // Caps Lock is caught whether the window, the text layer or the grid has focus. eventFilter
    // tells capsLock which one it was.
    for (QObject *o : {static_cast<QObject *>(this), static_cast<QObject *>(RichEdit_View),
                       static_cast<QObject *>(StringGrid_View)})
        o->installEventFilter(this);

    AlignAllParagraphs(RichEdit_View, Qt::AlignHCenter);
    layOutLayers();

    connect(qApp, &QGuiApplication::screenAdded, this, &AudienceWindow::onScreensChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, &AudienceWindow::onScreensChanged);
}

QLabel *AudienceWindow::NameLabel(int number) const
{
    // Numbers outside 1..NameLabels give null. MarkNameLabel relies on this to ignore bad numbers.
    if (number < 1 || number > ViewGeometry::NameLabels)
        return nullptr;
    return m_labels[size_t(number - 1)];
}

QSize AudienceWindow::outerSize() const
{
    // Before the window exists on screen the frame is not known yet.
    return isVisible() ? frameGeometry().size() : size();
}

void AudienceWindow::SetViewAlignment(int alignment)
{
    // The codes are 1 left, 2 centre and 3 right. Any other code returns before aligning, writing
    // or emitting.
    Qt::Alignment a;
    switch (alignment) {
    case 1:
        a = Qt::AlignLeft;
        break;
    case 2:
        a = Qt::AlignHCenter;
        break;
    case 3:
        a = Qt::AlignRight;
        break;
    default:
        return;
    }
    AlignAllParagraphs(RichEdit_View, a);
    // Called on every sign-in reply: a durable write only when the value changes.
    const QString code = QString::number(alignment);
    // For example, code 2 writes "2" only when the stored value differs. The signal below is still
    // emitted on every valid call.
    if (setting("ScreenTxtAlignment") != code)
        WriteIniText(Files::Settings, kSysSet, QStringLiteral("ScreenTxtAlignment"), code);
    Q_EMIT alignmentChanged(a);
}

void AudienceWindow::SetViewFontSize(int size)
{
    setFontSize(RichEdit_View, size);
}

bool AudienceWindow::autoSendOn() const
{
    // Without a main widget there is nowhere to send from, so auto-send counts as off.
    if (!m_services.mainWidget())
        return false;
    // The stored choice: the screen tab's box is only ticked once that tab was shown.
    return setting("AutoScrnEnb") == QLatin1String("1");
}

void AudienceWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore from minimized, and
    // skip the setup. Shows made while m_placing is set skip it as well, or PlaceOnSecondDisplay
    // would re-enter itself through prepareForShow.
    if (!event->spontaneous() && !m_placing)
        prepareForShow();
}

void AudienceWindow::prepareForShow()
{
    // 1.–2.
    ViewOpen = true;
    Image->move(0, 0);
    RichEdit_View->move(0, 0);
    // 3.
    // The stored size is the outer size, frame included, and never more than
    // the displays show. A size that is not a number (or out of its range)
    // leaves the window as it is, reported once it is painted.
    try {
        const QSize stored(numberSetting(kSysSet, "ScreenWidth"), numberSetting(kSysSet, "ScreenHeight"));
        QList<QRect> screens;
        for (const QScreen *s : QGuiApplication::screens())
            screens.append(s->geometry());
        const QSize outer = ViewGeometry::BoundedToDisplays(stored, screens);
        // resize takes the client size, so the frame's extra is subtracted. For example, a stored
        // 1024×768 with a frame adding 16×39 gives a client area of 1008×729.
        resize(outer - (frameGeometry().size() - size()));
    } catch (const ConversionError &e) {
        ShowErrorAfterPaint(this, e.message());
    }
    // 4.
    setWindowTitle(ReadLangText(QStringLiteral("MenuOEM"), QStringLiteral("FormView")));
    // 5. Without its icon the rest of the show is skipped, as a missing file always did.
    const QString icon = DataRoot::path(QStringLiteral("SysIco.ico"));
    // This return also skips the display placement and the grid filling below, so the window shows
    // without its list and name layout.
    if (!QFileInfo::exists(icon)) {
        dialogs().error(QStringLiteral("Cannot open file \"%1\".").arg(icon));
        return;
    }
    setWindowIcon(QIcon(icon));
    // 6.
    const bool autoSend = autoSendOn();
    if (autoSend)
        PlaceOnSecondDisplay();
    // 7.
    StringGrid_View->SetRowCount(2);
    const QString pad = QStringLiteral("   ");
    const QString page = QStringLiteral("PageSign");
    StringGrid_View->SetCell(0, 0, pad + ReadLangText(page, QStringLiteral("DbGridNum")));
    StringGrid_View->SetCell(1, 0, pad + ReadLangText(page, QStringLiteral("DbGridName")));
    StringGrid_View->SetCell(2, 0, pad + ReadLangText(page, QStringLiteral("DbGridLogin")));
    for (int c = 0; c < 3; ++c)
        StringGrid_View->SetCell(c, 1, QString());
    // 8.
    ShowNameGrid(ViewGeometry::LayoutOnly);
    ShowNameGrid(ViewGeometry::LayoutAndColours);
}

void AudienceWindow::PlaceOnSecondDisplay()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens.append(s->geometry());
    // A null rectangle means no display was found to the right of the primary.
    const QRect target = ViewGeometry::ScreenRightOf(screens, primary->geometry());
    m_placing = true;
    showNormal();
    if (!target.isNull()) {
        // The native window is moved to the target display before the geometry is set, so the
        // maximize happens on that display.
        for (QScreen *s : QGuiApplication::screens())
            if (s->geometry() == target && windowHandle())
                windowHandle()->setScreen(s);
        setGeometry(target);
    } else {
        // One display only (or a desktop spanning both): the old offset rule.
        move(primary->geometry().width() - 1, 0);
        Timing::pause(1);
    }
    showMaximized();
    m_placing = false;
}

void AudienceWindow::SetFramed(bool framed)
{
    // This returns when the window already has the asked frame. For example, framed true with no
    // frameless flag gives true != false and returns.
    if (framed != windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const bool shown = isVisible();
    const QRect place = geometry();
    const Qt::WindowStates states = windowState();
    // The toolkit hides a window whose frame changes.
    m_placing = true;
    setWindowFlag(Qt::FramelessWindowHint, !framed);
    setGeometry(place);
    if (shown) {
        setWindowState(states);
        show();
    }
    m_placing = false;
}

void AudienceWindow::onScreensChanged()
{
    // A projector plugged in (or pulled) while the window is up.
    if (isVisible() && autoSendOn())
        PlaceOnSecondDisplay();
}

void AudienceWindow::closeEvent(QCloseEvent *event)
{
    // Only an open view asks for confirmation; declining keeps the window. When ViewOpen is false
    // the window closes without asking.
    if (ViewOpen && !dialogs().question(QStringLiteral(" System Message... "), QStringLiteral(" Do you want to exit ? "))) {
        event->ignore();
        return;
    }
    ViewOpen = false;
    // The outer size is stored, frame included, which is what prepareForShow expects to read back.
    const QSize s = outerSize();
    WriteIniText(Files::Settings, kSysSet, QStringLiteral("ScreenWidth"), QString::number(s.width()));
    WriteIniText(Files::Settings, kSysSet, QStringLiteral("ScreenHeight"), QString::number(s.height()));
    event->accept();
}

void AudienceWindow::layOutLayers()
{
    const QRect client = rect();
    Image->setGeometry(client);
    RichEdit_View->setGeometry(client);
    OleContainer->setGeometry(client);
    // The grid's rectangle is derived from the outer size, while the other layers fill the client
    // area.
    StringGrid_View->setGeometry(ViewGeometry::ListTableRect(outerSize()));
}

void AudienceWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 1.–2.
    layOutLayers();
    // 3.
    const auto widths = ViewGeometry::ListColumnWidths(outerSize().width());
    for (int c = 0; c < 3; ++c)
        StringGrid_View->setColumnWidth(c, widths[size_t(c)]);
    // 4.
    if (!ReadIniText(Files::Settings, QStringLiteral("ViewFrmSet"), QStringLiteral("DBGridFontSize")).isEmpty()) {
        setFontSize(StringGrid_View, numberSetting(QStringLiteral("ViewFrmSet"), "DBGridFontSize"));
        StringGrid_View->verticalHeader()->setDefaultSectionSize(numberSetting(QStringLiteral("ViewFrmSet"), "RowHeight"));
    }
    // 5.
    ShowNameGrid(ViewGeometry::ResizeMode(GridMode));
}

void AudienceWindow::ShowNameGrid(int mode)
{
    // 1.–2.
    const ViewGeometry::NameGrid g = ViewGeometry::NameGridLayout(outerSize());
    Panel_View->setGeometry(g.panel);
    // GridMode is stored before the vote dispatch, so a resize repeats whichever layout, name or
    // vote, was last shown.
    GridMode = quint8(mode);
    // 3.
    if (ViewGeometry::IsVoteLayout(mode)) {
        ShowVoteGrid(mode);
        return;
    }
    const int w = g.panel.width();
    // 5.–6.
    Lab_Hd1->move(Lab_Hd1->x(), g.header1Top);
    Lab_Hd2->move(Lab_Hd2->x(), g.header2Top);
    // 7.
    QPalette pal = Panel_View->palette();
    pal.setColor(QPalette::Window, storedColour("ScreenBakColor"));
    Panel_View->setPalette(pal);
    // 8.–9.
    const QString section = NameList::CurrentDelegateSection();
    const QString fontName = setting("ScreenFontName");
    const bool colour = mode == ViewGeometry::LayoutAndColours;
    // Outside LayoutAndColours the label colours are left as they are, so marks from MarkNameLabel
    // and MarkNameLabels survive this layout.
    const QColor c = colour ? storedColour("ScreenFontColor") : QColor();
    for (QLabel *h : {Lab_Hd1, Lab_Hd2}) {
        setFontName(h, fontName);
        if (colour)
            setTextColour(h, c);
    }
    for (int n = 1; n <= ViewGeometry::NameLabels; ++n) {
        QLabel *l = m_labels[size_t(n - 1)];
        l->setVisible(true);
        QFont f = l->font();
        f.setPointSize(qMax(1, g.fontSize));
        f.setFamily(fontName);
        l->setFont(f);
        if (colour)
            setTextColour(l, c);
        // A name longer than its column is cut with "…" rather than run over
        // its neighbour or out of the window; the whole name is the hint.
        const QPoint at = g.labels[size_t(n - 1)];
        // Every fourth label ends its row, so its right edge is the panel width; the others end at
        // the next label's x. For example, labels at x 10 and 210 leave a room of 194 after the
        // 6-pixel gap.
        const int right = n % 4 != 0 ? g.labels[size_t(n)].x() : w;
        const int room = qMax(1, right - at.x() - 6);
        const QString name = NameList::NameOf(section, n);
        // The elided text is cached per label and recomputed only when the room, name or font
        // changes.
        FittedName &fitted = m_fitted[size_t(n - 1)];
        if (fitted.room != room || fitted.name != name || fitted.font != f)
            fitted = {name, f, room, QFontMetrics(f).elidedText(name, Qt::ElideRight, room)};
        const QString &shown = fitted.shown;
        l->setText(shown);
        // The tooltip carries the full name only when the shown text was cut.
        l->setToolTip(shown == name ? QString() : name);
        l->adjustSize();
        l->move(at);
    }
    // 10.
    const SharedState &st = m_services.state();
    // Modes 1 to 3 set the sign-in headings. Mode 3, or a running sign-in refresh, shows the
    // GridSignOpen text. Other modes keep the headers' current text.
    if (mode >= 1 && mode <= 3) {
        const bool open = mode == 3 || st.AutoRefreshSignIn;
        Lab_Hd1->setText(open ? gridText("PageSign", "GridSignOpen", "现在开始签到，请按签到键！ ")
                              : gridText("PageSign", "GridSignDone", "签到结果！  "));
        Lab_Hd2->setText(countsLine(st));
    }
    // 11. Sized before centring, so a new font size centres at once.
    for (QLabel *h : {Lab_Hd1, Lab_Hd2}) {
        h->setVisible(true);
        setFontSize(h, g.fontSize);
        h->adjustSize();
        h->move(ViewGeometry::CentredLeft(w, h->width()), h->y());
    }
}

void AudienceWindow::ShowVoteGrid(int mode)
{
    // This uses the panel geometry that ShowNameGrid set just before calling it.
    const QRect panel = Panel_View->geometry();
    const int w = panel.width();
    const int h = panel.height();
    const SharedState &st = m_services.state();
    // 1.–2.
    const QColor c = storedColour("ScreenFontColor");
    Lab_Hd1->setVisible(false);
    Lab_Hd2->setVisible(false);
    // 3.–6.
    if (mode == 4)
        m_labels[0]->setText(gridText("PageVote", "GridVoteOpen", "现在开始表决，请按表决键！ "));
    else if (mode == 5)
        m_labels[0]->setText(gridText("PageVote", "GridVoteDone", "表决结果！ "));
    m_labels[1]->setText(countsLine(st));
    const QString &proposal = m_proposalTitle;
    m_labels[2]->setText(gridText("PageVote", "GridProposal", "提案: ") + proposal);
    // The four counts are for, against, abstain and not pressed, in the shared array's order.
    m_labels[3]->setText(gridText("PageVote", "GridYes", "赞成人数: %1").arg(st.BallotCounts[0]));
    m_labels[4]->setText(gridText("PageVote", "GridNo", "反对人数: %1").arg(st.BallotCounts[1]));
    m_labels[5]->setText(gridText("PageVote", "GridAbst", "弃权人数: %1").arg(st.BallotCounts[2]));
    m_labels[6]->setText(gridText("PageVote", "GridNone", "未按键人数: %1").arg(st.BallotCounts[3]));
    // 7.
    const QString fontName = setting("ScreenFontName");
    const int size = ViewGeometry::LabelFontSize(w);
    for (int n = 1; n <= ViewGeometry::NameLabels; ++n) {
        QLabel *l = m_labels[size_t(n - 1)];
        QFont f = l->font();
        f.setPointSize(qMax(1, size));
        f.setFamily(fontName);
        l->setFont(f);
        setTextColour(l, c);
        // Labels 8 onward are hidden but still given the font, colour and position.
        l->setVisible(n <= 7);
        l->adjustSize();
        l->move(ViewGeometry::CentredLeft(w, l->width()), ViewGeometry::VoteLabelTop(h, n));
    }
    // 8.
    for (QLabel *hd : {Lab_Hd1, Lab_Hd2})
        hd->move(ViewGeometry::CentredLeft(w, hd->width()), hd->y());
}

void AudienceWindow::MarkNameLabel(quint8 state, int number)
{
    QLabel *l = NameLabel(number);
    if (!l)
        return;
    const QColor c = storedColour("ScreenFontColor");
    // State 1 gets the stored font colour; every other state is shown grey (128,128,128).
    setTextColour(l, state == 1 ? c : QColor(128, 128, 128));
}

void AudienceWindow::MarkNameLabels(QByteArrayView states)
{
    // There is one byte per label, starting with label 1. Extra bytes are ignored, and labels
    // beyond a short array keep their colour. For example, {1,0,2} colours labels 1 and 3 and
    // greys label 2.
    const int n = qMin(int(states.size()), int(ViewGeometry::NameLabels));
    if (n <= 0)
        return;
    const QColor c = storedColour("ScreenFontColor");
    for (int number = 1; number <= n; ++number)
        setTextColour(NameLabel(number), states.at(number - 1) != 0 ? c : QColor(128, 128, 128));
}

bool AudienceWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Handled where it arrives and consumed, so it is not seen again by the window.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_CapsLock) {
        // The key is consumed so the window does not handle it a second time after the child.
        capsLock(watched == RichEdit_View);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AudienceWindow::capsLock(bool textLayerFocused)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    QWidget *main = m_services.mainWidget();
    if (!primary || !main)
        return;
    const QRect frame = frameGeometry();
    // ViewGeometry decides from the frame, the primary display's width and the focused layer
    // whether Caps Lock brings the main window back.
    if (!ViewGeometry::CapsLockReturns(frame, primary->geometry().width(), textLayerFocused))
        return;
    main->show();
    main->raise();
    main->activateWindow();
}

void AudienceWindow::StyleText(QTextEdit *box, const QColor &text, const QColor &back, const QString &family)
{
    // Only the text and base colours and the font family change; the font size stays as it was.
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, back);
    box->setPalette(pal);
    QFont f = box->font();
    f.setFamily(family);
    box->setFont(f);
}
