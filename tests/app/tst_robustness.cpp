/*
 * Feeds pseudo-random byte chunks of twelve lengths to the host link while it awaits each
 * operation tag, and checks that the reply buffer stays 1024 bytes and no error dialog appears.
 * The data slot lists the tags plus an empty one. The test slot builds a fresh fixture per row,
 * shows the main window, then arms the link with Await before each chunk. main runs the test under
 * a TessaroApplication.
 */
#include "AppFixture.h"

#include "app/MainWindow.h"
#include "app/TessaroApplication.h"

#include <QRandomGenerator>

// Bytes from the host are untrusted: whatever arrives, under whatever
// operation, every handler reads within its chunk and the program goes on.
class TestRobustness final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomChunksUnderEveryTag_data();
    void randomChunksUnderEveryTag();
};

void TestRobustness::randomChunksUnderEveryTag_data()
{
    QTest::addColumn<QString>("tag");
    // The empty string is a row of its own, named "empty tag" because a row needs a printable
    // name.
    for (const QString &tag : {Tag::SerchSpk, Tag::MeetingPlace, Tag::AutoSerchSpk, Tag::LineCheck, Tag::SignIn,
                               Tag::CheckSysSet, Tag::VoteStop, Tag::MarkStop, Tag::ThreeOneStop,
                               Tag::ThreeMuchStop, Tag::Vote_Brush, Tag::FiveOneStop, Tag::FiveMuchStop,
                               Tag::PingYiStop, Tag::SeleTestCom, Tag::StartSeleTestCom, Tag::GetMcuVer,
                               Tag::GetVideoSet, Tag::DoNothing, QStringLiteral("")})
        QTest::newRow(tag.isEmpty() ? "empty tag" : qPrintable(tag)) << tag;
}

void TestRobustness::randomChunksUnderEveryTag()
{
    QFETCH(QString, tag);
    AppFixture f(0.01);
    f.app->mainWindow().show();
    // A fixed seed gives the same bytes on every run, so a failing row replays exactly.
    QRandomGenerator random(20261212);
    // Lengths run from 1 byte to 4096, with 1023, 1024 and 1025 bracketing the reply buffer size.
    const int lengths[] = {1, 2, 3, 9, 10, 16, 35, 250, 1023, 1024, 1025, 4096};
    for (int round = 0; round < 12; ++round) {
        QByteArray chunk(lengths[round], Qt::Uninitialized);
        for (char &c : chunk)
            c = char(random.bounded(256));
        // Re-armed before every chunk so each round is read under the row's tag.
        f.link().Await(tag);
        f.link().SPCommReceiveData(chunk);
        // However long the chunk, the reply buffer must still hold exactly 1024 bytes afterwards.
        QCOMPARE(f.link().ReplyBuffer().size(), 1024);
    }
    QVERIFY(f.dialogs.texts(QStringLiteral("error")).isEmpty());
}

int main(int argc, char **argv)
{
    TessaroApplication app(argc, argv);
    TestRobustness test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_robustness.moc"
