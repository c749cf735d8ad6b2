// The configuration in use and what happened to it since it was saved or
// loaded: the status bar names the file and tells of unsaved changes, Load,
// a variant switch and Quit ask before they throw such changes away, and
// Edit > Undo and Redo step through the user's changes of the register
// fields, the panel's inputs, the sensor characteristics and the sensor.
//
// A change is noticed where a value changes (noteChange()) and taken into
// the record once the event that made it is done (settleChanges()): what the
// user did, with everything it set off (a mode's rules, a sensor's
// configuration), is one step; what the program does on its own (a load, a
// bring-up, a read of the chip, a run, an undo itself) is no step, but the
// state the next step starts from.
#include "window/quorlin.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStatusBar>

#include "registers/vexo_registermap.h"
#include "base/vexo_ui.h"

namespace {

// The inputs whose typed digits each change the value: their changes in a
// row are one step.
bool typedNumber(const QString &name)
{
    static const QStringList names{QStringLiteral("vref_ext"), QStringLiteral("c_ext"), QStringLiteral("r_ext"),
                                   QStringLiteral("sensitivity"), QStringLiteral("offset")};
    return names.contains(name);
}

} // namespace

Quorlin::ProgramChange::ProgramChange(Quorlin &window)
    : window(window)
{
    if (window.programChanges == 0)
        window.settleChanges();
    ++window.programChanges;
}

Quorlin::ProgramChange::~ProgramChange()
{
    if (--window.programChanges == 0)
        window.settleChanges();
}

void Quorlin::setupChanges()
{
    settleTimer.setSingleShot(true);
    settleTimer.setInterval(0);
    connect(&settleTimer, &QTimer::timeout, this, &Quorlin::settleChanges);
    connect(ui.action_undo, &QAction::triggered, this, &Quorlin::undoChange);
    connect(ui.action_redo, &QAction::triggered, this, &Quorlin::redoChange);
    connect(&changes, &QUndoStack::indexChanged, this, [this]() {
        updateUndoActions();
        showConfigurationStatus();
    });
    for (QDoubleSpinBox *input : {static_cast<QDoubleSpinBox *>(ui.doubleSpinBox_sensitivity),
                                  static_cast<QDoubleSpinBox *>(ui.doubleSpinBox_offset)})
        connect(input, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &Quorlin::noteChange);
    // Once the window is complete (the device's part built too) and the
    // event loop runs: the state the window starts with.
    QTimer::singleShot(0, this, &Quorlin::startTrackingChanges);
}

Vexo_ConfigurationState Quorlin::configurationState()
{
    Vexo_ConfigurationState state;
    state.external = externalSettingValues();
    state.sensorType = currentSensorType;
    state.partNumber = currentPartNumber;
    state.sensitivity = ui.doubleSpinBox_sensitivity->value();
    state.offset = ui.doubleSpinBox_offset->value();
    if (registerMap)
        state.fields = registerMap->fieldValues();
    return state;
}

void Quorlin::startTrackingChanges()
{
    if (trackingChanges)
        return;
    trackingChanges = true;
    recordedState = savedState = configurationState();
    userChanged = false;
    showConfigurationStatus();
    updateUndoActions();
}

void Quorlin::noteChange()
{
    if (!trackingChanges)
        return;
    const bool program = programChanges > 0 || restoringConfiguration || configurationLoading || closing
                         || runState() != RunState::Idle || (registerMap && registerMap->isApplyingRegisters());
    if (!program)
        userChanged = true;
    settleTimer.start();
}

void Quorlin::settleChanges()
{
    settleTimer.stop();
    if (!trackingChanges || restoringConfiguration)
        return;
    const Vexo_ConfigurationState now = configurationState();
    if (userChanged && now != recordedState) {
        QString text;
        QString mergeKey;
        if (!now.sameSensor(recordedState)) {
            text = now.partNumber.isEmpty() ? tr("No Sensor") : tr("Select Sensor %1").arg(now.partNumber);
        } else {
            const QStringList names = now.differences(recordedState);
            const QMap<QString, QString> shown{{QStringLiteral("vref_ext"), QStringLiteral("VRef_EXT")},
                                               {QStringLiteral("c_ext"), QStringLiteral("C_EXT")},
                                               {QStringLiteral("r_ext"), QStringLiteral("R_EXT")},
                                               {QStringLiteral("supply"), tr("Supply")},
                                               {QStringLiteral("ic_temp"), tr("IC Temp")},
                                               {QStringLiteral("sensitivity"), tr("Sensitivity")},
                                               {QStringLiteral("offset"), tr("Offset")}};
            if (names.size() == 1) {
                text = tr("Change %1").arg(shown.value(names.first(), names.first()));
                if (typedNumber(names.first()))
                    mergeKey = names.first();
            } else {
                text = tr("Change %1 Settings").arg(names.size());
            }
        }
        changes.push(new Vexo_ConfigurationChange(recordedState, now, text, mergeKey,
                                                  [this](const Vexo_ConfigurationState &to,
                                                         const Vexo_ConfigurationState &from) {
                                                      restoreConfiguration(to, from);
                                                  }));
        configurationPristine = false;
    } else if (configurationPristine) {
        // Nothing of the user's yet: the program's own steps give the state
        // a file would be compared with.
        savedState = now;
    }
    recordedState = now;
    userChanged = false;
    showConfigurationStatus();
    updateUndoActions();
}

