#ifndef RUNWAIT_H
#define RUNWAIT_H

// Waiting for a window's run: a run goes on in the event loop after the Run
// click has returned, so a test that clicks Run lets the events come (as the
// program's event loop would) until the window is idle again.

#include <QDeadlineTimer>
#include <QtTest>

#include "window/quorlin.h"

namespace Vexo_Test {

// True once the window's run has ended (at once when none is going on);
// false when it still goes on after ms.
inline bool waitForRunEnd(Quorlin &window, int ms = 60000)
{
    return QTest::qWaitFor([&window]() { return window.runState() == Quorlin::RunState::Idle; }, ms);
}

// A run of the window's measurement that goes on until stopRun(): the
// window is measuring, with whatever board there is, for as long as a test
// needs it to.
inline void startContinuousRun(Quorlin &window, double samplingFrequency = 32.0)
{
    window.run().start(Vexo_RunParameters::secondBlocks(samplingFrequency, true, 0.0));
}

inline bool stopRun(Quorlin &window, int ms = 20000)
{
    window.run().stop();
    return waitForRunEnd(window, ms);
}

} // namespace Vexo_Test

#endif
