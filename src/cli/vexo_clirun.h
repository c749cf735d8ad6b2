#ifndef VEXO_CLIRUN_H
#define VEXO_CLIRUN_H

// One measurement run as the window makes it: the registers the chip has not
// been given written first, the run's record (which the run store keeps and
// the CSV export describes), blocks of one second, every block converted
// with the device's conversion, the statistics over the whole run, and the
// CSV with settings written by the window's own export as the run goes. Ctrl+C ends the run
// as Stop does: what was measured is kept, converted and written.

#include <QString>
#include <QStringList>
#include <functional>

#include "measurement/vexo_export.h"
#include "measurement/vexo_measurement.h"
#include "measurement/vexo_statistics.h"
#include "persistence/vexo_runstore.h"

class Vexo_CliSession;
class Vexo_SignalWatch;

namespace Vexo_CliRun {

// The display quantities by the names the command line gives them.
QStringList quantityNames();
// The display mode of a quantity name for the device's set-up; refused when
// the set-up does not measure it.
int displayMode(Vexo_CliSession &session, const QString &name);

struct Request {
    bool continuous = false; // until interrupted
    double seconds = 0.0;
    qint64 samples = 0; // instead of seconds when above 0
    int displayMode = 0;
    bool filter = false;
    bool sensorCheck = false;
    bool record = false; // in the run store
    // The CSV with settings, written as the run goes: a file (made
    // atomically when the run has ended), "-" for standard output, empty
    // for none.
    QString csvFile;
    // What the progress line says of the run ("TIA_GAIN=3 (35K)"), empty for nothing.
    QString label;
};

struct Result {
    Vexo_Measurement::End how = Vexo_Measurement::End::Completed;
    QString endText;     // "Run completed, samples kept: 96"
    qint64 kept = 0;
    int signalNumber = 0; // the signal that ended the run, 0 for none
    Vexo_RunRecord record;
    Vexo_ExportMetadata metadata; // what the CSV says of the run
    int displayMode = 0;
    QString quantity;    // "Output Voltage (mV)"
    bool hasFigures = false;
    Vexo_Statistics::Figures figures;
    QString csvFailure; // why the CSV could not be written, empty when it was
};

// Runs one measurement; refused before it starts when the set-up cannot be
// converted, a board fault when the registers cannot be written, a file
// error when the CSV cannot be made.
Result measure(Vexo_CliSession &session, const Request &request, Vexo_SignalWatch &interrupts);

} // namespace Vexo_CliRun

#endif
