// Custom sensors: the new/copy/edit flow through the custom sensor dialog and
// the per-user file that keeps them between runs.

#include "window/quorlin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlField>
#include <QSqlTableModel>
#include <QXmlStreamWriter>
#include <memory>

#include "base/vexo_savefile.h"
#include "base/vexo_userfolder.h"
#include "base/vexo_xml.h"
#include "sensors/sensorvalues.h"
#include "sensors/vexo_customsensordialog.h"
#include "base/vexo_ui.h"

namespace {

// Path of a custom sensor file that could not be read and could not be kept
// aside either; it is then never replaced by this window.
const char *const KeptFileProperty = "vexoKeptCustomSensorFile";

QString customSensorFilePath(const QString &device)
{
    return Vexo_UserFolder::filePath(QStringLiteral(".Custom_Sensor_%1.xml").arg(device));
}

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

QDomElement propertiesOf(const QDomElement &sensor)
{
    return sensor.firstChildElement(QStringLiteral("component")).firstChildElement(QStringLiteral("properties"));
}

// Whether an accepted sensor element lives on as a custom row of its type,
// which the file written next holds again; any other element is kept as it
// was, so that what this program does not take over is not lost.
bool becomesCustomRow(const QDomElement &sensor)
{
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
    const int lastTwo = n % 100;
    const int last = n % 10;
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            return Quorlin::tr("%1st", "ordinal number").arg(n);
        if (last == 2)
            return Quorlin::tr("%1nd", "ordinal number").arg(n);
        if (last == 3)
            return Quorlin::tr("%1rd", "ordinal number").arg(n);
    }
    return Quorlin::tr("%1th", "ordinal number").arg(n);
}

// An element the reader kept can be written again as it was: its name and
// those of its attributes and descendants are XML names.
bool namesWritable(const QDomNode &node)
{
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
        setIfPresent(record, QStringLiteral("Error@0\u00B0C_(+/-Ohm)"),
                     record.value(QStringLiteral("Class")).toString().startsWith(QLatin1Char('A'))
                         ? QStringLiteral("0.06")
                         : QStringLiteral("0.12"));
        const double sensitivity = numberOf(record, QStringLiteral("TCR_(Ohm/Ohm/\u00B0C)"))
                                   * numberOf(record, QStringLiteral("Resistance@0\u00B0C_(Ohm)"));
        setIfPresent(record, QStringLiteral("Sensitivity_(mv/\u00B0C)"), QString::number(sensitivity, 'g', 15));
    } else if (type == QLatin1String("Pressure") || type == QLatin1String("LoadCell")) {
        const bool pressure = type == QLatin1String("Pressure");
        const QString maxColumn = pressure ? QStringLiteral("Max_(psi)") : QStringLiteral("Max_(lbf)");
        const QString sensitivityColumn = pressure ? QStringLiteral("Sensitivity_(mV/psi)")
                                                   : QStringLiteral("Sensitivity_(mV/lbf)");
        if (record.contains(maxColumn)) {
            const double maximum = numberOf(record, maxColumn);
            if (maximum != 0.0) {
                const double sensitivity = numberOf(record, QStringLiteral("Full_Scale_Output_(+/-mV)")) / maximum;
                setIfPresent(record, sensitivityColumn, QString::number(sensitivity, 'g', 15));
            }
        }
    }
    setIfPresent(record, QStringLiteral("Custom"), QStringLiteral("yes"));
}

} // namespace

