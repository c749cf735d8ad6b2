// Start-up: the program's window as main() builds it (the user's folder,
// the settings, the bring-up of the simulated board by the initialisation
// dialog), from the start of its process to its window shown and to its
// event loop's first idle with the board up and no dialog open, against a
// hello-world window with one QwtPlot (startup_hello: Qt and Qwt only,
// built with the same flags), each started as a process of its own, in
// turns. The headline is the ratio of the medians.
//
// The user is a returning one: the user's folder exists and the settings
// say not to show the overview at start and that the update check is not
// due (a first start differs by the overview dialog, which waits for the
// user).
//
//   bench_startup [--runs N] [--instructions]
//
// --instructions also counts the instructions of one start of each under
// callgrind (valgrind), which the machine's load does not change (the
// bring-up's timer pauses are not instructions, so the ratio differs).
//
// Runs offscreen in a temporary home. Not a test: the figures depend on the
// machine; the ratio is what to compare.

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/messagehandler.h"
#include "app/vexo_quitsignals.h"
#include "window/zr2200.h"
#include "base/vexo_userfolder.h"
#include "startupprobe.h"
#include "base/vexo_ui.h"

namespace {

// The program's start as main() makes it, with the probe's application.
int programChild(int argc, char *argv[])
{
    const long long mainNs = StartupProbe::now();
    Vexo_UserFolder::keepFileNameBytes();
    qInstallMessageHandler(messageHandler);
    StartupProbe::Application app(argc, argv, mainNs);
    QCoreApplication::addLibraryPath(QStringLiteral("plugins"));
    // (main() looks for a translation here; the children run in English,
    // for which there is none to load.)
    Vexo_QuitSignals quitSignals;
    ZR2200 window;
    quitSignals.setWindow(&window);
    app.mainWindow = &window;
    app.ready = [&window]() {
        return !window.windowTitle().contains(QLatin1String("No Hardware")) && !QApplication::activeModalWidget()
               && !window.initializationDialog()->isVisible();
    };
    window.showMaximized();
    Vexo_UserFolder::ensure(&window);
    window.loadSettings();
    int result = QDialog::Rejected;
    if (window.isVisible())
        result = Vexo_Ui::exec(window.initializationDialog());
    if (!window.isVisible())
        return 1;
    window.setHardwareState(result == QDialog::Accepted);
    return app.execAndReport();
}

struct Start {
    double mainMs = 0, shownMs = 0, paintedMs = 0, idleMs = 0;
    bool ok = false;
};

QProcessEnvironment childEnvironment(const QString &home, const QString &library)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    env.insert(QStringLiteral("QUORLIN_EBDLL"), library);
    env.remove(QStringLiteral("QUORLIN_AUTOMATION"));
    return env;
}

Start startOnce(const QString &program, const QStringList &arguments, const QString &workDir,
                const QProcessEnvironment &env)
{
    Start s;
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(workDir);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    const long long spawnNs = StartupProbe::now();
    child.start(program, arguments);
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return s;
    }
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    static const QRegularExpression line(QStringLiteral("startup main=(\\d+) shown=(\\d+) painted=(\\d+) idle=(\\d+)"));
    const QRegularExpressionMatch m = line.match(output);
    if (!m.hasMatch())
        return s;
    s.mainMs = (m.captured(1).toLongLong() - spawnNs) / 1e6;
    s.shownMs = (m.captured(2).toLongLong() - spawnNs) / 1e6;
    s.paintedMs = (m.captured(3).toLongLong() - spawnNs) / 1e6;
    s.idleMs = (m.captured(4).toLongLong() - spawnNs) / 1e6;
    s.ok = true;
    return s;
}

