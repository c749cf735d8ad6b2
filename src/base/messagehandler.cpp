#include "base/messagehandler.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <cstdio>
#include <cstdlib>
#include <limits>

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

// "yyyy/MM/dd_hh:mm:ss.zzz" of now in local time. The part up to the
// minutes is made once a minute (the system's time zone is asked then, and
// a change of the offset comes at a minute's start); the seconds and
// milliseconds are counted from it. Called with the lock held.
QByteArray timeStamp()
{
    static qint64 minute = std::numeric_limits<qint64>::min();
    static QByteArray prefix;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 thisMinute = now >= 0 ? now / 60000 : (now - 59999) / 60000;
    if (thisMinute != minute) {
        minute = thisMinute;
        prefix = QDateTime::fromMSecsSinceEpoch(thisMinute * 60000).toString(QStringLiteral("yyyy/MM/dd_hh:mm:")).toLatin1();
    }
    const int inMinute = int(now - thisMinute * 60000);
    const int second = inMinute / 1000, millisecond = inMinute % 1000;
    const char digits[] = {char('0' + second / 10), char('0' + second % 10), '.', char('0' + millisecond / 100),
                           char('0' + millisecond / 10 % 10), char('0' + millisecond % 10), 0};
    return prefix + digits;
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
        QString terminalLine;
        if (terminal == TerminalMessages::All && (type == QtDebugMsg || type == QtInfoMsg))
            terminalLine = QStringLiteral("%1: %2\n").arg(programName, message);
        else if (terminal != TerminalMessages::None || type == QtFatalMsg)
            terminalLine = standardErrorLine(type, message);
        if (!terminalLine.isEmpty()) {
            std::fputs(terminalLine.toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
        }
        QFile &file = logFile();
        if (!file.isOpen()) {
            file.setFileName(logFilePath());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
                return;
        }
        QByteArray line = timeStamp();
        switch (type) {
        case QtDebugMsg:
            line += " DEBUG : ";
            break;
        case QtWarningMsg:
            line += " WARNING : ";
            break;
        case QtCriticalMsg:
            line += " CRITICAL : ";
            break;
        case QtFatalMsg:
            line += " FATAL : ";
            break;
        case QtInfoMsg:
            line += " INFO : ";
            break;
        default:
            // A type this program does not know yet still ends its line, so
            // the next message does not run into it.
            line += " MESSAGE : ";
            break;
        }
        line += message.toLocal8Bit(); // as a text stream in the locale's encoding writes it
        line += '\n';
        // Each line reaches the file at once: a crash keeps it.
        file.write(line);
        file.flush();
    }
    if (type == QtFatalMsg)
        std::abort();
}
