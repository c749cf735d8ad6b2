/*
 * Writes the device's external settings, active sensor and register values to an XML configuration
 * file, and applies such a file to a device again. Saving builds one element for each of the three
 * parts, joins them under a root that names the device, and writes the attributes in a fixed
 * order. Loading first checks that the file parses and belongs to this device, then applies
 * external settings, sensor, characteristics and registers in that order. The registers come last
 * and are skipped if the file's sensor did not become active. Single values that cannot be applied
 * do not stop a load; they are gathered in a Refusals object for one message, while failures that
 * end it are returned as text.
 */
#include "persistence/vexo_configfile.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cmath>

#include "base/vexo_xml.h"
#include "device/vexo_device.h"
#include "registers/vexo_registermap.h"
#include "sensors/sensorvalues.h"
#include "sensors/vexo_numberinput.h"

namespace {

// At least two digits, padded with zeros: 5 gives 0x05 and 0x1234 stays 0x1234.
QString hexText(qulonglong number)
{
    return QStringLiteral("0x%1").arg(number, 2, 16, QLatin1Char('0'));
}

// Reads a hexadecimal number with or without the "0x" prefix.
bool readHex(QString text, qulonglong maximum, qulonglong &number)
{
    // The number may be written to even when the result is false, for example when it exceeds the
    // maximum, so callers may use it only after true.
    text = text.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    if (text.isEmpty())
        return false;
    // The conversion would itself take a sign or another "0x", so the characters are checked
    // first; "0x0x10" and "-1" are refused here.
    for (const QChar c : qAsConst(text)) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    bool ok = false;
    number = text.toULongLong(&ok, 16);
    return ok && number <= maximum;
}

// How many refused values the load's message lists by name, and how much
// of each value's text it shows.
constexpr int ListedRefusals = 12;
constexpr int ShownValueLength = 40;

// The order of the attributes in a configuration file, so that the same
// state always gives the same bytes (the reader takes any order).
QStringList configurationAttributeOrder()
{
    return {QStringLiteral("version"),     QStringLiteral("device_name"), QStringLiteral("vref_ext"),
            QStringLiteral("c_ext"),       QStringLiteral("r_ext"),       QStringLiteral("supply"),
            QStringLiteral("ic_temp"),     QStringLiteral("type"),        QStringLiteral("part_number"),
            QStringLiteral("sensitivity"), QStringLiteral("offset"),      QStringLiteral("address"),
            QStringLiteral("name"),        QStringLiteral("value")};
}

} // namespace

void Vexo_ConfigFile::Refusals::clear()
{
    listed.clear();
    total = 0;
}

// Past the listing limit only the count grows, which keeps the message short however many values a
// file gets wrong.
void Vexo_ConfigFile::Refusals::add(const QString &name, const QString &text)
{
    if (listed.size() < ListedRefusals)
        listed.append(name + QStringLiteral(": ") + shownValue(text));
    ++total;
}

QStringList Vexo_ConfigFile::Refusals::lines() const
{
    QStringList all = listed;
    // With 15 refusals, the 12 listed lines are followed by "and 3 more".
    if (total > all.size())
        all.append(tr("and %1 more").arg(total - all.size()));
    return all;
}

QString Vexo_ConfigFile::Refusals::message(const QString &fileName) const
{
    // Empty text means that nothing was refused and there is nothing to show.
    if (total == 0)
        return QString();
    // Both texts go in with one arg() call, so a "%2" inside the file name is not taken for a
    // place to fill.
    return tr("These values in %1 could not be applied; the settings keep their current values:\n%2")
        .arg(fileName, lines().join(QLatin1Char('\n')));
}

