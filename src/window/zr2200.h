#ifndef ZR2200_H
#define ZR2200_H

// The device window of the ZR2200 analog front end and its sibling ZR2202:
// it shows the ZR2200 model (Vexo_ZR2200Model), whose inputs are the
// window's external-settings panel and sensor characteristics. The model
// gives the meaning of the chip's register fields, the operation-mode rules,
// the sensor configuration and sensor check, the conversion, the estimates
// and the parts of a switch between the two variants; the window shows what
// they come to (the display list, the estimates, the diagram's pictures) and
// converts and draws the run's samples.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include "device/vexo_zr2200model.h"
#include "device/zr2200calc.h"
#include "ui_zr2200_externalsettings.h"
#include "window/quorlin.h"
#include "window/vexo_comboboxchoice.h"

class QCheckBox;
class QLabel;
class QGraphicsSvgItem;
class Vexo_RegisterWidget;

class ZR2200 : public Quorlin
{
    Q_OBJECT

public:
    explicit ZR2200(QWidget *parent = nullptr);
    ~ZR2200() override;

    Vexo_ZR2200Model &model() { return zr2200; }

    // Hooks of the generic window.
    void showBoardConfiguration(const QString &sensorType) override;
    void applyBoardDefaults() override;
    void applySensorConfiguration() override;
    double getSamplingFrequency() override;
    void updateSensorParameters() override;
    void convertSamples(qint64 first, qint64 count) override;
    void updatePerformanceEstimates() override;
    void openSensorDialog(int mode) override;
    void updateDisplayModes() override;
    ZR2200Calc::Conversion runConversion() override;
    double runBiasVoltage() override;
    void clearActiveSensor() override;

    // The picture of the external feedback resistor on the block diagram
    // (replaced along with the diagram on a device switch).
    QGraphicsSvgItem *externalResistorPicture() const { return externalResistorItem; }
    QCheckBox *sensorCheck() const { return sensorCheckBox; }

public slots:
    void changeVirtualDevice(bool checked);
    void lockRegister(int v);
    void updateOperationMode(int v);
    void updateTIAGain(int v);
    void showNoiseNA();
    void updateCurrent();
    void updateNoise();
    // The chip's output at the active sensor's full scale, and whether the
    // converter can read it (a warning when the gain in use saturates).
    void updateFullScaleOutput();
    double getFeedbackResistorValue() const;
    void updateSensorGroupBox(int displayMode);
    void captureData() override;
    QDomElement getExternalSettingsElement(QDomDocument &doc) override;
    void loadExternalSettings(QDomElement element) override;
    void updateYScaleRangeMap() override;
    void showDatasheet() override;
    void showDeviceUserGuide() override;

private:
    // The device switch itself (changeVirtualDevice() asks first).
    void switchDevice(const QString &name);
    // Builds the estimated-performance table from the database.
    void setupEstimatedPerformanceTable();
    // The diagram pictures of the device: the sensor icon's place and the
    // external resistor picture, in the diagram's current scene.
    void placeDiagramPictures();
    // Binds the fields of registers 0x10 to 0x12 to the diagram items that
    // name them.
    void bindDiagramItems();
    // The register map has every field whose meaning the model relies on; a
    // map without some of them is refused with one box naming them.
    void checkDeviceFields();
    // Connections to the LOCK, OP_MODE, TIA_GAIN and RLOAD fields of the
    // current register map. At construction the diagram items are bound and
    // OP_MODE's rules applied once; after a device switch the caller does
    // those itself.
    void connectRegisterFields(bool atConstruction);
    // The quantities of one conversion: the model's, at the window's
    // sampling frequency and with its filter.
    ZR2200Calc::Conversion readConversion();
    // Gives the plot the series of the current display mode.
    void showCurrentSeries();
    // The register field of that name (not of a channel), or null; warn: a
    // missing one is reported.
    Vexo_RegisterWidget *registerField(const char *name, bool warn) const;
    // The display list: the raw quantities, then these of the sensor or the
    // mode. A list that is not built yet is left alone.
    void setDisplayQuantities(const QStringList &quantities);
    // Output voltage and output code, the first items of the display list.
    static constexpr int rawDisplayItems = Vexo_ZR2200Model::RawDisplayItems;

    Vexo_ZR2200Model &zr2200;
    Ui::Frame_ExternalSettings externalUi;
    Vexo_ComboBoxChoice supplyChoice;
    Vexo_ComboBoxChoice temperatureChoice;
    QGraphicsSvgItem *externalResistorItem = nullptr;
    QCheckBox *sensorCheckBox = nullptr;
    QLabel *fullScaleLabel = nullptr;
    // True while a device switch activates the sensor again.
    bool reactivating = false;
    // The conversion of the run's samples, read at its first block.
    ZR2200Calc::Conversion runConversionInUse;
};

#endif
