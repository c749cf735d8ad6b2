/*
 * Holds the table of commands and builds the help texts as strings, leaving the printing to the
 * caller. The program looks a typed name up with find(), checks the argument count against the
 * row's limits, parses with the row's options and calls its run function. The help reads the same
 * rows, so a new command appears there without further work. The global options and the exit codes
 * are written out by hand and must be kept in step with the code that handles them.
 */
#include "cli/vexo_clicommands.h"

#include "cli/vexo_climeasurecommands.h"
#include "cli/vexo_cliregistercommands.h"
#include "cli/vexo_clisetupcommands.h"

namespace Vexo_CliCommands {

namespace {

// The text's words in lines of at most 79 columns, each line after the
// first indented by hang blanks; the first starts after first columns.
QString wrapped(const QString &text, int hang = 0, int first = 0)
{
    // Fills lines greedily: line collects the words of the current line, result holds the finished
    // ones, and used counts the columns taken to the left of line, which are not part of its text.
    QString result;
    QString line;
    int used = first;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word. With used at 21 and 50 characters in line, a word of
        // 7 ends at column 79 and stays, while one of 8 makes 80 and moves down. An empty line
        // takes its word whatever the length, so an overlong word is kept whole and no blank line
        // is made.
        if (!line.isEmpty() && used + line.size() + 1 + word.size() > 79) {
            result += line + QLatin1Char('\n') + QString(hang, QLatin1Char(' '));
            line.clear();
            // From the second line on, the hang blanks stand in front, no longer the caller's
            // first columns.
            used = hang;
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last line is still in line here. Empty text gives just the newline, so callers can rely
    // on the result ending the line.
    return result + line + QLatin1Char('\n');
}

// Options and what they do, one under the other.
QString optionLines(const QList<QPair<QString, QString>> &options)
{
    QString text;
    // Two blanks, the name padded to 18 and one blank make the 21 columns passed to wrapped(), so
    // the first line and the lines after it align. Changing one of these numbers means changing
    // the others. A name longer than 18 is not cut and pushes its text to the right.
    for (const auto &option : options)
        text += QStringLiteral("  %1 ").arg(option.first, -18) + wrapped(option.second, 21, 21);
    return text;
}

} // namespace

const QList<Command> &commands()
{
    // Built at the first call and kept until the program ends, so pointers into it stay valid.
    // After the options, each row gives the fewest and the most arguments, whether the command
    // changes the set-up (handed to the session when it opens) and the function to run. A maximum
    // of -1 means no limit: read takes 0 or more, load exactly 1. The minimum of 1 for load and
    // save must stay, because main() rewrites their first argument without checking that it
    // exists. The order of the rows is the order shown to the user.
    static const QList<Command> table = {
        {QStringLiteral("info"), QString(), QStringLiteral("the board, the evaluation board, the versions and the set-up"),
         QStringLiteral("Brings the board up and prints what it found, one \"key: value\" line each: the board and "
                        "the evaluation board, the board library and the versions, the sampling frequency, the "
                        "configuration file, the sensor and the external settings."),
         {}, 0, 0, false, info},
        {QStringLiteral("read"), QStringLiteral("[FIELD|0xADDR...]"),
         QStringLiteral("read registers from the chip"),
         QStringLiteral("Reads the registers named (a field by its name, a register by its address) from the chip "
                        "and prints each as NAME=VALUE, with the register map's text of the value in parentheses. "
                        "Without arguments every register is read and printed with its fields."),
         {}, 0, -1, false, read},
        {QStringLiteral("write"), QStringLiteral("FIELD=VALUE|0xADDR=VALUE..."),
         QStringLiteral("write register fields or whole registers to the chip"),
         QStringLiteral("Sets each field (by name, in any case) or register (by address) to its value and writes "
                        "what changed to the chip, as the register map's Write does. A value is given as the "
                        "register map shows it (an option's text such as 35K, or its line \"101 : 35K\") or as "
                        "a number: decimal, 0x hexadecimal or 0b binary. The values are taken in order (so "
                        "LOCK=0 first unlocks the registers after it); if one is refused, nothing is written. "
                        "Prints the values written; with --config, the file keeps them."),
         {}, 1, -1, true, write},
        {QStringLiteral("sensor"), QStringLiteral("[TYPE [PART]]"),
         QStringLiteral("list the sensors, or pick one and configure the chip for it"),
         QStringLiteral("Without arguments, lists the sensor types; with a type, its part numbers (the user's "
                        "custom sensors included). With a type and a part number, makes that sensor the active one "
                        "and configures the chip for it as the window's Select does (reference, zero level, gain, "
                        "bias and load), writes the registers and prints the sensor's characteristics and the "
                        "fields set; how the board's jumpers must be set goes to standard error. With --config, "
                        "the file keeps the sensor."),
         {}, 0, 2, true, sensor},
        {QStringLiteral("load"), QStringLiteral("FILE.xml"), QStringLiteral("load a configuration file and write it to the chip"),
         QStringLiteral("Loads the configuration file as the window's Load does (external settings, sensor, "
                        "registers) and writes the registers to the chip. Values of the file that cannot be "
                        "applied are named on standard error (exit code 4); the rest is applied. With --config, "
                        "that file takes the loaded set-up."),
         {}, 1, 1, true, load},
        {QStringLiteral("save"), QStringLiteral("FILE.xml"), QStringLiteral("save the set-up as a configuration file"),
         QStringLiteral("Saves the set-up (external settings, sensor, every register as the chip holds it) as a "
                        "configuration file the window loads; \".xml\" is appended when missing."),
         {}, 1, 1, false, save},
        {QStringLiteral("measure"), QStringLiteral("[--seconds N|--samples N] [--quantity Q] [--csv FILE|-] [--store]"),
         QStringLiteral("run a measurement and print its statistics"),
         QStringLiteral("Runs a measurement as the window's Run does: the registers written first, one block of "
                        "samples a second, the same conversion. Prints how the run ended, the quantity and its "
                        "mean, peak-to-peak and RMS noise over the whole run. --csv writes the samples as the "
                        "window's \"CSV with settings\" export (pandas.read_csv(f, comment='#') reads it). "
                        "Without --seconds or --samples the run goes on until Ctrl+C. Ctrl+C (or SIGTERM) ends "
                        "a run as Stop does: what was measured is kept, printed, written and recorded, and the "
                        "exit code is 128 plus the signal's number. With a terminal on standard error, the "
                        "progress and the time left are shown there."),
         measureOptions(),
         0, 0, false, measure},
        {QStringLiteral("sweep"), QStringLiteral("FIELD=A..B[:STEP]|FIELD=V1,V2,... --seconds N|--samples N [--settle S]"),
         QStringLiteral("measure at each value of a field"),
         QStringLiteral("For each value of the field (from A to B in steps of STEP, 1 by default, or the values "
                        "listed, each as write takes it): writes it, waits --settle seconds, measures as measure "
                        "does and prints one row: the value, its text, the mean, peak-to-peak and RMS noise and "
                        "the samples. The rows are aligned text on standard output, or CSV with --csv FILE "
                        "(- for standard output). The field gets its value back at the end. Ctrl+C ends the "
                        "sweep after the row of the run it ends."),
         sweepOptions(),
         1, 1, false, sweep},
    };
    return table;
}

const Command *find(const QString &name)
{
    // The name must match exactly, case included. The pointer belongs to the table, and an unknown
    // name gives null, which main() reports as a usage error.
    for (const Command &command : commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QString globalOptionsHelp()
{
    // main() reads these options itself, without a QCommandLineParser to list them from, and stops
    // at the first argument that does not start with a dash. After the command's name, an option
    // goes to the command's own parser instead.
    const QList<QPair<QString, QString>> options = {
        {QStringLiteral("--config FILE.xml"),
         QStringLiteral("The set-up (sensor, external settings, registers) to start from: loaded and written to the "
                        "chip first. write, sensor and load save the changed set-up back into it, and make it when it "
                        "does not exist.")},
        {QStringLiteral("--device NAME"), QStringLiteral("ZR2200 (the default) or ZR2202.")},
        {QStringLiteral("-h, --help"), QStringLiteral("This help; quorlin-cli COMMAND --help for a command's.")},
        {QStringLiteral("--version"), QStringLiteral("The program's version.")}};
    return QStringLiteral("Options before the command:\n") + optionLines(options);
}

QString exitCodesHelp()
{
    // Repeats the ExitCode values in words for both kinds of help. The pair at the end is 128 + 2
    // for Ctrl+C and 128 + 15 for SIGTERM.
    return wrapped(QStringLiteral("Exit codes: 0 done; 1 a file cannot be read or written; 2 usage (unknown command or "
                          "option, missing argument); 3 no board; 4 a refused value (unknown field, sensor or "
                          "quantity, a value out of range or not a number); 5 a board fault (a transfer or a "
                          "run failed); 128 + the signal's number when Ctrl+C or SIGTERM ended a run (130, 143)."));
}

QString programHelp()
{
    QString text = QStringLiteral("Usage: quorlin-cli [--config FILE.xml] [--device NAME] COMMAND [ARGUMENTS]\n\n")
                   + wrapped(QStringLiteral("Drives the ZR2200 evaluation board from a terminal or a script, on the "
                                            "same core as the Quorlin window (on the simulated board when no board "
                                            "library is installed)."))
                   + QStringLiteral("\nCommands:\n");
    // Names are padded to 10, so summaries start after 12 columns. They are not wrapped, which
    // leaves 67 characters for a summary within the 79 columns used elsewhere.
    for (const Command &command : commands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -10).arg(command.summary);
    text += QLatin1Char('\n') + globalOptionsHelp() + QLatin1Char('\n') + exitCodesHelp();
    text += QStringLiteral("\nExamples:\n"
                           "  quorlin-cli --config co.xml sensor CO BGW-C500\n"
                           "  quorlin-cli --config co.xml sweep TIA_GAIN=1..7 --seconds 2\n"
                           "  quorlin-cli --config co.xml measure --seconds 3600 --csv log.csv --store\n");
    return text;
}

QString commandHelp(const Command &command)
{
    QString text = QStringLiteral("Usage: quorlin-cli [--config FILE.xml] %1 %2\n\n").arg(command.name, command.synopsis);
    text += wrapped(command.description);
    QList<QPair<QString, QString>> options;
    for (const QCommandLineOption &option : command.options) {
        QStringList names;
        // The option's names come without dashes, so they are put back by length: names s and
        // seconds with the value name N would read "-s, --seconds N".
        for (const QString &n : option.names())
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QLatin1Char(' ') + option.valueName();
        options << qMakePair(left, option.description());
    }
    // Added by hand because main() answers --help before the command's parser is set up, so the
    // table's options do not include it. It also gives the heading an entry for commands such as
    // info that have no options of their own.
    options << qMakePair(QStringLiteral("-h, --help"), QStringLiteral("This help."));
    text += QStringLiteral("\nOptions:\n") + optionLines(options);
    text += QLatin1Char('\n') + exitCodesHelp();
    return text;
}

} // namespace Vexo_CliCommands
