#include "device/zr2200.h"

#include <QCheckBox>
#include <QCoreApplication>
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

#include "app/messagehandler.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "measurement/vexo_qwtplotform.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "sensors/sensorvalues.h"
#include "window/vexo_ui.h"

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
    connect(externalUi.radioButton_2202, &QRadioButton::toggled, this, &ZR2200::changeVirtualDevice);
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
        for (Vexo_RegisterWidget *field : fields)
            field->setDiagramItems(ui.graphicsView->registerItems(field->name(), BoundItemKinds));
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
        if (sensorActive && arriving) {
            // The sensor's quantities again, without configuring anything.
            updateDisplayModes();
        } else if (sensorActive && !reactivating && !sensorActivating) {
            const QString type = currentSensorType;
            const QString part = currentPartNumber;
            activateSensor(type, part);
        }
    } else if (v == 6 || v == 7) {
        setDisplayQuantities({tr("Temperature (°C)")});
    } else {
        setDisplayQuantities({});
    }

    ui.groupBox_sensorCharacteristic->setEnabled(false);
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
    ui.groupBox_sensorCharacteristic->setEnabled(displayMode == 2);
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
        gain->setValue(chooseGainCode(resistances, r));
    }
    applyBiasAndLoad(record, oxygen, vref);
}

double ZR2200::applyZeroAndTargetResistance(const QSqlRecord &record, bool oxygen, double &vref)
{
    Vexo_RegisterWidget *zero = registerField("INT_Z", true);
    if (oxygen) {
        const QStringList words = record.value(QStringLiteral("Nominal_Range")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const double percent = words.size() > 2 ? QString(words.at(2)).remove(QLatin1Char('%')).toDouble() : 0.0;
        const double s = ui.doubleSpinBox_sensitivity->scaledValue();
        if (zero)
            zero->setValue(2);
        vref = referenceVoltage();
        return oxygenTargetResistance(s, percent, cellNumber(record, QStringLiteral("Tolerance_in_Air_(uA)")),
                                      cellNumber(record, QStringLiteral("Output_in_Air_(uA)")), vref);
    }
    const double imax = cellNumber(record, QStringLiteral("Full_Scale_Range_(ppm)"))
                        * ui.doubleSpinBox_sensitivity->value() / 1e9;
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
    // second and back after the second.
    bool raised = false;
    const RunEnd end = consumeBlocks(run, [this, h, &raised](qint64 n) {
        if (!sensorCheckBox->isChecked() || (n != h && n != 2 * h))
            return true;
        return sensorCheckStep(n, h, raised);
    });
    if (!raised)
        return;
    // A run that ended before its third second (limited to two seconds, or
    // stopped during the second) would leave the bias raised, in the map and
    // on the chip: it is set back as at the third second, now that the
    // capture thread has ended. After a fault of the board it is set back
    // in the map only (the next write takes it to the chip), without a
    // second error for the same fault.
    Vexo_RegisterWidget *bias = registerField("BIAS", false);
    if (captureThread.isRunning() || end == RunEnd::Fault || end == RunEnd::TimedOut) {
        if (bias)
            bias->setValue(qMax(0, bias->value() - 1));
        return;
    }
    sensorCheckStep(2 * h, h, raised);
}

bool ZR2200::sensorCheckStep(qint64 n, qint64 h, bool &raised)
{
    Vexo_RegisterWidget *bias = registerField("BIAS", true);
    if (!bias) {
        Vexo_Ui::warning(this, tr("Sensor check error!"), tr("Cannot read BIAS (11h), sensor check WILL NOT work!"));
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
        Vexo_Ui::warning(this, tr("Sensor parameter error!"),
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
        activateSensor(type, part);
        reactivating = false;
    }
}
