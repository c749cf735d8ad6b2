// The run store of the real program as several programs share it and as the
// disk allows it, on the simulated board:
// - two programs on one home, both measuring, one of them with a size limit
//   that makes it delete old runs: the other's live run is never deleted,
//   each run keeps its own id and its own end, and neither is told that
//   recording stopped;
// - a store in a folder that cannot be written (a read-only bind mount for
//   the super-user, the folder's permissions otherwise): its runs can be
//   viewed, new runs are not recorded, the user is told once, and the store
//   stays as it was byte for byte.

#include <QtTest>

#include <unistd.h>

#include "../persistence/runstorefixture.h"
#include "program.h"

using Vexo_Test::Program;

namespace {

const QString Title = QStringLiteral("ZR2200 v2.0.3.0");

QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The started program with a sensor chosen, ready to measure.
bool ready(Program &program, const QString &home, const QStringList &wrapper = {})
{
    const QMap<QString, QString> board{{QStringLiteral("QUORLIN_SIM_SENSOR"), QStringLiteral("gas")},
                                       {QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("320")}};
    if (!program.start(home, board, wrapper) || !program.waitForAnswer(QStringLiteral("title"), Title))
        return false;
    if (program.selectFirstSensor(QStringLiteral("CO")).isEmpty())
        return false;
    return program.waitForAnswer(QStringLiteral("enabled tab_measurement"), QStringLiteral("1"));
}

// Starts a run (seconds 0: continuous).
bool startRun(Program &program, int seconds)
{
    if (seconds > 0) {
        if (program.command(QStringLiteral("set radioButton_runLimit 1")) != QLatin1String("ok")
            || program.command(QStringLiteral("set doubleSpinBox_sampleLimit %1").arg(seconds)) != QLatin1String("ok"))
            return false;
    } else if (program.command(QStringLiteral("set radioButton_runContinous 1")) != QLatin1String("ok")) {
        return false;
    }
    return program.command(QStringLiteral("click pushButton_run")) == QLatin1String("ok");
}

bool runEnded(Program &program)
{
    return program.waitForAnswer(QStringLiteral("text pushButton_run"), QStringLiteral("Run|0"));
}

QStringList recordingStopped(Program &program)
{
    return program.messages().filter(QStringLiteral("Recording stopped"));
}

} // namespace

class TestSharedStore : public QObject
{
    Q_OBJECT

private slots:
    void twoProgramsOnOneStore()
    {
        const QString home = QDir::homePath() + QStringLiteral("/two");
        const QString store = home + QStringLiteral("/.Quorlin/runs.sqlite");
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.Quorlin")));
        // The second program has a limit of 1 MB (the first the default),
        // and a finished run of 2 MB sorts after the live runs (its start is
        // in the future): the limit is reached as the second program's run
        // starts, and the oldest run is then the first program's live one.
        const auto writeSettings = [&home](const QByteArray &limit) {
            QFile settings(home + QStringLiteral("/.Quorlin/.Settings_ZR2200.xml"));
            return settings.open(QIODevice::WriteOnly)
                   && settings.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config showTourOnStartup=\"0\" "
                                     + limit + "/>\n")
                          > 0;
        };
        QVERIFY(writeSettings(QByteArray()));
        {
            Vexo_RunStore made(store);
            QList<Vexo_RunRecord> none;
            QVERIFY(made.runs(none));
        }
        {
            RunStoreFixture::Connection plain(store);
            QVERIFY(plain.exec(QStringLiteral("INSERT INTO run (started_utc, ended_utc, ended_how, part_number,"
                                              " sampling_frequency, samples, bytes)"
                                              " VALUES ('2099-01-01T00:00:00.000Z', '2099-01-01T09:06:08.000Z',"
                                              " 'completed', 'LATER', 32, 1048576, 2097152)")));
            QVERIFY(plain.exec(QStringLiteral("INSERT INTO block SELECT id, 0, zeroblob(2097152) FROM run")));
        }

        Program first;
        QVERIFY2(ready(first, home), qPrintable(first.last));
        first.messages();
        QVERIFY(startRun(first, 0));
        RunStoreFixture::Connection plain(store);
        QVERIFY(QTest::qWaitFor(
            [&]() { return plain.value(QStringLiteral("SELECT samples FROM run WHERE ended_how IS NULL")).toInt() >= 64; },
            30000));

        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM run")).toInt(), 2);
        QVERIFY(writeSettings("runStoreLimitMB=\"1\""));
        Program second;
        second.socketPath = home + QStringLiteral("/second.sock");
        QVERIFY2(ready(second, home), qPrintable(second.last));
        second.messages();
        QVERIFY(startRun(second, 1));
        QVERIFY(runEnded(second));
        // The first goes on recording.
        const int before = plain.value(QStringLiteral("SELECT samples FROM run WHERE ended_how IS NULL")).toInt();
        QVERIFY(QTest::qWaitFor(
            [&]() { return plain.value(QStringLiteral("SELECT samples FROM run WHERE ended_how IS NULL")).toInt() > before; },
            30000));
        QCOMPARE(first.command(QStringLiteral("click pushButton_run")), QStringLiteral("ok"));
        QVERIFY(runEnded(first));
        QCOMPARE(recordingStopped(first), QStringList());
        QCOMPARE(recordingStopped(second), QStringList());
        for (Program *program : {&first, &second}) {
            // The sensor chosen is a change of the configuration not saved.
            QCOMPARE(program->command(QStringLiteral("answer Discard")), QStringLiteral("ok"));
            QVERIFY(program->finish());
        }

