/*
 * Carries the program's text to the standard streams, flushed at each write, and turns a refusal
 * into a thrown Failure that main() prints and returns as the exit code.
 */
#include "cli/vexo_cli.h"

#include <QDir>

#include <cstdio>
#include <unistd.h>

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
    // The progress line has no newline, so a message would continue on it unless it is cleared
    // first. progress() writes through put() rather than err(), so the two do not recurse.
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

} // namespace Vexo_Cli
