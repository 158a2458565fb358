#include "screen/SlideView.h"

#include "screen/SlideConverter.h"
#include "screen/SlideFit.h"
#include "screen/SlidePaper.h"
#include "screen/SlideSketcher.h"

#include <QFile>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>

#include <sys/resource.h>

namespace {
// Enough to yield to the window thread and the slide helper, whose pictures
// are wanted now; little enough that a busy machine still draws ahead.
constexpr int DrawAheadNiceness = 5;
} // namespace

SlideRenderer::~SlideRenderer()
{
    delete m_doc;
}

void SlideRenderer::want(quintptr view, quint64 load, const QString &file, const QList<Job> &jobs)
{
    const QMutexLocker lock(&m_mutex);
    if (load != m_load) {
        m_wishes.clear();
        m_load = load;
        m_file = file;
    }
    auto it = std::find_if(m_wishes.begin(), m_wishes.end(), [view](const Wish &w) { return w.view == view; });
    if (it == m_wishes.end())
        m_wishes.append(Wish{view, jobs});
    else
        it->jobs = jobs;
    if (!m_workQueued && !jobs.isEmpty()) {
        m_workQueued = true;
        QMetaObject::invokeMethod(this, &SlideRenderer::work, Qt::QueuedConnection);
    }
}

void SlideRenderer::forget(quint64 load)
{
    const QMutexLocker lock(&m_mutex);
    m_wishes.clear();
    m_load = load;
    m_file.clear();
    if (!m_workQueued) {
        m_workQueued = true;
        QMetaObject::invokeMethod(this, &SlideRenderer::work, Qt::QueuedConnection);
    }
}

void SlideRenderer::work()
{
    for (;;) {
        quintptr view = 0;
        quint64 load = 0;
        QString file;
        Job job;
        {
            const QMutexLocker lock(&m_mutex);
            const auto found = std::find_if(m_wishes.cbegin(), m_wishes.cend(),
                                            [](const Wish &w) { return !w.jobs.isEmpty(); });
            if (found == m_wishes.cend()) {
                m_workQueued = false;
                if (m_file.isEmpty() && m_doc) {
                    // No deck any more: its reader goes.
                    delete m_doc;
                    m_doc = nullptr;
                }
                return;
            }
            // Views take turns: the one served goes to the back.
            Wish wish = m_wishes.takeAt(found - m_wishes.cbegin());
            view = wish.view;
            job = wish.jobs.takeFirst();
            m_wishes.append(std::move(wish));
            load = m_load;
            file = m_file;
        }
        const QImage image = draw(load, file, job);
        if (!image.isNull())
            Q_EMIT rendered(view, load, job.page, job.size, image);
    }
}

QImage SlideRenderer::draw(quint64 load, const QString &file, const Job &job)
{
    if (!m_doc || m_docLoad != load) {
        delete m_doc;
        m_doc = new QPdfDocument;
        m_docLoad = load;
        if (m_doc->load(file) != QPdfDocument::Error::None) {
            delete m_doc;
            m_doc = nullptr;
            return {};
        }
    }
    if (job.page < 0 || job.page >= m_doc->pageCount() || job.size.isEmpty())
        return {};
    return SlideOnPaper(m_doc->render(job.page, job.size));
}

SlideDeck::SlideDeck(QObject *parent)
    : QObject(parent)
{
}

SlideDeck::~SlideDeck()
{
    if (!m_thread)
        return;
    m_renderer->forget(m_loads + 1);
    m_thread->quit();
    // One page is at most being drawn; a reader that never returns is left
    // behind rather than ending the program.
    if (!m_thread->wait(10000))
        m_thread->setParent(nullptr);
}

void SlideDeck::startRenderer()
{
    if (m_thread)
        return;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("SlideRenderer"));
    m_renderer = new SlideRenderer;
    m_renderer->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_renderer, &QObject::deleteLater);
    // Drawing ahead gives way to the window thread, the host's replies and
    // the slide helper's first pictures. The toolkit's low priority means
    // nothing to this system's scheduler; a thread's niceness does.
    connect(m_thread, &QThread::started, m_renderer, [] { setpriority(PRIO_PROCESS, 0, DrawAheadNiceness); },
            Qt::DirectConnection);
    m_thread->start();
}

QString SlideDeck::readerFile() const
{
    return m_copy ? m_copy->fileName() : QString();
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
    // The drawing thread holds the reader's lock while it draws: stop it first.
    if (m_renderer)
        m_renderer->forget(m_loads);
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
    // Sizes at hand: the window thread never waits for the reader while
    // the drawing thread draws.
    m_sizes.clear();
    for (int i = 0; i < m_pages; ++i)
        m_sizes.append(doc->pagePointSize(i));
    ++m_loads;
    startRenderer();
    if (!m_sketcher && !SlideSketcher::program().isEmpty())
        m_sketcher = new SlideSketcher(this);
    if (m_sketcher)
        m_sketcher->open(m_loads, m_copy->fileName());
    Q_EMIT loaded();
    Q_EMIT pageChanged(0);
    return true;
}

void SlideDeck::clear()
{
    ++m_loads;
    if (m_renderer)
        m_renderer->forget(m_loads);
    if (m_doc)
        m_doc->close();
    // The helper goes with the deck; the next load starts a fresh one.
    delete m_sketcher;
    m_sketcher = nullptr;
    m_sizes.clear();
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
    return m_sizes.value(page);
}

QImage SlideDeck::render(int page, const QSize &size) const
{
    if (m_pages <= 0 || !m_doc || size.isEmpty())
        return {};
    return SlideOnPaper(m_doc->render(page, size));
}

