/*
 * Prints the chip's registers and fields and writes new values to them, leaving names, values and
 * their text to Vexo_CliFields. Both commands work through the device's register map: read
 * transfers from the chip and prints from the map, while write fills the map and has the session
 * transfer the changes. Lines are collected and printed at the end, so a failed read prints no
 * partial list.
 */
#include "cli/vexo_cliregistercommands.h"

#include "cli/vexo_cli.h"
#include "cli/vexo_clifields.h"
#include "cli/vexo_clisession.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"

using namespace Vexo_Cli;

namespace Vexo_CliCommands {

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
            // The field stays null, which makes line and valueOf treat the target as the whole
            // register.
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
        // All names are looked up before the first transfer, so a misspelled last name is refused
        // without reading anything.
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

int write(Context &c)
{
    Vexo_RegisterMap *map = c.session.device().registerMap;
    // Every value goes into the model in turn (a LOCK=0 first makes the
    // locked registers writable for the values after it); nothing reaches
    // the chip unless all of them are taken.
    QList<Vexo_CliFields::Target> written;
    for (const QString &argument : std::as_const(c.arguments)) {
        const auto [name, text] = Vexo_CliFields::assignment(argument, QStringLiteral("write"));
        const Vexo_CliFields::Target target = Vexo_CliFields::find(map, name);
        // The value is checked against the map as the earlier arguments left it, so their order
        // matters.
        Vexo_CliFields::assign(map, target, Vexo_CliFields::valueFor(map, target, text));
        written << target;
    }
    c.session.writeChanges();
    QStringList lines;
    // The lines are built after all assignments: A=1 A=2 prints A=2 twice.
    for (const Vexo_CliFields::Target &target : std::as_const(written))
        lines << Vexo_CliFields::line(map, target, Vexo_CliFields::valueOf(map, target));
    out(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Stands last, so a refused value ends the command before the set-up is saved.
    c.session.saveConfig();
    return Success;
}

} // namespace Vexo_CliCommands
