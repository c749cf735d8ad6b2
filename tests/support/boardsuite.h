#ifndef BOARDSUITE_H
#define BOARDSUITE_H

// The base of the test objects that run the program on the simulated board
// with the shipped device data: before the first test the board library is
// loaded and the data copied into the working folder, then the suite's own
// startSuite().

#include <QObject>
#include <QtTest>
#include <memory>

#include "simboard.h"
#include "testsupport.h"

namespace Vexo_Test {

class BoardSuite : public QObject
{
    Q_OBJECT

protected:
    virtual void startSuite() {}

    SimBoard sim;
    // The scripted user, for the suites that make one for each test.
    std::unique_ptr<ScriptedUi> scripted;

private slots:
    void initTestCase()
    {
        QVERIFY(sim.load());
        QVERIFY(useShippedData());
        startSuite();
    }
};

} // namespace Vexo_Test

#endif
