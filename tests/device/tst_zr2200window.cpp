// The device window on a small device database: construction, register
// semantics, operation-mode rules, sensor configuration, conversion, the
// performance estimates and the external settings.

#include <QtTest>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <cmath>
#include <memory>

#include "devicefixture.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "measurement/vexo_qwtplotform.h"
#include "testsupport.h"

#include <qwt_plot.h>
#include <qwt_scale_div.h>

using DeviceFixture::Probe;

// QtTest calls init() before and cleanup() after each test, so a test starts with a freshly built
// database, a new window and an empty list of recorded message boxes. The tests act through
// register fields, the side panel, the display list and raw words put in captureThread.samples,
// then read back fields, displayValues, estimates and the recorded boxes. Setting a field or a
// panel value takes effect at once, so the order matters: activating a sensor chooses gain, zero
// level and bias from the reference set before it, and overwrites values set earlier.
class tst_ZR2200Window : public QObject
{
    Q_OBJECT

private:
    // Declared before the window, so member destruction, which runs in reverse order, also ends
    // the window first.
    std::unique_ptr<Vexo_Test::ScriptedUi> scripted;
    std::unique_ptr<Probe> window;

    // A failing QVERIFY here returns only from this helper. The failure is recorded, but the
    // calling test runs on.
    void activate(const QString &type, const QString &part)
    {
        QVERIFY(window->activateSensor(type, part));
    }

private slots:
    void init();
    void cleanup();

    void construction();
    void estimatedTableFromDatabase();
    void lockMakesRegistersReadOnly();
    void gainShowsExternalResistor();
    void feedbackResistance();
    void operationModeTemperatureTrimsDisplayList();
    void operationModeOneWarnsAndAppliesRule();
    void operationModeThreeWithoutSensor();
    void oxygenConfiguration();
    void gasWithoutFullScaleCurrent();
    void gasNegativeBias();
    void biasTieTakesHigherVoltage();
    void unreadableBiasClearsIt();
    void boardMessageForGas();
    void displayModes();
    void conversionVoltages();
    void conversionFilter();
    void conversionOxygenQuantities();
    void conversionWarnsOnZeroSensitivity();
    void rangeMapFromConcentration();
    // QtTest pairs this with rangeMapMatchesSamples by the _data suffix: it runs first and the
    // test is then run once for each row, with its own init() and cleanup().
    void rangeMapMatchesSamples_data();
    void rangeMapMatchesSamples();
    void fixedRangeFollowsTheDisplayQuantity();
    void fixedRangeOfAQuantityThatWentAway();
    void unusedRangeInputsShowTheQuantityShown();
    void sensorCharacteristicsOnlyForTheConcentration();
    void seriesStayWithTheirQuantity();
    void noiseFigures();
    void externalResistorRefreshesNoise();
    void noiseNotAvailable();
    void supplyCurrentAndReferenceLimit();
    void externalSettingsSaved();
    void externalSettingsLoaded_data();
    void externalSettingsLoaded();
    void documents();
    void sensorDialogThroughTheGenericFlow();
};

// A failed comparison in init() makes QtTest skip the test function it was preparing, so no test
// works on a half-built window.
void tst_ZR2200Window::init()
{
    // Must exist before the window, or boxes shown during construction would not be recorded for
    // the check below.
    scripted = std::make_unique<Vexo_Test::ScriptedUi>();
    // The database is written before the window is made, because the constructor already fills
    // tables and fields from it.
    QCOMPARE(Vexo_Test::buildDatabase(QStringLiteral("db_zr2200.sqlite"), DeviceFixture::sql()), QString());
    window = std::make_unique<Probe>();
    // Several tests compare shown() with a complete list, so a box left over from construction
    // would make them fail as well.
    QCOMPARE(scripted->shown(), QStringList());
}

// Takes down in the reverse order of init(): the window goes while the recorder still exists.
void tst_ZR2200Window::cleanup()
{
    window.reset();
    scripted.reset();
}

void tst_ZR2200Window::construction()
{
    Probe &w = *window;
    QCOMPARE(w.getDeviceName(), QStringLiteral("ZR2200"));
    // With OP_MODE 0 the list has just the two quantities that need no sensor. The trailing space
    // in "Output Code " is part of the text, and the comparison is exact.
    QCOMPARE(w.displayItems(), (QStringList{QStringLiteral("Output Voltage (mV)"), QStringLiteral("Output Code ")}));
    QVERIFY(!w.ui.groupBox_sensorCharacteristic->isEnabled());
    QCOMPARE(w.captureThread.mode, 2);
    // This rate gives the conversion tests their times: sample n lies at n / 32 s.
    QCOMPARE(w.getSamplingFrequency(), 32.0);

    QCheckBox *check = w.sensorCheck();
    QVERIFY(check);
    QCOMPARE(check->text(), QStringLiteral("Sensor Check"));
    // indexOf() gives -1 for a widget that is not in the layout, so this proves the check box was
    // really placed there.
    QVERIFY(w.ui.verticalLayout_output->indexOf(check) >= 0);
    QVERIFY(!check->isChecked());

    // The panel inside frame_customerInput, as it starts.
    QWidget *frame = w.ui.frame_customerInput;
    QCOMPARE(frame->objectName(), QStringLiteral("frame_customerInput"));
    QVERIFY(frame->findChild<QRadioButton *>(QStringLiteral("radioButton_2200"))->isChecked());
    // Starting value of the external reference. Tests whose numbers depend on it set their own
    // first.
    QCOMPARE(w.vref()->value(), 4.1);
    QCOMPARE(w.vref()->suffix(), QStringLiteral(" V"));
    QCOMPARE(w.panel<Vexo_CustomInputSpinBox>("doubleSpinBox_cext")->value(), 0.0);
    QCOMPARE(w.rext()->value(), 1.0);
    // In kOhm, so 500 ohms is the least accepted; the settings row with 220 ohms relies on that.
    QCOMPARE(w.rext()->minimum(), 0.5);
    QCOMPARE(w.supply()->currentText(), QStringLiteral("5.0 V"));
    // The items are 3.0, 3.3, 4.1 and 5.0 V. Later tests choose 3.0 and 3.3 V by the indices 0 and
    // 1.
    QCOMPARE(w.supply()->count(), 4);
    QCOMPARE(w.temperature()->currentText(), QStringLiteral("25 \u00B0C"));

    // Diagram pictures.
    QVERIFY(w.sensorIconItem);
    QCOMPARE(w.sensorIconItem->pos(), QPointF(0, 212));
    QGraphicsSvgItem *rext = w.externalResistorPicture();
    QVERIFY(rext);
    // An item can exist without being in a scene, so the picture has to be in the scene the view
    // is showing.
    QCOMPARE(rext->scene(), w.ui.graphicsView->scene());
    QCOMPARE(rext->pos(), QPointF(483.219, 515.2));

    // The text item naming TIA_GAIN is bound to the field.
    Vexo_RegisterWidget *gain = w.field("TIA_GAIN");
    // Exactly one item: a second binding would also be updated on each change of the field.
    QCOMPARE(gain->diagramItems().size(), 1);
    gain->setValue(3);
    // The diagram shows the label of the choice, not its code: code 3 appears as 20K.
    QCOMPARE(gain->diagramItems().first()->text(), QStringLiteral("20K"));
}

