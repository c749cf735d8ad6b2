// Quitting in the middle of a continuous measurement, on the real executable
// and the simulated board at its own pace: the board actions are locked while
// the run goes on, the process ends promptly, and the board library hears
// nothing after its shut-down (its diagnostic file lists every call it
// received, in order). A logout (SIGTERM), Ctrl+C (SIGINT) or a closed
// terminal (SIGHUP) closes the program the same way, and a custom sensor made
// in the session and the settings are in their files.

#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include "program.h"

using Vexo_Test::Program;

namespace {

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

} // namespace

class TestQuit : public QObject
{
    Q_OBJECT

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
};

QTEST_MAIN(TestQuit)
#include "tst_quit.moc"
