// A device database with hostile content. The input is a list of edits made
// to a copy of the shipped ZR2200 database (its real schema and rows): cells
// set to SQL-significant text, numbers of the wrong kind, blobs or NULL; rows
// added and removed; columns added under any name; tables dropped; sensor
// types added whose names are arbitrary text. The device window is then
// built on that database, a sensor is chosen and activated through the
// sensor tables, and the configuration is saved and loaded again.

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <memory>

#include "fuzzsupport.h"

namespace {

const QString MutateConnection = QStringLiteral("fuzz-mutate");

// Texts that mean something to SQL, to the program's number readers or to
// its file look-ups.
const char *const hostileTexts[] = {
    "'", "\"", "''", "\"\"", "`", "[", "]", "[Oxygen]", "\"Oxygen\"", "Oxygen\"", "\"Oxygen",
    "x'); DROP TABLE Register; --", "\" OR 1=1 --", "'; DELETE FROM sensorRule; --", "CO; DROP TABLE CO",
    "main.Register", "sqlite_master", "temp.x", "Oxygen", "CO", "DC", "sensorType", "Register", "Symbol",
    "%1", "%2%3", "%s%n", "\\", "\n", "\r\n", " ", "", "0x", "0x10", "0XFF", "0xFFFFFFFFFFFFFFFF",
    "-1", "-2147483648", "2147483647", "4294967296", "99999999999999999999", "1e308", "-1e308", "1e-320",
    "nan", "inf", "-inf", "1 to 2", "5 to -5", "to", "1 to", "10m", "5 uA", "3%", "1G", "0 : Off\n1 : On",
    "111111111111111111111111111111111 : huge", ":", "::", "Sensitivity_(nA/ppm)", "Offset_(", "Sensitivity_(",
    "OP_MODE", "TIA_GAIN", "RLOAD", "BIAS", "BIAS_SIGN", "INT_Z", "REF_SOURCE", "LOCK", "FET_SHORT",
    "Number_of_Wire", "Part_Number", "Custom", "yes", "no", "y", "T", "top", "r", "b", "l", "0,0,0", "255,0",
    "1,x,3", "GAIN, MODE", ",,,", "o2.svg", "../images/o2.svg", "../../../../../../../../../../dev/zero",
    "/dev/zero", "missing.svg", "ro", "wo", "wc", "rorwwc", "Ch0", "-0", "00000000000000000000000000000001",
};

struct Database {
    QSqlDatabase db;
    QStringList tables;
    QMap<QString, QStringList> columns;

    QString quoted(const QString &identifier) const
    {
        QString text = identifier;
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }

    void load()
    {
        tables.clear();
        columns.clear();
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (query.next())
            tables.append(query.value(0).toString());
        for (const QString &table : qAsConst(tables))
            columns.insert(table, columnsOf(table));
    }

    QStringList columnsOf(const QString &table) const
    {
        QStringList names;
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
        while (query.next())
            names.append(query.value(1).toString());
        return names;
    }

    bool exec(const QString &statement, const QVariantList &values = QVariantList())
    {
        QSqlQuery query(db);
        if (!query.prepare(statement))
            return false;
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }
};

QString fuzzText(FuzzedDataProvider &input)
{
    if (input.ConsumeBool()) {
        const size_t count = sizeof hostileTexts / sizeof hostileTexts[0];
        return QString::fromUtf8(hostileTexts[input.ConsumeIntegralInRange<size_t>(0, count - 1)]);
    }
    const std::string bytes = input.ConsumeRandomLengthString(48);
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
}

QVariant fuzzValue(FuzzedDataProvider &input)
{
    switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        return QVariant(QVariant::String); // NULL
    case 1:
        return QVariant(static_cast<qlonglong>(input.ConsumeIntegral<int64_t>()));
    case 2: {
        static const double specials[] = {0.0, -0.0, 1e308, -1e308, 5e-324, std::numeric_limits<double>::max(),
                                          std::numeric_limits<double>::lowest(), 2147483648.0, -2147483649.0};
        if (input.ConsumeBool())
            return specials[input.ConsumeIntegralInRange<int>(0, 8)];
        return input.ConsumeFloatingPoint<double>();
    }
    case 3: {
        const std::string bytes = input.ConsumeRandomLengthString(32);
        return QByteArray(bytes.data(), static_cast<int>(bytes.size())); // a blob
    }
    default:
        return fuzzText(input);
    }
}

