// Run control of the generic window on the simulated board: the run's block
// parameters, locking and unlocking, stopping, the block time-out with its
// warning and waiting dialog, and a board event held during a run.
#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>
#include <memory>
#include <qwt_plot.h>
#include <qwt_scale_div.h>

#include "board/vexo_ebdllcallbackevent.h"
#include "logcapture.h"
#include "measurement/vexo_runparameters.h"
#include "measurementwindow.h"
#include "runwait.h"
#include "simboard.h"
#include "testsupport.h"

namespace {

QList<QWidget *> lockedWidgets(MeasurementWindow &w)
{
    Ui::MainWindow_Quorlin &ui = w.ui;
    return {ui.tab_virtualDevice, ui.tab_sensorDB, ui.tab_helpBar, ui.frame_customerInput,
            ui.frame_firstRow, ui.frame_secondRow, ui.toolBar, w.ui.frame_plot->toolBar()};
}

QStringList enabledStates(MeasurementWindow &w)
{
    QStringList states;
    for (QWidget *widget : lockedWidgets(w))
        states << widget->objectName() + (widget->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
    return states;
}

QStringList allStates(MeasurementWindow &w, bool enabled)
{
    QStringList states;
    for (QWidget *widget : lockedWidgets(w))
        states << widget->objectName() + (enabled ? QStringLiteral(" on") : QStringLiteral(" off"));
    return states;
}

} // namespace

class TestRunControl : public QObject
{
    Q_OBJECT

    Vexo_Test::SimBoard sim;
    std::unique_ptr<Vexo_Test::LogCapture> log;

    // Clicks Run and lets the events come until the run has ended.
    void startRun(MeasurementWindow &w)
    {
        w.ui.pushButton_run->setChecked(true);
        QVERIFY(Vexo_Test::waitForRunEnd(w));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(Vexo_Test::useShippedData());
        QVERIFY2(sim.load(), qPrintable(sim.library.errorString()));
        log = std::make_unique<Vexo_Test::LogCapture>(Vexo_Test::LogCapture::Forwarding::On);
    }

    void init()
    {
        sim.setOption("SAMPLE_RATE", "0");
        sim.setOption("FAIL_SAMPLE_FROM", "");
        sim.setOption("FAIL_SAMPLE_COUNT", "");
        sim.reset();
        log->clear();
    }

    void cleanupTestCase()
    {
        log.reset();
        sim.setOption("SAMPLE_RATE", "");
    }

    // Both rules from one table: "power of two" is the generic window's,
    // "seconds" the device window's.
    void runParameters_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<double>("limit");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("window");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("blockLimit");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<bool>("scrolling");
        const QString powerOfTwo = QStringLiteral("power of two"), seconds = QStringLiteral("seconds");
        QTest::newRow("continuous at 32") << powerOfTwo << 32.0 << true << 5.0 << qint64(115200) << 1.0 << 32 << 0 << 6000 << true;
        QTest::newRow("1 s at 32") << powerOfTwo << 32.0 << false << 1.0 << qint64(32) << 1.0 << 32 << 1 << 6000 << false;
        QTest::newRow("100 s at 32") << powerOfTwo << 32.0 << false << 100.0 << qint64(3200) << 100.0 << 4096 << 1 << 133000 << false;
        QTest::newRow("0 s at 32") << powerOfTwo << 32.0 << false << 0.0 << qint64(0) << 0.0 << 0 << 1 << 5000 << false;
        QTest::newRow("continuous at 10 kHz") << powerOfTwo << 10000.0 << true << 1.0 << qint64(36000000) << 1.0 << 16384 << 0 << 6638 << true;
        QTest::newRow("continuous at 1") << powerOfTwo << 1.0 << true << 1.0 << qint64(3600) << 1.0 << 1 << 0 << 6000 << true;
        QTest::newRow("3 s at 33.3") << powerOfTwo << 33.3 << false << 3.0 << qint64(99) << 3.0 << 128 << 1 << 8843 << false;
        QTest::newRow("device: continuous at 32") << seconds << 32.0 << true << 5.0 << qint64(160) << 10.0 << 32 << 0 << 6000 << true;
        QTest::newRow("device: 3 s at 32") << seconds << 32.0 << false << 3.0 << qint64(96) << 10.0 << 32 << 3 << 6000 << true;
        QTest::newRow("device: 100 s at 32") << seconds << 32.0 << false << 100.0 << qint64(3200) << 10.0 << 32 << 100 << 6000 << true;
        QTest::newRow("device: 3 s at 33.3") << seconds << 33.3 << false << 3.0 << qint64(99) << 10.0 << 33 << 3 << 5990 << true;
        QTest::newRow("device: 0 s at 32") << seconds << 32.0 << false << 0.0 << qint64(0) << 10.0 << 32 << 0 << 6000 << true;
    }

