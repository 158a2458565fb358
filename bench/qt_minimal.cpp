// The smallest Qt Widgets program with a window up, idle: the baseline of
// bench_memory. Prints its resident size in kB after a few quiet seconds.

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 700);
    window.show();
    QTimer::singleShot(4000, &app, [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    std::printf("RSS %lld\n", line.mid(6).trimmed().split(' ').first().toLongLong());
        }
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
