#include "cli/vexo_clicommands.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cmath>

#include "base/vexo_savefile.h"
#include "board/vexo_hardware.h"
#include "cli/vexo_cli.h"
#include "cli/vexo_clifields.h"
#include "cli/vexo_clirun.h"
#include "cli/vexo_clisession.h"
#include "base/vexo_signalwatch.h"
#include "persistence/vexo_configfile.h"
#include "persistence/vexo_runexport.h"
#include "persistence/vexo_runstore.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"

using namespace Vexo_Cli;

namespace Vexo_CliCommands {

namespace {

// ---------------------------------------------------------------------------
// Options of the measuring commands

const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Measure for N seconds."),
                                       QStringLiteral("N"));
const QCommandLineOption samplesOption(QStringLiteral("samples"), QStringLiteral("Measure N samples."),
                                       QStringLiteral("N"));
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
        request.samples = qint64(std::ceil(request.seconds * context.session.device().samplingFrequency() - 1e-9));
    } else if (continuousAllowed) {
        request.continuous = true;
    } else {
        fail(UsageError, QStringLiteral("--seconds N or --samples N is needed"));
    }
    request.filter = o.isSet(filterOption);
    request.record = o.isSet(storeOption);
}

// The file of --csv or -o (absolute), "-" for standard output, empty for none.
QString csvTarget(const QCommandLineParser &o)
{
    if (o.isSet(csvOption) && o.isSet(outputOption))
        fail(UsageError, QStringLiteral("--csv and -o name the same file: give one of them"));
    const QString name = o.isSet(csvOption) ? o.value(csvOption) : o.value(outputOption);
    if (name.isEmpty() || name == QLatin1String("-"))
        return name;
    return userPath(name);
}

