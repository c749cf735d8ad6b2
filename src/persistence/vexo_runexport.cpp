/*
 * Turns a run record into the description that the measurement exports carry. run() takes the
 * settings from metadata(), adds the name of one display mode as the quantity and passes the
 * caller's points on by pointer, so the series must outlive the result.
 */
#include "persistence/vexo_runexport.h"

#include "device/zr2200calc.h"

namespace Vexo_RunExport {

QString program()
{
    return QStringLiteral("Quorlin " QUORLIN_VERSION);
}

Vexo_ExportMetadata metadata(const Vexo_RunRecord &record, int registerDigits)
{
    Vexo_ExportMetadata m;
    m.runId = record.id;
    m.program = program();
    if (record.started.isValid()) {
        // In the local time of the one who exports, with its offset.
        const QDateTime local = record.started.toLocalTime();
        // A plain local time prints without its offset; fixing the offset valid at that moment
        // makes it part of the value.
        m.runStart = local.toOffsetFromUtc(local.offsetFromUtc());
    }
    m.device = record.device;
    if (!record.board.isEmpty() || !record.dut.isEmpty())
        m.board = QStringLiteral("%1 / %2").arg(record.board, record.dut);
    if (record.simulatedBoard)
        m.board += QStringLiteral(" (simulated board)");
    m.sensorType = record.sensorType;
    m.partNumber = record.partNumber;
    m.samplingFrequency = record.conversion.fs;
    m.externalSettings = ZR2200Calc::externalSettingNumbers(record.externalSettings);
    for (auto it = record.registers.constBegin(); it != record.registers.constEnd(); ++it)
        m.registers.append(qMakePair(quint32(it.key()), quint32(it.value())));
    m.registerDigits = registerDigits;
    return m;
}

Vexo_ExportRun run(const Vexo_RunRecord &record, int displayMode, const QwtSeriesData<QPointF> *points,
                   int registerDigits)
{
    Vexo_ExportRun r;
    r.metadata = metadata(record, registerDigits);
    // A mode number outside the record's list gives an empty quantity.
    r.quantity = record.displayModes.value(displayMode);
    r.points = points;
    return r;
}

} // namespace Vexo_RunExport
