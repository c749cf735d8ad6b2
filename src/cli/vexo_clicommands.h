#ifndef VEXO_CLICOMMANDS_H
#define VEXO_CLICOMMANDS_H

// The commands of quorlin-cli, one table, and the program's help.

#include "cli/vexo_clicontext.h"

namespace Vexo_CliCommands {

const QList<Command> &commands();
const Command *find(const QString &name);

// The help of the program and of one command.
QString programHelp();
QString commandHelp(const Command &command);
// The options every command takes (they come before the command).
QString globalOptionsHelp();
QString exitCodesHelp();

} // namespace Vexo_CliCommands

#endif
