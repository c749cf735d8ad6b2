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
    return Vexo_UserFolder::filePath(QStringLiteral("Quorlin.log"));
}

QString standardErrorLine(QtMsgType type, const QString &message)
{
    switch (type) {
    case QtWarningMsg:
        return QStringLiteral("quorlin: warning: %1\n").arg(message);
    case QtCriticalMsg:
        return QStringLiteral("quorlin: error: %1\n").arg(message);
    case QtFatalMsg:
        return QStringLiteral("quorlin: fatal: %1\n").arg(message);
    default:
        return QString();
    }
}

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    {
        QMutexLocker locker(&logMutex);
        const QString terminal = standardErrorLine(type, message);
        if (!terminal.isEmpty()) {
            std::fputs(terminal.toLocal8Bit().constData(), stderr);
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
