#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QWidget>

class QKeyEvent;
class QPdfDocument;
class QTemporaryFile;

// One open deck of slides (a PDF) and the slide shown now. Every view of the
// deck follows its page, so paging on the audience window or on the preview
// moves both.
class SlideDeck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideDeck)
public:
    explicit SlideDeck(QObject *parent = nullptr);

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
    QImage render(int page, const QSize &size) const;

Q_SIGNALS:
    void pageChanged(int page);
    void loaded();
    void cleared();

private:
    QPdfDocument *m_doc = nullptr;
    // The shown deck reads its own copy: the reader loads pages lazily, and a
    // cache file replaced or damaged underneath would make it spin.
    QTemporaryFile *m_copy = nullptr;
    QString m_file;
    int m_pages = 0;
    int m_page = 0;
};

// Shows the deck's current slide scaled to fit on black. Pages near the
// current one are drawn ahead while the program is idle, so turning a page
// only copies a finished picture to the screen.
class SlideView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideView)
public:
    SlideView(SlideDeck &deck, QWidget *parent);

    SlideDeck &deck() const { return m_deck; }
    // The picture of a page at this view's size (drawn now when not ready).
    QImage slideImage(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void dropCache();
    void prefetch();

    SlideDeck &m_deck;
    QHash<int, QImage> m_cache;
    bool m_prefetchQueued = false;
};