void Quorlin::restoreConfiguration(const Vexo_ConfigurationState &to, const Vexo_ConfigurationState &from)
{
    const QScopedValueRollback<bool> restoring(restoringConfiguration, true);
    const bool sensorChanged = !to.sameSensor(from);
    if (sensorChanged) {
        // The sensor with the values the state had, not configured anew.
        bool active = false;
        if (!to.sensorType.isEmpty() && !to.partNumber.isEmpty()) {
            const QScopedValueRollback<bool> loading(configurationLoading, true);
            active = activateSensor(to.sensorType, to.partNumber);
        }
        if (!active)
            clearActiveSensor();
    }
    QDomDocument doc;
    QDomElement external = doc.createElement(QStringLiteral("external_settings"));
    for (auto it = to.external.cbegin(); it != to.external.cend(); ++it) {
        if (sensorChanged || from.external.value(it.key()) != it.value())
            external.setAttribute(it.key(), it.value());
    }
    if (external.attributes().count() > 0) {
        loadExternalSettings(external);
        configurationRefusals.clear();
    }
    if (sensorChanged || to.sensitivity != from.sensitivity)
        ui.doubleSpinBox_sensitivity->setValue(to.sensitivity);
    if (sensorChanged || to.offset != from.offset)
        ui.doubleSpinBox_offset->setValue(to.offset);
    if (registerMap) {
        // A sensor's activation sets fields of its own: all of them go back.
        QMap<QString, int> fields;
        for (auto it = to.fields.cbegin(); it != to.fields.cend(); ++it) {
            if (sensorChanged || !from.fields.contains(it.key()) || from.fields.value(it.key()) != it.value())
                fields.insert(it.key(), it.value());
        }
        registerMap->setFieldValues(fields);
    }
    settleTimer.stop();
    recordedState = configurationState();
    userChanged = false;
}

void Quorlin::undoChange()
{
    if (runState() != RunState::Idle)
        return;
    settleChanges();
    if (changes.canUndo())
        changes.undo();
    showConfigurationStatus();
}

void Quorlin::redoChange()
{
    if (runState() != RunState::Idle)
        return;
    settleChanges();
    if (changes.canRedo())
        changes.redo();
    showConfigurationStatus();
}

void Quorlin::updateUndoActions()
{
    const bool idle = runState() == RunState::Idle;
    ui.action_undo->setEnabled(idle && changes.canUndo());
    ui.action_redo->setEnabled(idle && changes.canRedo());
    ui.action_undo->setText(changes.canUndo() ? tr("&Undo %1").arg(changes.undoText()) : tr("&Undo"));
    ui.action_redo->setText(changes.canRedo() ? tr("&Redo %1").arg(changes.redoText()) : tr("&Redo"));
}

bool Quorlin::hasUnsavedChanges()
{
    settleChanges();
    return trackingChanges && configurationState() != savedState;
}

void Quorlin::configurationInUse(const QString &fileName, bool loaded)
{
    settleChanges();
    currentConfigurationFile = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    if (trackingChanges)
        savedState = recordedState = configurationState();
    userChanged = false;
    if (loaded) {
        changes.clear();
        configurationPristine = fileName.isEmpty();
    }
    showConfigurationStatus();
    updateUndoActions();
}

bool Quorlin::confirmDiscardChanges(const QString &title, const QString &question)
{
    if (!hasUnsavedChanges())
        return true;
    const QString what = currentConfigurationFile.isEmpty()
                             ? tr("The configuration has changes that are not saved in a file.")
                             : tr("The configuration %1 has changes that are not saved.")
                                   .arg(QFileInfo(currentConfigurationFile).fileName());
    switch (Vexo_Ui::question(this, title, what + QLatin1Char('\n') + question,
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
        saveConfigXml();
        return !hasUnsavedChanges();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void Quorlin::showConfigurationStatus()
{
    if (!configurationLabel)
        return;
    const bool unsaved = trackingChanges && configurationState() != savedState;
    if (currentConfigurationFile.isEmpty()) {
        configurationLabel->setText(unsaved ? tr("No configuration file (unsaved changes)") : tr("No configuration file"));
        configurationLabel->setToolTip(tr("The configuration has not been saved to a file or loaded from one"));
    } else {
        const QString name = QFileInfo(currentConfigurationFile).fileName();
        configurationLabel->setText(unsaved ? tr("Configuration: %1 (unsaved changes)").arg(name)
                                            : tr("Configuration: %1").arg(name));
        configurationLabel->setToolTip(QDir::toNativeSeparators(currentConfigurationFile));
    }
}
