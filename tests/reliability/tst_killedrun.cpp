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

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "../persistence/runstorefixture.h"
#include "program.h"

using Vexo_Test::Program;

namespace {

// The answer of the sqlite3 command (as the user's own tools read the
// store), its lines joined by "\n"; empty on failure.
QString sqlite3(const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path, sql});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Waits until no recorder's lock in the store's lock folder is held: the
// killed program is gone for the system too.
bool locksReleased(const QString &storePath)
{
    const QString folder = storePath + QStringLiteral("-recorders");
    return QTest::qWaitFor(
        [&]() {
            for (const QString &name : QDir(folder).entryList(QDir::Files)) {
                const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), O_RDONLY);
                if (fd < 0)
                    continue;
                const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
                ::close(fd);
                if (held)
                    return false;
            }
            return true;
        },
        10000);
}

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

    // Runs left open by a program that was killed are marked interrupted as
    // the next program starts, before anything else touches the store, and
    // the status bar says so. The killed program's PID tells nothing: it
    // may be another process's by now, or one of another PID namespace.
    void killedRunIsMarkedInterruptedAsTheProgramStarts_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("killed") << "killed";
        QTest::newRow("killed, its PID now another process's") << "pid";
        QTest::newRow("killed in a PID namespace") << "namespace";
    }

    void killedRunIsMarkedInterruptedAsTheProgramStarts()
    {
        QFETCH(QString, how);
        QStringList wrapper;
        if (how == QLatin1String("namespace")) {
            if (geteuid() != 0)
                QSKIP("a PID namespace needs the super-user");
            wrapper = QStringList{QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
                                  QStringLiteral("--kill-child")};
        }
        const QString home = QDir::homePath() + QLatin1Char('/') + how;
        QVERIFY(QDir().mkpath(home));
        const QString store = home + QStringLiteral("/.Quorlin/runs.sqlite");
        const QMap<QString, QString> board{{QStringLiteral("QUORLIN_SIM_SENSOR"), QStringLiteral("gas")},
                                           {QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("320")}};
        const QString title = QStringLiteral("ZR2200 v2.0.3.0");

        Program program;
        QVERIFY(program.start(home, board, wrapper));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), title), qPrintable(program.last));
        QVERIFY2(!program.selectFirstSensor(QStringLiteral("CO")).isEmpty(), qPrintable(program.last));
        QVERIFY(program.waitForAnswer(QStringLiteral("enabled tab_measurement"), QStringLiteral("1")));
        QCOMPARE(program.command(QStringLiteral("set radioButton_runContinous 1")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("click pushButton_run")), QStringLiteral("ok"));
        QVERIFY(QTest::qWaitFor(
            [&]() { return sqlite3(store, QStringLiteral("SELECT samples >= 64 FROM run WHERE ended_how IS NULL")) == QLatin1String("1"); },
            30000));
        const QString pid = sqlite3(store, QStringLiteral("SELECT recorder_pid FROM run"));
        if (how == QLatin1String("namespace"))
            QCOMPARE(pid, QStringLiteral("1"));
        program.process.kill();
        QVERIFY(program.process.waitForFinished(10000));
        QVERIFY(locksReleased(store));
        if (how == QLatin1String("pid")) {
            // This test's own process now has the recorder's PID.
            RunStoreFixture::Connection plain(store);
            QVERIFY(plain.exec(QStringLiteral("UPDATE run SET recorder_pid = ?"), {QCoreApplication::applicationPid()}));
        }
        const QStringList left = sqlite3(store, QStringLiteral("SELECT ended_how IS NULL, started_utc, samples FROM run"))
                                     .split(QLatin1Char('|'));
        QCOMPARE(left.size(), 3);
        QCOMPARE(left.at(0), QStringLiteral("1"));
        const QString start =
            QDateTime::fromString(left.at(1), Qt::ISODateWithMs).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

        Program second;
        QVERIFY(second.start(home, board));
        const QString said =
            QStringLiteral("Run of %1 was interrupted; its %2 samples are kept (File \u25B8 Runs\u2026)").arg(start, left.at(2));
        QVERIFY2(second.waitForAnswer(QStringLiteral("text statusbar"), said), qPrintable(second.last));
        // Right away, as the user's own tools see it.
        QCOMPARE(sqlite3(store, QStringLiteral("SELECT ended_how, samples, ended_utc = last_block_utc, recorder IS NULL FROM run")),
                 QStringLiteral("interrupted|%1|1|1").arg(left.at(2)));
        QCOMPARE(second.messages(), QStringList());
        QVERIFY(second.finish());
    }
};

QTEST_MAIN(TestKilledRun)
#include "tst_killedrun.moc"
