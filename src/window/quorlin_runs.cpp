// The window's side of the run store: what a run is recorded with, the
// hand-over of each converted block's raw words, the end of the recording,
// the one notice when recording stops, and File > Runs...
#include "window/quorlin.h"

#include <QDir>
#include <QMutexLocker>
#include <algorithm>

#include "board/vexo_hardware.h"
#include "persistence/vexo_runsdialog.h"
#include "persistence/vexo_runsetup.h"
#include "measurement/vexo_qwtplotform.h"
#include "registers/vexo_registermap.h"
#include "base/vexo_ui.h"

namespace {

// The user's size limit of the store in the settings file, in mebibytes:
// at least one, at most the store's largest (what the Runs dialog can show).
const QString SizeLimitKey = QStringLiteral("runStoreLimitMB");
constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 LargestLimitMiB = Vexo_RunStore::MaximumSizeLimit / MiB;

// The limit the settings give, in bytes: the default when they give none;
// refused (false) when theirs is not a whole number of mebibytes in range,
// checked before it is turned into bytes.
bool settingsLimit(const QMap<QString, QString> &settings, qint64 &bytes)
{
    bytes = Vexo_RunStore::DefaultSizeLimit;
    if (!settings.contains(SizeLimitKey))
        return true;
    bool ok = false;
    const qint64 mib = settings.value(SizeLimitKey).trimmed().toLongLong(&ok);
    if (!ok || mib < 1 || mib > LargestLimitMiB)
        return false;
    bytes = mib * MiB;
    return true;
}

} // namespace

Vexo_RunStore *Quorlin::runStore()
{
    if (!store) {
        store = std::make_unique<Vexo_RunStore>();
        qint64 limit = 0;
        settingsLimit(settings, limit); // a refused value was told when the settings were read
        store->setSizeLimit(limit);
        connect(store.get(), &Vexo_RunStore::recordingFailed, this, &Quorlin::runRecordingFailed);
        connect(store.get(), &Vexo_RunStore::opened, this, &Quorlin::runStoreOpened);
    }
    return store.get();
}

void Quorlin::openRunStore()
{
    runStore()->open();
}

void Quorlin::applyRunStoreLimit()
{
    qint64 limit = 0;
    if (!settingsLimit(settings, limit)) {
        Vexo_Ui::warning(this, tr("Warning"),
                         tr("The size limit of the run store in the settings, %1 MB, is not a size between 1 MB and "
                            "%2 GB; the limit stays at %3 GB. Choose another in File ▸ Runs…")
                             .arg(settings.value(SizeLimitKey).left(40))
                             .arg(LargestLimitMiB / 1024)
                             .arg(limit / (1024 * MiB)));
        settings.remove(SizeLimitKey);
    }
    if (store)
        store->setSizeLimit(limit);
}

ZR2200Calc::Conversion Quorlin::runConversion()
{
    ZR2200Calc::Conversion conversion;
    conversion.fs = samplingFrequency;
    return conversion;
}

double Quorlin::runBiasVoltage()
{
    return qQNaN();
}

Vexo_RunRecord Quorlin::runRecord()
{
    QStringList displayModes;
    for (int i = 0; i < ui.comboBox_display->count(); ++i)
        displayModes.append(ui.comboBox_display->itemText(i));
    return Vexo_RunSetup::record(*core, runStartTime, externalSettingValues(), displayModes,
                                 ui.comboBox_display->currentIndex(), runConversion(), runBiasVoltage());
}

int Quorlin::exportRegisterDigits() const
{
    return Vexo_RunSetup::registerDigits(*core);
}

void Quorlin::beginRecording()
{
    runStore()->beginRun(runRecord());
}

void Quorlin::recordBlock(qint64 first, qint64 count)
{
    if (!store || !store->isRecording())
        return;
    const Vexo_CodeBuffer &raw = captureThread.samples;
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

void Quorlin::runStoreOpened()
{
    const Vexo_RunStore::Opening found = runStore()->opening();
    const QString path = QDir::toNativeSeparators(runStore()->path());
    if (!found.movedAside.isEmpty())
        Vexo_Ui::notice(this, tr("Run store"),
                        tr("The run store %1 could not be read (%2). It was moved aside as %3, and a new one was "
                           "started.")
                            .arg(path, found.damage, QDir::toNativeSeparators(found.movedAside)));
    if (!found.readOnly.isEmpty())
        Vexo_Ui::notice(this, tr("Run store"),
                        tr("The run store %1 cannot be written: %2.\n\nIts runs can be viewed in File ▸ Runs…, "
                           "but new runs are not recorded in it.")
                            .arg(path, found.readOnly));
    if (found.interrupted.isEmpty())
        return;
    const auto startText = [](const Vexo_RunRecord &run) {
        return run.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    qint64 samples = 0;
    for (const Vexo_RunRecord &run : found.interrupted)
        samples += run.samples;
    // The newest comes first in the store's order; the runs are told by their start.
    const Vexo_RunRecord &last = *std::max_element(
        found.interrupted.cbegin(), found.interrupted.cend(),
        [](const Vexo_RunRecord &a, const Vexo_RunRecord &b) { return a.started < b.started; });
    const QString text =
        found.interrupted.size() == 1
            ? tr("Run of %1 was interrupted; its %2 samples are kept (File ▸ Runs…)").arg(startText(last)).arg(samples)
            : tr("%1 runs were interrupted, the last of %2; their %3 samples are kept (File ▸ Runs…)")
                  .arg(found.interrupted.size())
                  .arg(startText(last))
                  .arg(samples);
    showStatusMessage(text, 60000);
}

void Quorlin::showRuns()
{
    if (!runsDialog) {
        runsDialog = new Vexo_RunsDialog(runStore(), this);
        // Its exports start where the window's do and are confirmed alike.
        runsDialog->setRegisterDigits(exportRegisterDigits());
        runsDialog->plotForm()->setFileFolders(&fileFolders);
        connect(runsDialog->plotForm(), &Vexo_QwtPlotForm::fileSaved, this, [this](const QString &fileName) {
            showStatusMessage(tr("Measurement data saved to %1").arg(QDir::toNativeSeparators(fileName)));
        });
        connect(runsDialog, &Vexo_RunsDialog::sizeLimitChanged, this, [this](qint64 bytes) {
            // The nearest whole MB, so that the dialog shows the same again.
            settings.insert(SizeLimitKey, QString::number(qMax<qint64>(1, (bytes + MiB / 2) / MiB)));
            preferencesChanged();
        });
    }
    runsDialog->refresh();
    runsDialog->show();
    runsDialog->raise();
    runsDialog->activateWindow();
}
