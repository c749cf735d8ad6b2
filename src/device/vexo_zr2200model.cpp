#include "device/vexo_zr2200model.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <memory>

#include "base/messagehandler.h"
#include "base/vexo_displaytext.h"
#include "base/vexo_ui.h"
#include "board/vexo_bringup.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "sensors/sensorvalues.h"

using namespace ZR2200Calc;

namespace {

double cellNumber(const QSqlRecord &record, const QString &column, bool *ok = nullptr)
{
    return parsePlainNumber(record.value(column).toString(), ok);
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
bool selectByFirstWord(Vexo_ChoiceInput *choice, const QString &text, Qt::CaseSensitivity cs)
{
    if (choice->count() > 0 && sameChoice(choice->currentValue(), text, cs))
        return true;
    for (int i = 0; i < choice->count(); ++i) {
        if (sameChoice(choice->itemValue(i), text, cs)) {
            choice->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

} // namespace

QStringList Vexo_ZR2200Model::deviceFields()
{
    // It configures the chip for a sensor, converts samples and estimates
    // noise and current through them, and writes the registers under the
    // lock.
    return {QStringLiteral("OP_MODE"),    QStringLiteral("TIA_GAIN"), QStringLiteral("RLOAD"),
            QStringLiteral("REF_SOURCE"), QStringLiteral("INT_Z"),    QStringLiteral("BIAS"),
            QStringLiteral("BIAS_SIGN"),  QStringLiteral("LOCK")};
}

QStringList Vexo_ZR2200Model::supplyChoices()
{
    return {QStringLiteral("3.0 V"), QStringLiteral("3.3 V"), QStringLiteral("4.1 V"), QStringLiteral("5.0 V")};
}

QStringList Vexo_ZR2200Model::temperatureChoices()
{
    return {QStringLiteral("85 \u00B0C"), QStringLiteral("25 \u00B0C"), QStringLiteral("-40 \u00B0C")};
}

Vexo_ZR2200Model::Vexo_ZR2200Model(const QString &deviceName, QObject *parent)
    : Vexo_Device(deviceName, 1, parent)
{
    setInputs(Inputs());
}

Vexo_ZR2200Model::~Vexo_ZR2200Model() = default;

void Vexo_ZR2200Model::setProgramVersion(Vexo_BringUp &bringUp)
{
    bringUp.setProgramVersion(2, 0, 3, 0);
}

void Vexo_ZR2200Model::setInputs(const Inputs &inputs)
{
    in.vref = inputs.vref ? inputs.vref : &ownVref;
    in.cext = inputs.cext ? inputs.cext : &ownCext;
    in.rext = inputs.rext ? inputs.rext : &ownRext;
    in.supply = inputs.supply ? inputs.supply : &ownSupply;
    in.temperature = inputs.temperature ? inputs.temperature : &ownTemperature;
}

Vexo_RegisterWidget *Vexo_ZR2200Model::field(const char *name, bool warn) const
{
    return registerField(QLatin1String(name), warn);
}

QString Vexo_ZR2200Model::setUp()
{
    const QString reason = Vexo_Device::setUp();
    if (!reason.isEmpty())
        return reason;
    const QStringList problems = missingFieldProblems();
    if (!problems.isEmpty())
        return registerDataFailure(problems);
    followFieldRules();
    return QString();
}

QStringList Vexo_ZR2200Model::missingFieldProblems() const
{
    const QStringList missing = missingDeviceFields();
    if (missing.size() == 1)
        return {tr("the register field %1 is missing").arg(missing.first())};
    if (!missing.isEmpty())
        return {tr("the register fields %1 are missing").arg(missing.join(QStringLiteral(", ")))};
    return {};
}

QStringList Vexo_ZR2200Model::missingDeviceFields() const
{
    QStringList missing;
    for (const QString &name : deviceFields()) {
        if (!registerField(name, false))
            missing << name;
    }
    return missing;
}

// ---------------------------------------------------------------------------
// Register semantics

void Vexo_ZR2200Model::lockRegisters(int lock)
{
    if (!registerMap)
        return;
    const QString permission = lock != 0 ? QStringLiteral("ro") : QStringLiteral("rw");
    registerMap->setRegisterPermission(TiaControl, permission);
    registerMap->setRegisterPermission(ReferenceControl, permission);
}

void Vexo_ZR2200Model::applyModeRule(int v)
{
    // A mode that arrives with whole registers, loaded from a file or read
    // from the chip, comes with the other fields' values: the mode's rule
    // may not overwrite them.
    if (!registerMap || registerMap->isApplyingRegisters())
        return;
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
        Vexo_RegisterWidget *target = registerMap->registerWidget(record.fieldName(column), 0, false);
        bool ok = false;
        const int value = record.value(column).toInt(&ok);
        if (target && ok)
            target->setValue(value);
    }
}

void Vexo_ZR2200Model::followFieldRules()
{
    disconnect(lockRule);
    disconnect(modeRule);
    const auto changed = QOverload<int>::of(&Vexo_RegisterWidget::valueChanged);
    if (Vexo_RegisterWidget *lock = field("LOCK", false)) {
        lockRule = connect(lock, changed, this, &Vexo_ZR2200Model::lockRegisters);
        registerMap->setLockField(lock, {TiaControl, ReferenceControl});
        lockRegisters(lock->value());
    }
    if (Vexo_RegisterWidget *mode = field("OP_MODE", false))
        modeRule = connect(mode, changed, this, &Vexo_ZR2200Model::applyModeRule);
}

double Vexo_ZR2200Model::feedbackResistance() const
{
    Vexo_RegisterWidget *gain = field("TIA_GAIN", true);
    if (!gain)
        return 0.0;
    if (gain->value() == 0)
        return in.rext->value() * 1000.0;
    return feedbackLabelResistance(gain->displayText(-1));
}

double Vexo_ZR2200Model::supplyVoltage() const
{
    return in.supply->currentValue().toDouble();
}

double Vexo_ZR2200Model::referenceVoltage() const
{
    Vexo_RegisterWidget *source = field("REF_SOURCE", false);
    if (source && source->value() != 0)
        return in.vref->value();
    return supplyVoltage();
}

int Vexo_ZR2200Model::operationMode() const
{
    Vexo_RegisterWidget *mode = field("OP_MODE", false);
    return mode ? mode->value() : -1;
}

bool Vexo_ZR2200Model::isOxygenSensor() const
{
    return sensors().currentSensorType.compare(QLatin1String("Oxygen"), Qt::CaseInsensitive) == 0;
}

void Vexo_ZR2200Model::limitReferenceToSupply()
{
    in.vref->setMaximum(supplyVoltage());
}

// ---------------------------------------------------------------------------
// Display quantities

QStringList Vexo_ZR2200Model::rawQuantities()
{
    return {tr("Output Voltage (mV)"), tr("Output Code ")};
}

QStringList Vexo_ZR2200Model::sensorQuantities() const
{
    if (isOxygenSensor())
        return {tr("Oxygen (%)"), tr("Current (uA)")};
    return {tr("Concentration (ppm)"), tr("Current (nA)")};
}

QStringList Vexo_ZR2200Model::modeQuantities() const
{
    const int mode = operationMode();
    if (mode == 3)
        return sensors().hasActiveSensor() ? sensorQuantities() : QStringList();
    if (mode == 6 || mode == 7)
        return {tr("Temperature (°C)")};
    return {};
}

QStringList Vexo_ZR2200Model::displayQuantities() const
{
    return rawQuantities() + modeQuantities();
}

// ---------------------------------------------------------------------------
// Sensor configuration

double Vexo_ZR2200Model::fullScale(const QSqlRecord &record) const
{
    if (!isOxygenSensor())
        return cellNumber(record, QStringLiteral("Full_Scale_Range_(ppm)"));
    const QStringList words = record.value(QStringLiteral("Nominal_Range")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.size() > 2 ? QString(words.at(2)).remove(QLatin1Char('%')).toDouble() : 0.0;
}

double Vexo_ZR2200Model::fullScaleCurrent(const QSqlRecord &record) const
{
    return fullScale(record) * sensitivityInput()->scaledValue() + offsetInput()->scaledValue();
}

void Vexo_ZR2200Model::updateSensorParameters()
{
    const QSqlRecord record = activeSensorRecord();
    Vexo_NumberInput *sensitivity = sensitivityInput();
    Vexo_NumberInput *offset = offsetInput();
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

void Vexo_ZR2200Model::applySensorConfiguration()
{
    const QSqlRecord record = activeSensorRecord();
    const bool oxygen = isOxygenSensor();

    if (Vexo_RegisterWidget *source = field("REF_SOURCE", true))
        source->setValue(1);
    double vref = 0.0;
    const double r = applyZeroAndTargetResistance(record, oxygen, vref);

    if (Vexo_RegisterWidget *gain = field("TIA_GAIN", true)) {
        QList<double> resistances;
        for (int code = 1; code <= 7; ++code)
            resistances.append(gainLabelResistance(gain->textForValue(code)));
        int code = chooseGainCode(resistances, r);
        if (!oxygen) {
            // Not a gain whose output at the sensor's full scale leaves the
            // converter's span: the readings above it would all be the same.
            Vexo_RegisterWidget *zero = field("INT_Z", false);
            const double vz = zeroLevel(vref, zero ? zero->value() : 3);
            code = chooseGasGainCode(resistances, r, vz, fullScaleCurrent(record), in.vref->value());
        }
        gain->setValue(code);
    }
    applyBiasAndLoad(record, oxygen, vref);
}

double Vexo_ZR2200Model::applyZeroAndTargetResistance(const QSqlRecord &record, bool oxygen, double &vref)
{
    Vexo_RegisterWidget *zero = field("INT_Z", true);
    if (oxygen) {
        const double percent = fullScale(record);
        const double s = sensitivityInput()->scaledValue();
        if (zero)
            zero->setValue(2);
        vref = referenceVoltage();
        return oxygenTargetResistance(s, percent, cellNumber(record, QStringLiteral("Tolerance_in_Air_(uA)")),
                                      cellNumber(record, QStringLiteral("Output_in_Air_(uA)")), vref);
    }
    const double imax = fullScale(record) * sensitivityInput()->value() / 1e9;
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

void Vexo_ZR2200Model::applyBiasAndLoad(const QSqlRecord &record, bool oxygen, double vref)
{
    bool biasOk = false;
    const double b = cellNumber(record, QStringLiteral("Bias_Voltage_(mV)"), &biasOk) / 1000.0;
    Vexo_RegisterWidget *sign = field("BIAS_SIGN", true);
    Vexo_RegisterWidget *bias = field("BIAS", true);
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
    if (Vexo_RegisterWidget *load = field("RLOAD", true)) {
        QList<int> loads;
        for (int code = 0; code <= 3; ++code)
            loads.append(firstWord(load->textForValue(code)).toInt());
        load->setValue(chooseLoadCode(loads, n));
    }
}

void Vexo_ZR2200Model::applyBoardDefaults()
{
    if (bringUp() && bringUp()->isInitialised()) {
        const QString dut = bringUp()->dutNameText();
        logDebug(QStringLiteral("... setting software defaults for board: %1").arg(dut));
        if (dut.endsWith(QLatin1Char('B'), Qt::CaseInsensitive)) {
            selectByFirstWord(in.supply, QStringLiteral("3.3"), Qt::CaseSensitive);
            limitReferenceToSupply();
            in.vref->setValueFromText(QStringLiteral("2.5V"));
        }
    } else {
        qDebug("WARNING: hardware did not initialize, will skip...");
    }
}

QString Vexo_ZR2200Model::boardConfigurationText(const QString &sensorType) const
{
    QString first;
    if (sensors().hasActiveSensor()) {
        if (sensors().currentSensorType.contains(QRegularExpression(QStringLiteral("[Oo]xygen"))))
            first = tr("Please SHORT 2-wire jumper pins on the Evaluation Board\n");
        else
            first = tr("Please OPEN 2-wire jumper pins on the Evaluation Board\n");
    } else {
        first = tr("Please check Evaluation Board documents\n");
    }
    return first + tr("to properly configure it for %1 %2 type sensor!\n").arg(sensorType, QString());
}

double Vexo_ZR2200Model::samplingFrequency()
{
    return 32.0;
}

// ---------------------------------------------------------------------------
// External settings

QDomElement Vexo_ZR2200Model::externalSettingsElement(QDomDocument &doc)
{
    QDomElement element = doc.createElement(QStringLiteral("external_settings"));
    element.setAttribute(QStringLiteral("vref_ext"), in.vref->valueText());
    element.setAttribute(QStringLiteral("c_ext"), in.cext->valueText());
    element.setAttribute(QStringLiteral("r_ext"), in.rext->valueText());
    element.setAttribute(QStringLiteral("supply"), in.supply->currentValue());
    element.setAttribute(QStringLiteral("ic_temp"), in.temperature->currentValue());
    return element;
}

void Vexo_ZR2200Model::loadExternalSettings(const QDomElement &element, const Refusal &refuse)
{
    // The supply first: it limits VRef_EXT. What the file does not say keeps
    // its current value; so does what the panel does not offer (a supply or
    // temperature that is not a choice, a number that is not finite or
    // outside its input's range), which the load then names.
    const QList<QPair<QString, Vexo_ChoiceInput *>> choices = {{QStringLiteral("supply"), in.supply},
                                                               {QStringLiteral("ic_temp"), in.temperature}};
    for (const auto &choice : choices) {
        if (!element.hasAttribute(choice.first))
            continue;
        const QString text = element.attribute(choice.first);
        if (!selectByFirstWord(choice.second, text, Qt::CaseInsensitive) && refuse)
            refuse(choice.first, text);
    }
    limitReferenceToSupply();
    const QList<QPair<QString, Vexo_NumberInput *>> inputs = {
        {QStringLiteral("vref_ext"), in.vref}, {QStringLiteral("c_ext"), in.cext}, {QStringLiteral("r_ext"), in.rext}};
    for (const auto &input : inputs) {
        if (!element.hasAttribute(input.first))
            continue;
        const QString text = element.attribute(input.first);
        if (!input.second->setValueFromTextWithinRange(text) && refuse)
            refuse(input.first, text);
    }
}

// ---------------------------------------------------------------------------
// Conversion

ZR2200Calc::Conversion Vexo_ZR2200Model::conversion(bool filter) const
{
    Conversion c;
    c.va = in.vref->value();
    c.vs = referenceVoltage();
    Vexo_RegisterWidget *zero = field("INT_Z", false);
    c.vz = zeroLevel(c.vs, zero ? zero->value() : 3);
    c.g = feedbackResistance();
    c.s = sensitivityInput()->value();
    c.o = offsetInput()->value();
    c.oxygen = isOxygenSensor();
    c.k = c.oxygen ? 1e6 : 1e9;
    c.mode = operationMode();
    c.filter = filter;
    c.fs = 32.0;
    return c;
}

double Vexo_ZR2200Model::biasVoltage() const
{
    // As the sensor configuration chooses it: a percentage of the zero
    // level's reference, with the sign of BIAS_SIGN.
    Vexo_RegisterWidget *bias = field("BIAS", false);
    if (!bias)
        return qQNaN();
    Vexo_RegisterWidget *sign = field("BIAS_SIGN", false);
    const double volts = biasLabelPercent(bias->textForValue(bias->value())) * referenceVoltage() / 100.0;
    return sign && sign->value() == 1 ? -volts : volts;
}

// ---------------------------------------------------------------------------
// Estimates

bool Vexo_ZR2200Model::noiseEstimate(QVector<double> &figures) const
{
    Vexo_RegisterWidget *mode = field("OP_MODE", true);
    if (!mode || mode->value() != 3)
        return false;
    const QSqlRecord record = activeSensorRecord();
    bool capacitanceOk = false;
    bool resistanceOk = false;
    const double c = cellNumber(record, QStringLiteral("Capacitance_(Farad)"), &capacitanceOk);
    const double r = cellNumber(record, QStringLiteral("Resistance_(Ohm)"), &resistanceOk);
    Vexo_RegisterWidget *load = (capacitanceOk && resistanceOk) ? field("RLOAD", true) : nullptr;
    if (!load)
        return false;
    const double rl = firstWord(load->displayText(-1)).toDouble();
    figures = noiseFigures(c, rl + r, feedbackResistance());
    return true;
}

bool Vexo_ZR2200Model::supplyCurrent(double &amperes) const
{
    const QString supply = in.supply->currentValue();
    const QString temperature = in.temperature->currentValue();
    Vexo_RegisterWidget *mode = field("OP_MODE", false);
    // Supply, temperature and mode are bound values, never part of the
    // statement's text.
    QSqlQuery query(QSqlDatabase::database());
    query.prepare(QStringLiteral(
        "SELECT \"Current_(A)\" FROM Power WHERE \"Supply_(V)\" = ? AND \"Temp_(\u00B0C)\" = ? AND \"OP_MODE\" = ?"));
    query.addBindValue(supply);
    query.addBindValue(temperature);
    query.addBindValue(mode ? QString::number(mode->value()) : QString());
    if (query.exec() && query.next()) {
        amperes = query.value(0).toDouble();
        return true;
    }
    logDebug(query.lastError().text());
    return false;
}

Vexo_ZR2200Model::FullScaleOutput Vexo_ZR2200Model::fullScaleOutput() const
{
    FullScaleOutput result;
    const QSqlRecord record = activeSensorRecord();
    const double scale = record.isEmpty() ? 0.0 : fullScale(record);
    const double g = feedbackResistance();
    if (operationMode() != 3 || !(scale > 0.0) || !(g > 0.0))
        return result;
    const bool oxygen = isOxygenSensor();
    const Conversion c = conversion(false);
    const double output = outputVoltage(c.vz, fullScaleCurrent(record), g, oxygen);
    const QString unit = oxygen ? QStringLiteral("%") : QStringLiteral("ppm");
    const auto number = [](double v) { return Vexo_DisplayText::number(v); };
    const QString low = number(spanLow(c.va));
    const QString high = number(spanHigh(c.va));
    result.inside = insideSpan(output, c.va);
    if (result.inside) {
        result.text = tr("Output at full scale (%1 %2): %3 V, inside the converter's span of %4 to %5 V")
                          .arg(number(scale), unit, number(output), low, high);
    } else {
        // The concentration whose output reaches the edge of the span: above
        // it every reading is the same.
        const double edge = output > spanHigh(c.va) ? spanHigh(c.va) : spanLow(c.va);
        const double current = oxygen ? (c.vz - edge) / g : (edge - c.vz) / g;
        const double s = sensitivityInput()->scaledValue();
        const double limit = s != 0.0 ? (current - offsetInput()->scaledValue()) / s : 0.0;
        result.text = tr("Output at full scale (%1 %2): %3 V, beyond the converter's span of %4 to %5 V: "
                         "readings above %6 %2 saturate")
                          .arg(number(scale), unit, number(output), low, high, number(limit));
    }
    return result;
}

// ---------------------------------------------------------------------------
// Runs and the sensor check

Vexo_RunParameters Vexo_ZR2200Model::runParameters(bool continuous, double seconds)
{
    return Vexo_RunParameters::secondBlocks(samplingFrequency(), continuous, seconds);
}

Vexo_ZR2200Model::RunHooks Vexo_ZR2200Model::sensorCheck(bool check, qint64 h)
{
    // With the sensor check ticked, the bias goes up a step after the first
    // second and back after the second. raised: the first step is done and
    // the second is not.
    const auto raised = std::make_shared<bool>(false);
    RunHooks hooks;
    hooks.gate = [this, h, raised, check](qint64 n, QString &reason) {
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
    hooks.beforeEnd = [this, h, raised](Vexo_Measurement::End end) {
        if (!*raised)
            return;
        Vexo_RegisterWidget *bias = field("BIAS", false);
        if (run().captureThread().isRunning() || end == Vexo_Measurement::End::Fault
            || end == Vexo_Measurement::End::TimedOut) {
            *raised = false;
            if (bias)
                bias->setValue(qMax(0, bias->value() - 1));
            return;
        }
        QString reason;
        sensorCheckStep(2 * h, h, *raised, reason);
    };
    return hooks;
}

bool Vexo_ZR2200Model::sensorCheckStep(qint64 n, qint64 h, bool &raised, QString &reason)
{
    Vexo_RegisterWidget *bias = field("BIAS", true);
    if (!bias) {
        reason = tr("Cannot read BIAS (11h), sensor check WILL NOT work!");
        Vexo_Ui::warning(promptParent(), tr("Sensor check error!"), reason);
        return false;
    }
    // A locked chip ignores register 0x11: the bias is left as it is, in
    // the map as on the chip, and the run goes on without the check.
    if (n == h && !bias->isWritable()) {
        Vexo_Ui::notice(promptParent(), tr("Sensor check error!"), tr("BIAS (11h) is locked, sensor check WILL NOT work!"));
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
    Vexo_CaptureThread::RegisterAccess access(run().captureThread());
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
