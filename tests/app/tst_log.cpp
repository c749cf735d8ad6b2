/*
 * Checks what the message handler writes to the log and the terminal, and how the program answers
 * its command line. Some tests install the handler in this process. Others start this same binary
 * again with QUORLIN_LOG_CHILD set, which makes main hand over to runChild, because a new log per
 * run and a fatal message can only be observed from outside. The command line tests start the real
 * executable, named by QUORLIN_EXECUTABLE. The tests share one home folder and its log, so their
 * order matters: the first one needs a home without the log folder.
 */
#include <QtTest>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "base/messagehandler.h"
#include "program.h"
#include "testsupport.h"

// When started with QUORLIN_LOG_CHILD set, the test binary acts as a small
// program that logs a few lines (and, for "fatal", dies by a fatal message).
static int runChild(const QByteArray &what)
{
    // Another program of the family: its own name on the terminal, its own
    // log, and the terminal told of every message or of none.
    if (what.startsWith("tool")) {
        // The name, the log file and the terminal choice are set before the handler is installed,
        // so that the first message already follows them.
        setLogProgram(QStringLiteral("tool"), QStringLiteral("Tool.log"));
        // Anything beginning with "tool" other than exactly "tool all" silences the terminal.
        setTerminalMessages(what == "tool all" ? TerminalMessages::All : TerminalMessages::None);
    }
    qInstallMessageHandler(messageHandler);
    qDebug("run %s", what.constData());
    qWarning("second line of %s", what.constData());
    // qFatal ends the process by aborting, so the return below is not reached and the parent sees
    // a crash instead of exit code 0.
    if (what == "fatal")
        qFatal("fatal in %s", what.constData());
    return 0;
}

// The shape of a whole log line: a date of 10 characters, an underscore and a time of 12 make the
// 23 characters of the timestamp, then come the tag and the text. Anchoring both ends rejects a
// line that starts in the middle of another.
static const QRegularExpression linePattern(
    QStringLiteral("^\\d{4}/\\d{2}/\\d{2}_\\d{2}:\\d{2}:\\d{2}\\.\\d{3} (DEBUG|INFO|WARNING|CRITICAL|FATAL) : .*$"));

static QStringList logLines()
{
    // The log ends with a newline, which would otherwise add an empty last entry and upset the
    // exact line counts in the tests.
    return Vexo_Test::readFile(logFilePath()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A thread that logs 2000 long messages, each made of its tag, a running number and 200 copies of
// the tag, such as "a17 aaa...". The length and the repeated letter give two writers a chance to
// collide and make a torn line recognisable.
class Writer : public QThread
{
public:
    explicit Writer(char tag) : tag(tag) {}
    void run() override
    {
        const QByteArray filler(200, tag);
        for (int i = 0; i < 2000; ++i)
            qDebug("%c%d %s", tag, i, filler.constData());
    }
    // Set before the thread starts and only read in run, so it needs no lock.
    char tag;
};

// Holds the log and command line tests. QtTest runs the private slots in the order of their
// declaration and uses a slot ending in _data to fill the table for the test of that name; the two
// helpers above the slots are not run as tests.
class TestLog : public QObject
{
    Q_OBJECT

private:
    // Runs this binary as the logging child and condenses the outcome into one number: the exit
    // code, -1 for a crash such as the abort of a fatal message, or -1000 if it did not start or
    // finish within 20 seconds.
    int runChildProcess(const QByteArray &what, QByteArray *standardError = nullptr)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORLIN_LOG_CHILD"), QString::fromLatin1(what));
        child.setProcessEnvironment(env);
        // No arguments are passed, because the environment variable alone turns the binary into
        // the child. Without the variable it would run the whole test suite again.
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!child.waitForFinished(20000))
            return -1000;
        if (standardError)
            *standardError = child.readAllStandardError();
        return child.exitStatus() == QProcess::CrashExit ? -1 : child.exitCode();
    }

    // Runs the program itself with the arguments and environment changes
    // (an empty value removes the variable).
    static int runProgram(const QStringList &arguments, const QMap<QString, QString> &environment, QByteArray &output,
                          QByteArray &errors)
    {
        QProcess program;
        program.setProcessEnvironment(Vexo_Test::environmentWith(environment));
        program.setWorkingDirectory(Vexo_Test::dataDir());
        program.start(QString::fromLocal8Bit(qgetenv("QUORLIN_EXECUTABLE")), arguments);
        // After a timeout the program is killed and waited for, so that it does not outlive the
        // test and keep using the home folder. The two output arrays are then left as they were.
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            return -1000;
        }
        output = program.readAllStandardOutput();
        errors = program.readAllStandardError();
        return program.exitStatus() == QProcess::CrashExit ? -1 : program.exitCode();
    }

