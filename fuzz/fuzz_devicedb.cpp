// A device database with hostile content. The input is the part of the
// program that reads the database, then a list of edits made to the shipped
// ZR2200 database (its real schema and rows) in the tables that part reads:
// cells set to SQL-significant text, numbers of the wrong kind, blobs or
// NULL; rows added and removed; columns added under any name; tables
// dropped; sensor types added whose names are arbitrary text. The part then
// reads the edited database:
//   registers  the register map (Register, Symbol), its values composed and
//              split again;
//   diagram    the block diagram scene (the Graphics tables), its items
//              given values, measured and drawn;
//   sensors    the device window's sensor models (sensor types, their
//              tables and rules, mode rules, power table, custom sensor
//              parameters); a sensor is chosen and activated through the
//              sensor tables and, when the input asks for it, the
//              configuration is saved and loaded again;
//   guidance   the window's tutorial list and help bar.
// The first byte chooses the part (its two low bits); for the sensors,
// whether the configuration is saved and loaded (the next two bits both set:
// that is as slow as the rest of the part together, so one input in four
// does it) and whether only the rules are edited (the fifth bit: the models,
// whose building takes most of the part's time, are then not built again).
// The edits are made in a transaction of the window's own database
// connection, which every part reads through, and rolled back afterwards:
// each input starts from the shipped database, and one window, built once,
// serves every input.

#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QHash>
#include <QImage>
#include <QPainter>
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

#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsscene.h"
#include "fuzzsupport.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"

namespace {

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

    // The tables and columns of the pristine database, read once: every
    // input starts from that database.
    static QStringList pristineTables;
    static QMap<QString, QStringList> pristineColumns;

    void loadPristine()
    {
        if (pristineTables.isEmpty()) {
            load();
            pristineTables = tables;
            pristineColumns = columns;
        }
        tables = pristineTables;
        columns = pristineColumns;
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

    // Whether a table (and a column of it) is one of the shipped database.
    static bool pristine(const QString &table, const QString &column = QString())
    {
        return pristineTables.contains(table) && (column.isEmpty() || pristineColumns.value(table).contains(column));
    }

    // Statements on the shipped tables and columns stay prepared from one
    // input to the next (they recur: an edit of a given cell, a row added to
    // a given table); those naming what an input made up are prepared for
    // that run only. Each is finished after it ran, so that none holds a
    // table.
    bool exec(const QString &statement, const QVariantList &values = QVariantList(), bool recurring = false)
    {
        static QHash<QString, QSqlQuery> prepared;
        QSqlQuery once(db);
        auto it = recurring ? prepared.find(statement) : prepared.end();
        QSqlQuery *query = &once;
        if (it != prepared.end()) {
            query = &it.value();
        } else {
            if (!once.prepare(statement))
                return false;
            // Not too many: the driver searches its list of live statements
            // whenever a query is destroyed.
            if (recurring && prepared.size() < 512)
                query = &prepared.insert(statement, once).value();
        }
        for (int i = 0; i < values.size(); ++i)
            query->bindValue(i, values.at(i));
        const bool done = query->exec();
        query->finish();
        return done;
    }
};

QStringList Database::pristineTables;
QMap<QString, QStringList> Database::pristineColumns;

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

// The edits, in the tables a part reads; newTypes allows sensor types (with
// their tables and rules) to be added.
void mutate(Database &d, FuzzedDataProvider &input, bool newTypes)
{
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
            d.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 LIMIT 1 OFFSET ?)")
                       .arg(d.quoted(table), d.quoted(column)),
                   {fuzzValue(input), offset}, Database::pristine(table, column));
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
            d.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(d.quoted(table), marks.join(QLatin1Char(','))), values,
                   Database::pristine(table) && columns == d.pristineColumns.value(table));
            break;
        }
        case 3: // rows removed
            d.exec(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 LIMIT ? OFFSET ?)").arg(d.quoted(table)),
                   {input.ConsumeIntegralInRange<int>(1, 100), input.ConsumeIntegralInRange<int>(0, 20)},
                   Database::pristine(table));
            break;
        case 4: // a table missing
            if (d.exec(QStringLiteral("DROP TABLE %1").arg(d.quoted(table)), {}, Database::pristine(table))) {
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
            if (!newTypes)
                break;
            const QString type = fuzzText(input);
            d.exec(QStringLiteral("INSERT INTO \"sensorType\" (\"Type\", \"Description\") VALUES (?, ?)"), {type, fuzzValue(input)},
                   true);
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
                       {type, fuzzValue(input), fuzzValue(input), fuzzValue(input)}, true);
                if (!d.tables.contains(type)) {
                    d.tables.append(type);
                    d.columns.insert(type, d.columnsOf(type));
                }
            }
            break;
        }
        }
    }
}

enum Part { Registers, Diagram, Sensors, Guidance };

