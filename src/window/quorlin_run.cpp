// Measurement run control: what a run locks, the start of a run (its
// registers written first), the window's side of every block of the run and
// of its end, the block time-out's warning and the waiting dialog. The run
// itself is a Vexo_Measurement; the window only starts and observes it.
#include "window/quorlin.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/messagehandler.h"
#include "measurement/vexo_qwtplotform.h"
#include "measurement/vexo_runparameters.h"
#include "registers/vexo_registermap.h"
#include "base/vexo_ui.h"

namespace {

// How long a stopping run may wait for the capture thread before the
// waiting dialog is shown.
constexpr int waitDialogDelayMs = 100;
// How long a closing window waits for the capture thread.
constexpr int closingWaitMs = 1500;

} // namespace

Quorlin::RunState Quorlin::runState() const
{
    if (runStarting)
        return RunState::Running;
    if (runEnding || measurement.isStopWanted())
        return RunState::Stopping;
    return measurement.state();
}

void Quorlin::updateControls()
{
    const RunState state = runState();
    const bool idle = state == RunState::Idle;
    const QList<QWidget *> locked = {ui.tab_virtualDevice, ui.tab_sensorDB, ui.tab_helpBar,
                                     ui.frame_customerInput, ui.frame_firstRow, ui.frame_secondRow,
                                     ui.toolBar, ui.frame_plot->toolBar()};
    for (QWidget *widget : locked)
        widget->setEnabled(idle);
    ui.pushButton_run->setText(state == RunState::Running ? tr("Stop") : tr("Run"));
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
    if (registerMap) {
        registerMap->setTransfersEnabled(idle && registerDataUsable);
        // The fields' editors change the chip's configuration and the run's
        // conversion: they wait for the end of the run too.
        registerMap->setEditingEnabled(idle);
    }
    updateUndoActions();
}

void Quorlin::toggleRun(bool checked)
{
    ui.tabWidget_left->setCurrentIndex(0);
    if (!checked) {
        if (measurement.state() == RunState::Running) {
            measurement.stop();
            updateControls();
        }
        return;
    }
    // A Stop and a new Run clicked before the run took the Stop: the run
    // that is still going on simply continues.
    if (measurement.isStopWanted()) {
        measurement.resume();
        updateControls();
        return;
    }
    if (runState() != RunState::Idle)
        return;

    runStarting = true;
    measurementStarted = false;
    updateControls();
    noteRunStart();
    if (ui.groupBox_yScale->isChecked())
        updateYScaleRangeMap();
    // A run shows its curve: a histogram of the last run is put away (and
    // may be switched on again after this run).
    if (ui.frame_plot->histAction()->isChecked())
        ui.frame_plot->histAction()->setChecked(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    cursorForRun = true;
    // The chip must measure in the configuration the window shows: a run
    // whose registers cannot be written does not start.
    if (registerMap && !registerMap->writeAll(true)) {
        abandonRunStart(registerMap->lastFailure());
        return;
    }

    sampleTimes.clear();
    displayValues.clear();
    runSamples.reset();
    ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, ui.comboBox_display->currentIndex());
    ui.frame_plot->resetAxisExtents();
    ui.frame_plot->startLiveView();

    runEnd = RunEnd::Completed;
    beginRecording();
    runStarting = false;
    captureData();
    // A window whose captureData() found nothing to measure ends the run
    // here, as the run would have.
    if (!measurementStarted)
        measurementFinished(RunEnd::Completed, QString(), 0);
}

void Quorlin::abandonRunStart(const QString &reason)
{
    runStarting = false;
    runEnd = RunEnd::Fault;
    if (cursorForRun) {
        QApplication::restoreOverrideCursor();
        cursorForRun = false;
    }
    {
        const QSignalBlocker blocker(ui.pushButton_run);
        ui.pushButton_run->setChecked(false);
    }
    updateControls();
    lastRunText = tr("Run not started: %1").arg(reason);
    showRunProgress();
}

void Quorlin::captureData()
{
    if (!(samplingFrequency > 0.0))
        return;
    startMeasurement(Vexo_RunParameters::powerOfTwoBlocks(samplingFrequency, ui.radioButton_runContinous->isChecked(),
                                                          ui.doubleSpinBox_sampleLimit->value()));
}

void Quorlin::startMeasurement(const Vexo_RunParameters &run, Vexo_Measurement::BlockGate gate,
                               Vexo_Measurement::BeforeEnd beforeEnd)
{
    plotWindowSeconds = run.plotWindowSeconds;
    // The export names the rate the samples were taken at.
    Vexo_ExportMetadata metadata = ui.frame_plot->exportMetadata();
    metadata.samplingFrequency = run.samplingFrequency;
    ui.frame_plot->setExportMetadata(metadata);
    measurement.setRunStore(store.get());
    measurement.setBoardAvailable(!boardClosed);
    measurementStarted = measurement.start(run, std::move(gate), std::move(beforeEnd));
    showRunProgress();
}

void Quorlin::measurementStateChanged(RunState state)
{
    updateControls();
    if (state == RunState::Stopping && !closing)
        waitDialogTimer.start(waitDialogDelayMs);
    else if (state == RunState::Idle)
        closeWaitDialog();
    showRunProgress();
}

