/*
 * Gathers a device's set-up into one run record by copying, so later changes to the device do not
 * alter a run already begun.
 */
#include "persistence/vexo_runsetup.h"

#include "board/vexo_bringup.h"
#include "board/vexo_hardware.h"
#include "device/vexo_device.h"
#include "registers/vexo_registermap.h"

namespace Vexo_RunSetup {

Vexo_RunRecord record(const Vexo_Device &device, const QDateTime &start, const QMap<QString, QString> &externalSettings,
                      const QStringList &displayModes, int displayMode, const ZR2200Calc::Conversion &conversion,
                      double biasVolts)
{
    Vexo_RunRecord run;
    // The store's start column is NOT NULL and orders the runs, so an invalid start becomes the
    // current time.
    run.started = start.isValid() ? start.toUTC() : QDateTime::currentDateTimeUtc();
    run.device = device.deviceName;
    // Without a bring-up, board and dut stay empty; an empty board list also gives an empty name.
    if (const Vexo_BringUp *board = device.bringUp()) {
        run.board = board->boardNameList().value(0);
        run.dut = board->dutNameText();
    }
    run.sensorType = device.sensors().currentSensorType;
    run.partNumber = device.sensors().currentPartNumber;
    run.externalSettings = externalSettings;
    const QMap<EbWord, int> registers = device.registerValues();
    for (auto it = registers.constBegin(); it != registers.constEnd(); ++it)
        run.registers.insert(int(it.key()), it.value());
    run.displayModes = displayModes;
    run.displayMode = displayMode;
    run.conversion = conversion;
    // A bias that is not finite is stored as NULL and read back as NaN.
    run.biasVolts = biasVolts;
    run.simulatedBoard = isSimulatedBoardLibrary();
    return run;
}

int registerDigits(const Vexo_Device &device)
{
    // Four bits per digit: a 16-bit register gives 4; narrow registers or no map give 2.
    return device.registerMap ? qMax(2, device.registerMap->getRegisterWidth() / 4) : 2;
}

} // namespace Vexo_RunSetup