// The tables each part reads; the sensor part reads all the others: the
// sensor types and their tables, from which the sensor models are built, and
// the rules and parameters that activating a sensor reads (rulesOnly).
QStringList partTables(Part part, bool rulesOnly, const QStringList &all)
{
    static const QStringList registers{QStringLiteral("Register"), QStringLiteral("Symbol")};
    static const QStringList diagram{QStringLiteral("GraphicsBlock"), QStringLiteral("GraphicsLine"),
                                     QStringLiteral("GraphicsShade"), QStringLiteral("GraphicsText")};
    static const QStringList guidance{QStringLiteral("HelpBar"), QStringLiteral("WelcomeWizard")};
    static const QStringList rules{QStringLiteral("sensorRule"), QStringLiteral("ModeRule"), QStringLiteral("Power"),
                                  QStringLiteral("OxygenSensorParam"), QStringLiteral("GasSensorParam"),
                                  QStringLiteral("EstimatePerformanceTooltip")};
    QStringList tables;
    for (const QString &table : all) {
        const bool ofRegisters = registers.contains(table), ofDiagram = diagram.contains(table),
                   ofGuidance = guidance.contains(table), ofSensors = !ofRegisters && !ofDiagram && !ofGuidance;
        if ((part == Registers && ofRegisters) || (part == Diagram && ofDiagram) || (part == Guidance && ofGuidance)
            || (part == Sensors && ofSensors && rules.contains(table) == rulesOnly))
            tables.append(table);
    }
    return tables;
}

void readRegisters(FuzzedDataProvider &input)
{
    Vexo_RegisterMap map(1);
    QMap<EbWord, int> values;
    map.getRegisterValues(values);
    // Every field given the bits of a register value, then composed again.
    const int all = input.ConsumeIntegral<int>();
    for (auto it = values.begin(); it != values.end(); ++it)
        it.value() = all;
    map.setRegisterValues(values);
    map.getRegisterValues(values);
    for (EbWord address : map.registerAddresses()) {
        for (const Vexo_RegisterWidget *field : map.registerWidgets(address))
            (void)map.registerWidget(field->name(), 0, false);
    }
}

void readDiagram(FuzzedDataProvider &input)
{
    Vexo_GraphicsScene scene(nullptr, 200, 0);
    const int value = input.ConsumeIntegral<int>();
    const QList<QGraphicsItem *> items = scene.items();
    for (QGraphicsItem *item : items) {
        if (item->type() > QGraphicsItem::UserType) {
            auto *registerItem = static_cast<Vexo_GraphicsRegisterItem *>(item);
            registerItem->setItemValue(value);
            registerItem->setText(QString::number(value));
        }
    }
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), scene.itemsBoundingRect());
}

// Whether the window's sensor models were built from edited tables.
bool modelsEdited = false;

void readSensors(Fuzz::Window &window, FuzzedDataProvider &input, bool rulesOnly, bool saveAndLoad)
{
    Fuzz::Responder &user = Fuzz::responder();
    // The models are built from this input's tables: again when it edited
    // them, or when they still hold the edits of an earlier input. Only
    // rules edited: the models of the shipped tables serve as they are.
    if (!rulesOnly || modelsEdited)
        window.setupSensorModels();
    // A loaded configuration may add its custom sensors to the models.
    modelsEdited = !rulesOnly || saveAndLoad;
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
        // A click on the sensor enables the buttons from its record; then
        // the sensor is selected.
        if (sensors && sensors->rowCount() > 0)
            window.updateSensorButtons(sensors->index(0, 0));
        window.activateSensor(type, part);
    }
    if (!saveAndLoad)
        return;
    const QString saved = Fuzz::workDir() + QStringLiteral("/saved.xml");
    user.fileNames.enqueue(saved);
    window.saveConfigXml();
    user.fileNames.enqueue(saved);
    window.loadConfigXml();
    window.saveCustomSensors();
}

Fuzz::Window *window = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    window = Fuzz::initialise(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const Part part = Part(data[0] & 3);
    const bool saveAndLoad = (data[0] & 12) == 12;
    const bool rulesOnly = (data[0] & 16) != 0;
    FuzzedDataProvider input(data + 1, size - 1);
    Fuzz::Responder &user = Fuzz::responder();
    user.clear();

    Database d;
    d.db = QSqlDatabase::database();
    if (!d.db.isOpen() || !d.db.transaction()) {
        std::fprintf(stderr, "cannot edit the device database: %s\n", qUtf8Printable(d.db.lastError().text()));
        std::abort();
    }
    d.loadPristine();
    d.tables = partTables(part, rulesOnly, d.tables);
    mutate(d, input, part == Sensors && !rulesOnly);

    switch (part) {
    case Registers:
        readRegisters(input);
        break;
    case Diagram:
        readDiagram(input);
        break;
    case Sensors:
        readSensors(*window, input, rulesOnly, saveAndLoad);
        break;
    case Guidance:
        window->reloadGuidance();
        break;
    }

    if (!d.db.rollback()) {
        std::fprintf(stderr, "cannot undo the edits: %s\n", qUtf8Printable(d.db.lastError().text()));
        std::abort();
    }
    // Among the events the input posted: the sensor views' old selection
    // models, handed over for deletion.
    Fuzz::deliverPostedEvents();
    // What a part keeps in the window after the edits are gone (sensor
    // models built from edited tables, tutorial list, help bar) is built
    // again by the next input of that part before it is used; the active
    // sensor and the register values go back to those of construction now.
    // The custom sensor files go too, with the copies the reader keeps of
    // those it could not read completely: left behind, they would pile up
    // (a hundred at most), and every later input would compare its file
    // with all of them and find no room for its own copy.
    if (part == Sensors) {
        window->reset();
        QDir folder(Fuzz::homeDir() + QStringLiteral("/.Quorlin"));
        const QStringList files = folder.entryList({QStringLiteral(".Custom_Sensor_*.xml"), QStringLiteral(".Custom_Sensor_*.xml.bak*")},
                                                   QDir::Files | QDir::Hidden);
        for (const QString &name : files)
            folder.remove(name);
    }
    return 0;
}
