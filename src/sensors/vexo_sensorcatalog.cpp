/*
 * Holds one table model per sensor type of a device database and lets custom sensors stand in them
 * beside the stock rows. rebuild() drives the cycle: it saves the custom rows of the old models,
 * builds new ones and has load() add the custom sensors from the device's XML file. Edits stay
 * cached in the models, so custom sensors last through that file and not through the database.
 * save() writes the custom rows plus the elements load() set aside, unless unreplaceableFile bars
 * the path. The look-ups by type and part number read the models, while findRule() queries the
 * database.
 */
#include "sensors/vexo_sensorcatalog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QXmlStreamWriter>

#include "base/messagehandler.h"
#include "base/vexo_displaytext.h"
#include "base/vexo_savefile.h"
#include "base/vexo_ui.h"
#include "base/vexo_userfolder.h"
#include "base/vexo_xml.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "sensors/sensorvalues.h"

namespace {


// The false keeps the look-up from opening a closed connection.
QSqlDatabase defaultConnection()
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

// A table model over a table whose name comes from data. The model quotes
// the name as an identifier in every statement it makes, except a name that
// the driver would take as quoted already ("[...]" or "\"...\""); such a
// name is not used at all, so data can only ever name a table.
QSqlTableModel *createTableModel(const QString &table)
{
    auto *model = new QSqlTableModel(nullptr, defaultConnection());
    // With manual submit, inserted and changed rows stay in the model until they are submitted;
    // this is what lets custom sensors be added without writing to the device database.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    const bool usable = !table.contains(QLatin1Char('[')) && !table.contains(QLatin1Char(']'))
                        && !table.startsWith(QLatin1Char('"')) && !table.endsWith(QLatin1Char('"'));
    if (!usable) {
        qDebug("The sensor type name %s cannot name a table", qUtf8Printable(table));
        // An empty model and not null, so that rebuild() can use the result unchecked: it has 0
        // rows and 0 columns.
        return model;
    }
    model->setTable(table);
    if (!model->select())
        logDebug(model->lastError().text());
    // The model hands out its rows in pieces (256 at a time from SQLite);
    // every look-up and the custom rows appended at the end need all of them.
    while (model->canFetchMore())
        model->fetchMore();
    return model;
}



// One file per device, so the custom sensors of different devices do not mix.
QString customSensorFilePath(const QString &device)
{
    return Vexo_UserFolder::filePath(QStringLiteral(".Custom_Sensor_%1.xml").arg(device));
}

// "yes", as completeCustomRecord() writes it, and a bare "Y" both count.
bool isCustomText(const QString &text)
{
    return text.startsWith(QLatin1Char('y'), Qt::CaseInsensitive);
}

// The name-to-value map of a sensor's property elements (their element name
// in any case); a later property of a name replaces an earlier one.
QHash<QString, QString> propertyValues(const QDomElement &properties)
{
    QHash<QString, QString> values;
    for (QDomNode child = properties.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName().compare(QLatin1String("property"), Qt::CaseInsensitive) != 0)
            continue;
        const QDomElement property = child.toElement();
        values.insert(property.attribute(QStringLiteral("name")), property.attribute(QStringLiteral("value")));
    }
    return values;
}

// firstChildElement() of a null element is null again, so a missing level gives a null result and
// callers need to test only that.
QDomElement propertiesOf(const QDomElement &sensor)
{
    return sensor.firstChildElement(QStringLiteral("component")).firstChildElement(QStringLiteral("properties"));
}

// Whether an accepted sensor element lives on as a custom row of its type,
// which the file written next holds again; any other element is kept as it
// was, so that what this program does not take over is not lost.
bool becomesCustomRow(const QDomElement &sensor)
{
    // Asks for a leading "y" just as save() does through isCustomRecord(), so an element that
    // save() would not write as a row is kept instead.
    const QHash<QString, QString> values = propertyValues(propertiesOf(sensor));
    return isCustomText(values.value(QStringLiteral("Custom")));
}

