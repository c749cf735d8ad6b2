// Configuration files: the device's external settings, the active sensor
// (with its definition when it is a custom sensor) and every register value.
#include "window/quorlin.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cmath>

#include "base/vexo_xml.h"
#include "sensors/sensorvalues.h"
#include "sensors/vexo_custominputspinbox.h"
#include "registers/vexo_registermap.h"
#include "base/vexo_ui.h"

namespace {

// Pads to at least two digits and does not cut longer numbers: 5 becomes "0x05" and 4660 becomes
// "0x1234".
QString hexText(qulonglong number)
{
    return QStringLiteral("0x%1").arg(number, 2, 16, QLatin1Char('0'));
}

// Reads a hexadecimal number with or without the "0x" prefix.
bool readHex(QString text, qulonglong maximum, qulonglong &number)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    if (text.isEmpty())
        return false;
    // toULongLong() would take a sign or a second "0x" by itself; checking each character first
    // refuses texts such as "-1" and "0x0x10".
    for (const QChar c : qAsConst(text)) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    bool ok = false;
    number = text.toULongLong(&ok, 16);
    // A number too long for 64 bits clears ok, so the comparison with the maximum decides only for
    // numbers that were really converted.
    return ok && number <= maximum;
}

// How many refused values the load's message lists by name, and how much
// of each value's text it shows.
constexpr int ListedRefusals = 12;
constexpr int ShownValueLength = 40;

// A value from the file as the message shows it: on one line, not too long,
// and visibly empty when it is.
QString shownValue(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("\"\"");
    // The text is cut before the characters are replaced, so a very long value costs no more than
    // its first 40 characters. Line breaks become replacement characters, which keeps one refused
    // value on one line of the message.
    QString shown;
    for (const QChar c : text.left(ShownValueLength)) {
        const QChar::Category category = c.category();
        const bool invisible = category == QChar::Other_Control || category == QChar::Other_Format
                               || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        shown.append(invisible ? QChar(QChar::ReplacementCharacter) : c);
    }
    if (text.size() > ShownValueLength)
        shown.append(QChar(0x2026));
    return shown;
}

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

// A sensor characteristic as the file keeps it: the number as the input
// holds it, a blank and the input's unit ("71.5 nA/ppm").
QString characteristicText(const Vexo_CustomInputSpinBox *input)
{
    return QString::number(input->value(), 'g', 12) + QLatin1Char(' ') + input->suffix().simplified();
}

// Puts such a text into the input when its unit is the input's, or the same
// unit with another prefix letter, and its number within the input's range
// once converted; false otherwise, the input unchanged.
bool applyCharacteristic(Vexo_CustomInputSpinBox *input, const QString &text)
{
    const QString trimmed = text.simplified();
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    const QString number = blank < 0 ? trimmed : trimmed.left(blank);
    const QString unit = blank < 0 ? QString() : trimmed.mid(blank + 1);
    const QString own = input->suffix().simplified();
    double factor = 1.0;
    if (unit != own) {
        const double fileScale = Vexo_CustomInputSpinBox::prefixMultiplier(unit);
        const double ownScale = Vexo_CustomInputSpinBox::prefixMultiplier(own);
        if (unit.size() < 2 || own.size() < 2 || fileScale == 1.0 || ownScale == 1.0 || unit.mid(1) != own.mid(1))
            return false;
        factor = fileScale / ownScale;
    }
    bool ok = false;
    const double value = parsePlainNumber(number, &ok) * factor;
    const double scale = std::pow(10.0, input->decimals());
    const double rounded = std::round(value * scale) / scale;
    if (!ok || !std::isfinite(rounded) || rounded < input->minimum() || rounded > input->maximum())
        return false;
    input->setValue(value);
    return true;
}

// Restores a flag when the scope ends, whichever way it is left.
class FlagGuard
{
public:
    // The flag is true while the guard lives and false afterwards, whatever it was before. Two
    // guards nested on the same flag would therefore clear it when the inner one ends.
    explicit FlagGuard(bool &flag) : flag(flag) { flag = true; }
    ~FlagGuard() { flag = false; }
    // A copy would clear the flag at its own end, while the first guard is still in scope.
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &flag;
};

} // namespace