    void runParameters()
    {
        QFETCH(QString, rule);
        QFETCH(double, frequency);
        QFETCH(bool, continuous);
        QFETCH(double, limit);
        QFETCH(qint64, total);
        QFETCH(double, window);
        QFETCH(int, block);
        QFETCH(int, blockLimit);
        QFETCH(int, timeout);
        QFETCH(bool, scrolling);
        const Vexo_RunParameters r = rule == QLatin1String("seconds")
                                         ? Vexo_RunParameters::secondBlocks(frequency, continuous, limit)
                                         : Vexo_RunParameters::powerOfTwoBlocks(frequency, continuous, limit);
        QCOMPARE(r.totalSamples, total);
        QCOMPARE(r.plotWindowSeconds, window);
        QCOMPARE(r.blockSize, block);
        QCOMPARE(r.blockLimit, blockLimit);
        QCOMPARE(r.timeoutMs, timeout);
        QCOMPARE(r.continuous, continuous);
        QCOMPARE(r.scrolling, scrolling);
        QCOMPARE(r.samplingFrequency, frequency);
    }

    void limitedRun_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("block");
        QTest::addColumn<qint64>("converted");
        QTest::newRow("1 s") << 1.0 << 32 << qint64(32);
        QTest::newRow("100 s") << 100.0 << 4096 << qint64(3200);
        QTest::newRow("0 s") << 0.0 << 0 << qint64(0);
    }

    void limitedRun()
    {
        QFETCH(double, seconds);
        QFETCH(int, block);
        QFETCH(qint64, converted);
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.samplingFrequency = 32;
        w.ui.radioButton_runLimit->setChecked(true);
        w.ui.doubleSpinBox_sampleLimit->setValue(seconds);
        w.sampleTimes = {7, 8, 9}; // left over from an earlier run
        w.displayValues[0] = {1, 2, 3};

        startRun(w);

        QCOMPARE(w.captureThread.blockSize, block);
        QCOMPARE(w.captureThread.blockLimit, 1);
        QVERIFY(w.captureThread.isFinished());
        QCOMPARE(w.plotWindowSeconds, seconds);
        if (converted == 0) {
            QVERIFY(w.conversions.isEmpty());
            QVERIFY(log->linesContaining(QStringLiteral("Total Captured")).isEmpty());
            QVERIFY(w.sampleTimes.isEmpty()); // cleared at the start
        } else {
            QCOMPARE(w.conversions.size(), 1);
            QCOMPARE(w.conversions.first().first, qint64(0));
            QCOMPARE(w.conversions.first().count, converted);
            QCOMPARE(w.conversions.first().timesBefore, 0);
            QCOMPARE(w.captureThread.samples.size(), block);
            QCOMPARE(log->linesContaining(QStringLiteral("Total Captured")),
                     QStringList({QStringLiteral("Total Captured %1 samples").arg(block)}));
            QCOMPARE(w.sampleTimes.size(), int(converted));
        }
        QVERIFY(!w.ui.pushButton_run->isChecked());
        QCOMPARE(w.ui.pushButton_run->text(), QStringLiteral("Run"));
        QCOMPARE(w.runState(), Quorlin::RunState::Idle);
        QVERIFY(!QApplication::overrideCursor());
    }

    void continuousRunStoppedWithTheButton()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.samplingFrequency = 32;
        w.ui.radioButton_runContinous->setChecked(true);
        w.ui.tabWidget_left->setCurrentIndex(1);
        QStringList during;
        qint64 producerAhead = 0;
        w.onConvert = [&](qint64 first, qint64) {
            if (first == 0) {
                during = enabledStates(w);
                QCOMPARE(w.ui.pushButton_run->text(), QStringLiteral("Stop"));
                QCOMPARE(w.ui.tabWidget_left->currentIndex(), 0);
                QCOMPARE(w.runState(), Quorlin::RunState::Running);
                QVERIFY(QApplication::overrideCursor());
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            } else if (first == 64) {
                // Values 0 to 575 in place of the board's once the run has
                // all its samples: the last second's figures differ from the
                // whole run's.
                w.displayValues[0].clear();
                for (int i = 0; i < 18 * 32; ++i)
                    w.displayValues[0].append(i);
            } else if (first == 32) {
                // The user's Stop, handled in the loop's event processing
                // after the producer has used up its room (sixteen blocks
                // ahead plus the two given back) and waits for more.
                QTimer::singleShot(0, &w, [&] {
                    QElapsedTimer timer;
                    timer.start();
                    while (w.captureThread.samplesRead() < 18 * 32 && timer.elapsed() < 10000)
                        QThread::msleep(5);
                    producerAhead = w.captureThread.samplesRead();
                    QThread::msleep(100);
                    w.ui.pushButton_run->setChecked(false);
                });
            }
        };

        startRun(w);

        QCOMPARE(during, allStates(w, false));
        QCOMPARE(producerAhead, qint64(18 * 32));
        // Two blocks taken, then the sixteen blocks the producer had read
        // ahead are kept as well: nothing read from the board is dropped.
        QCOMPARE(w.conversions.size(), 3);
        QCOMPARE(w.conversions.at(1).first, qint64(32));
        QCOMPARE(w.conversions.at(1).count, qint64(32));
        QCOMPARE(w.conversions.at(2).first, qint64(64));
        QCOMPARE(w.conversions.at(2).count, qint64(16 * 32));
        QVERIFY(w.captureThread.isFinished());
        QVERIFY(w.captureThread.stopRequested);
        // The producer was far ahead and waiting for room: the stop ended
        // that wait instead of its time-out.
        QVERIFY(log->linesContaining(QStringLiteral("semaphore")).isEmpty());
        QCOMPARE(log->linesContaining(QStringLiteral("Total Captured")),
                 QStringList({"Total Captured 32 samples", "Total Captured 64 samples"}));
        QCOMPARE(enabledStates(w), allStates(w, true));
        QCOMPARE(w.ui.pushButton_run->text(), QStringLiteral("Run"));
        QCOMPARE(w.plotWindowSeconds, 1.0);
        QCOMPARE(w.runState(), Quorlin::RunState::Idle);
        QVERIFY(!QApplication::overrideCursor());
        // Final figures over the whole run of 576 values 0 to 575: mean
        // 287.5, 575 from lowest to highest, sqrt(576 x 577 / 12) rms (the
        // last second's would be 559.5, 32 and 9.66954).
        QTableWidget *table = w.ui.tableWidget_measuredSystemPerformance;
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("287.5 mV"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("575 mVpp"));
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("166.421 mV rms"));
        // And the plot rescaled to the whole run: all 576 samples in time,
        // ten times their spread in value, [5.5 x 0 - 4.5 x 575, 5.5 x 575].
        QCOMPARE(w.ui.frame_plot->curvePointCount(), 18 * 32);
        const QwtPlot *plot = w.ui.frame_plot->plot();
        QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 0.0);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 575.0 / 32);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).lowerBound(), -2587.5);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 3162.5);
    }

    // At the board's own pace a Stop in the middle of the second block ends
    // the run at once: the thread stops after the sample it is reading, the
    // loop takes no other block, and the samples of the unfinished block
    // are kept.
    void stopEndsTheRunWithinTheBlock()
    {
        sim.setOption("SAMPLE_RATE", "32");
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.samplingFrequency = 32;
        w.ui.radioButton_runContinous->setChecked(true);
        w.onConvert = [&](qint64 first, qint64) {
            if (first == 0) // half a second into the second block
                QTimer::singleShot(500, &w, [&w] { w.ui.pushButton_run->setChecked(false); });
        };
        startRun(w);

        QCOMPARE(w.conversions.size(), 2);
        QCOMPARE(w.conversions.at(0).count, qint64(32));
        QCOMPARE(w.conversions.at(1).first, qint64(32));
        const qint64 partial = w.conversions.at(1).count;
        QVERIFY2(partial > 0 && partial < 32, qPrintable(QString::number(partial)));
        QCOMPARE(w.captureThread.samples.size(), int(32 + partial));
        QCOMPARE(w.sampleTimes.size(), int(32 + partial));
        QCOMPARE(log->linesContaining(QStringLiteral("Total Captured")), QStringList({"Total Captured 32 samples"}));
        QCOMPARE(w.lastRunEnd(), Quorlin::RunEnd::Stopped);
    }

    // Register transfers, Read/Write All and loading a configuration (also a
    // recent one) talk to the board or replace its configuration: they wait
    // for the end of the run; quitting does not.
    void boardActionsWaitForTheEndOfARun()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.setHardwareState(true);
        w.samplingFrequency = 32;
        w.ui.radioButton_runLimit->setChecked(true);
        Ui::MainWindow_Quorlin &ui = w.ui;
        const QList<QAction *> actions = {ui.action_readAllRegisters, ui.action_writeAllRegisters, ui.action_loadConfig};
        auto *read = w.findChild<QPushButton *>(QStringLiteral("PushButton_Read_0x10"));
        auto *write = w.findChild<QPushButton *>(QStringLiteral("PushButton_Write_0x10"));
        auto *status = w.findChild<QPushButton *>(QStringLiteral("PushButton_Write_0x00"));
        QVERIFY(read && write && status);
        QVERIFY(!status->isEnabled()); // the status register is read-only
        auto states = [&]() {
            QStringList s;
            for (QAction *action : actions)
                s << action->objectName() + (action->isEnabled() ? " on" : " off");
            for (QPushButton *button : {read, write, status})
                s << button->objectName() + (button->isEnabled() ? " on" : " off");
            s << QStringLiteral("recent") + (ui.menu_recentConfigurations->isEnabled() ? " on" : " off");
            s << QStringLiteral("quit") + (ui.action_quit->isEnabled() ? " on" : " off");
            return s;
        };
        const QStringList before = states();
        QCOMPARE(before, QStringList({"action_readAllRegisters on", "action_writeAllRegisters on", "action_loadConfig on",
                                      "PushButton_Read_0x10 on", "PushButton_Write_0x10 on",
                                      "PushButton_Write_0x00 off", "recent on", "quit on"}));
        QStringList during;
        w.onConvert = [&](qint64, qint64) { during = states(); };
        startRun(w);
        QCOMPARE(during, QStringList({"action_readAllRegisters off", "action_writeAllRegisters off", "action_loadConfig off",
                                      "PushButton_Read_0x10 off", "PushButton_Write_0x10 off",
                                      "PushButton_Write_0x00 off", "recent off", "quit on"}));
        QCOMPARE(states(), before);
    }

    void runButtonClickedAgainDuringARun()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.samplingFrequency = 32;
        w.ui.radioButton_runContinous->setChecked(true);
        w.onConvert = [&](qint64 first, qint64) {
            if (first == 0) { // Stop and Run again before the loop looked
                w.ui.pushButton_run->setChecked(false);
                w.ui.pushButton_run->setChecked(true);
            } else if (first == 64) {
                w.ui.pushButton_run->setChecked(false);
            }
        };
        startRun(w);
        // The third block, then what the producer had read ahead.
        QCOMPARE(w.conversions.size(), 4);
        QCOMPARE(w.conversions.at(2).first, qint64(64));
        QCOMPARE(w.conversions.at(2).timesBefore, 64);
        QCOMPARE(w.conversions.at(3).first, qint64(96));
        QCOMPARE(w.ui.pushButton_run->text(), QStringLiteral("Run"));
        QCOMPARE(enabledStates(w), allStates(w, true));
    }

    void noHardwareEndsAtOnce()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.samplingFrequency = 0;
        startRun(w);
        QVERIFY(w.conversions.isEmpty());
        QVERIFY(!w.captureThread.isRunning());
        QVERIFY(!w.ui.pushButton_run->isChecked());
        QCOMPARE(w.ui.pushButton_run->text(), QStringLiteral("Run"));
        QCOMPARE(enabledStates(w), allStates(w, true));
    }

    // The board delivers nothing: the thread ends at once, the window waits
    // out its block time-out and names the board's error.
    void blockTimeOutAfterTheThreadEnded()
    {
        sim.setOption("FAIL_SAMPLE_FROM", "1");
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.samplingFrequency = 32;
        w.ui.radioButton_runContinous->setChecked(true);
        startRun(w);
        QVERIFY(w.conversions.isEmpty());
        QCOMPARE(user.shown().filter(QStringLiteral("Warning|")),
                 QStringList({"Warning|Wait too long for the data, capture will stop.\n"
                              "Possible Reason: Converter did not answer (simulated fault)"}));
        const Vexo_Ui::Message warning = user.messages.last();
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QCOMPARE(warning.parent, &w);
        QCOMPARE(w.ui.pushButton_run->text(), QStringLiteral("Run"));
        QVERIFY(!QApplication::overrideCursor());
    }

    // The board is too slow: the window gives up on the block while the
    // thread still reads, shows the waiting dialog until the thread has
    // ended after its current sample, and keeps the samples of the
    // unfinished block.
    void blockTimeOutWhileTheThreadStillReads()
    {
        Vexo_Test::ScriptedUi user;
        MeasurementWindow w;
        w.samplingFrequency = 32;
        w.ui.radioButton_runLimit->setChecked(true);
        w.ui.doubleSpinBox_sampleLimit->setValue(1);

        QStringList seen;
        bool threadRunningWhenSeen = false;
        Qt::CursorShape cursor = Qt::ArrowCursor;
        QTimer probe;
        probe.setInterval(100);
        connect(&probe, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                QDialog *dialog = qobject_cast<QDialog *>(top);
                if (!dialog || !dialog->isVisible() || dialog->parent())
                    continue;
                for (QLabel *label : dialog->findChildren<QLabel *>())
                    if (!seen.contains(label->text()))
                        seen << label->text();
                threadRunningWhenSeen = w.captureThread.isRunning();
                if (QApplication::overrideCursor())
                    cursor = QApplication::overrideCursor()->shape();
            }
        });
        probe.start();
        // A sample every 1.43 s from now (the board's clock starts with the
        // setting): four arrive within the block's 6 s, the fifth is a
        // second away when the window gives up.
        sim.setOption("SAMPLE_RATE", "0.7");
        startRun(w);
        probe.stop();

        QCOMPARE(user.shown().filter(QStringLiteral("Wait too long")).size(), 1);
        QCOMPARE(seen, QStringList({"Wait for capture thread to finish"}));
        QVERIFY(threadRunningWhenSeen);
        QCOMPARE(cursor, Qt::WaitCursor);
        QVERIFY(w.captureThread.isFinished());
        const int read = w.captureThread.samples.size();
        QVERIFY2(read > 0 && read < 32, qPrintable(QString::number(read)));
        QCOMPARE(w.conversions.size(), 1);
        QCOMPARE(w.conversions.first().first, qint64(0));
        QCOMPARE(w.conversions.first().count, qint64(read));
        QCOMPARE(w.sampleTimes.size(), read);
        // The board had no error to give: the warning says what happened.
        QCOMPARE(user.shown().filter(QStringLiteral("Wait too long")).first(),
                 QStringLiteral("Warning|Wait too long for the data, capture will stop.\nPossible Reason: "
                                "The board sent only %1 of the 32 samples of a block within 6 s").arg(read));
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (QDialog *dialog = qobject_cast<QDialog *>(top))
                QVERIFY(!dialog->isVisible() || dialog->parent());
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void boardEventDuringARunIsHandledAfterIt()
    {
        Vexo_Test::ScriptedUi user;
        int initialisations = 0;
        user.dialogHandler = [&](QDialog *) {
            ++initialisations;
            return int(QDialog::Rejected);
        };
        MeasurementWindow w;
        w.samplingFrequency = 32;
        w.ui.radioButton_runContinous->setChecked(true);
        bool heldDuringRun = false;
        w.onConvert = [&](qint64 first, qint64) {
            if (first == 0) {
                QCoreApplication::postEvent(&w, new Vexo_EbDllCallbackEvent(1));
            } else if (first == 32) {
                heldDuringRun = w.boardEventPending && initialisations == 0;
                w.ui.pushButton_run->setChecked(false);
            }
        };
        startRun(w);
        QVERIFY(heldDuringRun);
        QCOMPARE(initialisations, 1);
        QVERIFY(!w.boardEventPending);
        QVERIFY(w.windowTitle().endsWith(QLatin1String("No Hardware")));
        QVERIFY(!w.ui.pushButton_run->isEnabled());
        QCoreApplication::processEvents();
        QCOMPARE(initialisations, 1);
    }
};

QTEST_MAIN(TestRunControl)
#include "tst_runcontrol.moc"
