// Configuration files through the window: the dialogs, the hooks that make
// and apply the file's parts (the device's configuration file does the work),
// the messages, the recent list and the configuration in use.
#include "window/quorlin.h"

#include <QFileInfo>

#include "base/vexo_ui.h"
#include "persistence/vexo_configfile.h"

namespace {

// Restores a flag when the scope ends, whichever way it is left.
class FlagGuard
{
public:
    explicit FlagGuard(bool &flag) : flag(flag) { flag = true; }
    ~FlagGuard() { flag = false; }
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
    fileName = Vexo_ConfigFile::withExtension(fileName);

    QDomDocument doc;
    Vexo_ConfigFile::buildDocument(doc, core->versionText(), deviceName, getExternalSettingsElement(doc),
                                   getSensorsListElement(doc), registersListElement(doc));
    QString reason;
    if (!Vexo_ConfigFile::writeDocument(fileName, doc, &reason)) {
        Vexo_Ui::critical(this, tr("Error"), Vexo_ConfigFile::saveFailure(fileName, reason));
        return;
    }
    addRecentConfiguration(fileName);
    configurationInUse(fileName, false);
    showStatusMessage(tr("Configuration saved to %1").arg(QDir::toNativeSeparators(fileName)));
}

QDomElement Quorlin::getSensorsListElement(QDomDocument &doc)
{
    return Vexo_ConfigFile::sensorsListElement(doc, *core);
}

QDomElement Quorlin::registersListElement(QDomDocument &doc)
{
    return Vexo_ConfigFile::registersListElement(doc, *core);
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

bool Quorlin::loadConfigFile(const QString &fileName)
{
    lastDirectory = QFileInfo(fileName).absoluteDir();
    fileFolders.remember(Vexo_FileFolders::Configuration, fileName);

    QDomDocument doc;
    QString message;
    if (!Vexo_ConfigFile::readDocument(fileName, doc, Vexo_ConfigFile::openFailure(fileName),
                                       Vexo_ConfigFile::parseFailure(), message)) {
        Vexo_Ui::critical(this, tr("Error"), message);
        return false;
    }
    const QDomElement root = Vexo_ConfigFile::configurationRoot(doc, fileName, deviceName, message);
    if (root.isNull()) {
        Vexo_Ui::warning(this, tr("Invalid file"), message);
        return false;
    }

    configurationRefusals.clear();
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
        if (Vexo_ConfigFile::namesSensor(sensor)
            && (currentSensorType != sensor.attribute(QStringLiteral("type"))
                || currentPartNumber != sensor.attribute(QStringLiteral("part_number")))) {
            Vexo_Ui::warning(this, tr("Warning"),
                             Vexo_ConfigFile::sensorFailure(sensor, fileName, previousType, previousPart));
        } else {
            loadRegistersList(root.firstChildElement(QStringLiteral("registers_list")));
        }
    }
    addRecentConfiguration(fileName);
    configurationInUse(fileName, true);
    showStatusMessage(tr("Configuration loaded from %1").arg(QDir::toNativeSeparators(fileName)));
    if (configurationRefusals.count() > 0)
        Vexo_Ui::warning(this, tr("Warning"), configurationRefusals.message(fileName));
    return true;
}

void Quorlin::refuseConfigurationValue(const QString &name, const QString &text)
{
    configurationRefusals.add(name, text);
}

void Quorlin::loadRegistersList(QDomElement element)
{
    Vexo_ConfigFile::loadRegistersList(element, *core, configurationRefusals);
}

void Quorlin::loadSensorsList(QDomElement element)
{
    QDomElement sensor = element.firstChildElement(QStringLiteral("sensor"));
    if (!Vexo_ConfigFile::namesSensor(sensor))
        return;
    if (loadCustomSensorNode(sensor)) {
        // A custom sensor the file brought is kept at once, as one made here.
        if (sensor.hasChildNodes())
            saveCustomSensors();
        // The node's type may have been rewritten to the exact type name.
        if (!activateSensor(sensor.attribute(QStringLiteral("type")), sensor.attribute(QStringLiteral("part_number"))))
            return;
        Vexo_ConfigFile::loadCharacteristics(sensor, *core, configurationRefusals);
    }
    // A sensor that did not become the active one is reported by the load,
    // together with what that means for the file's registers.
}
