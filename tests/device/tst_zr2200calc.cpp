// The device's arithmetic on its own: codes, voltages, currents, temperature,
// the gain, bias and load choices, the noise figures, and the range
// conversion as the inverse of the sample conversion.

#include <QtTest>
#include <cmath>

#include "device/zr2200calc.h"
#include "testsupport.h"

using namespace ZR2200Calc;

// Runs the arithmetic of ZR2200Calc without a window or a board, through plain function calls with
// numbers. Qt Test fills each test slot from the slot of the same name ending in _data, so the two
// names, and the column names and types read by QFETCH, must change together. The tests start with
// single steps (word to code, code to voltage, voltage to current and concentration) and go on to
// the choices of gain and load. The round trip near the end joins the steps by sending a display
// bound to a voltage and back.
class tst_ZR2200Calc : public QObject
{
    Q_OBJECT

private slots:
    void rawToCode_data();
    void rawToCode();
    void codeToVoltage_data();
    void codeToVoltage();
    void zeroLevel_data();
    void zeroLevel();
    void oxygenCurrentAndConcentration();
    void gasAtZeroLevel();
    void temperature();
    void filteredCode_data();
    void filteredCode();
    void labels_data();
    void labels();
    void gainChoiceForOxygen();
    void gainChoice_data();
    void gainChoice();
    void gasTargetWithoutCurrentIsInfinite();
    void gasGainKeepsTheOutputInsideTheSpan_data();
    void gasGainKeepsTheOutputInsideTheSpan();
    void nearestValue_data();
    void nearestValue();
    void loadChoice_data();
    void loadChoice();
    void noise();
    void rangeRoundTrip_data();
    void rangeRoundTrip();
    void rangeOfCurrentWithoutGain();
    void gasRangeToCurrents();
    void externalSettingNumbers_data();
    void externalSettingNumbers();
};

void tst_ZR2200Calc::rawToCode_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("code");
    QTest::newRow("0x0000") << 0x0000 << 0;
    QTest::newRow("0x7FFF") << 0x7FFF << 32767;
    QTest::newRow("0x8000") << 0x8000 << -32768;
    QTest::newRow("0xFFFF") << 0xFFFF << -1;
    // Bits above the sixteenth are dropped before the sign is taken: 0x1FFFF counts as 0xFFFF,
    // which is -1, and 0x18001 below as 0x8001, which is -32767.
    QTest::newRow("0x1FFFF") << 0x1FFFF << -1;
    QTest::newRow("0x4000") << 0x4000 << 16384;
    QTest::newRow("0x18001") << 0x18001 << -32767;
}

void tst_ZR2200Calc::rawToCode()
{
    QFETCH(int, word);
    QFETCH(int, code);
    // The namespace has to be written out here although the file is using it: inside the class the
    // slot of the same name hides the function. The same holds for the other slots named after
    // what they call.
    QCOMPARE(ZR2200Calc::rawToCode(word), code);
}

void tst_ZR2200Calc::codeToVoltage_data()
{
    QTest::addColumn<double>("code");
    QTest::addColumn<double>("millivolts");
    QTest::newRow("0") << 0.0 << 2500.0;
    // The span is centred on the reference: voltage = reference x (1 + code / 32768). With 2.5 V
    // the lowest code gives 0 V, and 16384 gives 2.5 x 1.5 = 3.75 V.
    QTest::newRow("-32768") << -32768.0 << 0.0;
    QTest::newRow("16384") << 16384.0 << 3750.0;
}

void tst_ZR2200Calc::codeToVoltage()
{
    QFETCH(double, code);
    QFETCH(double, millivolts);
    QCOMPARE(ZR2200Calc::codeToVoltage(code, 2.5) * 1000.0, millivolts);
    // QCOMPARE on doubles allows a relative error, which is no margin at all around zero. The row
    // with code 0 therefore needs exactly 0 back from 2.5 V, and the row at -32768 exactly 0 mV
    // above.
    QCOMPARE(voltageToCode(millivolts / 1000.0, 2.5), code);
}

void tst_ZR2200Calc::zeroLevel_data()
{
    QTest::addColumn<int>("intZ");
    QTest::addColumn<double>("expected");
    QTest::newRow("0") << 0 << 0.5;
    QTest::newRow("1") << 1 << 1.25;
    QTest::newRow("2") << 2 << 2.5 * 0.6666666666666666;
    QTest::newRow("3") << 3 << 2.5;
    // An index outside 0 to 3 gives the full reference, as index 3 does.
    QTest::newRow("other") << 9 << 2.5;
}

