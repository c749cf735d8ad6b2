/*
 * Runs one measurement, or one for each value given to a register or field, and reports the
 * figures as text or CSV. Both commands turn their options into a Vexo_CliRun::Request, let
 * Vexo_CliRun::measure do the run and map its end to an exit code with endCode. The sweep checks
 * its whole list of values before the first write; each step then assigns, writes, settles,
 * measures and hands the result to SweepTable. The original value is put back before the table's
 * file is written or a failure is passed on.
 */
#include "cli/vexo_climeasurecommands.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

#include "base/vexo_savefile.h"
#include "base/vexo_signalwatch.h"
#include "cli/vexo_cli.h"
#include "cli/vexo_clifields.h"
#include "cli/vexo_clirun.h"
#include "cli/vexo_clisession.h"
#include "registers/vexo_registermap.h"

using namespace Vexo_Cli;

namespace Vexo_CliCommands {

namespace {

// ---------------------------------------------------------------------------
// Options of the measuring commands

const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Measure for N seconds."),
                                       QStringLiteral("N"));
const QCommandLineOption samplesOption(QStringLiteral("samples"), QStringLiteral("Measure N samples."),
                                       QStringLiteral("N"));
// The default makes value() return voltage when the option is not given, so the commands need no
// case for a missing quantity.
const QCommandLineOption quantityOption(QStringLiteral("quantity"),
                                        QStringLiteral("The quantity: voltage (default), code, concentration, current or "
                                                       "temperature."),
                                        QStringLiteral("Q"), QStringLiteral("voltage"));
const QCommandLineOption csvOption(QStringLiteral("csv"),
                                   QStringLiteral("Write the result as CSV into FILE; - for standard output."),
                                   QStringLiteral("FILE"));
const QCommandLineOption outputOption(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                      QStringLiteral("The same as --csv FILE."), QStringLiteral("FILE"));
const QCommandLineOption storeOption(QStringLiteral("store"),
                                     QStringLiteral("Record the run in the run store (~/.Quorlin/runs.sqlite), which "
                                                    "the window's File > Runs... shows."));
const QCommandLineOption filterOption(QStringLiteral("filter"),
                                      QStringLiteral("Convert with the digital filter (the moving average over 10 codes)."));
const QCommandLineOption sensorCheckOption(QStringLiteral("sensor-check"),
                                           QStringLiteral("Raise the bias one step after the first second and restore "
                                                          "it after the second, as the window's sensor check does."));
// The default 0 goes through the same check as a typed value, which is why sweep lets
// positiveNumber accept zero here.
const QCommandLineOption settleOption(QStringLiteral("settle"),
                                      QStringLiteral("Wait S seconds after each write before measuring (default 0)."),
                                      QStringLiteral("S"), QStringLiteral("0"));

double positiveNumber(const QCommandLineParser &options, const QCommandLineOption &option, bool zeroAllowed)
{
    const QString name = option.names().constLast();
    const QString text = options.value(option);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        fail(RefusedValue, QStringLiteral("--%1 %2: not a number").arg(name, text));
    if (value < 0.0 || (value == 0.0 && !zeroAllowed) || value > 1e9)
        fail(RefusedValue, QStringLiteral("--%1 %2: out of range (a number of seconds above 0%3)")
                               .arg(name, text, zeroAllowed ? QStringLiteral(", or 0") : QString()));
    return value;
}

// The run's length from --seconds or --samples; neither: until interrupted
// when allowed.
void runLength(Context &context, Vexo_CliRun::Request &request, bool continuousAllowed)
{
    // One source sets the length: the sample count, else the seconds times the sampling frequency,
    // else a continuous run. measure allows the last; sweep does not, as an endless step would
    // never reach the next value.
    const QCommandLineParser &o = context.options;
    if (o.isSet(secondsOption) && o.isSet(samplesOption))
        fail(UsageError, QStringLiteral("--seconds and --samples exclude each other"));
    if (o.isSet(samplesOption)) {
        const QString text = o.value(samplesOption);
        bool ok = false;
        const qint64 samples = text.trimmed().toLongLong(&ok);
        if (!ok)
            fail(RefusedValue, QStringLiteral("--samples %1: not a whole number").arg(text));
        if (samples < 1 || samples > qint64(1) << 31)
            fail(RefusedValue, QStringLiteral("--samples %1: out of range (1 to %2)").arg(text).arg(qint64(1) << 31));
        request.samples = samples;
    } else if (o.isSet(secondsOption)) {
        request.seconds = positiveNumber(o, secondsOption, false);
        if (std::ceil(request.seconds * context.session.device().samplingFrequency()) < 1)
            fail(RefusedValue, QStringLiteral("--seconds %1: shorter than one sample").arg(o.value(secondsOption)));
        // Rounds up to whole samples: 0.25 s at 10 Hz is 2.5 and becomes 3. The small subtraction
        // keeps rounding errors from adding one: 0.07 * 100 comes out just above 7 and would
        // otherwise give 8.
        request.samples = qint64(std::ceil(request.seconds * context.session.device().samplingFrequency() - 1e-9));
    } else if (continuousAllowed) {
        request.continuous = true;
    } else {
        fail(UsageError, QStringLiteral("--seconds N or --samples N is needed"));
    }
    // These two are read for both commands, so both option lists at the end have to contain them.
    request.filter = o.isSet(filterOption);
    request.record = o.isSet(storeOption);
}

// The file of --csv or -o (absolute), "-" for standard output, empty for none.
QString csvTarget(const QCommandLineParser &o)
{
    if (o.isSet(csvOption) && o.isSet(outputOption))
        fail(UsageError, QStringLiteral("--csv and -o name the same file: give one of them"));
    const QString name = o.isSet(csvOption) ? o.value(csvOption) : o.value(outputOption);
    // Empty and - have a meaning of their own for the callers and must not be turned into a path.
    if (name.isEmpty() || name == QLatin1String("-"))
        return name;
    return userPath(name);
}

// The exit code of a run's end.
int endCode(const Vexo_CliRun::Result &result)
{
    // The signal is looked at first, so an interrupted run reports the interruption however the
    // measurement itself ended. The sum lets the caller tell the signals apart.
    if (result.signalNumber)
        return Interrupted + result.signalNumber;
    if (result.how == Vexo_Measurement::End::TimedOut || result.how == Vexo_Measurement::End::Fault)
        return BoardFault;
    return Success;
}

QString unitOf(const QString &quantity)
{
    return Vexo_Export::unitName(quantity);
}

// ---------------------------------------------------------------------------
// The sweep's values, its settling and its table

QString csvCell(const QString &text)
{
    // Quotes a cell only when a comma, a quote or a line break would split it, and doubles the
    // quotes inside: a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The values of FIELD=A..B[:STEP] or FIELD=v1,v2,...
QList<int> sweepValues(Vexo_RegisterMap *map, const Vexo_CliFields::Target &target, const QString &range)
{
    QList<int> values;
    // Two dots anywhere make the text a range; without them it is a list split at its commas.
    const int dots = range.indexOf(QLatin1String(".."));
    if (dots >= 0) {
        QString upper = range.mid(dots + 2);
        qint64 step = 1;
        // The step is what follows the last colon after the dots: 0..6:2 gives the upper bound 6
        // and the step 2.
        const int colon = upper.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const QString stepText = upper.mid(colon + 1);
            if (!Vexo_CliFields::parseNumber(stepText, step) || step < 1)
                fail(RefusedValue, QStringLiteral("%1=%2: step %3 is not a whole number above 0")
                                       .arg(target.name, range, stepText));
            upper = upper.left(colon);
        }
        const int a = Vexo_CliFields::valueFor(map, target, range.left(dots));
        const int b = Vexo_CliFields::valueFor(map, target, upper);
        // The bounds give the direction and the step stays positive: 7..1:3 gives 7, 4, 1. An end
        // that the steps miss is left out: 0..5:2 gives 0, 2, 4. Equal bounds give one value.
        const int direction = b >= a ? 1 : -1;
        for (qint64 v = a; direction > 0 ? v <= b : v >= b; v += direction * step)
            values << Vexo_CliFields::valueFor(map, target, QString::number(v));
    } else {
        // Order and duplicates are kept: 5,1,5 measures 5 twice.
        for (const QString &text : range.split(QLatin1Char(',')))
            values << Vexo_CliFields::valueFor(map, target, text);
    }
    return values;
}

// Waits the settling time, or until a signal comes.
void settle(double seconds, Vexo_SignalWatch &interrupts)
{
    // A signal that came earlier would not end the loop below, so it is asked for before waiting.
    if (!(seconds > 0.0) || interrupts.receivedSignal())
        return;
    QEventLoop loop;
    // The timer takes an int of milliseconds. positiveNumber lets through up to 1e9 seconds, so
    // the wait is capped at 2e9 ms, about 23 days, which still fits.
    QTimer::singleShot(int(std::min(seconds * 1000.0, 2e9)), &loop, &QEventLoop::quit);
    const QMetaObject::Connection stop = QObject::connect(&interrupts, &Vexo_SignalWatch::signalReceived, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(stop);
}

// The rows of a sweep: aligned text on standard output, or CSV into a file
// (written when the sweep has ended) or on standard output; each row as
// its step ends.
class SweepTable
{
public:
    SweepTable(const Vexo_CliFields::Target &target, const QStringList &labels, const QString &csv)
        : name(target.name), labels(labels), csv(csv)
    {
        // The widths are fixed from all labels in advance, because rows are printed as their steps
        // end and cannot be realigned later.
        for (const QString &label : labels)
            labelWidth = qMax(labelWidth, int(label.size()));
        nameWidth = qMax(nameWidth, int(name.size()));
    }

    // The column lines, once the first run says what it measured.
    void head(const Vexo_CliRun::Result &result, const Vexo_CliRun::Request &request, double settleSeconds)
    {
        // The sweep calls this at every step; only the first call writes, since the quantity and
        // its unit are known from a result and not before.
        if (headed)
            return;
        headed = true;
        const QString unit = unitOf(result.quantity);
        const QString suffix = unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(unit);
        textLine({name, QStringLiteral("value"), QStringLiteral("mean") + suffix,
                  QStringLiteral("peak-to-peak") + suffix, QStringLiteral("rms noise") + suffix,
                  QStringLiteral("samples")});
        const QString column = Vexo_Export::columnName(result.quantity);
        csvLine(QStringLiteral("%1,%1_value,mean_%2,peak_to_peak_%2,rms_noise_%2,samples").arg(name, column));
        const Vexo_ExportMetadata &m = result.metadata;
        const QList<QPair<QString, QString>> settings = {
            {QStringLiteral("program"), m.program},
            {QStringLiteral("device"), m.device},
            {QStringLiteral("board"), m.board},
            {QStringLiteral("sensor type"), m.sensorType},
            {QStringLiteral("sensor part number"), m.partNumber},
            {QStringLiteral("quantity"), Vexo_Export::quantityName(result.quantity)},
            {QStringLiteral("unit"), unit},
            {QStringLiteral("samples per step"), QString::number(request.samples)},
            {QStringLiteral("settle (s)"), number(settleSeconds)},
            {QStringLiteral("sampling frequency (Hz)"), number(m.samplingFrequency)}};
        // The settings follow the column line as lines that start with #, so whoever reads the CSV
        // has to skip them.
        for (const auto &setting : settings)
            csvLine(QStringLiteral("# %1: %2").arg(setting.first, setting.second));
    }

    void row(int step, int value, const Vexo_CliRun::Result &result)
    {
        const Vexo_Statistics::Figures &f = result.figures;
        // A run without figures gets empty cells, which keeps the sample count in its column.
        const QStringList figures = result.hasFigures
                                        ? QStringList{number(f.mean), number(f.peakToPeak), number(f.rmsNoise)}
                                        : QStringList{QString(), QString(), QString()};
        // The step indexes the labels, so they must stand in the same order as the sweep's values.
        textLine(QStringList{QString::number(value), labels.at(step)} + figures + QStringList{QString::number(result.kept)});
        csvLine(QStringList{QString::number(value), csvCell(labels.at(step)), figures.at(0), figures.at(1), figures.at(2),
                            QString::number(result.kept)}
                    .join(QLatin1Char(',')));
    }

    // Writes the CSV file, when there is one and anything was measured.
    void finish()
    {
        // Lines are collected only for a named file. A sweep interrupted before its first result
        // has none, and then no file is written.
        if (csv.isEmpty() || csv == QLatin1String("-") || csvLines.isEmpty())
            return;
        QString error;
        if (!Vexo_SaveFile::save(csv, (csvLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &error))
            fail(FileError, QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(csv), error));
    }

private:
    void textLine(const QStringList &cells)
    {
        // The text table and the CSV exclude each other, so with - standard output carries CSV
        // rows alone.
        if (!csv.isEmpty())
            return;
        // The widths are passed as negative numbers, which makes arg align to the left and fill on
        // the right.
        constexpr int numberWidth = 22;
        out(QStringLiteral("%1  %2  %3%4%5%6\n")
                .arg(cells.at(0), -nameWidth)
                .arg(cells.at(1), -labelWidth)
                .arg(cells.at(2), -numberWidth)
                .arg(cells.at(3), -numberWidth)
                .arg(cells.at(4), -numberWidth)
                .arg(cells.at(5)));
    }
    void csvLine(const QString &line)
    {
        // For - each line goes out at once; for a file it waits in csvLines until finish.
        if (csv == QLatin1String("-"))
            out(line + QLatin1Char('\n'));
        else if (!csv.isEmpty())
            csvLines << line;
    }

    QString name;
    QStringList labels;
    QString csv;
    // The least width of 5 is the length of the heading "value", which stands over the label
    // column.
    int nameWidth = 5;
    int labelWidth = 5;
    bool headed = false;
    QStringList csvLines;
};

} // namespace

// ---------------------------------------------------------------------------
// measure

int measure(Context &c)
{
    Vexo_CliRun::Request request;
    runLength(c, request, true);
    request.sensorCheck = c.options.isSet(sensorCheckOption);
    request.displayMode = Vexo_CliRun::displayMode(c.session, c.options.value(quantityOption));
    request.csvFile = csvTarget(c.options);
    // The run takes care of the CSV itself and returns a failure to write it in csvFailure, so the
    // figures can still be printed first.
    const Vexo_CliRun::Result result = Vexo_CliRun::measure(c.session, request, c.interrupts);

    QStringList lines{result.endText, QStringLiteral("quantity: %1").arg(result.quantity.trimmed())};
    const QString unit = unitOf(result.quantity);
    const QString suffix = unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(unit);
    if (result.hasFigures) {
        lines << QStringLiteral("mean%1: %2").arg(suffix, number(result.figures.mean))
              << QStringLiteral("peak-to-peak%1: %2").arg(suffix, number(result.figures.peakToPeak))
              << QStringLiteral("rms noise%1: %2").arg(suffix, number(result.figures.rmsNoise));
    }
    const QString summary = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // The CSV may be on standard output; the summary then goes beside it.
    if (request.csvFile == QLatin1String("-"))
        err(summary);
    else
        out(summary);
    // The flush stands before the checks that can fail, so a CSV error does not skip it for a
    // recorded run.
    if (request.record)
        c.session.runStore().flush();
    // A CSV failure outranks the run's own end, even an interruption.
    if (!result.csvFailure.isEmpty())
        fail(FileError, result.csvFailure);
    const int code = endCode(result);
    // A board fault leaves through fail, which carries the text of the run's end; success and
    // interruption only return their code.
    if (code == BoardFault)
        fail(BoardFault, result.endText);
    return code;
}

// ---------------------------------------------------------------------------
// sweep

int sweep(Context &c)
{
    Vexo_RegisterMap *map = c.session.device().registerMap;
    // Needs one argument; the count has to be checked before the command is run.
    const auto [name, range] = Vexo_CliFields::assignment(c.arguments.at(0), QStringLiteral("sweep"));
    const Vexo_CliFields::Target target = Vexo_CliFields::find(map, name);
    // The values, the length, the settling time and the CSV target are all checked before the
    // first write, so a mistake in them leaves the board as it was.
    const QList<int> values = sweepValues(map, target, range);
    Vexo_CliRun::Request request;
    runLength(c, request, false);
    const double settleSeconds = positiveNumber(c.options, settleOption, true);
    const QString quantityName = c.options.value(quantityOption);
    QStringList labels;
    for (int v : values)
        labels << (target.field ? Vexo_CliFields::shownValue(target.field, v)
                                : QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0')));
    SweepTable table(target, labels, csvTarget(c.options));

    // The field goes back to what it was before the sweep, whatever ends it.
    const int original = Vexo_CliFields::valueOf(map, target);
    // Sets the map and transfers it; assign alone would leave the chip on the last swept value.
    const auto restore = [&]() {
        Vexo_CliFields::assign(map, target, original);
        c.session.writeChanges();
    };
    int code = Success;
    int last = -1;
    try {
        for (int i = 0; i < values.size() && code == Success && !c.interrupts.receivedSignal(); ++i) {
            Vexo_CliFields::assign(map, target, values.at(i));
            c.session.writeChanges();
            settle(settleSeconds, c.interrupts);
            // A signal during settling ends the sweep without a run, so this step gets no row.
            if (c.interrupts.receivedSignal())
                break;
            // Asked for again at each step, after the write, so that it is based on the session as
            // this step has set it.
            request.displayMode = Vexo_CliRun::displayMode(c.session, quantityName);
            request.label = QStringLiteral("%1=%2 (%3 of %4)").arg(target.name, labels.at(i)).arg(i + 1).arg(values.size());
            const Vexo_CliRun::Result result = Vexo_CliRun::measure(c.session, request, c.interrupts);
            table.head(result, request, settleSeconds);
            table.row(i, values.at(i), result);
            // The row is already in the table when the loop tests the code, so the run that ended
            // the sweep is shown too.
            code = endCode(result);
            last = i;
        }
    } catch (const Failure &) {
        // A Failure from any step would skip the restore below, so it is done here and the same
        // failure is passed on. The table's file is not written on this path.
        restore();
        throw;
    }
    // Comes before finish, because a file that cannot be written must not keep the board from
    // getting its value back.
    restore();
    table.finish();
    // Checked after finish, so the rows measured up to the fault are in the file; last names the
    // step that ended the sweep.
    if (code == BoardFault)
        fail(BoardFault, QStringLiteral("the sweep ended at %1=%2: the run ended by a board fault or time-out")
                             .arg(target.name, labels.value(last)));
    // After a signal during settling no result carries it and the code is still Success, so the
    // watch itself is asked.
    if (c.interrupts.receivedSignal())
        return Interrupted + c.interrupts.receivedSignal();
    return code;
}


// The parser knows only the options listed here, so one that measure reads, directly or through
// runLength and csvTarget, must be in the list.
QList<QCommandLineOption> measureOptions()
{
    return {secondsOption, samplesOption, quantityOption, csvOption, outputOption, storeOption, filterOption,
            sensorCheckOption};
}

// Has settle in place of the sensor check, which the sweep never requests.
QList<QCommandLineOption> sweepOptions()
{
    return {secondsOption, samplesOption, settleOption, quantityOption, csvOption, outputOption, storeOption,
            filterOption};
}

} // namespace Vexo_CliCommands
