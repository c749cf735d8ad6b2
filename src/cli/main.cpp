// quorlin-cli: the command line on the core of Quorlin (see cli/vexo_cli.h):
// the program's own options, the command and its options, the session.
#include <QApplication>

#include "base/messagehandler.h"
#include "base/vexo_signalwatch.h"
#include "base/vexo_ui.h"
#include "base/vexo_userfolder.h"
#include "cli/vexo_cli.h"
#include "cli/vexo_clicommands.h"
#include "cli/vexo_clisession.h"
#include "base/vexo_signalwatch.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

using namespace Vexo_Cli;

namespace {

QString usageLine()
{
    return QStringLiteral("Usage: quorlin-cli [--config FILE.xml] [--device NAME] COMMAND [ARGUMENTS]\n"
                          "(quorlin-cli --help lists the commands)");
}

QStringList commandNames()
{
    QStringList names;
    for (const Vexo_CliCommands::Command &command : Vexo_CliCommands::commands())
        names << command.name;
    return names;
}

// The folder with the device databases: the program's own in the build
// tree, the installed tree's share folder otherwise.
QString workingFolder(const QString &device)
{
    const QString own = QCoreApplication::applicationDirPath();
    const QString database = QStringLiteral("db_%1.sqlite").arg(device.toLower());
    if (QFileInfo::exists(own + QLatin1Char('/') + database))
        return own;
    return QDir::cleanPath(own + QStringLiteral("/" QUORLIN_SHARE_FROM_LIB));
}

// The boxes the core would show: their text on standard error, the default
// answer given.
class BoxesOnStandardError : public Vexo_Ui::Responder
{
public:
    BoxesOnStandardError() { Vexo_Ui::setResponder(this); }
    ~BoxesOnStandardError() override { Vexo_Ui::setResponder(nullptr); }
    QMessageBox::StandardButton message(const Vexo_Ui::Message &message) override
    {
        err(QStringLiteral("quorlin-cli: %1: %2\n").arg(message.title, message.text.simplified()));
        return Vexo_Ui::defaultAnswer(message);
    }
    QString fileName(const Vexo_Ui::FileRequest &, QString *) override { return QString(); }
    bool openUrl(const QUrl &) override { return false; }
    int exec(QDialog *) override { return 0; }
};

// The whole command line after the program's name; returns the exit code.
int run(const QStringList &arguments)
{
    setStartFolder(QDir::currentPath());
    Vexo_CliSession::Options options;
    int i = 0;
    const auto valueOf = [&](const QString &option) {
        const QString argument = arguments.at(i);
        if (argument.startsWith(option + QLatin1Char('=')))
            return argument.mid(option.size() + 1);
        if (i + 1 >= arguments.size())
            fail(UsageError, QStringLiteral("%1 needs a value\n%2").arg(option, usageLine()));
        return arguments.at(++i);
    };
    for (; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        const auto is = [&argument](const char *option) {
            return argument == QLatin1String(option) || argument.startsWith(QLatin1String(option) + QLatin1Char('='));
        };
        if (is("--config")) {
            const QString file = valueOf(QStringLiteral("--config"));
            if (file.isEmpty())
                fail(UsageError, QStringLiteral("--config needs a file name"));
            options.configFile = userPath(file);
        } else if (is("--device")) {
            const QString given = valueOf(QStringLiteral("--device"));
            const QString device = given.trimmed().toUpper();
            if (device != QLatin1String("ZR2200") && device != QLatin1String("ZR2202"))
                fail(RefusedValue, QStringLiteral("--device %1: unknown device (ZR2200, ZR2202)").arg(given));
            options.device = device;
        } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            out(Vexo_CliCommands::programHelp());
            return Success;
        } else if (argument == QLatin1String("--version")) {
            out(QStringLiteral("quorlin-cli " QUORLIN_VERSION "\n"));
            return Success;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            fail(UsageError, QStringLiteral("unknown option %1\n%2").arg(argument, usageLine()));
        } else {
            break;
        }
    }
    if (i >= arguments.size())
        fail(UsageError, QStringLiteral("a command is needed (%1)\n%2")
                             .arg(commandNames().join(QStringLiteral(", ")), usageLine()));
    QString name = arguments.at(i);
    QStringList rest = arguments.mid(i + 1);
    if (name == QLatin1String("help")) {
        if (rest.isEmpty()) {
            out(Vexo_CliCommands::programHelp());
            return Success;
        }
        name = rest.first();
        rest = QStringList{QStringLiteral("--help")};
    }
    const Vexo_CliCommands::Command *command = Vexo_CliCommands::find(name);
    if (!command)
        fail(UsageError, QStringLiteral("unknown command %1 (commands: %2)")
                             .arg(name, commandNames().join(QStringLiteral(", "))));
    // --help answers without the board.
    for (const QString &argument : std::as_const(rest)) {
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            out(Vexo_CliCommands::commandHelp(*command));
            return Success;
        }
    }
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addOptions(command->options);
    if (!parser.parse(QStringList{QStringLiteral("quorlin-cli")} + rest))
        fail(UsageError, QStringLiteral("%1: %2\nUsage: quorlin-cli %1 %3").arg(name, parser.errorText(), command->synopsis));
    QStringList positional = parser.positionalArguments();
    const int count = positional.size();
    if (count < command->minArguments || (command->maxArguments >= 0 && count > command->maxArguments))
        fail(UsageError, QStringLiteral("%1: %2\nUsage: quorlin-cli %1 %3")
                             .arg(name,
                                  count < command->minArguments ? QStringLiteral("an argument is missing")
                                                                : QStringLiteral("too many arguments (%1)")
                                                                      .arg(positional.mid(command->maxArguments).join(QLatin1Char(' '))),
                                  command->synopsis));
    // File names are the user's, relative to where the program was started.
    if (name == QLatin1String("load") || name == QLatin1String("save"))
        positional[0] = userPath(positional.at(0));

    Vexo_SignalWatch interrupts;
    options.workingFolder = workingFolder(options.device);
    Vexo_CliSession session(options);
    session.open(command->changesSetUp);
    if (interrupts.receivedSignal())
        return Interrupted + interrupts.receivedSignal();
    Vexo_CliCommands::Context context{session, parser, positional, interrupts};
    return command->run(context);
}


} // namespace

int main(int argc, char *argv[])
{
    Vexo_UserFolder::keepFileNameBytes();
    // The log is the program's own, ~/.Quorlin/quorlin-cli.log (the window
    // keeps its Quorlin.log); warnings and errors go to standard error too.
    // A failure is said once, by the command, not by the log as well.
    setLogProgram(QStringLiteral("quorlin-cli"), QStringLiteral("quorlin-cli.log"));
    setTerminalMessages(TerminalMessages::None);
    qInstallMessageHandler(messageHandler);
    // The register map's field editors are widgets, made and never shown:
    // the program needs no display, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit takes none of the program's arguments.
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Nobody answers boxes: their texts go to standard error.
    BoxesOnStandardError boxes;
    try {
        return run(arguments);
    } catch (const Vexo_Cli::Failure &failure) {
        Vexo_Cli::err(QStringLiteral("quorlin-cli: %1\n").arg(failure.message));
        return failure.code;
    }
}
