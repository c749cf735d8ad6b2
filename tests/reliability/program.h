/*
 * Runs the program under test as a child process and talks to it in text lines: one command out,
 * one answer line back. start() must succeed before commands are sent, since it sets the socket
 * path, launches the process and connects. waitFor(), messages() and finish() all go through
 * command(), which blocks until an answer, a timeout or a lost connection. A process still running
 * at destruction is killed.
 */
#ifndef RELIABILITY_PROGRAM_H
#define RELIABILITY_PROGRAM_H

// The real executable, started in the built working folder with the user's
// home given, driven through its automation socket.

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>
#include <functional>

#include "testsupport.h"

namespace Reliability {

class Program
{
public:
    ~Program() { stop(); }

    // Extra environment entries; an empty value removes the variable.
    bool start(const QString &home, const QMap<QString, QString> &extra = {})
    {
        socketPath = home + QStringLiteral("/automation.sock");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QUORLIN_AUTOMATION"), socketPath);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Applied last, so an entry here overrides the three set above.
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(Vexo_Test::dataDir());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QString::fromLocal8Bit(qgetenv("QUORLIN_EXECUTABLE")), QStringList());
        if (!process.waitForStarted(10000))
            return false;
        QElapsedTimer timer;
        timer.start();
        // Connecting fails until the program listens, so it is retried for up to 30 s; an exit of
        // the process ends the loop early. qWait() runs the event loop, which lets QProcess notice
        // that exit.
        while (timer.elapsed() < 30000 && process.state() == QProcess::Running) {
            socket.connectToServer(socketPath);
            if (socket.waitForConnected(500))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    QString command(const QString &line)
    {
        socket.write(line.toUtf8() + '\n');
        socket.flush();
        QElapsedTimer timer;
        timer.start();
        // After 60 s or a disconnect the answer may be empty, which looks the same as an empty
        // reply.
        while (!socket.canReadLine() && timer.elapsed() < 60000 && socket.state() == QLocalSocket::ConnectedState)
            socket.waitForReadyRead(100);
        // Trimming comes before unescaping, so it strips the line end but keeps escaped breaks:
        // a\nb arrives as one line and becomes two.
        return QString::fromUtf8(socket.readLine()).trimmed().replace(QLatin1String("\\n"), QLatin1String("\n"));
    }

    // Polls a command until its answer satisfies the predicate.
    bool waitFor(const QString &line, const std::function<bool(const QString &)> &ok, int ms = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            // Kept in last so that a test can report the final answer after a timeout. The limit
            // is checked only between commands, so a slow answer can overrun ms.
            last = command(line);
            if (ok(last))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    bool waitForAnswer(const QString &line, const QString &answer, int ms = 30000)
    {
        return waitFor(line, [&](const QString &a) { return a == answer; }, ms);
    }

    // Every box shown since the last call, as "icon|title|text".
    QStringList messages()
    {
        const QString all = command(QStringLiteral("messages"));
        // Splitting an empty string would give a list of one empty entry, not an empty list.
        return all.isEmpty() ? QStringList() : all.split(QChar(0x1f));
    }

    // Closes the main window; true when the program then ended normally.
    bool finish(int ms = 30000)
    {
        command(QStringLiteral("close"));
        return process.waitForFinished(ms) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    void stop()
    {
        // Skipped once the process has ended, so the destructor can follow finish() or an earlier
        // stop().
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QProcess process;
    QLocalSocket socket;
    QString socketPath;
    QString last;
};

} // namespace Reliability

#endif
