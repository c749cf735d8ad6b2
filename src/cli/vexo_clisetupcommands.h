#ifndef VEXO_CLISETUPCOMMANDS_H
#define VEXO_CLISETUPCOMMANDS_H

// The commands of the set-up: info, sensor, load and save.

#include "cli/vexo_clicontext.h"

namespace Vexo_CliCommands {

int info(Context &c);
int sensor(Context &c);
int load(Context &c);
int save(Context &c);

} // namespace Vexo_CliCommands

#endif