void Quorlin::saveConfigXml()
{
    const QString start = fileFolders.suggestedPath(Vexo_FileFolders::Configuration,
                                                    fileFolders.suggestedName(QStringLiteral("xml")));
    QString fileName = Vexo_Ui::getSaveFileName(this, tr("Save Configuration As"), start, tr("XML Files(*.xml)"));
    if (fileName.isEmpty())
        return;
    lastDirectory = QFileInfo(fileName).absoluteDir();
    fileFolders.remember(Vexo_FileFolders::Configuration, fileName);
    if (!fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        fileName += QLatin1String(".xml");

    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Quorlin_config"));
    // The same text in every language ("N/A" is shown translated).
    root.setAttribute(QStringLiteral("version"),
                      initDialog.hasProgramVersion() ? initDialog.programVersionText() : QStringLiteral("N/A"));
    root.setAttribute(QStringLiteral("device_name"), deviceName);
    doc.appendChild(root);
    root.appendChild(getExternalSettingsElement(doc));
    root.appendChild(getSensorsListElement(doc));
    root.appendChild(registersListElement(doc));
    Vexo_Xml::addDeclaration(doc);

    QString reason;
    if (!Vexo_Xml::saveOrdered(fileName, doc, configurationAttributeOrder(), &reason)) {
        Vexo_Ui::critical(this, tr("Error"),
                          tr("File %1 can not be opened for write").arg(fileName) + QLatin1Char('\n') + reason);
        return;
    }
    addRecentConfiguration(fileName);
    configurationInUse(fileName, false);
    showStatusMessage(tr("Configuration saved to %1").arg(QDir::toNativeSeparators(fileName)));
}

QDomElement Quorlin::getSensorsListElement(QDomDocument &doc)
{
    QDomElement list = doc.createElement(QStringLiteral("sensors_list"));
    if (currentSensorType.isEmpty() || currentPartNumber.isEmpty())
        return list;
    const QSqlRecord record = findSensorRecord(currentSensorType, currentPartNumber);
    if (record.isEmpty() || record.isNull(0))
        return list;
    QDomElement sensor = doc.createElement(QStringLiteral("sensor"));
    sensor.setAttribute(QStringLiteral("type"), currentSensorType);
    sensor.setAttribute(QStringLiteral("part_number"), currentPartNumber);
    // The characteristics as the user set them (a calibration, say); as
    // attributes, so that the element of a database sensor stays without
    // children.
    sensor.setAttribute(QStringLiteral("sensitivity"), characteristicText(ui.doubleSpinBox_sensitivity));
    sensor.setAttribute(QStringLiteral("offset"), characteristicText(ui.doubleSpinBox_offset));
    const QDomElement component = customSensorComponent(doc, record);
    if (!component.isNull())
        sensor.appendChild(component);
    list.appendChild(sensor);
    return list;
}

QDomElement Quorlin::registersListElement(QDomDocument &doc)
{
    QDomElement list = doc.createElement(QStringLiteral("registers_list"));
    if (!registerMap)
        return list;
    QMap<EbWord, int> values;
    registerMap->getRegisterValues(values);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        QDomElement reg = doc.createElement(QStringLiteral("register"));
        reg.setAttribute(QStringLiteral("address"), hexText(it.key()));
        // The cast to unsigned stops a negative value from being sign-extended to 64 bits: -1 is
        // written as 0xffffffff, not with sixteen digits.
        reg.setAttribute(QStringLiteral("value"), hexText(static_cast<unsigned int>(it.value())));
        list.appendChild(reg);
    }
    return list;
}

void Quorlin::loadConfigXml()
{
    if (!confirmDiscardChanges(tr("Load Configuration"), tr("Save them before another configuration is loaded?")))
        return;
    const QString fileName = Vexo_Ui::getOpenFileName(this, tr("Open Configuration File:"),
                                                      fileFolders.startFolder(Vexo_FileFolders::Configuration, false),
                                                      tr("XML Files(*.xml)"));
    if (fileName.isEmpty())
        return;
    loadConfigFile(fileName);
}

