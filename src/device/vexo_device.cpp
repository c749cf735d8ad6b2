/*
 * Holds what a device needs whatever its type: the database connection, the sensor catalog and the
 * register map. setUp() fills them in that order, since the catalog is rebuilt from the opened
 * database. activateSensor() then looks a sensor and its rule up in the catalog, applies the rule
 * to the register map and shows the sensor's characteristics in two inputs. The external settings
 * are empty here, and the methods for them work on an XML element. closeDatabase() ends the use of
 * the connection.
 */
#include "device/vexo_device.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include "base/messagehandler.h"
#include "base/vexo_userfolder.h"
#include "board/vexo_bringup.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"

Vexo_Device::Vexo_Device(const QString &device, int interfaceType, QObject *parent)
    : QObject(parent), deviceName(device), busType(interfaceType)
{
}

Vexo_Device::~Vexo_Device()
{
    // A map placed in a window goes with the window's widgets.
    if (registerMap && !registerMap->parent())
        delete registerMap;
}

void Vexo_Device::setPromptParent(QWidget *parent)
{
    prompts = parent;
    catalog.setPromptParent(parent);
}

QString Vexo_Device::versionText() const
{
    return board && board->hasProgramVersion() ? board->programVersionText() : QStringLiteral("N/A");
}

QString Vexo_Device::setUp()
{
    nameBoardDiagnosticFile();
    const QString reason = openDatabase();
    if (!reason.isEmpty())
        return reason;
    catalog.rebuild(deviceName);
    setupRegisterMap();
    registerMap->setFailureBoxes(false);
    // The map stays in place even when it has problems; a text that is not empty tells the caller
    // to give the device up.
    const QStringList problems = registerMap->problems();
    return problems.isEmpty() ? QString() : registerDataFailure(problems);
}

QString Vexo_Device::registerDataFailure(const QStringList &problems) const
{
    return tr("The device database %1 cannot be used for the registers: %2.")
        .arg(database.databaseName(), problems.join(QStringLiteral("; ")));
}

QString Vexo_Device::openDatabase()
{
    // A relative name, looked up in the current folder: ZR2200 gives db_zr2200.sqlite. The
    // absolute path serves the messages.
    const QString file = QStringLiteral("db_%1.sqlite").arg(deviceName.toLower());
    const QString path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    // This is Qt's unnamed default connection. Adding it again replaces the former one, so two
    // devices cannot hold their databases open side by side.
    database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(file);
    if (!QFileInfo(file).isFile()) {
        // Opening would create an empty database in its place: the
        // connection stays closed, and cannot be opened later on either.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        return tr("%1 does not exist").arg(path);
    }
    if (!database.isValid() || !database.open() || !database.isOpen() || database.isOpenError()) {
        const QString error = database.lastError().text().trimmed();
        return error.isEmpty() ? tr("%1 cannot be opened").arg(path) : tr("%1 cannot be opened: %2").arg(path, error);
    }
    // SQLite reads a file when it is first asked for something, so a file that opened but is no
    // database shows up here, without tables.
    if (database.tables(QSql::Tables).isEmpty())
        return tr("%1 holds no tables").arg(path);
    return QString();
}