QString Vexo_ConfigFile::shownValue(const QString &text)
{
    // An empty value is shown as a pair of quotes, as otherwise nothing would follow the name in
    // the message.
    if (text.isEmpty())
        return QStringLiteral("\"\"");
    QString shown;
    for (const QChar c : text.left(ShownValueLength)) {
        const QChar::Category category = c.category();
        // The text comes from the file: control characters and line separators could break up the
        // message, and format characters would go unseen, so each is shown as the replacement
        // character.
        const bool invisible = category == QChar::Other_Control || category == QChar::Other_Format
                               || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        shown.append(invisible ? QChar(QChar::ReplacementCharacter) : c);
    }
    // The ellipsis marks a cut: a text of 41 characters shows its first 40 and then the mark.
    if (text.size() > ShownValueLength)
        shown.append(QChar(0x2026));
    return shown;
}

QString Vexo_ConfigFile::characteristicText(const Vexo_NumberInput *input)
{
    // Number, one blank, unit: the form applyCharacteristic() splits again at the first blank. The
    // number has up to 12 significant digits.
    return QString::number(input->value(), 'g', 12) + QLatin1Char(' ') + input->suffix().simplified();
}

// Takes text such as "2.5 mV" into an input that may show another prefix of the same unit. On
// false the input has not been touched.
bool Vexo_ConfigFile::applyCharacteristic(Vexo_NumberInput *input, const QString &text)
{
    const QString trimmed = text.simplified();
    // Everything after the first blank is the unit; without a blank the unit is empty, which fits
    // only an input that has no suffix.
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    const QString number = blank < 0 ? trimmed : trimmed.left(blank);
    const QString unit = blank < 0 ? QString() : trimmed.mid(blank + 1);
    const QString own = input->suffix().simplified();
    double factor = 1.0;
    if (unit != own) {
        const double fileScale = Vexo_NumberInput::prefixMultiplier(unit);
        const double ownScale = Vexo_NumberInput::prefixMultiplier(own);
        // Differing units are converted only if both carry a prefix and agree after their first
        // character. A scale of 1.0 counts as no prefix, so "V" is not converted to "mV" but
        // refused.
        if (unit.size() < 2 || own.size() < 2 || fileScale == 1.0 || ownScale == 1.0 || unit.mid(1) != own.mid(1))
            return false;
        // From the file's unit to the input's: with scales of 1e-3 for "mV" and 1e-6 for "uV", 2.5
        // mV becomes 2500 uV.
        factor = fileScale / ownScale;
    }
    bool ok = false;
    const double value = parsePlainNumber(number, &ok) * factor;
    const double scale = std::pow(10.0, input->decimals());
    // The range is tested on the value as rounded to the input's decimals. With two decimals and a
    // maximum of 10, 10.004 rounds to 10.00 and is accepted, while 10.006 rounds to 10.01 and is
    // refused.
    const double rounded = std::round(value * scale) / scale;
    // The finite test is needed for NaN, which would pass both range comparisons because each of
    // them is false for it.
    if (!ok || !std::isfinite(rounded) || rounded < input->minimum() || rounded > input->maximum())
        return false;
    input->setValue(value);
    return true;
}

QDomElement Vexo_ConfigFile::sensorsListElement(QDomDocument &doc, Vexo_Device &device)
{
    QDomElement list = doc.createElement(QStringLiteral("sensors_list"));
    const Vexo_SensorCatalog &sensors = device.sensors();
    // Without an active sensor the list is still returned, just empty; load() then finds no sensor
    // to activate and goes on to the registers.
    if (!sensors.hasActiveSensor())
        return list;
    const QSqlRecord record = device.activeSensorRecord();
    if (record.isEmpty() || record.isNull(0))
        return list;
    QDomElement sensor = doc.createElement(QStringLiteral("sensor"));
    sensor.setAttribute(QStringLiteral("type"), sensors.currentSensorType);
    sensor.setAttribute(QStringLiteral("part_number"), sensors.currentPartNumber);
    // The characteristics as the user set them (a calibration, say); as
    // attributes, so that the element of a database sensor stays without
    // children.
    sensor.setAttribute(QStringLiteral("sensitivity"), characteristicText(device.sensitivityInput()));
    sensor.setAttribute(QStringLiteral("offset"), characteristicText(device.offsetInput()));
    // The component is null for a sensor that needs no description of its own. load() relies on
    // this: a sensor element with children makes it save the catalog.
    const QDomElement component = Vexo_SensorCatalog::customSensorComponent(doc, record);
    if (!component.isNull())
        sensor.appendChild(component);
    list.appendChild(sensor);
    return list;
}

