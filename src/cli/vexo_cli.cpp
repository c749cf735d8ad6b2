#include "cli/vexo_cli.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

#include "base/vexo_userfolder.h"
#include "measurement/vexo_export.h"

namespace Vexo_Cli {

namespace {

void put(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool progressShown = false;
QString startFolder;

} // namespace

void fail(int code, const QString &message)
{
    throw Failure{code, message};
}

void out(const QString &text)
{
    put(stdout, text);
}

void err(const QString &text)
{
    if (progressShown)
        progress(QString());
    put(stderr, text);
}

bool errorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void progress(const QString &text)
{
    if (!errorIsTerminal())
        return;
    put(stderr, QStringLiteral("\r\033[K") + text);
    progressShown = !text.isEmpty();
}

void setStartFolder(const QString &folder)
{
    startFolder = folder;
}

QString userPath(const QString &fileName)
{
    return QDir(startFolder.isEmpty() ? QDir::currentPath() : startFolder).absoluteFilePath(fileName);
}

QString number(double value)
{
    return Vexo_Export::exactNumber(value);
}

// ---------------------------------------------------------------------------
// The log: every message in ~/.Quorlin/quorlin-cli.log (the window keeps its
// own), warnings and errors on standard error too.

namespace {
QMutex logMutex;
}

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    QMutexLocker locker(&logMutex);
    static QFile file;
    const char *kind = "DEBUG";
    switch (type) {
    case QtWarningMsg:
        kind = "WARNING";
        // The toolkit's note that it chose a runtime folder of its own is
        // no concern of the command's.
        if (!message.startsWith(QLatin1String("QStandardPaths:")))
            err(QStringLiteral("quorlin-cli: warning: %1\n").arg(message));
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        kind = type == QtFatalMsg ? "FATAL" : "CRITICAL";
        err(QStringLiteral("quorlin-cli: error: %1\n").arg(message));
        break;
    case QtInfoMsg:
        kind = "INFO";
        break;
    default:
        break;
    }
    if (!file.isOpen()) {
        const QString path = Vexo_UserFolder::filePath(QStringLiteral("quorlin-cli.log"));
        if (path.isEmpty() || !QFileInfo(path).dir().exists())
            return;
        file.setFileName(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
            return;
    }
    QTextStream log(&file);
    log << QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd_hh:mm:ss.zzz")) << ' ' << kind << " : "
        << message << '\n';
}

} // namespace Vexo_Cli