// Writes an element the reader kept, with its attributes, text and children.
void writeKeptNode(QXmlStreamWriter &writer, const QDomNode &node)
{
    if (node.isElement()) {
        // What XML cannot name is not written (the file was kept as it was
        // when it was read).
        const QDomElement element = node.toElement();
        if (!Vexo_Xml::isName(element.tagName()))
            return;
        writer.writeStartElement(element.tagName());
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (Vexo_Xml::isName(attribute.name()))
                writer.writeAttribute(attribute.name(), Vexo_Xml::writableText(attribute.value()));
        }
        // Recursion in document order keeps nested elements and the text between them in their
        // places.
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            writeKeptNode(writer, child);
        writer.writeEndElement();
    } else if (node.isCDATASection()) {
        writer.writeCDATA(Vexo_Xml::writableText(node.toCDATASection().data()));
    } else if (node.isText()) {
        writer.writeCharacters(Vexo_Xml::writableText(node.toText().data()));
    } else if (node.isComment()) {
        // A comment ends at the first "--".
        writer.writeComment(Vexo_Xml::writableText(node.toComment().data()).replace(QLatin1String("--"), QLatin1String("- -")));
    }
}

// A missing column or a cell that is no number counts as 0, so test the result before dividing by
// it.
double numberOf(const QSqlRecord &record, const QString &column)
{
    return parsePlainNumber(record.value(column).toString().trimmed());
}

void setIfPresent(QSqlRecord &record, const QString &column, const QString &value)
{
    if (record.contains(column))
        record.setValue(column, value);
}

// How many refused entries the message names one by one.
constexpr int NamedRefusals = 12;

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", ...
QString ordinal(int n)
{
    // 11, 12 and 13 take "th" in every hundred, hence the look at the last two digits: 111 leaves
    // 11 and gives "111th", 121 leaves 21 and gives "121st".
    const int lastTwo = n % 100;
    const int last = n % 10;
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            return Vexo_SensorCatalog::tr("%1st", "ordinal number").arg(n);
        if (last == 2)
            return Vexo_SensorCatalog::tr("%1nd", "ordinal number").arg(n);
        if (last == 3)
            return Vexo_SensorCatalog::tr("%1rd", "ordinal number").arg(n);
    }
    return Vexo_SensorCatalog::tr("%1th", "ordinal number").arg(n);
}

// An element the reader kept can be written again as it was: its name and
// those of its attributes and descendants are XML names.
bool namesWritable(const QDomNode &node)
{
    // Applies the same name test as writeKeptNode(), which leaves out what fails it without a
    // word. The two must agree, or load() could not tell the user what will be dropped.
    if (!node.isElement())
        return true;
    const QDomElement element = node.toElement();
    if (!Vexo_Xml::isName(element.tagName()))
        return false;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        if (!Vexo_Xml::isName(attributes.item(i).toAttr().name()))
            return false;
    }
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!namesWritable(child))
            return false;
    }
    return true;
}

// What a custom sensor's record gets besides the dialog's values: the
// figures derived from them for the types that have such, and the mark of a
// custom sensor.
void completeCustomRecord(QSqlRecord &record, const QString &type)
{
    if (type == QLatin1String("RTD")) {
        // A class starting with a capital "A" gives 0.06; any other class, or none, gives 0.12.
        setIfPresent(record, QStringLiteral("Error@0\u00B0C_(+/-Ohm)"),
                     record.value(QStringLiteral("Class")).toString().startsWith(QLatin1Char('A'))
                         ? QStringLiteral("0.06")
                         : QStringLiteral("0.12"));
        // The product of the two columns: 0.00385 and 100 give 0.385. If either is missing or
        // unreadable the result is 0.
        const double sensitivity = numberOf(record, QStringLiteral("TCR_(Ohm/Ohm/\u00B0C)"))
                                   * numberOf(record, QStringLiteral("Resistance@0\u00B0C_(Ohm)"));
        setIfPresent(record, QStringLiteral("Sensitivity_(mv/\u00B0C)"), QString::number(sensitivity, 'g', 15));
    } else if (type == QLatin1String("Pressure") || type == QLatin1String("LoadCell")) {
        // Both types divide the full scale output by the maximum and differ only in their column
        // names: 100 mV at 50 psi gives 2 mV/psi.
        const bool pressure = type == QLatin1String("Pressure");
        const QString maxColumn = pressure ? QStringLiteral("Max_(psi)") : QStringLiteral("Max_(lbf)");
        const QString sensitivityColumn = pressure ? QStringLiteral("Sensitivity_(mV/psi)")
                                                   : QStringLiteral("Sensitivity_(mV/lbf)");
        if (record.contains(maxColumn)) {
            const double maximum = numberOf(record, maxColumn);
            // A blank or unreadable maximum reads as 0; the sensitivity then keeps the value the
            // record came with instead of becoming infinite.
            if (maximum != 0.0) {
                const double sensitivity = numberOf(record, QStringLiteral("Full_Scale_Output_(+/-mV)")) / maximum;
                setIfPresent(record, sensitivityColumn, QString::number(sensitivity, 'g', 15));
            }
        }
    }
    // Set for every type, with or without derived figures. Without this mark save() would pass
    // over the sensor.
    setIfPresent(record, QStringLiteral("Custom"), QStringLiteral("yes"));
}

} // namespace