void tst_ZR2200Window::estimatedTableFromDatabase()
{
    QTableWidget *table = window->ui.tableWidget_estimatedDevicePerformance;
    // Rows 0 to 5 are the noise figures and row 6 is the supply current; estimate(row) uses the
    // same numbering throughout the tests.
    QCOMPARE(table->rowCount(), 7);
    QCOMPARE(table->columnCount(), 1);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Value"));
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("Noise density"));
    QCOMPARE(table->verticalHeaderItem(3)->toolTip(), QStringLiteral("tip 3"));
    QCOMPARE(table->verticalHeaderItem(6)->text(), QStringLiteral("Current"));
    // A row without a tip ends with an empty tooltip and does not take over the one of an earlier
    // row.
    QCOMPARE(table->verticalHeaderItem(6)->toolTip(), QString());
    // OP_MODE starts at 0: no noise figures, the current of mode 0.
    for (int row = 0; row < 6; ++row)
        QCOMPARE(window->estimate(row), QStringLiteral("N/A"));
    // The current depends on the mode: 1.5 uA here in mode 0, 12.5 uA in mode 3 at the same supply
    // and temperature.
    QCOMPARE(window->estimate(6), QStringLiteral("1.5 uA"));

    QTableWidget *measured = window->ui.tableWidget_measuredSystemPerformance;
    // measuredCells() reads these three rows by number.
    QCOMPARE(measured->rowCount(), 3);
    QCOMPARE(measured->verticalHeaderItem(2)->text(), QStringLiteral("RMS Noise"));
}

void tst_ZR2200Window::lockMakesRegistersReadOnly()
{
    Vexo_RegisterMap *map = window->getRegisterMap();
    // Setting the field is enough to trigger the rule; no register has to be written to a device
    // for it.
    window->field("LOCK")->setValue(1);
    for (EbWord address : {EbWord(0x10), EbWord(0x11)}) {
        for (Vexo_RegisterWidget *field : map->registerWidgets(address))
            QVERIFY2(!field->isWritable(), qPrintable(field->name()));
    }
    // 0x12 lies outside the lock and has to stay writable while LOCK is 1.
    for (Vexo_RegisterWidget *field : map->registerWidgets(0x12))
        QVERIFY(field->isWritable());
    // Unlocking has to restore write access, so the loop below checks the same two registers
    // again.
    window->field("LOCK")->setValue(0);
    for (EbWord address : {EbWord(0x10), EbWord(0x11)}) {
        for (Vexo_RegisterWidget *field : map->registerWidgets(address))
            QVERIFY(field->isWritable());
    }
}

// Code 0 of TIA_GAIN selects the external resistor. Its picture and its input follow the code
// together, in both directions.
void tst_ZR2200Window::gainShowsExternalResistor()
{
    QGraphicsSvgItem *picture = window->externalResistorPicture();
    // TIA_GAIN starts at 0.
    QVERIFY(picture->isVisible());
    // The input is usable only while the external resistor is the one in the circuit.
    QVERIFY(window->rext()->isEnabled());
    // Any of the built-in gains would do; code 4 stands for them here.
    window->field("TIA_GAIN")->setValue(4);
    QVERIFY(!picture->isVisible());
    QVERIFY(!window->rext()->isEnabled());
    window->field("TIA_GAIN")->setValue(0);
    QVERIFY(picture->isVisible());
    QVERIFY(window->rext()->isEnabled());
}

void tst_ZR2200Window::feedbackResistance()
{
    // At code 0 the resistance comes from R_EXT, whose input is in kOhm: 1.0 becomes 1000 ohms.
    QCOMPARE(window->getFeedbackResistorValue(), 1000.0);
    window->rext()->setValue(10.0);
    QCOMPARE(window->getFeedbackResistorValue(), 10000.0);
    // R_EXT still holds 10 kOhm, yet a built-in gain ignores it: code 7 gives 350 kOhm and code 1
    // gives 5 kOhm.
    window->field("TIA_GAIN")->setValue(7);
    QCOMPARE(window->getFeedbackResistorValue(), 350000.0);
    window->field("TIA_GAIN")->setValue(1);
    QCOMPARE(window->getFeedbackResistorValue(), 5000.0);
}

void tst_ZR2200Window::operationModeTemperatureTrimsDisplayList()
{
    // Activation puts the device in mode 3, which adds concentration and current to the two basic
    // quantities.
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    QCOMPARE(window->displayItems().size(), 4);
    // The concentration shown: the sensor's characteristics can be edited
    // until the mode changes.
    window->ui.comboBox_display->setCurrentIndex(2);
    QVERIFY(window->ui.groupBox_sensorCharacteristic->isEnabled());
    window->field("OP_MODE")->setValue(7);
    // The index stays at 2 while the item behind it changes from concentration to temperature. No
    // index change marks this, so the mode change itself has to close the characteristics box.
    QCOMPARE(window->ui.comboBox_display->currentIndex(), 2);
    QVERIFY(!window->ui.groupBox_sensorCharacteristic->isEnabled());
    QCOMPARE(window->displayItems(), (QStringList{QStringLiteral("Output Voltage (mV)"), QStringLiteral("Output Code "),
                                                  QStringLiteral("Temperature (\u00B0C)")}));
    // Mode 0 measures neither sensor nor temperature, so the list is cut back to its first two
    // items.
    window->field("OP_MODE")->setValue(0);
    QCOMPARE(window->displayItems(), (QStringList{QStringLiteral("Output Voltage (mV)"), QStringLiteral("Output Code ")}));
    // From two items the temperature item is appended.
    window->field("OP_MODE")->setValue(6);
    // Mode 6 gives the temperature item just as mode 7 does, here by growing the list from two
    // items where mode 7 above shrank it from four.
    QCOMPARE(window->displayItems().size(), 3);
    QCOMPARE(window->displayItems().at(2), QStringLiteral("Temperature (\u00B0C)"));
    QVERIFY(!window->ui.groupBox_sensorCharacteristic->isEnabled());
}

void tst_ZR2200Window::operationModeOneWarnsAndAppliesRule()
{
    // The value before the mode change, so that the 1 below can only come from the rule of mode 1.
    QCOMPARE(window->fieldValue("FET_SHORT"), 0);
    window->field("OP_MODE")->setValue(1);
    // The warning does not stop the change: the rule for mode 1 is applied all the same, as the
    // next check shows.
    QCOMPARE(scripted->shown(), QStringList{QStringLiteral("Warning|The eval-kit does not support this configuration")});
    QCOMPARE(window->fieldValue("FET_SHORT"), 1);
    // The cell that is not an integer leaves LOCK alone.
    QCOMPARE(window->fieldValue("LOCK"), 0);
    // shown() accumulates, so the list is emptied before checking that mode 0 brings no box.
    scripted->clear();
    window->field("OP_MODE")->setValue(0);
    QCOMPARE(scripted->shown(), QStringList());
    // Each mode applies its own rule, so going back to mode 0 also takes FET_SHORT back to 0.
    QCOMPARE(window->fieldValue("FET_SHORT"), 0);
}

// Concentration and current need the active sensor's type and data. In mode 3 without one the list
// stays at two items, and no box is shown.
void tst_ZR2200Window::operationModeThreeWithoutSensor()
{
    window->field("OP_MODE")->setValue(3);
    QCOMPARE(window->displayItems().size(), 2);
    QCOMPARE(scripted->shown(), QStringList());
    QVERIFY(window->activeSensorType().isEmpty());
}

