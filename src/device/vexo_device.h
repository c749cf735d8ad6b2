#ifndef VEXO_DEVICE_H
#define VEXO_DEVICE_H

// A device on the evaluation board, without a window: its name (which names
// its database, "db_<device>.sqlite", and its per-user files), the
// connection to that database, the register map built from it, its sensors
// with the active one, the sensor characteristics the user gives, and the
// run that measures it. The bring-up that found the board is the one given.
//
// This is the generic device, whose chip-specific parts do nothing; the
// ZR2200 model (Vexo_ZR2200Model) gives them their meaning. The window holds
// one and shows it; the command line holds one and drives it.
//
// Failures are given back (a database that does not open says why); only
// the sensors' and the run's own boxes go through the prompt seam, with the
// parent given.

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "board/vexo_hardware.h"
#include "measurement/vexo_measurement.h"
#include "sensors/vexo_numberinput.h"
#include "sensors/vexo_sensorcatalog.h"

class QWidget;
class Vexo_BringUp;
class Vexo_RegisterMap;
class Vexo_RegisterWidget;

class Vexo_Device : public QObject
{
    Q_OBJECT

public:
    // A value of a configuration being loaded that was not applied (its
    // name and its text as the file has them).
    using Refusal = std::function<void(const QString &name, const QString &text)>;

    Vexo_Device(const QString &deviceName, int interfaceType, QObject *parent = nullptr);
    ~Vexo_Device() override;

    // The device's state, by the names the window gives it too.
    QString deviceName;
    QSqlDatabase database;
    // Built by setupRegisterMap(); a map without a parent is the device's
    // own and goes with it, one placed in a window goes with the window.
    Vexo_RegisterMap *registerMap = nullptr;

    int interfaceType() const { return busType; }
    Vexo_SensorCatalog &sensors() { return catalog; }
    const Vexo_SensorCatalog &sensors() const { return catalog; }
    Vexo_Measurement &run() { return measurement; }

    // The parent of the boxes the device shows (none without a window).
    void setPromptParent(QWidget *parent);
    QWidget *promptParent() const { return prompts; }

    // The bring-up whose results the device reads (the board's names, the
    // DUT it found, the program's version); none: nothing brought up.
    void setBringUp(const Vexo_BringUp *bringUp) { board = bringUp; }
    const Vexo_BringUp *bringUp() const { return board; }
    // The version text a configuration file is written with: the program's
    // version once it is set, "N/A" before (the same in every language).
    QString versionText() const;

    // A device for a program without a window, set up as the window sets up
    // its own: the database opened, the sensors read from it, the register
    // map built (a failed transfer is told by its lastFailure(), not in a
    // box), the rules of its fields followed and the board library's
    // diagnostic file named. Empty when the device can be used; otherwise
    // why not (the database, or what keeps it from carrying the register
    // map).
    virtual QString setUp();
    // The text of a database that cannot carry the register map, with its
    // problems ("the register field LOCK is missing").
    QString registerDataFailure(const QStringList &problems) const;

    // Opens the default connection to "db_<device>.sqlite" in the working
    // folder. Empty when it is open and holds tables; otherwise why not
    // (a missing file is not created).
    QString openDatabase();
    // Drops the sensor models and releases the default connection.
    void closeDatabase();
    // Builds a register map from the database in use, with the parent given
    // (none: the device's own). The map in use before is the caller's to
    // dispose of.
    Vexo_RegisterMap *setupRegisterMap(QWidget *parent = nullptr);
    // The register field of channel 0 of that name, or null; warn: a
    // missing one is reported by the map.
    Vexo_RegisterWidget *registerField(const QString &name, bool warn) const;
    // Names the board library's diagnostic file after the device
    // (~/.Quorlin/diag_<device>.txt); the simulated board's chip follows
    // the name. It only configures the library.
    void nameBoardDiagnosticFile() const;

    // The sensor characteristics as the user gives them (the window's spin
    // boxes, or plain values of the device's own).
    void setCharacteristicInputs(Vexo_NumberInput *sensitivity, Vexo_NumberInput *offset);
    Vexo_NumberInput *sensitivityInput() const { return sensitivity; }
    Vexo_NumberInput *offsetInput() const { return offset; }

    // The active sensor's record (empty when none).
    QSqlRecord activeSensorRecord() const;

    // Activation as a program without a window makes it: the sensor's
    // record and rule, the rule's register fields, the active sensor, its
    // characteristics and, unless configure is false (a configuration being
    // loaded brings its own registers), the device's configuration for it.
    // The window runs the same steps with its own in between
    // (Quorlin::activateSensor).
    enum class Activation { Activated, NoSensor, NoRule };
    Activation activateSensor(const QString &type, const QString &partNumber, bool configure);
    // The text telling of a missing rule.
    QString missingRuleText(const QString &type) const;

    // The device's parts that depend on the chip; the generic device does
    // nothing in them (the characteristics come from the sensor's record).
    virtual void updateSensorParameters();
    virtual void applySensorConfiguration() {}
    virtual void applyBoardDefaults() {}
    virtual QDomElement externalSettingsElement(QDomDocument &doc);
    virtual void loadExternalSettings(const QDomElement &element, const Refusal &refuse);
    // What the user must do on the board for a sensor of this type.
    virtual QString boardConfigurationText(const QString &sensorType) const;
    // The board's sampling frequency (1.0 when the board does not say).
    virtual double samplingFrequency();

    // The external settings by the names the configuration file gives them.
    QMap<QString, QString> externalSettingValues();
    // An element's attributes by name.
    static QMap<QString, QString> attributeValues(const QDomElement &element);
    // Every register's value as the fields hold it.
    QMap<EbWord, int> registerValues() const;

private:
    int busType = 1;
    Vexo_SensorCatalog catalog;
    Vexo_Measurement measurement;
    QWidget *prompts = nullptr;
    const Vexo_BringUp *board = nullptr;
    Vexo_NumberValue ownSensitivity{6, -1e9, 1e9, 0.0, QString()};
    Vexo_NumberValue ownOffset{6, -1e9, 1e9, 0.0, QString()};
    Vexo_NumberInput *sensitivity = &ownSensitivity;
    Vexo_NumberInput *offset = &ownOffset;
};

#endif
