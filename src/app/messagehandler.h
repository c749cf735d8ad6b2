#ifndef MESSAGEHANDLER_H
#define MESSAGEHANDLER_H

#include <QString>
#include <QtGlobal>

// Appends every diagnostic message, time-stamped, to ~/.Quorlin/Quorlin.log.
// The file is opened (truncated) on the first message of the process; while
// the folder is missing, messages are dropped.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Path of the log file for the current home folder.
QString logFilePath();

#endif
