#ifndef VEXO_CLI_H
#define VEXO_CLI_H

// quorlin-cli: the device driven from a terminal or a script, on the same
// core as the window. One command per invocation; what the program knows of
// the device beyond the chip's registers (the sensor, its characteristics,
// the external settings) lives in a configuration file named by --config,
// which commands that change the set-up write back.
//
// Every failure is a Vexo_Cli::Failure with the exit code that says what
// failed and a message that names what was refused; main() prints it.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Vexo_Cli {

// The exit codes (also in the manual page and --help).
enum ExitCode {
    Success = 0,
    FileError = 1,     // a file cannot be read or written (configuration, output, device database)
    UsageError = 2,    // unknown command or option, missing or extra argument
    NoBoard = 3,       // the board could not be brought up
    RefusedValue = 4,  // unknown field, sensor or quantity; a value out of range, not a number, not writable
    BoardFault = 5,    // a register transfer or a run failed on the board
    Interrupted = 128  // plus the signal's number (130 for Ctrl+C, 143 for SIGTERM), after keeping what was measured
};

struct Failure {
    int code;
    QString message;
};

[[noreturn]] void fail(int code, const QString &message);

// Standard output and standard error, as UTF-8 text.
void out(const QString &text);
void err(const QString &text);
// Whether standard error is a terminal (progress is shown only there).
bool errorIsTerminal();
// A progress line on the terminal: replaces the one before; empty clears it.
void progress(const QString &text);

// A file name the user gave, relative to the folder the program was
// started in (the program then works in the folder of the device's files).
QString userPath(const QString &fileName);

// A number as a script reads it back: the shortest text that gives the same
// double, with a dot.
QString number(double value);

// Where the program was started: the folder userPath() resolves against.
void setStartFolder(const QString &folder);


} // namespace Vexo_Cli

#endif
