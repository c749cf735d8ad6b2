#ifndef VEXO_CONFIGFILE_H
#define VEXO_CONFIGFILE_H

// The configuration file of a device: its external settings, the active
// sensor (with its definition when it is a custom sensor, and its
// characteristics as the user set them) and every register value, read and
// written from the device itself (Vexo_Device), so that a program without a
// window saves and loads the same files as the window.
//
// <Quorlin_config version="2.0.3.0" device_name="ZR2200">
//     <external_settings vref_ext="2.5" .../>
//     <sensors_list><sensor type="CO" part_number="..." sensitivity="71.5 nA/ppm" offset="0 nA"/></sensors_list>
//     <registers_list><register address="0x10" value="0x0c"/> ...</registers_list>
// </Quorlin_config>
//
// The window writes and reads the file's parts through its hooks (a device
// window may give its own); the parts themselves are made and applied here.

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

class Vexo_Device;
class Vexo_NumberInput;

class Vexo_ConfigFile
{
    Q_DECLARE_TR_FUNCTIONS(Vexo_ConfigFile)

public:
    // The values of a load that were not applied: the setting keeps its
    // value, and the load lists every such value once it is done.
    class Refusals
    {
    public:
        void clear();
        void add(const QString &name, const QString &text);
        int count() const { return total; }
        // The first few as "name: text" lines, with how many more there were.
        QStringList lines() const;
        // The message that names them (empty when there are none).
        QString message(const QString &fileName) const;

    private:
        QStringList listed;
        int total = 0;
    };

    // A value from the file as a message shows it: on one line, not too
    // long, and visibly empty when it is.
    static QString shownValue(const QString &text);

    // Writing. The parts of the file, and the whole document from them.
    static QDomElement sensorsListElement(QDomDocument &doc, Vexo_Device &device);
    static QDomElement registersListElement(QDomDocument &doc, const Vexo_Device &device);
    static void buildDocument(QDomDocument &doc, const QString &version, const QString &deviceName,
                              const QDomElement &external, const QDomElement &sensors, const QDomElement &registers);
    // Writes the document with the attributes in their fixed order, so
    // that the same state always gives the same bytes; false with the reason.
    static bool writeDocument(const QString &fileName, const QDomDocument &doc, QString *reason);
    // The file name a save uses: ".xml" appended when missing (any case).
    static QString withExtension(const QString &fileName);
    // The text of a failed save.
    static QString saveFailure(const QString &fileName, const QString &reason);

    // Reading. Parses the file into doc; false with the message (for a file
    // that cannot be opened: openFailure, none when empty; for one that does
    // not parse: the parse error in parseFailure's pattern).
    static bool readDocument(const QString &fileName, QDomDocument &doc, const QString &openFailure,
                             const QString &parseFailure, QString &message);
    static QString openFailure(const QString &fileName);
    static QString parseFailure();
    // The file's root when it is a configuration of the device; a null
    // element with the message (for the "Invalid file" box) otherwise.
    static QDomElement configurationRoot(const QDomDocument &doc, const QString &fileName, const QString &deviceName,
                                         QString &message);
    // Puts the register values of a registers_list element into the
    // device's register model (nothing goes to the chip). Only registers
    // of the map, with values that fit into a register; the others are
    // refused by name.
    static void loadRegistersList(const QDomElement &element, Vexo_Device &device, Refusals &refusals);
    // The characteristics a sensor element keeps replace those of the
    // active sensor (an element without them keeps these).
    static void loadCharacteristics(const QDomElement &sensor, Vexo_Device &device, Refusals &refusals);
    // The text of a sensor the file names that cannot be activated, with
    // what stays active.
    static QString sensorFailure(const QDomElement &sensor, const QString &fileName, const QString &previousType,
                                 const QString &previousPart);
    // Whether the element names a sensor (type and part number).
    static bool namesSensor(const QDomElement &sensor);

    // A whole load as a program without a window makes it: the external
    // settings, the sensor (a custom one taken over and kept), its
    // characteristics, then the registers, unless the sensor could not be
    // activated. False with the message when nothing was applied (a file
    // that cannot be read, or one of another device); a sensor that cannot
    // be activated is a failure after the external settings were applied.
    static bool load(Vexo_Device &device, const QString &fileName, Refusals &refusals, QString &message);
    // A whole save; false with the message.
    static bool save(Vexo_Device &device, const QString &fileName, QString &message);

    // A sensor characteristic as the file keeps it ("71.5 nA/ppm"), and back
    // into an input: when its unit is the input's (or the same unit with
    // another prefix letter) and its number within the input's range once
    // converted; false otherwise, the input unchanged.
    static QString characteristicText(const Vexo_NumberInput *input);
    static bool applyCharacteristic(Vexo_NumberInput *input, const QString &text);
};

#endif
