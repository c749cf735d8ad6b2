// The run store on its own: a run and its blocks as written and read back
// (also through a plain SQLite connection, as the user's tools see them),
// the packing of the codes, newest runs first, runs left open by a program
// that is gone, deletion, and the size limit that drops the oldest runs but
// never the one being recorded; two programs on one store (here two stores
// on one file, each with a recorder's lock of its own); a store of the first
// schema upgraded in place and still readable by that version's program; a
// store that cannot be written, one of a newer schema and a damaged one;
// runs whose blocks do not agree with their row.

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "runstorefixture.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace RunStoreFixture;

namespace {

// The 250 ms are there on purpose: the start has to come back equal and stand in the database as
// "2024-03-01T08:30:00.250Z", so a store that kept whole seconds would fail.
const QDateTime t0 = QDateTime(QDate(2024, 3, 1), QTime(8, 30, 0, 250), Qt::UTC);

// A test that needs a database passes its own name, because the run and block counts below are
// exact and runs left by another test in the same file would upset them.
QString storePath(const char *name)
{
    return QDir::current().absoluteFilePath(QStringLiteral("%1.sqlite").arg(QLatin1String(name)));
}

// The codes of the words, as the conversion reads them.
QVector<int> codes(const QVector<int> &words)
{
    // Raw words are compared through this conversion, not directly: packing keeps 16 bits of a
    // word, so 0x1FFFF comes back as a different int that still means the same code, -1.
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

// The id of a process that has already ended, for a run whose recorder is gone. Returns 0 if the
// process could not be started, which is why the caller checks for a positive id.
qint64 deadProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    process.waitForStarted();
    // Has to be read while QProcess still holds the child: after waitForFinished() processId()
    // gives 0.
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// A recorder's lock as another program holds it while it records: the file
// in the store's lock folder, locked until the object goes.
class HeldLock
{
public:
    explicit HeldLock(const QString &storePath)
        : name(QStringLiteral("0123456789abcdef0123456789abcdef"))
    {
        QDir().mkpath(storePath + QStringLiteral("-recorders"));
        const QByteArray file = QFile::encodeName(storePath + QStringLiteral("-recorders/") + name);
        fd = ::open(file.constData(), O_RDWR | O_CREAT, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~HeldLock() { release(); }
    void release()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    bool held() const { return fd >= 0; }
    const QString name;

private:
    int fd = -1;
};

// Puts a run that is still open into the store, as a program that records
// it (or recorded it until it died) leaves it.
bool insertOpenRun(const QString &path, const QString &part, const QVariant &recorder, qint64 pid, int samples = 64)
{
    Connection plain(path);
    return plain.exec(QStringLiteral("INSERT INTO run (started_utc, last_block_utc, recorder, recorder_pid, part_number,"
                                     " sampling_frequency, samples, bytes) VALUES (?, ?, ?, ?, ?, 32, ?, ?)"),
                      {"2024-03-01T07:00:00.000Z", "2024-03-01T07:00:02.000Z", recorder, pid, part, samples, 2 * samples});
}

// The store's file as it was when made: the runs and blocks of the test.
bool makeStore(const QString &path, int runs, int blocks = 2)
{
    Vexo_RunStore store(path);
    for (int i = 0; i < runs; ++i) {
        store.beginRun(record(QStringLiteral("R%1").arg(i), t0.addSecs(60 * i)));
        appendBlocks(store, blocks);
        store.endRun(Vexo_RunStore::End::Completed);
    }
    QList<Vexo_RunRecord> list;
    return store.runs(list) && list.size() == runs;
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
        // The length is given because the bytes contain zeros, at which a QByteArray made from a
        // plain literal would end.
        QTest::newRow("zero") << 0x0000 << QByteArray("\x00\x00", 2) << 0;
        QTest::newRow("highest") << 0x7FFF << QByteArray("\xff\x7f", 2) << 32767;
        QTest::newRow("lowest") << 0x8000 << QByteArray("\x00\x80", 2) << -32768;
        QTest::newRow("minus one") << 0xFFFF << QByteArray("\xff\xff", 2) << -1;
        // Bit 16 is dropped by the packing, so 0x1FFFF gives the same two bytes as 0xFFFF.
        QTest::newRow("bits above the converter's") << 0x1FFFF << QByteArray("\xff\xff", 2) << -1;
        // Two different bytes, so a swapped order shows: the low byte 0x34 comes first.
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
        // The code is compared and not the word, since the bits above the sixteenth cannot come
        // back from two bytes.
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
        QCOMPARE(plain.value(QStringLiteral("PRAGMA user_version")).toInt(), Vexo_RunStore::SchemaVersion);
        QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM run WHERE simulated_board IS NULL")).toInt(), 1);
        QCOMPARE(plain.value(QStringLiteral("SELECT simulated_board FROM run WHERE part_number = 'NEW-1'")).toInt(), 1);
    }

    void newestFirstAndNothingKeptOfAnEmptyRun()
    {
        const QString path = storePath("order");
        Vexo_RunStore store(path);
        // The hours are out of order so that start time and order of recording differ: sorted by
        // start the list is P2, P1, P0, by last recorded it would be P1, P2, P0.
        for (int hour : {0, 2, 1}) {
            store.beginRun(record(QStringLiteral("P%1").arg(hour), t0.addSecs(3600 * hour)));
            appendBlocks(store, 1);
            store.endRun(Vexo_RunStore::End::Completed);
        }
        // Has the latest start of the four, so it would head the list if a run without blocks were
        // kept.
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
            // Sets neither an end nor a way of ending, which is what makes these rows open runs.
            const QString insert = QStringLiteral(
                "INSERT INTO run (started_utc, last_block_utc, recorder_pid, part_number, sampling_frequency, samples, bytes)"
                " VALUES (?, ?, ?, ?, 32, ?, ?)");
            QVERIFY(plain.exec(insert, {"2024-03-01T08:00:00.000Z", "2024-03-01T09:15:30.500Z", dead, "KILLED", 64, 128}));
            // No last block and no samples: nothing worth keeping, so this run is expected to
            // vanish instead of being marked interrupted.
            QVERIFY(plain.exec(insert, {"2024-03-01T10:00:00.000Z", QVariant(), dead, "KILLED-EMPTY", 0, 0}));
            // Carries the id of this very process, which is alive, so the run has to stay open
            // with an empty "how".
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
        // The end of an interrupted run is taken from its last block. From 08:00:00 to 09:15:30.5
        // that makes 4500 + 30.5 = 4530.5 seconds.
        QCOMPARE(runs.at(1).ended, QDateTime(QDate(2024, 3, 1), QTime(9, 15, 30, 500), Qt::UTC));
        QCOMPARE(runs.at(1).durationSeconds(), 4530.5);
    }

    // A run whose recorder's lock is no longer held is interrupted, whatever
    // its PID says: here the PID of a live process (this one), as a program
    // killed in another PID namespace, or before a reboot, leaves it.
    void runOfARecorderWhoseLockIsGoneIsInterrupted()
    {
        const QString path = storePath("lockgone");
        QVERIFY(makeStore(path, 0));
        HeldLock live(path);
        QVERIFY(live.held());
        QVERIFY(insertOpenRun(path, QStringLiteral("KILLED"), QStringLiteral("fedcba9876543210fedcba9876543210"),
                              QCoreApplication::applicationPid()));
        QVERIFY(insertOpenRun(path, QStringLiteral("RECORDING"), live.name, 999999));

        Vexo_RunStore store(path);
        QSignalSpy opened(&store, &Vexo_RunStore::opened);
        QList<Vexo_RunRecord> runs;
        QVERIFY(store.runs(runs));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(partNumbers(runs), QStringList({"RECORDING", "KILLED"}));
        QCOMPARE(runs.at(0).how, QString());
        QCOMPARE(runs.at(1).how, QStringLiteral("interrupted"));
        const Vexo_RunStore::Opening found = store.opening();
        QCOMPARE(found.interrupted.size(), 1);
        QCOMPARE(found.interrupted.first().samples, qint64(64));
        QCOMPARE(found.interrupted.first().started, QDateTime(QDate(2024, 3, 1), QTime(7, 0), Qt::UTC));

        // The live one stays: Delete and the size limit leave it.
        QCOMPARE(store.remove({runs.at(0).id}), 0);
        QVERIFY(store.setSizeLimit(1));
        store.beginRun(record(QStringLiteral("MINE"), t0));
        appendBlocks(store, 2);
        store.endRun(Vexo_RunStore::End::Completed);
        QVERIFY(store.runs(runs));
        QCOMPARE(partNumbers(runs), QStringList({"MINE", "RECORDING"}));

        // Its recorder dies: the next look marks it too.
        live.release();
        QCOMPARE(store.remove({runs.at(1).id}), 1);
        QVERIFY(store.runs(runs));
        QCOMPARE(partNumbers(runs), QStringList({"MINE"}));
    }

    // Two programs record into one store: the size limit of the one never
    // deletes the other's live run, their ids differ, each end is written
    // onto its own run, and neither sees a failure.
    void twoProgramsOnOneStore()
    {
        const QString path = storePath("two");
        Vexo_RunStore first(path);
        Vexo_RunStore second(path);
        QSignalSpy firstFailures(&first, &Vexo_RunStore::recordingFailed);
        QSignalSpy secondFailures(&second, &Vexo_RunStore::recordingFailed);
        second.beginRun(record(QStringLiteral("OLD"), t0.addSecs(-3600)));
        appendBlocks(second, 300);
        second.endRun(Vexo_RunStore::End::Completed);
        second.flush();

        first.beginRun(record(QStringLiteral("FIRST"), t0));
        appendBlocks(first, 3);
        first.flush();
        QVERIFY(second.setSizeLimit(1));
        second.beginRun(record(QStringLiteral("SECOND"), t0.addSecs(60)));
        appendBlocks(second, 2);
        second.endRun(Vexo_RunStore::End::Completed);
        second.flush();
        appendBlocks(first, 2, 3);
        first.endRun(Vexo_RunStore::End::Stopped);
        first.flush();

        QList<Vexo_RunRecord> runs;
        QVERIFY(first.runs(runs));
        QCOMPARE(partNumbers(runs), QStringList({"SECOND", "FIRST"}));
        QCOMPARE(runs.at(0).how, QStringLiteral("completed"));
        QCOMPARE(runs.at(0).samples, qint64(64));
        QCOMPARE(runs.at(1).how, QStringLiteral("stopped"));
        QCOMPARE(runs.at(1).samples, qint64(160));
        QVERIFY(runs.at(0).id != runs.at(1).id);
        Vexo_RunRecord loaded;
        QVector<int> raw;
        QVERIFY(second.load(runs.at(1).id, loaded, raw));
        QCOMPARE(codes(raw), codes(words(0, 160)));
        QCOMPARE(firstFailures.count(), 0);
        QCOMPARE(secondFailures.count(), 0);
    }

    // Ids are never given twice, also after the newest run was deleted.
    void runIdsAreNeverReused()
    {
        const QString path = storePath("ids");
        QVERIFY(makeStore(path, 2));
        Vexo_RunStore store(path);
        QList<Vexo_RunRecord> runs;
        QVERIFY(store.runs(runs));
        const qint64 newest = runs.first().id;
        QCOMPARE(store.remove({newest}), 1);
        store.beginRun(record(QStringLiteral("NEXT"), t0.addSecs(3600)));
        appendBlocks(store, 1);
        store.endRun(Vexo_RunStore::End::Completed);
        QVERIFY(store.runs(runs));
        QCOMPARE(partNumbers(runs), QStringList({"NEXT", "R0"}));
        QVERIFY2(runs.first().id > newest, qPrintable(QString::number(runs.first().id)));
    }

    // A store of the first schema is upgraded in place, once: its runs and
    // blocks as they were, ids never reused from then on, the note column;
    // and the program of that version still reads and records into it.
    void firstSchemaIsUpgradedInPlace_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("first schema") << 1;
        // The second added simulated_board, still without AUTOINCREMENT.
        QTest::newRow("second schema") << 2;
    }

    void firstSchemaIsUpgradedInPlace()
    {
        QFETCH(int, version);
        const QString path = storePath(version == 1 ? "upgrade1" : "upgrade2");
        {
            Connection plain(path);
            for (const char *statement : FirstSchema)
                QVERIFY2(plain.exec(QLatin1String(statement)), statement);
            if (version == 2) {
                QVERIFY(plain.exec(QStringLiteral("ALTER TABLE run ADD COLUMN simulated_board INTEGER")));
                QVERIFY(plain.exec(QStringLiteral("PRAGMA user_version = 2")));
            }
            for (int i = 0; i < 3; ++i)
                QVERIFY(plain.exec(QLatin1String(FirstInsert)));
            QVERIFY(plain.exec(QStringLiteral("UPDATE run SET ended_how = 'completed', samples = 32, bytes = 64")));
            if (version == 2)
                QVERIFY(plain.exec(QStringLiteral("UPDATE run SET simulated_board = 1 WHERE id = 2")));
            for (int id = 1; id <= 3; ++id)
                QVERIFY(plain.exec(QStringLiteral("INSERT INTO block VALUES (?, 0, ?)"),
                                   {id, Vexo_RunStore::packCodes(words(id, 32).constData(), 32)}));
        }
        for (int round = 0; round < 2; ++round) {
            {
                Vexo_RunStore store(path);
                QList<Vexo_RunRecord> runs;
                QString error;
                QVERIFY2(store.runs(runs, &error), qPrintable(error));
                QCOMPARE(runs.size(), 3 + round);
                const Vexo_RunRecord &old = runs.last();
                QCOMPARE(old.id, qint64(1));
                QCOMPARE(old.partNumber, QStringLiteral("OLD"));
                QCOMPARE(old.note, QString());
                QVERIFY(std::isnan(old.biasVolts));
                Vexo_RunRecord loaded;
                QVector<int> raw;
                QVERIFY(store.load(2, loaded, raw));
                QCOMPARE(codes(raw), codes(words(2, 32)));
                QCOMPARE(loaded.simulatedBoard, version == 2);
                QVERIFY(store.setNote(2, QStringLiteral("calibration, 20 ppm")));
                if (round == 0) {
                    // The blocks still go with their run.
                    QCOMPARE(store.remove({3}), 1);
                    store.beginRun(record(QStringLiteral("NEW"), t0));
                    appendBlocks(store, 1);
                    store.endRun(Vexo_RunStore::End::Completed);
                    QVERIFY(store.runs(runs));
                    QCOMPARE(runs.first().partNumber, QStringLiteral("NEW"));
                    QCOMPARE(runs.first().id, qint64(4));
                }
            }
            Connection plain(path);
            QCOMPARE(plain.value(QStringLiteral("PRAGMA user_version")).toInt(), Vexo_RunStore::SchemaVersion);
            QVERIFY(plain.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'run'"))
                        .toString()
                        .contains(QLatin1String("AUTOINCREMENT")));
            QCOMPARE(plain.value(QStringLiteral("SELECT count(*) FROM block WHERE run_id = 3")).toInt(), 0);
            QCOMPARE(plain.value(QStringLiteral("SELECT note FROM run WHERE id = 2")).toString(),
                     QStringLiteral("calibration, 20 ppm"));
            QCOMPARE(plain.value(QStringLiteral("PRAGMA foreign_key_check")), QVariant());
            // The first version's program: it sets its version, reads with
            // its own columns and records a run.
            QVERIFY(plain.exec(QStringLiteral("PRAGMA user_version = 1")));
            QVERIFY(plain.exec(QLatin1String(FirstInsert)));
            QSqlQuery query(plain.db());
            QVERIFY(query.exec(QLatin1String(FirstColumns)));
            int rows = 0;
            while (query.next())
                ++rows;
            QCOMPARE(rows, 4 + round);
            QVERIFY(plain.exec(QStringLiteral("UPDATE run SET ended_how = 'completed', samples = 1, bytes = 2 WHERE ended_how IS NULL")));
            QVERIFY(plain.exec(QStringLiteral("INSERT INTO block SELECT id, 0, x'0100' FROM run WHERE samples = 1"
                                              " AND id NOT IN (SELECT run_id FROM block)")));
        }
    }

    // A store of a newer schema is opened read-only and never written; its
    // runs can be viewed, nothing is recorded, deleted or changed in it.
    void newerSchemaIsOpenedReadOnly()
    {
        const QString path = storePath("newer");
        QVERIFY(makeStore(path, 2));
        {
            Connection plain(path);
            QVERIFY(plain.exec(QStringLiteral("PRAGMA user_version = 99")));
        }
        QByteArray before;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            before = file.readAll();
        }
        {
            Vexo_RunStore store(path);
            QSignalSpy failures(&store, &Vexo_RunStore::recordingFailed);
            QList<Vexo_RunRecord> runs;
            QVERIFY(store.runs(runs));
            QCOMPARE(partNumbers(runs), QStringList({"R1", "R0"}));
            QVERIFY(store.isReadOnly());
            QVERIFY2(store.opening().readOnly.contains(QLatin1String("newer version of the program (schema 99")),
                     qPrintable(store.opening().readOnly));
            Vexo_RunRecord loaded;
            QVector<int> raw;
            QVERIFY(store.load(runs.first().id, loaded, raw));
            QCOMPARE(raw.size(), 64);
            store.beginRun(record(QStringLiteral("NOT-KEPT"), t0.addSecs(3600)));
            appendBlocks(store, 2);
            store.endRun(Vexo_RunStore::End::Completed);
            QString error;
            QCOMPARE(store.remove({runs.first().id}, &error), 0);
            QVERIFY(!error.isEmpty());
            QVERIFY(!store.setNote(runs.first().id, QStringLiteral("x")));
            QVERIFY(store.runs(runs));
            QCOMPARE(runs.size(), 2);
            QCOMPARE(failures.count(), 0);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == before);
        Connection plain(path);
        QCOMPARE(plain.value(QStringLiteral("PRAGMA user_version")).toInt(), 99);
    }

    // A file that is not a store is moved aside, with the reason, and a new
    // store is started and records.
    void damagedStoreIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a database") << QByteArray(8192, 'x') << "file is not a database";
        QByteArray header("SQLite format 3\0", 16);
        QTest::newRow("a header and nothing after") << header + QByteArray(84, '\xff') << "";
    }