void tst_ZR2200Calc::zeroLevel()
{
    QFETCH(int, intZ);
    QFETCH(double, expected);
    QCOMPARE(ZR2200Calc::zeroLevel(2.5, intZ), expected);
}

void tst_ZR2200Calc::oxygenCurrentAndConcentration()
{
    // The helper takes the converter's reference, zero level, gain resistance, sensitivity,
    // current offset, current scale and mode; the supply and the oxygen flag are set afterwards.
    // The scale of 1e6 makes the currents microamperes.
    Conversion c = Vexo_Test::conversion(2.5, ZR2200Calc::zeroLevel(2.5, 2), 10000.0, 0.5, 0.0, 1e6, 3);
    c.vs = 2.5;
    c.oxygen = true;
    COMPARE_NEAR(c.vz, 1.6666666666666665, 1e-12);
    // An oxygen cell pulls the output below the zero level: 0.1 V over 10000 ohm is 10 uA, and 10
    // / 0.5 gives a concentration of 20.
    const double v = c.vz - 0.1;
    COMPARE_NEAR(currentFromVoltage(c, v), 10.0, 1e-9);
    COMPARE_NEAR(concentrationFromCurrent(c, currentFromVoltage(c, v)), 20.0, 1e-9);

    // The same through the display modes, from the code of that voltage.
    const double code = voltageToCode(v, c.va);
    double value = 0.0;
    QVERIFY(displayValue(c, 3, code, value));
    COMPARE_NEAR(value, 10.0, 1e-9);
    QVERIFY(displayValue(c, 2, code, value));
    COMPARE_NEAR(value, 20.0, 1e-9);
    // Display modes run from 0 to 3; another number is refused by returning false.
    QVERIFY(!displayValue(c, 4, code, value));
}

void tst_ZR2200Calc::gasAtZeroLevel()
{
    const Conversion c = Vexo_Test::conversion(4.1, 1.0, 35000.0, 2.5, 5.0, 1e9, 3);
    QCOMPARE(currentFromVoltage(c, 1.0), 0.0);
    // The offset is subtracted before dividing by the sensitivity, so no current reads (0 - 5) /
    // 2.5 = -2. The negative result is kept, not clamped to zero.
    QCOMPARE(concentrationFromCurrent(c, 0.0), -5.0 / 2.5);
    // A growing current raises a gas sensor's output.
    QVERIFY(currentFromVoltage(c, 1.1) > 0.0);
}

void tst_ZR2200Calc::temperature()
{
    COMPARE_NEAR(temperatureFromVoltage(1.3645), 25.0, 0.01);
    // Gain, zero level and sensitivity stay unset, since a temperature is read from the voltage
    // alone. Display mode 2 shows it in operation mode 7, where it shows the concentration in mode
    // 3.
    Conversion c;
    c.va = 2.5;
    c.mode = 7;
    double value = 0.0;
    QVERIFY(displayValue(c, 2, voltageToCode(1.3645, 2.5), value));
    COMPARE_NEAR(value, 25.0, 0.01);
    // A temperature mode has no current to display, and mode 0 below has neither a concentration
    // nor a temperature.
    QVERIFY(!displayValue(c, 3, 0, value));
    c.mode = 0;
    QVERIFY(!displayValue(c, 2, 0, value));
}

void tst_ZR2200Calc::filteredCode_data()
{
    QTest::addColumn<QVector<int>>("words");
    QTest::addColumn<int>("expected");
    // The words are raw, so each must be sign-extended before it is summed: ten times 0xFFFF
    // averages to -1, not to 65535.
    QTest::newRow("ten -1") << QVector<int>(10, 0xFFFF) << -1;
    QVector<int> one(10, 0);
    one[0] = 1;
    QTest::newRow("one 1, nine 0") << one << 0;
    QVector<int> negative(10, 0);
    negative[3] = 0xFFF1; // -15 truncates towards zero: -1
    QTest::newRow("truncation towards zero") << negative << -1;
    // Eleven words with the last index: the window is 1 to 10, whose sum 55 gives 5.5, cut to 5. A
    // window one place too early would sum to 45 and give 4.
    QTest::newRow("rising") << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 5;
    // The last ten sum to 2000 - 37 + 123 - 999 + 450 + 8 + 310 - 77 + 64 + 5
    // = 1847; with the eleventh (-1200) it would be 647.
    QTest::newRow("varying") << QVector<int>{-1200 & 0xFFFF, 5, 64, -77 & 0xFFFF, 310, 8, 450, -999 & 0xFFFF, 123,
                                             -37 & 0xFFFF, 2000}
                             << 184;
}