QDomElement Vexo_ConfigFile::registersListElement(QDomDocument &doc, const Vexo_Device &device)
{
    QDomElement list = doc.createElement(QStringLiteral("registers_list"));
    if (!device.registerMap)
        return list;
    const QMap<EbWord, int> values = device.registerValues();
    // The map runs in ascending address order, so equal register values give equal output.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        QDomElement reg = doc.createElement(QStringLiteral("register"));
        reg.setAttribute(QStringLiteral("address"), hexText(it.key()));
        // The cast to unsigned int comes before the widening to 64 bits; a negative value would
        // otherwise be written with its sign bits stretched to 16 digits.
        reg.setAttribute(QStringLiteral("value"), hexText(static_cast<unsigned int>(it.value())));
        list.appendChild(reg);
    }
    return list;
}

// The root's name and both attributes are what configurationRoot() asks for, so a change here has
// to be made there too.
void Vexo_ConfigFile::buildDocument(QDomDocument &doc, const QString &version, const QString &deviceName,
                                    const QDomElement &external, const QDomElement &sensors, const QDomElement &registers)
{
    QDomElement root = doc.createElement(QStringLiteral("Quorlin_config"));
    root.setAttribute(QStringLiteral("version"), version);
    root.setAttribute(QStringLiteral("device_name"), deviceName);
    doc.appendChild(root);
    root.appendChild(external);
    root.appendChild(sensors);
    root.appendChild(registers);
    Vexo_Xml::addDeclaration(doc);
}

bool Vexo_ConfigFile::writeDocument(const QString &fileName, const QDomDocument &doc, QString *reason)
{
    return Vexo_Xml::saveOrdered(fileName, doc, configurationAttributeOrder(), reason);
}

QString Vexo_ConfigFile::withExtension(const QString &fileName)
{
    // Any case of the extension counts: "a.XML" stays as it is, while "a.cfg" becomes "a.cfg.xml".
    if (fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return fileName;
    return fileName + QLatin1String(".xml");
}

QString Vexo_ConfigFile::saveFailure(const QString &fileName, const QString &reason)
{
    return tr("File %1 can not be opened for write").arg(fileName) + QLatin1Char('\n') + reason;
}

QString Vexo_ConfigFile::openFailure(const QString &fileName)
{
    return tr("Could not load the configuration file : %1, Please check the permission").arg(fileName);
}

QString Vexo_ConfigFile::parseFailure()
{
    // The four places stay open here; readDocument() passes the text on to the parse error, which
    // describes itself with it.
    return tr("Load configuration file %1 failed at row %2 column %3 : %4");
}

// The caller supplies the texts for both kinds of failure, and message is set only when the result
// is false.
bool Vexo_ConfigFile::readDocument(const QString &fileName, QDomDocument &doc, const QString &openText,
                                   const QString &parseText, QString &message)
{
    QFile file(fileName);
    // A directory or a missing path is reported with the same text as a file that cannot be
    // opened.
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        message = openText;
        return false;
    }
    Vexo_Xml::ParseError error;
    const bool parsed = Vexo_Xml::parse(&file, doc, &error);
    file.close();
    if (!parsed)
        message = error.describe(parseText, fileName);
    return parsed;
}

