#include "window/zr2200.h"

#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidgetItem>

#include "base/messagehandler.h"
#include "base/vexo_displaytext.h"
#include "base/vexo_ui.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "measurement/vexo_qwtplotform.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"

using namespace ZR2200Calc;

namespace {

// Line, text and shade items.
constexpr int BoundItemKinds = 0x1000E;

QTableWidgetItem *cellOf(QTableWidget *table, int row)
{
    QTableWidgetItem *item = table->item(row, 0);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, 0, item);
    }
    return item;
}

// Keeps each item's number as written and shows it in the user's format.
void showChoicesInUserFormat(QComboBox *box)
{
    for (int i = 0; i < box->count(); ++i) {
        const QString written = box->itemText(i);
        const QString number = firstWord(written);
        box->setItemData(i, number);
        box->setItemText(i, Vexo_DisplayText::writtenNumber(number) + written.mid(written.indexOf(number) + number.size()));
    }
}

} // namespace

ZR2200::ZR2200(QWidget *parent)
    : Quorlin(std::make_unique<Vexo_ZR2200Model>(), parent), zr2200(static_cast<Vexo_ZR2200Model &>(*core))
{
    Vexo_ZR2200Model::setProgramVersion(initDialog.bringUp());

    setupEstimatedPerformanceTable();
    setupMeasuredPerformanceTable();
    fullScaleLabel = new QLabel(ui.layoutWidget_perf1);
    fullScaleLabel->setObjectName(QStringLiteral("label_fullScaleOutput"));
    fullScaleLabel->setWordWrap(true);
    fullScaleLabel->setToolTip(tr("The chip's output at the sensor's full scale with the gain, zero level and "
                                  "reference in use, beside what the converter can read"));
    fullScaleLabel->hide();
    ui.verticalLayout_perf1->addWidget(fullScaleLabel);

    externalUi.setupUi(ui.frame_customerInput);
    showChoicesInUserFormat(externalUi.comboBox_supply);
    showChoicesInUserFormat(externalUi.comboBox_temp);
    externalUi.comboBox_supply->setCurrentIndex(3);
    externalUi.comboBox_temp->setCurrentIndex(1);
    // The panel is the model's external settings.
    supplyChoice.setComboBox(externalUi.comboBox_supply);
    temperatureChoice.setComboBox(externalUi.comboBox_temp);
    zr2200.setInputs({externalUi.doubleSpinBox_vref, externalUi.doubleSpinBox_cext, externalUi.doubleSpinBox_rext,
                      &supplyChoice, &temperatureChoice});

    placeDiagramPictures();

    ui.comboBox_display->addItems(Vexo_ZR2200Model::rawQuantities());
    ui.groupBox_sensorCharacteristic->setEnabled(false);
    sensorCheckBox = new QCheckBox(tr("Sensor Check"), ui.groupBox_outputFormat);
    sensorCheckBox->setObjectName(QStringLiteral("sensorCheckBox"));
    ui.verticalLayout_output->addWidget(sensorCheckBox);
    captureThread.mode = 2;

    connect(externalUi.comboBox_supply, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZR2200::updateCurrent);
    connect(externalUi.comboBox_temp, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZR2200::updateCurrent);
    connect(externalUi.doubleSpinBox_rext, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ZR2200::updateNoise);
    connect(externalUi.comboBox_supply, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZR2200::updateFullScaleOutput);
    for (QDoubleSpinBox *input : {static_cast<QDoubleSpinBox *>(externalUi.doubleSpinBox_vref),
                                  static_cast<QDoubleSpinBox *>(externalUi.doubleSpinBox_rext),
                                  static_cast<QDoubleSpinBox *>(ui.doubleSpinBox_sensitivity),
                                  static_cast<QDoubleSpinBox *>(ui.doubleSpinBox_offset)})
        connect(input, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ZR2200::updateFullScaleOutput);
    connect(externalUi.radioButton_2202, &QRadioButton::toggled, this, &ZR2200::changeVirtualDevice);
    // The panel's inputs are part of the configuration in use.
    for (QComboBox *choice : {externalUi.comboBox_supply, externalUi.comboBox_temp})
        connect(choice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Quorlin::noteChange);
    for (QDoubleSpinBox *input : {static_cast<QDoubleSpinBox *>(externalUi.doubleSpinBox_vref),
                                  static_cast<QDoubleSpinBox *>(externalUi.doubleSpinBox_cext),
                                  static_cast<QDoubleSpinBox *>(externalUi.doubleSpinBox_rext)})
        connect(input, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &Quorlin::noteChange);
    checkDeviceFields();
    connectRegisterFields(true);
    connect(ui.comboBox_display, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZR2200::updateSensorGroupBox);
}

