#ifndef VEXO_SENSORCATALOG_H
#define VEXO_SENSORCATALOG_H

// The sensors of a device: the sensor types and each type's sensors from the
// device database, as the table models the sensor tab shows, plus the
// user's custom sensors as extra rows of the same models (never written to
// the database, kept in the user's custom sensor file); a sensor's record
// and its rule; and the active sensor with its rule's register fields.
//
// Nothing here needs a window: the sensor tab shows the models, the command
// line looks sensors up by type and part number. Boxes (a file that cannot
// be read or written) go through the prompt seam with the parent given.

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class QSqlTableModel;
class QWidget;
class Vexo_RegisterMap;

class Vexo_SensorCatalog : public QObject
{
    Q_OBJECT

public:
    explicit Vexo_SensorCatalog(QObject *parent = nullptr);
    ~Vexo_SensorCatalog() override;

    // The parent of the boxes the catalog shows (none without a window).
    void setPromptParent(QWidget *parent) { promptParent = parent; }

    // Builds the models from the default connection's database for the
    // device, with the device's custom sensors. The custom sensors of the
    // models replaced are written to their device's file first, so that they
    // are not lost with the models. modelsReplaced() is emitted once the new
    // models are there and before the old ones are deleted.
    void rebuild(const QString &deviceName);
    // Drops the models (before the database connection goes).
    void clear();
    // The device the models were built for.
    QString device() const { return modelsDevice; }

    QSqlTableModel *const &typeModel() const { return sensorTypeModel; }
    const QMap<QString, QSqlTableModel *> &models() const { return sensorModels; }
    // The sensor types, in the order of the type table.
    QStringList types() const;
    // The part numbers of a type's sensors, in table order.
    QStringList partNumbers(const QString &type) const;

    // The sensor's record: the row of its type whose first column is the
    // part number, compared with runs of blanks collapsed and trimmed,
    // without regard to case. Empty when there is none.
    QSqlRecord findSensorRecord(const QString &type, const QString &partNumber) const;
    // The rule of a sensor type (by its wire count when the record has
    // one); false when the table has none for it.
    bool findRule(const QString &type, const QSqlRecord &sensor, QSqlRecord &rule) const;
    // The first field of the record whose name starts with prefix (ignoring
    // case): its value, and the unit between the last "(" and the last ")"
    // of its name.
    static bool readCharacteristic(const QSqlRecord &record, const QString &prefix, double &value, QString &unit);
    // Sets the register fields the rule names to the rule's values (in the
    // register model only); cells that are not integers, and columns that
    // name no field, are left alone.
    static void applyRuleFields(const QSqlRecord &rule, Vexo_RegisterMap *map);

    // The active sensor: set by activation, cleared when it goes.
    QString currentSensorType;
    QString currentPartNumber;
    // The schematic file of the active sensor's rule.
    QString schematicFile;
    bool hasActiveSensor() const { return !currentSensorType.isEmpty() && !currentPartNumber.isEmpty(); }
    void clearActiveSensor();

    // The exact type name for a type spelled in any case (empty when none).
    QString matchSensorType(const QString &type) const;

    // The custom sensor store. A record's component element ("component" /
    // "properties" / "property" name, value) for a custom sensor, a null
    // element for a database sensor.
    static QDomElement customSensorComponent(QDomDocument &doc, const QSqlRecord &record);
    static bool isCustomRecord(const QSqlRecord &record);
    // Adds (or replaces) the custom sensor of a sensor element; true for a
    // database sensor's element (no children) and for a custom sensor taken
    // over. The element's type is rewritten to the exact type name.
    bool loadCustomSensorNode(QDomNode node);
    // Writes the custom sensors to the user's file of the models' device;
    // false (after a box) when it cannot be written.
    bool save();
    // Reads the user's custom sensor file of the models' device.
    void load();
    // Adds a custom sensor made in the custom sensor dialog to its type (mode
    // 0 new, 1 copy) or puts it in place of row sourceRow (mode 2 edit): a
    // part number another row has gets "_2" appended (or "_3" ...), and the
    // record gets what the type derives from its values and the custom mark.
    // Returns the sensor's row, -1 when the model refused it.
    int addCustomSensor(const QString &type, QSqlRecord record, int mode, int sourceRow);

signals:
    void modelsReplaced();

private:
    QString customSensorFile() const;

    QSqlTableModel *sensorTypeModel = nullptr;
    QMap<QString, QSqlTableModel *> sensorModels;
    QString modelsDevice;
    QWidget *promptParent = nullptr;
    // The elements of the custom sensor file keptCustomSensorsFile that did
    // not become custom rows (see load()), written back with them.
    QDomDocument keptCustomSensors;
    QString keptCustomSensorsFile;
    // A custom sensor file that could not be read and could not be kept
    // aside either; it is never replaced.
    QString unreplaceableFile;
};

#endif