void tst_ZR2200Window::oxygenConfiguration()
{
    // Set before the activation, because the gain is worked out from the reference: at the
    // starting 4.1 V the result would be about 20900 ohms, not 12730.
    window->vref()->setValue(2.5);
    activate(QStringLiteral("Oxygen"), QStringLiteral("OX-T"));
    Probe &w = *window;
    QCOMPARE(w.ui.doubleSpinBox_sensitivity->suffix(), QStringLiteral("uA/%O2"));
    // The record's current in air, 100 uA, is divided by the 20.9 % of oxygen in air: about 4.785
    // uA per percent.
    COMPARE_NEAR(w.ui.doubleSpinBox_sensitivity->value(), 100.0 / 20.9, 1e-6);
    QCOMPARE(w.ui.doubleSpinBox_offset->suffix(), QStringLiteral("uA"));
    QCOMPARE(w.ui.doubleSpinBox_offset->value(), 0.0);
    // REF_SOURCE 1 takes VRef_EXT as reference, which is why its 2.5 V enters the gain below.
    QCOMPARE(w.fieldValue("REF_SOURCE"), 1);
    // INT_Z 2 puts the zero level at 67 % of the reference. The oxygen cell's output falls from
    // there as the current grows, so it needs the room below.
    QCOMPARE(w.fieldValue("INT_Z"), 2);
    // R = 0.67 x 2.5 / (100 / 20.9 uA x 25 x 1.1) is about 12730 ohms: 10K.
    QCOMPARE(w.fieldValue("TIA_GAIN"), 2);
    QCOMPARE(w.fieldValue("BIAS_SIGN"), 0);
    QCOMPARE(w.fieldValue("BIAS"), 0);
    // Record load 35 on the ZR2200: the first label of at least 35 is 40.
    QCOMPARE(w.fieldValue("RLOAD"), 1);
    QCOMPARE(w.displayItems(), (QStringList{QStringLiteral("Output Voltage (mV)"), QStringLiteral("Output Code "),
                                            QStringLiteral("Oxygen (%)"), QStringLiteral("Current (uA)")}));
    // The jumper is to be shorted for oxygen and opened for a gas cell. The text is compared
    // exactly, including the two spaces before "type".
    QCOMPARE(scripted->shown(),
             QStringList{QStringLiteral("Board configuration may be required ...|Please SHORT 2-wire jumper pins on the "
                                        "Evaluation Board\nto properly configure it for Oxygen  type sensor!\n")});
}

// The record gives no full-scale current from which a gain could be worked out, so the fixed
// choices below have to result.
void tst_ZR2200Window::gasWithoutFullScaleCurrent()
{
    activate(QStringLiteral("CO"), QStringLiteral("CO-ZERO"));
    QCOMPARE(window->ui.doubleSpinBox_sensitivity->suffix(), QStringLiteral("nA/ppm"));
    QCOMPARE(window->ui.doubleSpinBox_sensitivity->value(), 3.0);
    // The activation also sets the range of the input. Qt's spin boxes clamp to it, so a test that
    // wants a value outside has to widen the range first.
    QCOMPARE(window->ui.doubleSpinBox_sensitivity->minimum(), 2.0);
    QCOMPARE(window->ui.doubleSpinBox_sensitivity->maximum(), 4.0);
    QCOMPARE(window->ui.doubleSpinBox_offset->value(), 1.0);
    QCOMPARE(window->ui.doubleSpinBox_offset->suffix(), QStringLiteral("nA"));
    // Without a full-scale current above 0 the zero level goes to 67 %; biasTieTakesHigherVoltage
    // has the other case, with 20 %.
    QCOMPARE(window->fieldValue("INT_Z"), 2);
    // Code 7 is the 350 kOhm gain, the one feedbackResistance() reads back.
    QCOMPARE(window->fieldValue("TIA_GAIN"), 7);
    QCOMPARE(window->fieldValue("REF_SOURCE"), 1);
}

void tst_ZR2200Window::gasNegativeBias()
{
    // The bias codes are shares of the reference, so it has to be set first: 0.2 V is 8 % of 2.5 V
    // but only about 4.9 % of the starting 4.1 V.
    window->vref()->setValue(2.5);
    activate(QStringLiteral("CO"), QStringLiteral("CO-ZERO"));
    // -200 mV: sign 1 and the 8 % item (0.2 V of 2.5 V).
    QCOMPARE(window->fieldValue("BIAS_SIGN"), 1);
    QCOMPARE(window->fieldValue("BIAS"), 2);
    // A gas sensor's load stays as the rule left it.
    QCOMPARE(window->fieldValue("RLOAD"), 0);
}

void tst_ZR2200Window::biasTieTakesHigherVoltage()
{
    // With 4 V the wanted 1.5 V is 0.5 V away from both neighbours, a true tie. At another
    // reference one of them would be nearer and the tie rule would not be tested.
    window->vref()->setValue(4.0);
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    // 1.5 V lies halfway between 25 % (1.0 V) and 50 % (2.0 V) of 4 V.
    QCOMPARE(window->fieldValue("BIAS_SIGN"), 0);
    // Code 4 is the 50 % item, so 2.0 V is applied for a wanted 1.5 V.
    QCOMPARE(window->fieldValue("BIAS"), 4);
    // A full-scale current above 0: zero level 20 %.
    QCOMPARE(window->fieldValue("INT_Z"), 0);
}

void tst_ZR2200Window::unreadableBiasClearsIt()
{
    // Both fields are set away from 0 first; otherwise the zeros below could just be values nobody
    // touched.
    window->field("BIAS")->setValue(3);
    window->field("BIAS_SIGN")->setValue(1);
    activate(QStringLiteral("CO"), QStringLiteral("CO-NOBIAS"));
    QCOMPARE(window->fieldValue("BIAS"), 0);
    QCOMPARE(window->fieldValue("BIAS_SIGN"), 0);
}

// The text depends on whether a sensor is active as well as on the type passed in.
void tst_ZR2200Window::boardMessageForGas()
{
    // Without an active sensor the documents are pointed at.
    window->showBoardConfiguration(QStringLiteral("CO"));
    QCOMPARE(scripted->shown(), QStringList{QStringLiteral("Board configuration may be required ...|Please check Evaluation Board "
                                                           "documents\nto properly configure it for CO  type sensor!\n")});
    scripted->clear();
    // The activation shows the box by itself, so there must be just one, with no separate call.
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    QCOMPARE(scripted->messages.size(), 1);
    QCOMPARE(scripted->messages.first().icon, QMessageBox::Information);
    QCOMPARE(scripted->messages.first().text,
             QStringLiteral("Please OPEN 2-wire jumper pins on the Evaluation Board\nto properly configure it for CO  type sensor!\n"));
}

void tst_ZR2200Window::displayModes()
{
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    // In mode 3 items 0 to 3 are voltage, code, concentration and current. The same numbers are
    // the keys of displayValues and yScaleRangeMap.
    QCOMPARE(window->displayItems(), (QStringList{QStringLiteral("Output Voltage (mV)"), QStringLiteral("Output Code "),
                                                  QStringLiteral("Concentration (ppm)"), QStringLiteral("Current (nA)")}));
    window->ui.comboBox_display->setCurrentIndex(2);
    QVERIFY(window->ui.groupBox_sensorCharacteristic->isEnabled());
    window->ui.comboBox_display->setCurrentIndex(3);
    // The current needs only the zero level and the resistance, so sensitivity and offset are
    // closed for it.
    QVERIFY(!window->ui.groupBox_sensorCharacteristic->isEnabled());
    // Three items get the fourth; another activation keeps four.
    window->ui.comboBox_display->removeItem(3);
    // Only the missing current item is added. Appending both sensor items without looking at the
    // list would leave five.
    window->updateDisplayModes();
    QCOMPARE(window->displayItems().size(), 4);
    // A sensor of another type renames items 2 and 3 in place, units included: ppm and nA become %
    // and uA.
    activate(QStringLiteral("Oxygen"), QStringLiteral("OX-T"));
    QCOMPARE(window->displayItems().at(2), QStringLiteral("Oxygen (%)"));
    QCOMPARE(window->displayItems().at(3), QStringLiteral("Current (uA)"));
}

