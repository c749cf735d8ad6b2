// Measurement run control: locking the window around a run, the generic run
// loop that consumes the capture thread's blocks, and the block time-out.
#include "window/quorlin.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "board/vexo_hardware.h"
#include "measurement/vexo_qwtplotform.h"
#include "measurement/vexo_runparameters.h"
#include "registers/vexo_registermap.h"
#include "window/vexo_ui.h"

void Quorlin::toggleRun(bool checked)
{
    const QList<QWidget *> locked = {ui.tab_virtualDevice, ui.tab_sensorDB, ui.tab_helpBar,
                                     ui.frame_customerInput, ui.frame_firstRow, ui.frame_secondRow,
                                     ui.toolBar, ui.frame_plot->toolBar()};
    for (QWidget *widget : locked)
        widget->setEnabled(!checked);
    ui.tabWidget_left->setCurrentIndex(0);
    ui.pushButton_run->setText(checked ? tr("Stop") : tr("Run"));
    if (!checked)
        return;
    // A Stop and a new Run clicked while the loop was busy: the run that is
    // still going on simply continues.
    if (measuring)
        return;

    measuring = true;
    if (ui.groupBox_yScale->isChecked())
        updateYScaleRangeMap();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (registerMap)
        registerMap->writeAll(true);

    sampleTimes.clear();
    displayValues.clear();
    ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, ui.comboBox_display->currentIndex());

    beginRecording();
    captureData();
    endRecording(runEndReason());

    ui.pushButton_run->setChecked(false);
    updateStatistics(false);
    updatePlotScale(false);
    QApplication::restoreOverrideCursor();
    measuring = false;

    // A board event held back during the run is handled now, once.
    if (boardEventPending)
        handlePendingBoardEvent();
}

void Quorlin::captureData()
{
    if (!(samplingFrequency > 0.0))
        return;

    const Vexo_RunParameters run = Vexo_RunParameters::compute(samplingFrequency, ui.radioButton_runContinous->isChecked(),
                                                               ui.doubleSpinBox_sampleLimit->value());
    plotWindowSeconds = run.plotWindowSeconds;
    const qint64 total = run.totalSamples;
    const int block = run.blockSize;

    captureThread.blockSize = block;
    captureThread.blockLimit = run.blockLimit;
    captureThread.start(QThread::HighestPriority);

    qint64 consumed = 0;
    for (;;) {
        QCoreApplication::processEvents();
        if (!ui.pushButton_run->isChecked() || (!run.continuous && consumed >= total)) {
            captureThread.stopRequested = true;
            break;
        }
        if (!captureThread.readySamples.tryAcquire(block, run.timeoutMs)) {
            afterCaptureError();
            break;
        }
        const qint64 count = run.continuous ? block : qMin<qint64>(total - consumed, block);
        convertSamples(consumed, count);
        recordBlock(consumed, count);
        consumed += block;
        qDebug("%s", qUtf8Printable(QStringLiteral("Total Captured %1 samples").arg(consumed)));
        updatePlotScale(run.continuous);
        updateStatistics(run.continuous);
        captureThread.freeRoom.release(block);
    }
    captureThread.wait();
}

void Quorlin::afterCaptureError()
{
    runEndCause = Vexo_RunStore::End::TimeOut;
    Vexo_Ui::warning(this, tr("Warning"),
                     tr("Wait too long for the data, capture will stop.\nPossible Reason: %1").arg(ReadLastError()));
    if (!captureThread.isRunning())
        return;

    // The run is over: a thread that is still reading (a slow board) ends
    // after its current block instead of filling all the room it has ahead.
    captureThread.stopRequested = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setObjectName(QStringLiteral("dialog_waitForCapture"));
    QVBoxLayout *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(tr("Wait for capture thread to finish"), &dialog));
    dialog.show();
    // Keep the dialog painted while the thread ends by itself.
    while (!captureThread.wait(50))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    dialog.close();
    QApplication::restoreOverrideCursor();
}