ZR2200::~ZR2200() = default;

void ZR2200::setupEstimatedPerformanceTable()
{
    QStringList params;
    QStringList tooltips;
    QSqlQuery query(QSqlDatabase::database());
    if (!query.exec(QStringLiteral("SELECT Param,Tooltip from EstimatePerformanceTooltip"))) {
        logDebug(query.lastError().text());
    } else {
        while (query.next()) {
            params.append(Vexo_DisplayText::translated(Vexo_DisplayText::EstimateContext, query.value(0).toString()));
            tooltips.append(Vexo_DisplayText::translated(Vexo_DisplayText::EstimateContext, query.value(1).toString()));
        }
    }
    params.append(tr("Current"));
    tooltips.append(QString());

    QTableWidget *table = ui.tableWidget_estimatedDevicePerformance;
    table->clear();
    table->setColumnCount(1);
    table->setRowCount(params.size());
    table->setHorizontalHeaderLabels({tr("Value")});
    for (int row = 0; row < params.size(); ++row) {
        auto *header = new QTableWidgetItem(params.at(row));
        header->setToolTip(tooltips.at(row));
        table->setVerticalHeaderItem(row, header);
        table->setItem(row, 0, new QTableWidgetItem(tr("N/A")));
    }
}

void ZR2200::placeDiagramPictures()
{
    if (sensorIconItem)
        sensorIconItem->setPos(0, 212);
    const QString picture = QStringLiteral("images/rext.svg");
    externalResistorItem = QFile::exists(picture) ? new QGraphicsSvgItem(picture) : new QGraphicsSvgItem();
    externalResistorItem->setPos(483.219, 515.2);
    externalResistorItem->hide();
    if (QGraphicsScene *scene = ui.graphicsView->scene())
        scene->addItem(externalResistorItem);
}

void ZR2200::bindDiagramItems()
{
    if (!registerMap)
        return;
    for (EbWord address : {Vexo_ZR2200Model::TiaControl, Vexo_ZR2200Model::ReferenceControl, Vexo_ZR2200Model::ModeControl}) {
        const QList<Vexo_RegisterWidget *> fields = registerMap->registerWidgets(address);
        for (Vexo_RegisterWidget *field : fields) {
            QList<Vexo_RegisterFieldItem *> pictures;
            for (Vexo_GraphicsRegisterItem *item : ui.graphicsView->registerItems(field->name(), BoundItemKinds))
                pictures.append(item);
            field->setDiagramItems(pictures);
        }
    }
}

void ZR2200::checkDeviceFields()
{
    // A map refused already has been reported.
    if (!registerDataUsable)
        return;
    const QStringList problems = zr2200.missingFieldProblems();
    if (!problems.isEmpty())
        refuseRegisterData(problems);
}