// Instructions of one start under callgrind; -1 when it cannot be counted.
qint64 instructions(const QString &program, const QStringList &arguments, const QString &workDir,
                    const QProcessEnvironment &env, const QString &outFile)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(workDir);
    child.start(QStringLiteral("valgrind"), QStringList{QStringLiteral("--tool=callgrind"),
                                                        QStringLiteral("--callgrind-out-file=") + outFile, program}
                                                + arguments);
    if (!child.waitForFinished(600000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    QFile file(outFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QString text = QString::fromLocal8Bit(file.readAll());
    static const QRegularExpression totals(QStringLiteral("^(?:summary|totals): (\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = totals.match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && !std::strcmp(argv[1], "--program-child"))
        return programChild(argc, argv);

    int runs = 9;
    bool countInstructions = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--instructions"))
            countInstructions = true;
        else {
            std::fprintf(stderr, "usage: bench_startup [--runs N] [--instructions]\n");
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QString workDir = QStringLiteral(QUORLIN_WORKDIR);
    const QString library = qEnvironmentVariableIsEmpty("QUORLIN_EBDLL")
                                ? workDir + QStringLiteral("/libebdll.so")
                                : qEnvironmentVariable("QUORLIN_EBDLL");
    const QString self = QCoreApplication::applicationFilePath();
    const QString hello = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_hello");
    if (!QFileInfo(hello).isExecutable() || !QFileInfo(workDir).isDir()) {
        std::fprintf(stderr, "bench_startup: %s or %s is missing\n", qPrintable(hello), qPrintable(workDir));
        return 2;
    }

    // A returning user: the folder, and settings without the overview at
    // start and with today's update check.
    QDir(home.path()).mkpath(QStringLiteral(".Quorlin"));
    {
        QFile settings(home.path() + QStringLiteral("/.Quorlin/.Settings_ZR2200.xml"));
        if (!settings.open(QIODevice::WriteOnly | QIODevice::Text))
            return 2;
        QTextStream(&settings) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config showTourOnStartup=\"0\" "
                                  "helpBarOnTop=\"1\" lastUpdateDate=\""
                               << QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) << "\"/>\n";
    }
    const QProcessEnvironment env = childEnvironment(home.path(), library);
    const QStringList programArguments{QStringLiteral("--program-child")};

    QTextStream out(stdout);
    // One start of each first, not counted (the files come into the cache).
    if (!startOnce(self, programArguments, workDir, env).ok || !startOnce(hello, {}, workDir, env).ok) {
        std::fprintf(stderr, "bench_startup: a child did not report its start\n");
        return 1;
    }
    QVector<double> programShown, programPainted, programIdle, programMain, helloShown, helloPainted, helloIdle,
        helloMain;
    for (int i = 0; i < runs; ++i) {
        // In turns, the first of the pair alternating.
        for (int k = 0; k < 2; ++k) {
            const bool program = (i + k) % 2 == 0;
            const Start s = program ? startOnce(self, programArguments, workDir, env) : startOnce(hello, {}, workDir, env);
            if (!s.ok) {
                std::fprintf(stderr, "bench_startup: a child did not report its start\n");
                return 1;
            }
            (program ? programMain : helloMain) << s.mainMs;
            (program ? programShown : helloShown) << s.shownMs;
            (program ? programPainted : helloPainted) << s.paintedMs;
            (program ? programIdle : helloIdle) << s.idleMs;
        }
    }
    const auto fixed = [](double v) { return QString::number(v, 'f', 1); };
    out << "Start-up from the process start, medians of " << runs << " starts each, in turns (offscreen, simulated board):\n";
    out << "  program (window as main() builds it, bring-up included): main() at " << fixed(median(programMain))
        << " ms, shown at " << fixed(median(programShown)) << " ms, last painted at "
        << fixed(median(programPainted)) << " ms, first idle at " << fixed(median(programIdle)) << " ms\n";
    out << "  hello-world window with one QwtPlot:                      main() at " << fixed(median(helloMain))
        << " ms, shown at " << fixed(median(helloShown)) << " ms, last painted at "
        << fixed(median(helloPainted)) << " ms, first idle at " << fixed(median(helloIdle)) << " ms\n";
    out << "HEADLINE start-up / hello-world: to shown " << QString::number(median(programShown) / median(helloShown), 'f', 2)
        << "x, to last painted " << QString::number(median(programPainted) / median(helloPainted), 'f', 2)
        << "x, to first idle " << QString::number(median(programIdle) / median(helloIdle), 'f', 2)
        << "x (target: first idle at most 2.5x)\n";
    out.flush();

    if (countInstructions) {
        const qint64 p = instructions(self, programArguments, workDir, env, home.filePath(QStringLiteral("program.cg")));
        const qint64 h = instructions(hello, {}, workDir, env, home.filePath(QStringLiteral("hello.cg")));
        out << "Instructions to first idle (callgrind, one start each): program " << p << ", hello-world " << h;
        if (p > 0 && h > 0)
            out << ", ratio " << QString::number(double(p) / double(h), 'f', 2);
        out << "\n";
    }
    out.flush();
    return 0;
}
