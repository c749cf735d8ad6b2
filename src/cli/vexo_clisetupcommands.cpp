/*
 * Implements the commands that show or change the device's set-up, working on the session that the
 * context carries. Changes follow one path: the model is changed, the chip's registers are
 * written, and then the set-up is saved into the file of --config. Results go to standard output
 * and remarks for the user to standard error, so the output can be piped. The value returned is
 * the exit code; refused arguments leave through fail() instead.
 */
#include "cli/vexo_clisetupcommands.h"

#include <QDir>
#include <QSqlRecord>

#include "board/vexo_hardware.h"
#include "cli/vexo_cli.h"
#include "cli/vexo_clifields.h"
#include "cli/vexo_clisession.h"
#include "persistence/vexo_configfile.h"
#include "persistence/vexo_runexport.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"

using namespace Vexo_Cli;

namespace Vexo_CliCommands {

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
    // value(0) gives an empty string when the board list is empty, where at(0) would need an
    // entry.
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
    // A QMap is walked in the order of its keys, so the external settings are printed sorted by
    // name.
    const QMap<QString, QString> settings = model.externalSettingValues();
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        add(QStringLiteral("external setting ") + it.key(), it.value());
    out(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return Success;
}

// ---------------------------------------------------------------------------
// sensor, load, save

int sensor(Context &c)
{
    Vexo_ZR2200Model &model = c.session.device();
    Vexo_SensorCatalog &catalog = model.sensors();
    // The number of arguments chooses the work: none lists the types, one lists the part numbers
    // of a type, two activate a sensor. The two listings return before anything is activated or
    // saved.
    if (c.arguments.isEmpty()) {
        out(catalog.types().join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return Success;
    }
    // From here on the name the catalog returned is used; the typed one appears only in the
    // refusal.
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
    // Taken from the first column of the record found, so that activation, output and the saved
    // set-up use the database's spelling and not the typed one.
    const QString part = record.value(0).toString();
    // The refusing cases need no break because fail() does not return. The last argument also asks
    // for the sensor's configuration to be applied, not just its characteristics.
    switch (model.activateSensor(type, part, true)) {
    case Vexo_Device::Activation::Activated:
        break;
    case Vexo_Device::Activation::NoSensor:
        fail(RefusedValue, QStringLiteral("unknown sensor %1 of type %2").arg(part, type));
    case Vexo_Device::Activation::NoRule:
        fail(RefusedValue, model.missingRuleText(type));
    }
    // Written before anything is printed or saved: if the chip cannot be written, the command ends
    // here and the file of --config keeps its former content.
    c.session.writeChanges();
    QStringList lines{QStringLiteral("sensor: %1 %2").arg(type, part)};
    const QStringList characteristics = {
        QStringLiteral("sensitivity: %1").arg(Vexo_ConfigFile::characteristicText(model.sensitivityInput())),
        QStringLiteral("offset: %1").arg(Vexo_ConfigFile::characteristicText(model.offsetInput()))};
    lines << characteristics;
    Vexo_RegisterMap *map = model.registerMap;
    // The fields are read back from the register map after activation, so the list shows the
    // values now in force. A name the map does not have is left out without a warning.
    for (const QString &name : {QStringLiteral("TIA_GAIN"), QStringLiteral("RLOAD"), QStringLiteral("REF_SOURCE"),
                                QStringLiteral("INT_Z"), QStringLiteral("BIAS_SIGN"), QStringLiteral("BIAS"),
                                QStringLiteral("OP_MODE")}) {
        if (Vexo_RegisterWidget *field = map->registerWidget(name, 0, false))
            lines << Vexo_CliFields::line(map, {name, field, Vexo_CliFields::addressOf(map, field)}, field->value());
    }
    out(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // What the window says in its box: how the board's jumpers must be set.
    err(model.boardConfigurationText(type).simplified() + QLatin1Char('\n'));
    // Saved last, after the chip has taken the registers, so the file describes a set-up that was
    // really written.
    c.session.saveConfig();
    return Success;
}

// Needs one argument. The set-up is saved into the file of --config even when some values were
// refused; the exit code then tells of them, so two refused values give RefusedValue although the
// rest is in force.
int load(Context &c)
{
    const int refused = c.session.load(c.arguments.at(0));
    c.session.saveConfig();
    return refused > 0 ? RefusedValue : Success;
}

// Needs one argument. The set-up goes to the named file; the file of --config is not updated here.
int save(Context &c)
{
    c.session.save(c.arguments.at(0));
    return Success;
}

} // namespace Vexo_CliCommands