void mutate(Database &d, FuzzedDataProvider &input)
{
    d.exec(QStringLiteral("BEGIN"));
    for (int op = 0; op < 24 && input.remaining_bytes() > 0 && !d.tables.isEmpty(); ++op) {
        const int kind = input.ConsumeIntegralInRange<int>(0, 6);
        const QString table = d.tables.at(input.ConsumeIntegralInRange<int>(0, d.tables.size() - 1));
        const QStringList columns = d.columns.value(table);
        switch (kind) {
        case 0:
        case 1: { // one cell
            if (columns.isEmpty())
                break;
            const QString column = columns.at(input.ConsumeIntegralInRange<int>(0, columns.size() - 1));
            const int offset = input.ConsumeIntegralInRange<int>(0, 60);
            d.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 LIMIT 1 OFFSET %3)")
                       .arg(d.quoted(table), d.quoted(column))
                       .arg(offset),
                   {fuzzValue(input)});
            break;
        }
        case 2: { // a new row
            if (columns.isEmpty())
                break;
            QStringList marks;
            QVariantList values;
            for (int i = 0; i < columns.size(); ++i) {
                marks.append(QStringLiteral("?"));
                values.append(fuzzValue(input));
            }
            d.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(d.quoted(table), marks.join(QLatin1Char(','))), values);
            break;
        }
        case 3: // rows removed
            d.exec(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 LIMIT ? OFFSET ?)").arg(d.quoted(table)),
                   {input.ConsumeIntegralInRange<int>(1, 100), input.ConsumeIntegralInRange<int>(0, 20)});
            break;
        case 4: // a table missing
            if (d.exec(QStringLiteral("DROP TABLE %1").arg(d.quoted(table)))) {
                d.tables.removeAll(table);
                d.columns.remove(table);
            }
            break;
        case 5: { // a column under any name
            const QString column = fuzzText(input);
            if (d.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(d.quoted(table), d.quoted(column))))
                d.columns.insert(table, d.columnsOf(table));
            break;
        }
        case 6: { // a sensor type named by arbitrary text, with its table and rule
            const QString type = fuzzText(input);
            d.exec(QStringLiteral("INSERT INTO \"sensorType\" (\"Type\", \"Description\") VALUES (?, ?)"), {type, fuzzValue(input)});
            const bool created = d.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"Part_Number\" TEXT, \"Custom\" TEXT, "
                                                       "\"Sensitivity_(nA/ppm)\" TEXT, \"Zero_Level_(nA)\" TEXT, "
                                                       "\"Full_Scale_Range_(ppm)\" TEXT, \"Bias_Voltage_(mV)\" TEXT, "
                                                       "\"Number_of_Wire\" TEXT)")
                                            .arg(d.quoted(type)));
            if (created) {
                d.exec(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?)").arg(d.quoted(type)),
                       {fuzzValue(input), fuzzValue(input), fuzzValue(input), fuzzValue(input), fuzzValue(input),
                        fuzzValue(input), fuzzValue(input)});
                d.exec(QStringLiteral("INSERT INTO \"sensorRule\" (\"Type\", \"Number_of_Wire\", \"Icon\", \"OP_MODE\") VALUES (?, ?, ?, ?)"),
                       {type, fuzzValue(input), fuzzValue(input), fuzzValue(input)});
                if (!d.tables.contains(type)) {
                    d.tables.append(type);
                    d.columns.insert(type, d.columnsOf(type));
                }
            }
            break;
        }
        }
    }
    d.exec(QStringLiteral("COMMIT"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    Fuzz::restoreDatabase();
    {
        Database d;
        d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), MutateConnection);
        d.db.setDatabaseName(Fuzz::workDir() + QStringLiteral("/db_zr2200.sqlite"));
        if (!d.db.open()) {
            std::fprintf(stderr, "cannot open the database copy: %s\n", qUtf8Printable(d.db.lastError().text()));
            std::abort();
        }
        d.load();
        mutate(d, input);
        d.db.close();
    }
    QSqlDatabase::removeDatabase(MutateConnection);

    Fuzz::Responder &user = Fuzz::responder();
    user.clear();
    {
        Fuzz::Window window;
        QSqlTableModel *types = window.sensorTypeModel;
        const int typeCount = types ? types->rowCount() : 0;
        if (typeCount > 0) {
            const int typeRow = input.ConsumeIntegralInRange<int>(0, typeCount - 1);
            const QString type = types->record(typeRow).value(QStringLiteral("Type")).toString();
            QSqlTableModel *sensors = window.sensorModels.value(type);
            QString part;
            if (sensors && sensors->rowCount() > 0)
                part = sensors->record(input.ConsumeIntegralInRange<int>(0, sensors->rowCount() - 1))
                           .value(QStringLiteral("Part_Number"))
                           .toString();
            else
                part = fuzzText(input);
            // Through the sensor tables as the user clicks them.
            window.updateSensorModel(types->index(typeRow, 0));
            if (sensors && sensors->rowCount() > 0)
                window.updateSensorButtons(sensors->index(0, 0));
            window.activateSensor(type, part);
        }
        const QString saved = Fuzz::workDir() + QStringLiteral("/saved.xml");
        user.fileNames.enqueue(saved);
        window.saveConfigXml();
        user.fileNames.enqueue(saved);
        window.loadConfigXml();
        window.saveCustomSensors();
    }
    QFile::remove(Fuzz::homeDir() + QStringLiteral("/.Quorlin/.Custom_Sensor_ZR2200.xml"));
    return 0;
}
