#ifndef VEXO_CLICONTEXT_H
#define VEXO_CLICONTEXT_H

// What a command of quorlin-cli is and what it is given: its name,
// arguments, options and help, whether it changes the set-up (and so
// writes the --config file back), and what it does with the session.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Vexo_CliSession;
class Vexo_SignalWatch;

namespace Vexo_CliCommands {

struct Context {
    Vexo_CliSession &session;
    const QCommandLineParser &options;
    QStringList arguments; // the positional ones, file names made absolute where the command takes them
    Vexo_SignalWatch &interrupts;
};

struct Command {
    QString name;
    QString synopsis;    // the arguments after the name
    QString summary;     // one line for the command list
    QString description; // the paragraphs of its --help
    QList<QCommandLineOption> options;
    int minArguments = 0;
    int maxArguments = 0; // -1: any number
    bool changesSetUp = false;
    std::function<int(Context &)> run;
};

} // namespace Vexo_CliCommands

#endif
