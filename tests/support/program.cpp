/*
 * Starts the executable as a child process and drives it over a local socket with a line protocol:
 * one command out, one answer line back. After start() has connected, the other calls build on
 * command(), which blocks until an answer, a lost connection or its timeout. Polling calls and
 * selectFirstSensor() leave their latest answer or failure text in the shared member last, so read
 * it before the next such call.
 */
#include "program.h"

#include <QElapsedTimer>
#include <QtTest>

#include "testsupport.h"

namespace Vexo_Test {

QProcessEnvironment environmentWith(const QMap<QString, QString> &changes)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        // An empty value means removal, so a variable cannot be passed on as set but empty.
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    return env;
}

bool Program::start(const QString &home, const QMap<QString, QString> &environment, const QStringList &wrapper)
{
    if (socketPath.isEmpty())
        socketPath = home + QStringLiteral("/automation.sock");
    QMap<QString, QString> changes{{QStringLiteral("HOME"), home},
                                   {QStringLiteral("QUORLIN_AUTOMATION"), socketPath},
                                   {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    // Inserted after the defaults, so the caller's entries win over them: an empty
    // QT_QPA_PLATFORM, for example, takes the offscreen setting away.
    changes.insert(environment);
    process.setProcessEnvironment(environmentWith(changes));
    process.setWorkingDirectory(dataDir());
    process.setProcessChannelMode(captureErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    const QString executable = QString::fromLocal8Bit(qgetenv("QUORLIN_EXECUTABLE"));
    const QStringList through = wrapper.isEmpty() ? launcher : wrapper;
    if (through.isEmpty())
        process.start(executable, arguments);
    else
        process.start(through.first(), through.mid(1) + QStringList{executable} + arguments);
    // With a wrapper this only shows that the wrapper has started; the socket loop below is what
    // waits for the program.
    if (!process.waitForStarted(10000))
        return false;
    QElapsedTimer timer;
    timer.start();
    // The socket may not exist yet just after the launch, so connecting is retried for up to 30 s,
    // ending early if the process exits.
    while (timer.elapsed() < 30000 && process.state() == QProcess::Running) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(500))
            return true;
        QTest::qWait(50);
    }
    return false;
}

QString Program::command(const QString &line)
{
    socket.write(line.toUtf8() + '\n');
    socket.flush();
    QElapsedTimer timer;
    timer.start();
    while (!socket.canReadLine() && timer.elapsed() < 60000 && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(100);
    // Trimming comes before the escaped line breaks are turned into real ones, so breaks at the
    // ends of an answer survive.
    return QString::fromUtf8(socket.readLine()).trimmed().replace(QLatin1String("\\n"), QLatin1String("\n"));
}

QByteArray Program::errors()
{
    // Reading drains the process's buffer, so the pieces are gathered and each call returns the
    // whole text so far.
    errorText += process.readAllStandardError();
    return errorText;
}

bool Program::waitFor(const QString &line, const std::function<bool(const QString &)> &ok, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The time is checked only between commands, so one slow answer can stretch the wait beyond
    // ms.
    while (timer.elapsed() < ms) {
        last = command(line);
        if (ok(last))
            return true;
        QTest::qWait(50);
    }
    return false;
}

bool Program::waitForAnswer(const QString &line, const QString &answer, int ms)
{
    return waitFor(line, [&](const QString &a) { return a == answer; }, ms);
}

QStringList Program::messages()
{
    const QString all = command(QStringLiteral("messages"));
    // Splitting an empty string would give a list with one empty entry, hence the separate case.
    return all.isEmpty() ? QStringList() : all.split(QChar(0x1f));
}

QString Program::selectFirstSensor(const QString &type)
{
    int typeRow = -1;
    for (int row = 0; row < 50 && typeRow < 0; ++row) {
        const QString text = command(QStringLiteral("cell tableView_sensorType %1 0").arg(row));
        if (text == type)
            typeRow = row;
        // An empty cell counts as the end of the table; 50 rows are the upper limit.
        if (text.isEmpty())
            break;
    }
    if (typeRow < 0) {
        last = QStringLiteral("no sensor type %1").arg(type);
        return QString();
    }
    const auto done = [this](const QString &line) {
        last = command(line);
        if (last == QLatin1String("ok"))
            return true;
        last = line + QStringLiteral(": ") + last;
        return false;
    };
    if (!done(QStringLiteral("row tableView_sensorType %1").arg(typeRow)))
        return QString();
    const QString partNumber = command(QStringLiteral("cell tableView_sensor 0 0"));
    if (partNumber.isEmpty()) {
        last = QStringLiteral("no sensor of type %1").arg(type);
        return QString();
    }
    // The || stops at the first failure, so Select is not clicked unless the row was chosen.
    if (!done(QStringLiteral("row tableView_sensor 0")) || !done(QStringLiteral("click pushButton_selectSensor")))
        return QString();
    return partNumber;
}

bool Program::finish(int ms)
{
    // Changes not saved to a configuration file are given up, as a user
    // who only tried things out would.
    command(QStringLiteral("answer Discard"));
    command(QStringLiteral("close"));
    return process.waitForFinished(ms) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void Program::stop()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace Vexo_Test
