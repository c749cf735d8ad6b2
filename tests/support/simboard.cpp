/*
 * Loads the simulator's shared library, looks up its control functions by name and turns their C
 * strings into Qt types. load must have returned true before another method is called, as the
 * function pointers are null until then. The record is one text with a call per line, which the
 * filters narrow by prefix.
 */
#include "simboard.h"

#include "testsupport.h"

namespace Vexo_Test {

namespace {

template <class Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

bool SimBoard::load()
{
    library.setFileName(simulatorLibrary());
    if (!library.load())
        return false;
    bool ok = resolve(library, "SimControl_Reset", resetFunction);
    // The look-up stands before && ok so that it runs even after an earlier miss, while one miss
    // still makes the result false.
    ok = resolve(library, "SimControl_ClearRecord", clearRecordFunction) && ok;
    ok = resolve(library, "SimControl_Record", recordFunction) && ok;
    ok = resolve(library, "SimControl_ChipRegister", chipRegisterFunction) && ok;
    ok = resolve(library, "SimControl_SetChipRegister", setChipRegisterFunction) && ok;
    ok = resolve(library, "SimControl_SetOption", setOptionFunction) && ok;
    ok = resolve(library, "SimControl_Option", optionFunction) && ok;
    ok = resolve(library, "SimControl_SampleCount", sampleCountFunction) && ok;
    return ok;
}

QStringList SimBoard::record() const
{
    return QString::fromUtf8(recordFunction()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList SimBoard::record(const QString &prefix) const
{
    return record(QStringList{prefix});
}

QStringList SimBoard::record(const QStringList &prefixes) const
{
    QStringList lines;
    const QStringList all = record();
    for (const QString &line : all) {
        for (const QString &prefix : prefixes) {
            if (line.startsWith(prefix)) {
                lines.append(line);
                // Without the break a line that matches two prefixes would be listed twice.
                break;
            }
        }
    }
    return lines;
}

QStringList SimBoard::deviceTransfers() const
{
    return record(QStringList{QStringLiteral("EbBoardReadI2CDEVICE"), QStringLiteral("EbBoardWriteI2CDEVICE")});
}

void SimBoard::setOption(const char *name, const QString &value) const
{
    // The UTF-8 bytes are a temporary that lives until the end of this statement, so the pointer
    // is valid during the call only.
    setOptionFunction(name, value.toUtf8().constData());
}

QString SimBoard::option(const char *name) const
{
    return QString::fromUtf8(optionFunction(name));
}

namespace SimRecord {

namespace {
QString hex2(int value)
{
    // The width is a minimum: 2 gives 0x02, while 0xd045 keeps its four digits.
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}
} // namespace

QString hardwareWrite(int address, int value)
{
    return QStringLiteral("EbNewestHardwareWrite %1 %2").arg(hex2(address), hex2(value));
}

QString hardwareRead(int address, int value)
{
    return QStringLiteral("EbNewestHardwareRead %1 -> %2").arg(hex2(address), hex2(value));
}

QString deviceRead(int reg, int value)
{
    return QStringLiteral("EbBoardReadI2CDEVICE 0x48 %1 -> %2").arg(hex2(reg), hex2(value));
}

QString deviceWrite(int reg, int value)
{
    return QStringLiteral("EbBoardWriteI2CDEVICE 0x48 %1 %2").arg(hex2(reg), hex2(value));
}

} // namespace SimRecord

} // namespace Vexo_Test
