// Board faults during a measurement on the device window with the shipped
// device data: sample reads failing inside a block and at its start, a board
// too slow for the block time-out, a register write failing as the run
// starts, and the board unplugged in the middle of a continuous run. Each
// ends with its box (or none), within the block and thread time-outs, in
// an unlocked window that measures again once the fault is gone, and with the
// user's files untouched.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "board/vexo_hardware.h"
#include "reliabilityfixture.h"

using Reliability::InitRun;
using Reliability::Window;

namespace {

const QString timeOutText = QStringLiteral("Warning|Wait too long for the data, capture will stop.\nPossible Reason: %1");

using Knobs = QList<QPair<QString, QString>>;

} // namespace

Q_DECLARE_METATYPE(Knobs)

class TestRunFaults : public Reliability::Fixture
{
    Q_OBJECT

private:
    QStringList waitDialogTexts; // label texts of the waiting dialog seen during a run

    void setKnobs(const Knobs &knobs, bool clear = false)
    {
        for (const auto &knob : knobs)
            sim.setOption(knob.first.toLatin1().constData(), clear ? QString() : knob.second);
    }

    // Runs a measurement (limited to seconds, or continuous when 0) and
    // returns how long it took in milliseconds.
    qint64 measure(int seconds)
    {
        waitDialogTexts.clear();
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [this]() {
            const QWidgetList tops = QApplication::topLevelWidgets();
            for (QWidget *top : tops) {
                if (top->objectName() == QLatin1String("dialog_waitForCapture") && top->isVisible()) {
                    const QString text = top->findChild<QLabel *>()->text();
                    if (!waitDialogTexts.contains(text))
                        waitDialogTexts << text;
                }
            }
        });
        watch.start(50);
        return Reliability::measure(*window, seconds);
    }

    // The window after a run: idle, unlocked, no busy cursor.
    void verifyIdle()
    {
        auto &form = window->ui;
        QVERIFY(!form.pushButton_run->isChecked());
        QCOMPARE(form.pushButton_run->text(), QStringLiteral("Run"));
        QVERIFY(form.tab_sensorDB->isEnabled());
        QVERIFY(form.toolBar->isEnabled());
        QVERIFY(window->runState() == Quorlin::RunState::Idle);
        QVERIFY(!window->captureThread.isRunning());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A clean one-second run: 32 samples converted, nothing shown.
    void verifyMeasuresAgain()
    {
        scripted->clear();
        measure(1);
        verifyIdle();
        QCOMPARE(scripted->shown(), QStringList());
        QCOMPARE(window->sampleTimes.size(), 32);
        QCOMPARE(window->displayValues.value(0).size(), 32);
    }

    void startTest() override
    {
        startWindow();
        QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        scripted->clear(); // the jumper information
    }

private slots:
    void faultDuringRun_data()
    {
        QTest::addColumn<Knobs>("knobs");
        QTest::addColumn<bool>("changeGain"); // a field changed before the run, so the run writes it
        QTest::addColumn<bool>("sensorCheck");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("converted"); // -1: every sample read, at least one block
        QTest::addColumn<bool>("waited"); // the waiting dialog was shown

        // Sample 37 is the fifth of the second block: a short block is
        // handed over and the run goes on to its 96 samples.
        QTest::newRow("sample read fails inside a block")
            << Knobs{{"FAIL_SAMPLE_FROM", "37"}, {"FAIL_SAMPLE_COUNT", "1"}} << false << false << QStringList() << 96 << false;
        // From sample 50 on the converter never answers again: the thread
        // hands over the 17 samples of the second block it did read and
        // ends; the window keeps them and reports the board's error without
        // waiting out the block's time-out.
        QTest::newRow("sample reads fail for good inside a block")
            << Knobs{{"FAIL_SAMPLE_FROM", "50"}} << false << false
            << QStringList{timeOutText.arg(QStringLiteral("Converter did not answer (simulated fault)"))} << 49 << false;
        // Sample 65 starts the third block: the thread ends with nothing
        // more to hand over.
        QTest::newRow("sample read fails at the start of a block")
            << Knobs{{"FAIL_SAMPLE_FROM", "65"}, {"FAIL_SAMPLE_COUNT", "1"}} << false << false
            << QStringList{timeOutText.arg(QStringLiteral("Converter did not answer (simulated fault)"))} << 64 << false;
        // The chip would measure in its old configuration: the run does
        // not start.
        QTest::newRow("register write fails as the run starts")
            << Knobs{{"FAULT_FUNCTION", "EbBoardWriteI2CDEVICE"}, {"FAULT_COUNT", "1"}} << true << false
            << QStringList{QStringLiteral("Error|Write to register 0x10 failed")} << 0 << false;
        // Nothing changed, so the first register write is the sensor
        // check's bias step after one second: it fails and the run ends.
        QTest::newRow("sensor check's bias write fails")
            << Knobs{{"FAULT_FUNCTION", "EbBoardWriteI2CDEVICE"}} << false << true
            << QStringList{QStringLiteral("Error|Write to register 0x11 failed")} << -1 << false;
    }

    void faultDuringRun()
    {
        QFETCH(Knobs, knobs);
        QFETCH(bool, changeGain);
        QFETCH(bool, sensorCheck);
        QFETCH(QStringList, boxes);
        QFETCH(int, converted);
        QFETCH(bool, waited);

        // The sensor's configuration is on the chip before the row's change.
        window->getRegisterMap()->writeAll(true);
        QCOMPARE(scripted->shown(), QStringList());
        if (changeGain) {
            Vexo_RegisterWidget *gain = window->getRegisterMap()->registerWidget(QStringLiteral("TIA_GAIN"), 0, false);
            gain->setValue(gain->value() == 1 ? 2 : 1);
        }
        window->sensorCheck()->setChecked(sensorCheck);
        setKnobs(knobs);
        const qint64 elapsed = measure(3);
        verifyIdle();
        QCOMPARE(scripted->shown(), boxes);
        // Everything the thread read within the run's 96 samples is kept.
        const int read = qMin(window->captureThread.samples.size(), 96);
        QCOMPARE(window->sampleTimes.size(), read);
        QCOMPARE(window->displayValues.value(0).size(), read);
        if (converted >= 0)
            QCOMPARE(read, converted);
        else
            QVERIFY2(read >= 32, qPrintable(QString::number(read)));
        QCOMPARE(waitDialogTexts, waited ? QStringList{QStringLiteral("Wait for capture thread to finish")} : QStringList());
        // Bounded by the block time-out (6 s) and, after it, the one block
        // the thread was reading (with room for a slow, loaded machine; a
        // wait for the blocks the thread may read ahead would take minutes).
        QVERIFY2(elapsed < 60000, qPrintable(QStringLiteral("the run took %1 ms").arg(elapsed)));
        QCOMPARE(files.changed(), QStringList());

        setKnobs(knobs, true);
        window->sensorCheck()->setChecked(false);
        verifyMeasuresAgain();
        QCOMPARE(files.changed(), QStringList());
    }

    // A sample read that fails every 1.5 s (every 48 reads at 32 samples per
    // second) for ten minutes of samples, read as fast as the board answers:
    // every fault is transient, so the run goes on until the user stops it,
    // with no warning, and keeps every sample the board gave.
    void transientReadFaultsForTenMinutes()
    {
        sim.setOption("FAIL_SAMPLE_FROM", QStringLiteral("48"));
        sim.setOption("FAIL_SAMPLE_COUNT", QStringLiteral("1"));
        sim.setOption("FAIL_SAMPLE_EVERY", QStringLiteral("48"));
        QTimer user;
        connect(&user, &QTimer::timeout, this, [this]() {
            if (window->sampleTimes.size() >= 600 * 32 && window->ui.pushButton_run->isChecked())
                window->ui.pushButton_run->click();
        });
        user.start(20);
        measure(0);
        user.stop();
        sim.setOption("FAIL_SAMPLE_EVERY", QString());
        setKnobs({{"FAIL_SAMPLE_FROM", ""}, {"FAIL_SAMPLE_COUNT", ""}}, true);
        verifyIdle();
        QCOMPARE(scripted->shown(), QStringList());
        QCOMPARE(window->lastRunEnd(), Quorlin::RunEnd::Stopped);
        QVERIFY(window->sampleTimes.size() >= 600 * 32);
        QCOMPARE(window->sampleTimes.size(), sim.sampleCount());
        QCOMPARE(window->captureThread.samples.size(), sim.sampleCount());
        QCOMPARE(files.changed(), QStringList());
    }

    // A run whose registers cannot be written as it starts does not start:
    // the chip would measure in its old configuration (a 10 ppm gas shown
    // as 73 ppm after a gain change). The error names the register, Run is
    // released at once, no sample is read and nothing is recorded; the
    // status bar says why.
    void runDoesNotStartWhenItsRegistersCannotBeWritten()
    {
        window->getRegisterMap()->writeAll(true);
        QList<Vexo_RunRecord> before;
        QVERIFY(window->runStore()->runs(before));
        Vexo_RegisterWidget *gain = window->getRegisterMap()->registerWidget(QStringLiteral("TIA_GAIN"), 0, false);
        const int chipGain = sim.chipRegister(0x10);
        gain->setValue(gain->value() == 1 ? 2 : 1);
        sim.setOption("FAULT_FUNCTION", QStringLiteral("EbBoardWriteI2CDEVICE"));
        sim.setOption("FAULT_COUNT", QStringLiteral("1"));
        const int samplesBefore = sim.sampleCount();
        window->ui.radioButton_runContinous->setChecked(true);
        window->ui.pushButton_run->click();
        // Released as the click returns: nothing goes on.
        QCOMPARE(window->runState(), Quorlin::RunState::Idle);
        verifyIdle();
        QVERIFY(window->ui.pushButton_run->isEnabled());
        QCOMPARE(scripted->shown(), QStringList{QStringLiteral("Error|Write to register 0x10 failed")});
        QCOMPARE(window->lastRunEnd(), Quorlin::RunEnd::Fault);
        QTest::qWait(300);
        QCOMPARE(sim.sampleCount(), samplesBefore);
        QVERIFY(window->sampleTimes.isEmpty());
        QCOMPARE(sim.chipRegister(0x10), chipGain);
        QList<Vexo_RunRecord> after;
        QVERIFY(window->runStore()->runs(after));
        QCOMPARE(after.size(), before.size());
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("label_runStatus"))->text(),
                 QStringLiteral("Run not started: Write to register 0x10 failed"));

        // The fault is gone: the next run writes the gain and measures.
        sim.setOption("FAULT_FUNCTION", QString());
        sim.setOption("FAULT_COUNT", QString());
        verifyMeasuresAgain();
        QCOMPARE((sim.chipRegister(0x10) >> 2) & 0x7, gain->value());
        QCOMPARE(files.changed(), QStringList());
    }

    // A board too slow for the block time-out in a continuous run: at 0.7
    // samples per second a block of 32 takes 46 s, far longer than the 6 s
    // the window waits for it. The thread is still reading when the window
    // gives up; the window waits for it (with its waiting dialog) only until
    // the sample being read has come, keeps the samples of the unfinished
    // block, and says what happened since the board has no error to tell.
    void timeOutInContinuousRun()
    {
        sim.setOption("SAMPLE_RATE", QStringLiteral("0.7"));
        const qint64 elapsed = measure(0);
        verifyIdle();
        const int read = window->captureThread.samples.size();
        QVERIFY2(read > 0 && read < 32, qPrintable(QString::number(read)));
        QCOMPARE(scripted->shown(),
                 QStringList{timeOutText.arg(
                     QStringLiteral("The board sent only %1 of the 32 samples of a block within 6 s").arg(read))});
        QCOMPARE(waitDialogTexts, QStringList{QStringLiteral("Wait for capture thread to finish")});
        QCOMPARE(window->sampleTimes.size(), read);
        // Sixteen blocks read ahead at this pace would take two minutes.
        QVERIFY2(elapsed < 60000, qPrintable(QStringLiteral("the run took %1 ms").arg(elapsed)));
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        verifyMeasuresAgain();
    }

    // Samples that an earlier run's thread handed over after the window had
    // stopped taking them (it finishes its block after a stop) belong to
    // that run: the next run must wait for its own, even when its thread
    // is slow to start (its start delay).
    void staleSamplesOfAnEarlierRunAreNotTaken()
    {
        measure(1);
        QCOMPARE(window->sampleTimes.size(), 32);
        QVERIFY(window->displayValues.value(1).count(0.0) < 32); // the gas cell's codes
        window->captureThread.readySamples.release(32); // as a block finished after the stop

        // The next run's converter answers with code 0 only.
        sim.setOption("RAW_SAMPLE", QStringLiteral("0,0,0"));
        window->captureThread.startDelay = 300;
        measure(1);
        window->captureThread.startDelay = 0;
        sim.setOption("RAW_SAMPLE", QString());
        verifyIdle();
        QCOMPARE(scripted->shown(), QStringList());
        QCOMPARE(window->sampleTimes.size(), 32);
        QCOMPARE(window->displayValues.value(1), QVector<double>(32, 0.0));
    }

    void unplugDuringContinuousRun()
    {
        // 300 ms into the run the board goes away and the library reports it.
        QTimer::singleShot(300, this, [this]() {
            QVERIFY(window->runState() != Quorlin::RunState::Idle);
            sim.setOption("NO_BOARD", QStringLiteral("1"));
            sim.setOption("EVENT_DELAY", QStringLiteral("0"));
        });
        const qint64 elapsed = measure(0);
        verifyIdle();
        QVERIFY(window->sampleTimes.size() > 0);
        // Every sample read before the board went away is kept, the
        // unfinished block's too.
        QCOMPARE(window->sampleTimes.size(), window->captureThread.samples.size());
        QVERIFY2(elapsed < 60000, qPrintable(QStringLiteral("the run took %1 ms").arg(elapsed)));

        // The reads failed, the block timed out; the event, held back while
        // the run lasted, is handled once afterwards: a failed bring-up.
        QCOMPARE(scripted->shown(), QStringList{timeOutText.arg(QStringLiteral("No board connected"))});
        QTRY_COMPARE_WITH_TIMEOUT(runs.size(), 2, 10000);
        QCOMPARE(runs.at(1).result, int(QDialog::Rejected));
        QCOMPARE(runs.at(1).message, QStringLiteral("No Board Found"));
        QCOMPARE(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0 : No Hardware"));
        QVERIFY(Reliability::hardwareActionsDisabled(*window));
        QCOMPARE(files.changed(), QStringList());

        // Plugged in again.
        sim.setOption("NO_BOARD", QString());
        sim.setOption("EVENT_DELAY", QStringLiteral("0"));
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"), 15000);
        QCOMPARE(runs.size(), 3);
        QVERIFY(Reliability::hardwareActionsEnabled(*window));
        verifyMeasuresAgain();
        QCOMPARE(files.changed(), QStringList());
    }
};

QTEST_MAIN(TestRunFaults)
#include "tst_runfaults.moc"