QDomElement Vexo_ConfigFile::configurationRoot(const QDomDocument &doc, const QString &fileName,
                                               const QString &deviceName, QString &message)
{
    const QDomElement root = doc.firstChildElement(QStringLiteral("Quorlin_config"));
    // The version only has to be present, its value is not compared; the device name has to match,
    // upper and lower case being equal.
    const bool valid = !root.isNull() && root.hasAttribute(QStringLiteral("device_name"))
                       && root.hasAttribute(QStringLiteral("version"))
                       && root.attribute(QStringLiteral("device_name")).compare(deviceName, Qt::CaseInsensitive) == 0;
    if (valid)
        return root;
    const QString fileDevice = root.attribute(QStringLiteral("device_name")).trimmed();
    // The other device is named only if the file really gives a different one. A wrong root
    // element or a missing version gets the general text.
    const bool otherDevice = !fileDevice.isEmpty() && fileDevice.compare(deviceName, Qt::CaseInsensitive) != 0;
    message = otherDevice ? tr("File %1 is not a valid configuration file for device %2: it was saved for device %3")
                                .arg(fileName, deviceName, shownValue(fileDevice))
                          : tr("File %1 is not a valid configuration file for device %2").arg(fileName, deviceName);
    return QDomElement();
}

void Vexo_ConfigFile::loadRegistersList(const QDomElement &element, Vexo_Device &device, Refusals &refusals)
{
    Vexo_RegisterMap *map = device.registerMap;
    if (!map)
        return;
    // Only registers of the map, with values that fit into a register; the
    // others keep their values and are named. Read-only registers are in
    // every saved file and are left alone without a word.
    const QList<EbWord> known = map->registerAddresses();
    // All ones for the register width: 16 bits give 0xFFFF. The bound of 31 keeps every accepted
    // value within a non-negative int, as it is stored below.
    const qulonglong widest = (1ull << qBound(1, map->getRegisterWidth(), 31)) - 1;
    QMap<EbWord, int> values;
    for (QDomElement reg = element.firstChildElement(); !reg.isNull(); reg = reg.nextSiblingElement()) {
        // An element lacking either attribute is passed over and not counted as refused.
        if (!reg.hasAttribute(QStringLiteral("address")) || !reg.hasAttribute(QStringLiteral("value")))
            continue;
        const QString addressText = reg.attribute(QStringLiteral("address"));
        const QString valueText = reg.attribute(QStringLiteral("value"));
        qulonglong address = 0;
        qulonglong value = 0;
        // The checks run left to right, so the address is cast for the lookup only after it has
        // been read successfully.
        if (!readHex(addressText, 0xFFFFFFFFull, address) || !known.contains(static_cast<EbWord>(address))
            || !readHex(valueText, widest, value)) {
            refusals.add(tr("register %1").arg(shownValue(addressText)), valueText);
            continue;
        }
        // If an address occurs twice, the later value replaces the earlier one.
        values.insert(static_cast<EbWord>(address), static_cast<int>(value));
    }
    // The accepted values are handed over together once the whole list has been read, so a refused
    // entry does not hold back the others.
    if (!values.isEmpty())
        map->setRegisterValues(values);
}

void Vexo_ConfigFile::loadCharacteristics(const QDomElement &sensor, Vexo_Device &device, Refusals &refusals)
{
    // The characteristics the file keeps replace the sensor's own, which
    // its activation has just shown (a file without them keeps those).
    const QList<QPair<QString, Vexo_NumberInput *>> characteristics = {
        {QStringLiteral("sensitivity"), device.sensitivityInput()}, {QStringLiteral("offset"), device.offsetInput()}};
    // Each characteristic stands alone: a refused sensitivity does not keep the offset from being
    // applied.
    for (const auto &characteristic : characteristics) {
        if (!sensor.hasAttribute(characteristic.first))
            continue;
        const QString text = sensor.attribute(characteristic.first);
        if (!applyCharacteristic(characteristic.second, text))
            refusals.add(characteristic.first, text);
    }
}

bool Vexo_ConfigFile::namesSensor(const QDomElement &sensor)
{
    return !sensor.isNull() && sensor.hasAttribute(QStringLiteral("type"))
           && sensor.hasAttribute(QStringLiteral("part_number"));
}

