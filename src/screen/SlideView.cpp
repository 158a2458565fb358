#include "screen/SlideView.h"

#include "screen/SlideConverter.h"
#include "screen/SlideFit.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryFile>
#include <QTimer>

SlideDeck::SlideDeck(QObject *parent)
    : QObject(parent), m_doc(new QPdfDocument(this))
{
}

namespace {
// The PDF reader of this toolkit can spin for ever on a file without its
// trailer, so a file that does not even end like a PDF never reaches it.
bool LooksLikeWholePdf(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the reader names the missing file
    if (!file.read(5).startsWith("%PDF-"))
        return false;
    const qint64 tail = qMin<qint64>(file.size(), 2048);
    if (!file.seek(file.size() - tail))
        return false;
    const QByteArray end = file.read(tail);
    return end.contains("startxref") && end.contains("%%EOF");
}
} // namespace

bool SlideDeck::load(const QString &pdf, QString *error)
{
    if (!LooksLikeWholePdf(pdf)) {
        if (error)
            *error = SlideText("MsgSlideNotPdf", QStringLiteral("%1 不是可读的 PDF 文件。"), {pdf});
        return false;
    }
    // A fresh document first: a file that fails to load leaves the shown deck alone.
    auto *copy = new QTemporaryFile(this);
    QFile source(pdf);
    if (!copy->open() || !source.open(QIODevice::ReadOnly) || copy->write(source.readAll()) != source.size()
        || !copy->flush()) {
        delete copy;
        if (error)
            *error = source.exists() ? SlideText("MsgSlideNotPdf", QStringLiteral("%1 不是可读的 PDF 文件。"), {pdf})
                                     : SlideText("MsgSlideNotFound", QStringLiteral("找不到文件 %1。"), {pdf});
        return false;
    }
    auto *doc = new QPdfDocument(this);
    const QPdfDocument::Error e = doc->load(copy->fileName());
    if (e != QPdfDocument::Error::None || doc->pageCount() <= 0) {
        if (error) {
            switch (e) {
            case QPdfDocument::Error::FileNotFound:
                *error = SlideText("MsgSlideNotFound", QStringLiteral("找不到文件 %1。"), {pdf});
                break;
            case QPdfDocument::Error::IncorrectPassword:
                *error = SlideText("MsgSlidePassword", QStringLiteral("%1 有密码保护。"), {pdf});
                break;
            default:
                *error = SlideText("MsgSlideNotPdf", QStringLiteral("%1 不是可读的 PDF 文件。"), {pdf});
            }
        }
        delete doc;
        delete copy;
        return false;
    }
    delete m_doc;
    m_doc = doc;
    delete m_copy;
    m_copy = copy;
    m_file = pdf;
    m_pages = doc->pageCount();
    m_page = 0;
    Q_EMIT loaded();
    Q_EMIT pageChanged(0);
    return true;
}

void SlideDeck::clear()
{
    m_doc->close();
    m_file.clear();
    m_pages = 0;
    m_page = 0;
    Q_EMIT cleared();
}

void SlideDeck::setPage(int page)
{
    if (m_pages <= 0)
        return;
    page = std::clamp(page, 0, m_pages - 1);
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged(page);
}

bool SlideDeck::handleKey(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Space:
        next();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        previous();
        return true;
    case Qt::Key_Home:
        setPage(0);
        return true;
    case Qt::Key_End:
        setPage(m_pages - 1);
        return true;
    default:
        return false;
    }
}

QSizeF SlideDeck::pageSize(int page) const
{
    return m_pages > 0 ? m_doc->pagePointSize(page) : QSizeF();
}

QImage SlideDeck::render(int page, const QSize &size) const
{
    if (m_pages <= 0 || size.isEmpty())
        return {};
    const QImage drawn = m_doc->render(page, size);
    if (drawn.isNull())
        return {};
    // What the page leaves unpainted is paper, not the black around the slide.
    QImage paper(drawn.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter p(&paper);
    p.drawImage(0, 0, drawn);
    return paper;
}

SlideView::SlideView(SlideDeck &deck, QWidget *parent)
    : QWidget(parent), m_deck(deck)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&deck, &SlideDeck::pageChanged, this, [this] {
        update();
        prefetch();
    });
    connect(&deck, &SlideDeck::loaded, this, [this] {
        dropCache();
        update();
        prefetch();
    });
    connect(&deck, &SlideDeck::cleared, this, [this] {
        dropCache();
        update();
    });
}

QImage SlideView::slideImage(int page)
{
    const auto it = m_cache.constFind(page);
    if (it != m_cache.constEnd())
        return *it;
    const QRect fit = FitSlide(m_deck.pageSize(page), size());
    QImage img = m_deck.render(page, fit.size());
    if (!img.isNull())
        m_cache.insert(page, img);
    return img;
}

void SlideView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_deck.isLoaded())
        return;
    const int page = m_deck.page();
    const QImage img = slideImage(page);
    if (img.isNull())
        return;
    const QRect fit = FitSlide(m_deck.pageSize(page), size());
    p.drawImage(fit.topLeft(), img);
    prefetch();
}

void SlideView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    dropCache();
    prefetch();
}

void SlideView::keyPressEvent(QKeyEvent *event)
{
    if (!m_deck.handleKey(*event))
        QWidget::keyPressEvent(event);
}

void SlideView::dropCache()
{
    m_cache.clear();
}

void SlideView::prefetch()
{
    if (m_prefetchQueued || !m_deck.isLoaded() || !isVisible())
        return;
    m_prefetchQueued = true;
    // After the current page is on screen: one neighbour per turn of the event
    // loop, so a key press never waits long behind drawing ahead.
    QTimer::singleShot(0, this, [this] {
        m_prefetchQueued = false;
        if (!m_deck.isLoaded() || !isVisible())
            return;
        const int here = m_deck.page();
        // Only the page, its neighbours and one more ahead stay cached.
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            if (it.key() < here - 1 || it.key() > here + 2)
                it = m_cache.erase(it);
            else
                ++it;
        }
        for (int p : {here + 1, here - 1, here + 2}) {
            if (p >= 0 && p < m_deck.pageCount() && !m_cache.contains(p)) {
                slideImage(p);
                prefetch();
                return;
            }
        }
    });
}