void tst_ZR2200Calc::filteredCode()
{
    QFETCH(QVector<int>, words);
    QFETCH(int, expected);
    // The second argument is the index of the newest sample; the average covers that one and the
    // nine before it.
    QCOMPARE(ZR2200Calc::filteredCode(words, words.size() - 1), expected);
}

void tst_ZR2200Calc::labels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("feedback");
    QTest::addColumn<double>("percent");
    QTest::newRow("350K") << QStringLiteral("350K Ohm") << 350000.0 << 350000.0 << 0.0;
    // The gain parser accepts a small k, while the feedback parser gives 0 for the same text. A
    // label without a resistance or a percentage gives 0 as well, which the gain choice has to
    // cope with.
    QTest::newRow("2.75k") << QStringLiteral("2.75k") << 2750.0 << 0.0 << 0.0;
    QTest::newRow("8%") << QStringLiteral("8% of Vref") << 0.0 << 0.0 << 8.0;
    QTest::newRow("12.5%") << QStringLiteral("12.5%") << 0.0 << 0.0 << 12.5;
    QTest::newRow("external") << QStringLiteral("External resistor") << 0.0 << 0.0 << 0.0;
    QTest::newRow("empty") << QString() << 0.0 << 0.0 << 0.0;
}

void tst_ZR2200Calc::labels()
{
    QFETCH(QString, label);
    QFETCH(double, gain);
    QFETCH(double, feedback);
    QFETCH(double, percent);
    QCOMPARE(gainLabelResistance(label), gain);
    QCOMPARE(feedbackLabelResistance(label), feedback);
    QCOMPARE(biasLabelPercent(label), percent);
}

void tst_ZR2200Calc::gainChoiceForOxygen()
{
    // Output in air 100 uA, tolerance 10 uA, range 0 to 25 %, VRef 2.5 V.
    const double sensitivity = 100.0 / 20.9 * 1e-6;
    // At 25 % the cell gives 25 x 100 / 20.9 = 119.6 uA, with the tolerance of a tenth 131.6 uA;
    // 0.67 x 2.5 V over that is 12730 ohm.
    const double r = oxygenTargetResistance(sensitivity, 25.0, 10.0, 100.0, 2.5);
    COMPARE_NEAR(r, 12730.0, 1.0);
    const QList<double> resistances{gainLabelResistance(QStringLiteral("5K")), gainLabelResistance(QStringLiteral("10K")),
                                    gainLabelResistance(QStringLiteral("20K")), gainLabelResistance(QStringLiteral("40K"))};
    // Gain codes count from 1, so 2 is the second entry, 10K.
    QCOMPARE(chooseGainCode(resistances, r), 2);
    // No current at all: the fixed 350 kOhm target.
    QCOMPARE(oxygenTargetResistance(0.0, 25.0, 10.0, 100.0, 2.5), 350000.0);
}

void tst_ZR2200Calc::gainChoice_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("code");
    QTest::newRow("below the smallest") << 100.0 << 1;
    QTest::newRow("equal to one") << 10000.0 << 2;
    QTest::newRow("between") << 15000.0 << 2;
    // Beyond the listed values the choice is the last position, 7, even though the entries from 5
    // on hold 0 in this list. An infinite target, as a sensor without current gives, must end
    // there too.
    QTest::newRow("above all listed") << 1e6 << 7;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 7;
}

void tst_ZR2200Calc::gainChoice()
{
    QFETCH(double, r);
    QFETCH(int, code);
    const QList<double> resistances{5000, 10000, 20000, 40000, 0, 0, 0};
    QCOMPARE(chooseGainCode(resistances, r), code);
}

void tst_ZR2200Calc::gasTargetWithoutCurrentIsInfinite()
{
    const double r = gasTargetResistance(5.0, 2.5, 0.67, 0.0);
    QVERIFY(std::isinf(r));
    // The finite case comes to 1.2 / 0.2 / 1e-6 = 6 MOhm; a current of zero must give infinity,
    // not an arbitrary number, so that the gain choice takes the last code.
    const double finite = gasTargetResistance(5.0, 2.5, 0.2, 1e-6);
    COMPARE_NEAR(finite, 3.0 / 2.5 / 0.2 / 1e-6, 1e-3);
}

