#include "device/zr2200.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QFile>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QMutexLocker>
#include <QPair>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableWidgetItem>
#include <QThread>
#include <cmath>
#include <memory>

#include "base/messagehandler.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "measurement/vexo_qwtplotform.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "sensors/sensorvalues.h"
#include "base/vexo_ui.h"

using namespace ZR2200Calc;

namespace {

// Register addresses whose fields are drawn on the block diagram; the first
// two are the ones LOCK protects, the second holds BIAS.
constexpr EbWord TiaControl = 0x10;
constexpr EbWord ReferenceControl = 0x11;
constexpr EbWord ModeControl = 0x12;
// Line, text and shade items.
constexpr int BoundItemKinds = 0x1000E;
// The fields whose meaning the device window relies on: it configures the
// chip for a sensor, converts samples and estimates noise and current
// through them, and writes the registers under the lock.
constexpr const char *DeviceFields[] = {"OP_MODE", "TIA_GAIN", "RLOAD", "REF_SOURCE",
                                        "INT_Z",   "BIAS",     "BIAS_SIGN", "LOCK"};

double cellNumber(const QSqlRecord &record, const QString &column, bool *ok = nullptr)
{
    return parsePlainNumber(record.value(column).toString(), ok);
}

QTableWidgetItem *cellOf(QTableWidget *table, int row)
{
    QTableWidgetItem *item = table->item(row, 0);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, 0, item);
    }
    return item;
}

// Whether an item's first word is the text, or the same number written
// otherwise ("5" for "5.0", "+85" for "85").
bool sameChoice(const QString &word, const QString &text, Qt::CaseSensitivity cs)
{
    if (word.compare(text, cs) == 0)
        return true;
    bool wordIsNumber = false;
    bool textIsNumber = false;
    const double wordValue = word.toDouble(&wordIsNumber);
    const double textValue = text.trimmed().toDouble(&textIsNumber);
    return wordIsNumber && textIsNumber && wordValue == textValue;
}