// Follows raw words into millivolts, signed codes, times and the plot, using V = VRef + code x
// VRef / 32768.
void tst_ZR2200Window::conversionVoltages()
{
    window->vref()->setValue(2.5);
    // Words are read as signed 16-bit codes: 0x8000 is -32768 and gives 2.5 - 2.5 = 0 V, 0x4000 is
    // 16384 and gives 2.5 + 1.25 = 3.75 V, 0xFFFF is -1. In 0x1FFFF only the low 16 bits count, so
    // it is -1 too.
    window->captureThread.samples = {0x0000, 0x8000, 0x4000, 0xFFFF, 0x1FFFF};
    // The arguments are the first sample and the number of samples. A block that starts at 0
    // begins a new run.
    window->convertSamples(0, 5);
    const QVector<double> millivolts = window->displayValues.value(0).toVector();
    QCOMPARE(millivolts.size(), 5);
    QCOMPARE(millivolts.at(0), 2500.0);
    QCOMPARE(millivolts.at(1), 0.0);
    QCOMPARE(millivolts.at(2), 3750.0);
    COMPARE_NEAR(millivolts.at(3), 2500.0 - 2500.0 / 32768, 1e-9);
    QCOMPARE(millivolts.at(4), millivolts.at(3));
    QCOMPARE(window->displayValues.value(1), (QVector<double>{0, -32768, 16384, -1, -1}));
    // Times are counted from the start of the run at 32 samples per second.
    QCOMPARE(window->sampleTimes, (QVector<double>{0, 1 / 32.0, 2 / 32.0, 3 / 32.0, 4 / 32.0}));
    // Mode 0 has neither concentration nor current.
    QVERIFY(!window->displayValues.contains(2));
    // The plot shows the current display mode under its title.
    Vexo_QwtPlotForm *plot = window->ui.frame_plot;
    QCOMPARE(plot->curvePointCount(), 5);
    QCOMPARE(plot->curvePoint(2), QPointF(2 / 32.0, 3750.0));
    QCOMPARE(plot->leftAxisTitle(), QStringLiteral("Output Voltage (mV)"));
    // A following block appends.
    window->captureThread.samples.append(0x0001);
    // The block starts where the last one ended, so the five earlier points stay and the sixth is
    // added to the series and the plot.
    window->convertSamples(5, 1);
    QCOMPARE(window->displayValues.value(1).size(), 6);
    QCOMPARE(window->displayValues.value(1).last(), 1.0);
    QCOMPARE(plot->curvePointCount(), 6);
}

// The filter gives the mean of each ten consecutive codes, so it has no output before the tenth
// sample.
void tst_ZR2200Window::conversionFilter()
{
    window->ui.checkBox_digitalFilter->setChecked(true);
    // Each word is code -1, so a mean of -1 shows that the sign is taken before averaging; the raw
    // words would average 65535.
    QVector<int> words(32, 0xFFFF);
    window->captureThread.samples = words;
    window->convertSamples(0, 32);
    // 32 samples hold 32 - 9 = 23 full groups of ten. Each mean carries the time of its last
    // sample, the first one therefore 9 / 32 s.
    QCOMPARE(window->sampleTimes.size(), 23);
    QCOMPARE(window->sampleTimes.first(), 9 / 32.0);
    QCOMPARE(window->displayValues.value(1).size(), 23);
    QCOMPARE(window->displayValues.value(1).first(), -1.0);

    // Ten samples make one group with the sum 1, and 1 / 10 in whole numbers is 0. A filter
    // working in fractions would give 0.1.
    QVector<int> single(10, 0);
    single[0] = 1;
    window->captureThread.samples = single;
    window->convertSamples(0, 10);
    QCOMPARE(window->displayValues.value(1), QVector<double>{0.0});

    // Codes that vary: the sums of each ten, worked out by hand, are -103,
    // 247, -502, -416, -1353, 1847 and 1809, divided by 10 towards zero.
    const QVector<int> codes{100, -250, 37, 900, -1200, 5, 64, -77, 310, 8, 450, -999, 123, -37, 2000, -33};
    // Negative codes are packed into 16-bit words as the converter delivers them: -250 becomes
    // 0xFF06.
    QVector<int> raw;
    for (int code : codes)
        raw.append(code & 0xFFFF);
    window->captureThread.samples = raw;
    window->convertSamples(0, raw.size());
    // The negative sums tell truncation from rounding down: -103 / 10 has to be -10, not -11, and
    // -1353 / 10 has to be -135, not -136.
    QCOMPARE(window->displayValues.value(1), (QVector<double>{-10, 24, -50, -41, -135, 184, 180}));
    QCOMPARE(window->sampleTimes.first(), 9 / 32.0);
    // 16 codes give seven means, the last one ending at sample 15.
    QCOMPARE(window->sampleTimes.last(), 15 / 32.0);
}

void tst_ZR2200Window::conversionOxygenQuantities()
{
    // With the 2.5 V reference the activation chooses the 10K gain that the figures below assume.
    window->vref()->setValue(2.5);
    activate(QStringLiteral("Oxygen"), QStringLiteral("OX-T"));
    // Vs = VRef_EXT (REF_SOURCE 1) = 2.5 V, INT_Z 2, G = 10 kOhm (code 2).
    window->ui.doubleSpinBox_sensitivity->setValue(0.5);
    const double vz = 2.5 * 0.6666666666666666;
    // The code nearest to an output 0.1 V below the zero level: (1.66667 - 0.1 - 2.5) x 32768 /
    // 2.5 is about -12233.4, so -12233.
    const int code = int(std::lround((vz - 0.1 - 2.5) * 32768 / 2.5));
    window->captureThread.samples = {code & 0xFFFF};
    window->convertSamples(0, 1);
    // The voltage of the rounded code, not the ideal one, so that the strict 1e-9 comparisons
    // below are not upset by the rounding.
    const double v = 2.5 + code * 2.5 / 32768;
    // The oxygen cell pulls the output below the zero level, hence zero level minus voltage: 0.1 V
    // over 10 kOhm is about 10 uA. For a gas cell the difference is the other way round.
    const double current = (vz - v) / 10000 * 1e6;
    COMPARE_NEAR(current, 10.0, 0.01);
    QCOMPARE(window->displayValues.value(3).size(), 1);
    COMPARE_NEAR(window->displayValues.value(3).first(), current, 1e-9);
    // The offset is 0 here, so the concentration is just the current over the sensitivity: 10 uA /
    // 0.5 uA per percent is about 20 %.
    COMPARE_NEAR(window->displayValues.value(2).first(), current / 0.5, 1e-9);
    COMPARE_NEAR(window->displayValues.value(2).first(), 20.0, 0.02);

    // Mode 7: the temperature of about 25 degrees at 1.3645 V.
    window->field("OP_MODE")->setValue(7);
    const int tcode = int(std::lround((1.3645 - 2.5) * 32768 / 2.5));
    window->captureThread.samples = {tcode & 0xFFFF};
    window->convertSamples(0, 1);
    // Key 2 now holds the temperature. One value means that the concentration of the run before is
    // gone and not mixed in.
    QCOMPARE(window->displayValues.value(2).size(), 1);
    COMPARE_NEAR(window->displayValues.value(2).first(), 25.0, 0.02);
    // Mode 7 measures no cell current, so the series under key 3 must disappear with the new run.
    QVERIFY(!window->displayValues.contains(3));
}