void Vexo_Device::closeDatabase()
{
    // The order matters: Qt wants no query or QSqlDatabase copy to be using a connection when it
    // is removed. The catalog is therefore cleared and the member replaced by an empty object
    // first.
    catalog.clear();
    if (database.isOpen())
        database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

Vexo_RegisterMap *Vexo_Device::setupRegisterMap(QWidget *parent)
{
    // With a parent the map belongs to that widget; without one the destructor of the device
    // deletes it.
    registerMap = new Vexo_RegisterMap(busType, parent);
    registerMap->setObjectName(QStringLiteral("registerMap"));
    return registerMap;
}

Vexo_RegisterWidget *Vexo_Device::registerField(const QString &fieldName, bool warn) const
{
    // Null before the register map is made, so callers have to test the result.
    return registerMap ? registerMap->registerWidget(fieldName, 0, warn) : nullptr;
}

void Vexo_Device::nameBoardDiagnosticFile() const
{
    SetEbDLLLogFilename(Vexo_UserFolder::nativeFilePath(QStringLiteral("diag_%1.txt").arg(deviceName)));
}

void Vexo_Device::setCharacteristicInputs(Vexo_NumberInput *sensitivityInput, Vexo_NumberInput *offsetInput)
{
    // A null argument goes back to the device's own input, so after this call both pointers can be
    // used without a window.
    sensitivity = sensitivityInput ? sensitivityInput : &ownSensitivity;
    offset = offsetInput ? offsetInput : &ownOffset;
}

QSqlRecord Vexo_Device::activeSensorRecord() const
{
    return catalog.findSensorRecord(catalog.currentSensorType, catalog.currentPartNumber);
}

QString Vexo_Device::missingRuleText(const QString &type) const
{
    return tr("Add sensor rule can not be found in the database for sensor type: %1").arg(type);
}

// The lookups come before the changes: when the sensor or its rule is not found, the former sensor
// stays the current one and the registers keep their values.
Vexo_Device::Activation Vexo_Device::activateSensor(const QString &type, const QString &partNumber, bool configure)
{
    if (type.isEmpty() || partNumber.isEmpty())
        return Activation::NoSensor;
    const QSqlRecord sensor = catalog.findSensorRecord(type, partNumber);
    if (sensor.isEmpty())
        return Activation::NoSensor;
    QSqlRecord rule;
    if (!catalog.findRule(type, sensor, rule))
        return Activation::NoRule;
    catalog.schematicFile = rule.value(QStringLiteral("Schematic")).toString();
    Vexo_SensorCatalog::applyRuleFields(rule, registerMap);
    // Set before updateSensorParameters(), which finds the sensor's record through these two
    // names.
    catalog.currentSensorType = type;
    catalog.currentPartNumber = partNumber;
    updateSensorParameters();
    // Without configure, the rule's fields and the characteristics are still applied, but this
    // step is left out.
    if (configure)
        applySensorConfiguration();
    return Activation::Activated;
}

void Vexo_Device::updateSensorParameters()
{
    const QSqlRecord record = activeSensorRecord();
    double value = 0.0;
    QString unit;

    // When the record lacks the characteristic, the input is disabled and keeps its former value
    // and unit, so a disabled input says nothing about the current sensor.
    const bool haveSensitivity = Vexo_SensorCatalog::readCharacteristic(record, QStringLiteral("Sensitivity_("), value, unit);
    sensitivity->setEnabled(haveSensitivity);
    if (haveSensitivity) {
        sensitivity->setValue(value);
        sensitivity->setSuffix(unit);
    }

    const bool haveOffset = Vexo_SensorCatalog::readCharacteristic(record, QStringLiteral("Offset_("), value, unit);
    offset->setEnabled(haveOffset);
    if (haveOffset) {
        offset->setValue(value);
        offset->setSuffix(unit);
    }
}

QDomElement Vexo_Device::externalSettingsElement(QDomDocument &doc)
{
    return doc.createElement(QStringLiteral("external_settings"));
}

// A device without external settings has nothing to load; the element made above is empty to
// match.
void Vexo_Device::loadExternalSettings(const QDomElement &, const Refusal &) {}

QString Vexo_Device::boardConfigurationText(const QString &sensorType) const
{
    return tr("Please re/configure your board jumper pins according to selected %1 sensor!").arg(sensorType);
}

// When the board cannot tell its frequency, the error is logged and 1.0 returned, a value by which
// callers can still divide.
double Vexo_Device::samplingFrequency()
{
    double frequency = 0.0;
    if (GetSamplingFrequency(0, frequency))
        return frequency;
    logDebug(ReadLastError());
    return 1.0;
}

QMap<QString, QString> Vexo_Device::externalSettingValues()
{
    // The document lives only for this call; the attributes are copied into the map before it
    // goes.
    QDomDocument doc;
    return attributeValues(externalSettingsElement(doc));
}

QMap<QString, QString> Vexo_Device::attributeValues(const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QMap<QString, QString> values;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        values.insert(attribute.name(), attribute.value());
    }
    return values;
}

QMap<EbWord, int> Vexo_Device::registerValues() const
{
    // Stays empty while there is no register map.
    QMap<EbWord, int> values;
    if (registerMap)
        registerMap->getRegisterValues(values);
    return values;
}
