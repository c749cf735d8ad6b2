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
