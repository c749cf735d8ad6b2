#ifndef SIMBOARD_H
#define SIMBOARD_H

// The simulated board's control interface, reached through the same library
// file the program loads.

#include <QLibrary>
#include <QString>
#include <QStringList>

#include "../../sim/ebdll_sim_control.h"
#include "testsupport.h"

struct SimBoard {
    QLibrary library;
    SimControl_ResetFn reset = nullptr;
    SimControl_ClearRecordFn clearRecord = nullptr;
    SimControl_RecordFn recordText = nullptr;
    SimControl_ChipRegisterFn chipRegister = nullptr;
    SimControl_SetChipRegisterFn setChipRegister = nullptr;
    SimControl_SetOptionFn setOption = nullptr;

    // Loads the library and resolves the control functions; false if any is missing.
    bool load()
    {
        library.setFileName(Vexo_Test::simulatorLibrary());
        if (!library.load())
            return false;
        reset = reinterpret_cast<SimControl_ResetFn>(library.resolve("SimControl_Reset"));
        clearRecord = reinterpret_cast<SimControl_ClearRecordFn>(library.resolve("SimControl_ClearRecord"));
        recordText = reinterpret_cast<SimControl_RecordFn>(library.resolve("SimControl_Record"));
        chipRegister = reinterpret_cast<SimControl_ChipRegisterFn>(library.resolve("SimControl_ChipRegister"));
        setChipRegister = reinterpret_cast<SimControl_SetChipRegisterFn>(library.resolve("SimControl_SetChipRegister"));
        setOption = reinterpret_cast<SimControl_SetOptionFn>(library.resolve("SimControl_SetOption"));
        return reset && clearRecord && recordText && chipRegister && setChipRegister && setOption;
    }

    // The calls received since the last clear, one per entry.
    QStringList record() const
    {
        return QString::fromUtf8(recordText()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Only the record lines that start with one of the prefixes.
    QStringList record(const QStringList &prefixes) const
    {
        QStringList lines;
        const QStringList all = record();
        for (const QString &line : all) {
            for (const QString &prefix : prefixes) {
                if (line.startsWith(prefix)) {
                    lines.append(line);
                    break;
                }
            }
        }
        return lines;
    }
    // The register transfers of the I2C device.
    QStringList deviceTransfers() const
    {
        return record({QStringLiteral("EbBoardReadI2CDEVICE"), QStringLiteral("EbBoardWriteI2CDEVICE")});
    }
};

#endif
