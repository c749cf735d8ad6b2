#ifndef VEXO_RUNSETUP_H
#define VEXO_RUNSETUP_H

// The record of a run started now with the device's set-up: what the run
// store keeps with it and what its exports say about it. The window and the
// command line make it the same way, so that a run exports the same from
// either, and again when it is reopened from the store.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include "device/zr2200calc.h"
#include "persistence/vexo_runstore.h"

class Vexo_Device;

namespace Vexo_RunSetup {

// The run's display quantities, in display-mode order, and the one shown;
// the external settings by the configuration file's names; the conversion
// and the bias of the set-up.
Vexo_RunRecord record(const Vexo_Device &device, const QDateTime &start, const QMap<QString, QString> &externalSettings,
                      const QStringList &displayModes, int displayMode, const ZR2200Calc::Conversion &conversion,
                      double biasVolts);

// Hexadecimal digits of a register value in the exports.
int registerDigits(const Vexo_Device &device);

} // namespace Vexo_RunSetup

#endif
