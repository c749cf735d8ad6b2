// The run store on its own: a run and its blocks as written and read back
// (also through a plain SQLite connection, as the user's tools see them),
// the packing of the codes, newest runs first, runs left open by a program
// that is gone, deletion, and the size limit that drops the oldest runs but
// never the one being recorded.

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "runstorefixture.h"

using namespace RunStoreFixture;

namespace {

const QDateTime t0 = QDateTime(QDate(2024, 3, 1), QTime(8, 30, 0, 250), Qt::UTC);

QString storePath(const char *name)
{
    return QDir::current().absoluteFilePath(QStringLiteral("%1.sqlite").arg(QLatin1String(name)));
}

// The codes of the words, as the conversion reads them.
QVector<int> codes(const QVector<int> &words)
{
    QVector<int> c;
    for (int w : words)
        c.append(ZR2200Calc::rawToCode(w));
    return c;
}

// The part numbers of the runs, in their order.
QStringList partNumbers(const QList<Vexo_RunRecord> &runs)
{
    QStringList parts;
    for (const Vexo_RunRecord &r : runs)
        parts << r.partNumber;
    return parts;
}

qint64 deadProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

} // namespace

class TestRunStore : public QObject
{
    Q_OBJECT

private slots:
    void packing_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<int>("code");
        QTest::newRow("zero") << 0x0000 << QByteArray("\x00\x00", 2) << 0;
        QTest::newRow("highest") << 0x7FFF << QByteArray("\xff\x7f", 2) << 32767;
        QTest::newRow("lowest") << 0x8000 << QByteArray("\x00\x80", 2) << -32768;
        QTest::newRow("minus one") << 0xFFFF << QByteArray("\xff\xff", 2) << -1;
        QTest::newRow("bits above the converter's") << 0x1FFFF << QByteArray("\xff\xff", 2) << -1;
        QTest::newRow("little-endian") << 0x1234 << QByteArray("\x34\x12", 2) << 0x1234;
    }

    void packing()
    {
        QFETCH(int, word);
        QFETCH(QByteArray, packed);
        QFETCH(int, code);
        QCOMPARE(Vexo_RunStore::packCodes(&word, 1), packed);
        QVector<int> unpacked;
        Vexo_RunStore::unpackCodes(packed, unpacked);
        QCOMPARE(unpacked.size(), 1);
        QCOMPARE(ZR2200Calc::rawToCode(unpacked.first()), code);
    }

    void recordsAndReadsBackARun()
    {
        const QString path = storePath("roundtrip");
        const Vexo_RunRecord written = record(QStringLiteral("BGW-C500"), t0);
        {
            Vexo_RunStore store(path);
            QSignalSpy failures(&store, &Vexo_RunStore::recordingFailed);
            store.beginRun(written);
            QVERIFY(store.isRecording());
            appendBlocks(store, 3);
            // A short last block, as a run stopped in the middle of one.
            const QVector<int> tail = words(96, 5);
            store.appendBlock(96, tail.constData(), tail.size());
            store.endRun(Vexo_RunStore::End::Stopped);
            QVERIFY(!store.isRecording());
            store.flush();
            QCOMPARE(failures.count(), 0);
            QCOMPARE(store.failure(), QString());
        }

        Vexo_RunStore store(path);
        QList<Vexo_RunRecord> runs;
        QString error;
        QVERIFY2(store.runs(runs, &error), qPrintable(error));
        QCOMPARE(runs.size(), 1);
        const Vexo_RunRecord &r = runs.first();
        QCOMPARE(r.started, t0);
        QVERIFY(r.ended.isValid() && r.ended >= r.lastBlock && r.lastBlock.isValid());
        QCOMPARE(r.how, QStringLiteral("stopped"));
        QCOMPARE(r.device, written.device);
        QCOMPARE(r.board, written.board);
        QCOMPARE(r.dut, written.dut);
        QCOMPARE(r.sensorType, written.sensorType);
        QCOMPARE(r.partNumber, written.partNumber);
        QCOMPARE(r.externalSettings, written.externalSettings);
        QCOMPARE(r.registers, written.registers);
        QCOMPARE(r.displayModes, written.displayModes);
        QCOMPARE(r.displayMode, written.displayMode);
        const ZR2200Calc::Conversion &a = r.conversion, &b = written.conversion;
        QCOMPARE(QVector<double>({a.va, a.vs, a.vz, a.g, a.s, a.o, a.k, a.fs}),
                 QVector<double>({b.va, b.vs, b.vz, b.g, b.s, b.o, b.k, b.fs}));
        QCOMPARE(QVector<int>({a.mode, a.oxygen, a.filter}), QVector<int>({b.mode, b.oxygen, b.filter}));
        QCOMPARE(r.samples, qint64(101));
        QCOMPARE(r.bytes, qint64(202));
        QCOMPARE(r.simulatedBoard, true);

        Vexo_RunRecord loaded;
        QVector<int> raw;
        QVERIFY2(store.load(r.id, loaded, raw, &error), qPrintable(error));
        QCOMPARE(loaded.partNumber, written.partNumber);
        QCOMPARE(codes(raw), codes(words(0, 101)));

        // What the user's own tools see.
        Connection plain(path);
        QCOMPARE(plain.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM block WHERE run_id = ?"), {r.id}).toInt(), 4);
        QCOMPARE(plain.value(QStringLiteral("SELECT sum(length(codes)) FROM block")).toInt(), 202);
        QCOMPARE(plain.value(QStringLiteral("SELECT started_utc FROM run")).toString(),
                 QStringLiteral("2024-03-01T08:30:00.250Z"));
        QCOMPARE(plain.value(QStringLiteral("SELECT registers FROM run")).toString(),
                 QStringLiteral("{\"0x01\":\"0x00\",\"0x10\":\"0x0d\",\"0x11\":\"0xa3\",\"0x12\":\"0x03\"}"));
        QCOMPARE(plain.value(QStringLiteral("SELECT codes FROM block WHERE first_sample = 96")).toByteArray(),
                 Vexo_RunStore::packCodes(words(96, 5).constData(), 5));
    }

    // A store of the first version, as an older program left it, gets the
    // columns added since when it is opened; its runs read with them empty.
    void olderStoreGetsTheNewColumns()
    {
        const QString path = storePath("first-version");
        {
            Connection old(path);
            for (const char *statement :
                 {"CREATE TABLE run (id INTEGER PRIMARY KEY, started_utc TEXT NOT NULL, ended_utc TEXT,"
                  " last_block_utc TEXT, ended_how TEXT, recorder_pid INTEGER, device TEXT, board TEXT, dut TEXT,"
                  " sensor_type TEXT, part_number TEXT, sampling_frequency REAL NOT NULL, external_settings TEXT,"
                  " registers TEXT, display_modes TEXT, display_mode INTEGER, reference_v REAL, zero_reference_v REAL,"
                  " zero_level_v REAL, gain_ohm REAL, sensitivity REAL, offset REAL, current_factor REAL,"
                  " op_mode INTEGER, oxygen INTEGER, digital_filter INTEGER, samples INTEGER NOT NULL DEFAULT 0,"
                  " bytes INTEGER NOT NULL DEFAULT 0)",
                  "CREATE TABLE block (run_id INTEGER NOT NULL REFERENCES run(id) ON DELETE CASCADE,"
                  " first_sample INTEGER NOT NULL, codes BLOB NOT NULL, PRIMARY KEY (run_id, first_sample)) WITHOUT ROWID",
                  "INSERT INTO run (started_utc, ended_utc, ended_how, device, sensor_type, part_number,"
                  " sampling_frequency, samples, bytes) VALUES ('2024-03-01T08:30:00.250Z',"
                  " '2024-03-01T08:30:01.250Z', 'completed', 'ZR2200', 'CO', 'OLD-1', 32, 0, 0)",
                  "PRAGMA user_version = 1"})
                QVERIFY2(old.exec(QLatin1String(statement)), statement);
        }
        {
            Vexo_RunStore store(path);
            store.beginRun(record(QStringLiteral("NEW-1"), t0.addDays(1)));
            appendBlocks(store, 1);
            store.endRun(Vexo_RunStore::End::Completed);
            QList<Vexo_RunRecord> runs;
            QString error;
            QVERIFY2(store.runs(runs, &error), qPrintable(error));
            QCOMPARE(partNumbers(runs), QStringList({"NEW-1", "OLD-1"}));
            QCOMPARE(runs.at(0).simulatedBoard, true);
            QCOMPARE(runs.at(1).simulatedBoard, false);
            QCOMPARE(runs.at(1).how, QStringLiteral("completed"));
        }
        Connection plain(path);
        QCOMPARE(plain.value(QStringLiteral("PRAGMA user_version")).toInt(), 2);
        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM run WHERE simulated_board IS NULL")).toInt(), 1);
        QCOMPARE(plain.value(QStringLiteral("SELECT simulated_board FROM run WHERE part_number = 'NEW-1'")).toInt(), 1);
    }

    void newestFirstAndNothingKeptOfAnEmptyRun()
    {
        const QString path = storePath("order");
        Vexo_RunStore store(path);
        for (int hour : {0, 2, 1}) {
            store.beginRun(record(QStringLiteral("P%1").arg(hour), t0.addSecs(3600 * hour)));
            appendBlocks(store, 1);
            store.endRun(Vexo_RunStore::End::Completed);
        }
        store.beginRun(record(QStringLiteral("EMPTY"), t0.addSecs(3 * 3600)));
        store.endRun(Vexo_RunStore::End::Stopped);

        QList<Vexo_RunRecord> runs;
        QVERIFY(store.runs(runs));
        QCOMPARE(partNumbers(runs), QStringList({"P2", "P1", "P0"}));
    }

    // A run still open in the database belongs to a program that records
    // it, or to one that was killed: only the latter's become interrupted.
    void runsOfAProgramThatIsGoneAreMarkedInterrupted()
    {
        const QString path = storePath("interrupted");
        {
            Vexo_RunStore store(path);
            QList<Vexo_RunRecord> runs;
            QVERIFY(store.runs(runs)); // creates the database
        }
        const qint64 dead = deadProcessId();
        QVERIFY(dead > 0);
        {
            Connection plain(path);
            const QString insert = QStringLiteral(
                "INSERT INTO run (started_utc, last_block_utc, recorder_pid, part_number, sampling_frequency, samples, bytes)"
                " VALUES (?, ?, ?, ?, 32, ?, ?)");
            QVERIFY(plain.exec(insert, {"2024-03-01T08:00:00.000Z", "2024-03-01T09:15:30.500Z", dead, "KILLED", 64, 128}));
            QVERIFY(plain.exec(insert, {"2024-03-01T10:00:00.000Z", QVariant(), dead, "KILLED-EMPTY", 0, 0}));
            QVERIFY(plain.exec(insert, {"2024-03-01T11:00:00.000Z", "2024-03-01T11:00:01.000Z",
                                        QCoreApplication::applicationPid(), "ALIVE", 32, 64}));
        }

        Vexo_RunStore store(path);
        QList<Vexo_RunRecord> runs;
        QVERIFY(store.runs(runs));
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(0).partNumber, QStringLiteral("ALIVE"));
        QCOMPARE(runs.at(0).how, QString());
        QCOMPARE(runs.at(1).partNumber, QStringLiteral("KILLED"));
        QCOMPARE(runs.at(1).how, QStringLiteral("interrupted"));
        QCOMPARE(runs.at(1).ended, QDateTime(QDate(2024, 3, 1), QTime(9, 15, 30, 500), Qt::UTC));
        QCOMPARE(runs.at(1).durationSeconds(), 4530.5);
    }

    void deletionKeepsTheRunBeingRecorded()
    {
        const QString path = storePath("remove");
        Vexo_RunStore store(path);
        for (int i = 0; i < 3; ++i) {
            store.beginRun(record(QStringLiteral("OLD%1").arg(i), t0.addSecs(i)));
            appendBlocks(store, 2);
            store.endRun(Vexo_RunStore::End::Completed);
        }
        store.beginRun(record(QStringLiteral("NOW"), t0.addSecs(10)));
        appendBlocks(store, 2);
        QList<Vexo_RunRecord> runs;
        QVERIFY(store.runs(runs));
        QCOMPARE(runs.size(), 4);
        const qint64 recording = store.recordingId();
        QCOMPARE(runs.at(0).id, recording);

        QCOMPARE(store.remove({runs.at(0).id, runs.at(2).id}), 1);
        appendBlocks(store, 1, 2); // recording goes on
        store.endRun(Vexo_RunStore::End::Stopped);
        QVERIFY(store.runs(runs));
        QCOMPARE(partNumbers(runs), QStringList({"NOW", "OLD2", "OLD0"}));
        QCOMPARE(runs.at(0).samples, qint64(96));
        Connection plain(path);
        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM block")).toInt(), 3 + 2 + 2);
    }

    void sizeLimitDropsTheOldestRunsButNeverTheOneBeingRecorded()
    {
        const QString path = storePath("limit");
        Vexo_RunStore store(path);
        for (int i = 0; i < 4; ++i) {
            store.beginRun(record(QStringLiteral("R%1").arg(i), t0.addSecs(60 * i)));
            appendBlocks(store, 600);
            store.endRun(Vexo_RunStore::End::Completed);
        }
        const qint64 full = store.size();
        QVERIFY(full > 4 * 600 * 64);

        // Just under the size of the four: the oldest goes, and only it.
        store.setSizeLimit(full - 1);
        QList<Vexo_RunRecord> runs;
        QVERIFY(store.runs(runs));
        QCOMPARE(partNumbers(runs), QStringList({"R3", "R2", "R1"}));
        QVERIFY(store.size() < full);

        // A limit the run being recorded alone exceeds: everything older
        // goes, the recording goes on and keeps all its samples.
        store.beginRun(record(QStringLiteral("NOW"), t0.addSecs(3600)));
        appendBlocks(store, 300);
        store.setSizeLimit(1);
        appendBlocks(store, 300, 300);
        store.endRun(Vexo_RunStore::End::Completed);
        QVERIFY(store.runs(runs));
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().partNumber, QStringLiteral("NOW"));
        QCOMPARE(runs.first().samples, qint64(600 * 32));
        Vexo_RunRecord loaded;
        QVector<int> raw;
        QVERIFY(store.load(runs.first().id, loaded, raw));
        QCOMPARE(raw.size(), 600 * 32);
        // The space of the dropped runs went back to the file system.
        QVERIFY(store.size() < full / 2);
        {
            Connection plain(path);
            QVERIFY(plain.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        }
        QVERIFY2(QFileInfo(path).size() < full / 2, qPrintable(QString::number(QFileInfo(path).size())));

        // The next run to start makes room: the one that was recorded goes.
        store.beginRun(record(QStringLiteral("NEXT"), t0.addSecs(7200)));
        appendBlocks(store, 1);
        store.endRun(Vexo_RunStore::End::Completed);
        QVERIFY(store.runs(runs));
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().partNumber, QStringLiteral("NEXT"));
    }
};

QTEST_MAIN(TestRunStore)
#include "tst_runstore.moc"