QString Vexo_ConfigFile::sensorFailure(const QDomElement &sensor, const QString &fileName, const QString &previousType,
                                       const QString &previousPart)
{
    // The previous names are those load() noted before it tried the file's sensor; if either is
    // empty, no sensor counts as having been active.
    const QString kept = previousType.isEmpty() || previousPart.isEmpty()
                             ? tr("No sensor is active.")
                             : tr("The sensor %1 %2 stays active.").arg(previousType, previousPart);
    return tr("Failed to load sensor") + QLatin1Char('\n')
           + tr("The sensor %1 (type %2) of %3 cannot be activated here, so the registers of the file were not "
                "applied: they would set the chip up for another sensor.")
                 .arg(shownValue(sensor.attribute(QStringLiteral("part_number"))),
                      shownValue(sensor.attribute(QStringLiteral("type"))), fileName)
           + QLatin1Char(' ') + kept;
}

// True means that the file was taken, not that every value was: the caller has to look at refusals
// as well. False comes with a message, and external settings applied before a sensor failure are
// not taken back.
bool Vexo_ConfigFile::load(Vexo_Device &device, const QString &fileName, Refusals &refusals, QString &message)
{
    QDomDocument doc;
    if (!readDocument(fileName, doc, openFailure(fileName), parseFailure(), message))
        return false;
    const QDomElement root = configurationRoot(doc, fileName, device.deviceName, message);
    if (root.isNull())
        return false;
    refusals.clear();
    device.loadExternalSettings(root.firstChildElement(QStringLiteral("external_settings")),
                                [&refusals](const QString &name, const QString &text) { refusals.add(name, text); });
    // The sensor before the registers: its rule's fields were applied before
    // the file was saved, and the registers as saved may differ from them.
    const QDomElement sensors = root.firstChildElement(QStringLiteral("sensors_list"));
    QDomElement sensor = sensors.firstChildElement(QStringLiteral("sensor"));
    Vexo_SensorCatalog &catalog = device.sensors();
    // Copied before the activation below can change the catalog, since the failure message has to
    // name the sensor from before.
    const QString previousType = catalog.currentSensorType;
    const QString previousPart = catalog.currentPartNumber;
    // A file saved without an active sensor has no sensor element; both sensor steps are then
    // skipped and its registers are still applied.
    if (namesSensor(sensor) && catalog.loadCustomSensorNode(sensor)) {
        // A custom sensor the file brought is kept at once, as one made here.
        if (sensor.hasChildNodes())
            catalog.save();
        // The node's type may have been rewritten to the exact type name.
        if (device.activateSensor(sensor.attribute(QStringLiteral("type")),
                                  sensor.attribute(QStringLiteral("part_number")), false)
            == Vexo_Device::Activation::Activated)
            loadCharacteristics(sensor, device, refusals);
    }
    // The registers set the chip up for the file's sensor: without it
    // active they would measure with another sensor's parameters.
    if (namesSensor(sensor)
        && (catalog.currentSensorType != sensor.attribute(QStringLiteral("type"))
            || catalog.currentPartNumber != sensor.attribute(QStringLiteral("part_number")))) {
        // The test looks at what is active now, so it covers a node that could not be loaded as
        // well as a failed activation. It passes if the file's sensor was already active.
        // Returning here keeps the registers from being written.
        message = sensorFailure(sensor, fileName, previousType, previousPart);
        return false;
    }
    // A file without this element gives a null one, whose loop runs zero times, so the registers
    // keep their values.
    loadRegistersList(root.firstChildElement(QStringLiteral("registers_list")), device, refusals);
    return true;
}

bool Vexo_ConfigFile::save(Vexo_Device &device, const QString &fileName, QString &message)
{
    QDomDocument doc;
    // All three parts are created from the same document they are then appended to.
    buildDocument(doc, device.versionText(), device.deviceName, device.externalSettingsElement(doc),
                  sensorsListElement(doc, device), registersListElement(doc, device));
    QString reason;
    if (writeDocument(fileName, doc, &reason))
        return true;
    message = saveFailure(fileName, reason);
    return false;
}