// Shared by the configuration and the settings files. An empty openFailure makes a file that can't
// be opened a silent false, which loadSettings() uses for the first start; a parse failure is
// reported in either case.
bool Quorlin::readXmlFile(const QString &fileName, QDomDocument &doc, const QString &openFailure,
                          const QString &parseFailure)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (!openFailure.isEmpty())
            Vexo_Ui::critical(this, tr("Error"), openFailure);
        return false;
    }
    Vexo_Xml::ParseError error;
    const bool parsed = Vexo_Xml::parse(&file, doc, &error);
    // Closed before the message box, so the file isn't held open while the user reads it.
    file.close();
    if (!parsed)
        Vexo_Ui::critical(this, tr("Error"), error.describe(parseFailure, fileName));
    return parsed;
}

bool Quorlin::loadConfigFile(const QString &fileName)
{
    lastDirectory = QFileInfo(fileName).absoluteDir();
    fileFolders.remember(Vexo_FileFolders::Configuration, fileName);

    QDomDocument doc;
    if (!readXmlFile(fileName, doc,
                     tr("Could not load the configuration file : %1, Please check the permission").arg(fileName),
                     tr("Load configuration file %1 failed at row %2 column %3 : %4")))
        return false;

    const QDomElement root = doc.firstChildElement(QStringLiteral("Quorlin_config"));
    const bool valid = !root.isNull() && root.hasAttribute(QStringLiteral("device_name"))
                       && root.hasAttribute(QStringLiteral("version"))
                       && root.attribute(QStringLiteral("device_name")).compare(deviceName, Qt::CaseInsensitive) == 0;
    if (!valid) {
        const QString fileDevice = root.attribute(QStringLiteral("device_name")).trimmed();
        const bool otherDevice = !fileDevice.isEmpty() && fileDevice.compare(deviceName, Qt::CaseInsensitive) != 0;
        Vexo_Ui::warning(this, tr("Invalid file"),
                         otherDevice ? tr("File %1 is not a valid configuration file for device %2: it was saved for "
                                          "device %3")
                                           .arg(fileName, deviceName, shownValue(fileDevice))
                                     : tr("File %1 is not a valid configuration file for device %2").arg(fileName, deviceName));
        return false;
    }

    refusedConfigurationValues.clear();
    refusedConfigurationCount = 0;
    {
        // What the file brings is no step to undo: the file is the
        // configuration in use from now on.
        const ProgramChange program(*this);
        FlagGuard loading(configurationLoading);
        loadExternalSettings(root.firstChildElement(QStringLiteral("external_settings")));
        // The sensor before the registers: its rule's fields were applied before
        // the file was saved, and the registers as saved may differ from them.
        const QDomElement sensors = root.firstChildElement(QStringLiteral("sensors_list"));
        const QDomElement sensor = sensors.firstChildElement(QStringLiteral("sensor"));
        const QString previousType = currentSensorType;
        const QString previousPart = currentPartNumber;
        loadSensorsList(sensors);
        // The registers set the chip up for the file's sensor: without it
        // active they would measure with another sensor's parameters.
        const bool named = !sensor.isNull() && sensor.hasAttribute(QStringLiteral("type"))
                           && sensor.hasAttribute(QStringLiteral("part_number"));
        if (named
            && (currentSensorType != sensor.attribute(QStringLiteral("type"))
                || currentPartNumber != sensor.attribute(QStringLiteral("part_number")))) {
            const QString kept = previousType.isEmpty() || previousPart.isEmpty()
                                     ? tr("No sensor is active.")
                                     : tr("The sensor %1 %2 stays active.").arg(previousType, previousPart);
            Vexo_Ui::warning(this, tr("Warning"),
                             tr("Failed to load sensor") + QLatin1Char('\n')
                                 + tr("The sensor %1 (type %2) of %3 cannot be activated here, so the registers of "
                                      "the file were not applied: they would set the chip up for another sensor.")
                                       .arg(shownValue(sensor.attribute(QStringLiteral("part_number"))),
                                            shownValue(sensor.attribute(QStringLiteral("type"))), fileName)
                                 + QLatin1Char(' ') + kept);
        } else {
            loadRegistersList(root.firstChildElement(QStringLiteral("registers_list")));
        }
    }
    addRecentConfiguration(fileName);
    configurationInUse(fileName, true);
    showStatusMessage(tr("Configuration loaded from %1").arg(QDir::toNativeSeparators(fileName)));
    if (refusedConfigurationCount > 0) {
        QStringList lines = refusedConfigurationValues;
        if (refusedConfigurationCount > lines.size())
            lines.append(tr("and %1 more").arg(refusedConfigurationCount - lines.size()));
        Vexo_Ui::warning(this, tr("Warning"),
                         tr("These values in %1 could not be applied; the settings keep their current values:\n%2")
                             .arg(fileName, lines.join(QLatin1Char('\n'))));
    }
    return true;
}

