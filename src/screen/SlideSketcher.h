#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include "screen/SlideWire.h"

#include <optional>

class QProcess;
class QTimer;

// Small first pictures of pages, shown when a page is turned to before it
// was drawn, from the slide helper (tessaro-slides) in its own process, so
// they never wait for the page the drawing thread is busy with. Lives on the window thread; the
// pictures are read there as they come, a few hundred kilobytes each.
class SlideSketcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideSketcher)
public:
    explicit SlideSketcher(QObject *parent = nullptr);
    ~SlideSketcher() override;

    // The helper beside the program (build tree) or in its libexec folder;
    // empty when there is none. Tests and benchmarks name theirs.
    static QString program();
    static void setProgram(const QString &path);

    // Starts the helper and has it read the deck before anyone asks.
    void open(quint64 load, const QString &file);
    // A newer wish of view replaces its older one. False when no helper can
    // draw (none installed, or it failed again and again): the caller draws
    // the picture itself.
    bool want(quintptr view, quint64 load, const QString &file, int page, QSize size);
    bool usable() const;
    // How long one picture may take before the helper counts as hung.
    void setTimeLimit(int ms);

Q_SIGNALS:
    void drawn(quintptr view, quint64 load, int page, QSize size, QImage image);

private:
    struct Wish {
        quintptr view = 0;
        quint64 load = 0;
        QString file;
        int page = -1;
        QSize size;
    };
    bool start();
    void sendNext();
    void readPictures();
    void helperEnded();

    QProcess *m_process = nullptr;
    QList<Wish> m_wishes;
    std::optional<Wish> m_busy;
    // The reply being read, and its picture so far.
    std::optional<SlideWire::Reply> m_reply;
    QImage m_picture;
    qint64 m_got = 0;
    int m_failures = 0;
    QTimer *m_deadline;
};
