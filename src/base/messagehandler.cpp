#include "base/messagehandler.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include "base/vexo_userfolder.h"

namespace {
QMutex logMutex;
QString programName = QStringLiteral("quorlin");
QString logName = QStringLiteral("Quorlin.log");
TerminalMessages terminal = TerminalMessages::Warnings;

QFile &logFile()
{
    static QFile file;
    return file;
}
}

void logDebug(const QString &text)
{
    qDebug("%s", qUtf8Printable(text));
}

QString logFilePath()
{
    return Vexo_UserFolder::filePath(logName);
}

void setLogProgram(const QString &program, const QString &fileName)
{
    QMutexLocker locker(&logMutex);
    programName = program;
    logName = fileName;
}

void setTerminalMessages(TerminalMessages which)
{
    QMutexLocker locker(&logMutex);
    terminal = which;
}

QString standardErrorLine(QtMsgType type, const QString &message)
{
    switch (type) {
    case QtWarningMsg:
        return QStringLiteral("%1: warning: %2\n").arg(programName, message);
    case QtCriticalMsg:
        return QStringLiteral("%1: error: %2\n").arg(programName, message);
    case QtFatalMsg:
        return QStringLiteral("%1: fatal: %2\n").arg(programName, message);
    default:
        return QString();
    }
}

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    {
        QMutexLocker locker(&logMutex);
        QString line;
        if (terminal == TerminalMessages::All && (type == QtDebugMsg || type == QtInfoMsg))
            line = QStringLiteral("%1: %2\n").arg(programName, message);
        else if (terminal != TerminalMessages::None || type == QtFatalMsg)
            line = standardErrorLine(type, message);
        if (!line.isEmpty()) {
            std::fputs(line.toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
        }
        QFile &file = logFile();
        if (!file.isOpen()) {
            file.setFileName(logFilePath());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
                return;
        }
        QTextStream out(&file);
        out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd_hh:mm:ss.zzz"));
        switch (type) {
        case QtDebugMsg:
            out << " DEBUG : " << message << "\n";
            break;
        case QtWarningMsg:
            out << " WARNING : " << message << "\n";
            break;
        case QtCriticalMsg:
            out << " CRITICAL : " << message << "\n";
            break;
        case QtFatalMsg:
            out << " FATAL : " << message << "\n";
            break;
        case QtInfoMsg:
            out << " INFO : " << message << "\n";
            break;
        default:
            // A type this program does not know yet still ends its line, so
            // the next message does not run into it.
            out << " MESSAGE : " << message << "\n";
            break;
        }
        out.flush();
    }
    if (type == QtFatalMsg)
        std::abort();
}