Vexo_SensorCatalog::Vexo_SensorCatalog(QObject *parent)
    : QObject(parent)
{
}

Vexo_SensorCatalog::~Vexo_SensorCatalog()
{
    clear();
}

// The models are created without a parent, so the catalog has to delete them itself. Custom rows
// that were not saved before are lost with them. Emptying the map and nulling the pointer make a
// second call harmless and let the look-ups find nothing.
void Vexo_SensorCatalog::clear()
{
    qDeleteAll(sensorModels);
    sensorModels.clear();
    delete sensorTypeModel;
    sensorTypeModel = nullptr;
}

// The order of steps is essential: save() and load() both derive their file from modelsDevice, so
// the old rows are written before the name changes and the new file is read after it.
void Vexo_SensorCatalog::rebuild(const QString &deviceName)
{
    // A rebuild (another device database): the custom sensors of the models
    // being replaced are written to their device's file first, so that they
    // are not lost with the models.
    QSqlTableModel *previousTypeModel = sensorTypeModel;
    const QList<QSqlTableModel *> previousModels = sensorModels.values();
    // On the first call there are no models yet and nothing is written. A failed save does not
    // stop the rebuild.
    if (sensorTypeModel && !modelsDevice.isEmpty())
        save();
    // Only empties the map; the old models live on in previousModels, as views may still show
    // them.
    sensorModels.clear();

    modelsDevice = deviceName;
    sensorTypeModel = createTableModel(QStringLiteral("sensorType"));
    for (int column = 0; column < sensorTypeModel->columnCount(); ++column) {
        const QString name = sensorTypeModel->headerData(column, Qt::Horizontal).toString();
        // Changes just the title a view shows. Records keep the column names of the table, on
        // which the look-ups by name depend.
        sensorTypeModel->setHeaderData(column, Qt::Horizontal, Vexo_DisplayText::sensorColumnTitle(name, false));
    }
    for (int row = 0; row < sensorTypeModel->rowCount(); ++row) {
        const QString type = sensorTypeModel->record(row).value(QStringLiteral("Type")).toString();
        QSqlTableModel *model = createTableModel(type);
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString name = model->headerData(column, Qt::Horizontal).toString();
            model->setHeaderData(column, Qt::Horizontal, Vexo_DisplayText::sensorColumnTitle(name, true));
        }
        // A type listed twice in sensorType: the later model takes its place, and the earlier one
        // is deleted because inserting would lose the only pointer to it.
        if (QSqlTableModel *earlier = sensorModels.value(type))
            delete earlier;
        sensorModels.insert(type, model);
    }
    // Comes before the signal, so views that switch over find the custom rows already in place.
    load();
    // The views go from the old models straight to the new ones; the old
    // ones are deleted once no view shows them.
    emit modelsReplaced();
    qDeleteAll(previousModels);
    delete previousTypeModel;
}

// Taken from the rows of sensorType and not from the keys of sensorModels, so the order is that of
// the table.
QStringList Vexo_SensorCatalog::types() const
{
    QStringList list;
    if (!sensorTypeModel)
        return list;
    for (int row = 0; row < sensorTypeModel->rowCount(); ++row)
        list.append(sensorTypeModel->record(row).value(QStringLiteral("Type")).toString());
    return list;
}

QStringList Vexo_SensorCatalog::partNumbers(const QString &type) const
{
    QStringList list;
    const QSqlTableModel *model = sensorModels.value(type);
    if (!model)
        return list;
    // Column 0 serves as the part number by position, here and in the other look-ups, so a sensor
    // table has to begin with it.
    for (int row = 0; row < model->rowCount(); ++row)
        list.append(model->record(row).value(0).toString());
    return list;
}