        // The later run went for the limit; each of the two has its own id,
        // its own end and its samples.
        QSqlQuery query(plain.db());
        QVERIFY(query.exec(QStringLiteral("SELECT id, ended_how, samples, recorder_pid IS NULL FROM run ORDER BY started_utc")));
        QStringList rows;
        QList<qint64> ids;
        while (query.next()) {
            ids << query.value(0).toLongLong();
            rows << QStringLiteral("%1 %2 %3").arg(query.value(1).toString(), query.value(2).toString(),
                                                   query.value(3).toString());
        }
        QCOMPARE(rows.size(), 2);
        QVERIFY(ids.at(0) != ids.at(1));
        QVERIFY2(rows.at(0).startsWith(QLatin1String("stopped ")) && rows.at(0).endsWith(QLatin1String(" 1")),
                 qPrintable(rows.at(0)));
        QVERIFY(rows.at(0).section(QLatin1Char(' '), 1, 1).toInt() > before);
        QCOMPARE(rows.at(1), QStringLiteral("completed 32 1"));
        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM block WHERE run_id = ?"), {ids.at(1)}).toInt(), 1);
        QCOMPARE(plain.value(QStringLiteral("SELECT sum(length(codes)) / 2 FROM block WHERE run_id = ?"), {ids.at(0)}).toInt(),
                 rows.at(0).section(QLatin1Char(' '), 1, 1).toInt());
    }

    void storeThatCannotBeWrittenIsViewed()
    {
        const QString home = QDir::homePath() + QStringLiteral("/readonly");
        const QString folder = home + QStringLiteral("/.Quorlin");
        const QString store = folder + QStringLiteral("/runs.sqlite");
        QVERIFY(QDir().mkpath(folder));
        {
            Vexo_RunStore made(store);
            for (int i = 0; i < 2; ++i) {
                made.beginRun(RunStoreFixture::record(QStringLiteral("KEPT-%1").arg(i),
                                                      QDateTime::currentDateTimeUtc().addSecs(-600 + 60 * i)));
                RunStoreFixture::appendBlocks(made, 2);
                made.endRun(Vexo_RunStore::End::Completed);
            }
        }
        const QByteArray before = bytes(store);
        QVERIFY(!before.isEmpty());
        QStringList wrapper;
        if (geteuid() == 0) {
            // The folder read-only for the program alone, in a mount
            // namespace of its own.
            wrapper = QStringList{QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                  QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                                  QStringLiteral("mount --bind -o ro \"$0\" \"$0\" && exec \"$@\""), folder};
        } else {
            QVERIFY(QFile::setPermissions(store, QFileDevice::ReadOwner));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        Program program;
        QVERIFY2(ready(program, home, wrapper), qPrintable(program.last));
        QStringList told;
        QVERIFY(QTest::qWaitFor(
            [&]() {
                told += program.messages().filter(QStringLiteral("Run store"));
                return !told.isEmpty();
            },
            10000));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("Warning|Run store|The run store %1 cannot be written: ").arg(store)),
                 qPrintable(told.first()));

        QCOMPARE(program.command(QStringLiteral("click action_runs")), QStringLiteral("ok"));
        QVERIFY(program.waitForAnswer(QStringLiteral("visible Dialog_Runs"), QStringLiteral("1")));
        QCOMPARE(program.command(QStringLiteral("column tableWidget_runs 2")),
                 QStringLiteral("CO KEPT-1\x1f" "CO KEPT-0"));
        QVERIFY(program.command(QStringLiteral("text label_storeSize")).endsWith(QLatin1String("(read-only)")));
        QCOMPARE(program.command(QStringLiteral("row tableWidget_runs 1")), QStringLiteral("ok"));
        QVERIFY(program.waitForAnswer(QStringLiteral("enabled pushButton_openRun"), QStringLiteral("1")));
        QCOMPARE(program.command(QStringLiteral("enabled pushButton_deleteRun")), QStringLiteral("0"));
        QVERIFY(program.waitForAnswer(QStringLiteral("cell tableWidget_runStatistics 0 0"),
                                      program.command(QStringLiteral("cell tableWidget_runStatistics 0 0"))));
        QVERIFY(!program.command(QStringLiteral("cell tableWidget_runStatistics 0 0")).isEmpty());

        // A run goes on without being recorded, and without another word.
        QVERIFY(startRun(program, 1));
        QVERIFY(runEnded(program));
        QCOMPARE(program.messages().filter(QStringLiteral("Run")), QStringList());
        QCOMPARE(program.command(QStringLiteral("column tableWidget_runs 2")),
                 QStringLiteral("CO KEPT-1\x1f" "CO KEPT-0"));
        QCOMPARE(program.command(QStringLiteral("answer Discard")), QStringLiteral("ok"));
        QVERIFY(program.finish());
        if (geteuid() != 0) {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
            QVERIFY(QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        QVERIFY(bytes(store) == before);
        QVERIFY(!QFileInfo::exists(store + QStringLiteral("-wal")));
    }
};

QTEST_MAIN(TestSharedStore)
#include "tst_sharedstore.moc"
