#ifndef VEXO_ZR2200MODEL_H
#define VEXO_ZR2200MODEL_H

// The ZR2200 analog front end and its sibling ZR2202, without a window: the
// meaning of the chip's register fields (the operation mode's rules, the
// lock, the gain's feedback resistance, the reference), the external
// settings (VRef_EXT, C_EXT, R_EXT, supply, IC temperature), the sensor
// configuration rules (zero level, gain, bias and load for a sensor), the
// conversion of the converter's codes into every display quantity, the
// estimated noise, supply current and output at full scale, the board's
// defaults and the sensor check of a run.
//
// The external settings are inputs like the sensor characteristics: the
// window gives its panel's spin boxes and choices, a program without a
// window uses the model's own plain values, which start as the panel does.
// Everything the model does to a register field goes through the register
// map; nothing here transfers a register to the chip by itself, except the
// sensor check.

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "device/vexo_device.h"
#include "device/zr2200calc.h"
#include "measurement/vexo_runparameters.h"

class Vexo_ZR2200Model : public Vexo_Device
{
    Q_OBJECT

public:
    // Register addresses whose fields are drawn on the block diagram; the
    // first two are the ones LOCK protects, the second holds BIAS.
    static constexpr EbWord TiaControl = 0x10;
    static constexpr EbWord ReferenceControl = 0x11;
    static constexpr EbWord ModeControl = 0x12;
    // The fields whose meaning the model relies on.
    static QStringList deviceFields();

    // "ZR2200" or "ZR2202"; the register interface is I2C.
    explicit Vexo_ZR2200Model(const QString &deviceName = QStringLiteral("ZR2200"), QObject *parent = nullptr);
    ~Vexo_ZR2200Model() override;

    // The device's set-up, then the rules of LOCK and OP_MODE followed; a
    // map that lacks one of deviceFields() cannot be used.
    QString setUp() override;

    // The program's version, which the model sets on the bring-up it is
    // given: 2.0.3.0.
    static void setProgramVersion(Vexo_BringUp &bringUp);

    // The inputs beside the registers. Null entries keep the model's own.
    struct Inputs {
        Vexo_NumberInput *vref = nullptr;  // VRef_EXT, V
        Vexo_NumberInput *cext = nullptr;  // C_EXT, pF
        Vexo_NumberInput *rext = nullptr;  // R_EXT, kOhm
        Vexo_ChoiceInput *supply = nullptr;
        Vexo_ChoiceInput *temperature = nullptr;
    };
    void setInputs(const Inputs &inputs);
    const Inputs &inputs() const { return in; }
    // The panel's choices, in order, and the model's own inputs as the
    // panel starts: VRef_EXT 4.1 V (0.1 to 5, 1 decimal), C_EXT 0 pF (0 to
    // 100000), R_EXT 1 kOhm (0.5 to 500, 2 decimals), supply 5.0 V, 25 °C.
    static QStringList supplyChoices();
    static QStringList temperatureChoices();

    // Register semantics.
    // Registers 0x10 and 0x11 read-only while LOCK is not 0.
    void lockRegisters(int lock);
    // The fields of the mode's row in ModeRule; a mode that arrives with
    // whole registers (loaded, read from the chip) brings their values.
    void applyModeRule(int mode);
    // The rules of the register fields, as a program without a window
    // follows them: LOCK's protection and the operation mode's rule, from
    // now on and for the map in use. The window makes its own connections.
    void followFieldRules();
    // The feedback resistance of the gain in use, ohm (0 without TIA_GAIN).
    double feedbackResistance() const;
    // The supply voltage: the first word of the supply choice as a number.
    double supplyVoltage() const;
    // The reference used for the zero level and the bias.
    double referenceVoltage() const;
    int operationMode() const;
    bool isOxygenSensor() const;
    // VRef_EXT cannot exceed the supply.
    void limitReferenceToSupply();
    // The fields of deviceFields() the register map lacks, and the problem
    // that makes of the database ("the register field LOCK is missing"; none
    // when it lacks none).
    QStringList missingDeviceFields() const;
    QStringList missingFieldProblems() const;

    // Display quantities: output voltage and output code, then those of the
    // sensor (in the sensor mode with a sensor) or of the mode (the
    // temperature in modes 6 and 7).
    static constexpr int RawDisplayItems = 2;
    static QStringList rawQuantities();
    QStringList sensorQuantities() const;
    QStringList modeQuantities() const;
    QStringList displayQuantities() const;

    // The sensor characteristics, configuration and board, for the sensor
    // in use.
    void updateSensorParameters() override;
    void applySensorConfiguration() override;
    void applyBoardDefaults() override;
    QString boardConfigurationText(const QString &sensorType) const override;
    // 32 samples per second, whatever the board.
    double samplingFrequency() override;

    // The external settings as a configuration file keeps them, and back:
    // what the element does not say keeps its value, and so does what the
    // inputs do not offer (refused, by name).
    QDomElement externalSettingsElement(QDomDocument &doc) override;
    void loadExternalSettings(const QDomElement &element, const Refusal &refuse) override;

    // Conversion: the quantities of one conversion, with the moving average
    // when filter is set.
    ZR2200Calc::Conversion conversion(bool filter) const;
    // The bias (working minus reference electrode, V) of the set-up.
    double biasVoltage() const;

    // Estimates. The six noise figures, false when they do not apply (not
    // the sensor mode, or the sensor's record lacks its capacitance or
    // resistance).
    bool noiseEstimate(QVector<double> &figures) const;
    // The supply current of the supply, temperature and mode in use (A);
    // false when the Power table has none.
    bool supplyCurrent(double &amperes) const;
    // The chip's output at the sensor's full scale and whether the
    // converter reads it: empty text when it does not apply.
    struct FullScaleOutput {
        QString text;
        bool inside = true;
    };
    FullScaleOutput fullScaleOutput() const;

    // A run: blocks of one second, a 10 s window; limited to seconds unless
    // continuous.
    Vexo_RunParameters runParameters(bool continuous, double seconds);
    // The sensor check of a run with blocks of h samples (the bias a step up
    // after the first second and back after the second), as the run's block
    // gate and its end; with check false, nothing.
    struct RunHooks {
        Vexo_Measurement::BlockGate gate;
        Vexo_Measurement::BeforeEnd beforeEnd;
    };
    RunHooks sensorCheck(bool check, qint64 h);

private:
    double applyZeroAndTargetResistance(const QSqlRecord &record, bool oxygen, double &vref);
    void applyBiasAndLoad(const QSqlRecord &record, bool oxygen, double vref);
    bool sensorCheckStep(qint64 n, qint64 h, bool &raised, QString &reason);
    // The sensor's full scale (ppm, or % oxygen) and the sensor current
    // there (A), with the sensitivity and offset as the inputs hold them.
    double fullScale(const QSqlRecord &record) const;
    double fullScaleCurrent(const QSqlRecord &record) const;
    Vexo_RegisterWidget *field(const char *name, bool warn) const;

    Vexo_NumberValue ownVref{1, 0.1, 5.0, 4.1, QStringLiteral(" V")};
    Vexo_NumberValue ownCext{0, 0.0, 100000.0, 0.0, QStringLiteral(" pF")};
    Vexo_NumberValue ownRext{2, 0.5, 500.0, 1.0, QStringLiteral(" kOhm")};
    Vexo_ChoiceValue ownSupply{supplyChoices(), 3};
    Vexo_ChoiceValue ownTemperature{temperatureChoices(), 1};
    Inputs in;
    QMetaObject::Connection lockRule;
    QMetaObject::Connection modeRule;
};

#endif
