#ifndef SIMBOARD_H
#define SIMBOARD_H

// The simulated board's control interface, reached through the same library
// file the program loads, so the tests see the instance the program uses.

#include <QLibrary>
#include <QString>
#include <QStringList>

#include "../../sim/ebdll_sim_control.h"

namespace Vexo_Test {

class SimBoard
{
public:
    QLibrary library;

    // Loads the library and resolves the control functions; false if the
    // library cannot be loaded or any function is missing.
    bool load();

    // Board, controller and chip back to power-on state, record cleared.
    void reset() const { resetFunction(); }
    void clearRecord() const { clearRecordFunction(); }
    // The board-library calls received since the last clear, one per entry.
    QStringList record() const;
    // Only the record lines that start with the prefix.
    QStringList record(const QString &prefix) const;
    // Only the record lines that start with one of the prefixes.
    QStringList record(const QStringList &prefixes) const;
    // The register transfers of the I2C device.
    QStringList deviceTransfers() const;

    int chipRegister(int address) const { return chipRegisterFunction(address); }
    void setChipRegister(int address, int value) const { setChipRegisterFunction(address, value); }
    // An empty value restores the knob's default.
    void setOption(const char *name, const QString &value) const;
    QString option(const char *name) const;
    int sampleCount() const { return sampleCountFunction(); }

private:
    SimControl_ResetFn resetFunction = nullptr;
    SimControl_ClearRecordFn clearRecordFunction = nullptr;
    SimControl_RecordFn recordFunction = nullptr;
    SimControl_ChipRegisterFn chipRegisterFunction = nullptr;
    SimControl_SetChipRegisterFn setChipRegisterFunction = nullptr;
    SimControl_SetOptionFn setOptionFunction = nullptr;
    SimControl_OptionFn optionFunction = nullptr;
    SimControl_SampleCountFn sampleCountFunction = nullptr;
};

// The simulated board's record lines of single transfers (two hexadecimal
// digits at least, lower case).
namespace SimRecord {
QString hardwareWrite(int address, int value); // "EbNewestHardwareWrite 0xd045 0x02"
QString hardwareRead(int address, int value);  // "EbNewestHardwareRead 0xd04c -> 0x5a"
QString deviceRead(int reg, int value);        // "EbBoardReadI2CDEVICE 0x48 0x10 -> 0x0c"
QString deviceWrite(int reg, int value);       // "EbBoardWriteI2CDEVICE 0x48 0x10 0x0c"
} // namespace SimRecord

} // namespace Vexo_Test

#endif