void ZR2200::connectRegisterFields(bool atConstruction)
{
    if (!registerMap)
        return;
    // A missing field has been reported by checkDeviceFields(); its
    // connections are left out.
    const auto changed = QOverload<int>::of(&Vexo_RegisterWidget::valueChanged);
    if (Vexo_RegisterWidget *lock = registerField("LOCK", false)) {
        connect(lock, changed, this, &ZR2200::lockRegister);
        registerMap->setLockField(lock, {Vexo_ZR2200Model::TiaControl, Vexo_ZR2200Model::ReferenceControl});
    }
    if (atConstruction)
        bindDiagramItems();
    if (Vexo_RegisterWidget *mode = registerField("OP_MODE", false)) {
        if (atConstruction)
            updateOperationMode(mode->value());
        connect(mode, changed, this, &ZR2200::updateOperationMode);
    }
    if (Vexo_RegisterWidget *gain = registerField("TIA_GAIN", false)) {
        updateTIAGain(gain->value());
        connect(gain, changed, this, &ZR2200::updateTIAGain);
        connect(gain, changed, this, &ZR2200::updateNoise);
    }
    if (Vexo_RegisterWidget *load = registerField("RLOAD", false))
        connect(load, changed, this, &ZR2200::updateNoise);
    for (const char *name : {"TIA_GAIN", "INT_Z", "REF_SOURCE"}) {
        if (Vexo_RegisterWidget *field = registerField(name, false))
            connect(field, changed, this, &ZR2200::updateFullScaleOutput);
    }
}

// ---------------------------------------------------------------------------
// Register semantics

void ZR2200::lockRegister(int v)
{
    zr2200.lockRegisters(v);
}

void ZR2200::updateOperationMode(int v)
{
    if (v == 1)
        Vexo_Ui::warning(this, tr("Warning"), tr("The eval-kit does not support this configuration"));

    // A mode that arrives with whole registers, loaded from a file or read
    // from the chip, comes with the other fields' values: neither the mode's
    // rule nor the sensor's configuration may overwrite them.
    const bool arriving = registerMap && registerMap->isApplyingRegisters();
    zr2200.applyModeRule(v);

    if (v == 3) {
        const bool sensorActive = !currentSensorType.isEmpty() && !currentPartNumber.isEmpty();
        if (!sensorActive) {
            // No sensor, no sensor quantities (one that was active is gone).
            setDisplayQuantities({});
        } else if (arriving) {
            // The sensor's quantities again, without configuring anything.
            updateDisplayModes();
        } else if (!reactivating && !sensorActivating) {
            const QString type = currentSensorType;
            const QString part = currentPartNumber;
            activateSensor(type, part);
        }
    } else {
        setDisplayQuantities(zr2200.modeQuantities());
    }

    updateSensorGroupBox(ui.comboBox_display->currentIndex());
    updatePerformanceEstimates();
}

void ZR2200::clearActiveSensor()
{
    Quorlin::clearActiveSensor();
    // The sensor's quantities and estimates go; the mode stays as it is.
    Vexo_RegisterWidget *mode = registerField("OP_MODE", false);
    if (mode && mode->value() == 3)
        setDisplayQuantities({});
    updateSensorGroupBox(ui.comboBox_display->currentIndex());
    updatePerformanceEstimates();
}

void ZR2200::updateTIAGain(int v)
{
    if (externalResistorItem)
        externalResistorItem->setVisible(v == 0);
    externalUi.doubleSpinBox_rext->setEnabled(v == 0);
}

Vexo_RegisterWidget *ZR2200::registerField(const char *name, bool warn) const
{
    return zr2200.registerField(QLatin1String(name), warn);
}

double ZR2200::getFeedbackResistorValue() const
{
    return zr2200.feedbackResistance();
}

void ZR2200::updateSensorGroupBox(int displayMode)
{
    // Only the concentration of the sensor mode is computed from the
    // sensitivity and the offset (display item 2 is the temperature in modes
    // 6 and 7).
    Vexo_RegisterWidget *mode = registerField("OP_MODE", false);
    ui.groupBox_sensorCharacteristic->setEnabled(displayMode == 2 && mode && mode->value() == 3);
}

void ZR2200::applyBoardDefaults()
{
    zr2200.applyBoardDefaults();
}

double ZR2200::getSamplingFrequency()
{
    return zr2200.samplingFrequency();
}

void ZR2200::updatePerformanceEstimates()
{
    updateCurrent();
    updateNoise();
    updateFullScaleOutput();
}