void tst_ZR2200Window::conversionWarnsOnZeroSensitivity()
{
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    scripted->clear();
    // A good run first, so that there is an earlier series for the refused runs to leave alone.
    window->captureThread.samples = QVector<int>(4, 0);
    window->convertSamples(0, 4);
    QCOMPARE(window->sampleTimes.size(), 4);
    // The activation has set a lower limit for the input, and setValue(0) would be clamped to it
    // unless the limit is lowered first.
    window->ui.doubleSpinBox_sensitivity->setMinimum(0);
    window->ui.doubleSpinBox_sensitivity->setValue(0);
    window->convertSamples(0, 4);
    // Run twice on purpose: the warning belongs to each refused run and is not shown just once.
    window->convertSamples(0, 4);
    const QString box = QStringLiteral("Sensor parameter error!|Sensor sensitivity or gain is zero!\n\n Please check input settings and run again...");
    QCOMPARE(scripted->shown(), (QStringList{box, box}));
    // Nothing was converted: the earlier series stand.
    QCOMPARE(window->sampleTimes.size(), 4);
}

// Bounds are carried by way of the current, offset + sensitivity x concentration: 0 ppm is 3 + 2 x
// 0 = 3 nA, and 100 ppm is 3 + 2 x 100 = 203 nA.
void tst_ZR2200Window::rangeMapFromConcentration()
{
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    window->ui.doubleSpinBox_offset->setValue(3.0);
    window->ui.doubleSpinBox_sensitivity->setValue(2.0);
    window->ui.comboBox_display->setCurrentIndex(2);
    window->ui.doubleSpinBox_yScaleMin->setValue(0);
    window->ui.doubleSpinBox_yScaleMax->setValue(100);
    // Works from the two inputs, read in the quantity now shown, whether or not the fixed range is
    // switched on.
    window->updateYScaleRangeMap();
    const QList<double> currents = window->yScaleRangeMap.values(3);
    QCOMPARE(currents.size(), 2);
    // Newest first in a multi-map: the maximum, then the minimum.
    COMPARE_NEAR(currents.at(1), 3.0, 1e-9);
    COMPARE_NEAR(currents.at(0), 203.0, 1e-9);
    // Each quantity gets exactly two entries. A map that was not emptied before being refilled
    // would hold more.
    QCOMPARE(window->yScaleRangeMap.values(2).size(), 2);
    QCOMPARE(window->yScaleRangeMap.values(0).size(), 2);
    QCOMPARE(window->yScaleRangeMap.values(1).size(), 2);
}

void tst_ZR2200Window::rangeMapMatchesSamples_data()
{
    QTest::addColumn<QString>("sensor");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("display");
    for (int d = 0; d < 4; ++d) {
        QTest::addRow("oxygen, display %d", d) << QStringLiteral("OX-T") << 3 << d;
        QTest::addRow("gas, display %d", d) << QStringLiteral("CO-TIE") << 3 << d;
    }
    // Mode 7 has three items only, since the current is missing.
    for (int d = 0; d < 3; ++d)
        QTest::addRow("temperature, display %d", d) << QStringLiteral("CO-TIE") << 7 << d;
}

// The range map carries a bound into every quantity exactly as the sample
// conversion would show a sample at that voltage.
void tst_ZR2200Window::rangeMapMatchesSamples()
{
    QFETCH(QString, sensor);
    QFETCH(int, mode);
    QFETCH(int, display);
    window->vref()->setValue(2.5);
    activate(sensor == QLatin1String("OX-T") ? QStringLiteral("Oxygen") : QStringLiteral("CO"), sensor);
    // Offsets other than 0, so that an offset left out or applied with the wrong sign in one of
    // the two ways would show.
    window->ui.doubleSpinBox_offset->setValue(sensor == QLatin1String("OX-T") ? 0.25 : 3.0);
    // The activation leaves mode 3, so this changes something only in the temperature rows. The
    // display index is set after it, when the list has its final items.
    window->field("OP_MODE")->setValue(mode);
    window->ui.comboBox_display->setCurrentIndex(display);

    // Bounds: the quantities of two codes, taken from the conversion itself.
    const QVector<int> codes{-12000, 9000};
    window->captureThread.samples = {codes[0] & 0xFFFF, codes[1] & 0xFFFF};
    window->convertSamples(0, 2);
    // Keeps the converted values aside as the expected ones; the range map is then compared with
    // this copy.
    const QMap<int, Vexo_Series> converted = window->displayValues;
    // A QDoubleSpinBox rounds its value to its decimals. With fewer of them the bounds would be
    // rounded before they are carried, and the comparison below would fail.
    window->ui.doubleSpinBox_yScaleMin->setDecimals(12);
    window->ui.doubleSpinBox_yScaleMax->setDecimals(12);
    // The first code goes to the minimum input even where the quantity falls as the voltage rises,
    // as for oxygen and temperature. The bounds are thus paired by sample and not sorted by size.
    window->ui.doubleSpinBox_yScaleMin->setValue(converted.value(display).at(0));
    window->ui.doubleSpinBox_yScaleMax->setValue(converted.value(display).at(1));
    window->updateYScaleRangeMap();

    for (auto it = converted.cbegin(); it != converted.cend(); ++it) {
        const QList<double> range = window->yScaleRangeMap.values(it.key());
        // A quantity without samples has to be without a range as well; the continue keeps at()
        // off the empty series.
        if (it.value().isEmpty()) {
            QVERIFY(range.isEmpty());
            continue;
        }
        QCOMPARE(range.size(), 2);
        for (int b = 0; b < 2; ++b) {
            const double expected = it.value().at(b);
            // values() lists the newest entry first, so the bound of sample b stands at 1 - b.
            const double got = range.at(1 - b);
            // The tolerance is relative, with a floor of 1e-6 for values below 1, because the
            // quantities run from fractions to tens of thousands.
            QVERIFY2(std::fabs(got - expected) <= 1e-6 * std::max(1.0, std::fabs(expected)),
                     qPrintable(QStringLiteral("quantity %1: %2 != %3").arg(it.key()).arg(got).arg(expected)));
        }
    }
}

namespace {

// Column 0 of the measured performance from top to bottom. Items have to exist in these rows,
// since item() returns null for an empty cell.
QStringList measuredCells(Probe &w)
{
    QStringList cells;
    for (int row = 0; row < 3; ++row)
        cells << w.ui.tableWidget_measuredSystemPerformance->item(row, 0)->text();
    return cells;
}

} // namespace