// Ignores case and surplus white space on both sides: " abc  1" finds "ABC 1". The first match in
// row order is returned, and an empty record means there is none.
QSqlRecord Vexo_SensorCatalog::findSensorRecord(const QString &type, const QString &partNumber) const
{
    const QString wanted = partNumber.simplified();
    const QSqlTableModel *model = sensorModels.value(type);
    if (!model)
        return QSqlRecord();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QSqlRecord record = model->record(row);
        if (record.isEmpty())
            continue;
        if (record.value(0).toString().simplified().compare(wanted, Qt::CaseInsensitive) == 0)
            return record;
    }
    return QSqlRecord();
}

// A sensor whose table has a wire count selects its rule by type and count, any other by type
// alone. Only the first matching row is used, and rule is left untouched when the result is false.
bool Vexo_SensorCatalog::findRule(const QString &type, const QSqlRecord &sensor, QSqlRecord &rule) const
{
    QSqlQuery query(defaultConnection());
    const bool byWires = sensor.contains(QStringLiteral("Number_of_Wire"));
    if (byWires) {
        // The bound value is text, so the column is cast to text as well: a 3 stored as an integer
        // then matches "3".
        query.prepare(QStringLiteral("SELECT * FROM sensorRule WHERE Type = ? AND CAST(Number_of_Wire AS TEXT) = ?"));
        query.addBindValue(type);
        query.addBindValue(sensor.value(QStringLiteral("Number_of_Wire")).toString());
    } else {
        query.prepare(QStringLiteral("SELECT * FROM sensorRule WHERE Type = ?"));
        query.addBindValue(type);
    }
    if (!(query.exec() && query.next())) {
        // Having no rule is an ordinary outcome and is not logged; a database error is.
        if (query.lastError().isValid())
            logDebug(query.lastError().text());
        return false;
    }
    rule = query.record();
    return true;
}

// Takes each column name of the rule as the name of a register field. Columns for which the map
// has no widget are skipped, so the rule table may hold other data too.
void Vexo_SensorCatalog::applyRuleFields(const QSqlRecord &rule, Vexo_RegisterMap *map)
{
    if (!map)
        return;
    for (int i = 0; i < rule.count(); ++i) {
        Vexo_RegisterWidget *field = map->registerWidget(rule.fieldName(i), 0, false);
        if (!field)
            continue;
        // A cell that does not convert to an integer leaves its field as it is, whereas 0 is
        // written like any other number.
        bool isNumber = false;
        const int value = rule.value(i).toInt(&isNumber);
        if (isNumber)
            field->setValue(value);
    }
}

// Forgets which sensor is chosen; the models stay as they are.
void Vexo_SensorCatalog::clearActiveSensor()
{
    currentSensorType.clear();
    currentPartNumber.clear();
    schematicFile.clear();
}

// Searches by the start of the column name because the rest carries the unit: the prefix
// "Sensitivity" finds "Sensitivity_(mV/psi)" and gives the unit "mV/psi". The first matching
// column counts, so the prefix must be long enough to tell columns apart. If none matches, value
// and unit stay unchanged.
bool Vexo_SensorCatalog::readCharacteristic(const QSqlRecord &record, const QString &prefix, double &value, QString &unit)
{
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        value = record.value(i).toDouble();
        // The last brackets hold the unit: "Error_(+/-)_(mV)" gives "mV". Without a closed pair
        // the unit is empty.
        const int open = name.lastIndexOf(QLatin1Char('('));
        const int close = name.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < 0 || close < open)
            unit.clear();
        else
            unit = name.mid(open + 1, close - open - 1).simplified();
        return true;
    }
    return false;
}