// ---------------------------------------------------------------------------
// Sensor configuration

void ZR2200::updateSensorParameters()
{
    zr2200.updateSensorParameters();
}

void ZR2200::applySensorConfiguration()
{
    zr2200.applySensorConfiguration();
}

void ZR2200::showBoardConfiguration(const QString &sensorType)
{
    Vexo_Ui::information(this, tr("Board configuration may be required ..."), zr2200.boardConfigurationText(sensorType));
}

void ZR2200::openSensorDialog(int mode)
{
    runCustomSensorDialog(mode);
}

// ---------------------------------------------------------------------------
// Run loop and sensor check

void ZR2200::captureData()
{
    const Vexo_RunParameters run = Vexo_RunParameters::secondBlocks(
        getSamplingFrequency(), ui.radioButton_runContinous->isChecked(), ui.doubleSpinBox_sampleLimit->value());
    const Vexo_ZR2200Model::RunHooks check = zr2200.sensorCheck(sensorCheckBox->isChecked(), run.blockSize);
    startMeasurement(run, check.gate, check.beforeEnd);
}

// ---------------------------------------------------------------------------
// Conversion and display

ZR2200Calc::Conversion ZR2200::readConversion()
{
    Conversion c = zr2200.conversion(ui.checkBox_digitalFilter->isChecked());
    c.fs = getSamplingFrequency();
    return c;
}

ZR2200Calc::Conversion ZR2200::runConversion()
{
    return readConversion();
}

double ZR2200::runBiasVoltage()
{
    return zr2200.biasVoltage();
}

void ZR2200::convertSamples(qint64 first, qint64 count)
{
    // A run's first block, or codes that are not the run's any more: the
    // samples are those of a new run. Its conversion is read then: while a
    // run goes on, everything the conversion depends on is locked.
    const bool newRun = first == 0 || !runSamples || !runSamples->codes().sharesWith(captureThread.samples);
    if (newRun)
        runConversionInUse = readConversion();
    const Conversion &c = runConversionInUse;
    if (!convertible(c)) {
        // Said at every block, without holding the run up (the same box
        // already on screen is not shown twice).
        Vexo_Ui::notice(this, tr("Sensor parameter error!"),
                        tr("Sensor sensitivity or gain is zero!\n\n Please check input settings and run again..."));
        return;
    }

    const int items = ui.comboBox_display->count();
    if (newRun) {
        runSamples = std::make_shared<Vexo_RunSamples>(captureThread.samples, ZR2200Calc::runSamplesConversion(c, items));
        sampleTimes.clear();
        displayValues.clear();
        for (int n = 0; n < items; ++n)
            displayValues.insert(n, Vexo_Series::runValues(runSamples, n, 0));
    }
    runSamples->extendTo(first + count);
    // The series that exist for this run follow it; an item added later,
    // or whose quantity changed since, has none.
    const int n = runSamples->count();
    sampleTimes = Vexo_Series::runTimes(runSamples, n);
    for (auto it = displayValues.begin(); it != displayValues.end(); ++it) {
        if (it.value().runSamples() == runSamples.get())
            it.value().setRunCount(n);
    }
    showCurrentSeries();
}

void ZR2200::showCurrentSeries()
{
    const int index = ui.comboBox_display->currentIndex();
    ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, index);
    static const QFont font = []() {
        QFont titleFont(QStringLiteral("Curier"), 12);
        titleFont.setBold(true);
        return titleFont;
    }();
    ui.frame_plot->setLeftAxisTitle(ui.comboBox_display->currentText(), font);
}

void ZR2200::updateDisplayModes()
{
    setDisplayQuantities(zr2200.sensorQuantities());
}