// A range of 400 to 700 mV in the gas cell's other quantities, with VRef_EXT
// 2.5 V as reference (REF_SOURCE 1), the zero level 20 % of it (0.5 V), the
// 10K gain and 2 nA/ppm: I = (V - 0.5 V) / 10 kOhm, c = I / 2 nA/ppm.
void tst_ZR2200Window::fixedRangeFollowsTheDisplayQuantity()
{
    window->vref()->setValue(2.5);
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    // After the activation, which chooses a gain of its own and would overwrite this one.
    window->field("TIA_GAIN")->setValue(2);
    window->ui.doubleSpinBox_sensitivity->setValue(2.0);
    window->ui.doubleSpinBox_offset->setValue(0.0);
    // A precondition for the numbers below: at another zero level the currents would be shifted.
    QCOMPARE(window->fieldValue("INT_Z"), 0);
    Ui::MainWindow_Quorlin &ui = window->ui;
    // Switched on while the voltage is shown, so the two numbers entered next are millivolts.
    ui.groupBox_yScale->setChecked(true);
    ui.doubleSpinBox_yScaleMin->setValue(400);
    ui.doubleSpinBox_yScaleMax->setValue(700);

    struct Step {
        int display;
        double low;
        double high;
        const char *unit;
    };
    // Codes: (0.4 - 2.5) x 32768 / 2.5 and (0.7 - 2.5) x 32768 / 2.5.
    const QList<Step> steps{{2, -5000, 10000, "ppm"}, {3, -10000, 20000, "nA"},
                            {1, -27525.12, -23592.96, ""}, {0, 400, 700, "mV"}};
    // By hand: (0.4 - 0.5) V / 10 kOhm = -10 uA = -10000 nA, over 2 nA/ppm = -5000 ppm; (0.7 -
    // 0.5) V gives 20000 nA and 10000 ppm. The order ends on the voltage, so the range has to
    // survive the whole round and come back as 400 to 700. The codes keep their fractions, since a
    // bound need not be a code the converter can give.
    for (const Step &step : steps) {
        ui.comboBox_display->setCurrentIndex(step.display);
        COMPARE_RELATIVE(ui.doubleSpinBox_yScaleMin->value(), step.low, 1e-9);
        COMPARE_RELATIVE(ui.doubleSpinBox_yScaleMax->value(), step.high, 1e-9);
        QCOMPARE(ui.doubleSpinBox_yScaleMax->suffix(), QLatin1String(step.unit));
        QVERIFY(ui.groupBox_yScale->isChecked());
    }

    // With data the plot shows the carried range.
    window->captureThread.samples = {0, 100, 200};
    // The samples lie near 2500 mV, outside the range, so an axis scaled to the data could not
    // pass the check.
    window->convertSamples(0, 3);
    ui.comboBox_display->setCurrentIndex(2);
    // Read from the Qwt axis itself and not from the inputs, to show that the carried range
    // reaches the plot.
    const QwtScaleDiv &axis = ui.frame_plot->plot()->axisScaleDiv(QwtPlot::yLeft);
    COMPARE_RELATIVE(axis.lowerBound(), -5000, 1e-9);
    COMPARE_RELATIVE(axis.upperBound(), 10000, 1e-9);
}

// A range given as a current has nothing to be carried from once mode 7
// removes the current: the fixed range is given up rather than read in °C.
void tst_ZR2200Window::fixedRangeOfAQuantityThatWentAway()
{
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    Ui::MainWindow_Quorlin &ui = window->ui;
    ui.comboBox_display->setCurrentIndex(3);
    ui.groupBox_yScale->setChecked(true);
    ui.doubleSpinBox_yScaleMin->setValue(-10);
    ui.doubleSpinBox_yScaleMax->setValue(20);
    // The item being shown, number 3, is removed, and the selection lands on the temperature at 2.
    window->field("OP_MODE")->setValue(7);
    QCOMPARE(ui.comboBox_display->currentText(), QStringLiteral("Temperature (\u00B0C)"));
    // Left on, -10 to 20 nA would be taken for -10 to 20 °C.
    QVERIFY(!ui.groupBox_yScale->isChecked());
    QCOMPARE(ui.doubleSpinBox_yScaleMax->suffix(), QStringLiteral("\u00B0C"));
}

// While no fixed range is in use, a display change gives the inputs the
// converter's span in the quantity shown, not the numbers of the one before
// converted (0 to 1 mV as about -220 ppm): 0 to just under 2 x 2.5 V.
void tst_ZR2200Window::unusedRangeInputsShowTheQuantityShown()
{
    window->vref()->setValue(2.5);
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    Ui::MainWindow_Quorlin &ui = window->ui;
    QVERIFY(!ui.groupBox_yScale->isChecked());
    // 0 to 1 is how the inputs start; the loop has to replace both numbers on the first change.
    QCOMPARE(ui.doubleSpinBox_yScaleMin->value(), 0.0);
    QCOMPARE(ui.doubleSpinBox_yScaleMax->value(), 1.0);
    // Taken once for the whole loop: reference, gain and sensor stay the same, and a display
    // change does not affect how samples are converted.
    const ZR2200Calc::Conversion c = window->runConversion();
    for (int display : {2, 3, 1, 0}) {
        ui.comboBox_display->setCurrentIndex(display);
        const double low = ZR2200Calc::quantitiesFromVoltage(c, ZR2200Calc::spanLow(2.5)).value(display);
        const double high = ZR2200Calc::quantitiesFromVoltage(c, ZR2200Calc::spanHigh(2.5)).value(display);
        COMPARE_RELATIVE(ui.doubleSpinBox_yScaleMin->value(), low, 1e-6);
        COMPARE_RELATIVE(ui.doubleSpinBox_yScaleMax->value(), high, 1e-6);
        QVERIFY(!ui.groupBox_yScale->isChecked());
    }
    // The loop ends on millivolts: the highest code, 32767, gives 2.5 + 32767 x 2.5 / 32768 =
    // 4.99992 V.
    COMPARE_NEAR(ui.doubleSpinBox_yScaleMax->value(), 4999.92, 0.01);

    // A range given up with its quantity: the temperature's span, low to
    // high, in place of numbers of a current.
    ui.comboBox_display->setCurrentIndex(3);
    ui.groupBox_yScale->setChecked(true);
    ui.doubleSpinBox_yScaleMin->setValue(-10);
    ui.doubleSpinBox_yScaleMax->setValue(20);
    window->field("OP_MODE")->setValue(7);
    QVERIFY(!ui.groupBox_yScale->isChecked());
    // The temperature falls as the voltage rises, so the low bound comes from the high end of the
    // span: about -423.8 at 4.99992 V, and 193.4568 at 0 V.
    COMPARE_RELATIVE(ui.doubleSpinBox_yScaleMin->value(), ZR2200Calc::temperatureFromVoltage(ZR2200Calc::spanHigh(2.5)), 1e-6);
    COMPARE_RELATIVE(ui.doubleSpinBox_yScaleMax->value(), ZR2200Calc::temperatureFromVoltage(0.0), 1e-6);
}

// The sensitivity and the offset make only the concentration: their box is
// open for it, after any change of mode, and never for the temperature.
void tst_ZR2200Window::sensorCharacteristicsOnlyForTheConcentration()
{
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    Ui::MainWindow_Quorlin &ui = window->ui;
    QGroupBox *box = ui.groupBox_sensorCharacteristic;
    ui.comboBox_display->setCurrentIndex(2);
    QVERIFY(box->isEnabled());
    ui.comboBox_display->setCurrentIndex(3);
    QVERIFY(!box->isEnabled());
    ui.comboBox_display->setCurrentIndex(2);
    window->field("OP_MODE")->setValue(7);
    QCOMPARE(ui.comboBox_display->currentText(), QStringLiteral("Temperature (°C)"));
    QVERIFY(!box->isEnabled());
    // Leaves item 2 and returns to it in mode 7, so a rule that looked at the index alone would
    // open the box here.
    ui.comboBox_display->setCurrentIndex(0);
    ui.comboBox_display->setCurrentIndex(2);
    QVERIFY(!box->isEnabled());
    // Back in mode 3, item 2 is the concentration again and the box opens without a new choice in
    // the list.
    window->field("OP_MODE")->setValue(3);
    QCOMPARE(ui.comboBox_display->currentText(), QStringLiteral("Concentration (ppm)"));
    QVERIFY(box->isEnabled());
}

