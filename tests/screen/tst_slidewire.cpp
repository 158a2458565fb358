// The slide helper's messages: a request survives the trip whole, and each
// end takes only what it can read within bounds.
#include "screen/SlideWire.h"

#include <QTest>
#include <QtEndian>

using namespace SlideWire;

namespace {

// Builds a reply header by hand, little-endian: magic at offset 0, load 7 at 4, page 3 at 12, then
// width, height and bytes per line at 16, 20 and 24. replyHeader expects load 7 and page 3 on
// every row that decodes, so these two values are fixed here.
QByteArray headerBytes(quint32 magic, qint32 w, qint32 h, qint32 bytesPerLine)
{
    // Zero-filled to HeaderSize, so any bytes after the last field written below stay zero.
    QByteArray out(HeaderSize, '\0');
    qToLittleEndian(magic, out.data());
    qToLittleEndian(quint64(7), out.data() + 4);
    qToLittleEndian(qint32(3), out.data() + 12);
    qToLittleEndian(w, out.data() + 16);
    qToLittleEndian(h, out.data() + 20);
    qToLittleEndian(bytesPerLine, out.data() + 24);
    return out;
}

// The magic a reply header must carry for DecodeReplyHeader to accept it; the "wrong magic" row
// passes a different value instead.
constexpr quint32 ReplyMagic = 0x50524c53;

} // namespace

class TestSlideWire final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestRoundTrip_data();
    void requestRoundTrip();
    void requestCutOrBroken_data();
    void requestCutOrBroken();
    void twoRequestsInOneRead();
    void replyHeader_data();
    void replyHeader();
};

void TestSlideWire::requestRoundTrip_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("file");
    QTest::newRow("a first picture") << 4 << QSize(320, 180) << QStringLiteral("/tmp/tessaro-XXXX.pdf");
    // A page of -1 with a zero size must still round-trip, since twoRequestsInOneRead sends it as
    // the first message.
    QTest::newRow("open only") << -1 << QSize(0, 0) << QStringLiteral("/tmp/a.pdf");
    QTest::newRow("a path in Chinese") << 0 << QSize(8192, 8192) << QStringLiteral("/home/会议/材料 第一.pdf");
    // An empty path must come back equal to QString(), with nothing left unread after it.
    QTest::newRow("no path") << 2 << QSize(1, 1) << QString();
}

void TestSlideWire::requestRoundTrip()
{
    QFETCH(int, page);
    QFETCH(QSize, size);
    QFETCH(QString, file);
    // Every byte of this load value differs, so a swapped or cut 64-bit field would fail the
    // compare below.
    const QByteArray bytes = EncodeRequest({0x1122334455667788ULL, page, size, file});
    Request back;
    qsizetype used = 0;
    QCOMPARE(DecodeRequest(bytes, &back, &used), Read::Done);
    // The decoder consumes exactly one whole message: here the header plus the encoded path, with
    // nothing left over.
    QCOMPARE(used, bytes.size());
    QCOMPARE(back.load, 0x1122334455667788ULL);
    QCOMPARE(back.page, page);
    QCOMPARE(back.size, size);
    QCOMPARE(back.file, file);
}

void TestSlideWire::requestCutOrBroken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Read>("read");
    const QByteArray whole = EncodeRequest({1, 2, QSize(320, 180), QStringLiteral("/tmp/deck.pdf")});
    QTest::newRow("nothing yet") << QByteArray() << Read::Incomplete;
    // A short read is Incomplete, not Bad: the caller should wait for more bytes.
    QTest::newRow("half a header") << whole.left(HeaderSize / 2) << Read::Incomplete;
    // Even one missing byte of the path keeps the whole request Incomplete.
    QTest::newRow("header without the whole path") << whole.left(whole.size() - 1) << Read::Incomplete;
    QByteArray magic = whole;
    magic[0] = 'X';
    QTest::newRow("wrong magic") << magic << Read::Bad;
    // Bad even though the message is complete: a width of MaxSide + 1 is refused however short the
    // path is.
    QTest::newRow("side beyond any screen") << EncodeRequest({1, 2, QSize(MaxSide + 1, 10), QString()}) << Read::Bad;
    QTest::newRow("negative side") << EncodeRequest({1, 2, QSize(-1, -1), QString()}) << Read::Bad;
    QByteArray longPath = whole.left(HeaderSize);
    // Cuts the message to its header and writes a path length of MaxPathBytes + 1 at offset 24,
    // where the request header keeps it.
    qToLittleEndian(quint32(MaxPathBytes + 1), longPath.data() + 24);
    // Refused from the header alone: it never waits for four kilobytes that may not come.
    QTest::newRow("path too long") << longPath << Read::Bad;
}

