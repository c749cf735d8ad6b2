#ifndef MESSAGEHANDLER_H
#define MESSAGEHANDLER_H

#include <QString>
#include <QtGlobal>

// Appends every diagnostic message, time-stamped, to ~/.Quorlin/Quorlin.log.
// The file is opened (truncated) on the first message of the process; while
// the folder is missing, messages are dropped. Warnings, critical and fatal
// messages also go to standard error, so that a start that fails before any
// window (no display, say) tells the terminal why.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The line written to standard error for a message ("" for debug messages).
QString standardErrorLine(QtMsgType type, const QString &message);

// The program whose messages these are: its name in the lines on standard
// error and the name of its log in ~/.Quorlin (the window's: "quorlin" and
// "Quorlin.log"). Set before the first message.
void setLogProgram(const QString &program, const QString &logName);
// Which messages also go to standard error: warnings and worse (the
// window's), none, or every message, debug ones too.
enum class TerminalMessages { Warnings, None, All };
void setTerminalMessages(TerminalMessages which);

// Writes the text to the log as a debug message, as it is (never read as a
// format).
void logDebug(const QString &text);

// Path of the log file for the current home folder.
QString logFilePath();

#endif
