// Helper of tst_ballotstore: adds a proposal and stores a whole ballot result
// on it in a loop until it is killed, printing each number once its store has
// returned.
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
            t.setField(QStringLiteral("VoteYesOrNo"), QStringLiteral("No"));
            t.post();
            BallotResult r;
            r.stopTag = QStringLiteral("VoteStop");
            r.results = {i, i + 1, i + 2};
            r.noPress = i + 3;
            r.passOrNo = QStringLiteral("\npassed %1").arg(i);
            r.date = QStringLiteral("date %1").arg(i);
            r.runKey = QStringLiteral("run %1").arg(i);
            db.StoreBallotResult(r);
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
