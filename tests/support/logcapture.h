#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

// Collects the program's log messages (from any thread) while it exists, by
// installing itself as the message handler; the previous handler comes back
// when it is destroyed. One capture at a time.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Vexo_Test {

class LogCapture
{
public:
    enum class Forwarding { Off, On }; // On: also hand every message to the previous handler

    explicit LogCapture(Forwarding forwarding = Forwarding::Off);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    QStringList lines(QtMsgType type) const;
    QStringList linesStartingWith(const QString &prefix) const;
    QStringList linesContaining(const QString &text) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    const Forwarding forwarding;
    QtMessageHandler previous = nullptr;
    QStringList collected;
    QList<QtMsgType> types;
};

} // namespace Vexo_Test

#endif
