// A logout (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP) in the
// middle of a continuous measurement, on the real executable: the program
// closes as on Quit. The run is stopped, a custom sensor made in this session
// is in the file, the settings are written, the board is closed and the
// library shut down last, and the process ends normally.

#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include "program.h"

using Vexo_Test::Program;

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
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
        QVERIFY(log.readAll().contains(QStringLiteral("Signal %1: the program closes as on Quit").arg(signal).toUtf8()));

        // Samples were read, then the event callback was released, the board
        // closed and the library shut down, last.
        QFile diagnostics(folder + QStringLiteral("diag_ZR2200.txt"));
        QVERIFY(diagnostics.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList calls = QString::fromUtf8(diagnostics.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(calls.contains(QStringLiteral("EbNewestHardwareWrite 0xd048 0x71")));
        QCOMPARE(calls.count(QStringLiteral("EbShutdown")), 1);
        const int shutdown = calls.indexOf(QStringLiteral("EbShutdown"));
        QCOMPARE(calls.mid(shutdown + 1), QStringList());
        QCOMPARE(calls.value(shutdown - 1), QStringLiteral("EbBoardClose 0"));
        QCOMPARE(calls.value(shutdown - 2), QStringLiteral("EbBoardConfigureDllEventCallback"));
    }
};

QTEST_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
