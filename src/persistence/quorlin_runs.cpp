// The window's side of the run store: what a run is recorded with, the
// hand-over of each converted block's raw words, the end of the recording,
// the one notice when recording stops, and File > Runs...
#include "window/quorlin.h"

#include <QMutexLocker>

#include "board/vexo_hardware.h"
#include "persistence/vexo_runsdialog.h"
#include "measurement/vexo_qwtplotform.h"
#include "registers/vexo_registermap.h"
#include "window/vexo_ui.h"

namespace {

// The user's size limit of the store in the settings file, in mebibytes.
const QString SizeLimitKey = QStringLiteral("runStoreLimitMB");
// 64-bit, so that a limit in mebibytes times this constant is worked out in qint64.
constexpr qint64 MiB = 1024 * 1024;

} // namespace

// The store is made on the first call and owned by the window; callers only borrow the pointer.
// The size limit is read at that moment alone, so the settings have to be loaded before anything
// asks for the store.
Vexo_RunStore *Quorlin::runStore()
{
    if (!store) {
        store = std::make_unique<Vexo_RunStore>();
        bool ok = false;
        const qint64 limit = settings.value(SizeLimitKey).toLongLong(&ok);
        // An absent, non-numeric, zero or negative setting falls back to the default limit. A
        // setting of "512" gives 512 * 1048576 = 536870912 bytes.
        store->setSizeLimit(ok && limit > 0 ? limit * MiB : Vexo_RunStore::DefaultSizeLimit);
        connect(store.get(), &Vexo_RunStore::recordingFailed, this, &Quorlin::runRecordingFailed);
    }
    return store.get();
}

ZR2200Calc::Conversion Quorlin::runConversion()
{
    ZR2200Calc::Conversion conversion;
    conversion.fs = samplingFrequency;
    return conversion;
}

Vexo_RunRecord Quorlin::runRecord()
{
    Vexo_RunRecord run;
    // Kept in UTC; without a valid start time the present moment stands in.
    run.started = runStartTime.isValid() ? runStartTime.toUTC() : QDateTime::currentDateTimeUtc();
    run.device = deviceName;
    // value(0) gives an empty name when the list has no boards, where indexing would be out of
    // range.
    run.board = initDialog.boardNameList().value(0);
    run.dut = initDialog.dutNameText();
    run.sensorType = currentSensorType;
    run.partNumber = currentPartNumber;
    run.externalSettings = externalSettingValues();
    const QMap<EbWord, int> registers = registerValues();
    for (auto it = registers.constBegin(); it != registers.constEnd(); ++it)
        run.registers.insert(int(it.key()), it.value());
    for (int i = 0; i < ui.comboBox_display->count(); ++i)
        run.displayModes.append(ui.comboBox_display->itemText(i));
    run.displayMode = ui.comboBox_display->currentIndex();
    run.conversion = runConversion();
    run.simulatedBoard = isSimulatedBoardLibrary();
    return run;
}

int Quorlin::exportRegisterDigits() const
{
    // Four bits make one hexadecimal digit: a 16-bit register gets 4 digits. Two is the least, and
    // also the answer without a register map.
    return registerMap ? qMax(2, registerMap->getRegisterWidth() / 4) : 2;
}

void Quorlin::beginRecording()
{
    runStore()->beginRun(runRecord());
}

void Quorlin::recordBlock(qint64 first, qint64 count)
{
    // Tests the member and not runStore(), which would create a store just to find that nothing is
    // being recorded.
    if (!store || !store->isRecording())
        return;
    const Vexo_CodeBuffer &raw = captureThread.samples;
    // The block is cut to what the buffer holds: first 1000 and count 500 with 1200 samples give
    // end 1200, so 200 words are stored. An empty or negative range stores nothing.
    const qint64 end = qMin<qint64>(first + count, raw.size());
    if (first >= 0 && end > first) {
        QVector<int> words(int(end - first));
        raw.words(int(first), words.size(), words.data());
        store->appendBlock(first, words.constData(), words.size());
    }
}

void Quorlin::endRecording(RunEnd how)
{
    if (!store)
        return;
    switch (how) {
    case RunEnd::Completed:
        store->endRun(Vexo_RunStore::End::Completed);
        break;
    case RunEnd::Stopped:
        store->endRun(Vexo_RunStore::End::Stopped);
        break;
    case RunEnd::TimedOut:
        store->endRun(Vexo_RunStore::End::TimeOut);
        break;
    case RunEnd::Fault:
        store->endRun(Vexo_RunStore::End::Fault);
        break;
    }
    // A hidden dialog can wait, since showRuns() refreshes it before showing it.
    if (runsDialog && runsDialog->isVisible())
        runsDialog->refresh();
}

void Quorlin::runRecordingFailed()
{
    const QString reason = runStore()->failure();
    // The measurement loop must not wait for the user here.
    Vexo_Ui::notice(this, tr("Recording stopped"),
                    tr("This run can no longer be recorded in %1:\n%2\n\nThe measurement goes on and keeps its "
                       "samples in memory until the next run; export them to keep them.")
                        .arg(runStore()->path(), reason));
}

void Quorlin::showRuns()
{
    // Built once and reused, so the connections below are made a single time.
    if (!runsDialog) {
        runsDialog = new Vexo_RunsDialog(runStore(), this);
        // Its exports start where the window's do and are confirmed alike.
        runsDialog->setRegisterDigits(exportRegisterDigits());
        runsDialog->plotForm()->setFileFolders(&fileFolders);
        connect(runsDialog->plotForm(), &Vexo_QwtPlotForm::fileSaved, this, [this](const QString &fileName) {
            showStatusMessage(tr("Measurement data saved to %1").arg(QDir::toNativeSeparators(fileName)));
        });
        connect(runsDialog, &Vexo_RunsDialog::sizeLimitChanged, this, [this](qint64 bytes) {
            // Rounded up to whole mebibytes: 1048577 bytes become 2. A small positive limit thus
            // never turns into 0, which runStore() would take as no limit set. saveSettings()
            // writes the entry out with the other keys it merely carries along.
            settings.insert(SizeLimitKey, QString::number((bytes + MiB - 1) / MiB));
        });
    }
    runsDialog->refresh();
    runsDialog->show();
    runsDialog->raise();
    runsDialog->activateWindow();
}