// A run in mode 3 with the current shown, then mode 7: the current item goes
// and item 2 becomes the temperature, which that run did not measure.
void tst_ZR2200Window::seriesStayWithTheirQuantity()
{
    window->vref()->setValue(2.5);
    activate(QStringLiteral("CO"), QStringLiteral("CO-TIE"));
    Ui::MainWindow_Quorlin &ui = window->ui;
    ui.comboBox_display->setCurrentIndex(3);
    window->captureThread.samples = {1000, 2000, 3000};
    window->convertSamples(0, 3);
    // Fills the measured table for the current, so that the N/A below has to come from the mode
    // change and not from a table never filled.
    window->updateStatistics(false);
    QVERIFY(measuredCells(*window).first().endsWith(QLatin1String(" nA")));
    Vexo_QwtPlotForm *plot = ui.frame_plot;
    QCOMPARE(plot->leftAxisTitle(), QStringLiteral("Current (nA)"));

    // Changes the display list but converts nothing; captureThread.samples stays as it was and is
    // used again below.
    window->field("OP_MODE")->setValue(7);
    QCOMPARE(ui.comboBox_display->currentText(), QStringLiteral("Temperature (\u00B0C)"));
    // The plot as it was, under its own title; no figures for the temperature.
    QCOMPARE(plot->leftAxisTitle(), QStringLiteral("Current (nA)"));
    QCOMPARE(measuredCells(*window), (QStringList{"N/A", "N/A", "N/A"}));

    // A run in mode 7 gives the temperature its series: V = 2.5 + 1000 x
    // 2.5 / 32768 V, T = 193.4568 - 123.45679012345678 x V.
    window->convertSamples(0, 3);
    QCOMPARE(plot->leftAxisTitle(), QStringLiteral("Temperature (\u00B0C)"));
    QCOMPARE(plot->curvePointCount(), 3);
    // The first point: V = 2.57629 V, so T is about -124.6.
    COMPARE_RELATIVE(plot->curvePoint(0).y(), 193.4568 - 123.45679012345678 * (2.5 + 1000 * 2.5 / 32768), 1e-9);
}

void tst_ZR2200Window::noiseFigures()
{
    activate(QStringLiteral("Oxygen"), QStringLiteral("OX-T"));
    // Load 20 ohm + sensor 980 ohm = 1000 ohm with C = 1 uF; the 10K gain.
    window->field("RLOAD")->setValue(0);
    // Load and gain are set after the activation, which has already chosen both. The expected
    // figures hold for exactly these values.
    window->field("TIA_GAIN")->setValue(2);
    // By hand, with e = 5.151515e-7 x sqrt(0.1) = 1.629051e-7 V/sqrt(Hz):
    // row 1 = 1000 x sqrt(0.215) x e x 10000 / sqrt(1e-6 x 1000^3) = 0.0238866,
    // row 4 = 1000 x e x sqrt(20000 x 10000 / 1000) = 0.0728534, rows 2 and 5
    // 6.6 times those; row 3 = 1 / (6.28 x 1e-6 x 1000).
    QCOMPARE(window->estimate(0), QStringLiteral("162.905 nV/\u221AHz"));
    QCOMPARE(window->estimate(1), QStringLiteral("0.0238866 mVrms"));
    QCOMPARE(window->estimate(2), QStringLiteral("0.157652 mVpp"));
    QCOMPARE(window->estimate(3), QStringLiteral("159.236 Hz"));
    QCOMPARE(window->estimate(4), QStringLiteral("0.0728534 mVrms"));
    QCOMPARE(window->estimate(5), QStringLiteral("0.480833 mVpp"));
    // The current for mode 3 at the panel's starting supply and temperature; load and gain do not
    // enter it.
    QCOMPARE(window->estimate(6), QStringLiteral("12.5 uA"));

    // The external resistor of 47 kOhm is the feedback resistance at code 0.
    window->rext()->setValue(47.0);
    window->field("TIA_GAIN")->setValue(0);
    // Row 1 grows with the resistance, 0.0238866 x 4.7, and row 4 with its square root, 0.0728534
    // x sqrt(4.7).
    QCOMPARE(window->estimate(1), QStringLiteral("0.112267 mVrms"));
    QCOMPARE(window->estimate(4), QStringLiteral("0.157942 mVrms"));

    // Away from mode 3 the figures go, the current stays.
    window->field("OP_MODE")->setValue(0);
    for (int row = 0; row < 6; ++row)
        QCOMPARE(window->estimate(row), QStringLiteral("N/A"));
    QCOMPARE(window->estimate(6), QStringLiteral("1.5 uA"));
}

void tst_ZR2200Window::externalResistorRefreshesNoise()
{
    activate(QStringLiteral("Oxygen"), QStringLiteral("OX-T"));
    window->field("RLOAD")->setValue(0);
    // Code 0 first, so that the external resistor is in use and a change of it counts.
    window->field("TIA_GAIN")->setValue(0);
    window->rext()->setValue(47.0);
    QCOMPARE(window->estimate(1), QStringLiteral("0.112267 mVrms"));
    // Only R_EXT changes: 1 kOhm gives a 47th of the sensor noise and the
    // second output noise times sqrt(1/47).
    window->rext()->setValue(1.0);
    // No field changes in between, so the panel input alone has to trigger the recalculation:
    // 0.112267 / 47 = 0.00238866.
    QCOMPARE(window->estimate(1), QStringLiteral("0.00238866 mVrms"));
    QCOMPARE(window->estimate(4), QStringLiteral("0.0230383 mVrms"));
    QCOMPARE(window->estimate(5), QStringLiteral("0.152053 mVpp"));
}

void tst_ZR2200Window::noiseNotAvailable()
{
    // An empty capacitance cell: every noise row N/A, row 0 included.
    activate(QStringLiteral("Oxygen"), QStringLiteral("OX-NOC"));
    for (int row = 0; row < 6; ++row)
        QCOMPARE(window->estimate(row), QStringLiteral("N/A"));
    // The supply current does not depend on the cell's data and stays available.
    QCOMPARE(window->estimate(6), QStringLiteral("12.5 uA"));
}

void tst_ZR2200Window::supplyCurrentAndReferenceLimit()
{
    // VRef_EXT may not exceed the supply, which starts at 5.0 V.
    QCOMPARE(window->vref()->maximum(), 5.0);
    window->field("OP_MODE")->setValue(3);
    QCOMPARE(window->estimate(6), QStringLiteral("12.5 uA"));
    window->supply()->setCurrentIndex(1);
    // No row for 3.3 V at 25 degrees.
    QCOMPARE(window->estimate(6), QStringLiteral("N/A"));
    // The lower limit also takes the value along: a spin box clamps 4.1 to the new maximum of 3.3.
    QCOMPARE(window->vref()->maximum(), 3.3);
    QCOMPARE(window->vref()->value(), 3.3);
    // Index 2 is -40 °C, for which there is a current at 3.3 V. The lookup needs supply and
    // temperature to match together.
    window->temperature()->setCurrentIndex(2);
    QCOMPARE(window->estimate(6), QStringLiteral("9.5 uA"));
}

