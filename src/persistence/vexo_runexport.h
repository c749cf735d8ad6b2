#ifndef VEXO_RUNEXPORT_H
#define VEXO_RUNEXPORT_H

// What the measurement exports write about a run, made from its record. The
// window makes the record of the run it starts (which the run store keeps)
// and describes the live run's exports with it; File > Runs... describes a
// stored run from the same record read back. So a stored run exports
// exactly as it did while it was measured.

#include "measurement/vexo_export.h"
#include "persistence/vexo_runstore.h"

namespace Vexo_RunExport {

// The program that writes the export, "Quorlin <version>".
QString program();

// The run's settings as the CSV export names them: its start in local time,
// the boards ("<board> / <evaluation board>", marked when simulated), the
// external settings as plain numbers with their units, every register with
// registerDigits hexadecimal digits, and its id in the store.
Vexo_ExportMetadata metadata(const Vexo_RunRecord &record, int registerDigits = 2);

// One stored run in display mode n: its metadata and quantity, with the
// points given.
Vexo_ExportRun run(const Vexo_RunRecord &record, int displayMode, const QwtSeriesData<QPointF> *points,
                   int registerDigits = 2);

} // namespace Vexo_RunExport

#endif