void tst_ZR2200Calc::gasGainKeepsTheOutputInsideTheSpan_data()
{
    // The ZR2200's steps; a converter reference of 1 V reads up to just
    // under 2 V.
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("vz");
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<int>("code");
    // The output at full scale is vz + current x resistance. With 35K it is 0.2 + 32.5e-6 x 35000
    // = 1.3375 V and fits; 120K would give 4.1 V.
    QTest::newRow("inside: kept") << 80000.0 << 0.2 << 32.5e-6 << 5;
    // The span only lowers a gain. 35K would fit here too, but the target of 1000 ohm asks for the
    // smallest step and that one stays.
    QTest::newRow("inside, smaller than needed: kept") << 1000.0 << 0.2 << 32.5e-6 << 1;
    QTest::newRow("above the span: 35K") << 200000.0 << 0.2 << 32.5e-6 << 5;
    // 0.2 + 1.79996 = 1.99996 V lies just under the top of 1.99997 V; the next row reaches 2 V and
    // has to step down to 120K.
    QTest::newRow("just inside at the top") << 1e9 << 0.2 << 1.79996 / 350000.0 << 7;
    QTest::newRow("just above the top") << 1e9 << 0.2 << 1.8 / 350000.0 << 6;
    // A negative current pulls the output down, so the lower end counts: 35K gives 0.667 - 0.735
    // V, below zero, and 14K gives 0.667 - 0.294 = 0.373 V.
    QTest::newRow("below zero: 14K") << 1e9 << 2.0 / 3 << -21e-6 << 4;
    QTest::newRow("no current: the target's") << std::numeric_limits<double>::infinity() << 2.0 / 3 << 0.0 << 7;
    // Even 2750 ohm gives 0.2 + 2.75 V, beyond the span; a code is still returned, the one of the
    // smallest resistance.
    QTest::newRow("none fits: the smallest") << 1e6 << 0.2 << 1e-3 << 1;
}

void tst_ZR2200Calc::gasGainKeepsTheOutputInsideTheSpan()
{
    QFETCH(double, r);
    QFETCH(double, vz);
    QFETCH(double, fullScale);
    QFETCH(int, code);
    const QList<double> resistances{2750, 3500, 7000, 14000, 35000, 120000, 350000};
    QCOMPARE(chooseGasGainCode(resistances, r, vz, fullScale, 1.0), code);
    COMPARE_NEAR(spanLow(1.0), 0.0, 1e-12);
    // The top is the voltage of the highest code, 32767, one step short of twice the reference.
    COMPARE_NEAR(spanHigh(1.0), 1.0 + 32767.0 / 32768.0, 1e-12);
    // A code without an item is no candidate.
    QCOMPARE(chooseGasGainCode({0, 20000, 40000}, 30000, 0.2, 1e-4, 1.0), 2);
}

void tst_ZR2200Calc::nearestValue_data()
{
    QTest::addColumn<QList<double>>("list");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    // The list is out of order on purpose of the rows below: the result must not depend on sorted
    // input.
    const QList<double> list{3.0, 1.0, 2.0};
    QTest::newRow("listed") << list << 2.0 << 2.0;
    // An empty list gives -1, which callers have to tell from a real value.
    QTest::newRow("empty") << QList<double>() << 5.0 << -1.0;
    QTest::newRow("below") << list << 0.5 << 1.0;
    QTest::newRow("above") << list << 7.0 << 3.0;
    QTest::newRow("nearer lower") << list << 1.2 << 1.0;
    QTest::newRow("nearer higher") << list << 1.7 << 2.0;
    QTest::newRow("tie takes the higher") << list << 2.5 << 3.0;
}

void tst_ZR2200Calc::nearestValue()
{
    QFETCH(QList<double>, list);
    QFETCH(double, x);
    QFETCH(double, expected);
    QCOMPARE(ZR2200Calc::nearestValue(list, x), expected);
}

void tst_ZR2200Calc::loadChoice_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("code");
    QTest::newRow("35") << 35 << 1;
    QTest::newRow("exact 60") << 60 << 2;
    QTest::newRow("small") << 1 << 0;
    QTest::newRow("above all") << 1000 << 3;
}

void tst_ZR2200Calc::loadChoice()
{
    QFETCH(int, n);
    QFETCH(int, code);
    // Load codes count from 0, unlike the gain codes: 35 is nearest to 40, the second entry, and
    // gives 1. Values outside the list take its first or last entry.
    QCOMPARE(chooseLoadCode({20, 40, 60, 80}, n), code);
}

