// The real program killed (SIGKILL) in the middle of a continuous run on the
// simulated board: at the next start File > Runs... lists the run as
// interrupted, with every sample up to the last block converted before the
// kill, and the reopened run shows the figures that were on the screen
// before the kill (the run was shorter than the 10 s window, so they covered
// the same samples).
//
// A block comes every 4 s. The program is killed once the figures of a block
// have been read and no other block can have come since: either the window
// answered only after a block (it waits for blocks without handling events)
// or it answered at once and the figures stayed as they were for a while.
// Half a second more lets the block be written; the next is seconds away.

#include <QtTest>

#include "program.h"

using Vexo_Test::Program;

namespace {

// The three cells of a figures table, read at one moment.
QStringList figures(Program &program, const QString &table)
{
    return program.command(QStringLiteral("column %1 0").arg(table)).split(QChar(0x1f));
}

} // namespace

class TestKilledRun : public QObject
{
    Q_OBJECT

private slots:
    void killedRunIsKeptUpToItsLastBlock()
    {
        const QString home = QDir::homePath();
        const QMap<QString, QString> board{{QStringLiteral("QUORLIN_SIM_SENSOR"), QStringLiteral("gas")},
                                           {QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("8")}};
        const QString title = QStringLiteral("ZR2200 v2.0.3.0");

        Program program;
        QVERIFY(program.start(home, board));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), title), qPrintable(program.last));
        QVERIFY2(!program.selectFirstSensor(QStringLiteral("CO")).isEmpty(), qPrintable(program.last));
        QVERIFY(program.waitForAnswer(QStringLiteral("enabled tab_measurement"), QStringLiteral("1")));
        program.messages(); // the jumper information

        QCOMPARE(program.command(QStringLiteral("set radioButton_runContinous 1")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("click pushButton_run")), QStringLiteral("ok"));
        QVERIFY(program.waitForAnswer(QStringLiteral("text pushButton_run"), QStringLiteral("Stop|1")));

        // The figures of the second block or a later one.
        const QString table = QStringLiteral("tableWidget_measuredSystemPerformance");
        QStringList shown = figures(program, table);
        QCOMPARE(shown.size(), 3);
        int blocks = 0;
        QElapsedTimer run, quiet;
        run.start();
        quiet.start();
        while (run.elapsed() < 60000) {
            QElapsedTimer answer;
            answer.start();
            const QStringList now = figures(program, table);
            const bool afterABlock = answer.elapsed() > 300;
            if (now != shown) {
                shown = now;
                quiet.restart();
                if (!now.contains(QStringLiteral("N/A")))
                    ++blocks;
            }
            if (blocks >= 2 && (afterABlock || quiet.elapsed() > 300))
                break;
            QTest::qWait(20);
        }
        QVERIFY2(blocks >= 2, qPrintable(shown.join(QLatin1Char('|'))));
        QTest::qWait(500);
        program.process.kill();
        QVERIFY(program.process.waitForFinished(10000));
        QCOMPARE(program.process.exitStatus(), QProcess::CrashExit);

        Program second;
        QVERIFY(second.start(home, board));
        QVERIFY2(second.waitForAnswer(QStringLiteral("title"), title), qPrintable(second.last));
        QCOMPARE(second.messages(), QStringList());
        QCOMPARE(second.command(QStringLiteral("click action_runs")), QStringLiteral("ok"));
        QVERIFY(second.waitForAnswer(QStringLiteral("visible Dialog_Runs"), QStringLiteral("1")));
        QCOMPARE(second.command(QStringLiteral("cell tableWidget_runs 0 4")), QStringLiteral("interrupted"));
        // Every sample up to the last block: none lost.
        const int samples = second.command(QStringLiteral("cell tableWidget_runs 0 3")).toInt();
        QVERIFY2(samples >= 64 && samples % 32 == 0, qPrintable(QString::number(samples)));
        QCOMPARE(second.command(QStringLiteral("cell tableWidget_runs 0 2")).section(QLatin1Char(' '), 0, 0),
                 QStringLiteral("CO"));
        QCOMPARE(second.command(QStringLiteral("cell tableWidget_runs 1 0")), QString());

        QCOMPARE(second.command(QStringLiteral("row tableWidget_runs 0")), QStringLiteral("ok"));
        QCOMPARE(second.command(QStringLiteral("click pushButton_openRun")), QStringLiteral("ok"));
        QVERIFY(second.waitForAnswer(QStringLiteral("text comboBox_runDisplay"), QStringLiteral("Output Voltage (mV)")));
        QCOMPARE(figures(second, QStringLiteral("tableWidget_runStatistics")), shown);
        QCOMPARE(second.messages(), QStringList());
        QVERIFY(second.finish());
    }
};

QTEST_MAIN(TestKilledRun)
#include "tst_killedrun.moc"
