#ifndef VEXO_COMMANDLINE_H
#define VEXO_COMMANDLINE_H

// The command line of the program. Its own options (--help, --version)
// answer on the terminal without a display; every other option is the
// toolkit's (-platform, -style, -display, ...), which the application object
// takes out of the arguments. Whatever is left after that is refused.

#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace Vexo_CommandLine {

// The exit code of a start the command line refuses.
constexpr int UsageExitCode = 2;
// The exit code of a start without a display.
constexpr int NoDisplayExitCode = 1;

// Whether the arguments ask for the window (not for --help or --version).
bool startsWindow(int argc, char *argv[]);

// Before the application object exists: answers --help and --version on
// standard output, and refuses a start whose display cannot be reached (the
// toolkit would abort) with one line on standard error that says how to run
// without one. Returns the process's exit code then, -1 when the window is
// to start.
int beforeApplication(int argc, char *argv[]);

// After the application object took its own options out of arguments (as
// QCoreApplication::arguments() gives them): any argument left is refused,
// with the usage on standard error. Returns UsageExitCode then, -1 when
// there is none.
int refuseUnknownArguments(const QStringList &arguments);

} // namespace Vexo_CommandLine

#endif