private slots:
    // Must run first: the process has not logged anything yet.
    void missingFolderDropsMessagesUntilItExists()
    {
        QDir home = QDir::home();
        // The test means nothing if the folder is already there, so this is checked first.
        QVERIFY(!home.exists(QStringLiteral(".Quorlin")));
        qInstallMessageHandler(messageHandler);
        qDebug("dropped");
        // Passing a null pointer restores Qt's default handler, so that messages from here on stay
        // out of the log.
        qInstallMessageHandler(nullptr);
        QVERIFY2(!home.exists(QStringLiteral(".Quorlin")), "the log must not create the folder");

        // The folder appears while the process is running, and the handler has to pick it up
        // without a restart. The count of three below also shows that "dropped" was discarded and
        // not kept for later.
        QVERIFY(home.mkdir(QStringLiteral(".Quorlin")));
        qInstallMessageHandler(messageHandler);
        qDebug("kept %d", 1);
        qWarning("a warning");
        qCritical("a critical");
        qInstallMessageHandler(nullptr);

        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).endsWith(QLatin1String(" DEBUG : kept 1")));
        QVERIFY(lines.at(1).endsWith(QLatin1String(" WARNING : a warning")));
        QVERIFY(lines.at(2).endsWith(QLatin1String(" CRITICAL : a critical")));
        for (const QString &line : lines)
            QVERIFY2(linePattern.match(line).hasMatch(), qPrintable(line));
        // The tag follows the timestamp directly: 23 characters of time.
        QCOMPARE(lines.at(0).indexOf(QLatin1String(" DEBUG : ")), 23);
        // Parsing the first 23 characters catches digits that fit the pattern but form no real
        // date, such as month 13. The comparison with the current time then allows a difference of
        // 60 seconds.
        QDateTime stamp = QDateTime::fromString(lines.at(0).left(23), QStringLiteral("yyyy/MM/dd_hh:mm:ss.zzz"));
        QVERIFY(stamp.isValid());
        COMPARE_NEAR(stamp.secsTo(QDateTime::currentDateTime()), 0, 60);
    }

    void linesFromTwoThreadsNeverInterleave()
    {
        // Succeeds if the folder already exists, so this test also works when it is run without
        // the first one.
        QDir().mkpath(QDir::homePath() + QStringLiteral("/.Quorlin"));
        qInstallMessageHandler(messageHandler);
        Writer a('a'), b('b');
        a.start();
        b.start();
        // Both threads must have ended before the handler is removed; messages logged after that
        // would miss the file and the counts below would fall short.
        QVERIFY(a.wait(60000));
        QVERIFY(b.wait(60000));
        qInstallMessageHandler(nullptr);

        const QStringList lines = logLines();
        int fromA = 0, fromB = 0;
        // The first group is the tag in front of the number, the second the last of the filler
        // characters. The filler must be exactly 200 characters long and end the line.
        const QRegularExpression threadLine(QStringLiteral(" DEBUG : ([ab])\\d+ ([ab]){200}$"));
        for (const QString &line : lines) {
            QVERIFY2(linePattern.match(line).hasMatch(), qPrintable(line.left(80)));
            const QRegularExpressionMatch m = threadLine.match(line);
            // The log still holds the lines of earlier tests in this process. They have the right
            // shape but are no writer lines, so they are skipped.
            if (!m.hasMatch())
                continue;
            QCOMPARE(m.captured(1), m.captured(2));
            (m.captured(1) == QLatin1String("a") ? fromA : fromB)++;
        }
        // Full counts show that no message was lost, which the check of the single lines cannot
        // tell.
        QCOMPARE(fromA, 2000);
        QCOMPARE(fromB, 2000);
    }

    // An information message is a line of its own like every other type,
    // so the message after it starts a line of its own too.
    void informationMessagesAreWholeLines()
    {
        QDir().mkpath(QDir::homePath() + QStringLiteral("/.Quorlin"));
        qInstallMessageHandler(messageHandler);
        qInfo("an information");
        qDebug("after the information");
        qInstallMessageHandler(nullptr);

        const QStringList lines = logLines();
        QVERIFY(lines.size() >= 2);
        // Earlier tests have written to the same log, so the last two lines are the ones that
        // belong to this test.
        const QString info = lines.at(lines.size() - 2);
        QVERIFY2(info.endsWith(QLatin1String(" INFO : an information")), qPrintable(info));
        QCOMPARE(info.indexOf(QLatin1String(" INFO : ")), 23);
        QVERIFY2(lines.last().endsWith(QLatin1String(" DEBUG : after the information")), qPrintable(lines.last()));
        for (const QString &line : lines.mid(lines.size() - 2))
            QVERIFY2(linePattern.match(line).hasMatch(), qPrintable(line));
    }

    void eachRunStartsANewLog()
    {
        QDir().mkpath(QDir::homePath() + QStringLiteral("/.Quorlin"));
        // Each child is a run of its own on the same home folder, so both write to the same log
        // path.
        QCOMPARE(runChildProcess("first"), 0);
        QCOMPARE(runChildProcess("second"), 0);
        const QStringList lines = logLines();
        // Every child logs two lines. Two in total, and not four, means that the second run
        // replaced the log of the first.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith(QLatin1String(" DEBUG : run second")));
        QVERIFY(lines.at(1).endsWith(QLatin1String(" WARNING : second line of second")));
    }

    void fatalMessageIsTheLastLine()
    {
        QDir().mkpath(QDir::homePath() + QStringLiteral("/.Quorlin"));
        QByteArray errors;
        QCOMPARE(runChildProcess("fatal", &errors), -1); // aborted
        const QStringList lines = logLines();
        // The debug line, the warning and the fatal message: all three must have reached the file
        // although the process aborted right after the last one.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.last().endsWith(QLatin1String(" FATAL : fatal in fatal")));
        // Warnings and the fatal message also tell the terminal; debug
        // messages only go to the log.
        QCOMPARE(QString::fromLocal8Bit(errors), QStringLiteral("quorlin: warning: second line of fatal\n"
                                                                "quorlin: fatal: fatal in fatal\n"));
    }

    // Another program sharing the handler names itself and keeps its own log
    // beside the window's; the terminal gets every line, or none but a fatal
    // one.
    void anotherProgramsLog_data()
    {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QString>("terminal");
        // A debug message appears on the terminal with the program's name alone, while a warning
        // also carries its kind.
        QTest::newRow("every message") << QByteArray("tool all") << "tool: run tool all\ntool: warning: second line of tool all\n";
        QTest::newRow("none") << QByteArray("tool none") << "";
    }
    void anotherProgramsLog()
    {
        QFETCH(QByteArray, what);
        QFETCH(QString, terminal);
        QDir().mkpath(QDir::homePath() + QStringLiteral("/.Quorlin"));
        // Both logs are removed first, so that whatever exists afterwards was written by this
        // child. The log of the window must still be absent at the end.
        QFile::remove(logFilePath());
        const QString toolLog = QDir::homePath() + QStringLiteral("/.Quorlin/Tool.log");
        QFile::remove(toolLog);
        QByteArray errors;
        QCOMPARE(runChildProcess(what, &errors), 0);
        QCOMPARE(QString::fromLocal8Bit(errors), terminal);
        QVERIFY(!QFile::exists(logFilePath()));
        const QStringList lines = Vexo_Test::readFile(toolLog).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith(QLatin1String(" DEBUG : run ") + QString::fromLatin1(what)));
        QVERIFY(lines.at(1).endsWith(QLatin1String(" WARNING : second line of ") + QString::fromLatin1(what)));
    }

    void terminalLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        // The type travels through the table as an int, a type QtTest can store without
        // registration, and is cast back in the test.
        QTest::newRow("debug") << int(QtDebugMsg) << "";
        QTest::newRow("info") << int(QtInfoMsg) << "";
        QTest::newRow("warning") << int(QtWarningMsg) << "quorlin: warning: text\n";
        QTest::newRow("critical") << int(QtCriticalMsg) << "quorlin: error: text\n";
        QTest::newRow("fatal") << int(QtFatalMsg) << "quorlin: fatal: text\n";
    }
    void terminalLines()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        // The names are set by the child process alone, so the default name and terminal choice
        // apply here.
        QCOMPARE(standardErrorLine(QtMsgType(type), QStringLiteral("text")), line);
    }

    // The program's own options answer without a window (and without a
    // display); a start without a display says why, and how to run
    // offscreen, in one line on the terminal; what neither the program nor
    // the toolkit takes is refused with the usage.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");
        const QString offscreen = QStringLiteral("; to run without one: QT_QPA_PLATFORM=offscreen quorlin\n");
        // The version is joined to the text by the compiler, which requires QUORLIN_VERSION to be
        // defined as a string literal.
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Quorlin " QUORLIN_VERSION "\n" << "";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: quorlin [options]" << "";
        QTest::newRow("short help") << QStringList{"-h"} << 0 << "--version" << "";
        QTest::newRow("no display") << QStringList{} << 1 << ""
                                    << QStringLiteral("quorlin: no display found (DISPLAY is not set)") + offscreen;
        QTest::newRow("display out of reach") << QStringList{"-display", ":987"} << 1 << ""
                                              << QStringLiteral("quorlin: no display found (cannot connect to display :987)") + offscreen;
        QTest::newRow("X11 by name") << QStringList{"-platform", "xcb"} << 1 << "" << "quorlin: no display found";
        // The rows for refused arguments name the offscreen platform, because the environment of
        // the test asks for X11 without a display and the start would otherwise end with exit code
        // 1 instead of 2.
        QTest::newRow("unknown option") << QStringList{"-platform", "offscreen", "--bogus"} << 2 << ""
                                        << "quorlin: unknown option --bogus\nUsage: quorlin [options]";
        QTest::newRow("unknown short option") << QStringList{"-platform", "offscreen", "-x"} << 2 << ""
                                              << "quorlin: unknown option -x\nUsage: quorlin [options]";
        QTest::newRow("argument") << QStringList{"-platform", "offscreen", "config.xml"} << 2 << ""
                                  << "quorlin: unexpected argument config.xml\nUsage: quorlin [options]";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        QByteArray out, err;
        // An empty value removes the variable, so the program finds no display even when the tests
        // themselves run on a desktop.
        const QMap<QString, QString> environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                                                    {QStringLiteral("DISPLAY"), QString()},
                                                    {QStringLiteral("WAYLAND_DISPLAY"), QString()}};
        QCOMPARE(runProgram(arguments, environment, out, err), exitCode);
        // The expected text need only be contained in the output, so the table can give a
        // characteristic part of the help. An empty expectation matches whatever is printed.
        QVERIFY2(QString::fromLocal8Bit(out).contains(output), out.constData());
        // When no error is expected, the terminal may still carry other output; only the program's
        // own error and fatal lines are ruled out.
        if (errors.isEmpty())
            QVERIFY2(!err.contains("quorlin: error") && !err.contains("quorlin: fatal"), err.constData());
        else
            QVERIFY2(QString::fromLocal8Bit(err).contains(errors), err.constData());
        if (exitCode == 1) // that line alone
            QVERIFY2(err.startsWith("quorlin: no display found") && err.count('\n') == 1, err.constData());
    }

    // The toolkit's own options still start the window: the platform
    // (before QT_QPA_PLATFORM), the style, and the X11 options it leaves
    // alone on another platform.
    void toolkitOptionsStartTheWindow()
    {
        const QString home = QDir::homePath() + QStringLiteral("/toolkit");
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.Quorlin")));
        Vexo_Test::Program program;
        // The environment below asks for X11 and removes DISPLAY, so the window can come up only
        // if -platform takes precedence. The unreachable display :987 must then do no harm.
        program.arguments = QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
                                        QStringLiteral("Fusion"),    QStringLiteral("-display"),  QStringLiteral(":987"),
                                        QStringLiteral("-name"),     QStringLiteral("quorlin"),   QStringLiteral("-reverse")};
        QVERIFY(program.start(home, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                                     {QStringLiteral("DISPLAY"), QString()}}));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")), qPrintable(program.last));
        QVERIFY(program.finish());
    }
};

int main(int argc, char *argv[])
{
    // The role is decided before an application object exists, so the child logs and exits without
    // one. This is why the file has a main of its own instead of a QtTest macro.
    const QByteArray child = qgetenv("QUORLIN_LOG_CHILD");
    if (!child.isEmpty())
        return runChild(child);
    // An application object without windows is enough here, as the window belongs to the started
    // program. It must exist before the tests run, because runChildProcess asks it for the path of
    // this binary.
    QCoreApplication app(argc, argv);
    TestLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_log.moc"