void Quorlin::measurementBlockTaken(qint64 first, qint64 count)
{
    const bool scrolling = measurement.parameters().scrolling;
    convertSamples(first, count);
    updatePlotScale(scrolling);
    updateStatistics(scrolling);
    showRunProgress();
}

void Quorlin::measurementFinished(RunEnd how, const QString &reason, qint64 kept)
{
    runEnd = how;
    runEnding = true;
    closeWaitDialog();
    {
        // The button follows the run; its own signal would only ask the
        // ended run to stop.
        const QSignalBlocker blocker(ui.pushButton_run);
        ui.pushButton_run->setChecked(false);
    }
    updateStatistics(false);
    updatePlotScale(false);
    ui.frame_plot->endLiveView();
    if (cursorForRun) {
        QApplication::restoreOverrideCursor();
        cursorForRun = false;
    }
    // The run gave the store its end; the runs dialog shows it.
    endRecording(how);
    lastRunText = Vexo_Measurement::endText(how, reason, kept);
    logDebug(lastRunText);
    runEnding = false;
    updateControls();
    showRunProgress();

    if (how == RunEnd::TimedOut && !closing) {
        // A board event waits for the warning too: one dialog at a time.
        boardEventsHeld = true;
        afterCaptureError();
        boardEventsHeld = false;
    }
    // A board event held back during the run is handled now, once (the run
    // has finished with everything of its own).
    if (boardEventPending && !closing)
        handlePendingBoardEvent();
}

void Quorlin::showWaitDialog()
{
    if (waitDialog || runState() != RunState::Stopping || closing)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor = true;
    waitDialog = new QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    waitDialog->setObjectName(QStringLiteral("dialog_waitForCapture"));
    waitDialog->setAttribute(Qt::WA_DeleteOnClose);
    waitDialog->setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QVBoxLayout(waitDialog);
    layout->addWidget(new QLabel(tr("Wait for capture thread to finish"), waitDialog));
    waitDialog->show();
}

void Quorlin::closeWaitDialog()
{
    waitDialogTimer.stop();
    if (waitDialog) {
        waitDialog->close();
        waitDialog = nullptr;
    }
    if (waitCursor) {
        QApplication::restoreOverrideCursor();
        waitCursor = false;
    }
}

void Quorlin::afterCaptureError()
{
    // The run has ended; the thread is no longer reading, so the board could
    // be asked why (the run did, for its reason).
    Vexo_Ui::warning(this, tr("Warning"),
                     tr("Wait too long for the data, capture will stop.\nPossible Reason: %1").arg(measurement.lastReason()));
}

void Quorlin::showRunProgress()
{
    if (!runStatusLabel) {
        runStatusLabel = new QLabel(ui.statusbar);
        runStatusLabel->setObjectName(QStringLiteral("label_runStatus"));
        runStatusLabel->setContentsMargins(0, 0, 12, 0);
        // Its own background: a new text repaints the label alone.
        runStatusLabel->setAutoFillBackground(true);
        ui.statusbar->addPermanentWidget(runStatusLabel);
    }
    // The bar's text stands below it, whole, rather than over the bar.
    QProgressBar *bar = ui.progressBar_run;
    if (runState() == RunState::Idle) {
        bar->hide();
        ui.label_runProgress->hide();
        // What the last run came to stays until the next run starts.
        showRunStatus(lastRunText);
        return;
    }
    const Vexo_RunParameters &run = measurement.parameters();
    const double rate = run.samplingFrequency;
    const int elapsed = int(measurement.elapsedMs() / 1000);
    if (run.continuous || !(rate > 0.0)) {
        bar->hide();
        ui.label_runProgress->hide();
        showRunStatus(tr("Measuring: %1 s").arg(elapsed));
        return;
    }
    const int total = int(run.totalSamples / rate);
    const int done = int(qMin<qint64>(measurement.samplesRead(), run.totalSamples) / rate);
    bar->setMaximum(qMax(total, 1));
    bar->setValue(qMin(done, qMax(total, 1)));
    bar->show();
    ui.label_runProgress->setText(bar->text());
    ui.label_runProgress->show();
    showRunStatus(tr("Measuring: %1 s of %2 s").arg(done).arg(total));
}

void Quorlin::showRunStatus(const QString &text)
{
    QLabel *label = runStatusLabel;
    const bool running = runState() != RunState::Idle;
    const bool fixed = label->minimumSize() == label->maximumSize();
    if (label->text() == text && running == fixed)
        return;
    if (!running) {
        // Between runs the label takes the room its text needs.
        if (fixed) {
            label->setMinimumSize(0, 0);
            label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        label->setText(text);
        return;
    }
    // During a run the label keeps the widest room its texts needed: a new
    // count of seconds repaints the label without a new layout of the
    // status bar. The room is measured again only when the text's shape
    // changes (more digits, other words), with a digit's width to spare for
    // digits that are wider than others.
    label->setText(text);
    QString shape = text;
    for (QChar &c : shape) {
        if (c.isDigit())
            c = QLatin1Char('0');
    }
    if (fixed && shape == runStatusShape)
        return;
    runStatusShape = shape;
    const int width = qMax(fixed ? label->width() : 0,
                           label->sizeHint().width() + label->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    if (!fixed || width > label->width())
        label->setFixedSize(width, label->height());
}
