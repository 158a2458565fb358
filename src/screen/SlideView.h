#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

class QKeyEvent;
class QPdfDocument;
class QTemporaryFile;
class QThread;
class SlideSketcher;

// Draws pages of a deck on its own thread with its own reader (the toolkit's
// PDF document must not be shared between threads). Each view asks for the
// pages it wants next; a newer wish replaces the view's older one, so a run
// of quick turns does not leave a queue of pages nobody looks at any more.
class SlideRenderer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideRenderer)
public:
    struct Job {
        int page = 0;
        QSize size;
    };
    SlideRenderer() = default;
    ~SlideRenderer() override;

    // Any thread. The deck as loaded (load is its load count, file the copy
    // it reads) and the pages view wants, most wanted first.
    void want(quintptr view, quint64 load, const QString &file, const QList<Job> &jobs);
    // Any thread: nothing more is drawn for an older load.
    void forget(quint64 load);

Q_SIGNALS:
    void rendered(quintptr view, quint64 load, int page, QSize size, QImage image);

private:
    void work();
    QImage draw(quint64 load, const QString &file, const Job &job);

    struct Wish {
        quintptr view = 0;
        QList<Job> jobs;
    };
    QMutex m_mutex;
    QList<Wish> m_wishes;
    quint64 m_load = 0;
    QString m_file;
    bool m_workQueued = false;
    // Touched on the renderer's thread only.
    QPdfDocument *m_doc = nullptr;
    quint64 m_docLoad = 0;
};

// One open deck of slides (a PDF) and the slide shown now. Every view of the
// deck follows its page, so paging on the audience window or on the preview
// moves both.
class SlideDeck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideDeck)
public:
    explicit SlideDeck(QObject *parent = nullptr);
    ~SlideDeck() override;

    // Loads a PDF and goes to its first page; on failure the deck is left as it
    // was and the reason is returned.
    bool load(const QString &pdf, QString *error);
    void clear();
    bool isLoaded() const { return m_pages > 0; }
    QString fileName() const { return m_file; }

    int pageCount() const { return m_pages; }
    // 0-based.
    int page() const { return m_page; }
    void setPage(int page);
    void next() { setPage(m_page + 1); }
    void previous() { setPage(m_page - 1); }
    // Page Down, Right, Down and space go forward; Page Up, Left, Up back;
    // Home and End to the ends. True when the key was one of them.
    bool handleKey(const QKeyEvent &key);

    QSizeF pageSize(int page) const;
    // Draws a page now, on the calling thread (tests, benchmarks); views get
    // theirs from renderer().
    QImage render(int page, const QSize &size) const;

    // The drawing thread of this deck, started at the first load.
    SlideRenderer *renderer() const { return m_renderer; }
    // First pictures from the slide helper; null when there is no helper.
    SlideSketcher *sketcher() const { return m_sketcher; }
    // Counts loads and clears: a picture drawn for an older count is stale.
    quint64 loadCount() const { return m_loads; }
    QString readerFile() const;

Q_SIGNALS:
    void pageChanged(int page);
    void loaded();
    void cleared();

private:
    void startRenderer();

    QPdfDocument *m_doc = nullptr;
    QList<QSizeF> m_sizes;
    quint64 m_loads = 0;
    QThread *m_thread = nullptr;
    SlideRenderer *m_renderer = nullptr;
    SlideSketcher *m_sketcher = nullptr;
    // The shown deck reads its own copy: the reader loads pages lazily, and a
    // cache file replaced or damaged underneath would make it spin.
    QTemporaryFile *m_copy = nullptr;
    QString m_file;
    int m_pages = 0;
    int m_page = 0;
};

// Shows the deck's current slide scaled to fit on black. The page, its
// neighbours and one more ahead are drawn on the deck's drawing thread, so a
// turn only copies a finished picture to the screen. A turn to a page not yet
// drawn first shows a small picture of it, scaled up, until the whole one is
// ready: the slide helper keeps drawing those of the pages around, when
// there is a helper; the drawing thread draws the one turned to otherwise.
// Until then the last one shown stays.
class SlideView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideView)
public:
    SlideView(SlideDeck &deck, QWidget *parent);

    SlideDeck &deck() const { return m_deck; }
    // The picture of a page at this view's size: the ready one, else drawn
    // now on the calling thread.
    QImage slideImage(int page);
    // The page whose whole picture is on screen; -1 while none is.
    int shownPage() const { return m_shownPage; }
    // The page whose picture, whole or first, is on screen; -1 while none is.
    int pageOnScreen() const { return m_onScreenPage; }
    // Pages whose small first picture the view holds, in order.
    QList<int> sketchedPages() const;

Q_SIGNALS:
    // The picture of the deck's current page has been painted.
    void pageShown(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QSize fitSize(int page) const;
    QSize firstPictureSize(int page) const;
    void dropCache();
    void askAhead();
    bool sketchAhead();
    void takeRendered(quintptr view, quint64 load, int page, QSize size, const QImage &image);

    SlideDeck &m_deck;
    QHash<int, QImage> m_cache;
    QImage m_shown;
    int m_shownPage = -1;
    int m_onScreenPage = -1;
    // Small first pictures of the pages around, drawn by the helper while the
    // operator looks at a slide, so a quick turn shows one at once; when
    // there is no helper, only the page turned to gets one.
    static constexpr int FirstsAround = 6;
    QHash<int, QImage> m_firsts;
    QPointer<SlideRenderer> m_connected;
    QPointer<SlideSketcher> m_connectedSketcher;
};