    void damagedStoreIsMovedAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = storePath("damaged");
        for (const QString &name : QDir::current().entryList({QStringLiteral("damaged.sqlite*")}))
            QFile::remove(name);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Vexo_RunStore store(path);
        QList<Vexo_RunRecord> runs;
        QString error;
        QVERIFY2(store.runs(runs, &error), qPrintable(error));
        QCOMPARE(runs.size(), 0);
        const Vexo_RunStore::Opening found = store.opening();
        QVERIFY2(found.movedAside.startsWith(path + QStringLiteral(".damaged-")), qPrintable(found.movedAside));
        QVERIFY2(found.damage.contains(reason), qPrintable(found.damage));
        QVERIFY(!found.damage.isEmpty());
        QFile aside(found.movedAside);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);
        QVERIFY(!store.isReadOnly());
        store.beginRun(record(QStringLiteral("NEW"), t0));
        appendBlocks(store, 1);
        store.endRun(Vexo_RunStore::End::Completed);
        QVERIFY(store.runs(runs));
        QCOMPARE(partNumbers(runs), QStringList({"NEW"}));
    }

    // A run whose blocks do not agree with its row is read as far as it is
    // sound, and says what is wrong; nothing is taken on trust.
    void damagedRunIsReadAsFarAsItIsSound_data()
    {
        QTest::addColumn<QString>("change"); // SQL on the run (id 1) of two blocks of 32 samples
        QTest::addColumn<int>("samples");   // read
        QTest::addColumn<QString>("damage"); // part of the text; empty: none
        QTest::newRow("sound") << "" << 64 << "";
        QTest::newRow("sample count far beyond its blocks") << "UPDATE run SET samples = 2147483647" << 64
                                                            << "its blocks hold 64 samples, not the 2147483647 it names";
        QTest::newRow("negative sample count") << "UPDATE run SET samples = -5" << 0 << "more than the run has";
        QTest::newRow("block larger than the run") << "UPDATE block SET codes = zeroblob(65536) WHERE first_sample = 32"
                                                   << 32 << "holds 32768 samples, more than the run has";
        QTest::newRow("gap between blocks") << "UPDATE block SET first_sample = 40 WHERE first_sample = 32" << 32
                                            << "its samples from 32 on are missing";
        QTest::newRow("block of half a sample") << "UPDATE block SET codes = x'010203' WHERE first_sample = 32" << 32
                                                << "from 32 on is damaged";
        QTest::newRow("codes as text") << "UPDATE block SET codes = 'abcd' WHERE first_sample = 0" << 0
                                       << "from 0 on is damaged";
        QTest::newRow("a block missing") << "DELETE FROM block WHERE first_sample = 32" << 32
                                         << "its blocks hold 32 samples, not the 64 it names";
    }

    void damagedRunIsReadAsFarAsItIsSound()
    {
        QFETCH(QString, change);
        QFETCH(int, samples);
        QFETCH(QString, damage);
        const QString path = storePath("damagedrun");
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        QVERIFY(makeStore(path, 1));
        if (!change.isEmpty()) {
            Connection plain(path);
            QVERIFY(plain.exec(change));
        }
        Vexo_RunStore store(path);
        Vexo_RunRecord loaded;
        QVector<int> raw;
        QString error;
        QString problem;
        QVERIFY2(store.load(1, loaded, raw, &error, &problem), qPrintable(error));
        QCOMPARE(raw.size(), samples);
        QCOMPARE(codes(raw), codes(words(0, samples)));
        if (damage.isEmpty())
            QCOMPARE(problem, QString());
        else
            QVERIFY2(problem.contains(damage), qPrintable(problem));
    }

    // The store is opened on its own thread: open() does not wait for it,
    // also when another program holds the database for a while.
    void openingDoesNotWaitForTheDatabase()
    {
        const QString path = storePath("background");
        QVERIFY(makeStore(path, 0));
        QVERIFY(insertOpenRun(path, QStringLiteral("KILLED"), QVariant(QVariant::String), deadProcessId()));
        auto other = std::make_unique<Connection>(path);
        QVERIFY(other->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        Vexo_RunStore store(path);
        QThread *thread = nullptr;
        connect(&store, &Vexo_RunStore::opened, this, [&thread]() { thread = QThread::currentThread(); },
                Qt::DirectConnection);
        QSignalSpy opened(&store, &Vexo_RunStore::opened);
        store.open();
        QCOMPARE(opened.count(), 0);
        QTest::qWait(200);
        other.reset();
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 10000);
        QVERIFY(thread && thread != QThread::currentThread());
        QCOMPARE(store.opening().interrupted.size(), 1);
    }

    void sizeLimitsOutOfRangeAreRefused()
    {
        Vexo_RunStore store(storePath("limits"));
        for (qint64 bytes : {qint64(0), qint64(-1), Vexo_RunStore::MaximumSizeLimit + 1, std::numeric_limits<qint64>::min()})
            QVERIFY2(!store.setSizeLimit(bytes), qPrintable(QString::number(bytes)));
        QCOMPARE(store.sizeLimit(), Vexo_RunStore::DefaultSizeLimit);
        QVERIFY(store.setSizeLimit(Vexo_RunStore::MaximumSizeLimit));
        QCOMPARE(store.sizeLimit(), Vexo_RunStore::MaximumSizeLimit);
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

        // The list is NOW, OLD2, OLD1, OLD0, so this asks for NOW and OLD1. NOW is being recorded
        // and is passed over, hence a result of 1.
        QCOMPARE(store.remove({runs.at(0).id, runs.at(2).id}), 1);
        // One more block, starting at block 2 where the first two ended. NOW then has 3 * 32 = 96
        // samples.
        appendBlocks(store, 1, 2); // recording goes on
        store.endRun(Vexo_RunStore::End::Stopped);
        QVERIFY(store.runs(runs));
        QCOMPARE(partNumbers(runs), QStringList({"NOW", "OLD2", "OLD0"}));
        QCOMPARE(runs.at(0).samples, qint64(96));
        Connection plain(path);
        // Three blocks of NOW and two each of OLD2 and OLD0: the blocks of the deleted run must go
        // with it, not just its row in the run table.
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
        // The packed samples alone take 4 * 600 * 64 = 153600 bytes, so a smaller size would mean
        // that not everything is counted.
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
        // Set in the middle of the recording, with 300 blocks before and 300 after it, so that
        // both the change of limit and later blocks meet a store over its limit.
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
            // In WAL mode the main file shrinks at a checkpoint, so without this one its size on
            // disk could still be the old one.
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
