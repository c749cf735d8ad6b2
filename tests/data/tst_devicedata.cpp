// Checks the shipped device databases and pictures against what the program
// relies on: every field a table names exists, option labels have the forms
// the device model parses, every sensor type has its table and rule, every
// file named exists, the power table is complete and the diagram overlay lies
// on its picture.

#include <QtTest>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSvgRenderer>
#include <cmath>

#include "sensors/sensorvalues.h"
#include "testsupport.h"

namespace {

struct Option
{
    // Kept beside the number because the digit count matters too: optionLinesHaveBinaryCodes()
    // compares its length with the width of the field, and "010" and "10" give the same code.
    QString codeText;
    int code = 0;
    // False when the text is no binary number. The code is 0 then, so this flag is what tells a
    // failed parse from a real code 0.
    bool codeOk = false;
    QString label;
};

// One row of the Symbol table. The bit numbers are inclusive and startBit is the low end, so bits
// 2 to 4 make a field of width 3.
struct Field
{
    QString address;
    QString name;
    int startBit = 0;
    int stopBit = 0;
    int resetValue = 0;
    bool resetOk = false;
    QList<Option> options;
    // Both ends count, hence the + 1: TIA_GAIN on bits 2 to 4 gives 4 - 2 + 1 = 3, and a
    // single-bit field gives 1.
    int width() const { return stopBit - startBit + 1; }
    // Returns false for a field without options. Tests rely on that when they index an unknown
    // name: the empty Field they get offers no code, so their check fails.
    bool hasCode(int code) const
    {
        for (const Option &o : options)
            if (o.code == code)
                return true;
        return false;
    }
};

// Option lines as the register fields read them: "code : label", the code in
// binary, the label up to a second ":".
QList<Option> parseOptions(const QString &text)
{
    QList<Option> result;
    // A newline at the end of the cell adds no option. A line of blanks is not empty, though, and
    // becomes an option with codeOk false.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        Option o;
        // value() is used on the parts instead of an index, so a line without ":" gives an empty
        // label and not an access past the end. The empty label is then reported by
        // optionLinesHaveBinaryCodes().
        const QStringList parts = line.split(QLatin1Char(':'));
        o.codeText = parts.value(0).trimmed();
        o.code = o.codeText.toInt(&o.codeOk, 2);
        o.label = parts.value(1).simplified();
        result.append(o);
    }
    return result;
}

// "low to high" or a single number.
bool parseRangeText(const QString &text, double *low, double *high)
{
    // Repeated blanks between the words do no harm, since empty parts are dropped: "10 to 20"
    // gives the three parts "10", "to" and "20".
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok1 = false, ok2 = false;
    // A single number is a range of no width, with both ends set to it. If it does not parse, both
    // ends become 0 and the result is false.
    if (parts.size() == 1) {
        *low = *high = parts[0].toDouble(&ok1);
        return ok1;
    }
    if (parts.size() == 3 && parts[1].compare(QLatin1String("to"), Qt::CaseInsensitive) == 0) {
        *low = parts[0].toDouble(&ok1);
        *high = parts[2].toDouble(&ok2);
        // Puts the ends in numeric order, which matters for negative figures: "-10 to -20" gives
        // low = -20 and high = -10.
        if (*high < *low)
            std::swap(*low, *high);
        return ok1 && ok2;
    }
    // Two parts, more than three, none, or a middle word other than "to" end here, with low and
    // high left as the caller set them.
    return false;
}

// Goes through the text of the value, so a cell stored as text and one stored as a number are read
// alike. Text that is no number gives 0; a caller that must tell this from a real 0 passes ok.
double number(const QVariant &v, bool *ok = nullptr)
{
    return v.toString().trimmed().toDouble(ok);
}

// Splits a Symbol cell that may name several fields: "A, B" gives "A" and "B". Empty parts are
// kept, so an empty cell gives one empty name, which the callers then fail to find among the
// fields.
QStringList symbolList(const QString &text)
{
    QStringList list;
    for (const QString &part : text.simplified().split(QLatin1Char(',')))
        list.append(part.simplified());
    return list;
}

// Reads a comma list in base 16, with or without "0x", so "10" means 16. A part that does not
// parse is left out and clears allValid, while the others are still returned. Empty text gives an
// empty list with allValid true, so callers that need a value also test isEmpty().
QList<int> hexList(const QString &text, bool *allValid)
{
    QList<int> values;
    *allValid = true;
    for (const QString &part : text.simplified().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok, 16);
        if (ok)
            values.append(v);
        else
            *allValid = false;
    }
    return values;
}

// Columns of sensorRule that do not name a register field. everyNamedFieldExists() takes each
// other column as a field name, so a new descriptive column has to be added here or that test
// fails.
const QStringList kRuleMetaColumns = {QStringLiteral("Type"), QStringLiteral("Number_of_Wire"),
                                      QStringLiteral("Icon"), QStringLiteral("Schematic")};
// Held as text because they are bound as text when a current is looked up in the Power table. The
// list sizes also give the expected row count there: with six modes, 4 × 3 × 6 = 72 rows.
const QStringList kSupplies = {QStringLiteral("3.0"), QStringLiteral("3.3"), QStringLiteral("4.1"), QStringLiteral("5.0")};
const QStringList kTemperatures = {QStringLiteral("85"), QStringLiteral("25"), QStringLiteral("-40")};

} // namespace

// Each test has a _data function whose rows carry a "device" column, so it runs once per row,
// against the database named there. Qt Test calls init() before and cleanup() after each row;
// init() opens the database and loads the fields that the test methods then check against the
// other tables.
class TestDeviceData : public QObject
{
    Q_OBJECT

    QSqlDatabase db;
    // Register fields by name, reloaded for each data row. Indexing with an unknown name gives an
    // empty Field rather than an error, so tests ask contains() where the existence of the field
    // itself is the question.
    QMap<QString, Field> fields;

    QString working() const { return Vexo_Test::dataDir(); }

    QString quoted(const QString &table) const
    {
        // Table names cannot be bound as query values, and some come from the data itself (the
        // types in sensorType), so the driver quotes them before they are put into the SQL text.
        return db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    }

