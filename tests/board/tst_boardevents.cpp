// Start-up and board events on the device window with the simulated board:
// the initialisation result sets the title and the hardware actions, and a
// board event from the board library runs the initialisation again.

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QtTest>

#include "board/vexo_ebdllcallbackevent.h"
#include "board/vexo_hardware.h"
#include "boardtest.h"
#include "window/zr2200.h"
#include "openedwindow.h"
#include "runwait.h"

namespace {

using Window = Vexo_Test::Opened<ZR2200>;

// The Run button's own enabled state (its tab is disabled until a sensor is chosen).
bool runButtonEnabled(Window &window)
{
    // isEnabled() would also be false while only the tab around the button is disabled.
    // WA_ForceDisabled is set when the button was disabled by itself, which is the state wanted
    // here.
    QPushButton *run = window.findChild<QPushButton *>(QStringLiteral("pushButton_run"));
    return run && !run->testAttribute(Qt::WA_ForceDisabled);
}

// True only when the button and both register actions are enabled. False can also mean that they
// disagree or that one was not found, so the tests without a board look at them one by one.
bool hardwareActionsEnabled(Window &window)
{
    QPushButton *run = window.findChild<QPushButton *>(QStringLiteral("pushButton_run"));
    QAction *read = window.findChild<QAction *>(QStringLiteral("action_readAllRegisters"));
    QAction *write = window.findChild<QAction *>(QStringLiteral("action_writeAllRegisters"));
    if (!run || !read || !write)
        return false;
    const bool enabled = runButtonEnabled(window);
    return read->isEnabled() == enabled && write->isEnabled() == enabled && enabled;
}

} // namespace

// Each test builds its own window and lets initialise() answer the modal dialog, through the
// handler that init() installs. The counters then tell how often the dialog ran and whether one
// run started inside another. Events are either posted by the test itself or fired by the
// simulated board after EVENT_DELAY.
class TestBoardEvents : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:
    // Initialisation runs since init(), the one at start-up included.
    int runs = 0;
    int depth = 0;
    // The highest depth seen; above 1 it means that a run began while another was still open.
    int maxDepth = 0;
    // Done once, inside the next initialisation run, before the dialog is shown.
    std::function<void()> duringRun;

    // The scripted user's answer to the modal initialisation dialog.
    int initialise(QDialog *dialog)
    {
        ++runs;
        ++depth;
        maxDepth = qMax(maxDepth, depth);
        if (duringRun) {
            // Copied out and cleared before the call, so a further run started by the action, or
            // following it, does not repeat it.
            auto action = duringRun;
            duringRun = nullptr;
            action();
        }
        // Spins a local event loop, so events posted to the window can be delivered while depth is
        // still above zero.
        const int result = runInitialisation(dialog);
        --depth;
        return result;
    }

    // The dialog is run through Vexo_Ui::exec, which ends in initialise(), and its result sets the
    // window's hardware state. A dialog that was cancelled counts as no hardware.
    void startUp(Window &window)
    {
        window.setHardwareState(Vexo_Ui::exec(window.initializationDialog()) == QDialog::Accepted);
    }

