#include "app/messagehandler.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "persistence/vexo_userfolder.h"

namespace {
QMutex logMutex;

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
