#ifndef VEXO_CLIMEASURECOMMANDS_H
#define VEXO_CLIMEASURECOMMANDS_H

// The measuring commands, measure and sweep, and their options.

#include "cli/vexo_clicontext.h"

namespace Vexo_CliCommands {

int measure(Context &c);
int sweep(Context &c);
QList<QCommandLineOption> measureOptions();
QList<QCommandLineOption> sweepOptions();

} // namespace Vexo_CliCommands

#endif
