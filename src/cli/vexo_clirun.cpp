/*
 * Carries out one measurement for the command line, from the set-up to the figures. measure()
 * writes the pending registers, fixes the conversion and opens the CSV, then connects its handlers
 * to the run and waits in a local event loop until the run reports its end. The block handler
 * extends one shared series of samples and appends the new rows to the CSV; the end handler fills
 * the result and quits the loop. displayMode() gives the index by which measure() picks the
 * quantity and the CSV column, so both must see the same set-up. Refusals end in fail(), which
 * does not return.
 */
#include "cli/vexo_clirun.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <memory>

#include "base/vexo_savefile.h"
#include "measurement/vexo_runsamples.h"
#include "base/vexo_signalwatch.h"
#include "cli/vexo_cli.h"
#include "cli/vexo_clisession.h"
#include "persistence/vexo_runexport.h"
#include "persistence/vexo_runsetup.h"

using namespace Vexo_Cli;

namespace Vexo_CliRun {

namespace {

// Parts of a unit are cut off, not rounded: 125 gives "2 min 5 s", and 3725 gives "1 h 2 min", its
// last 5 seconds dropped.
QString timeText(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

QString progressText(const Request &request, const Vexo_Measurement &run)
{
    const Vexo_RunParameters &p = run.parameters();
    const QString who = request.label.isEmpty() ? QStringLiteral("Measuring") : QStringLiteral("Measuring ") + request.label;
    // The negated comparison also catches a frequency that is not a number, so the divisions below
    // have a positive divisor.
    if (!(p.samplingFrequency > 0.0))
        return who;
    const qint64 read = run.samplesRead();
    if (p.continuous)
        return QStringLiteral("%1: %2, %3 samples (Ctrl+C ends the run)")
            .arg(who, timeText(qint64(read / p.samplingFrequency)))
            .arg(read);
    // Capped at the total, so that the time left cannot become negative when more samples were
    // read than were asked for.
    const qint64 done = qMin(read, p.totalSamples);
    // Rounded up to whole seconds: 50 samples left at 100 Hz are 0.5 s, 1.499 after the addition,
    // shown as 1 s. With nothing left, 0.999 is cut to 0 s.
    const qint64 left = qint64((p.totalSamples - done) / p.samplingFrequency + 0.999);
    return QStringLiteral("%1: %2 of %3 samples, %4 left").arg(who).arg(done).arg(p.totalSamples).arg(timeText(left));
}

// Where the CSV goes while the run goes on: standard output, flushed after
// every block, or a file that takes its place when it is complete.
class CsvSink
{
public:
    // Sets up one of two targets. file stays null for standard output, and the other methods test
    // it to tell which one they serve.
    explicit CsvSink(const QString &name) : fileName(name)
    {
        if (name == QLatin1String("-")) {
            if (!output.open(stdout, QIODevice::WriteOnly))
                fail(FileError, QStringLiteral("standard output cannot be written"));
            stream.setDevice(&output);
            stream.setCodec("UTF-8");
        } else {
            file = std::make_unique<Vexo_SaveFile>(name);
            if (!file->open(QIODevice::WriteOnly | QIODevice::Text))
                fail(FileError, QStringLiteral("%1 cannot be written: %2")
                                    .arg(QDir::toNativeSeparators(name), file->errorString()));
        }
    }
    QTextStream &text() { return file ? file->text() : stream; }
    void rowDone()
    {
        if (file)
            file->lineDone();
    }
    void blockDone()
    {
        if (!file)
            stream.flush();
    }
    // Empty when everything was written; why not otherwise.
    QString finish()
    {
        // The text stream is emptied into output first, then output's own buffer into stdout; an
        // error at either stage gives the message.
        if (!file) {
            stream.flush();
            return stream.status() == QTextStream::Ok && output.flush() ? QString()
                                                                        : QStringLiteral("standard output cannot be written");
        }
        QString error;
        return file->commit(error) ? QString()
                                   : QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(fileName), error);
    }

private:
    QString fileName;
    // Declared before stream and so destroyed after it: a QTextStream may still write to its
    // device while it is being destroyed.
    QFile output;
    QTextStream stream;
    std::unique_ptr<Vexo_SaveFile> file;
};

} // namespace

QStringList quantityNames()
{
    return {QStringLiteral("voltage"), QStringLiteral("code"), QStringLiteral("concentration"),
            QStringLiteral("current"), QStringLiteral("temperature")};
}

// The index counts within what the present set-up measures, so 2 is the concentration in OP_MODE 3
// but the temperature in OP_MODE 6 or 7. A result obtained before OP_MODE changes can therefore
// name another quantity afterwards.
int displayMode(Vexo_CliSession &session, const QString &name)
{
    Vexo_ZR2200Model &model = session.device();
    const QString quantity = name.trimmed().toLower();
    const int mode = model.operationMode();
    const bool sensorMode = mode == 3 && model.sensors().hasActiveSensor();
    if (quantity == QLatin1String("voltage"))
        return 0;
    if (quantity == QLatin1String("code"))
        return 1;
    if (quantity == QLatin1String("concentration") || quantity == QLatin1String("current")) {
        if (!sensorMode)
            fail(RefusedValue, QStringLiteral("--quantity %1: measured only with a sensor (quorlin-cli sensor TYPE PART) "
                                              "in OP_MODE 3; %2, OP_MODE is %3")
                                   .arg(quantity,
                                        model.sensors().hasActiveSensor() ? QStringLiteral("a sensor is active")
                                                                          : QStringLiteral("no sensor is active"))
                                   .arg(mode));
        return quantity == QLatin1String("concentration") ? 2 : 3;
    }
    if (quantity == QLatin1String("temperature")) {
        if (mode != 6 && mode != 7)
            fail(RefusedValue, QStringLiteral("--quantity temperature: measured only in OP_MODE 6 or 7; OP_MODE is %1")
                                   .arg(mode));
        return 2;
    }
    fail(RefusedValue, QStringLiteral("--quantity %1: unknown (quantities: %2)")
                           .arg(name, quantityNames().join(QStringLiteral(", "))));
}

Result measure(Vexo_CliSession &session, const Request &request, Vexo_SignalWatch &interrupts)
{
    Vexo_ZR2200Model &model = session.device();
    // The chip measures in the set-up the model holds, as when Run is pressed.
    session.writeChanges();

    // One conversion serves the whole run: the block handler builds the series with it and the
    // record describes it, so the set-up must not change it in between.
    ZR2200Calc::Conversion c = model.conversion(request.filter);
    c.fs = model.samplingFrequency();
    if (!ZR2200Calc::convertible(c))
        fail(RefusedValue, QStringLiteral("nothing to measure: the sensor sensitivity or the gain is zero in OP_MODE 3 "
                                          "(pick a sensor with quorlin-cli sensor TYPE PART, and a TIA_GAIN other than 0)"));
    // The list belongs to the present set-up. An index chosen for another one is refused here,
    // before at() below would reach past the end.
    const QStringList quantities = model.displayQuantities();
    if (request.displayMode >= quantities.size())
        fail(RefusedValue, QStringLiteral("the set-up does not measure display quantity %1").arg(request.displayMode));

    Vexo_RunParameters parameters = model.runParameters(request.continuous, request.seconds);
    // A sample count replaces the duration. The block limit is rounded up so that a partly used
    // last block is still measured: 250 samples in blocks of 100 give (250 + 99) / 100 = 3 blocks.
    if (request.samples > 0 && parameters.blockSize > 0) {
        parameters.totalSamples = request.samples;
        parameters.blockLimit = int((request.samples + parameters.blockSize - 1) / parameters.blockSize);
    }

    Result result;
    result.displayMode = request.displayMode;
    result.quantity = quantities.at(request.displayMode);
    result.record = Vexo_RunSetup::record(model, QDateTime::currentDateTime(), model.externalSettingValues(), quantities,
                                          request.displayMode, c, model.biasVoltage());
    result.metadata = Vexo_RunExport::metadata(result.record, Vexo_RunSetup::registerDigits(model));
    result.metadata.samplingFrequency = parameters.samplingFrequency;

    // The CSV is made before the run, so that a file that cannot be written
    // is said before anything is measured.
    std::unique_ptr<CsvSink> csv;
    if (!request.csvFile.isEmpty()) {
        csv = std::make_unique<CsvSink>(request.csvFile);
        Vexo_ExportRun head;
        head.metadata = result.metadata;
        head.quantity = result.quantity;
        Vexo_Export::writeCsvHead(csv->text(), head);
        csv->blockDone();
    }

    Vexo_Measurement &run = model.run();
    if (request.record) {
        Vexo_RunStore &store = session.runStore();
        store.beginRun(result.record);
        run.setRunStore(&store);
    } else {
        // The run object belongs to the model and outlives this call, so a run that is not
        // recorded clears the store explicitly.
        run.setRunStore(nullptr);
    }

    // Every code of the run in every quantity, as the window converts them.
    std::shared_ptr<Vexo_RunSamples> samples;
    const int mode = request.displayMode;
    // Carried from block to block: each call of the block handler goes on at the first row not yet
    // written, so no row is written twice.
    int rowsWritten = 0;
    bool ended = false;
    QEventLoop loop;
    QTimer progress;
    const bool showProgress = errorIsTerminal();
    QList<QMetaObject::Connection> connections;
    connections << QObject::connect(&run, &Vexo_Measurement::blockTaken, [&](qint64 first, qint64 count) {
        // The series is made when the first block arrives, on the samples of the capture thread.
        // Later blocks extend it to first + count, so a block of 100 that begins at 200 brings it
        // to 300.
        if (first == 0 || !samples)
            samples = std::make_shared<Vexo_RunSamples>(run.captureThread().samples,
                                                        ZR2200Calc::runSamplesConversion(c, quantities.size()));
        samples->extendTo(first + count);
        if (!csv)
            return;
        for (; rowsWritten < samples->count(); ++rowsWritten) {
            Vexo_Export::writeCsvRow(csv->text(), samples->time(rowsWritten), samples->value(mode, rowsWritten));
            csv->rowDone();
        }
        csv->blockDone();
    });
    connections << QObject::connect(&run, &Vexo_Measurement::finished,
                                    [&](Vexo_Measurement::End how, const QString &reason, qint64 kept) {
                                        result.how = how;
                                        result.kept = kept;
                                        result.endText = Vexo_Measurement::endText(how, reason, kept);
                                        ended = true;
                                        loop.quit();
                                    });
    // Asking for the stop does not quit the loop. The end handler does that, once the run has said
    // how many samples it kept.
    connections << QObject::connect(&interrupts, &Vexo_SignalWatch::signalReceived, [&](int number) {
        result.signalNumber = number;
        run.stop();
    });
    if (showProgress) {
        QObject::connect(&progress, &QTimer::timeout, [&]() { Vexo_Cli::progress(progressText(request, run)); });
        progress.start(250);
    }
    const Vexo_ZR2200Model::RunHooks hooks = model.sensorCheck(request.sensorCheck, parameters.blockSize);
    if (!run.start(parameters, hooks.gate, hooks.beforeEnd))
        fail(BoardFault, QStringLiteral("a run is in progress already"));
    // A signal that came before the handler above was connected did not reach it. The stored
    // number is looked at after start(), when there is a run to stop.
    if (interrupts.receivedSignal()) {
        result.signalNumber = interrupts.receivedSignal();
        run.stop();
    }
    // The end may already have been reported during start() or stop(). Quitting a loop that is not
    // running has no effect, so exec() would then wait for an end that has passed.
    if (!ended)
        loop.exec();
    // The handlers hold references to local variables, while the run and the signal watch live on.
    // Left connected, a later run or signal would reach variables that are gone.
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
    progress.stop();
    if (showProgress)
        Vexo_Cli::progress(QString());
    run.setRunStore(nullptr);

    // A failed write is returned in the result instead of going through fail(), so the caller
    // still gets the record, the end text and the figures of the run.
    if (csv)
        result.csvFailure = csv->finish();
    // The figures over the whole run, as the window's table has them.
    const int n = samples ? samples->count() : 0;
    // With no sample or a single one hasFigures stays false, and figures must not be read.
    if (n >= 2) {
        result.hasFigures = true;
        result.figures = Vexo_Statistics::compute(Vexo_Series::runValues(samples, mode, n), 0, n);
    }
    return result;
}

} // namespace Vexo_CliRun