void ZR2200::setDisplayQuantities(const QStringList &quantities)
{
    QComboBox *display = ui.comboBox_display;
    if (display->count() < rawDisplayItems || display->count() > rawDisplayItems + 2)
        return;
    // Items are added empty and then named, and the names change before a
    // surplus item goes: the window follows each name change, and the
    // current item's name is the plot's axis title.
    const int items = rawDisplayItems + quantities.size();
    while (display->count() < items)
        display->addItem(QString());
    for (int i = 0; i < quantities.size(); ++i)
        display->setItemText(rawDisplayItems + i, quantities.at(i));
    while (display->count() > items)
        display->removeItem(items);
}

void ZR2200::updateYScaleRangeMap()
{
    const Conversion c = readConversion();
    const int d = yScaleInputMode();
    yScaleRangeMap.clear();
    for (double bound : {ui.doubleSpinBox_yScaleMin->value(), ui.doubleSpinBox_yScaleMax->value()}) {
        double voltage = 0.0;
        if (!boundToVoltage(c, d, bound, voltage))
            continue;
        const QMap<int, double> quantities = quantitiesFromVoltage(c, voltage);
        for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
            yScaleRangeMap.insert(it.key(), it.value());
    }
}

// ---------------------------------------------------------------------------
// Performance estimates

void ZR2200::showNoiseNA()
{
    QTableWidget *table = ui.tableWidget_estimatedDevicePerformance;
    for (int row = 0; row < table->rowCount() - 1; ++row)
        cellOf(table, row)->setText(tr("N/A"));
}

void ZR2200::updateNoise()
{
    QVector<double> figures;
    if (!zr2200.noiseEstimate(figures)) {
        showNoiseNA();
        return;
    }
    const QStringList units = noiseUnits();
    QTableWidget *table = ui.tableWidget_estimatedDevicePerformance;
    for (int row = 0; row < 6 && row < table->rowCount(); ++row) {
        if (QTableWidgetItem *item = table->item(row, 0))
            item->setText(QStringLiteral("%1 %2").arg(Vexo_DisplayText::number(figures.at(row)), units.at(row)));
    }
}