    // Runs a query that must succeed.
    QSqlQuery run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        q.prepare(sql);
        // Values fill the "?" marks in order, so the list must follow the order of the marks in
        // the SQL text.
        for (const QVariant &v : values)
            q.addBindValue(v);
        // QVERIFY returns from its function without a value and cannot be used here. A failed
        // query is therefore logged and returned as it is: it yields no rows, and callers notice
        // through isActive() or a count of rows.
        if (!q.exec())
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }

    // Column names in table order. A table that does not exist gives an empty list, which
    // sensorTypesHaveTablesAndRules() uses as its test for a missing table.
    QStringList columns(const QString &table) const
    {
        QStringList names;
        const QSqlRecord r = db.record(table);
        for (int i = 0; i < r.count(); ++i)
            names.append(r.fieldName(i));
        return names;
    }

    bool openDevice(const QString &device)
    {
        // The same connection name serves each data row, which works because cleanup() removes the
        // connection before the next init() adds it again.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("devicedata"));
        db.setDatabaseName(working() + QStringLiteral("/db_%1.sqlite").arg(device));
        // Has to be set before open(), since connect options take effect when the connection is
        // opened. Read-only access keeps the tests from altering the shipped databases.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!QFileInfo::exists(db.databaseName()) || !db.open())
            return false;
        // The test object lives through all rows, so without this a field that exists in the
        // previous device's database would still be found when the next one is checked.
        fields.clear();
        QSqlQuery q = run(QStringLiteral("SELECT * FROM Symbol"));
        while (q.next()) {
            Field f;
            f.address = q.value(QStringLiteral("Address")).toString();
            f.name = q.value(QStringLiteral("Symbol")).toString().simplified();
            f.startBit = q.value(QStringLiteral("StartBit")).toString().toInt();
            f.stopBit = q.value(QStringLiteral("StopBit")).toString().toInt();
            // The reset value is read as hexadecimal, while the bit numbers above are decimal.
            // resetOk keeps the outcome, because a failed parse also gives 0, a common reset
            // value.
            f.resetValue = q.value(QStringLiteral("Reset Value")).toString().toInt(&f.resetOk, 16);
            f.options = parseOptions(q.value(QStringLiteral("Options")).toString());
            // Names are the keys, so of two rows with the same symbol the later one replaces the
            // earlier.
            fields.insert(f.name, f);
        }
        return true;
    }

    void addDevices()
    {
        // init() fetches this column by name before each test, so each data function has to supply
        // it. A further device needs a row here and an entry in
        // gainAndBiasChoicesAreSensible_data(), which builds its own rows.
        QTest::addColumn<QString>("device");
        QTest::newRow("zr2200") << QStringLiteral("zr2200");
        QTest::newRow("zr2202") << QStringLiteral("zr2202");
    }

    // Value of the first blank-separated word of a label ending in K, in ohms.
    static double kiloOhms(const QString &label, bool *ok)
    {
        // The K must be followed by a blank or the end of the label: "2.75K" gives 2750 and "35K
        // ohm" gives 35000, while "35Kx" does not match and gives 0 with ok false.
        static const QRegularExpression form(QStringLiteral("^(\\d+(?:\\.\\d+)?)K(?: |$)"));
        const QRegularExpressionMatch m = form.match(label);
        *ok = m.hasMatch();
        return m.hasMatch() ? m.captured(1).toDouble() * 1000.0 : 0.0;
    }

    // The internal feedback resistance the device model picks for a target
    // resistance: the largest one not above it, at least the first.
    double chosenGain(double target) const
    {
        const Field &gain = fields[QStringLiteral("TIA_GAIN")];
        QList<double> values;
        // Collects the values in code order, whatever the order of the option lines, and leaves
        // out code 0, whose label is not taken as a resistance. The search below needs them
        // ascending, which fieldLabelsHaveTheParsedForms() checks.
        for (int code = 1; code <= 7; ++code)
            for (const Option &o : gain.options)
                if (o.code == code) {
                    bool ok = false;
                    values.append(kiloOhms(o.label, &ok));
                }
        // Stops at the first value above the target and steps back one. With 2750, 3500, 7000 and
        // a target of 5000 it stops at 7000 and returns 3500; a target of 1000 stops at index 0,
        // where qMax keeps the index at 0 and 2750 is returned. A target no value exceeds gets the
        // last one.
        for (int i = 0; i < values.size(); ++i)
            if (values[i] > target)
                return values[qMax(0, i - 1)];
        return values.isEmpty() ? 0.0 : values.last();
    }

