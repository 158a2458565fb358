// Helper of tst_database: posts proposals with results in a loop until it is
// killed, printing each number right after its post has returned.
#include "base/DataRoot.h"
#include "store/DataModule.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    DataRoot::setRoot(QString::fromLocal8Bit(argv[1]));
    const int start = QByteArray(argv[2]).toInt();
    try {
        DataModule db;
        for (int i = start;; ++i) {
            TableCursor &t = db.voteFile();
            t.append();
            t.setField(QStringLiteral("FileID"), i);
            t.setField(QStringLiteral("FileName"), QStringLiteral("proposal %1").arg(i));
            t.post();
            db.WriteVoteFileField(QStringLiteral("ResultD1"), QString::number(i));
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
