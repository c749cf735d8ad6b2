#ifndef PROGRAM_H
#define PROGRAM_H

// The real executable, started in the built working folder with a home of
// its own, driven through its automation socket by object names.

#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace Vexo_Test {

// The test's own environment with the changes; an empty value removes the
// variable.
QProcessEnvironment environmentWith(const QMap<QString, QString> &changes);

class Program
{
public:
    ~Program() { stop(); }

    // Starts the program with home as its HOME, offscreen, with the
    // environment changes (see environmentWith) and the arguments below,
    // and connects to its socket. Its error output goes to the test's (or
    // into errors() with captureErrors); its standard output is dropped.
    // With a wrapper (or, when none is given, the launcher) the program is
    // started by it: its command and arguments, then the program's path and
    // its arguments (unshare, prlimit, a shell such as
    // sh -c 'trap "" HUP; exec "$0"').
    bool start(const QString &home, const QMap<QString, QString> &environment = {}, const QStringList &wrapper = {});

    QStringList launcher;
    // The program's own arguments.
    QStringList arguments;
    bool captureErrors = false;
    // The error output so far, with captureErrors.
    QByteArray errors();

    // Sends one command and returns the answer line (empty when none came).
    QString command(const QString &line);

    // Polls a command until its answer satisfies the predicate; the last
    // answer is kept in last.
    bool waitFor(const QString &line, const std::function<bool(const QString &)> &ok, int ms = 30000);
    bool waitForAnswer(const QString &line, const QString &answer, int ms = 30000);

    // Every box shown since the last call, as "icon|title|text".
    QStringList messages();

    // Clicks the sensor type in the type table, the first sensor of that type
    // and Select, as a user does. Returns the sensor's part number; empty
    // when a step failed (last then says which).
    QString selectFirstSensor(const QString &type);

    // Closes the main window, giving up changes not saved when asked; true
    // when the program then ended normally.
    bool finish(int ms = 30000);

    // Kills the program if it still runs.
    void stop();

    QProcess process;
    QLocalSocket socket;
    // The automation socket; "automation.sock" in the home unless set before
    // start() (two programs on one home each need one of their own).
    QString socketPath;
    QString last;

private:
    QByteArray errorText;
};

} // namespace Vexo_Test

#endif
