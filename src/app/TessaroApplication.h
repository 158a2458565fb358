#pragma once

#include <QApplication>

// The application object: the one place where an error that ended an event
// handler is shown to the operator, after which the program goes on.
class TessaroApplication final : public QApplication
{
    Q_OBJECT
public:
    TessaroApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The program's start: single instance, title, windows, event loop. The lock
// path is a parameter so that tests can start it beside a running program.
int RunTessaro(const QString &lockPath);