void tst_ZR2200Calc::noise()
{
    const QVector<double> figures = noiseFigures(1e-6, 1000.0, 10000.0);
    QCOMPARE(figures.size(), 6);
    QCOMPARE(QString::number(figures[0], 'g', 6), QStringLiteral("162.905"));
    // This is 1 / (2 x 3.14 x 1000 x 1e-6). Six digits are compared, so the rounded pi shows: the
    // full value would give 159.155.
    QCOMPARE(QString::number(figures[3], 'g', 6), QStringLiteral("159.236"));
    // The density in volts, 1.62905e-7, is the first figure before its conversion to nanovolts;
    // the figures at 1 and 4 are built on it.
    const double e = 5.151515151515151e-07 * std::sqrt(0.1);
    COMPARE_NEAR(figures[1], 1000.0 * std::sqrt(0.215) * e * 10000.0 / std::sqrt(1e-6 * 1e9), 1e-12);
    COMPARE_NEAR(figures[2], 6.6 * figures[1], 1e-12);
    COMPARE_NEAR(figures[4], 1000.0 * e * std::sqrt(20000.0 * 10.0), 1e-12);
    COMPARE_NEAR(figures[5], 6.6 * figures[4], 1e-12);
    // The density does not depend on the configuration.
    QCOMPARE(noiseFigures(3e-3, 77.0, 350000.0)[0], figures[0]);
    QCOMPARE(noiseUnits().first(), QStringLiteral("nV/\u221AHz"));
}

void tst_ZR2200Calc::rangeRoundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("oxygen");
    QTest::addColumn<int>("displayMode");
    QTest::addColumn<double>("bound");
    for (int d = 0; d < 4; ++d) {
        // Each display gets a bound of its own quantity: 1 is a code, 2 a concentration or, in
        // modes 6 and 7, a temperature, and 3 a current, here also a negative one.
        const double bound = d == 0 ? 1234.5 : d == 1 ? -4321.0 : d == 2 ? 17.25 : -3.5;
        QTest::addRow("gas mode 3, display %d", d) << 3 << false << d << bound;
        QTest::addRow("oxygen mode 3, display %d", d) << 3 << true << d << bound;
    }
    for (int d = 0; d < 3; ++d) {
        QTest::addRow("mode 7, display %d", d) << 7 << false << d << (d == 2 ? 25.0 : 100.0);
        QTest::addRow("mode 6, display %d", d) << 6 << false << d << (d == 2 ? -40.0 : 2000.0);
    }
    QTest::addRow("mode 0, display 0") << 0 << false << 0 << 800.0;
    QTest::addRow("mode 0, display 1") << 0 << false << 1 << 100.0;
}

// A bound converted into every quantity, then a sample of that voltage
// converted back by the sample conversion, gives the same numbers.
void tst_ZR2200Calc::rangeRoundTrip()
{
    QFETCH(int, mode);
    QFETCH(bool, oxygen);
    QFETCH(int, displayMode);
    QFETCH(double, bound);

    // The zero levels come from 4.1 V while the converter's reference is 2.5 V, so using one in
    // place of the other would break the round trip.
    Conversion c = oxygen ? Vexo_Test::conversion(2.5, ZR2200Calc::zeroLevel(4.1, 2), 10000.0, 4.78, 0.0, 1e6, mode)
                          : Vexo_Test::conversion(2.5, ZR2200Calc::zeroLevel(4.1, 0), 350000.0, 2.5, 1.5, 1e9, mode);
    c.vs = 4.1;
    c.oxygen = oxygen;

    double voltage = 0.0;
    QVERIFY(boundToVoltage(c, displayMode, bound, voltage));
    const QMap<int, double> quantities = quantitiesFromVoltage(c, voltage);
    QVERIFY(quantities.contains(displayMode));
    COMPARE_RELATIVE(quantities.value(displayMode), bound, 1e-9);

    // The code stays a double: rounding it to a whole step would lose far more than the 1e-9
    // allowed below.
    const double code = quantities.value(1);
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it) {
        double value = 0.0;
        QVERIFY2(displayValue(c, it.key(), code, value), qPrintable(QString::number(it.key())));
        // The tolerance is relative for values above 1 and absolute below, so that a quantity
        // close to zero does not fail on rounding.
        QVERIFY2(std::fabs(value - it.value()) <= 1e-9 * std::max(1.0, std::fabs(it.value())),
                 qPrintable(QStringLiteral("mode %1: %2 != %3").arg(it.key()).arg(value).arg(it.value())));
    }
    // Every quantity the samples have, the range has too.
    for (int n = 0; n < 4; ++n) {
        double value = 0.0;
        // Compares both ways: a quantity the samples lack, such as the current in mode 7, must be
        // missing from the map as well.
        QCOMPARE(displayValue(c, n, code, value), quantities.contains(n));
    }
}