private slots:
    void init()
    {
        // The column is fetched here as well as in the tests that need the name. If the database
        // does not open, the failed check keeps Qt Test from running the test function on an empty
        // set of fields.
        QFETCH(QString, device);
        QVERIFY2(openDevice(device), qPrintable(db.lastError().text()));
    }

    void cleanup()
    {
        db.close();
        // The member is a handle on the connection, and Qt warns that a connection is still in use
        // if it is removed while a handle exists. So the order is close, drop the handle, then
        // remove by name.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("devicedata"));
    }

    void registersHaveTheChipsLayout_data() { addDevices(); }
    void registersHaveTheChipsLayout()
    {
        QMap<QString, QString> permission;
        QSqlQuery q = run(QStringLiteral("SELECT * FROM Register"));
        while (q.next())
            permission.insert(q.value(QStringLiteral("Address")).toString(), q.value(QStringLiteral("Permission")).toString());
        // keys() of a QMap come sorted, so this compares the exact set of addresses whatever the
        // order of the rows. A register too many fails just like a missing one.
        QCOMPARE(permission.keys(), QStringList({"0x00", "0x01", "0x10", "0x11", "0x12"}));
        QVERIFY(permission["0x00"].contains(QLatin1String("ro")));
        for (const char *a : {"0x01", "0x10", "0x11", "0x12"}) {
            QVERIFY2(permission[a].contains(QLatin1String("rw")), qPrintable(a));
            QVERIFY2(!permission[a].contains(QLatin1String("ro")) && !permission[a].contains(QLatin1String("wo")), qPrintable(a));
        }

        // Positions are spelled out here rather than taken from the database, so that a changed
        // table row is noticed. Start and stop are inclusive, as in Field.
        struct Expected { const char *name, *address; int start, stop; };
        const Expected expected[] = {
            {"LOCK", "0x01", 0, 0}, {"TIA_GAIN", "0x10", 2, 4}, {"RLOAD", "0x10", 0, 1},
            {"REF_SOURCE", "0x11", 7, 7}, {"INT_Z", "0x11", 5, 6}, {"BIAS_SIGN", "0x11", 4, 4},
            {"BIAS", "0x11", 0, 3}, {"FET_SHORT", "0x12", 7, 7}, {"OP_MODE", "0x12", 0, 2},
        };
        for (const Expected &e : expected) {
            QVERIFY2(fields.contains(e.name), e.name);
            const Field &f = fields[e.name];
            QCOMPARE(f.address, QString::fromLatin1(e.address));
            QCOMPARE(f.startBit, e.start);
            QCOMPARE(f.stopBit, e.stop);
        }

        // Fields of one register do not overlap; reset values compose to what
        // the board reports after power-up (0x01, ready, in 0x00; 0x03 in
        // 0x12; 0 elsewhere).
        QMap<QString, int> usedBits, reset;
        for (const Field &f : qAsConst(fields)) {
            QVERIFY2(permission.contains(f.address), qPrintable(f.name));
            QVERIFY2(f.startBit >= 0 && f.stopBit <= 7 && f.startBit <= f.stopBit, qPrintable(f.name));
            // For TIA_GAIN on bits 2 to 4 the width is 3, so (1 << 3) - 1 = 7, and shifted by 2
            // that is 0x1C, the bits the field takes in its register.
            const int mask = ((1 << f.width()) - 1) << f.startBit;
            // usedBits starts at 0 for a new address and gathers the masks. In 0x11 the expected
            // fields take 0x0F, 0x10, 0x60 and 0x80, which fill the byte without sharing a bit; a
            // further field there would fail.
            QVERIFY2(!(usedBits[f.address] & mask), qPrintable(f.name));
            usedBits[f.address] |= mask;
            // The value must fit its field before it is shifted into place, as a larger one would
            // spill into the neighbour's bits. For the three bits of OP_MODE the largest is 7.
            QVERIFY2(f.resetOk && f.resetValue < (1 << f.width()), qPrintable(f.name));
            reset[f.address] |= f.resetValue << f.startBit;
        }
        QCOMPARE(reset.value("0x00"), 0x01);
        // OP_MODE sits at bit 0 and FET_SHORT at bit 7, so this holds with a reset value of 3 for
        // the mode and 0 for the switch; a 1 for FET_SHORT would give 0x83.
        QCOMPARE(reset.value("0x12"), 0x03);
        for (const char *a : {"0x01", "0x10", "0x11"})
            QCOMPARE(reset.value(a), 0);
    }

    void optionLinesHaveBinaryCodes_data() { addDevices(); }
    void optionLinesHaveBinaryCodes()
    {
        // Needed beside codeOk, because toInt() also accepts a sign: "+1" parses, but is not a
        // plain string of binary digits.
        static const QRegularExpression binary(QStringLiteral("^[01]+$"));
        for (const Field &f : qAsConst(fields)) {
            QSet<int> codes;
            for (const Option &o : f.options) {
                const QString where = f.name + QLatin1Char(' ') + o.codeText;
                QVERIFY2(binary.match(o.codeText).hasMatch() && o.codeOk, qPrintable(where));
                // Codes are written with all their leading zeros, one digit per bit: in a
                // three-bit field code 3 must read "011".
                QVERIFY2(o.codeText.size() == f.width(), qPrintable(where));
                QVERIFY2(!o.label.isEmpty(), qPrintable(where));
                QVERIFY2(!codes.contains(o.code), qPrintable(where));
                codes.insert(o.code);
            }
            // Fields without option lines are left out here; they have no list of codes to which
            // the reset value could belong.
            if (!f.options.isEmpty())
                QVERIFY2(f.hasCode(f.resetValue), qPrintable(f.name));
        }
    }

    void fieldLabelsHaveTheParsedForms_data() { addDevices(); }
    void fieldLabelsHaveTheParsedForms()
    {
        QFETCH(QString, device);
        const Field gain = fields.value(QStringLiteral("TIA_GAIN"));
        QCOMPARE(gain.options.size(), 8);
        QList<double> resistances;
        for (int i = 0; i < gain.options.size(); ++i) {
            // Option i must have code i, so the position in the list can stand for the code in the
            // checks that follow. Code 0 is then skipped, as its label need not be a resistance.
            QCOMPARE(gain.options[i].code, i);
            if (i == 0)
                continue;
            bool ok = false;
            resistances.append(kiloOhms(gain.options[i].label, &ok));
            QVERIFY2(ok, qPrintable(gain.options[i].label));
            // Strictly rising values are what chosenGain() depends on: it takes the first value
            // above the target as the end of its search.
            if (resistances.size() > 1)
                QVERIFY2(resistances.last() > resistances[resistances.size() - 2], qPrintable(gain.options[i].label));
        }
        // The exact resistances are pinned for this device alone. For the other one the form of
        // the labels and their rising order are enough.
        if (device == QLatin1String("zr2200"))
            QCOMPARE(resistances, QList<double>({2750, 3500, 7000, 14000, 35000, 120000, 350000}));

        // A whole number followed by a blank or the end: "33 ohm" gives 33, while "33.5" does not
        // match, because a dot follows the digits.
        static const QRegularExpression integerLabel(QStringLiteral("^(\\d+)(?: |$)"));
        const Field load = fields.value(QStringLiteral("RLOAD"));
        QCOMPARE(load.options.size(), 4);
        QList<int> ohms;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(load.options[i].code, i);
            const QRegularExpressionMatch m = integerLabel.match(load.options[i].label);
            QVERIFY2(m.hasMatch(), qPrintable(load.options[i].label));
            ohms.append(m.captured(1).toInt());
        }
        QCOMPARE(ohms, QList<int>({10, 33, 50, 100}));

        static const QRegularExpression percentLabel(QStringLiteral("^(\\d+(?:\\.\\d+)?)%"));
        const Field bias = fields.value(QStringLiteral("BIAS"));
        QCOMPARE(bias.options.size(), 14);
        // Starts below any percentage the pattern can match, so the first label, which must be 0,
        // passes the strictly rising check as well.
        double previous = -1;
        for (int i = 0; i < 14; ++i) {
            QCOMPARE(bias.options[i].code, i);
            // Only the first blank-separated word is matched, so words after the percentage do not
            // matter, but the number and its "%" must stand together: "4 %" would fail.
            const QRegularExpressionMatch m = percentLabel.match(bias.options[i].label.section(QLatin1Char(' '), 0, 0));
            QVERIFY2(m.hasMatch(), qPrintable(bias.options[i].label));
            const double p = m.captured(1).toDouble();
            QVERIFY2(p > previous, qPrintable(bias.options[i].label));
            if (i == 0)
                QCOMPARE(p, 0.0);
            previous = p;
        }

        const Field zero = fields.value(QStringLiteral("INT_Z"));
        QCOMPARE(zero.options.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(zero.options[i].code, i);
        for (const char *name : {"REF_SOURCE", "BIAS_SIGN", "FET_SHORT", "LOCK"}) {
            QVERIFY2(fields[name].hasCode(0) && fields[name].hasCode(1), name);
        }

        const Field mode = fields.value(QStringLiteral("OP_MODE"));
        for (int code : {0, 1, 2, 3})
            QVERIFY2(mode.hasCode(code), qPrintable(QString::number(code)));
        // Modes 6 and 7 must exist for zr2200 and must be absent otherwise. The comparison works
        // in both directions, so an extra mode in the other database fails too.
        const bool temperature = device == QLatin1String("zr2200");
        QCOMPARE(mode.hasCode(6), temperature);
        QCOMPARE(mode.hasCode(7), temperature);
    }

    void everyNamedFieldExists_data() { addDevices(); }
    void everyNamedFieldExists()
    {
        // Rule and mode-rule columns name fields, and their values are codes
        // that the field offers (a combo box ignores any other value).
        auto checkColumns = [this](const QString &table, const QStringList &skip) {
            QSqlQuery q = run(QStringLiteral("SELECT * FROM %1").arg(quoted(table)));
            QVERIFY2(q.isActive(), qPrintable(table));
            int rows = 0;
            while (q.next()) {
                ++rows;
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i) {
                    const QString name = r.fieldName(i);
                    if (skip.contains(name))
                        continue;
                    QVERIFY2(fields.contains(name), qPrintable(table + QLatin1Char(' ') + name));
                    bool ok = false;
                    // Rule tables hold decimal codes, unlike the graphics tables, whose values are
                    // read as hexadecimal. A cell that is empty or no number fails through ok.
                    const int value = r.value(i).toString().toInt(&ok);
                    QVERIFY2(ok && fields[name].hasCode(value), qPrintable(table + QLatin1Char(' ') + name + QLatin1Char(' ') + r.value(i).toString()));
                }
            }
            // An empty table would pass the loop without a single check, so at least one row is
            // required.
            QVERIFY2(rows > 0, qPrintable(table));
        };
        checkColumns(QStringLiteral("sensorRule"), kRuleMetaColumns);
        if (QTest::currentTestFailed())
            return;
        // OP_MODE is skipped as the key of each rule row rather than a value it sets.
        // modeRulesCoverEveryMode() checks it against the codes on offer.
        checkColumns(QStringLiteral("ModeRule"), {QStringLiteral("OP_MODE")});
        if (QTest::currentTestFailed())
            return;

        for (const char *table : {"GraphicsBlock", "GraphicsText", "GraphicsLine"}) {
            QSqlQuery q = run(QStringLiteral("SELECT Symbol FROM %1").arg(QLatin1String(table)));
            int rows = 0;
            while (q.next()) {
                ++rows;
                for (const QString &name : symbolList(q.value(0).toString()))
                    QVERIFY2(fields.contains(name), qPrintable(QLatin1String(table) + QLatin1Char(' ') + name));
            }
            QVERIFY2(rows > 0, table);
        }
        // A shade row names one field, so the cell is taken whole and not split at commas. The row
        // count is not checked, so this table may be empty.
        QSqlQuery shades = run(QStringLiteral("SELECT Symbol FROM GraphicsShade"));
        while (shades.next())
            QVERIFY2(fields.contains(shades.value(0).toString().simplified()), qPrintable(shades.value(0).toString()));

        // Only fields of registers 0x10 to 0x12 are bound to diagram items.
        QSqlQuery bound = run(QStringLiteral("SELECT Symbol FROM GraphicsText UNION ALL SELECT Symbol FROM GraphicsLine "
                                             "UNION ALL SELECT Symbol FROM GraphicsShade"));
        while (bound.next())
            for (const QString &name : symbolList(bound.value(0).toString()))
                QVERIFY2(QStringList({"0x10", "0x11", "0x12"}).contains(fields[name].address), qPrintable(name));
    }

    void modeRulesCoverEveryMode_data() { addDevices(); }
    void modeRulesCoverEveryMode()
    {
        QSet<int> ruled;
        QSqlQuery q = run(QStringLiteral("SELECT OP_MODE FROM ModeRule"));
        while (q.next()) {
            bool ok = false;
            ruled.insert(q.value(0).toString().toInt(&ok));
            QVERIFY(ok);
        }
        QSet<int> offered;
        for (const Option &o : fields[QStringLiteral("OP_MODE")].options)
            offered.insert(o.code);
        // Equal sets mean that a mode without a rule fails, and so does a rule for a mode the chip
        // does not offer. Being sets, they do not show a mode that has two rules.
        QCOMPARE(ruled, offered);
        // The program's own query form: the mode as text in double quotes.
        for (int mode : {0, 2}) {
            // SQLite reads a double-quoted word that matches no column as a string, so "2" on the
            // right is the text 2 and not a name. Testing this form shows that the stored values
            // can be found that way.
            QSqlQuery m = run(QStringLiteral("SELECT * FROM ModeRule WHERE \"OP_MODE\" = \"%1\"").arg(mode));
            QVERIFY(m.next());
            QCOMPARE(m.value(QStringLiteral("FET_SHORT")).toString().toInt(), 1);
        }
        QSqlQuery m = run(QStringLiteral("SELECT * FROM ModeRule WHERE \"OP_MODE\" = \"%1\"").arg(3));
        QVERIFY(m.next());
        QCOMPARE(m.value(QStringLiteral("FET_SHORT")).toString().toInt(), 0);
    }

    void graphicsValuesAreFieldCodes_data() { addDevices(); }
    void graphicsValuesAreFieldCodes()
    {
        QSqlQuery lines = run(QStringLiteral("SELECT * FROM GraphicsLine"));
        while (lines.next()) {
            const QString name = lines.value(QStringLiteral("Name")).toString();
            bool ok = false;
            // Masks and option values in the graphics tables are hexadecimal. A mask of 0 is
            // refused, since it would turn each value into 0 and leave nothing to tell apart.
            const int mask = lines.value(QStringLiteral("Mask")).toString().toInt(&ok, 16);
            QVERIFY2(ok && mask != 0, qPrintable(name));
            bool posValid = false, negValid = false;
            const QList<int> pos = hexList(lines.value(QStringLiteral("PosOption")).toString(), &posValid);
            const QList<int> neg = hexList(lines.value(QStringLiteral("NegOption")).toString(), &negValid);
            // A line may have an empty NegOption list, but it needs at least one value for its
            // positive position.
            QVERIFY2(posValid && negValid && !pos.isEmpty(), qPrintable(name));
            for (const QString &symbol : symbolList(lines.value(QStringLiteral("Symbol")).toString())) {
                // Values are masked before they are compared, so bits outside the mask do not
                // count: with mask 0x7 a stored 0xB is looked up as code 3. Each field the line
                // names has to offer the result.
                for (int v : pos + neg)
                    QVERIFY2(fields[symbol].hasCode(v & mask), qPrintable(name));
                // No value may stand in both lists, otherwise one register value would ask for
                // both positions of the line.
                for (int v : pos)
                    QVERIFY2(!neg.contains(v), qPrintable(name));
            }
            QCOMPARE(lines.value(QStringLiteral("Color")).toString().split(QLatin1Char(',')).size(), 3);
        }
        QSqlQuery texts = run(QStringLiteral("SELECT * FROM GraphicsText"));
        while (texts.next()) {
            bool ok = false;
            // toInt() on the left of && runs first and sets ok, so testing ok on the right sees
            // the result of this parse.
            QVERIFY(texts.value(QStringLiteral("Mask")).toString().toInt(&ok, 16) != 0 && ok);
            const QStringList rgb = texts.value(QStringLiteral("Color")).toString().split(QLatin1Char(','));
            QCOMPARE(rgb.size(), 3);
            for (const QString &c : rgb) {
                const int v = c.trimmed().toInt(&ok);
                QVERIFY(ok && v >= 0 && v <= 255);
            }
        }
        QSqlQuery shades = run(QStringLiteral("SELECT * FROM GraphicsShade"));
        while (shades.next()) {
            bool valid = false;
            const QList<int> values = hexList(shades.value(QStringLiteral("ShadeOption")).toString(), &valid);
            QVERIFY(valid && !values.isEmpty());
            // Shade values are compared without a mask, so each must be a complete code of the
            // single field that the row names.
            for (int v : values)
                QVERIFY2(fields[shades.value(QStringLiteral("Symbol")).toString().simplified()].hasCode(v),
                         qPrintable(shades.value(QStringLiteral("Name")).toString()));
        }
    }

    void sensorTypesHaveTablesAndRules_data() { addDevices(); }
    void sensorTypesHaveTablesAndRules()
    {
        QSqlQuery types = run(QStringLiteral("SELECT * FROM sensorType"));
        // The type is read by position below, so its place as the first column is part of what the
        // tests rely on.
        QCOMPARE(types.record().fieldName(0), QStringLiteral("Type"));
        QStringList seen;
        while (types.next()) {
            const QString type = types.value(0).toString();
            seen.append(type);
            const QStringList cols = columns(type);
            // Has to come before the next check, as first() must not be called on an empty list.
            QVERIFY2(!cols.isEmpty(), qPrintable(type));
            QCOMPARE(cols.first(), QStringLiteral("Part_Number"));
            QVERIFY2(cols.contains(QStringLiteral("Custom")), qPrintable(type));
            // A table with a wire count needs a rule for the pair of type and count; one without
            // it needs a rule for the type alone.
            const bool hasWires = cols.contains(QStringLiteral("Number_of_Wire"));
            QSqlQuery sensors = run(QStringLiteral("SELECT * FROM %1").arg(quoted(type)));
            int rows = 0;
            QSet<QString> partNumbers;
            while (sensors.next()) {
                ++rows;
                // Part numbers are compared without regard to case and extra blanks, so "Ab 1" and
                // "ab  1" count as the same part and fail.
                const QString part = sensors.value(0).toString().simplified().toLower();
                QVERIFY2(!part.isEmpty() && !partNumbers.contains(part), qPrintable(type + QLatin1Char(' ') + part));
                partNumbers.insert(part);
                // A value starting with "y" marks a row as custom, and a shipped sensor must not
                // carry that mark.
                QVERIFY2(!sensors.value(QStringLiteral("Custom")).toString().startsWith(QLatin1Char('y'), Qt::CaseInsensitive), qPrintable(part));
                QSqlQuery rule(db);
                if (hasWires) {
                    rule.prepare(QStringLiteral("SELECT * FROM sensorRule WHERE Type = ? AND Number_of_Wire = ?"));
                    rule.addBindValue(type);
                    rule.addBindValue(sensors.value(QStringLiteral("Number_of_Wire")).toString());
                } else {
                    rule.prepare(QStringLiteral("SELECT * FROM sensorRule WHERE Type = ?"));
                    rule.addBindValue(type);
                }
                QVERIFY(rule.exec());
                QVERIFY2(rule.next(), qPrintable(QStringLiteral("no rule for %1 %2").arg(type, part)));
                // Every sensor is measured in the 3-lead mode: mode 1 is not
                // supported by the kit, and a rule that changes the mode would
                // re-activate the previous sensor on the way.
                QCOMPARE(rule.value(QStringLiteral("OP_MODE")).toString().toInt(), 3);
            }
            QVERIFY2(rows > 0, qPrintable(type));
            if (type == QLatin1String("DC")) {
                QCOMPARE(rows, 1);
                QVERIFY(partNumbers.contains(QStringLiteral("dc")));
            }
        }
        for (const char *type : {"Oxygen", "CO", "H2S", "NO2", "SO2", "DC"})
            QVERIFY2(seen.contains(QLatin1String(type)), type);
    }

    void sensorValuesParse_data() { addDevices(); }
    void sensorValuesParse()
    {
        QSqlQuery oxygen = run(QStringLiteral("SELECT * FROM Oxygen"));
        while (oxygen.next()) {
            const QString part = oxygen.value(0).toString();
            bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
            // The comparison calls number() first, which sets ok1, so the order of the two
            // conditions matters here and in the similar checks below.
            QVERIFY2(number(oxygen.value(QStringLiteral("Output_in_air_(uA)")), &ok1) > 0 && ok1, qPrintable(part));
            QVERIFY2(number(oxygen.value(QStringLiteral("Tolerance_in_Air_(uA)")), &ok2) >= 0 && ok2, qPrintable(part));
            const QString range = oxygen.value(QStringLiteral("Nominal_Range")).toString();
            // The third word is the upper end of the range: "0 to 25%" splits into "0", "to" and
            // "25%", and without the sign that gives 25. With fewer words value(2) is empty and
            // the parse fails.
            QVERIFY2(range.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(2).remove(QLatin1Char('%')).toDouble(&ok3) > 0 && ok3, qPrintable(range));
            // The number itself is not used; the call is made for ok4, which tells whether the
            // first word is a whole number.
            oxygen.value(QStringLiteral("RLOAD")).toString().section(QLatin1Char(' '), 0, 0).toInt(&ok4);
            QVERIFY2(ok4, qPrintable(part));
            QCOMPARE(oxygen.value(QStringLiteral("Number_of_Wire")).toString(), QStringLiteral("2"));
            for (const char *c : {"Capacitance_(Farad)", "Resistance_(Ohm)"}) {
                bool ok = false;
                QVERIFY2(number(oxygen.value(QLatin1String(c)), &ok) > 0 && ok, qPrintable(part + QLatin1Char(' ') + QLatin1String(c)));
            }
        }
        for (const char *type : {"CO", "H2S", "NO2", "SO2"}) {
            QSqlQuery gas = run(QStringLiteral("SELECT * FROM %1").arg(quoted(QLatin1String(type))));
            while (gas.next()) {
                const QString part = gas.value(0).toString();
                double low = 0, high = 0;
                QVERIFY2(parseRangeText(gas.value(QStringLiteral("Sensitivity_(nA/ppm)")).toString(), &low, &high) && low != 0 && high != 0, qPrintable(part));
                // Both ends must have the same sign. The gain check uses their mean as a divisor,
                // and ends of opposite sign could cancel to 0.
                QVERIFY2((low > 0) == (high > 0), qPrintable(part));
                QVERIFY2(parseRangeText(gas.value(QStringLiteral("Zero_Level_(nA)")).toString(), &low, &high), qPrintable(part));
                bool ok = false;
                QVERIFY2(number(gas.value(QStringLiteral("Full_Scale_Range_(ppm)")), &ok) > 0 && ok, qPrintable(part));
                // A bias of 0 or below is allowed, so only the parse is checked and not the size.
                number(gas.value(QStringLiteral("Bias_Voltage_(mV)")), &ok);
                QVERIFY2(ok, qPrintable(part));
                for (const char *c : {"Capacitance_(Farad)", "Resistance_(Ohm)"})
                    QVERIFY2(number(gas.value(QLatin1String(c)), &ok) > 0 && ok, qPrintable(part + QLatin1Char(' ') + QLatin1String(c)));
                QCOMPARE(gas.value(QStringLiteral("Number_of_Wire")).toString(), QStringLiteral("3"));
            }
        }
    }

    // The device model picks gain, zero level and bias from the sensor's
    // figures. For every shipped sensor, with the panel's start values
    // (VRef_EXT 4.1 V, supply 5.0 V) and those of a "B" board (2.5 V, 3.3 V),
    // the full-scale output must stay inside the supply and move clearly away
    // from the zero level, and the bias must land near the requested one.
    void gainAndBiasChoicesAreSensible_data()
    {
        // init() needs this column here too, so the device is listed beside the two voltages: two
        // devices with two boards each make four rows.
        QTest::addColumn<QString>("device");
        QTest::addColumn<double>("vref");
        QTest::addColumn<double>("supply");
        for (const char *device : {"zr2200", "zr2202"}) {
            QTest::addRow("%s start panel", device) << QString::fromLatin1(device) << 4.1 << 5.0;
            QTest::addRow("%s B board", device) << QString::fromLatin1(device) << 2.5 << 3.3;
        }
    }
    void gainAndBiasChoicesAreSensible()
    {
        QFETCH(double, vref);
        QFETCH(double, supply);
        QSqlQuery oxygen = run(QStringLiteral("SELECT * FROM Oxygen"));
        while (oxygen.next()) {
            const QString part = oxygen.value(0).toString();
            const double out = number(oxygen.value(QStringLiteral("Output_in_air_(uA)")));
            const double tolerance = number(oxygen.value(QStringLiteral("Tolerance_in_Air_(uA)")));
            const double percent = oxygen.value(QStringLiteral("Nominal_Range")).toString()
                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts).value(2).remove(QLatin1Char('%')).toDouble();
            // Largest current in ampere: the output is scaled from 20.9 to the upper end of the
            // range and raised by the tolerance. With 100 uA, a tolerance of 20 uA and 25%, this
            // is 100 / 20.9 × 25 × 1.2 = 143.5 uA.
            const double imax = out / 20.9 * 1e-6 * percent * (tolerance / out + 1);
            const double zero = vref * 2.0 / 3.0;
            // At 143.5 uA and 4.1 V the target is 2.747 / 143.5e-6, about 19.1 kilohms, for which
            // the zr2200 list gives 14000.
            const double gain = chosenGain(0.67 * vref / imax);
            // The oxygen current pulls the output down from the zero level: 2.733 V less 143.5 uA
            // × 14000 ohms leaves about 0.72 V, which is above the 0.05 V floor and far more than
            // a quarter below the zero level.
            const double fullScale = zero - imax * gain;
            QVERIFY2(fullScale > 0.05, qPrintable(QStringLiteral("%1: %2 V").arg(part).arg(fullScale)));
            QVERIFY2(zero - fullScale > 0.25 * zero, qPrintable(QStringLiteral("%1: %2 V").arg(part).arg(fullScale)));
            // the recommended load is one the chip offers or below the largest
            QVERIFY2(oxygen.value(QStringLiteral("RLOAD")).toString().toInt() <= 100, qPrintable(part));
        }
        const Field bias = fields[QStringLiteral("BIAS")];
        for (const char *type : {"CO", "H2S", "NO2", "SO2"}) {
            QSqlQuery gas = run(QStringLiteral("SELECT * FROM %1").arg(quoted(QLatin1String(type))));
            while (gas.next()) {
                const QString part = gas.value(0).toString();
                double low = 0, high = 0;
                parseRangeText(gas.value(QStringLiteral("Sensitivity_(nA/ppm)")).toString(), &low, &high);
                // The mean sensitivity stands for the sensor, and 1e9 turns nA into A: 50 to 100
                // nA/ppm over 1000 ppm gives 75 uA. A negative sensitivity makes the current
                // negative.
                const double imax = number(gas.value(QStringLiteral("Full_Scale_Range_(ppm)"))) * (low + high) / 2 / 1e9;
                // The sign of the current decides where the output starts: low (0.2 of the
                // reference) when it will rise, high (two thirds) when it will fall, so that there
                // is room in the direction of movement.
                const double a = imax > 0 ? 0.2 : 0.67;
                const double zero = imax > 0 ? 0.2 * vref : vref * 0.6666666666666666;
                // Without fabs a negative current would give a negative target, and chosenGain()
                // would fall back to its smallest value. For 75 uA at 4.1 V and 5.0 V the target
                // is 3 / 4.1 / 0.2 / 75e-6, about 48.8 kilohms, which gives 35000 on zr2200.
                const double gain = chosenGain(std::fabs((supply - 2.0) / vref / a / imax));
                // The sign of imax carries the direction. For the 75 uA case this is 0.82 + 2.625
                // = 3.445 V, inside the 4.9 V limit and well over 0.41 V away from the zero level.
                const double fullScale = zero + imax * gain;
                const QString where = QStringLiteral("%1: %2 V").arg(part).arg(fullScale);
                QVERIFY2(fullScale > 0.05 && fullScale < supply - 0.1, qPrintable(where));
                QVERIFY2(std::fabs(fullScale - zero) > 0.1 * vref, qPrintable(where));

                // The sign is dropped because the BIAS labels are percentages without one; the
                // direction belongs to the separate BIAS_SIGN field.
                const double wanted = std::fabs(number(gas.value(QStringLiteral("Bias_Voltage_(mV)"))) / 1000.0);
                double best = 1e9;
                // Finds the step nearest to the wanted voltage. For 300 mV at 4.1 V, a label of 8%
                // means 0.328 V and is off by 0.028 V, within the 0.05 V allowed. With no options
                // best stays at 1e9 and the check fails.
                for (const Option &o : bias.options)
                    best = qMin(best, std::fabs(o.label.section(QLatin1Char('%'), 0, 0).toDouble() * vref / 100.0 - wanted));
                QVERIFY2(best <= 0.05, qPrintable(QStringLiteral("%1: bias off by %2 V").arg(part).arg(best)));
            }
        }
    }

    void customSensorFormsMatchTheTables_data() { addDevices(); }
    void customSensorFormsMatchTheTables()
    {
        // All types except Oxygen and DC share the Gas form, so each parameter of that form must
        // be a column in each of their tables. A new gas type is drawn into the check by its
        // sensorType row.
        QStringList gasTypes;
        QSqlQuery types = run(QStringLiteral("SELECT Type FROM sensorType"));
        while (types.next())
            if (types.value(0).toString().compare(QLatin1String("Oxygen"), Qt::CaseInsensitive) != 0
                && types.value(0).toString() != QLatin1String("DC"))
                gasTypes.append(types.value(0).toString());
        QVERIFY(!gasTypes.isEmpty());

        const QStringList kinds = {QStringLiteral("text"), QStringLiteral("int"), QStringLiteral("double"), QStringLiteral("range")};
        for (const QString &form : {QStringLiteral("Oxygen"), QStringLiteral("Gas")}) {
            const QStringList tables = form == QLatin1String("Oxygen") ? QStringList({QStringLiteral("Oxygen")}) : gasTypes;
            QSqlQuery q = run(QStringLiteral("SELECT * FROM %1SensorParam").arg(form));
            QStringList names;
            while (q.next()) {
                const QString name = q.value(QStringLiteral("Name")).toString();
                names.append(name);
                for (const QString &table : tables)
                    QVERIFY2(columns(table).contains(name), qPrintable(table + QLatin1Char(' ') + name));
                const QString required = q.value(QStringLiteral("Required")).toString();
                QVERIFY2(required == QLatin1String("yes") || required == QLatin1String("no"), qPrintable(name));
                const QString kind = q.value(QStringLiteral("Type")).toString().toLower();
                QVERIFY2(kinds.contains(kind), qPrintable(name));
                // Required numbers must have a default inside their bounds. Text and optional
                // parameters are not asked for bounds.
                if (kind != QLatin1String("text") && required == QLatin1String("yes")) {
                    // A range has separate bounds for its two ends; a single number uses the Lower
                    // columns alone.
                    const QStringList ends = kind == QLatin1String("range") ? QStringList({"Lower", "Upper"}) : QStringList({"Lower"});
                    for (const QString &end : ends) {
                        bool ok1 = false, ok2 = false, ok3 = false;
                        const double def = number(q.value(end + QStringLiteral("_End_Default")), &ok1);
                        const double min = number(q.value(end + QStringLiteral("_End_Min")), &ok2);
                        const double max = number(q.value(end + QStringLiteral("_End_Max")), &ok3);
                        QVERIFY2(ok1 && ok2 && ok3 && min <= def && def <= max, qPrintable(name));
                    }
                }
                if (name == QLatin1String("Number_of_Wire")) {
                    // every wire count offered has a rule for every type of the form
                    const QStringList options = q.value(QStringLiteral("Options")).toString().split(QLatin1Char(';'));
                    QVERIFY(!options.isEmpty());
                    // Goes through each pair of table and wire count, since the choice is offered
                    // for all types of the form: with "2;3" and four gas types, eight rules must
                    // exist.
                    for (const QString &table : tables)
                        for (const QString &wires : options) {
                            QSqlQuery rule = run(QStringLiteral("SELECT * FROM sensorRule WHERE Type = ? AND Number_of_Wire = ?"), {table, wires});
                            QVERIFY2(rule.next(), qPrintable(table + QLatin1Char(' ') + wires));
                        }
                }
            }
            QVERIFY2(names.contains(QStringLiteral("Part_Number")), qPrintable(form));
            QVERIFY2(names.contains(QStringLiteral("Number_of_Wire")), qPrintable(form));
            // Part_Number is the key by which a sensor is known, so the form must ask for it and
            // take it as free text.
            QSqlQuery part = run(QStringLiteral("SELECT Required, Type FROM %1SensorParam WHERE Name = 'Part_Number'").arg(form));
            QVERIFY(part.next());
            QCOMPARE(part.value(0).toString(), QStringLiteral("yes"));
            QCOMPARE(part.value(1).toString(), QStringLiteral("text"));
        }
    }

    // A copy of a shipped sensor starts from its values in the custom sensor
    // form, so every value must be one the form offers: an option of a
    // choice, or a number the form's box holds as it is (inside its bounds,
    // at its number of decimals). Otherwise the copy silently gets another
    // value (a choice falls back to its first option). The DC input cannot be
    // copied and is left out.
    void shippedValuesAreOfferedByTheirForms_data() { addDevices(); }
    void shippedValuesAreOfferedByTheirForms()
    {
        // Collects the names of the parameters that were really compared, so that the check after
        // the loops can tell a pass from loops that skipped everything.
        QStringList checked;
        QSqlQuery types = run(QStringLiteral("SELECT Type FROM sensorType"));
        while (types.next()) {
            const QString type = types.value(0).toString();
            const QString form = type.compare(QLatin1String("Oxygen"), Qt::CaseInsensitive) == 0 ? type : QStringLiteral("Gas");
            QSqlQuery params = run(QStringLiteral("SELECT * FROM %1SensorParam").arg(form));
            while (params.next()) {
                const QString name = params.value(QStringLiteral("Name")).toString();
                const QString options = params.value(QStringLiteral("Options")).toString().simplified();
                const QString kind = params.value(QStringLiteral("Type")).toString().toLower();
                // An optional or text parameter without a list of options accepts what is typed,
                // so it needs no comparison. Options are tested first, so a text parameter that
                // has them is still checked.
                const bool freeText = params.value(QStringLiteral("Required")).toString().startsWith(QLatin1Char('n'))
                                      || kind == QLatin1String("text");
                QSqlQuery sensors = run(QStringLiteral("SELECT * FROM %1").arg(quoted(type)));
                while (sensors.next()) {
                    const bool copyable = sensors.value(QStringLiteral("Part_Number")).toString().compare(
                                              QLatin1String("DC"), Qt::CaseInsensitive) != 0;
                    // The DC row is passed over, and so is a parameter whose column the sensor's
                    // table lacks, for which indexOf() gives -1.
                    if (!copyable || sensors.record().indexOf(name) < 0)
                        continue;
                    const QString value = sensors.value(name).toString();
                    const QString where = QStringLiteral("%1 %2 %3: %4").arg(type, sensors.value(0).toString(), name, value);
                    if (!options.isEmpty()) {
                        // The option must equal the stored text exactly, blanks included: with
                        // "10;33" a stored "33" is found, but "33 " or "33.0" is not.
                        QVERIFY2(options.split(QLatin1Char(';')).contains(value), qPrintable(where));
                    } else if (!freeText) {
                        double middle = 0, low = 0, high = 0;
                        QVERIFY2(parseRange(value, middle, low, high), qPrintable(where));
                        const int decimals = kind == QLatin1String("int") ? 0 : 5;
                        // As in the form's own bounds, a range is tested at both ends and a single
                        // number at the lower one.
                        const QStringList ends = kind == QLatin1String("range") ? QStringList({"Lower", "Upper"}) : QStringList({"Lower"});
                        for (const QString &end : ends) {
                            const double shown = end == QLatin1String("Lower") ? low : high;
                            const double min = number(params.value(end + QStringLiteral("_End_Min")));
                            const double max = number(params.value(end + QStringLiteral("_End_Max")));
                            const double scale = std::pow(10.0, decimals);
                            QVERIFY2(min <= shown && shown <= max, qPrintable(where));
                            // Rounds to the decimals of the box and compares. With 5 decimals
                            // 0.0000125 becomes 1.25, rounds to 1 and comes back as 0.00001, so it
                            // fails, while 12.5 comes back unchanged. The tolerance grows with
                            // values above 1 to absorb floating-point error.
                            QVERIFY2(std::fabs(std::round(shown * scale) / scale - shown) <= 1e-12 * std::max(1.0, std::fabs(shown)),
                                     qPrintable(where));
                        }
                    }
                    checked.append(name);
                }
            }
        }
        // Choices and numbers of both forms were looked at.
        for (const char *name : {"RLOAD", "Nominal_Range", "Capacitance_(Farad)", "Sensitivity_(nA/ppm)"})
            QVERIFY2(checked.contains(QLatin1String(name)), name);
    }

    void namedFilesExist_data() { addDevices(); }
    void namedFilesExist()
    {
        QFETCH(QString, device);
        const QDir dir(working());
        QVERIFY(dir.exists(QStringLiteral("images/%1.svg").arg(device)));
        QVERIFY(dir.exists(QStringLiteral("images/rext.svg")));
        QSqlQuery rules = run(QStringLiteral("SELECT Type, Icon, Schematic FROM sensorRule"));
        while (rules.next()) {
            const QString type = rules.value(0).toString();
            const QString icon = rules.value(1).toString();
            const QString schematic = rules.value(2).toString();
            // The name is tested for being empty first, because "images/" alone names the folder,
            // and exists() would be true for it. The same holds for "docs/" in the next check.
            QVERIFY2(!icon.isEmpty() && dir.exists(QStringLiteral("images/") + icon), qPrintable(type + QLatin1Char(' ') + icon));
            QVERIFY2(!schematic.isEmpty() && dir.exists(QStringLiteral("docs/") + schematic), qPrintable(type + QLatin1Char(' ') + schematic));
            // The sensor picture sits in the 200 wide strip left of the chip,
            // between y = 212 and the caption at y = 480.
            QSvgRenderer picture(dir.filePath(QStringLiteral("images/") + icon));
            QVERIFY2(picture.isValid(), qPrintable(icon));
            // The height limit is the room between the two y positions: 480 - 212 = 268.
            QVERIFY2(picture.defaultSize().width() <= 200 && picture.defaultSize().height() <= 268, qPrintable(icon));
            QSvgRenderer sheet(dir.filePath(QStringLiteral("docs/") + schematic));
            QVERIFY2(sheet.isValid(), qPrintable(schematic));
        }
    }

    void tutorialVideosExist_data() { addDevices(); }
    void tutorialVideosExist()
    {
        QSqlQuery q = run(QStringLiteral("SELECT * FROM WelcomeWizard"));
        QStringList files;
        while (q.next()) {
            QVERIFY(!q.value(QStringLiteral("Index")).toString().isEmpty());
            QVERIFY(!q.value(QStringLiteral("Category")).toString().simplified().isEmpty());
            files.append(q.value(QStringLiteral("File")).toString());
        }
        QVERIFY(files.contains(QStringLiteral("getting_started.webm")));
        QVERIFY(files.contains(QStringLiteral("sensor_measurement.webm")));
        QVERIFY(files.contains(QStringLiteral("registers_diagram.webm")));
        const QDir videos(working() + QStringLiteral("/videos"));
        // The skip comes after the checks of the table itself, so those still count when there are
        // no videos. As soon as the folder holds one file, each file the table names must be
        // there.
        if (videos.entryList(QDir::Files).isEmpty())
            QSKIP("the videos folder is still empty");
        for (const QString &file : files)
            QVERIFY2(videos.exists(file), qPrintable(file));
    }

    void performanceTablesAreComplete_data() { addDevices(); }
    void performanceTablesAreComplete()
    {
        QSqlQuery tips = run(QStringLiteral("SELECT Param,Tooltip from EstimatePerformanceTooltip"));
        QStringList params;
        while (tips.next()) {
            params.append(tips.value(0).toString());
            QVERIFY(!tips.value(1).toString().isEmpty());
        }
        // Has to precede the loop below, which reads params[0] to params[5] by index.
        QVERIFY(params.size() >= 6);
        // The words are matched by row position, so the order of the tooltip rows matters: the
        // second must mention both "Sensor" and "RMS". Rows after the sixth are not compared.
        const QList<QStringList> words = {{"Density"}, {"Sensor", "RMS"}, {"Sensor", "p-p"},
                                          {"Corner"}, {"Output", "RMS"}, {"Output", "p-p"}};
        for (int i = 0; i < 6; ++i)
            for (const QString &w : words[i])
                QVERIFY2(params[i].contains(w, Qt::CaseInsensitive), qPrintable(params[i]));

        // One current per supply, temperature and mode, as the panel writes them.
        QList<int> modes;
        QSqlQuery m = run(QStringLiteral("SELECT OP_MODE FROM ModeRule"));
        while (m.next())
            modes.append(m.value(0).toString().toInt());
        QSqlQuery count = run(QStringLiteral("SELECT COUNT(*) FROM Power"));
        QVERIFY(count.next());
        // Together with the lookups below, which need a row for each combination of distinct
        // modes, the exact count leaves no place for duplicate or extra rows.
        QCOMPARE(count.value(0).toInt(), kSupplies.size() * kTemperatures.size() * modes.size());
        auto current = [this](const QString &supply, const QString &temp, int mode) {
            QSqlQuery q = run(QStringLiteral("SELECT \"Current_(A)\" FROM Power WHERE \"Supply_(V)\" = ? AND \"Temp_(°C)\" = ? AND OP_MODE = ?"),
                              {supply, temp, QString::number(mode)});
            // A missing row gives -1, which fails the lower bound in the loop, so a gap in the
            // table is reported with its supply, temperature and mode.
            return q.next() ? q.value(0).toDouble() : -1.0;
        };
        for (const QString &supply : kSupplies)
            for (const QString &temp : kTemperatures)
                for (int mode : modes) {
                    const double i = current(supply, temp, mode);
                    const QString where = QStringLiteral("%1 V %2 C mode %3").arg(supply, temp).arg(mode);
                    QVERIFY2(i > 1e-8 && i < 1e-3, qPrintable(where));
                    if (mode != 0)
                        QVERIFY2(i > current(supply, temp, 0), qPrintable(where));
                    // The current at 5.0 V must be the largest over the supplies, and below, the
                    // one at 85 the largest over the temperatures. Both use >= because the loop
                    // also reaches those rows and compares them with themselves.
                    QVERIFY2(current(QStringLiteral("5.0"), temp, mode) >= i, qPrintable(where));
                    QVERIFY2(current(supply, QStringLiteral("85"), mode) >= i, qPrintable(where));
                }
    }

    void helpStepsPointAtBlocks_data() { addDevices(); }
    void helpStepsPointAtBlocks()
    {
        QStringList blockSymbols;
        QSqlQuery blocks = run(QStringLiteral("SELECT Symbol FROM GraphicsBlock"));
        while (blocks.next())
            blockSymbols += symbolList(blocks.value(0).toString());
        QSqlQuery q = run(QStringLiteral("SELECT * FROM HelpBar"));
        // The columns are read by position below, so their number is pinned: two that must be
        // filled in, then the symbol.
        QCOMPARE(q.record().count(), 3);
        QStringList symbols;
        int rows = 0;
        while (q.next()) {
            ++rows;
            QVERIFY(!q.value(0).toString().isEmpty());
            QVERIFY(!q.value(1).toString().isEmpty());
            symbols.append(q.value(2).toString());
        }
        // Comes before first() and last(), which must not be called on an empty list. The first
        // and last steps belong to no block, so at least one step remains between them.
        QVERIFY(rows >= 3);
        QVERIFY(symbols.first().isEmpty());
        QVERIFY(symbols.last().isEmpty());
        // A step with a symbol must name both a known field and one that a diagram block lists,
        // otherwise there is no block to point at.
        for (const QString &s : symbols)
            if (!s.isEmpty())
                QVERIFY2(fields.contains(s) && blockSymbols.contains(s), qPrintable(s));
        for (const char *s : {"TIA_GAIN", "RLOAD", "BIAS", "INT_Z", "OP_MODE"})
            QVERIFY2(symbols.contains(QLatin1String(s)), s);
    }

    void overlayLiesOnThePicture_data() { addDevices(); }
    void overlayLiesOnThePicture()
    {
        QFETCH(QString, device);
        QSvgRenderer chip(working() + QStringLiteral("/images/%1.svg").arg(device));
        QVERIFY(chip.isValid());
        // Overlay positions are compared in the units of the picture's view box, not in its drawn
        // size, so a chip picture with another view box needs new table values.
        const QRectF bounds = chip.viewBoxF();
        QVERIFY(bounds.width() >= 900 && bounds.height() >= 600);

        for (const char *table : {"GraphicsBlock", "GraphicsText", "GraphicsShade"}) {
            QSqlQuery q = run(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            while (q.next()) {
                const QRectF r(q.value(QStringLiteral("X")).toDouble(), q.value(QStringLiteral("Y")).toDouble(),
                               q.value(QStringLiteral("Width")).toDouble(), q.value(QStringLiteral("Height")).toDouble());
                const QString where = QLatin1String(table) + QLatin1Char(' ') + q.value(QStringLiteral("Name")).toString();
                // A rectangle that reaches exactly to the edge of the picture still counts as
                // contained. Missing or unreadable sizes read as 0 and fail the test for a
                // positive size.
                QVERIFY2(r.width() > 0 && r.height() > 0 && bounds.contains(r), qPrintable(where));
            }
        }
        QSqlQuery lines = run(QStringLiteral("SELECT * FROM GraphicsLine"));
        while (lines.next()) {
            // drawn 3 right and 3 up of the stored points
            for (const char *point : {"Start", "End_Pos", "End_Neg"}) {
                // Y grows downwards, so moving up means subtracting: a stored point (0, 3) is
                // checked at (3, 0). A stored Y below 3 would leave a picture whose view box
                // starts at 0.
                const QPointF p(lines.value(QStringLiteral("%1_X").arg(QLatin1String(point))).toDouble() + 3,
                                lines.value(QStringLiteral("%1_Y").arg(QLatin1String(point))).toDouble() - 3);
                QVERIFY2(bounds.contains(p), qPrintable(lines.value(QStringLiteral("Name")).toString()));
            }
        }

        // The external resistor picture goes to the picture point (283.219, 515.2).
        QSvgRenderer rext(working() + QStringLiteral("/images/rext.svg"));
        QVERIFY(rext.isValid());
        QVERIFY(bounds.contains(QRectF(QPointF(283.219, 515.2), rext.defaultSize())));

        // Blocks do not overlap: a click always finds the block it is on.
        QList<QRectF> rects;
        QSqlQuery blocks = run(QStringLiteral("SELECT * FROM GraphicsBlock"));
        while (blocks.next()) {
            const QRectF r(blocks.value(QStringLiteral("X")).toDouble(), blocks.value(QStringLiteral("Y")).toDouble(),
                           blocks.value(QStringLiteral("Width")).toDouble(), blocks.value(QStringLiteral("Height")).toDouble());
            // Each block is compared with those before it, which covers each pair once. Blocks
            // that merely share an edge do not intersect, so neighbours may touch.
            for (const QRectF &other : qAsConst(rects))
                QVERIFY2(!r.intersects(other), qPrintable(blocks.value(QStringLiteral("Name")).toString()));
            rects.append(r);
        }
    }
};

// Supplies main() for this class. The moc output is included after it because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_MAIN(TestDeviceData)
#include "tst_devicedata.moc"