// Returns the spelling used as a key of sensorModels, which its exact look-up needs. An exact
// match goes before one that differs in case.
QString Vexo_SensorCatalog::matchSensorType(const QString &type) const
{
    if (sensorModels.contains(type))
        return type;
    for (auto it = sensorModels.constBegin(); it != sensorModels.constEnd(); ++it) {
        if (it.key().compare(type, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return QString();
}

// A type whose table lacks the "Custom" column has no custom rows by this test, and save() writes
// none for it.
bool Vexo_SensorCatalog::isCustomRecord(const QSqlRecord &record)
{
    return record.contains(QStringLiteral("Custom")) && isCustomText(record.value(QStringLiteral("Custom")).toString());
}

// A null element marks a stock row, and save() sorts rows by that. Every column goes in as text,
// the derived figures included, so loading does not have to compute them again.
QDomElement Vexo_SensorCatalog::customSensorComponent(QDomDocument &doc, const QSqlRecord &record)
{
    if (!isCustomRecord(record))
        return QDomElement();
    QDomElement component = doc.createElement(QStringLiteral("component"));
    QDomElement properties = doc.createElement(QStringLiteral("properties"));
    component.appendChild(properties);
    for (int i = 0; i < record.count(); ++i) {
        QDomElement property = doc.createElement(QStringLiteral("property"));
        property.setAttribute(QStringLiteral("name"), record.fieldName(i));
        property.setAttribute(QStringLiteral("value"), record.value(i).toString());
        properties.appendChild(property);
    }
    return component;
}

QString Vexo_SensorCatalog::customSensorFile() const
{
    return customSensorFilePath(modelsDevice);
}

// Rewrites the whole file of the current device from two sources: the custom rows of all models,
// then the elements load() set aside. The first two refusals come before anything is written.
bool Vexo_SensorCatalog::save()
{
    if (!Vexo_UserFolder::ensure(promptParent))
        return false;
    const QString path = customSensorFile();
    // Set by load() when the present file could be neither read nor copied; writing now would
    // destroy what it holds.
    if (unreplaceableFile == path) {
        qDebug("Custom sensor file %s was unreadable and could not be kept aside; it is not replaced",
               qUtf8Printable(path));
        return false;
    }

    // Written with the stream writer rather than from a document, so that the
    // attributes come in a fixed order and the same sensors always give the
    // same bytes.
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("sensors_list"));
    // Needed only to create the elements customSensorComponent() returns; it is not itself
    // written.
    QDomDocument doc;
    for (auto it = sensorModels.constBegin(); it != sensorModels.constEnd(); ++it) {
        const QSqlTableModel *model = it.value();
        if (!model)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QDomElement component = customSensorComponent(doc, model->record(row));
            if (component.isNull())
                continue;
            writer.writeStartElement(QStringLiteral("sensor"));
            writer.writeAttribute(QStringLiteral("type"), Vexo_Xml::writableText(it.key()));
            writer.writeStartElement(QStringLiteral("component"));
            writer.writeStartElement(QStringLiteral("properties"));
            const QDomNodeList properties = component.firstChildElement(QStringLiteral("properties")).childNodes();
            for (int i = 0; i < properties.size(); ++i) {
                const QDomElement property = properties.at(i).toElement();
                writer.writeEmptyElement(QStringLiteral("property"));
                writer.writeAttribute(QStringLiteral("name"), Vexo_Xml::writableText(property.attribute(QStringLiteral("name"))));
                writer.writeAttribute(QStringLiteral("value"), Vexo_Xml::writableText(property.attribute(QStringLiteral("value"))));
            }
            writer.writeEndElement();
            writer.writeEndElement();
            writer.writeEndElement();
        }
    }
    // The path test keeps elements read from one device's file out of the file of another.
    if (keptCustomSensorsFile == path) {
        const QDomElement kept = keptCustomSensors.documentElement();
        for (QDomElement sensor = kept.firstChildElement(); !sensor.isNull(); sensor = sensor.nextSiblingElement())
            writeKeptNode(writer, sensor);
    }
    writer.writeEndElement();
    writer.writeEndDocument();

    QString reason;
    // The text is complete in memory before the file is touched at all.
    if (!Vexo_Xml::save(path, data, &reason)) {
        Vexo_Ui::warning(promptParent, tr("Failed to save custom sensor"),
                         tr("Can not open file for write : %1").arg(path) + QLatin1Char('\n') + reason);
        return false;
    }
    return true;
}

// Takes one entry of the list into the model of its type. True means that nothing is wrong with
// the entry, not that a row was added: an element without content and a sensor not marked as
// custom are accepted and passed over, and load() keeps those for the file. False means refused,
// and is counted in the message to the user.
bool Vexo_SensorCatalog::loadCustomSensorNode(QDomNode node)
{
    if (node.nodeName().compare(QLatin1String("sensor"), Qt::CaseInsensitive) != 0)
        return false;
    if (!node.hasChildNodes())
        return true;

    QDomElement sensor = node.toElement();
    if (sensor.isNull() || !sensor.hasAttribute(QStringLiteral("type")))
        return false;
    const QString type = matchSensorType(sensor.attribute(QStringLiteral("type")));
    if (type.isEmpty())
        return false;
    // DOM nodes are shared handles, so this also changes the caller's document. load() therefore
    // copies the element before it calls here.
    sensor.setAttribute(QStringLiteral("type"), type);

    const QDomElement properties = propertiesOf(sensor);
    if (properties.isNull())
        return false;

    const QHash<QString, QString> values = propertyValues(properties);

    // The part number decides below whether the sensor replaces a row or is added, so an entry
    // without one is refused.
    const auto partNumber = values.constFind(QStringLiteral("Part_Number"));
    if (partNumber == values.constEnd())
        return false;
    // No mark, or one beginning with "n", means a sensor that is not custom and needs no row from
    // this file.
    const auto custom = values.constFind(QStringLiteral("Custom"));
    if (custom == values.constEnd() || custom.value().startsWith(QLatin1Char('n'), Qt::CaseInsensitive))
        return true;

    QSqlTableModel *model = sensorModels.value(type);
    if (!model)
        return false;
    // Starts from an empty record with the table's columns. Properties the table does not know are
    // dropped from the row, and columns the entry lacks get a single space.
    QSqlRecord record = model->record();
    for (int i = 0; i < record.count(); ++i)
        record.setValue(i, values.value(record.fieldName(i), QStringLiteral(" ")));

    // A part number already present is decided by the row that has it: a stock row is never
    // overwritten and the entry is refused, while a custom row is replaced. Of two custom entries
    // with the same number the later one therefore wins.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QSqlRecord existing = model->record(row);
        if (existing.isEmpty() || existing.value(0).toString().compare(partNumber.value(), Qt::CaseInsensitive) != 0)
            continue;
        if (!isCustomText(existing.value(QStringLiteral("Custom")).toString()))
            return false;
        model->setRecord(row, record);
        return true;
    }
    // Row -1 appends at the end.
    return model->insertRecord(-1, record);
}

