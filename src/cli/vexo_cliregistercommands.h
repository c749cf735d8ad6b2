#ifndef VEXO_CLIREGISTERCOMMANDS_H
#define VEXO_CLIREGISTERCOMMANDS_H

// The commands of the registers: read and write.

#include "cli/vexo_clicontext.h"

namespace Vexo_CliCommands {

int read(Context &c);
int write(Context &c);

} // namespace Vexo_CliCommands

#endif
