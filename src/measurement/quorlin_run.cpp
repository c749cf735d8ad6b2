// Measurement run control: the run state and what it locks, the one loop
// that consumes the capture thread's blocks for every window, and the block
// time-out.
#include "window/quorlin.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "app/messagehandler.h"
#include "board/vexo_hardware.h"
#include "measurement/vexo_qwtplotform.h"
#include "measurement/vexo_runparameters.h"
#include "registers/vexo_registermap.h"
#include "window/vexo_ui.h"

namespace {

// The longest the GUI thread waits at a time during a run before it handles
// events again.
constexpr int sliceMs = 20;
// How long a thread that is still reading may take to end before the waiting
// dialog is shown.
constexpr int waitDialogDelayMs = 100;
// How long a closing window waits for the capture thread.
constexpr int closingWaitMs = 1500;

} // namespace

void Quorlin::setRunState(RunState state)
{
    currentRunState = state;
    updateControls();
}

void Quorlin::updateControls()
{
    const bool idle = currentRunState == RunState::Idle;
    const QList<QWidget *> locked = {ui.tab_virtualDevice, ui.tab_sensorDB, ui.tab_helpBar,
                                     ui.frame_customerInput, ui.frame_firstRow, ui.frame_secondRow,
                                     ui.toolBar, ui.frame_plot->toolBar()};
    for (QWidget *widget : locked)
        widget->setEnabled(idle);
    ui.pushButton_run->setText(currentRunState == RunState::Running ? tr("Stop") : tr("Run"));
    // Without a register map to configure the chip from, nothing goes to
    // the board and no configuration file is read or written (one saved
    // would lack its registers).
    // A run can always be stopped.
    ui.pushButton_run->setEnabled((hardwarePresent && registerDataUsable) || !idle);
    // Everything that talks to the board or replaces the chip's
    // configuration waits for the end of a run: the capture thread owns the
    // board while it reads.
    ui.action_readAllRegisters->setEnabled(hardwarePresent && idle && registerDataUsable);
    ui.action_writeAllRegisters->setEnabled(hardwarePresent && idle && registerDataUsable);
    ui.action_loadConfig->setEnabled(idle && registerDataUsable);
    ui.menu_recentConfigurations->setEnabled(idle && registerDataUsable);
    ui.action_saveConfig->setEnabled(registerDataUsable);
    ui.action_saveConfigAs->setEnabled(registerDataUsable);
    ui.action_saveRegister->setEnabled(registerDataUsable);
    if (registerMap)
        registerMap->setTransfersEnabled(idle && registerDataUsable);
    updateUndoActions();
}

void Quorlin::toggleRun(bool checked)
{
    ui.tabWidget_left->setCurrentIndex(0);
    if (!checked) {
        if (currentRunState == RunState::Running)
            setRunState(RunState::Stopping);
        return;
    }
    // A Stop and a new Run clicked before the loop looked: the run that is
    // still going on simply continues.
    if (currentRunState == RunState::Stopping) {
        setRunState(RunState::Running);
        return;
    }
    if (currentRunState != RunState::Idle)
        return;

    setRunState(RunState::Running);
    noteRunStart();
    if (ui.groupBox_yScale->isChecked())
        updateYScaleRangeMap();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (registerMap)
        registerMap->writeAll(true);

    sampleTimes.clear();
    displayValues.clear();
    ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, ui.comboBox_display->currentIndex());
    ui.frame_plot->resetAxisExtents();

    runEnd = RunEnd::Completed;
    beginRecording();
    captureData();
    endRecording(runEnd);

    setRunState(RunState::Stopping);
    ui.pushButton_run->setChecked(false);
    updateStatistics(false);
    updatePlotScale(false);
    QApplication::restoreOverrideCursor();
    setRunState(RunState::Idle);
    showRunProgress();

    // A board event held back during the run is handled now, once.
    if (boardEventPending && !closing)
        handlePendingBoardEvent();
}

void Quorlin::captureData()
{
    if (!(samplingFrequency > 0.0))
        return;
    consumeBlocks(Vexo_RunParameters::powerOfTwoBlocks(samplingFrequency, ui.radioButton_runContinous->isChecked(),
                                                       ui.doubleSpinBox_sampleLimit->value()));
}

Quorlin::RunEnd Quorlin::consumeBlocks(const Vexo_RunParameters &run, const std::function<bool(qint64)> &beforeBlock)
{
    currentRun = run;
    runConsumed = 0;
    plotWindowSeconds = run.plotWindowSeconds;
    const int block = run.blockSize;
    captureThread.blockSize = block;
    captureThread.blockLimit = run.blockLimit;
    // The export names the rate the samples were taken at.
    Vexo_ExportMetadata metadata = ui.frame_plot->exportMetadata();
    metadata.samplingFrequency = run.samplingFrequency;
    ui.frame_plot->setExportMetadata(metadata);
    runClock.start();
    captureThread.start(run.priority);
    showRunProgress();

    RunEnd end = RunEnd::Completed;
    bool blockMissing = false; // a block that did not come: the warning says why
    for (;;) {
        QCoreApplication::processEvents();
        if (currentRunState != RunState::Running) {
            end = RunEnd::Stopped;
            break;
        }
        if (!run.continuous && runConsumed >= run.totalSamples)
            break;
        if (beforeBlock && !beforeBlock(runConsumed)) {
            end = RunEnd::Fault;
            break;
        }
        const BlockWait wait = waitForBlock(block, run.timeoutMs);
        if (wait == BlockWait::StopAsked) {
            end = RunEnd::Stopped;
            break;
        }
        if (wait != BlockWait::Arrived) {
            end = RunEnd::TimedOut;
            blockMissing = true;
            break;
        }
        const qint64 count = run.continuous ? block : qMin<qint64>(run.totalSamples - runConsumed, block);
        convertSamples(runConsumed, count);
        recordBlock(runConsumed, count);
        runConsumed += block;
        logDebug(QStringLiteral("Total Captured %1 samples").arg(runConsumed));
        updatePlotScale(run.scrolling);
        updateStatistics(run.scrolling);
        captureThread.freeRoom.release(block);
        showRunProgress();
    }

    // The thread stops after the sample it is reading; a producer waiting
    // for room sees the request at once.
    captureThread.stopRequested = true;
    if (blockMissing)
        afterCaptureError();
    else
        finishCaptureThread(closing ? closingWaitMs : 0);
    if (!captureThread.isRunning())
        keepReadSamples(runConsumed, run.continuous ? -1 : run.totalSamples);
    runEnd = end;
    return end;
}