// Adds the custom sensors of the current device's file to the newly built models. A file that
// cannot be opened is barred from replacement; one that is not a sensor list is copied aside and
// nothing is taken from it. In a valid list each entry stands alone, so a refused one does not
// stop the others.
void Vexo_SensorCatalog::load()
{
    const QString path = customSensorFile();
    // This attempt may succeed where the last one failed, so the bar on this path is lifted first
    // and set again only on a new failure.
    if (unreplaceableFile == path)
        unreplaceableFile.clear();
    // The elements of this file that do not become custom rows.
    keptCustomSensorsFile = path;
    // Renewed before the early returns below, so that no elements of a previously read file remain
    // when this one is missing or unreadable.
    keptCustomSensors = QDomDocument();
    QDomElement kept = keptCustomSensors.createElement(QStringLiteral("sensors_list"));
    keptCustomSensors.appendChild(kept);

    QFile file(path);
    // Normal for a device without custom sensors, so there is no message.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Unreadable now, but it may hold the user's sensors: never replace it.
        if (QFileInfo(path).isFile())
            unreplaceableFile = path;
        return;
    }
    const QByteArray data = Vexo_Xml::readLimited(&file);
    file.close();

    // A file that is not taken over as a whole is kept beside itself before
    // anything replaces it; what the message adds about that.
    const auto keepAside = [this, &path]() {
        bool kept = false;
        const QString note = Vexo_SaveFile::keepCopyNote(path, kept);
        // With no copy made, the original is the only one left, and save() must not write over it.
        if (!kept)
            unreplaceableFile = path;
        return note;
    };

    QDomDocument doc;
    Vexo_Xml::ParseError error;
    if (!Vexo_Xml::parse(data, doc, &error)) {
        const QString note = keepAside();
        Vexo_Ui::critical(promptParent, tr("Error"),
                          error.describe(tr("Load custom sensor file %1 failed at row %2 column %3 : %4"), path)
                              + QLatin1Char('\n') + note);
        return;
    }

    const QDomElement list = doc.documentElement();
    if (list.tagName().compare(QLatin1String("sensors_list"), Qt::CaseInsensitive) != 0) {
        const QString note = keepAside();
        Vexo_Ui::warning(promptParent, tr("Warning"),
                         tr("The custom sensor file %1 holds no sensor list: its root element is <%2>, not "
                            "<sensors_list>. None of its sensors is loaded.")
                                 .arg(path, Vexo_Xml::writableText(list.tagName()).left(40))
                             + QLatin1Char('\n') + note);
        return;
    }
    int count = 0;
    QStringList refused;
    int refusedCount = 0;
    bool unwritable = false;
    for (QDomNode node = list.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Remarks and processing instructions are not sensors.
        if (node.isComment() || node.isProcessingInstruction())
            continue;
        // Counted before the entry is tried, so the ordinals in the message start at 1 and include
        // accepted entries.
        ++count;
        const QDomNode original = keptCustomSensors.importNode(node, true); // before the type is rewritten
        const bool accepted = loadCustomSensorNode(node);
        // Keeps each element that save() would not write from a row: a refused one, one without
        // content, or one whose mark does not begin with "y". Stray text is counted as refused but
        // not kept.
        if (node.isElement() && !(accepted && node.hasChildNodes() && becomesCustomRow(node.toElement()))) {
            kept.appendChild(original);
            unwritable = unwritable || !namesWritable(original);
        }
        if (accepted)
            continue;
        ++refusedCount;
        // Beyond the limit only refusedCount goes on, which later yields the "more" part of the
        // message.
        if (refused.size() < NamedRefusals)
            refused.append(ordinal(count));
    }
    // Elements kept without being refused, such as sensors not marked as custom, are no reason for
    // a message as long as their names can be written.
    if (refusedCount == 0 && !unwritable)
        return;
    // Besides writing such entries back, the file is also kept as it was,
    // for the user to look at what was refused.
    const QString note = keepAside();
    QString text;
    if (refusedCount == 1) {
        text = tr("Failed to load %1 sensor in the sensor list").arg(refused.first());
    } else if (refusedCount > 1) {
        // With 15 refusals 12 are named and "3 more" is added as the last item.
        if (refusedCount > refused.size())
            refused.append(tr("%1 more").arg(refusedCount - refused.size()));
        // At least two items are present here, so the joined part is never empty: three refusals
        // may read "1st, 3rd and 5th".
        const QString last = refused.takeLast();
        text = tr("Failed to load %1 sensors in the sensor list: the %2")
                   .arg(refusedCount)
                   .arg(tr("%1 and %2", "the end of a list").arg(refused.join(tr(", ", "list separator")), last));
    }
    // This can be the only trouble, with nothing refused; the text is then still empty and gets no
    // line break in front.
    if (unwritable)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n"))
                + tr("Some of its entries have names that cannot be written to an XML file again; they are left out "
                     "when the file is written.");
    Vexo_Ui::warning(promptParent, tr("Warning"), text + QLatin1Char('\n') + note);
}

