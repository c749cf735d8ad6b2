// Every shipped gas sensor configured by the program and measured at its full
// scale on the simulated board, at each supply and reference: the reading is
// the concentration, because the chosen gain keeps the output inside the
// converter's span. The estimates say when a gain does not.

#include <QtTest>
#include <QLabel>
#include <QSqlTableModel>
#include <cmath>
#include <memory>

#include "../board/boardtest.h"
#include "devicefixture.h"
#include "testsupport.h"

using DeviceFixture::Probe;

namespace {

struct Sensor {
    QString type;
    QString partNumber;
};

// The gas sensors of the window's database: every type but the oxygen cells
// and the plain DC input.
QList<Sensor> gasSensors(Probe &window)
{
    QList<Sensor> sensors;
    for (auto it = window.sensorModels.constBegin(); it != window.sensorModels.constEnd(); ++it) {
        if (it.key() == QLatin1String("Oxygen") || it.key() == QLatin1String("DC"))
            continue;
        for (int row = 0; row < it.value()->rowCount(); ++row)
            sensors.append({it.key(), it.value()->record(row).value(0).toString()});
    }
    return sensors;
}

} // namespace

class tst_GasGain : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:
    std::unique_ptr<Probe> window;

    QLabel *fullScaleLabel() const { return window->findChild<QLabel *>(QStringLiteral("label_fullScaleOutput")); }

    // Runs one second and returns the mean of the concentration display.
    double measureConcentration()
    {
        window->ui.comboBox_display->setCurrentIndex(2);
        window->ui.radioButton_runLimit->setChecked(true);
        window->ui.doubleSpinBox_sampleLimit->setValue(1);
        window->ui.pushButton_run->click();
        if (!QTest::qWaitFor([this]() { return !window->ui.pushButton_run->isChecked(); }, 10000))
            return qQNaN();
        const QVector<double> ppm = window->displayValues.value(2).toVector();
        double sum = 0.0;
        for (double value : ppm)
            sum += value;
        return ppm.isEmpty() ? qQNaN() : sum / ppm.size();
    }