Quorlin::BlockWait Quorlin::waitForBlock(int block, int timeoutMs)
{
    // The wait is the event loop's own: it returns as soon as an event comes
    // (input, a timer, a repaint) or the capture thread hands samples over,
    // and at the latest after a slice, when the stop and the time-out are
    // looked at again.
    QTimer slice;
    slice.start(sliceMs);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (captureThread.readySamples.tryAcquire(block))
            return BlockWait::Arrived;
        if (currentRunState != RunState::Running)
            return BlockWait::StopAsked;
        // A thread that has ended hands over nothing more.
        if (captureThread.isFinished() && captureThread.readySamples.available() < block)
            return BlockWait::ProducerEnded;
        if (waited.elapsed() >= timeoutMs)
            return BlockWait::TimedOut;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        showRunProgress();
    }
}

bool Quorlin::finishCaptureThread(int boundMs)
{
    captureThread.stopRequested = true;
    if (captureThread.wait(sliceMs))
        return true;

    QElapsedTimer waited;
    waited.start();
    std::unique_ptr<QDialog> dialog;
    bool cursor = false;
    while (!captureThread.wait(sliceMs)) {
        if (boundMs > 0 && waited.elapsed() >= boundMs)
            break;
        if (!dialog && waited.elapsed() >= waitDialogDelayMs && !closing) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            cursor = true;
            dialog = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            dialog->setObjectName(QStringLiteral("dialog_waitForCapture"));
            auto *layout = new QVBoxLayout(dialog.get());
            layout->addWidget(new QLabel(tr("Wait for capture thread to finish"), dialog.get()));
            dialog->show();
        }
        // Keep the window (and the dialog) painted while the thread ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (dialog)
        dialog->close();
    if (cursor)
        QApplication::restoreOverrideCursor();
    return captureThread.isFinished();
}

void Quorlin::afterCaptureError()
{
    // The thread is stopped before the board is asked why: the board serves
    // one side at a time.
    finishCaptureThread(closing ? closingWaitMs : 0);
    Vexo_Ui::warning(this, tr("Warning"),
                     tr("Wait too long for the data, capture will stop.\nPossible Reason: %1").arg(missingBlockReason()));
}

QString Quorlin::missingBlockReason() const
{
    if (!boardClosed && !captureThread.isRunning()) {
        const QString error = ReadLastError().trimmed();
        if (!error.isEmpty() && error.compare(QLatin1String("No error"), Qt::CaseInsensitive) != 0)
            return error;
    }
    const qint64 received = captureThread.samplesRead() - runConsumed;
    return tr("The board sent only %1 of the %2 samples of a block within %3 s")
        .arg(qMax<qint64>(received, 0))
        .arg(currentRun.blockSize)
        .arg(currentRun.timeoutMs / 1000.0);
}

void Quorlin::keepReadSamples(qint64 consumed, qint64 limit)
{
    qint64 available = 0;
    {
        QMutexLocker locker(&captureThread.bufferLock);
        available = captureThread.samples.size();
    }
    if (limit >= 0)
        available = qMin(available, limit);
    if (available > consumed) {
        convertSamples(consumed, available - consumed);
        recordBlock(consumed, available - consumed);
    }
}

void Quorlin::showRunProgress()
{
    if (!runStatusLabel) {
        runStatusLabel = new QLabel(ui.statusbar);
        runStatusLabel->setObjectName(QStringLiteral("label_runStatus"));
        runStatusLabel->setContentsMargins(0, 0, 12, 0);
        ui.statusbar->addPermanentWidget(runStatusLabel);
    }
    QProgressBar *bar = ui.progressBar_run;
    if (currentRunState == RunState::Idle) {
        bar->hide();
        runStatusLabel->clear();
        return;
    }
    const double rate = currentRun.samplingFrequency;
    const int elapsed = int(runClock.elapsed() / 1000);
    if (currentRun.continuous || !(rate > 0.0)) {
        bar->hide();
        runStatusLabel->setText(tr("Measuring: %1 s").arg(elapsed));
        return;
    }
    const int total = int(currentRun.totalSamples / rate);
    const int done = int(qMin<qint64>(captureThread.samplesRead(), currentRun.totalSamples) / rate);
    bar->setMaximum(qMax(total, 1));
    bar->setValue(qMin(done, qMax(total, 1)));
    bar->show();
    runStatusLabel->setText(tr("Measuring: %1 s of %2 s").arg(done).arg(total));
}
