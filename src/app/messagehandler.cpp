#include "app/messagehandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTextStream>

#include <cstdlib>

namespace {
QMutex logMutex;

QFile &logFile()
{
    static QFile file;
    return file;
}
}

QString logFilePath()
{
    return QDir::homePath() + QStringLiteral("/.Quorlin/Quorlin.log");
}

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    {
        QMutexLocker locker(&logMutex);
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
