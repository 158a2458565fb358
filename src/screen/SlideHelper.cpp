// tessaro-slides: draws pages of the deck the program shows, one wish at a
// time, read from standard input; the pictures go to standard output. Ends
// when its input ends or cannot be read.

#include "screen/SlidePaper.h"
#include "screen/SlideWire.h"

#include <QCoreApplication>
#include <QPdfDocument>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int PipeBytes = 1 << 20;

bool writeAll(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// One request from standard input; false at its end or on a broken one.
bool readRequest(QByteArray &buffer, SlideWire::Request *request)
{
    for (;;) {
        qsizetype used = 0;
        switch (SlideWire::DecodeRequest(buffer, request, &used)) {
        case SlideWire::Read::Done:
            buffer.remove(0, used);
            return true;
        case SlideWire::Read::Bad:
            return false;
        case SlideWire::Read::Incomplete:
            break;
        }
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer.append(chunk, n);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Room for a whole first picture in the pipe: written at once, not in
    // turns with the program's reading.
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, PipeBytes);
    QPdfDocument doc;
    quint64 docLoad = 0;
    bool open = false;
    QByteArray buffer;
    SlideWire::Request request;
    while (readRequest(buffer, &request)) {
        if (!open || request.load != docLoad) {
            doc.close();
            open = doc.load(request.file) == QPdfDocument::Error::None;
            docLoad = request.load;
        }
        if (request.page < 0)
            continue;
        QImage picture;
        if (open && request.page < doc.pageCount() && !request.size.isEmpty())
            picture = SlideOnPaper(doc.render(request.page, request.size));
        if (picture.size() != request.size)
            picture = QImage();
        SlideWire::Reply reply;
        reply.load = request.load;
        reply.page = request.page;
        reply.size = picture.isNull() ? QSize(0, 0) : picture.size();
        reply.bytesPerLine = picture.isNull() ? 0 : picture.width() * 4;
        const QByteArray head = SlideWire::EncodeReplyHeader(reply);
        if (!writeAll(head.constData(), head.size()))
            return 0;
        // 32-bit lines carry no padding.
        if (!picture.isNull() && !writeAll(reinterpret_cast<const char *>(picture.constBits()), reply.pictureBytes()))
            return 0;
    }
    return 0;
}
