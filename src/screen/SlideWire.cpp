/*
 * Packs and unpacks the 28-byte little-endian headers exchanged with the slide helper. Requests
 * and replies share one layout: magic at offset 0, load at 4, page at 12, width at 16, height at
 * 20, and at 24 a 32-bit field holding a request's UTF-8 path length or a reply's bytesPerLine. A
 * request's path follows its header. The decoders answer Incomplete until enough bytes are
 * buffered and Bad on a wrong magic or an out-of-range field, and they write their outputs only
 * when they return Done.
 */
#include "screen/SlideWire.h"

#include <QtEndian>

namespace SlideWire {

namespace {

constexpr quint32 RequestMagic = 0x51524c53; // "SLRQ" little-endian
constexpr quint32 ReplyMagic = 0x50524c53;   // "SLRP"

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

quint32 get32(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

quint64 get64(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<quint64>(bytes.data() + at);
}

bool sideOk(qint32 side)
{
    return side >= 0 && side <= MaxSide;
}

} // namespace

QByteArray EncodeRequest(const Request &request)
{
    const QByteArray path = request.file.toUtf8();
    QByteArray out;
    out.reserve(HeaderSize + path.size());
    put32(out, RequestMagic);
    put64(out, request.load);
    put32(out, quint32(request.page));
    put32(out, quint32(request.size.width()));
    put32(out, quint32(request.size.height()));
    put32(out, quint32(path.size()));
    out.append(path);
    return out;
}

Read DecodeRequest(QByteArrayView bytes, Request *request, qsizetype *used)
{
    if (bytes.size() < HeaderSize)
        return Read::Incomplete;
    const auto w = qint32(get32(bytes, 16));
    const auto h = qint32(get32(bytes, 20));
    const quint32 pathBytes = get32(bytes, 24);
    // Header fields are checked before waiting for the path, so an impossible length such as
    // 100000 is rejected at once instead of leaving the reader waiting for bytes that will not
    // come.
    if (get32(bytes, 0) != RequestMagic || !sideOk(w) || !sideOk(h) || pathBytes > quint32(MaxPathBytes))
        return Read::Bad;
    // Nothing is written to request or used until the whole message is present.
    if (bytes.size() < HeaderSize + qsizetype(pathBytes))
        return Read::Incomplete;
    request->load = get64(bytes, 4);
    request->page = qint32(get32(bytes, 12));
    request->size = QSize(w, h);
    request->file = QString::fromUtf8(bytes.sliced(HeaderSize, pathBytes));
    *used = HeaderSize + pathBytes;
    return Read::Done;
}

QByteArray EncodeReplyHeader(const Reply &reply)
{
    QByteArray out;
    out.reserve(HeaderSize);
    put32(out, ReplyMagic);
    put64(out, reply.load);
    put32(out, quint32(reply.page));
    put32(out, quint32(reply.size.width()));
    put32(out, quint32(reply.size.height()));
    put32(out, quint32(reply.bytesPerLine));
    return out;
}

Read DecodeReplyHeader(QByteArrayView bytes, Reply *reply)
{
    if (bytes.size() < HeaderSize)
        return Read::Incomplete;
    const auto w = qint32(get32(bytes, 16));
    const auto h = qint32(get32(bytes, 20));
    const auto bpl = qint32(get32(bytes, 24));
    if (get32(bytes, 0) != ReplyMagic || !sideOk(w) || !sideOk(h))
        return Read::Bad;
    // Packed 32-bit lines, or nothing at all for a page that was not drawn.
    const bool empty = w == 0 || h == 0;
    // For a drawn page of width 100 the only accepted bpl is 400; w is at most 8192, so w * 4
    // cannot overflow.
    if (empty ? bpl != 0 : bpl != w * 4)
        return Read::Bad;
    reply->load = get64(bytes, 4);
    reply->page = qint32(get32(bytes, 12));
    // Either side zero yields a null QSize, whose pictureBytes is -1 * 0 = 0, so no picture bytes
    // follow.
    reply->size = empty ? QSize() : QSize(w, h);
    reply->bytesPerLine = bpl;
    return Read::Done;
}

} // namespace SlideWire