// Called for each value that a load can't apply. The count goes on after the list is full, which
// is how loadConfigFile() knows how many names were left out.
void Quorlin::refuseConfigurationValue(const QString &name, const QString &text)
{
    if (refusedConfigurationValues.size() < ListedRefusals)
        refusedConfigurationValues.append(name + QStringLiteral(": ") + shownValue(text));
    ++refusedConfigurationCount;
}

// Collects the acceptable entries first and hands them to the map in one call. A missing section
// arrives as a null element, gives no entries and changes no register.
void Quorlin::loadRegistersList(QDomElement element)
{
    if (!registerMap)
        return;
    // Only registers of the map, with values that fit into a register; the
    // others keep their values and are named. Read-only registers are in
    // every saved file and are left alone without a word.
    const QList<EbWord> known = registerMap->registerAddresses();
    // A width of 16 gives 0xFFFF. The upper bound of 31 keeps the largest value, 0x7FFFFFFF,
    // within an int, and the lower bound of 1 keeps the shift valid for a width of zero or less.
    const qulonglong widest = (1ull << qBound(1, registerMap->getRegisterWidth(), 31)) - 1;
    QMap<EbWord, int> values;
    for (QDomElement reg = element.firstChildElement(); !reg.isNull(); reg = reg.nextSiblingElement()) {
        // An entry without an address or a value is passed over and not counted as refused.
        if (!reg.hasAttribute(QStringLiteral("address")) || !reg.hasAttribute(QStringLiteral("value")))
            continue;
        const QString addressText = reg.attribute(QStringLiteral("address"));
        const QString valueText = reg.attribute(QStringLiteral("value"));
        qulonglong address = 0;
        qulonglong value = 0;
        // The order matters: the address must be read and within 32 bits before it is cast and
        // looked up, or the cast could turn a longer number into a known address.
        if (!readHex(addressText, 0xFFFFFFFFull, address) || !known.contains(static_cast<EbWord>(address))
            || !readHex(valueText, widest, value)) {
            refuseConfigurationValue(tr("register %1").arg(shownValue(addressText)), valueText);
            continue;
        }
        // If an address occurs twice, the later accepted value replaces the earlier one.
        values.insert(static_cast<EbWord>(address), static_cast<int>(value));
    }
    if (!values.isEmpty())
        registerMap->setRegisterValues(values);
}

void Quorlin::loadSensorsList(QDomElement element)
{
    QDomElement sensor = element.firstChildElement(QStringLiteral("sensor"));
    if (sensor.isNull() || !sensor.hasAttribute(QStringLiteral("type"))
        || !sensor.hasAttribute(QStringLiteral("part_number")))
        return;
    if (loadCustomSensorNode(sensor)) {
        // A custom sensor the file brought is kept at once, as one made here.
        if (sensor.hasChildNodes())
            saveCustomSensors();
        // The node's type may have been rewritten to the exact type name.
        if (!activateSensor(sensor.attribute(QStringLiteral("type")), sensor.attribute(QStringLiteral("part_number"))))
            return;
        // The characteristics the file keeps replace the sensor's own, which
        // its activation has just shown (a file without them keeps those).
        const QList<QPair<QString, Vexo_CustomInputSpinBox *>> characteristics = {
            {QStringLiteral("sensitivity"), ui.doubleSpinBox_sensitivity},
            {QStringLiteral("offset"), ui.doubleSpinBox_offset}};
        for (const auto &characteristic : characteristics) {
            if (!sensor.hasAttribute(characteristic.first))
                continue;
            const QString text = sensor.attribute(characteristic.first);
            if (!applyCharacteristic(characteristic.second, text))
                refuseConfigurationValue(characteristic.first, text);
        }
    }
    // A sensor that did not become the active one is reported by the load,
    // together with what that means for the file's registers.
}