// Makes the first item whose first word is text current (the current one
// stays when it matches); false, with the current item kept, when no item
// matches. It goes there in one step: passing the items in between would run
// their consequences, such as the supply's limit on VRef_EXT.
bool selectByFirstWord(QComboBox *box, const QString &text, Qt::CaseSensitivity cs)
{
    if (box->count() > 0 && sameChoice(firstWord(box->currentText()), text, cs))
        return true;
    for (int i = 0; i < box->count(); ++i) {
        if (sameChoice(firstWord(box->itemText(i)), text, cs)) {
            box->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

} // namespace

ZR2200::ZR2200(QWidget *parent)
    : Quorlin(QStringLiteral("ZR2200"), 1, parent)
{
    initDialog.setProgramVersion(2, 0, 3, 0);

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
    externalUi.comboBox_supply->setCurrentIndex(3);
    externalUi.comboBox_temp->setCurrentIndex(1);

    placeDiagramPictures();

    ui.comboBox_display->addItem(tr("Output Voltage (mV)"));
    ui.comboBox_display->addItem(tr("Output Code "));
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
            params.append(query.value(0).toString());
            tooltips.append(query.value(1).toString());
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
    for (EbWord address : {TiaControl, ReferenceControl, ModeControl}) {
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
    QStringList missing;
    for (const char *name : DeviceFields) {
        if (!registerField(name, false))
            missing << QLatin1String(name);
    }
    if (missing.size() == 1)
        refuseRegisterData({tr("the register field %1 is missing").arg(missing.first())});
    else if (!missing.isEmpty())
        refuseRegisterData({tr("the register fields %1 are missing").arg(missing.join(QStringLiteral(", ")))});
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
        registerMap->setLockField(lock, {TiaControl, ReferenceControl});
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
    const QString permission = v != 0 ? QStringLiteral("ro") : QStringLiteral("rw");
    registerMap->setRegisterPermission(TiaControl, permission);
    registerMap->setRegisterPermission(ReferenceControl, permission);
}

void ZR2200::updateOperationMode(int v)
{
    if (v == 1)
        Vexo_Ui::warning(this, tr("Warning"), tr("The eval-kit does not support this configuration"));

    // A mode that arrives with whole registers, loaded from a file or read
    // from the chip, comes with the other fields' values: neither the mode's
    // rule nor the sensor's configuration may overwrite them.
    const bool arriving = registerMap && registerMap->isApplyingRegisters();
    if (!arriving)
        applyModeRule(v);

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
    } else if (v == 6 || v == 7) {
        setDisplayQuantities({tr("Temperature (°C)")});
    } else {
        setDisplayQuantities({});
    }

    updateSensorGroupBox(ui.comboBox_display->currentIndex());
    updatePerformanceEstimates();
}

void ZR2200::applyModeRule(int v)
{
    // The mode is a bound value, never part of the statement's text.
    QSqlQuery query(QSqlDatabase::database());
    query.prepare(QStringLiteral("SELECT * FROM ModeRule WHERE \"OP_MODE\" = ?"));
    query.addBindValue(QString::number(v));
    if (!query.exec()) {
        logDebug(query.lastError().text());
        return;
    }
    if (!query.next())
        return;
    const QSqlRecord record = query.record();
    for (int column = 1; column < record.count(); ++column) {
        Vexo_RegisterWidget *field = registerMap->registerWidget(record.fieldName(column), 0, false);
        bool ok = false;
        const int value = record.value(column).toInt(&ok);
        if (field && ok)
            field->setValue(value);
    }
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
    return registerMap ? registerMap->registerWidget(QLatin1String(name), 0, warn) : nullptr;
}

double ZR2200::getFeedbackResistorValue() const
{
    Vexo_RegisterWidget *gain = registerField("TIA_GAIN", true);
    if (!gain)
        return 0.0;
    if (gain->value() == 0)
        return externalUi.doubleSpinBox_rext->value() * 1000.0;
    return feedbackLabelResistance(gain->displayText(-1));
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
    if (initDialog.isInitialised()) {
        const QString dut = initDialog.dutNameText();
        logDebug(QStringLiteral("... setting software defaults for board: %1").arg(dut));
        if (dut.endsWith(QLatin1Char('B'), Qt::CaseInsensitive)) {
            selectByFirstWord(externalUi.comboBox_supply, QStringLiteral("3.3"), Qt::CaseSensitive);
            externalUi.doubleSpinBox_vref->setValueFromText(QStringLiteral("2.5V"));
        }
    } else {
        qDebug("WARNING: hardware did not initialize, will skip...");
    }
}

double ZR2200::getSamplingFrequency()
{
    return 32.0;
}

void ZR2200::updatePerformanceEstimates()
{
    updateCurrent();
    updateNoise();
    updateFullScaleOutput();
}

double ZR2200::fullScale(const QSqlRecord &record) const
{
    if (!isOxygenSensor())
        return cellNumber(record, QStringLiteral("Full_Scale_Range_(ppm)"));
    const QStringList words = record.value(QStringLiteral("Nominal_Range")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.size() > 2 ? QString(words.at(2)).remove(QLatin1Char('%')).toDouble() : 0.0;
}

double ZR2200::fullScaleCurrent(const QSqlRecord &record) const
{
    return fullScale(record) * ui.doubleSpinBox_sensitivity->scaledValue() + ui.doubleSpinBox_offset->scaledValue();
}

bool ZR2200::isOxygenSensor() const
{
    return currentSensorType.compare(QLatin1String("Oxygen"), Qt::CaseInsensitive) == 0;
}

double ZR2200::supplyVoltage() const
{
    return firstWord(externalUi.comboBox_supply->currentText()).toDouble();
}

double ZR2200::referenceVoltage() const
{
    Vexo_RegisterWidget *source = registerField("REF_SOURCE", false);
    if (source && source->value() != 0)
        return externalUi.doubleSpinBox_vref->value();
    return supplyVoltage();
}

// ---------------------------------------------------------------------------
// Sensor configuration

void ZR2200::updateSensorParameters()
{
    const QSqlRecord record = findSensorRecord(currentSensorType, currentPartNumber);
    Vexo_CustomInputSpinBox *sensitivity = ui.doubleSpinBox_sensitivity;
    Vexo_CustomInputSpinBox *offset = ui.doubleSpinBox_offset;
    double middle = 0.0;
    double low = 0.0;
    double high = 0.0;
    if (isOxygenSensor()) {
        parseRange(record.value(QStringLiteral("Output_in_air_(uA)")).toString(), middle, low, high);
        sensitivity->setRange(-1000.0, 1000.0);
        sensitivity->setValue(middle / 20.9);
        sensitivity->setSuffix(QStringLiteral("uA/%O2"));
        offset->setValue(0.0);
        offset->setSuffix(QStringLiteral("uA"));
    } else {
        parseRange(record.value(QStringLiteral("Sensitivity_(nA/ppm)")).toString(), middle, low, high);
        sensitivity->setMinimum(low);
        sensitivity->setMaximum(high);
        sensitivity->setValue(middle);
        sensitivity->setSuffix(QStringLiteral("nA/ppm"));
        double zero = 0.0;
        double zeroLow = 0.0;
        double zeroHigh = 0.0;
        parseRange(record.value(QStringLiteral("Zero_Level_(nA)")).toString(), zero, zeroLow, zeroHigh);
        offset->setValue(zero);
        offset->setSuffix(QStringLiteral("nA"));
    }
}

void ZR2200::applySensorConfiguration()
{
    const QSqlRecord record = findSensorRecord(currentSensorType, currentPartNumber);
    const bool oxygen = isOxygenSensor();

    if (Vexo_RegisterWidget *source = registerField("REF_SOURCE", true))
        source->setValue(1);
    double vref = 0.0;
    const double r = applyZeroAndTargetResistance(record, oxygen, vref);

    if (Vexo_RegisterWidget *gain = registerField("TIA_GAIN", true)) {
        QList<double> resistances;
        for (int code = 1; code <= 7; ++code)
            resistances.append(gainLabelResistance(gain->textForValue(code)));
        int code = chooseGainCode(resistances, r);
        if (!oxygen) {
            // Not a gain whose output at the sensor's full scale leaves the
            // converter's span: the readings above it would all be the same.
            Vexo_RegisterWidget *zero = registerField("INT_Z", false);
            const double vz = zeroLevel(vref, zero ? zero->value() : 3);
            code = chooseGasGainCode(resistances, r, vz, fullScaleCurrent(record), externalUi.doubleSpinBox_vref->value());
        }
        gain->setValue(code);
    }
    applyBiasAndLoad(record, oxygen, vref);
}

double ZR2200::applyZeroAndTargetResistance(const QSqlRecord &record, bool oxygen, double &vref)
{
    Vexo_RegisterWidget *zero = registerField("INT_Z", true);
    if (oxygen) {
        const double percent = fullScale(record);
        const double s = ui.doubleSpinBox_sensitivity->scaledValue();
        if (zero)
            zero->setValue(2);
        vref = referenceVoltage();
        return oxygenTargetResistance(s, percent, cellNumber(record, QStringLiteral("Tolerance_in_Air_(uA)")),
                                      cellNumber(record, QStringLiteral("Output_in_Air_(uA)")), vref);
    }
    const double imax = fullScale(record) * ui.doubleSpinBox_sensitivity->value() / 1e9;
    double a = 0.67;
    if (imax > 0) {
        if (zero)
            zero->setValue(0);
        a = 0.2;
    } else if (zero) {
        zero->setValue(2);
    }
    vref = referenceVoltage();
    return gasTargetResistance(supplyVoltage(), vref, a, imax);
}

void ZR2200::applyBiasAndLoad(const QSqlRecord &record, bool oxygen, double vref)
{
    bool biasOk = false;
    const double b = cellNumber(record, QStringLiteral("Bias_Voltage_(mV)"), &biasOk) / 1000.0;
    Vexo_RegisterWidget *sign = registerField("BIAS_SIGN", true);
    Vexo_RegisterWidget *bias = registerField("BIAS", true);
    if (!oxygen && biasOk) {
        if (sign)
            sign->setValue(b < 0 ? 1 : 0);
        if (bias) {
            QList<int> codes;
            QList<double> voltages;
            for (int code = 0; code <= 13; ++code) {
                // Codes the field does not offer are no candidates.
                if (bias->comboBox() && bias->comboBox()->indexOf(code) < 0)
                    continue;
                codes.append(code);
                voltages.append(biasLabelPercent(bias->textForValue(code)) * vref / 100.0);
            }
            const double chosen = nearestValue(voltages, std::fabs(b));
            const int index = voltages.indexOf(chosen);
            if (index >= 0)
                bias->setValue(codes.at(index));
        }
        return;
    }
    if (sign)
        sign->setValue(0);
    if (bias)
        bias->setValue(0);
    if (!oxygen || !deviceName.contains(QLatin1String("2200")))
        return;
    bool ok = false;
    const int n = firstWord(record.value(QStringLiteral("RLOAD")).toString()).toInt(&ok);
    if (!ok)
        return;
    if (Vexo_RegisterWidget *load = registerField("RLOAD", true)) {
        QList<int> loads;
        for (int code = 0; code <= 3; ++code)
            loads.append(firstWord(load->textForValue(code)).toInt());
        load->setValue(chooseLoadCode(loads, n));
    }
}

void ZR2200::showBoardConfiguration(const QString &sensorType)
{
    QString first;
    if (!currentSensorType.isEmpty() && !currentPartNumber.isEmpty()) {
        if (currentSensorType.contains(QRegularExpression(QStringLiteral("[Oo]xygen"))))
            first = tr("Please SHORT 2-wire jumper pins on the Evaluation Board\n");
        else
            first = tr("Please OPEN 2-wire jumper pins on the Evaluation Board\n");
    } else {
        first = tr("Please check Evaluation Board documents\n");
    }
    const QString second = tr("to properly configure it for %1 %2 type sensor!\n").arg(sensorType, QString());
    Vexo_Ui::information(this, tr("Board configuration may be required ..."), first + second);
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
    const qint64 h = run.blockSize;
    // With the sensor check ticked, the bias goes up a step after the first
    // second and back after the second. raised: the first step is done and
    // the second is not.
    const auto raised = std::make_shared<bool>(false);
    const bool check = sensorCheckBox->isChecked();
    auto gate = [this, h, raised, check](qint64 n, QString &reason) {
        if (!check || (n != h && n != 2 * h))
            return true;
        return sensorCheckStep(n, h, *raised, reason);
    };
    // A run that ended before its third second (limited to two seconds, or
    // stopped during the second) would leave the bias raised, in the map and
    // on the chip: it is set back as at the third second, now that the
    // capture thread has ended (and before a closing window closes the
    // board). After a fault of the board it is set back in the map only
    // (the next write takes it to the chip), without a second error for the
    // same fault; so it is when the thread could not be stopped.
    auto setBack = [this, h, raised](RunEnd end) {
        if (!*raised)
            return;
        Vexo_RegisterWidget *bias = registerField("BIAS", false);
        if (captureThread.isRunning() || end == RunEnd::Fault || end == RunEnd::TimedOut) {
            *raised = false;
            if (bias)
                bias->setValue(qMax(0, bias->value() - 1));
            return;
        }
        QString reason;
        sensorCheckStep(2 * h, h, *raised, reason);
    };
    startMeasurement(run, gate, setBack);
}

bool ZR2200::sensorCheckStep(qint64 n, qint64 h, bool &raised, QString &reason)
{
    Vexo_RegisterWidget *bias = registerField("BIAS", true);
    if (!bias) {
        reason = tr("Cannot read BIAS (11h), sensor check WILL NOT work!");
        Vexo_Ui::warning(this, tr("Sensor check error!"), reason);
        return false;
    }
    // A locked chip ignores register 0x11: the bias is left as it is, in
    // the map as on the chip, and the run goes on without the check.
    if (n == h && !bias->isWritable()) {
        Vexo_Ui::notice(this, tr("Sensor check error!"), tr("BIAS (11h) is locked, sensor check WILL NOT work!"));
        return true;
    }
    const int current = bias->value();
    int next = current;
    if (n == h) {
        next = current + 1;
        // At its highest code the bias cannot be raised; then the matching
        // lowering is skipped as well, so the bias ends where it started.
        const bool offered = bias->comboBox() ? bias->comboBox()->indexOf(next) >= 0
                                              : (bias->spinBox() && next <= bias->spinBox()->maximum());
        raised = offered;
        if (!offered)
            return true;
    } else if (n == 2 * h) {
        if (!raised)
            return true;
        raised = false;
        next = qMax(0, current - 1);
    }
    if (next == current)
        return true;

    logDebug(QStringLiteral("Sensor Check: current bias value: %1, changing to: %2 ...")
                                    .arg(current, 8, 2, QLatin1Char('0'))
                                    .arg(next, 8, 2, QLatin1Char('0')));
    bias->setValue(next);
    Vexo_CaptureThread::RegisterAccess access(captureThread);
    if (registerMap->writeRegister(ReferenceControl, false))
        return true;
    reason = registerMap->lastFailure();
    // The chip did not take the raised bias: nothing is left to set back,
    // and the field shows the bias the chip kept.
    if (n == h) {
        raised = false;
        bias->setValue(current);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Conversion and display

ZR2200Calc::Conversion ZR2200::readConversion()
{
    Conversion c;
    c.va = externalUi.doubleSpinBox_vref->value();
    c.vs = referenceVoltage();
    Vexo_RegisterWidget *zero = registerField("INT_Z", false);
    c.vz = zeroLevel(c.vs, zero ? zero->value() : 3);
    c.g = getFeedbackResistorValue();
    c.s = ui.doubleSpinBox_sensitivity->value();
    c.o = ui.doubleSpinBox_offset->value();
    c.oxygen = isOxygenSensor();
    c.k = c.oxygen ? 1e6 : 1e9;
    Vexo_RegisterWidget *mode = registerField("OP_MODE", false);
    c.mode = mode ? mode->value() : -1;
    c.filter = ui.checkBox_digitalFilter->isChecked();
    c.fs = getSamplingFrequency();
    return c;
}

ZR2200Calc::Conversion ZR2200::runConversion()
{
    return readConversion();
}

double ZR2200::runBiasVoltage()
{
    // As the sensor configuration chooses it: a percentage of the zero
    // level's reference, with the sign of BIAS_SIGN.
    Vexo_RegisterWidget *bias = registerField("BIAS", false);
    if (!bias)
        return qQNaN();
    Vexo_RegisterWidget *sign = registerField("BIAS_SIGN", false);
    const double volts = biasLabelPercent(bias->textForValue(bias->value())) * referenceVoltage() / 100.0;
    return sign && sign->value() == 1 ? -volts : volts;
}

void ZR2200::convertSamples(qint64 first, qint64 count)
{
    const Conversion c = readConversion();
    if (!convertible(c)) {
        // Said at every block, without holding the run up (the same box
        // already on screen is not shown twice).
        Vexo_Ui::notice(this, tr("Sensor parameter error!"),
                        tr("Sensor sensitivity or gain is zero!\n\n Please check input settings and run again..."));
        return;
    }

    const int items = ui.comboBox_display->count();
    if (first == 0) {
        sampleTimes.clear();
        displayValues.clear();
        for (int n = 0; n < items; ++n)
            displayValues.insert(n, Vexo_Series());
    }
    // The series that exist for this run; an item added later has none.
    QVector<Vexo_Series *> series(items, nullptr);
    for (int n = 0; n < items; ++n) {
        auto it = displayValues.find(n);
        if (it != displayValues.end())
            series[n] = &it.value();
    }

    // The block's raw words (and the ones the filter looks back on) are
    // copied under the lock; the capture thread is not held up while they
    // are converted.
    const qint64 from = c.filter ? qMax<qint64>(first - (FilterLength - 1), 0) : first;
    QVector<int> raw;
    {
        QMutexLocker lock(&captureThread.bufferLock);
        const QVector<int> &samples = captureThread.samples;
        const qint64 end = qMin<qint64>(first + count, samples.size());
        if (end > from)
            raw = samples.mid(int(from), int(end - from));
    }
    ZR2200Calc::convertSamples(c, raw, from, first, count, sampleTimes, series);
    showCurrentSeries();
}

void ZR2200::showCurrentSeries()
{
    const int index = ui.comboBox_display->currentIndex();
    ui.frame_plot->setCurveSeries(&sampleTimes, &displayValues, index);
    QFont font(QStringLiteral("Curier"), 12);
    font.setBold(true);
    ui.frame_plot->setLeftAxisTitle(ui.comboBox_display->currentText(), font);
}

void ZR2200::updateDisplayModes()
{
    if (isOxygenSensor())
        setDisplayQuantities({tr("Oxygen (%)"), tr("Current (uA)")});
    else
        setDisplayQuantities({tr("Concentration (ppm)"), tr("Current (nA)")});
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
    Vexo_RegisterWidget *mode = registerField("OP_MODE", true);
    if (!mode || mode->value() != 3) {
        showNoiseNA();
        return;
    }
    const QSqlRecord record = findSensorRecord(currentSensorType, currentPartNumber);
    bool capacitanceOk = false;
    bool resistanceOk = false;
    const double c = cellNumber(record, QStringLiteral("Capacitance_(Farad)"), &capacitanceOk);
    const double r = cellNumber(record, QStringLiteral("Resistance_(Ohm)"), &resistanceOk);
    Vexo_RegisterWidget *load = (capacitanceOk && resistanceOk)
                                    ? registerField("RLOAD", true)
                                    : nullptr;
    if (!load) {
        showNoiseNA();
        return;
    }
    const double rl = firstWord(load->displayText(-1)).toDouble();
    const double rf = getFeedbackResistorValue();
    const QVector<double> figures = noiseFigures(c, rl + r, rf);
    const QStringList units = noiseUnits();
    QTableWidget *table = ui.tableWidget_estimatedDevicePerformance;
    for (int row = 0; row < 6 && row < table->rowCount(); ++row) {
        if (QTableWidgetItem *item = table->item(row, 0))
            item->setText(QStringLiteral("%1 %2").arg(QString::number(figures.at(row), 'g', 6), units.at(row)));
    }
}

void ZR2200::updateFullScaleOutput()
{
    if (!fullScaleLabel)
        return;
    Vexo_RegisterWidget *mode = registerField("OP_MODE", false);
    const QSqlRecord record = findSensorRecord(currentSensorType, currentPartNumber);
    const double scale = record.isEmpty() ? 0.0 : fullScale(record);
    const double g = getFeedbackResistorValue();
    if (!mode || mode->value() != 3 || !(scale > 0.0) || !(g > 0.0)) {
        fullScaleLabel->hide();
        return;
    }
    const bool oxygen = isOxygenSensor();
    const Conversion c = readConversion();
    const double output = outputVoltage(c.vz, fullScaleCurrent(record), g, oxygen);
    const QString unit = oxygen ? QStringLiteral("%") : QStringLiteral("ppm");
    const auto number = [](double v) { return QString::number(v, 'g', 6); };
    const QString low = number(spanLow(c.va));
    const QString high = number(spanHigh(c.va));
    QString text;
    if (insideSpan(output, c.va)) {
        text = tr("Output at full scale (%1 %2): %3 V, inside the converter's span of %4 to %5 V")
                   .arg(number(scale), unit, number(output), low, high);
        fullScaleLabel->setStyleSheet(QString());
    } else {
        // The concentration whose output reaches the edge of the span: above
        // it every reading is the same.
        const double edge = output > spanHigh(c.va) ? spanHigh(c.va) : spanLow(c.va);
        const double current = oxygen ? (c.vz - edge) / g : (edge - c.vz) / g;
        const double s = ui.doubleSpinBox_sensitivity->scaledValue();
        const double limit = s != 0.0 ? (current - ui.doubleSpinBox_offset->scaledValue()) / s : 0.0;
        text = tr("Output at full scale (%1 %2): %3 V, beyond the converter's span of %4 to %5 V: "
                  "readings above %6 %2 saturate")
                   .arg(number(scale), unit, number(output), low, high, number(limit));
        fullScaleLabel->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;"));
    }
    fullScaleLabel->setText(text);
    fullScaleLabel->show();
}

void ZR2200::updateCurrent()
{
    Vexo_RegisterWidget *mode = registerField("OP_MODE", false);
    const QString supply = externalUi.comboBox_supply->currentText().remove(QLatin1Char('V')).simplified();
    const QString temperature = externalUi.comboBox_temp->currentText().remove(QStringLiteral("\u00B0C")).simplified();

    QTableWidget *table = ui.tableWidget_estimatedDevicePerformance;
    QTableWidgetItem *cell = table->rowCount() > 0 ? cellOf(table, table->rowCount() - 1) : nullptr;
    // Supply, temperature and mode are bound values, never part of the
    // statement's text.
    QSqlQuery query(QSqlDatabase::database());
    query.prepare(QStringLiteral(
        "SELECT \"Current_(A)\" FROM Power WHERE \"Supply_(V)\" = ? AND \"Temp_(\u00B0C)\" = ? AND \"OP_MODE\" = ?"));
    query.addBindValue(supply);
    query.addBindValue(temperature);
    query.addBindValue(mode ? QString::number(mode->value()) : QString());
    if (query.exec() && query.next()) {
        if (cell)
            cell->setText(QStringLiteral("%1 uA").arg(QString::number(query.value(0).toDouble() * 1e6, 'g', 6)));
    } else {
        logDebug(query.lastError().text());
        if (cell)
            cell->setText(tr("N/A"));
    }
    externalUi.doubleSpinBox_vref->setMaximum(supply.toDouble());
}

// ---------------------------------------------------------------------------
// External settings

QDomElement ZR2200::getExternalSettingsElement(QDomDocument &doc)
{
    QDomElement element = doc.createElement(QStringLiteral("external_settings"));
    element.setAttribute(QStringLiteral("vref_ext"), externalUi.doubleSpinBox_vref->valueText());
    element.setAttribute(QStringLiteral("c_ext"), externalUi.doubleSpinBox_cext->valueText());
    element.setAttribute(QStringLiteral("r_ext"), externalUi.doubleSpinBox_rext->valueText());
    element.setAttribute(QStringLiteral("supply"), firstWord(externalUi.comboBox_supply->currentText()));
    element.setAttribute(QStringLiteral("ic_temp"), firstWord(externalUi.comboBox_temp->currentText()));
    return element;
}

void ZR2200::loadExternalSettings(QDomElement element)
{
    // The supply first: it limits VRef_EXT. What the file does not say keeps
    // its current value; so does what the panel does not offer (a supply or
    // temperature that is not a choice, a number that is not finite or
    // outside its input's range), which the load then names.
    const QList<QPair<QString, QComboBox *>> choices = {{QStringLiteral("supply"), externalUi.comboBox_supply},
                                                        {QStringLiteral("ic_temp"), externalUi.comboBox_temp}};
    for (const auto &choice : choices) {
        if (!element.hasAttribute(choice.first))
            continue;
        const QString text = element.attribute(choice.first);
        if (!selectByFirstWord(choice.second, text, Qt::CaseInsensitive))
            refuseConfigurationValue(choice.first, text);
    }
    const QList<QPair<QString, Vexo_CustomInputSpinBox *>> inputs = {
        {QStringLiteral("vref_ext"), externalUi.doubleSpinBox_vref},
        {QStringLiteral("c_ext"), externalUi.doubleSpinBox_cext},
        {QStringLiteral("r_ext"), externalUi.doubleSpinBox_rext}};
    for (const auto &input : inputs) {
        if (!element.hasAttribute(input.first))
            continue;
        const QString text = element.attribute(input.first);
        if (!input.second->setValueFromTextWithinRange(text))
            refuseConfigurationValue(input.first, text);
    }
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
    setupRegisterMap(1);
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