void tst_ZR2200Calc::rangeOfCurrentWithoutGain()
{
    const Conversion c = Vexo_Test::conversion(2.5, 1.0, 0.0, 1.0, 0.0, 1e9, 3);
    double voltage = 0.0;
    // With a gain of 0 a current cannot be turned into a voltage and the bound is refused. Display
    // 0 needs no gain and still works, but the map then leaves out concentration and current
    // instead of holding infinities.
    QVERIFY(!boundToVoltage(c, 3, 10.0, voltage));
    QVERIFY(boundToVoltage(c, 0, 10.0, voltage));
    const QMap<int, double> quantities = quantitiesFromVoltage(c, voltage);
    QVERIFY(!quantities.contains(2));
    QVERIFY(!quantities.contains(3));
}

void tst_ZR2200Calc::gasRangeToCurrents()
{
    const Conversion c = Vexo_Test::conversion(2.5, 1.0, 35000.0, 2.0, 3.0, 1e9, 3);
    double low = 0.0;
    double high = 0.0;
    QVERIFY(boundToVoltage(c, 2, 0.0, low));
    QVERIFY(boundToVoltage(c, 2, 100.0, high));
    // The offset is added back on the way to a current: 0 x 2 + 3 = 3 nA, and 100 x 2 + 3 = 203
    // nA.
    COMPARE_NEAR(quantitiesFromVoltage(c, low).value(3), 3.0, 1e-9);
    COMPARE_NEAR(quantitiesFromVoltage(c, high).value(3), 203.0, 1e-9);
}

// The external settings' texts of a configuration file as the exports
// give them: plain numbers in base units, exact, the unit in the name.
void tst_ZR2200Calc::externalSettingNumbers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("number");
    QTest::newRow("R_EXT 1k") << "r_ext" << "1k" << "r_ext (ohm)" << "1000";
    QTest::newRow("R_EXT 4.7k, exact") << "r_ext" << "4.7k" << "r_ext (ohm)" << "4700";
    QTest::newRow("R_EXT 0.5k") << "r_ext" << "0.5k" << "r_ext (ohm)" << "500";
    QTest::newRow("C_EXT 0p") << "c_ext" << "0p" << "c_ext (F)" << "0";
    // The text is compared character by character, so a product carrying a rounding error in its
    // last digits would fail here.
    QTest::newRow("C_EXT 220p, exact") << "c_ext" << "220p" << "c_ext (F)" << "2.2e-10";
    QTest::newRow("C_EXT 1n") << "c_ext" << "1n" << "c_ext (F)" << "1e-09";
    // The e belongs to the number and only the closing p is the prefix: 1.5e-05 x 1e-12 = 1.5e-17.
    QTest::newRow("C_EXT in exponent form") << "c_ext" << "1.5e-05p" << "c_ext (F)" << "1.5e-17";
    QTest::newRow("VRef_EXT without a letter") << "vref_ext" << "4.1" << "vref_ext (V)" << "4.1";
    QTest::newRow("supply") << "supply" << "5.0" << "supply (V)" << "5";
    QTest::newRow("IC temperature below zero") << "ic_temp" << "-40" << "ic_temp (degC)" << "-40";
    // When the text is no number the name gets no unit either, so a unit in the key tells that the
    // value was converted.
    QTest::newRow("no number: kept as it is") << "r_ext" << "abc" << "r_ext" << "abc";
    QTest::newRow("empty: kept") << "supply" << "" << "supply" << "";
    // The name decides, not the text: 2k could be read as 2000, but this setting has no unit
    // assigned.
    QTest::newRow("another setting: kept") << "jumper" << "2k" << "jumper" << "2k";
}

void tst_ZR2200Calc::externalSettingNumbers()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, number);
    const QList<QPair<QString, QString>> numbers = ZR2200Calc::externalSettingNumbers({{name, text}});
    QCOMPARE(numbers, (QList<QPair<QString, QString>>{{key, number}}));
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it for the slots to be found and linked.
QTEST_MAIN(tst_ZR2200Calc)
#include "tst_zr2200calc.moc"