void TestSlideWire::requestCutOrBroken()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Read, read);
    Request request;
    // Starts at -1 so the check below shows that a decode ending in Incomplete or Bad never writes
    // used.
    qsizetype used = -1;
    QCOMPARE(DecodeRequest(bytes, &request, &used), read);
    QCOMPARE(used, qsizetype(-1));
}

void TestSlideWire::twoRequestsInOneRead()
{
    const QByteArray first = EncodeRequest({1, -1, QSize(0, 0), QStringLiteral("/tmp/deck.pdf")});
    const QByteArray second = EncodeRequest({1, 5, QSize(320, 180), QStringLiteral("/tmp/deck.pdf")});
    QByteArray bytes = first + second;
    Request request;
    qsizetype used = 0;
    QCOMPARE(DecodeRequest(bytes, &request, &used), Read::Done);
    QCOMPARE(request.page, -1);
    // Dropping the first used bytes leaves exactly the second message, which the next call must
    // read whole.
    bytes.remove(0, used);
    QCOMPARE(DecodeRequest(bytes, &request, &used), Read::Done);
    QCOMPARE(request.page, 5);
    QCOMPARE(used, bytes.size());
}

void TestSlideWire::replyHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Read>("read");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qint64>("pictureBytes");
    // 230400 is 180 lines of 1280 bytes each, and 1280 is 320 pixels at 4 bytes per pixel.
    QTest::newRow("a picture") << headerBytes(ReplyMagic, 320, 180, 1280) << Read::Done << QSize(320, 180)
                               << qint64(230400);
    // The helper's own encoder must give a header that decodes the same as the hand-built one.
    QTest::newRow("encoded by the helper")
        << EncodeReplyHeader({7, 3, QSize(320, 180), 1280}) << Read::Done << QSize(320, 180) << qint64(230400);
    // A zero-by-zero header with no line bytes is Done, and its size decodes as QSize(), not
    // QSize(0, 0).
    QTest::newRow("page not drawn") << headerBytes(ReplyMagic, 0, 0, 0) << Read::Done << QSize() << qint64(0);
    QTest::newRow("cut short") << headerBytes(ReplyMagic, 320, 180, 1280).left(HeaderSize - 1) << Read::Incomplete
                               << QSize() << qint64(0);
    QTest::newRow("wrong magic") << headerBytes(0x12345678, 320, 180, 1280) << Read::Bad << QSize() << qint64(0);
    // 1281 is not 320 × 4, so the header is refused.
    QTest::newRow("lines of the wrong length") << headerBytes(ReplyMagic, 320, 180, 1281) << Read::Bad << QSize()
                                               << qint64(0);
    // A page with no pixels cannot claim any bytes per line.
    QTest::newRow("bytes for a page not drawn") << headerBytes(ReplyMagic, 0, 0, 4) << Read::Bad << QSize()
                                                << qint64(0);
    // The line length matches the width here, so only the MaxSide bound refuses this header.
    QTest::newRow("larger than any screen") << headerBytes(ReplyMagic, MaxSide + 1, 10, (MaxSide + 1) * 4)
                                            << Read::Bad << QSize() << qint64(0);
    QTest::newRow("negative height") << headerBytes(ReplyMagic, 320, -180, 1280) << Read::Bad << QSize() << qint64(0);
}

void TestSlideWire::replyHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Read, read);
    QFETCH(QSize, size);
    QFETCH(qint64, pictureBytes);
    Reply reply;
    QCOMPARE(DecodeReplyHeader(bytes, &reply), read);
    // On rows that fail, the size and pictureBytes columns are never compared.
    if (read != Read::Done)
        return;
    QCOMPARE(reply.load, quint64(7));
    QCOMPARE(reply.page, 3);
    QCOMPARE(reply.size, size);
    QCOMPARE(reply.pictureBytes(), pictureBytes);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestSlideWire)
#include "tst_slidewire.moc"