void Quorlin::runCustomSensorDialog(int mode)
{
    const QModelIndex typeIndex = ui.tableView_sensorType->currentIndex();
    if (!typeIndex.isValid() || !sensorTypeModel)
        return;
    const QString type = sensorTypeModel->index(typeIndex.row(), 0).data().toString();
    QSqlTableModel *model = sensorModels.value(type);
    if (!model)
        return;

    const QModelIndex sensorIndex = ui.tableView_sensor->currentIndex();
    const bool haveSource = sensorIndex.isValid() && sensorIndex.model() == model;
    if (mode == 2 && !haveSource)
        return;
    const int sourceRow = haveSource ? sensorIndex.row() : -1;

    std::unique_ptr<Vexo_CustomSensorDialog> dialog(new Vexo_CustomSensorDialog);
    dialog->setupFields(type.compare(QLatin1String("Oxygen"), Qt::CaseInsensitive) == 0 ? type
                                                                                        : QStringLiteral("Gas"));

    const QSqlRecord columns = model->record();
    const QSqlRecord source = haveSource ? model->record(sourceRow) : QSqlRecord();
    if ((mode == 1 || mode == 2) && haveSource) {
        for (int i = 0; i < columns.count(); ++i)
            dialog->setFieldValue(columns.fieldName(i), source.value(columns.fieldName(i)).toString());
    }

    if (Vexo_Ui::exec(dialog.get()) != QDialog::Accepted)
        return;

    QSqlRecord record = columns;
    for (int i = 0; i < record.count(); ++i)
        record.setValue(i, dialog->fieldValue(record.fieldName(i)));
    dialog.reset();

    if (record.count() > 0) {
        // A part number names one sensor of its type: one that another row
        // has (the edited row aside) gets "_2" appended, or "_3", "_4" ...
        // when that is taken as well.
        const auto taken = [model, mode, sourceRow](const QString &number) {
            for (int row = 0; row < model->rowCount(); ++row) {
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
            for (int n = 2; unique.isEmpty() || taken(unique); ++n)
                unique = partNumber + QStringLiteral("_%1").arg(n);
            record.setValue(0, unique);
        }
    }

    completeCustomRecord(record, type);

    int row = -1;
    if (mode == 2) {
        if (model->setRecord(sourceRow, record))
            row = sourceRow;
    } else if (model->insertRecord(-1, record)) {
        row = model->rowCount() - 1;
    }
    if (row < 0)
        return;
    // Kept at once: a session that ends without a close (a logout, a crash)
    // does not lose it.
    saveCustomSensors();

    if (ui.tableView_sensor->model() == model) {
        const QModelIndex index = model->index(row, 0);
        ui.tableView_sensor->setCurrentIndex(index);
        ui.tableView_sensor->selectRow(row);
        updateSensorButtons(index);
    }
}

QDomElement Quorlin::customSensorComponent(QDomDocument &doc, const QSqlRecord &record) const
{
    if (!record.contains(QStringLiteral("Custom")) || !isCustomText(record.value(QStringLiteral("Custom")).toString()))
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

void Quorlin::saveCustomSensors()
{
    if (!Vexo_UserFolder::ensure(this))
        return;
    const QString path = customSensorFilePath(deviceName);
    if (property(KeptFileProperty).toString() == path) {
        qDebug("Custom sensor file %s was unreadable and could not be kept aside; it is not replaced",
               qUtf8Printable(path));
        return;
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
    if (keptCustomSensorsFile == path) {
        const QDomElement kept = keptCustomSensors.documentElement();
        for (QDomElement sensor = kept.firstChildElement(); !sensor.isNull(); sensor = sensor.nextSiblingElement())
            writeKeptNode(writer, sensor);
    }
    writer.writeEndElement();
    writer.writeEndDocument();

    QString reason;
    if (!Vexo_Xml::save(path, data, &reason))
        Vexo_Ui::warning(this, tr("Failed to save custom sensor"),
                         tr("Can not open file for write : %1").arg(path) + QLatin1Char('\n') + reason);
}

QString Quorlin::matchSensorType(const QString &type)
{
    if (sensorModels.contains(type))
        return type;
    for (auto it = sensorModels.constBegin(); it != sensorModels.constEnd(); ++it) {
        if (it.key().compare(type, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return QString();
}

bool Quorlin::loadCustomSensorNode(QDomNode node)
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
    sensor.setAttribute(QStringLiteral("type"), type);

    const QDomElement properties = propertiesOf(sensor);
    if (properties.isNull())
        return false;

    const QHash<QString, QString> values = propertyValues(properties);

    const auto partNumber = values.constFind(QStringLiteral("Part_Number"));
    if (partNumber == values.constEnd())
        return false;
    const auto custom = values.constFind(QStringLiteral("Custom"));
    if (custom == values.constEnd() || custom.value().startsWith(QLatin1Char('n'), Qt::CaseInsensitive))
        return true;

    QSqlTableModel *model = sensorModels.value(type);
    if (!model)
        return false;
    QSqlRecord record = model->record();
    for (int i = 0; i < record.count(); ++i)
        record.setValue(i, values.value(record.fieldName(i), QStringLiteral(" ")));

    for (int row = 0; row < model->rowCount(); ++row) {
        const QSqlRecord existing = model->record(row);
        if (existing.isEmpty() || existing.value(0).toString().compare(partNumber.value(), Qt::CaseInsensitive) != 0)
            continue;
        if (!isCustomText(existing.value(QStringLiteral("Custom")).toString()))
            return false;
        model->setRecord(row, record);
        return true;
    }
    return model->insertRecord(-1, record);
}

void Quorlin::loadCustomSensors()
{
    const QString path = customSensorFilePath(deviceName);
    if (property(KeptFileProperty).toString() == path)
        setProperty(KeptFileProperty, QVariant());
    // The elements of this file that do not become custom rows.
    keptCustomSensorsFile = path;
    keptCustomSensors = QDomDocument();
    QDomElement kept = keptCustomSensors.createElement(QStringLiteral("sensors_list"));
    keptCustomSensors.appendChild(kept);

    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Unreadable now, but it may hold the user's sensors: never replace it.
        if (QFileInfo(path).isFile())
            setProperty(KeptFileProperty, path);
        return;
    }
    const QByteArray data = Vexo_Xml::readLimited(&file);
    file.close();

    // A file that is not taken over as a whole is kept beside itself before
    // anything replaces it; what the message adds about that.
    const auto keepAside = [this, &path]() {
        bool kept = false;
        const QString note = Vexo_SaveFile::keepCopyNote(path, kept);
        if (!kept)
            setProperty(KeptFileProperty, path);
        return note;
    };

    QDomDocument doc;
    Vexo_Xml::ParseError error;
    if (!Vexo_Xml::parse(data, doc, &error)) {
        const QString note = keepAside();
        Vexo_Ui::critical(this, tr("Error"),
                          error.describe(tr("Load custom sensor file %1 failed at row %2 column %3 : %4"), path)
                              + QLatin1Char('\n') + note);
        return;
    }

    const QDomElement list = doc.documentElement();
    if (list.tagName().compare(QLatin1String("sensors_list"), Qt::CaseInsensitive) != 0) {
        const QString note = keepAside();
        Vexo_Ui::warning(this, tr("Warning"),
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
        ++count;
        const QDomNode original = keptCustomSensors.importNode(node, true); // before the type is rewritten
        const bool accepted = loadCustomSensorNode(node);
        if (node.isElement() && !(accepted && node.hasChildNodes() && becomesCustomRow(node.toElement()))) {
            kept.appendChild(original);
            unwritable = unwritable || !namesWritable(original);
        }
        if (accepted)
            continue;
        ++refusedCount;
        if (refused.size() < NamedRefusals)
            refused.append(ordinal(count));
    }
    if (refusedCount == 0 && !unwritable)
        return;
    // Besides writing such entries back, the file is also kept as it was,
    // for the user to look at what was refused.
    const QString note = keepAside();
    QString text;
    if (refusedCount == 1) {
        text = tr("Failed to load %1 sensor in the sensor list").arg(refused.first());
    } else if (refusedCount > 1) {
        if (refusedCount > refused.size())
            refused.append(tr("%1 more").arg(refusedCount - refused.size()));
        const QString last = refused.takeLast();
        text = tr("Failed to load %1 sensors in the sensor list: the %2")
                   .arg(refusedCount)
                   .arg(tr("%1 and %2", "the end of a list").arg(refused.join(tr(", ", "list separator")), last));
    }
    if (unwritable)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n"))
                + tr("Some of its entries have names that cannot be written to an XML file again; they are left out "
                     "when the file is written.");
    Vexo_Ui::warning(this, tr("Warning"), text + QLatin1Char('\n') + note);
}
