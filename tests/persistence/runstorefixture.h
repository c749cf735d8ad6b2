#ifndef RUNSTOREFIXTURE_H
#define RUNSTOREFIXTURE_H

// Pieces shared by the run store's tests: a run's set-up with known values,
// raw words that use all 16 bits (and some above), and a connection of the
// test's own to the store's file, as the user's tools would open it.

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include "persistence/vexo_runstore.h"
#include "testsupport.h"

namespace RunStoreFixture {

inline Vexo_RunRecord record(const QString &partNumber, const QDateTime &started)
{
    Vexo_RunRecord r;
    r.started = started;
    r.device = QStringLiteral("ZR2200");
    r.board = QStringLiteral("KXB-USB 0001");
    r.dut = QStringLiteral("ZR2200EVB");
    r.sensorType = QStringLiteral("CO");
    r.partNumber = partNumber;
    r.externalSettings = {{QStringLiteral("vref_ext"), QStringLiteral("2.5V")}, {QStringLiteral("supply"), QStringLiteral("3.3")}};
    r.registers = {{0x01, 0x00}, {0x10, 0x0d}, {0x11, 0xa3}, {0x12, 0x03}};
    r.displayModes = QStringList{QStringLiteral("Output Voltage (mV)"), QStringLiteral("Output Code "),
                                 QStringLiteral("Concentration (ppm)"), QStringLiteral("Current (nA)")};
    r.displayMode = 2;
    r.conversion = Vexo_Test::conversion(2.5, 0.66, 350000.0, 65.0, 0.5, 1e9, 3);
    r.conversion.vs = 3.3;
    r.conversion.filter = true;
    r.conversion.fs = 32.0;
    r.simulatedBoard = true;
    return r;
}

// Raw words of samples first .. first + count - 1: every code from -32768 to
// 32767 turns up, and some words carry bits above the 16 of the converter.
inline QVector<int> words(qint64 first, int count)
{
    QVector<int> w;
    for (int i = 0; i < count; ++i)
        w.append(int(((first + i) * 40503) % 0x30000));
    return w;
}

// Blocks firstBlock .. firstBlock + blocks - 1 of 32 words each.
inline void appendBlocks(Vexo_RunStore &store, int blocks, int firstBlock = 0)
{
    const int block = 32;
    for (int b = firstBlock; b < firstBlock + blocks; ++b) {
        const QVector<int> w = words(qint64(b) * block, block);
        store.appendBlock(qint64(b) * block, w.constData(), w.size());
    }
}

// The tables as the first version of the store had them (its user_version
// 1), and a row of that version's program.
const char *const FirstSchema[] = {
    "CREATE TABLE run ("
    " id INTEGER PRIMARY KEY,"
    " started_utc TEXT NOT NULL,"
    " ended_utc TEXT,"
    " last_block_utc TEXT,"
    " ended_how TEXT,"
    " recorder_pid INTEGER,"
    " device TEXT, board TEXT, dut TEXT, sensor_type TEXT, part_number TEXT,"
    " sampling_frequency REAL NOT NULL,"
    " external_settings TEXT, registers TEXT, display_modes TEXT, display_mode INTEGER,"
    " reference_v REAL, zero_reference_v REAL, zero_level_v REAL, gain_ohm REAL,"
    " sensitivity REAL, offset REAL, current_factor REAL, op_mode INTEGER, oxygen INTEGER, digital_filter INTEGER,"
    " samples INTEGER NOT NULL DEFAULT 0,"
    " bytes INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE block ("
    " run_id INTEGER NOT NULL REFERENCES run(id) ON DELETE CASCADE,"
    " first_sample INTEGER NOT NULL,"
    " codes BLOB NOT NULL,"
    " PRIMARY KEY (run_id, first_sample)) WITHOUT ROWID",
    "PRAGMA user_version = 1",
};
// What that program inserted for a run, and what it selected.
const char *const FirstInsert =
    "INSERT INTO run (started_utc, recorder_pid, device, board, dut, sensor_type, part_number,"
    " sampling_frequency, external_settings, registers, display_modes, display_mode,"
    " reference_v, zero_reference_v, zero_level_v, gain_ohm, sensitivity, offset, current_factor,"
    " op_mode, oxygen, digital_filter)"
    " VALUES ('2024-03-01T08:00:00.000Z', NULL, 'ZR2200', 'KXB', 'EVB', 'CO', 'OLD', 32, '{}', '{\"0x10\":\"0x0d\"}',"
    " '[\"Output Voltage (mV)\"]', 0, 2.5, 3.3, 0.66, 350000, 65, 0.5, 1e9, 3, 0, 0)";
const char *const FirstColumns =
    "SELECT id, started_utc, ended_utc, last_block_utc, ended_how, device, board, dut, sensor_type, part_number,"
    " sampling_frequency, external_settings, registers, display_modes, display_mode,"
    " reference_v, zero_reference_v, zero_level_v, gain_ohm, sensitivity, offset, current_factor, op_mode,"
    " oxygen, digital_filter, samples, bytes FROM run ORDER BY started_utc DESC, id DESC";

// A connection of the test's own to a store file.
class Connection
{
public:
    explicit Connection(const QString &path)
        : name(QStringLiteral("test_%1").arg(quintptr(this), 0, 16))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Connection()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }

    // The first column of the first row (an invalid value on failure).
    QVariant value(const QString &sql, const QVariantList &binds = {}) const
    {
        QSqlQuery query(db());
        query.prepare(sql);
        for (const QVariant &bind : binds)
            query.addBindValue(bind);
        if (!query.exec() || !query.next())
            return QVariant();
        return query.value(0);
    }
    bool exec(const QString &sql, const QVariantList &binds = {}) const
    {
        QSqlQuery query(db());
        query.prepare(sql);
        for (const QVariant &bind : binds)
            query.addBindValue(bind);
        return query.exec();
    }

private:
    QString name;
};

} // namespace RunStoreFixture

#endif