void tst_ZR2200Window::externalSettingsSaved()
{
    QDomDocument doc;
    const QDomElement element = window->getExternalSettingsElement(doc);
    QCOMPARE(element.tagName(), QStringLiteral("external_settings"));
    QCOMPARE(element.attribute(QStringLiteral("vref_ext")), QStringLiteral("4.1"));
    // C_EXT and R_EXT are written with a unit letter, p or k, while the supply and the temperature
    // lose the units of their labels.
    QCOMPARE(element.attribute(QStringLiteral("c_ext")), QStringLiteral("0p"));
    QCOMPARE(element.attribute(QStringLiteral("r_ext")), QStringLiteral("1k"));
    QCOMPARE(element.attribute(QStringLiteral("supply")), QStringLiteral("5.0"));
    QCOMPARE(element.attribute(QStringLiteral("ic_temp")), QStringLiteral("25"));
    // Five attributes and no child nodes, so that a setting added to the element has to be added
    // here too.
    QCOMPARE(element.attributes().count(), 5);
    QVERIFY(!element.hasChildNodes());

    // Loading it back changes nothing.
    window->loadExternalSettings(element);
    QDomDocument again;
    const QDomElement second = window->getExternalSettingsElement(again);
    for (const char *name : {"vref_ext", "c_ext", "r_ext", "supply", "ic_temp"})
        QCOMPARE(second.attribute(QLatin1String(name)), element.attribute(QLatin1String(name)));

    window->rext()->setValue(4.7);
    window->panel<Vexo_CustomInputSpinBox>("doubleSpinBox_cext")->setValue(220);
    // Index 0 is 3.0 V, which also pulls VRef_EXT down from 4.1; that is why vref_ext is saved as
    // 3 below.
    window->supply()->setCurrentIndex(0);
    window->temperature()->setCurrentIndex(2);
    const QDomElement changed = window->getExternalSettingsElement(doc);
    QCOMPARE(changed.attribute(QStringLiteral("r_ext")), QStringLiteral("4.7k"));
    QCOMPARE(changed.attribute(QStringLiteral("c_ext")), QStringLiteral("220p"));
    QCOMPARE(changed.attribute(QStringLiteral("supply")), QStringLiteral("3.0"));
    QCOMPARE(changed.attribute(QStringLiteral("ic_temp")), QStringLiteral("-40"));
    QCOMPARE(changed.attribute(QStringLiteral("vref_ext")), QStringLiteral("3"));
}

void tst_ZR2200Window::externalSettingsLoaded_data()
{
    // Attributes of the element; the supply before loading; then the panel
    // after: supply, VRef_EXT, C_EXT, R_EXT, temperature.
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("supplyBefore");
    QTest::addColumn<QStringList>("panel");
    const QStringList all{"vref_ext=2.5", "c_ext=1n", "ic_temp=-40"};
    // The unit letters are converted to the units of the inputs: 1n becomes 1000 pF and 2.2k
    // becomes 2.2 kOhm.
    QTest::newRow("2.2k") << (all + QStringList{"r_ext=2.2k", "supply=3.3"}) << "5.0 V"
                          << QStringList{"3.3 V", "2.5", "1000", "2.2", "-40 \u00B0C"};
    // A number without a letter is in ohms, so 2200 has to give the same 2.2 kOhm as 2.2k.
    QTest::newRow("2200") << QStringList{"vref_ext=2.5", "c_ext=1n", "r_ext=2200", "supply=4.1", "ic_temp=85"} << "5.0 V"
                          << QStringList{"4.1 V", "2.5", "1000", "2.2", "85 \u00B0C"};
    // 0.22 kOhm is below R_EXT's range and 3.6 V not a supply on offer:
    // both keep their values.
    QTest::newRow("220 out of range, unknown supply") << QStringList{"r_ext=220", "supply=3.6"} << "4.1 V"
                                                      << QStringList{"4.1 V", "3", "0", "1", "25 \u00B0C"};
    // The supply is chosen before VRef_EXT, which it limits, and directly:
    // on the way from 3.3 V to 5.0 V the 3.0 V item would have cut it to 3.
    QTest::newRow("VRef above the supply before") << QStringList{"vref_ext=4.5", "supply=5.0"} << "3.3 V"
                                                  << QStringList{"5.0 V", "4.5", "0", "1", "25 \u00B0C"};
    // A choice written as another form of the same number (a hand-edited
    // file) is that choice.
    QTest::newRow("numbers written otherwise") << QStringList{"supply=5", "ic_temp=+85"} << "3.3 V"
                                               << QStringList{"5.0 V", "3", "0", "1", "85 \u00B0C"};
    // What the element does not say keeps its value.
    QTest::newRow("nothing") << QStringList() << "3.3 V" << QStringList{"3.3 V", "3", "0", "1", "25 \u00B0C"};
    // The attributes are independent of each other: one alone sets its own input and leaves the
    // other four.
    QTest::newRow("only R_EXT") << QStringList{"r_ext=4.7k"} << "4.1 V" << QStringList{"4.1 V", "3", "0", "4.7", "25 \u00B0C"};
}

void tst_ZR2200Window::externalSettingsLoaded()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, supplyBefore);
    QFETCH(QStringList, panel);
    // The supply comes before the reference, since choosing it limits VRef_EXT; 3.0 V is within
    // the limit of each supply used in the rows.
    window->supply()->setCurrentIndex(window->supply()->findText(supplyBefore));
    window->vref()->setValue(3.0);
    QDomDocument doc;
    QDomElement element = doc.createElement(QStringLiteral("external_settings"));
    // Splits at the first "=": the name is before it and the value is all that follows.
    for (const QString &attribute : attributes)
        element.setAttribute(attribute.section(QLatin1Char('='), 0, 0), attribute.section(QLatin1Char('='), 1));
    window->loadExternalSettings(element);
    // A file without the element changes nothing either.
    window->loadExternalSettings(QDomElement());
    // In the order of the panel column: supply, VRef_EXT, C_EXT, R_EXT, temperature.
    // QString::number drops trailing zeros, hence "3" and not "3.0".
    const QStringList after{window->supply()->currentText(), QString::number(window->vref()->value()),
                            QString::number(window->panel<Vexo_CustomInputSpinBox>("doubleSpinBox_cext")->value()),
                            QString::number(window->rext()->value()), window->temperature()->currentText()};
    QCOMPARE(after, panel);
    // Values out of range and unknown choices are passed over without a message box.
    QCOMPARE(scripted->shown(), QStringList());
}

void tst_ZR2200Window::documents()
{
    window->showDatasheet();
    window->showDeviceUserGuide();
    QCOMPARE(scripted->openedUrls.size(), 2);
    // The device name goes into the datasheet address in lower case. The comparison is
    // case-sensitive, so the next line can rule out the upper-case form.
    QVERIFY2(scripted->openedUrls.at(0).toString().contains(QLatin1String("zr2200")), qPrintable(scripted->openedUrls.at(0).toString()));
    QVERIFY(!scripted->openedUrls.at(0).toString().contains(QLatin1String("ZR2200")));
    // The address of the user guide, opened second, does not name the device in either case.
    QVERIFY(!scripted->openedUrls.at(1).toString().contains(QLatin1String("zr2200"), Qt::CaseInsensitive));
}

void tst_ZR2200Window::sensorDialogThroughTheGenericFlow()
{
    // No type chosen: no dialog.
    window->openSensorDialog(0);
    QCOMPARE(scripted->dialogTitles, QStringList());
    QTableView *types = window->ui.tableView_sensorType;
    types->setCurrentIndex(window->sensorTypeModel->index(0, 0));
    // Answers the dialog in place of a user, so the test does not wait for input.
    scripted->dialogHandler = [](QDialog *) { return int(QDialog::Rejected); };
    window->openSensorDialog(0);
    QCOMPARE(scripted->dialogTitles, QStringList{QStringLiteral("Custom Sensor")});
    // Cancelled: the table is unchanged.
    QCOMPARE(window->sensorModels.value(QStringLiteral("Oxygen"))->rowCount(), 2);
}

// Supplies main(), which creates the application object and runs the tests. The moc file has to be
// included after it, because a Q_OBJECT class declared in a .cpp file needs its generated code
// there.
QTEST_MAIN(tst_ZR2200Window)
#include "tst_zr2200window.moc"