private slots:
    void init()
    {
        sim.reset();
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        sim.setOption("SENSOR", QStringLiteral("gas"));
        sim.setOption("NOISE", QStringLiteral("0"));
        sim.setOption("VOLTAGE_NOISE", QStringLiteral("0"));
        sim.setOption("ZERO_CURRENT", QStringLiteral("0"));
        // The cells' bias changes from one to the next; their settling is
        // not what is measured here.
        sim.setOption("BIAS_STEP_RESPONSE", QStringLiteral("0"));
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        window = std::make_unique<Probe>();
    }
    void cleanup()
    {
        window.reset();
        scripted.reset();
        for (const char *name : {"SAMPLE_RATE", "SENSOR", "NOISE", "VOLTAGE_NOISE", "ZERO_CURRENT", "BIAS_STEP_RESPONSE", "VREF", "SUPPLY",
                                 "SENSITIVITY", "CONCENTRATION"})
            sim.setOption(name, QString());
    }

    void fullScaleReadsTheConcentration_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("supply");
        QTest::addColumn<double>("vref");
        for (const char *device : {"ZR2200", "ZR2202"}) {
            for (const char *supply : {"3.3", "5.0"}) {
                for (double vref : {1.0, 2.0, 2.5})
                    QTest::addRow("%s, %s V, %.1f V", device, supply, vref) << device << supply << vref;
            }
        }
    }
    void fullScaleReadsTheConcentration()
    {
        QFETCH(QString, device);
        QFETCH(QString, supply);
        QFETCH(double, vref);
        sim.setOption("SUPPLY", supply);
        sim.setOption("VREF", QString::number(vref));
        QVERIFY(bringUp(*window));
        if (device == QLatin1String("ZR2202"))
            window->panel<QRadioButton>("radioButton_2202")->click();
        QCOMPARE(window->getDeviceName(), device);
        window->supply()->setCurrentText(supply + QStringLiteral(" V"));
        QCOMPARE(window->supply()->currentText(), supply + QStringLiteral(" V"));
        window->vref()->setValue(vref);
        QCOMPARE(window->vref()->value(), vref);

        const QList<Sensor> sensors = gasSensors(*window);
        QCOMPARE(sensors.size(), 9);
        QStringList wrong;
        for (const Sensor &sensor : sensors) {
            QVERIFY(window->activateSensor(sensor.type, sensor.partNumber));
            const double sensitivity = window->ui.doubleSpinBox_sensitivity->value(); // nA/ppm
            const double fullScale = window->findSensorRecord(sensor.type, sensor.partNumber)
                                         .value(QStringLiteral("Full_Scale_Range_(ppm)"))
                                         .toDouble();
            QVERIFY(fullScale > 0);
            sim.setOption("SENSITIVITY", QString::number(sensitivity * 1e-9, 'g', 17));
            sim.setOption("CONCENTRATION", QString::number(fullScale, 'g', 17));
            const double ppm = measureConcentration();
            const QString gain = window->field(QStringLiteral("TIA_GAIN"))->displayText();
            if (!(std::fabs(ppm - fullScale) <= 0.01 * fullScale))
                wrong << QStringLiteral("%1 reads %2 ppm of %3 with %4").arg(sensor.partNumber).arg(ppm).arg(fullScale).arg(gain);
            QLabel *label = fullScaleLabel();
            if (!label || label->isHidden() || !label->text().contains(QLatin1String("inside the converter's span")))
                wrong << QStringLiteral("%1: the estimate says \"%2\"").arg(sensor.partNumber, label ? label->text() : QString());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // A gain typed by hand that saturates at the sensor's full scale is
    // named in the estimates, with the concentration where it begins.
    void saturatingGainIsWarnedOf()
    {
        QVERIFY(bringUp(*window));
        window->vref()->setValue(1.0);
        QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        QLabel *label = fullScaleLabel();
        QVERIFY(label && !label->isHidden());
        QCOMPARE(label->text(), QStringLiteral("Output at full scale (500 ppm): 1.3375 V, inside the converter's span "
                                               "of 0 to 1.99997 V"));
        // 120K: 0.2 V + 32.5 uA x 120 kOhm; the converter's top 2 V is reached
        // at (2 - 0.2) V / 120 kOhm / 65 nA/ppm.
        window->field(QStringLiteral("TIA_GAIN"))->setValue(6);
        QCOMPARE(label->text(), QStringLiteral("Output at full scale (500 ppm): 4.1 V, beyond the converter's span of 0 "
                                               "to 1.99997 V: readings above 230.765 ppm saturate"));
        window->field(QStringLiteral("OP_MODE"))->setValue(0);
        QVERIFY(label->isHidden());
    }

    // Every gas cell without a bias (0 mV) gets a positive bias sign, also
    // when the field held the negative one; a negative bias a negative sign.
    void zeroBiasIsPositive()
    {
        const QList<Sensor> sensors = gasSensors(*window);
        QVERIFY(!sensors.isEmpty());
        int zero = 0;
        for (const Sensor &sensor : sensors) {
            const double bias = window->findSensorRecord(sensor.type, sensor.partNumber)
                                    .value(QStringLiteral("Bias_Voltage_(mV)"))
                                    .toDouble();
            window->field(QStringLiteral("BIAS_SIGN"))->setValue(bias == 0 ? 1 : 0);
            QVERIFY(window->activateSensor(sensor.type, sensor.partNumber));
            QVERIFY2(window->fieldValue(QStringLiteral("BIAS_SIGN")) == (bias < 0 ? 1 : 0), qPrintable(sensor.partNumber));
            if (bias == 0) {
                ++zero;
                QCOMPARE(window->fieldValue(QStringLiteral("BIAS")), 0);
            }
        }
        QVERIFY(zero >= 8);
    }
};

QTEST_MAIN(tst_GasGain)
#include "tst_gasgain.moc"