void ZR2200::updateFullScaleOutput()
{
    if (!fullScaleLabel)
        return;
    const Vexo_ZR2200Model::FullScaleOutput output = zr2200.fullScaleOutput();
    if (output.text.isEmpty()) {
        fullScaleLabel->hide();
        return;
    }
    fullScaleLabel->setStyleSheet(output.inside ? QString() : QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;"));
    fullScaleLabel->setText(output.text);
    fullScaleLabel->show();
}

void ZR2200::updateCurrent()
{
    QTableWidget *table = ui.tableWidget_estimatedDevicePerformance;
    QTableWidgetItem *cell = table->rowCount() > 0 ? cellOf(table, table->rowCount() - 1) : nullptr;
    double amperes = 0.0;
    const bool known = zr2200.supplyCurrent(amperes);
    if (cell)
        cell->setText(known ? QStringLiteral("%1 uA").arg(Vexo_DisplayText::number(amperes * 1e6)) : tr("N/A"));
    zr2200.limitReferenceToSupply();
}

// ---------------------------------------------------------------------------
// External settings

QDomElement ZR2200::getExternalSettingsElement(QDomDocument &doc)
{
    return zr2200.externalSettingsElement(doc);
}

void ZR2200::loadExternalSettings(QDomElement element)
{
    zr2200.loadExternalSettings(element, [this](const QString &name, const QString &text) {
        refuseConfigurationValue(name, text);
    });
}

// ---------------------------------------------------------------------------
// Documents

void ZR2200::showDatasheet()
{
    QString address = documentAddress(QStringLiteral("datasheetAddress"));
    if (address.contains(QLatin1String("%1")))
        address = address.arg(deviceName.toLower());
    showDocument(QUrl(address, QUrl::TolerantMode));
}

void ZR2200::showDeviceUserGuide()
{
    showDocument(QUrl(documentAddress(QStringLiteral("evaluationBoardGuideAddress")), QUrl::TolerantMode));
}

// ---------------------------------------------------------------------------
// Device variant switch

void ZR2200::changeVirtualDevice(bool checked)
{
    const QString name = checked ? QStringLiteral("ZR2202") : QStringLiteral("ZR2200");
    if (deviceName.contains(name))
        return;
    // The other variant's map starts from its own values: what was not
    // saved is asked about first, and the choice goes back when the user
    // stays.
    if (!confirmDiscardChanges(tr("Switch Device"), tr("Save them before switching to the %1?").arg(name))) {
        const QSignalBlocker block2200(externalUi.radioButton_2200);
        const QSignalBlocker block2202(externalUi.radioButton_2202);
        (deviceName.contains(QLatin1String("2202")) ? externalUi.radioButton_2202 : externalUi.radioButton_2200)
            ->setChecked(true);
        return;
    }
    {
        const ProgramChange program(*this);
        switchDevice(name);
    }
    // A new start: no file in use, nothing to undo on the other map.
    configurationInUse(QString(), true);
}

void ZR2200::switchDevice(const QString &name)
{
    // The custom sensors live in the models that are about to be dropped;
    // they go to the file of the device they were made for first.
    saveCustomSensors();

    // Nothing may keep the old connection in use while it is replaced.
    ui.tableView_sensor->setModel(nullptr);
    ui.tableView_sensorType->setModel(nullptr);
    closeDatabase();

    deviceName = name;
    updateWindowTitle();
    // Like the settings and custom sensor files, the board library's
    // diagnostic file is the device's own from now on.
    nameBoardDiagnosticFile();
    const bool databaseOpened = openDatabase();

    delete registerMap;
    registerMap = nullptr;
    setupRegisterMap();
    // The chip still holds what the old map wrote, not the new map's reset
    // values: the next changed-only write (a run's) must not take them for
    // the chip's and skip the registers that differ.
    registerMap->forgetChipValues();
    checkRegisterData(databaseOpened);
    checkDeviceFields();

    tutorialPlayer.loadTutorials();
    setupHelpBar();

    // The old scene takes its items with it, the external resistor picture
    // among them.
    QGraphicsScene *oldScene = ui.graphicsView->scene();
    ui.graphicsView->setScene(nullptr);
    externalResistorItem = nullptr;
    sensorIconItem = nullptr;
    sensorCaptionItem = nullptr;
    boardSettingProxy = nullptr;
    backgroundItem = nullptr;
    delete oldScene;
    // The new diagram is shown as at start: at the view's scale (the user's
    // zoom), from its top-left corner with the sensor strip. Fitting it
    // into the view would stretch it out of proportion and leave it unlike
    // the diagram of the same device before the switch.
    setupDiagram();
    placeDiagramPictures();
    bindDiagramItems();

    ui.tab_measurement->setEnabled(false);
    samplingFrequency = 0.0;
    plotWindowSeconds = 1.0;
    setupSensorModels();

    // The new map's fields get the device's connections; OP_MODE's rules
    // run here unless the sensor activation below re-applies mode 3 anyway.
    const QString type = currentSensorType;
    const QString part = currentPartNumber;
    const bool reactivate = !type.isEmpty() && !part.isEmpty();
    Vexo_RegisterWidget *mode = registerField("OP_MODE", false);
    const bool modeRulesNow = !(reactivate && mode && mode->value() == 3);
    connectRegisterFields(false);
    if (modeRulesNow && mode)
        updateOperationMode(mode->value());

    // The sensor's rule may set OP_MODE to 3 on the new map; that must not
    // start a second activation inside this one.
    if (reactivate) {
        reactivating = true;
        const bool active = activateSensor(type, part);
        reactivating = false;
        if (!active) {
            // The other variant's sensor is not one of this variant's: it is
            // no longer the active one, and nothing is computed for it.
            clearActiveSensor();
            if (mode && !modeRulesNow)
                updateOperationMode(mode->value());
            Vexo_Ui::warning(this, tr("Warning"),
                             tr("The sensor %1 %2 is not in the sensor database of the %3; no sensor is selected now.")
                                 .arg(type, part, deviceName));
        }
    }
}
