// Collects every text of the device databases and pictures that the program
// shows into one C++ file of QT_TRANSLATE_NOOP entries, which lupdate reads
// with the sources (cmake --build . --target quorlin_lupdate): the texts
// then stand in the translation files under the contexts of
// base/vexo_displaytext.h, and Qt Linguist handles them like the program's
// own. The file is never compiled.
//
//   devicetexts <output.cpp> <db_device.sqlite>... [<picture.svg>...]
//
// What is collected is what the program passes through the translator:
// register categories, titles, field descriptions and option labels; block
// names and the pictures' labels; the sensor tables' column titles and
// their cells that are not numbers (descriptions, "no"), the custom sensor
// form's fields and choices; the estimate names and their tool tips; the
// help steps and the tutorials. Names (part numbers, sensor types,
// manufacturers, field symbols) are not translated.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>
#include <QVector>
#include <cstdio>

#include "base/vexo_displaytext.h"

namespace {

using namespace Vexo_DisplayText;

struct Entry {
    const char *context;
    QString text;
    QString where;
};

class Collector
{
public:
    // Adds the text under the context unless it is there already or is not
    // worth translating; where tells the translator where it is shown.
    void add(const char *context, const QString &text, const QString &where)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || !wantsTranslation(trimmed))
            return;
        const QString key = QLatin1String(context) + QLatin1Char('\n') + trimmed;
        if (seen.contains(key))
            return;
        seen.insert(key);
        entries.append({context, trimmed, where});
    }

    QVector<Entry> entries;

private:
    QSet<QString> seen;
};

// Rows of a table as records; none when the database has no such table.
QVector<QSqlRecord> rows(const QSqlDatabase &db, const QString &table)
{
    QVector<QSqlRecord> result;
    if (!db.tables().contains(table, Qt::CaseInsensitive))
        return result;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(QString(table).replace(QLatin1Char('"'), QLatin1String("\"\"")))))
        return result;
    while (query.next())
        result.append(query.record());
    return result;
}

QString text(const QSqlRecord &record, const char *column)
{
    return record.value(QLatin1String(column)).toString();
}

// Columns whose cells are names, shown as they are.
bool isNameColumn(const QString &column)
{
    static const QStringList names = {QStringLiteral("Part_Number"), QStringLiteral("Type"),
                                      QStringLiteral("Manufacturer")};
    return names.contains(column, Qt::CaseInsensitive);
}

void addSensorCell(Collector &out, const QString &cell, const QString &where)
{
    if (!isNumberCell(cell))
        out.add(SensorContext, cell, where);
}

