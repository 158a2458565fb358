#pragma once

// Every pause and timer interval of the program passes through here, so that
// tests can run the clock faster. The serial link's 80 ms chunk gap does not:
// it belongs to the wire, not to the program's pace.
class QObject;
class QTimer;

namespace Timing {

// 1.0 in the program; a test may set 0.1 to run ten times faster.
void setScale(double scale);
double scale();

// A nominal interval in ms, scaled; never below 1 ms for a nominal above 0.
int interval(int nominalMs);

// The one pause helper: blocks the calling (window) thread for the scaled
// interval. Frames already handed to the link still leave on time because the
// port has its own thread; received chunks and timer ticks wait until the
// calling handler returns.
void pause(int nominalMs);

// A stopped timer owned by owner, named as logs and tests know it, at the
// scaled interval.
QTimer *namedTimer(QObject *owner, const char *name, int nominalMs);

} // namespace Timing