private slots:
    // Puts back everything a test can change: the simulated board's options and record, the cached
    // library functions and the counters. The handler comes last and is new for each test.
    void init()
    {
        sim.reset();
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        clearEbFunctionCache();
        runs = depth = maxDepth = 0;
        duringRun = nullptr;
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        scripted->dialogHandler = [this](QDialog *dialog) { return initialise(dialog); };
    }

    // Runs after a failed test too, so no handler stays installed between tests.
    void cleanup() { scripted.reset(); }

    void startUpWithTheBoard()
    {
        Window window;
        startUp(window);
        QCOMPARE(runs, 1);
        QCOMPARE(window.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
        QVERIFY(hardwareActionsEnabled(window));
        QVERIFY(window.initializationDialog()->isInitialised());
    }

    void startUpWithoutTheBoard()
    {
        sim.setOption("NO_BOARD", QStringLiteral("1"));
        Window window;
        startUp(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0 : No Hardware"));
        QVERIFY(!runButtonEnabled(window));
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("action_readAllRegisters"))->isEnabled());
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("action_writeAllRegisters"))->isEnabled());

        // The program knows its own version without a board: the About box
        // and a configuration file give it.
        scripted->clear();
        // The messages were cleared just before, so the one counted here can only be the About
        // box.
        window.findChild<QAction *>(QStringLiteral("action_about"))->trigger();
        QCOMPARE(scripted->messages.size(), 1);
        QCOMPARE(scripted->messages.first().text, QStringLiteral("Quorlin for ZR2200\n\n\nGUI Version : 2.0.3.0\nDLL Version : N/A\n"
                                                            "Firmware Version : N/A\nDUT Version : N/A\nFPGA Version : N/A"));
        const QString config = QDir::current().absoluteFilePath(QStringLiteral("without-board.xml"));
        // Queued before the save, which takes its file name from here and so opens no file dialog.
        scripted->fileNames.enqueue(config);
        window.saveConfigXml();
        const QString text = Vexo_Test::readFile(config);
        QVERIFY2(text.contains(QLatin1String("<Quorlin_config ")), qPrintable(text.left(200)));
        QVERIFY2(text.contains(QLatin1String(" version=\"2.0.3.0\"")), qPrintable(text.left(200)));
    }

    void boardEventRunsTheInitialisationAgain()
    {
        sim.setOption("NO_BOARD", QStringLiteral("1"));
        Window window;
        startUp(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0 : No Hardware"));

        // The board is plugged in; the library reports it from its own thread.
        sim.setOption("NO_BOARD", QString());
        // The board's state is changed first and the event armed second, so the run that the event
        // starts already finds the new state.
        sim.setOption("EVENT_DELAY", QStringLiteral("20"));
        // Waiting here turns the event loop, which delivers the event to the window and runs the
        // dialog inside it.
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"), 15000);
        QCOMPARE(runs, 2);
        QVERIFY(hardwareActionsEnabled(window));

        // And unplugged again.
        sim.setOption("NO_BOARD", QStringLiteral("1"));
        // As before, the board is gone before the event is armed. The third run fails, the
        // scripted user presses Cancel, and the title changes back.
        sim.setOption("EVENT_DELAY", QStringLiteral("20"));
        QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0 : No Hardware"), 15000);
        QCOMPARE(runs, 3);
        QVERIFY(!runButtonEnabled(window));
    }

    void eventDuringAMeasurementWaitsForItsEnd()
    {
        Window window;
        startUp(window);
        QCOMPARE(runs, 1);

        Vexo_Test::startContinuousRun(window);
        QCOMPARE(window.runState(), Quorlin::RunState::Running);
        // Two events are posted and delivered at once, with the window as the receiver. Both reach
        // it during the measurement and neither may open the dialog, so the count stays at 1.
        QCoreApplication::postEvent(&window, new Vexo_EbDllCallbackEvent(1));
        QCoreApplication::postEvent(&window, new Vexo_EbDllCallbackEvent(2));
        QCoreApplication::sendPostedEvents(&window);
        QCOMPARE(runs, 1);

        QVERIFY(Vexo_Test::stopRun(window));
        // Both events together lead to one run: the count goes from 1 to 2, and the second call
        // finds nothing left to do.
        window.handlePendingBoardEvent();
        QCOMPARE(runs, 2);
        window.handlePendingBoardEvent();
        QCOMPARE(runs, 2);
        QCOMPARE(window.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
    }

    void eventDuringAnInitialisationRunLeadsToOneMoreRun()
    {
        Window window;
        startUp(window);

        Window *target = &window;
        // Set after start-up, so it acts in the second run. It delivers its event at once, while
        // the dialog's handler is on the stack; a window that answered directly would take depth
        // to 2.
        duringRun = [target]() {
            QCoreApplication::postEvent(target, new Vexo_EbDllCallbackEvent(1));
            QCoreApplication::sendPostedEvents(target);
        };
        QCoreApplication::postEvent(&window, new Vexo_EbDllCallbackEvent(1));
        QCoreApplication::sendPostedEvents(&window);
        // One run at start-up, one for the first event and one for the event that came during it.
        // No waiting is needed, as sendPostedEvents returns after the last of them.
        QCOMPARE(runs, 3);
        QCOMPARE(maxDepth, 1);
        QCOMPARE(window.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
    }

    void eventDuringTheStartUpRunIsHandledAfterIt()
    {
        Window window;
        Window *target = &window;
        // The start-up run shows the dialog; an event arrives while it runs.
        duringRun = [target]() { QCoreApplication::postEvent(target, new Vexo_EbDllCallbackEvent(1)); };
        startUp(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
        // The event was only posted, so it is delivered by whichever loop turns next, and its run
        // may come after startUp() has returned.
        QTRY_COMPARE_WITH_TIMEOUT(runs, 2, 15000);
        // Gives a surplus run time to show up before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(runs, 2);
        QCOMPARE(maxDepth, 1);
    }

    // Closing tells the library to call nobody before the board is closed
    // and shut down; an event that comes all the same (already posted, or
    // fired by the library as the board goes) starts no bring-up.
    void eventsAfterClosingAreIgnored()
    {
        Window window;
        startUp(window);
        QCOMPARE(runs, 1);
        sim.clearRecord();

        // Posted but not delivered, so it is still in the queue when the window closes.
        QCoreApplication::postEvent(&window, new Vexo_EbDllCallbackEvent(1));
        window.close();
        const QStringList closingCalls{QStringLiteral("EbBoardConfigureDllEventCallback"), QStringLiteral("EbBoardClose 0"),
                                       QStringLiteral("EbShutdown")};
        // The order counts: the callback is taken back first, then the board is closed, then the
        // library is shut down. The record was cleared after start-up, so these three are all that
        // closing calls.
        QCOMPARE(sim.record(), closingCalls);
        sim.setOption("EVENT_DELAY", QStringLiteral("0"));
        // Time for an event from the library's side to arrive and be delivered; the call after it
        // delivers what is still queued.
        QTest::qWait(200);
        QCoreApplication::sendPostedEvents(&window);
        sim.setOption("EVENT_DELAY", QString());
        QCOMPARE(runs, 1);
        // An unchanged record shows that the late events made no library call at all, not merely
        // that no dialog opened.
        QCOMPARE(sim.record(), closingCalls);
    }
};

QTEST_MAIN(TestBoardEvents)
#include "tst_boardevents.moc"
