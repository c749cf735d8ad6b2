// Quitting in the middle of a continuous measurement, on the real executable
// and the simulated board at its own pace: the board actions are locked while
// the run goes on, the process ends promptly, and the board library hears
// nothing after its shut-down (its diagnostic file lists every call it
// received, in order).

#include <QtTest>

#include "program.h"

using Vexo_Test::Program;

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
        QCOMPARE(program.command(QStringLiteral("click action_quit")), QStringLiteral("ok"));
        QVERIFY2(program.process.waitForFinished(15000), "the program did not end after Quit");
        qInfo("the program ended %lld ms after Quit", quitting.elapsed());
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);

        QFile file(diagnostics);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList calls = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Samples were read during the run, then the event callback was
        // released, the board closed and the library shut down, last.
        QVERIFY(calls.contains(QStringLiteral("EbNewestHardwareWrite 0xd048 0x71")));
        QCOMPARE(calls.count(QStringLiteral("EbShutdown")), 1);
        const int shutdown = calls.indexOf(QStringLiteral("EbShutdown"));
        QCOMPARE(calls.mid(shutdown + 1), QStringList());
        QCOMPARE(calls.value(shutdown - 1), QStringLiteral("EbBoardClose 0"));
        QCOMPARE(calls.value(shutdown - 2), QStringLiteral("EbBoardConfigureDllEventCallback"));
    }
};

QTEST_MAIN(TestQuit)
#include "tst_quit.moc"