// The exit code of a run's end.
int endCode(const Vexo_CliRun::Result &result)
{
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
// info

int info(Context &c)
{
    Vexo_ZR2200Model &model = c.session.device();
    const Vexo_BringUp &board = c.session.board();
    const bool simulated = isSimulatedBoardLibrary();
    QStringList lines;
    const auto add = [&lines](const QString &key, const QString &value) {
        lines << QStringLiteral("%1: %2").arg(key, value);
    };
    add(QStringLiteral("program"), Vexo_RunExport::program() + QStringLiteral(" (quorlin-cli)"));
    add(QStringLiteral("device"), model.deviceName);
    add(QStringLiteral("board"), board.boardNameList().value(0)
                                     + (simulated ? QStringLiteral(" (simulated board)") : QString()));
    add(QStringLiteral("evaluation board"), board.dutNameText());
    add(QStringLiteral("board library"), QDir::toNativeSeparators(ebdllFileName()));
    add(QStringLiteral("program version"), board.programVersionText());
    add(QStringLiteral("board library version"), board.libraryVersionText());
    add(QStringLiteral("firmware version"), board.firmwareVersionText());
    add(QStringLiteral("FPGA version"), board.fpgaVersionText());
    add(QStringLiteral("DUT version"), board.dutVersionText());
    add(QStringLiteral("sampling frequency (Hz)"), number(model.samplingFrequency()));
    add(QStringLiteral("configuration"), c.session.configFile().isEmpty()
                                             ? QStringLiteral("none")
                                             : QDir::toNativeSeparators(c.session.configFile()));
    add(QStringLiteral("sensor"), model.sensors().hasActiveSensor()
                                      ? QStringLiteral("%1 %2").arg(model.sensors().currentSensorType,
                                                                    model.sensors().currentPartNumber)
                                      : QStringLiteral("none"));
    const QMap<QString, QString> settings = model.externalSettingValues();
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        add(QStringLiteral("external setting ") + it.key(), it.value());
    out(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return Success;
}

// ---------------------------------------------------------------------------
// read, write

int read(Context &c)
{
    Vexo_RegisterMap *map = c.session.device().registerMap;
    QStringList lines;
    if (c.arguments.isEmpty()) {
        if (!map->readAll())
            fail(BoardFault, map->lastFailure());
        for (EbWord address : map->registerAddresses()) {
            Vexo_CliFields::Target reg;
            reg.name = QStringLiteral("0x%1").arg(address, 2, 16, QLatin1Char('0'));
            reg.address = address;
            lines << Vexo_CliFields::line(map, reg, Vexo_CliFields::valueOf(map, reg));
            for (Vexo_RegisterWidget *field : map->registerWidgets(address)) {
                const Vexo_CliFields::Target target{field->name(), field, address};
                lines << QStringLiteral("  ") + Vexo_CliFields::line(map, target, field->value());
            }
        }
    } else {
        QList<Vexo_CliFields::Target> targets;
        for (const QString &name : std::as_const(c.arguments))
            targets << Vexo_CliFields::find(map, name);
        for (const Vexo_CliFields::Target &target : std::as_const(targets)) {
            if (!map->readRegister(target.address))
                fail(BoardFault, map->lastFailure());
            lines << Vexo_CliFields::line(map, target, Vexo_CliFields::valueOf(map, target));
        }
    }
    out(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return Success;
}

// "NAME=VALUE" split at its first "=".
QPair<QString, QString> assignment(const QString &argument, const QString &command)
{
    const int equals = argument.indexOf(QLatin1Char('='));
    if (equals <= 0)
        fail(UsageError, QStringLiteral("%1: FIELD=VALUE expected, not \"%2\"").arg(command, argument));
    return {argument.left(equals), argument.mid(equals + 1)};
}

int write(Context &c)
{
    Vexo_RegisterMap *map = c.session.device().registerMap;
    // Every value goes into the model in turn (a LOCK=0 first makes the
    // locked registers writable for the values after it); nothing reaches
    // the chip unless all of them are taken.
    QList<Vexo_CliFields::Target> written;
    for (const QString &argument : std::as_const(c.arguments)) {
        const auto [name, text] = assignment(argument, QStringLiteral("write"));
        const Vexo_CliFields::Target target = Vexo_CliFields::find(map, name);
        Vexo_CliFields::assign(map, target, Vexo_CliFields::valueFor(map, target, text));
        written << target;
    }
    c.session.writeChanges();
    QStringList lines;
    for (const Vexo_CliFields::Target &target : std::as_const(written))
        lines << Vexo_CliFields::line(map, target, Vexo_CliFields::valueOf(map, target));
    out(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    c.session.saveConfig();
    return Success;
}

// ---------------------------------------------------------------------------
// sensor, load, save

int sensor(Context &c)
{
    Vexo_ZR2200Model &model = c.session.device();
    Vexo_SensorCatalog &catalog = model.sensors();
    if (c.arguments.isEmpty()) {
        out(catalog.types().join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return Success;
    }
    const QString type = catalog.matchSensorType(c.arguments.at(0).trimmed());
    if (type.isEmpty())
        fail(RefusedValue, QStringLiteral("unknown sensor type %1 (types: %2)")
                               .arg(c.arguments.at(0), catalog.types().join(QStringLiteral(", "))));
    if (c.arguments.size() == 1) {
        out(catalog.partNumbers(type).join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return Success;
    }
    const QSqlRecord record = catalog.findSensorRecord(type, c.arguments.at(1));
    if (record.isEmpty())
        fail(RefusedValue, QStringLiteral("unknown sensor %1 of type %2 (part numbers: %3)")
                               .arg(c.arguments.at(1), type, catalog.partNumbers(type).join(QStringLiteral(", "))));
    const QString part = record.value(0).toString();
    switch (model.activateSensor(type, part, true)) {
    case Vexo_Device::Activation::Activated:
        break;
    case Vexo_Device::Activation::NoSensor:
        fail(RefusedValue, QStringLiteral("unknown sensor %1 of type %2").arg(part, type));
    case Vexo_Device::Activation::NoRule:
        fail(RefusedValue, model.missingRuleText(type));
    }
    c.session.writeChanges();
    QStringList lines{QStringLiteral("sensor: %1 %2").arg(type, part)};
    const QStringList characteristics = {
        QStringLiteral("sensitivity: %1").arg(Vexo_ConfigFile::characteristicText(model.sensitivityInput())),
        QStringLiteral("offset: %1").arg(Vexo_ConfigFile::characteristicText(model.offsetInput()))};
    lines << characteristics;
    Vexo_RegisterMap *map = model.registerMap;
    for (const QString &name : {QStringLiteral("TIA_GAIN"), QStringLiteral("RLOAD"), QStringLiteral("REF_SOURCE"),
                                QStringLiteral("INT_Z"), QStringLiteral("BIAS_SIGN"), QStringLiteral("BIAS"),
                                QStringLiteral("OP_MODE")}) {
        if (Vexo_RegisterWidget *field = map->registerWidget(name, 0, false))
            lines << Vexo_CliFields::line(map, {name, field, Vexo_CliFields::addressOf(map, field)}, field->value());
    }
    out(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // What the window says in its box: how the board's jumpers must be set.
    err(model.boardConfigurationText(type).simplified() + QLatin1Char('\n'));
    c.session.saveConfig();
    return Success;
}

int load(Context &c)
{
    const int refused = c.session.load(c.arguments.at(0));
    c.session.saveConfig();
    return refused > 0 ? RefusedValue : Success;
}

int save(Context &c)
{
    c.session.save(c.arguments.at(0));
    return Success;
}

// ---------------------------------------------------------------------------
// measure

int measure(Context &c)
{
    Vexo_CliRun::Request request;
    runLength(c, request, true);
    request.sensorCheck = c.options.isSet(sensorCheckOption);
    request.displayMode = Vexo_CliRun::displayMode(c.session, c.options.value(quantityOption));
    request.csvFile = csvTarget(c.options);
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
    if (request.record)
        c.session.runStore().flush();
    if (!result.csvFailure.isEmpty())
        fail(FileError, result.csvFailure);
    const int code = endCode(result);
    if (code == BoardFault)
        fail(BoardFault, result.endText);
    return code;
}

// ---------------------------------------------------------------------------
// sweep

QString csvCell(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The values of FIELD=A..B[:STEP] or FIELD=v1,v2,...
QList<int> sweepValues(Vexo_RegisterMap *map, const Vexo_CliFields::Target &target, const QString &spec)
{
    QList<int> values;
    const int dots = spec.indexOf(QLatin1String(".."));
    if (dots >= 0) {
        QString upper = spec.mid(dots + 2);
        qint64 step = 1;
        const int colon = upper.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const QString stepText = upper.mid(colon + 1);
            if (!Vexo_CliFields::parseNumber(stepText, step) || step < 1)
                fail(RefusedValue, QStringLiteral("%1=%2: step %3 is not a whole number above 0")
                                       .arg(target.name, spec, stepText));
            upper = upper.left(colon);
        }
        const int a = Vexo_CliFields::valueFor(map, target, spec.left(dots));
        const int b = Vexo_CliFields::valueFor(map, target, upper);
        const int direction = b >= a ? 1 : -1;
        for (qint64 v = a; direction > 0 ? v <= b : v >= b; v += direction * step)
            values << Vexo_CliFields::valueFor(map, target, QString::number(v));
    } else {
        for (const QString &text : spec.split(QLatin1Char(',')))
            values << Vexo_CliFields::valueFor(map, target, text);
    }
    return values;
}

// Waits the settling time, or until a signal comes.
void settle(double seconds, Vexo_SignalWatch &interrupts)
{
    if (!(seconds > 0.0) || interrupts.receivedSignal())
        return;
    QEventLoop loop;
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
        for (const QString &label : labels)
            labelWidth = qMax(labelWidth, int(label.size()));
        nameWidth = qMax(nameWidth, int(name.size()));
    }

    // The column lines, once the first run says what it measured.
    void head(const Vexo_CliRun::Result &result, const Vexo_CliRun::Request &request, double settleSeconds)
    {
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
        for (const auto &setting : settings)
            csvLine(QStringLiteral("# %1: %2").arg(setting.first, setting.second));
    }

    void row(int step, int value, const Vexo_CliRun::Result &result)
    {
        const Vexo_Statistics::Figures &f = result.figures;
        const QStringList figures = result.hasFigures
                                        ? QStringList{number(f.mean), number(f.peakToPeak), number(f.rmsNoise)}
                                        : QStringList{QString(), QString(), QString()};
        textLine(QStringList{QString::number(value), labels.at(step)} + figures + QStringList{QString::number(result.kept)});
        csvLine(QStringList{QString::number(value), csvCell(labels.at(step)), figures.at(0), figures.at(1), figures.at(2),
                            QString::number(result.kept)}
                    .join(QLatin1Char(',')));
    }

    // Writes the CSV file, when there is one and anything was measured.
    void finish()
    {
        if (csv.isEmpty() || csv == QLatin1String("-") || csvLines.isEmpty())
            return;
        QString error;
        if (!Vexo_SaveFile::save(csv, (csvLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &error))
            fail(FileError, QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(csv), error));
    }

private:
    void textLine(const QStringList &cells)
    {
        if (!csv.isEmpty())
            return;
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
        if (csv == QLatin1String("-"))
            out(line + QLatin1Char('\n'));
        else if (!csv.isEmpty())
            csvLines << line;
    }

    QString name;
    QStringList labels;
    QString csv;
    int nameWidth = 5;
    int labelWidth = 5;
    bool headed = false;
    QStringList csvLines;
};

int sweep(Context &c)
{
    Vexo_RegisterMap *map = c.session.device().registerMap;
    const auto [name, spec] = assignment(c.arguments.at(0), QStringLiteral("sweep"));
    const Vexo_CliFields::Target target = Vexo_CliFields::find(map, name);
    const QList<int> values = sweepValues(map, target, spec);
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
            if (c.interrupts.receivedSignal())
                break;
            request.displayMode = Vexo_CliRun::displayMode(c.session, quantityName);
            request.label = QStringLiteral("%1=%2 (%3 of %4)").arg(target.name, labels.at(i)).arg(i + 1).arg(values.size());
            const Vexo_CliRun::Result result = Vexo_CliRun::measure(c.session, request, c.interrupts);
            table.head(result, request, settleSeconds);
            table.row(i, values.at(i), result);
            code = endCode(result);
            last = i;
        }
    } catch (const Failure &) {
        restore();
        throw;
    }
    restore();
    table.finish();
    if (code == BoardFault)
        fail(BoardFault, QStringLiteral("the sweep ended at %1=%2: the run ended by a board fault or time-out")
                             .arg(target.name, labels.value(last)));
    if (c.interrupts.receivedSignal())
        return Interrupted + c.interrupts.receivedSignal();
    return code;
}

// The text's words in lines of at most 79 columns, each line after the
// first indented by hang blanks; the first starts after first columns.
QString wrapped(const QString &text, int hang = 0, int first = 0)
{
    QString result;
    QString line;
    int used = first;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && used + line.size() + 1 + word.size() > 79) {
            result += line + QLatin1Char('\n') + QString(hang, QLatin1Char(' '));
            line.clear();
            used = hang;
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return result + line + QLatin1Char('\n');
}

// Options and what they do, one under the other.
QString optionLines(const QList<QPair<QString, QString>> &options)
{
    QString text;
    for (const auto &option : options)
        text += QStringLiteral("  %1 ").arg(option.first, -18) + wrapped(option.second, 21, 21);
    return text;
}

} // namespace

const QList<Command> &commands()
{
    static const QList<Command> table = {
        {QStringLiteral("info"), QString(), QStringLiteral("the board, the evaluation board, the versions and the set-up"),
         QStringLiteral("Brings the board up and prints what it found, one \"key: value\" line each: the board and "
                        "the evaluation board, the board library and the versions, the sampling frequency, the "
                        "configuration file, the sensor and the external settings."),
         {}, 0, 0, false, info},
        {QStringLiteral("read"), QStringLiteral("[FIELD|0xADDR...]"),
         QStringLiteral("read registers from the chip"),
         QStringLiteral("Reads the registers named (a field by its name, a register by its address) from the chip "
                        "and prints each as NAME=VALUE, with the register map's text of the value in parentheses. "
                        "Without arguments every register is read and printed with its fields."),
         {}, 0, -1, false, read},
        {QStringLiteral("write"), QStringLiteral("FIELD=VALUE|0xADDR=VALUE..."),
         QStringLiteral("write register fields or whole registers to the chip"),
         QStringLiteral("Sets each field (by name, in any case) or register (by address) to its value and writes "
                        "what changed to the chip, as the register map's Write does. A value is given as the "
                        "register map shows it (an option's text such as 35K, or its line \"101 : 35K\") or as "
                        "a number: decimal, 0x hexadecimal or 0b binary. The values are taken in order (so "
                        "LOCK=0 first unlocks the registers after it); if one is refused, nothing is written. "
                        "Prints the values written; with --config, the file keeps them."),
         {}, 1, -1, true, write},
        {QStringLiteral("sensor"), QStringLiteral("[TYPE [PART]]"),
         QStringLiteral("list the sensors, or pick one and configure the chip for it"),
         QStringLiteral("Without arguments, lists the sensor types; with a type, its part numbers (the user's "
                        "custom sensors included). With a type and a part number, makes that sensor the active one "
                        "and configures the chip for it as the window's Select does (reference, zero level, gain, "
                        "bias and load), writes the registers and prints the sensor's characteristics and the "
                        "fields set; how the board's jumpers must be set goes to standard error. With --config, "
                        "the file keeps the sensor."),
         {}, 0, 2, true, sensor},
        {QStringLiteral("load"), QStringLiteral("FILE.xml"), QStringLiteral("load a configuration file and write it to the chip"),
         QStringLiteral("Loads the configuration file as the window's Load does (external settings, sensor, "
                        "registers) and writes the registers to the chip. Values of the file that cannot be "
                        "applied are named on standard error (exit code 4); the rest is applied. With --config, "
                        "that file takes the loaded set-up."),
         {}, 1, 1, true, load},
        {QStringLiteral("save"), QStringLiteral("FILE.xml"), QStringLiteral("save the set-up as a configuration file"),
         QStringLiteral("Saves the set-up (external settings, sensor, every register as the chip holds it) as a "
                        "configuration file the window loads; \".xml\" is appended when missing."),
         {}, 1, 1, false, save},
        {QStringLiteral("measure"), QStringLiteral("[--seconds N|--samples N] [--quantity Q] [--csv FILE|-] [--store]"),
         QStringLiteral("run a measurement and print its statistics"),
         QStringLiteral("Runs a measurement as the window's Run does: the registers written first, one block of "
                        "samples a second, the same conversion. Prints how the run ended, the quantity and its "
                        "mean, peak-to-peak and RMS noise over the whole run. --csv writes the samples as the "
                        "window's \"CSV with settings\" export (pandas.read_csv(f, comment='#') reads it). "
                        "Without --seconds or --samples the run goes on until Ctrl+C. Ctrl+C (or SIGTERM) ends "
                        "a run as Stop does: what was measured is kept, printed, written and recorded, and the "
                        "exit code is 128 plus the signal's number. With a terminal on standard error, the "
                        "progress and the time left are shown there."),
         {secondsOption, samplesOption, quantityOption, csvOption, outputOption, storeOption, filterOption,
          sensorCheckOption},
         0, 0, false, measure},
        {QStringLiteral("sweep"), QStringLiteral("FIELD=A..B[:STEP]|FIELD=V1,V2,... --seconds N|--samples N [--settle S]"),
         QStringLiteral("measure at each value of a field"),
         QStringLiteral("For each value of the field (from A to B in steps of STEP, 1 by default, or the values "
                        "listed, each as write takes it): writes it, waits --settle seconds, measures as measure "
                        "does and prints one row: the value, its text, the mean, peak-to-peak and RMS noise and "
                        "the samples. The rows are aligned text on standard output, or CSV with --csv FILE "
                        "(- for standard output). The field gets its value back at the end. Ctrl+C ends the "
                        "sweep after the row of the run it ends."),
         {secondsOption, samplesOption, settleOption, quantityOption, csvOption, outputOption, storeOption,
          filterOption},
         1, 1, false, sweep},
    };
    return table;
}

const Command *find(const QString &name)
{
    for (const Command &command : commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QString globalOptionsHelp()
{
    const QList<QPair<QString, QString>> options = {
        {QStringLiteral("--config FILE.xml"),
         QStringLiteral("The set-up (sensor, external settings, registers) to start from: loaded and written to the "
                        "chip first. write, sensor and load save the changed set-up back into it, and make it when it "
                        "does not exist.")},
        {QStringLiteral("--device NAME"), QStringLiteral("ZR2200 (the default) or ZR2202.")},
        {QStringLiteral("-h, --help"), QStringLiteral("This help; quorlin-cli COMMAND --help for a command's.")},
        {QStringLiteral("--version"), QStringLiteral("The program's version.")}};
    return QStringLiteral("Options before the command:\n") + optionLines(options);
}

QString exitCodesHelp()
{
    return wrapped(QStringLiteral("Exit codes: 0 done; 1 a file cannot be read or written; 2 usage (unknown command or "
                          "option, missing argument); 3 no board; 4 a refused value (unknown field, sensor or "
                          "quantity, a value out of range or not a number); 5 a board fault (a transfer or a "
                          "run failed); 128 + the signal's number when Ctrl+C or SIGTERM ended a run (130, 143)."));
}

QString programHelp()
{
    QString text = QStringLiteral("Usage: quorlin-cli [--config FILE.xml] [--device NAME] COMMAND [ARGUMENTS]\n\n")
                   + wrapped(QStringLiteral("Drives the ZR2200 evaluation board from a terminal or a script, on the "
                                            "same core as the Quorlin window (on the simulated board when no board "
                                            "library is installed)."))
                   + QStringLiteral("\nCommands:\n");
    for (const Command &command : commands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -10).arg(command.summary);
    text += QLatin1Char('\n') + globalOptionsHelp() + QLatin1Char('\n') + exitCodesHelp();
    text += QStringLiteral("\nExamples:\n"
                           "  quorlin-cli --config co.xml sensor CO BGW-C500\n"
                           "  quorlin-cli --config co.xml sweep TIA_GAIN=1..7 --seconds 2\n"
                           "  quorlin-cli --config co.xml measure --seconds 3600 --csv log.csv --store\n");
    return text;
}

QString commandHelp(const Command &command)
{
    QString text = QStringLiteral("Usage: quorlin-cli [--config FILE.xml] %1 %2\n\n").arg(command.name, command.synopsis);
    text += wrapped(command.description);
    QList<QPair<QString, QString>> options;
    for (const QCommandLineOption &option : command.options) {
        QStringList names;
        for (const QString &n : option.names())
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QLatin1Char(' ') + option.valueName();
        options << qMakePair(left, option.description());
    }
    options << qMakePair(QStringLiteral("-h, --help"), QStringLiteral("This help."));
    text += QStringLiteral("\nOptions:\n") + optionLines(options);
    text += QLatin1Char('\n') + exitCodesHelp();
    return text;
}

} // namespace Vexo_CliCommands
