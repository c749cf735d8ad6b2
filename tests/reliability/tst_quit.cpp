// Quitting in the middle of a continuous measurement, on the real executable
// and the simulated board at its own pace: the board actions are locked while
// the run goes on, the process ends promptly, and the board library hears
// nothing after its shut-down (its diagnostic file lists every call it
// received, in order). A logout (SIGTERM), Ctrl+C (SIGINT) or a closed
// terminal (SIGHUP) closes the program the same way, and a custom sensor made
// in the session and the settings are in their files. Every other state the
// program can be in when it is told to go (a limited run, the sensor check
// with the bias raised, a warning or the waiting dialog open, the overview
// or the tutorial player open or after a video, no hardware) ends the
// process as promptly, with nothing for the board after its shut-down. A
// program started to ignore the hang-up signal (nohup) keeps it ignored, and
// one whose folder cannot be written closes on a signal without waiting for
// anybody.

#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "program.h"
#include "testsupport.h"

using Vexo_Test::Program;

namespace {

// The board library's calls in the diagnostic file, in order.
QStringList boardCalls(const QString &diagnostics)
{
    QFile file(diagnostics);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Nothing reached the board library after its shut-down, which came once
// (or not at all, when no board had been brought up), right after the
// board was closed.
void verifyNothingAfterShutdown(const QString &diagnostics, bool boardWasUp)
{
    const QStringList calls = boardCalls(diagnostics);
    QVERIFY2(!calls.isEmpty(), qPrintable(diagnostics));
    QCOMPARE(calls.count(QStringLiteral("EbShutdown")), boardWasUp ? 1 : 0);
    if (!boardWasUp)
        return;
    const int shutdown = calls.indexOf(QStringLiteral("EbShutdown"));
    QCOMPARE(calls.mid(shutdown + 1), QStringList());
    QCOMPARE(calls.value(shutdown - 1), QStringLiteral("EbBoardClose 0"));
}

// The writes of the bias register (0x11) once the run has read a sample.
QStringList biasWritesDuringRun(const QString &diagnostics)
{
    const QStringList calls = boardCalls(diagnostics);
    const int firstSample = calls.indexOf(QStringLiteral("EbNewestHardwareWrite 0xd048 0x71"));
    return firstSample < 0 ? QStringList() : calls.mid(firstSample).filter(QStringLiteral("EbBoardWriteI2CDEVICE 0x48 0x11"));
}

// How the program is told to go.
enum class Ending { Quit, Close, Term, Int, Hup };

// Samples were read during the run, then the event callback was released,
// the board closed and the library shut down, last.
void verifyClosedInOrder(const QString &diagnostics)
{
    QFile file(diagnostics);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList calls = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(calls.contains(QStringLiteral("EbNewestHardwareWrite 0xd048 0x71")));
    QCOMPARE(calls.count(QStringLiteral("EbShutdown")), 1);
    const int shutdown = calls.indexOf(QStringLiteral("EbShutdown"));
    QCOMPARE(calls.mid(shutdown + 1), QStringList());
    QCOMPARE(calls.value(shutdown - 1), QStringLiteral("EbBoardClose 0"));
    QCOMPARE(calls.value(shutdown - 2), QStringLiteral("EbBoardConfigureDllEventCallback"));
}

// The state the program is in when it is told to go.
enum class State {
    ContinuousRun,
    LimitedRun,
    SensorCheckRaised,
    WarningOpen,
    WaitingDialogOpen,
    OverviewOpen,
    TutorialOpen,
    AfterVideo,
    NoHardwareDialogOpen,
    NoHardware
};

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(State)

class TestQuit : public QObject
{
    Q_OBJECT

    // Starts the program in a home of its own (knobs of the simulated board
    // in the environment) and waits for the title that ends its start.
    bool startProgram(Program &program, const QString &home, const QMap<QString, QString> &environment,
                      const QString &title = QStringLiteral("ZR2200 v2.0.3.0"))
    {
        if (!QDir().mkpath(home + QStringLiteral("/.Quorlin")) || !program.start(home, environment))
            return false;
        if (!program.waitForAnswer(QStringLiteral("title"), title)) {
            qWarning("title: %s", qPrintable(program.last));
            return false;
        }
        return true;
    }

    // A run of the CO cell, as a user starts one (the cell chosen first
    // unless it is already).
    bool startRun(Program &program, bool continuous, bool selectCell = true)
    {
        if (selectCell && program.selectFirstSensor(QStringLiteral("CO")).isEmpty())
            return false;
        if (!program.waitForAnswer(QStringLiteral("enabled pushButton_run"), QStringLiteral("1")))
            return false;
        const QString stop = continuous ? QStringLiteral("radioButton_runContinous") : QStringLiteral("radioButton_runLimit");
        return program.command(QStringLiteral("set %1 1").arg(stop)) == QLatin1String("ok")
               && (continuous || program.command(QStringLiteral("set doubleSpinBox_sampleLimit 100")) == QLatin1String("ok"))
               && program.command(QStringLiteral("click pushButton_run")) == QLatin1String("ok")
               && program.waitForAnswer(QStringLiteral("text pushButton_run"), QStringLiteral("Stop|1"));
    }

private slots:
    void quitDuringAContinuousRun()
    {
        const QString home = QDir::homePath();
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.Quorlin")));
        const QString diagnostics = home + QStringLiteral("/.Quorlin/diag_ZR2200.txt");

        Program program;
        QVERIFY(program.start(home, {{QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("32")}}));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")), qPrintable(program.last));

        // The CO cell, as a user picks it.
        QVERIFY2(!program.selectFirstSensor(QStringLiteral("CO")).isEmpty(), qPrintable(program.last));
        QVERIFY(program.waitForAnswer(QStringLiteral("enabled pushButton_run"), QStringLiteral("1")));
        QCOMPARE(program.command(QStringLiteral("enabled action_readAllRegisters")), QStringLiteral("1"));

        QCOMPARE(program.command(QStringLiteral("set radioButton_runContinous 1")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("click pushButton_run")), QStringLiteral("ok"));
        QVERIFY(program.waitForAnswer(QStringLiteral("text pushButton_run"), QStringLiteral("Stop|1"))); // text|checked
        // Everything that talks to the board or replaces the configuration
        // waits for the end of the run; the window answers meanwhile.
        for (const QString &name : {QStringLiteral("action_readAllRegisters"), QStringLiteral("action_writeAllRegisters"),
                                    QStringLiteral("action_loadConfig"), QStringLiteral("PushButton_Read_0x10"),
                                    QStringLiteral("PushButton_Write_0x11"), QStringLiteral("radioButton_2202")})
            QCOMPARE(program.command(QStringLiteral("enabled ") + name), QStringLiteral("0"));
        QCOMPARE(program.command(QStringLiteral("enabled action_quit")), QStringLiteral("1"));
        QTest::qWait(1500); // a block and a half

        QElapsedTimer quitting;
        quitting.start();
        // The sensor's configuration is not kept.
        QCOMPARE(program.command(QStringLiteral("answer Discard")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("click action_quit")), QStringLiteral("ok"));
        QVERIFY2(program.process.waitForFinished(15000), "the program did not end after Quit");
        qInfo("the program ended %lld ms after Quit", quitting.elapsed());
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);

        verifyClosedInOrder(diagnostics);
    }

    void signalClosesAsQuit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalClosesAsQuit()
    {
        QFETCH(int, signal);
        const QString home = QDir::current().absoluteFilePath(QStringLiteral("home-%1").arg(signal));
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.Quorlin")));
        const QString folder = home + QStringLiteral("/.Quorlin/");

        Program program;
        QVERIFY(program.start(home, {{QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("32")}}));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")), qPrintable(program.last));
        const QString partNumber = program.selectFirstSensor(QStringLiteral("CO"));
        QVERIFY2(!partNumber.isEmpty(), qPrintable(program.last));

        // A copy of the cell, as a user makes one: the dialog shows the
        // cell's values and OK adds it as "<part number>_2".
        QCOMPARE(program.command(QStringLiteral("click pushButton_copySensor")), QStringLiteral("ok"));
        QVERIFY2(program.waitForAnswer(QStringLiteral("modal"), QStringLiteral("Custom Sensor")), qPrintable(program.last));
        QCOMPARE(program.command(QStringLiteral("done 1")), QStringLiteral("ok"));
        const QString copy = partNumber + QStringLiteral("_2");
        QVERIFY(program.waitFor(QStringLiteral("column tableView_sensor 0"),
                                [&](const QString &a) { return a.split(QChar(0x1f)).contains(copy); }));

        QCOMPARE(program.command(QStringLiteral("set radioButton_runContinous 1")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("click pushButton_run")), QStringLiteral("ok"));
        QVERIFY(program.waitForAnswer(QStringLiteral("text pushButton_run"), QStringLiteral("Stop|1")));
        QTest::qWait(1200); // a block and some

        QVERIFY(::kill(pid_t(program.process.processId()), signal) == 0);
        QVERIFY2(program.process.waitForFinished(15000), "the program did not end after the signal");
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);

        QFile custom(folder + QStringLiteral(".Custom_Sensor_ZR2200.xml"));
        QVERIFY(custom.open(QIODevice::ReadOnly));
        QVERIFY(custom.readAll().contains(QStringLiteral("value=\"%1\"").arg(copy).toUtf8()));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral(".Settings_ZR2200.xml")));

        QFile log(folder + QStringLiteral("Quorlin.log"));
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        const QByteArray logged = log.readAll();
        QVERIFY(logged.contains(QStringLiteral("Signal %1: the program closes as on Quit").arg(signal).toUtf8()));
        // The sensor chosen is not saved, yet nobody is asked about it: no
        // person may be waited for.
        QVERIFY(!logged.contains("Automation: box \"Quit\""));

        verifyClosedInOrder(folder + QStringLiteral("diag_ZR2200.txt"));
    }

    void everyStateEndsPromptly_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<Ending>("ending");
        QTest::newRow("continuous run, window closed") << State::ContinuousRun << Ending::Close;
        QTest::newRow("limited run, SIGTERM") << State::LimitedRun << Ending::Term;
        QTest::newRow("sensor check with the bias raised, Quit") << State::SensorCheckRaised << Ending::Quit;
        QTest::newRow("sensor check with the bias raised, SIGHUP") << State::SensorCheckRaised << Ending::Hup;
        QTest::newRow("time-out warning open, SIGTERM") << State::WarningOpen << Ending::Term;
        QTest::newRow("waiting dialog open, Quit") << State::WaitingDialogOpen << Ending::Quit;
        QTest::newRow("overview open, SIGTERM") << State::OverviewOpen << Ending::Term;
        QTest::newRow("tutorial player open, Quit") << State::TutorialOpen << Ending::Quit;
        QTest::newRow("tutorial player open, SIGINT") << State::TutorialOpen << Ending::Int;
        QTest::newRow("after a video, SIGTERM") << State::AfterVideo << Ending::Term;
        QTest::newRow("no hardware, its dialog open, SIGINT") << State::NoHardwareDialogOpen << Ending::Int;
        QTest::newRow("no hardware, Quit") << State::NoHardware << Ending::Quit;
    }

    void everyStateEndsPromptly()
    {
        QFETCH(State, state);
        QFETCH(Ending, ending);
        const QString home = QDir::current().absoluteFilePath(QStringLiteral("home-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        const QString diagnostics = home + QStringLiteral("/.Quorlin/diag_ZR2200.txt");
        QMap<QString, QString> environment{{QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("32")}};
        bool boardUp = true;
        if (state == State::WarningOpen)
            environment.insert(QStringLiteral("QUORLIN_SIM_FAIL_SAMPLE_FROM"), QStringLiteral("40"));
        if (state == State::WaitingDialogOpen)
            environment.insert(QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("0.8"));
        if (state == State::NoHardwareDialogOpen || state == State::NoHardware) {
            environment.insert(QStringLiteral("QUORLIN_SIM_NO_BOARD"), QStringLiteral("1"));
            boardUp = false;
        }

        Program program;
        if (boardUp) {
            QVERIFY(startProgram(program, home, environment));
        } else {
            // The bring-up fails and its dialog waits for Retry or Cancel.
            QVERIFY(QDir().mkpath(home + QStringLiteral("/.Quorlin")));
            QVERIFY(program.start(home, environment));
            QVERIFY2(program.waitForAnswer(QStringLiteral("modal"), QStringLiteral("Error")), qPrintable(program.last));
            if (state == State::NoHardware) {
                QCOMPARE(program.command(QStringLiteral("done 0")), QStringLiteral("ok"));
                QVERIFY(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0 : No Hardware")));
            }
        }

        switch (state) {
        case State::ContinuousRun:
        case State::LimitedRun:
            QVERIFY2(startRun(program, state == State::ContinuousRun), qPrintable(program.last));
            QTest::qWait(1200);
            break;
        case State::SensorCheckRaised:
            QCOMPARE(program.command(QStringLiteral("set sensorCheckBox 1")), QStringLiteral("ok"));
            QVERIFY2(startRun(program, true), qPrintable(program.last));
            // The bias goes up after the first second; the second follows.
            QVERIFY(program.waitFor(QStringLiteral("exists nothing"),
                                    [&](const QString &) { return biasWritesDuringRun(diagnostics).size() >= 1; }));
            QTest::qWait(200);
            break;
        case State::WarningOpen:
            // The time-out warning is shown for real and waits for a person.
            QVERIFY2(!program.selectFirstSensor(QStringLiteral("CO")).isEmpty(), qPrintable(program.last));
            QCOMPARE(program.command(QStringLiteral("hold")), QStringLiteral("ok"));
            QVERIFY2(startRun(program, true, false), qPrintable(program.last));
            QVERIFY2(program.waitForAnswer(QStringLiteral("modal"), QStringLiteral("Warning")), qPrintable(program.last));
            break;
        case State::WaitingDialogOpen:
            // At 0.8 samples per second a Stop waits for the sample being read.
            QVERIFY2(startRun(program, true), qPrintable(program.last));
            QTest::qWait(300);
            QCOMPARE(program.command(QStringLiteral("click pushButton_run")), QStringLiteral("ok"));
            QVERIFY2(program.waitForAnswer(QStringLiteral("visible dialog_waitForCapture"), QStringLiteral("1"), 5000),
                     qPrintable(program.last));
            break;
        case State::OverviewOpen:
            QCOMPARE(program.command(QStringLiteral("click action_welcomeWizard")), QStringLiteral("ok"));
            QVERIFY(program.waitForAnswer(QStringLiteral("visible Dialog_FeatureTour"), QStringLiteral("1")));
            break;
        case State::TutorialOpen:
        case State::AfterVideo:
            QCOMPARE(program.command(QStringLiteral("show Dialog_TutorialPlayer")), QStringLiteral("ok"));
            QTest::qWait(1500); // the first video plays
            if (state == State::AfterVideo) {
                QCOMPARE(program.command(QStringLiteral("hide Dialog_TutorialPlayer")), QStringLiteral("ok"));
                QTest::qWait(300);
            }
            break;
        case State::NoHardwareDialogOpen:
        case State::NoHardware:
            break;
        }

        // A Quit or close by the user asks before it throws unsaved changes
        // away (picking the cell made some): they are thrown away.
        if (ending == Ending::Quit || ending == Ending::Close)
            QCOMPARE(program.command(QStringLiteral("answer Discard")), QStringLiteral("ok"));
        QElapsedTimer ending_;
        ending_.start();
        const pid_t pid = pid_t(program.process.processId());
        switch (ending) {
        case Ending::Quit:
            QCOMPARE(program.command(QStringLiteral("click action_quit")), QStringLiteral("ok"));
            break;
        case Ending::Close:
            QCOMPARE(program.command(QStringLiteral("close")), QStringLiteral("ok"));
            break;
        case Ending::Term:
            QVERIFY(::kill(pid, SIGTERM) == 0);
            break;
        case Ending::Int:
            QVERIFY(::kill(pid, SIGINT) == 0);
            break;
        case Ending::Hup:
            QVERIFY(::kill(pid, SIGHUP) == 0);
            break;
        }
        QVERIFY2(program.process.waitForFinished(10000), "the program did not end");
        qInfo("the program ended %lld ms after being told to", ending_.elapsed());
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
        verifyNothingAfterShutdown(diagnostics, boardUp);
        if (state == State::SensorCheckRaised) {
            // The bias went up and was set back before the board was closed.
            QCOMPARE(biasWritesDuringRun(diagnostics).size(), 2);
        }
    }

    // Started to ignore the hang-up signal (nohup, or a shell's trap), the
    // program keeps ignoring it: closing the terminal does not end the run.
    void ignoredHangUpStaysIgnored()
    {
        const QString home = QDir::current().absoluteFilePath(QStringLiteral("home-nohup"));
        Program program;
        program.launcher = QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("trap '' HUP; exec \"$0\"")};
        QVERIFY(startProgram(program, home, {{QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("32")}}));
        QVERIFY2(startRun(program, true), qPrintable(program.last));
        QVERIFY(::kill(pid_t(program.process.processId()), SIGHUP) == 0);
        QTest::qWait(1500);
        QCOMPARE(program.process.state(), QProcess::Running);
        QCOMPARE(program.command(QStringLiteral("text pushButton_run")), QStringLiteral("Stop|1"));
        QVERIFY(program.finish());
        QFile log(home + QStringLiteral("/.Quorlin/Quorlin.log"));
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(!log.readAll().contains("Signal 1:"));
    }

    // The program's folder cannot be written (a read-only mount: a full or
    // locked-down home at logout): closing on a signal writes nothing and
    // waits for nobody. The messages that would have needed an answer go to
    // standard error (the log cannot be written either). Needs root for the
    // mount, in a mount namespace of the program's own.
    void signalWithAnUnwritableFolderWaitsForNobody()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to mount the folder read-only");
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("unshare is not installed");
        const QString home = QDir::current().absoluteFilePath(QStringLiteral("home-readonly"));
        const QString folder = home + QStringLiteral("/.Quorlin");
        QVERIFY(QDir().mkpath(folder));
        // A settings file the program would write at close (and report).
        QFile settings(folder + QStringLiteral("/.Settings_ZR2200.xml"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config showTourOnStartup=\"0\"/>\n");
        settings.close();
        const QByteArray before = Vexo_Test::readFile(settings.fileName()).toUtf8();

        // The probe: can this machine mount at all?
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\""), folder});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("the folder cannot be mounted read-only here: %1").arg(QString::fromLocal8Bit(probe.readAllStandardError()))));

        Program program;
        program.captureErrors = true;
        program.launcher = QStringList{QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("mount --bind \"%1\" \"%1\" && mount -o remount,bind,ro \"%1\" && exec \"$0\"").arg(folder)};
        QVERIFY(startProgram(program, home, {{QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("32")}}));
        QVERIFY2(!program.selectFirstSensor(QStringLiteral("CO")).isEmpty(), qPrintable(program.last));
        // A custom sensor that cannot be saved either.
        QCOMPARE(program.command(QStringLiteral("click pushButton_copySensor")), QStringLiteral("ok"));
        QVERIFY2(program.waitForAnswer(QStringLiteral("modal"), QStringLiteral("Custom Sensor")), qPrintable(program.last));
        QCOMPARE(program.command(QStringLiteral("done 1")), QStringLiteral("ok"));
        QVERIFY(program.waitForAnswer(QStringLiteral("modal"), QString()));
        // From now on every box is shown for real, as without automation:
        // one that waited would keep the program from ending.
        QCOMPARE(program.command(QStringLiteral("hold all")), QStringLiteral("ok"));

        QElapsedTimer ending;
        ending.start();
        QVERIFY(::kill(pid_t(program.process.processId()), SIGTERM) == 0);
        QVERIFY2(program.process.waitForFinished(10000), "the program waited for somebody");
        qInfo("the program ended %lld ms after SIGTERM", ending.elapsed());
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
        const QString errors = QString::fromLocal8Bit(program.errors());
        QVERIFY2(errors.contains(QStringLiteral("Failed to save current setting")), qPrintable(errors));
        QVERIFY2(errors.contains(QStringLiteral("Failed to save custom sensor")), qPrintable(errors));
        QCOMPARE(Vexo_Test::readFile(settings.fileName()).toUtf8(), before);
    }
};

QTEST_MAIN(TestQuit)
#include "tst_quit.moc"
