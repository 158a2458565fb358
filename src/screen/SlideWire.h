#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

// What the program and its slide helper (tessaro-slides) say to each other
// over the helper's standard input and output. The helper draws small first
// pictures of pages in its own process: the PDF reader draws one page at a
// time per process, so a picture wanted now never waits behind a whole page
// being drawn ahead. Both ends come from this tree, yet each reads the other
// within bounds: a helper gone wrong must not make the program take a
// picture of the wrong size.
namespace SlideWire {

constexpr int HeaderSize = 28;
// Larger than any screen; a side beyond it is a broken message.
constexpr int MaxSide = 8192;
constexpr int MaxPathBytes = 4096;

enum class Read { Incomplete, Bad, Done };

// Draw page of the deck (load counts the program's loads; file is the
// copy it reads) at size. A page below 0 only opens the file, so the first
// real wish does not wait for the reader to parse it.
struct Request {
    quint64 load = 0;
    qint32 page = -1;
    QSize size;
    QString file;
};

// The picture that follows has size.height() lines of bytesPerLine bytes,
// 32-bit RGB; an empty size means the page could not be drawn.
struct Reply {
    quint64 load = 0;
    qint32 page = -1;
    QSize size;
    qint32 bytesPerLine = 0;
    qint64 pictureBytes() const { return qint64(size.height()) * bytesPerLine; }
};

QByteArray EncodeRequest(const Request &request);
// Reads one request from the front of bytes; used tells how many bytes it took.
Read DecodeRequest(QByteArrayView bytes, Request *request, qsizetype *used);

QByteArray EncodeReplyHeader(const Reply &reply);
// Reads a reply's header (HeaderSize bytes) from the front of bytes.
Read DecodeReplyHeader(QByteArrayView bytes, Reply *reply);

} // namespace SlideWire
