/*
 * Collects Qt's log messages for tests by installing a message handler for as long as the object
 * lives. The handler is a plain function, so it finds the object through one shared pointer; a
 * mutex guards that pointer and the two lists, whose entries belong together by index.
 */
#include "logcapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace Vexo_Test {

namespace {

QMutex &captureMutex()
{
    static QMutex mutex;
    return mutex;
}

LogCapture *&currentCapture()
{
    static LogCapture *capture = nullptr;
    return capture;
}

} // namespace

LogCapture::LogCapture(Forwarding forwarding) : forwarding(forwarding)
{
    QMutexLocker locker(&captureMutex());
    currentCapture() = this;
    // Installed under the lock, so a message from another thread waits until previous is set.
    previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
    QMutexLocker locker(&captureMutex());
    currentCapture() = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker locker(&captureMutex());
    return collected;
}

QStringList LogCapture::lines(QtMsgType type) const
{
    QMutexLocker locker(&captureMutex());
    QStringList list;
    for (int i = 0; i < collected.size(); ++i) {
        if (types.at(i) == type)
            list << collected.at(i);
    }
    return list;
}

QStringList LogCapture::linesStartingWith(const QString &prefix) const
{
    QStringList list;
    // Works on a copy; lines() takes the lock itself, and holding it here too would deadlock.
    const QStringList all = lines();
    for (const QString &line : all) {
        if (line.startsWith(prefix))
            list << line;
    }
    return list;
}

QStringList LogCapture::linesContaining(const QString &text) const
{
    return lines().filter(text);
}

void LogCapture::clear()
{
    QMutexLocker locker(&captureMutex());
    collected.clear();
    types.clear();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    QtMessageHandler forwardTo = nullptr;
    {
        QMutexLocker locker(&captureMutex());
        LogCapture *capture = currentCapture();
        if (!capture)
            return;
        capture->collected << text;
        capture->types << type;
        if (capture->forwarding == Forwarding::On)
            forwardTo = capture->previous;
    }
    // Called after the lock is released, since a previous handler that logs would otherwise
    // deadlock.
    if (forwardTo)
        forwardTo(type, context, text);
}

} // namespace Vexo_Test