// Mode 2 writes the record over sourceRow; any other mode appends it and ignores sourceRow. The
// result is the row used, or -1 for an unknown type or when the model refuses the record. The
// record is a copy because its part number and derived columns are changed here. The file is not
// written; that takes save() or the next rebuild().
int Vexo_SensorCatalog::addCustomSensor(const QString &type, QSqlRecord record, int mode, int sourceRow)
{
    QSqlTableModel *model = sensorModels.value(type);
    if (!model)
        return -1;
    if (record.count() > 0) {
        // A part number names one sensor of its type: one that another row
        // has (the edited row aside) gets "_2" appended, or "_3", "_4" ...
        // when that is taken as well.
        const auto taken = [model, mode, sourceRow](const QString &number) {
            for (int row = 0; row < model->rowCount(); ++row) {
                // Without this an edited sensor that keeps its number would clash with itself and
                // be renamed at every edit.
                if (mode == 2 && row == sourceRow)
                    continue;
                if (model->record(row).value(0).toString().simplified().compare(number, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        };
        const QString partNumber = record.value(0).toString().simplified();
        if (taken(partNumber)) {
            QString unique;
            // The empty test forces the first pass. With "X" and "X_2" present, "X" is taken, n =
            // 2 gives "X_2", also taken, and n = 3 gives "X_3".
            for (int n = 2; unique.isEmpty() || taken(unique); ++n)
                unique = partNumber + QStringLiteral("_%1").arg(n);
            record.setValue(0, unique);
        }
    }

    // Must come before the record is handed over, since the model stores the values as they are at
    // that moment.
    completeCustomRecord(record, type);

    int row = -1;
    if (mode == 2) {
        if (model->setRecord(sourceRow, record))
            row = sourceRow;
    } else if (model->insertRecord(-1, record)) {
        // The record was appended, so its row is the last one.
        row = model->rowCount() - 1;
    }
    return row;
}