void collectDatabase(Collector &out, const QSqlDatabase &db)
{
    for (const QSqlRecord &r : rows(db, QStringLiteral("Register"))) {
        out.add(RegisterContext, text(r, "Category"), QStringLiteral("register map: a tab"));
        out.add(RegisterContext, text(r, "Title"),
                QStringLiteral("register map: the register at %1").arg(text(r, "Address")));
    }
    for (const QSqlRecord &r : rows(db, QStringLiteral("Symbol"))) {
        const QString field = text(r, "Symbol").simplified();
        out.add(RegisterContext, text(r, "Description"), QStringLiteral("register map: what %1 is").arg(field));
        const QStringList lines = text(r, "Options").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines)
            out.add(RegisterContext, optionLabel(line), QStringLiteral("register map and block diagram: a choice of %1").arg(field));
    }
    for (const QSqlRecord &r : rows(db, QStringLiteral("GraphicsBlock")))
        out.add(DiagramContext, text(r, "Name"), QStringLiteral("block diagram: the title of a block's dialog"));

    const QVector<QSqlRecord> types = rows(db, QStringLiteral("sensorType"));
    if (!types.isEmpty()) {
        const QSqlRecord columns = types.first();
        for (int c = 0; c < columns.count(); ++c)
            out.add(SensorContext, columnWords(columns.fieldName(c)), QStringLiteral("sensor types: a column title"));
    }
    for (const QSqlRecord &type : types) {
        const QString name = text(type, "Type");
        out.add(SensorContext, text(type, "Description"), QStringLiteral("sensor types: what %1 sensors are").arg(name));
        const QVector<QSqlRecord> sensors = rows(db, name);
        const QSqlRecord columns = sensors.isEmpty() ? db.record(name) : sensors.first();
        for (int c = 0; c < columns.count(); ++c)
            out.add(SensorContext, columnWords(columns.fieldName(c)), QStringLiteral("%1 sensors: a column title").arg(name));
        for (const QSqlRecord &sensor : sensors) {
            for (int c = 1; c < sensor.count(); ++c) {
                if (!isNameColumn(sensor.fieldName(c)))
                    addSensorCell(out, sensor.value(c).toString(),
                                  QStringLiteral("%1 sensors: %2").arg(name, columnWords(sensor.fieldName(c))));
            }
        }
    }
    for (const QString &form : {QStringLiteral("OxygenSensorParam"), QStringLiteral("GasSensorParam")}) {
        for (const QSqlRecord &r : rows(db, form)) {
            out.add(SensorContext, columnWords(text(r, "Name")), QStringLiteral("custom sensor form: a field"));
            const QStringList choices = text(r, "Options").split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString &choice : choices)
                addSensorCell(out, choice, QStringLiteral("custom sensor form: a choice of %1").arg(columnWords(text(r, "Name"))));
        }
    }

    for (const QSqlRecord &r : rows(db, QStringLiteral("EstimatePerformanceTooltip"))) {
        out.add(EstimateContext, text(r, "Param"), QStringLiteral("estimated performance: a row title"));
        out.add(EstimateContext, text(r, "Tooltip"), QStringLiteral("estimated performance: the tool tip of %1").arg(text(r, "Param")));
    }
    for (const QSqlRecord &r : rows(db, QStringLiteral("HelpBar"))) {
        out.add(HelpContext, text(r, "Step"), QStringLiteral("help bar: a step"));
        out.add(HelpContext, text(r, "Description"), QStringLiteral("help bar: what step %1 says").arg(text(r, "Step")));
    }
    for (const QSqlRecord &r : rows(db, QStringLiteral("WelcomeWizard"))) {
        out.add(TutorialContext, text(r, "Index"), QStringLiteral("tutorial player: a video"));
        out.add(TutorialContext, text(r, "Category").simplified(), QStringLiteral("tutorial player: a group of videos"));
    }
}

// A C string literal of the text, as lupdate reads it (UTF-8).
QString literal(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

int fail(const QString &message)
{
    std::fprintf(stderr, "devicetexts: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return fail(QStringLiteral("usage: devicetexts <output.cpp> <db_device.sqlite>... [<picture.svg>...]"));

    Collector out;
    for (const QString &input : args.mid(1)) {
        if (input.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            QFile file(input);
            if (!file.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read %1").arg(input));
            const QString picture = QFileInfo(input).fileName();
            for (const QString &label : pictureTexts(file.readAll()))
                out.add(DiagramContext, label, QStringLiteral("the picture %1").arg(picture));
            continue;
        }
        if (!QFileInfo(input).isFile())
            return fail(QStringLiteral("no database %1").arg(input));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("devicetexts"));
            db.setDatabaseName(input);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open())
                return fail(QStringLiteral("cannot open %1: %2").arg(input, db.lastError().text()));
            collectDatabase(out, db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("devicetexts"));
    }

    QSaveFile file(args.first());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot write %1").arg(args.first()));
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream << "// Written by tools/devicetexts from the device databases and pictures, for\n"
              "// lupdate; never compiled. The program translates these texts where it\n"
              "// shows them (base/vexo_displaytext.h).\n\n"
              "static const char *const deviceTexts[] = {\n";
    for (const Entry &entry : qAsConst(out.entries)) {
        stream << "    //: " << QString(entry.where).replace(QLatin1Char('\n'), QLatin1Char(' ')) << "\n"
               << "    QT_TRANSLATE_NOOP(" << literal(QLatin1String(entry.context)) << ", " << literal(entry.text) << "),\n";
    }
    stream << "};\n";
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(args.first(), file.errorString()));
    std::fprintf(stdout, "devicetexts: %d texts\n", int(out.entries.size()));
    return 0;
}