SlideView::SlideView(SlideDeck &deck, QWidget *parent)
    : QWidget(parent), m_deck(deck)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&deck, &SlideDeck::pageChanged, this, [this] {
        update();
        askAhead();
    });
    connect(&deck, &SlideDeck::loaded, this, [this] {
        dropCache();
        m_shown = QImage();
        m_shownPage = -1;
        m_onScreenPage = -1;
        if (SlideRenderer *r = m_deck.renderer(); r && r != m_connected) {
            connect(r, &SlideRenderer::rendered, this, &SlideView::takeRendered, Qt::QueuedConnection);
            m_connected = r;
        }
        if (SlideSketcher *s = m_deck.sketcher(); s && s != m_connectedSketcher) {
            connect(s, &SlideSketcher::drawn, this, &SlideView::takeRendered);
            m_connectedSketcher = s;
        }
        update();
        askAhead();
    });
    connect(&deck, &SlideDeck::cleared, this, [this] {
        dropCache();
        m_shown = QImage();
        m_shownPage = -1;
        m_onScreenPage = -1;
        update();
    });
}

QSize SlideView::fitSize(int page) const
{
    return FitSlide(m_deck.pageSize(page), size()).size();
}

QSize SlideView::firstPictureSize(int page) const
{
    // A thirty-sixth of the pixels: drawn, sent and scaled up within a frame,
    // enough to tell the slide by while the whole one is drawn.
    return fitSize(page) / 6;
}

QImage SlideView::slideImage(int page)
{
    const auto it = m_cache.constFind(page);
    if (it != m_cache.constEnd())
        return *it;
    QImage img = m_deck.render(page, fitSize(page));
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
    const auto it = m_cache.constFind(page);
    if (it != m_cache.constEnd()) {
        m_shown = *it;
        m_shownPage = page;
    } else if (const auto first = m_firsts.constFind(page); first != m_firsts.constEnd()) {
        // Scaled without smoothing: it is on screen for a moment, and a
        // smooth scale to the whole screen would hold up the window thread.
        p.drawImage(FitSlide(m_deck.pageSize(page), size()), *first);
        m_onScreenPage = page;
        return;
    }
    // Until the page is ready the last one shown stays, where it fits.
    if (m_shown.isNull() || m_shown.size() != fitSize(m_shownPage))
        return;
    p.drawImage(FitSlide(m_deck.pageSize(m_shownPage), size()).topLeft(), m_shown);
    m_onScreenPage = m_shownPage;
    if (m_shownPage == page)
        Q_EMIT pageShown(page);
}

void SlideView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    dropCache();
    askAhead();
}

void SlideView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    askAhead();
}

void SlideView::keyPressEvent(QKeyEvent *event)
{
    if (!m_deck.handleKey(*event))
        QWidget::keyPressEvent(event);
}

void SlideView::dropCache()
{
    m_cache.clear();
    m_firsts.clear();
}

void SlideView::askAhead()
{
    SlideRenderer *renderer = m_deck.renderer();
    if (!renderer || !m_deck.isLoaded() || !isVisible())
        return;
    const int here = m_deck.page();
    // Only the page, its neighbours and one more ahead stay; small pictures
    // a little further.
    erase_if(m_cache, [here](auto it) { return it.key() < here - 1 || it.key() > here + 2; });
    erase_if(m_firsts, [here](auto it) { return qAbs(it.key() - here) > FirstsAround; });
    QList<SlideRenderer::Job> jobs;
    // A page turned to before it was drawn: a small picture of it first,
    // from the drawing thread when there is no helper to draw it.
    const bool helper = sketchAhead();
    if (!helper && !m_cache.contains(here) && !m_firsts.contains(here) && !firstPictureSize(here).isEmpty())
        jobs.append({here, firstPictureSize(here)});
    for (int p : {here, here + 1, here - 1, here + 2}) {
        const QSize size = fitSize(p);
        if (p >= 0 && p < m_deck.pageCount() && !m_cache.contains(p) && !size.isEmpty())
            jobs.append({p, size});
    }
    renderer->want(quintptr(this), m_deck.loadCount(), m_deck.readerFile(), jobs);
}

QList<int> SlideView::sketchedPages() const
{
    QList<int> pages = m_firsts.keys();
    std::sort(pages.begin(), pages.end());
    return pages;
}

bool SlideView::sketchAhead()
{
    SlideSketcher *sketcher = m_deck.sketcher();
    if (!sketcher || !sketcher->usable())
        return false;
    if (!m_deck.isLoaded() || !isVisible())
        return true;
    // Nearest first: the page itself, then one forward, one back, and so on.
    const int here = m_deck.page();
    for (int d = 0; d <= 2 * FirstsAround; ++d) {
        const int p = here + (d % 2 != 0 ? (d + 1) / 2 : -(d / 2));
        if (p < 0 || p >= m_deck.pageCount() || m_firsts.contains(p) || m_cache.contains(p))
            continue;
        const QSize size = firstPictureSize(p);
        if (size.isEmpty())
            continue;
        return sketcher->want(quintptr(this), m_deck.loadCount(), m_deck.readerFile(), p, size);
    }
    return true;
}

void SlideView::takeRendered(quintptr view, quint64 load, int page, QSize size, const QImage &image)
{
    if (view != quintptr(this) || load != m_deck.loadCount())
        return;
    const int here = m_deck.page();
    if (size != fitSize(page)) {
        if (size == firstPictureSize(page) && qAbs(page - here) <= FirstsAround) {
            m_firsts.insert(page, image);
            if (page == here && !m_cache.contains(page))
                update();
            sketchAhead();
        }
        return;
    }
    if (page < here - 1 || page > here + 2)
        return;
    m_cache.insert(page, image);
    // The whole picture takes the first one's place.
    if (page == here)
        update();
}
