/*
 * Checks how text becomes a number, with a prefix, without one or as a range, and how the spin box
 * and its windowless counterpart apply the prefix of their unit. The first four tests are
 * table-driven: Qt runs the method ending in _data, then the test of the same name once per row,
 * which fetches the columns by name. The later tests set up a box, feed it text or numbers and
 * read it back. The last one drives a box and a plain value through their shared interface and
 * compares them after each step.
 */
#include <QtTest>
#include <cmath>

#include "sensors/sensorvalues.h"
#include "sensors/vexo_custominputspinbox.h"
#include "testsupport.h"

// Values with SI-prefix suffixes, ranges, and the unit-aware number input.
class TestSensorValues : public QObject
{
    Q_OBJECT

private slots:
    // Failing rows have an expected value too, since callers that pass no flag see nothing but the
    // returned number.
    void scaledNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "2.5" << 2.5 << true;
        QTest::newRow("exponent") << "1e3" << 1000.0 << true;
        // Blanks go from inside the text as well as from its ends, so the two digits join to 12.
        QTest::newRow("blanks removed") << " 1 2 " << 12.0 << true;
        QTest::newRow("milli") << "10m" << 0.01 << true;
        QTest::newRow("micro with unit and blank") << "5 uA" << 5e-6 << true;
        QTest::newRow("percent") << "25%" << 0.25 << true;
        // The first letter after the number decides, whatever unit it belongs to: the p of ppm
        // scales by 1e-12, not by a millionth.
        QTest::newRow("pico first letter of ppm") << "3ppm" << 3e-12 << true;
        QTest::newRow("nano") << "4nA" << 4e-9 << true;
        QTest::newRow("kilo lower") << "2k" << 2000.0 << true;
        QTest::newRow("kilo upper") << "2K" << 2000.0 << true;
        QTest::newRow("mega is case-sensitive") << "2M" << 2e6 << true;
        QTest::newRow("giga lower") << "1g" << 1e9 << true;
        QTest::newRow("giga upper") << "1G" << 1e9 << true;
        QTest::newRow("P is no prefix") << "7P" << 7.0 << true;
        QTest::newRow("U is no prefix") << "7U" << 7.0 << true;
        QTest::newRow("unknown suffix") << "3V" << 3.0 << true;
        // The e belongs to the number, as a digit follows it: 1.5e-3 is read first, then m scales
        // it by 1e-3 to 1.5e-6.
        QTest::newRow("number before suffix ends at last digit") << "1.5e-3m" << 1.5e-6 << true;
        // The front part runs up to the last digit, here "1x2"; it can't be read as a number, so
        // the result is 0 and the prefix no longer matters.
        QTest::newRow("bad front") << "1x2m" << 0.0 << false;
        // Without any digit the number counts as 1 and is still scaled, so "k" returns 1000
        // although the flag says it failed.
        QTest::newRow("lone k") << "k" << 1000.0 << false;
        QTest::newRow("lone m") << "m" << 1e-3 << false;
        QTest::newRow("word without prefix") << "abc" << 1.0 << false;
        QTest::newRow("empty") << "" << 1.0 << false;
        QTest::newRow("range text is no number") << "1 to 2" << 0.0 << false;
        // The toolkit reads these as numbers; they are words here, scaled by
        // their first letter like any other word.
        QTest::newRow("nan") << "nan" << 1e-9 << false;
        QTest::newRow("inf") << "inf" << 1.0 << false;
        QTest::newRow("minus inf") << "-inf" << 1.0 << false;
        QTest::newRow("beyond a double") << "1e999" << 0.0 << false;
        QTest::newRow("beyond a double with prefix") << "1e999m" << 0.0 << false;
        // 1e300 alone fits a double, but times 1e9 it passes the limit of about 1.8e308, so the
        // check has to come after the scaling.
        QTest::newRow("beyond a double by its prefix") << "1e300G" << 0.0 << false;
    }

    void scaledNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so a parser that forgets to write it fails
        // the row.
        bool parsed = !ok;
        const double result = parseScaledNumber(text, &parsed);
        COMPARE_RELATIVE(result, value, 1e-12);
        QCOMPARE(parsed, ok);
        // The flag is optional, and leaving it out must not change the number.
        COMPARE_RELATIVE(parseScaledNumber(text), value, 1e-12);
    }

    void plainNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("decimal") << " -2.5 " << -2.5 << true;
        QTest::newRow("exponent") << "1e-3" << 1e-3 << true;
        // No prefix is understood here: "5m" fails with 0, where parseScaledNumber would give
        // 0.005.
        QTest::newRow("suffix") << "5m" << 0.0 << false;
        QTest::newRow("nan") << "nan" << 0.0 << false;
        QTest::newRow("inf") << "inf" << 0.0 << false;
        QTest::newRow("minus inf") << "-inf" << 0.0 << false;
        QTest::newRow("beyond a double") << "-1e999" << 0.0 << false;
    }

    void plainNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, ok);
        bool parsed = !ok;
        QCOMPARE(parsePlainNumber(text, &parsed), value);
        QCOMPARE(parsed, ok);
    }

    void range_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("result");
        QTest::addColumn<double>("middle");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // -7 marks "left as it was".
        QTest::newRow("ordered") << "1 to 3" << true << 2.0 << 1.0 << 3.0;
        // The ends are put in order, so low is 1 and high is 2 whichever was written first; the
        // middle is their mean, 1.5.
        QTest::newRow("swapped") << "2 to 1" << true << 1.5 << 1.0 << 2.0;
        QTest::newRow("TO in capitals, extra blanks") << "  10m   TO 30m " << true << 0.02 << 0.01 << 0.03;
        QTest::newRow("single scaled") << "5m" << true << 5e-3 << 5e-3 << 5e-3;
        QTest::newRow("single word") << "k" << false << 1000.0 << 1000.0 << 1000.0;
        // A bad end makes the result false, but the three outputs are still written from what
        // parseScaledNumber returns: x counts as 1, giving 1 to 4 with middle 2.5.
        QTest::newRow("one end without digits") << "x to 4" << false << 2.5 << 1.0 << 4.0;
        QTest::newRow("one end not a number") << "1x2 to 4" << false << 2.0 << 0.0 << 4.0;
        QTest::newRow("one end infinite") << "inf to 5" << false << 3.0 << 1.0 << 5.0;
        // The distance between these ends, 3.4e308, is more than a double holds, so a middle
        // worked out as low plus half the distance would come out infinite.
        QTest::newRow("largest ends") << "-1.7e308 to 1.7e308" << true << 0.0 << -1.7e308 << 1.7e308;
        QTest::newRow("dash is no range") << "1 - 2" << false << -7.0 << -7.0 << -7.0;
        // A single value must be one word here, although parseScaledNumber accepts the same text
        // with its blank.
        QTest::newRow("two parts") << "5 uA" << false << -7.0 << -7.0 << -7.0;
        QTest::newRow("empty") << "" << false << -7.0 << -7.0 << -7.0;
    }

    void range()
    {
        QFETCH(QString, text);
        QFETCH(bool, result);
        QFETCH(double, middle);
        QFETCH(double, low);
        QFETCH(double, high);
        double m = -7.0, l = -7.0, h = -7.0;
        QCOMPARE(parseRange(text, m, l, h), result);
        COMPARE_RELATIVE(m, middle, 1e-12);
        COMPARE_RELATIVE(l, low, 1e-12);
        COMPARE_RELATIVE(h, high, 1e-12);
    }

    void prefixMultiplier_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("multiplier");
        // Just the first letter counts: n gives 1e-9, and the ppm after the slash has no effect.
        QTest::newRow("nA/ppm") << "nA/ppm" << 1e-9;
        QTest::newRow("leading blanks") << "  uA" << 1e-6;
        QTest::newRow("kOhm") << "kOhm" << 1e3;
        QTest::newRow("KOhm") << "KOhm" << 1e3;
        QTest::newRow("MOhm") << "MOhm" << 1e6;
        QTest::newRow("mV") << "mV" << 1e-3;
        QTest::newRow("%") << "%O2" << 1e-2;
        QTest::newRow("pF") << "pF" << 1e-12;
        QTest::newRow("GHz") << "GHz" << 1e9;
        QTest::newRow("V") << "V" << 1.0;
        QTest::newRow("empty") << "" << 1.0;
    }

    void prefixMultiplier()
    {
        QFETCH(QString, unit);
        QFETCH(double, multiplier);
        COMPARE_RELATIVE(Vexo_CustomInputSpinBox::prefixMultiplier(unit), multiplier, 1e-12);
    }

    void spinBoxScalesByItsSuffix()
    {
        Vexo_CustomInputSpinBox box;
        box.setDecimals(6);
        // Decimals and range come before the values, because a value is rounded and limited when
        // it is set: 0.0025 needs four decimals and 7e6 a wide range.
        box.setRange(-1e9, 1e9);
        box.setSuffix(QStringLiteral("nA/ppm"));
        box.setValue(2.5);
        COMPARE_RELATIVE(box.scaledValue(), 2.5e-9, 1e-12);

        box.setSuffix(QStringLiteral("uA"));
        // Text is read in the base unit and then converted to the suffix: 10m is 0.01 A, and 0.01
        // / 1e-6 gives 10000 uA.
        box.setValueFromText(QStringLiteral("10m"));
        QCOMPARE(box.value(), 10000.0);
        box.setValueFromText(QStringLiteral("2.5 nA"));
        QCOMPARE(box.value(), 0.0025);
        // A unit without a number sets 0; it neither keeps the earlier 0.0025 nor counts as 1.
        box.setValueFromText(QStringLiteral("uA"));
        QCOMPARE(box.value(), 0.0);
        // A bare number is in the base unit too, so 7 means 7 A, which is 7e6 uA, not 7 uA.
        box.setValueFromText(QStringLiteral("7"));
        QCOMPARE(box.value(), 7e6);

        box.setSuffix(QStringLiteral("kOhm"));
        box.setValue(10);
        QCOMPARE(box.valueText(), QStringLiteral("10k"));
        // The text carries the prefix letter without the unit and is shortened to six significant
        // digits, even though the box holds six decimals.
        box.setValue(1234.5678);
        QCOMPARE(box.valueText(), QStringLiteral("1234.57k"));
        box.setSuffix(QStringLiteral("V"));
        box.setValue(3.3);
        QCOMPARE(box.valueText(), QStringLiteral("3.3"));
        box.setSuffix(QString());
        QCOMPARE(box.valueText(), QStringLiteral("3.3"));
    }

    void editSignalCarriesScaledValue()
    {
        Vexo_CustomInputSpinBox box;
        box.setDecimals(3);
        box.setRange(0, 1000);
        box.setSuffix(QStringLiteral("mV"));
        box.setValue(250);
        QSignalSpy spy(&box, &Vexo_CustomInputSpinBox::valueEdited);
        // The argument doesn't reach the signal, which carries the box's own value in the base
        // unit: 250 mV is 0.25.
        box.emitEditSignal(QStringLiteral("ignored"));
        QCOMPARE(spy.count(), 1);
        COMPARE_RELATIVE(spy.at(0).at(0).toDouble(), 0.25, 1e-12);
        // The box does not emit by itself when its value changes.
        box.setValue(300);
        QCOMPARE(spy.count(), 1);
    }

    // A quantity held without a window rounds and limits as the spin box
    // does, through every change the device's rules make.
    void plainValueActsAsTheSpinBox_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QStringList>("steps");
        // Value 4.4 comes after the maximum has dropped to 3.3, and 0.04 rounds to 0.0, below the
        // minimum, so the order of rounding and limiting shows.
        QTest::newRow("reference") << 1 << 0.1 << 5.0
                                   << QStringList{"value 4.1", "value 2.55", "max 3.3", "value 4.4", "value 0.04",
                                                  "text 2.5V", "text 1500mV", "within 7", "within 0.25"};
        QTest::newRow("resistance") << 2 << 0.5 << 500.0
                                    << QStringList{"value 1", "text 4.7k", "text 22", "within 0.001", "within 499.996",
                                                   "within 1e9k", "value -3"};
        // The last two steps push a limit past the opposite one: minimum 2000 over maximum 1000,
        // then maximum -5 under that minimum.
        QTest::newRow("sensitivity") << 6 << -1e9 << 1e9
                                     << QStringList{"value 71.5", "min 40", "max 90", "value 100", "range -1000 1000",
                                                    "value 0.0000004", "value 1234.5678912", "min 2000", "max -5"};
        // This row runs with the suffix pF, so 0.47n is 0.47e-9 / 1e-12 = 470.
        QTest::newRow("no decimals") << 0 << 0.0 << 100000.0
                                     << QStringList{"value 220.4", "value 220.5", "text 0.47n", "within 1e6",
                                                    "within 2.2e-10"};
    }

    void plainValueActsAsTheSpinBox()
    {
        QFETCH(int, decimals);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QStringList, steps);
        Vexo_CustomInputSpinBox box;
        box.setDecimals(decimals);
        box.setRange(minimum, maximum);
        box.setSuffix(QStringLiteral(" kOhm"));
        Vexo_NumberValue plain(decimals, minimum, maximum, 0.0, QStringLiteral(" kOhm"));
        QCOMPARE(plain.value(), box.value());
        for (Vexo_NumberInput *input : {static_cast<Vexo_NumberInput *>(&box), static_cast<Vexo_NumberInput *>(&plain)})
            input->setSuffix(decimals == 0 ? QStringLiteral(" pF") : QStringLiteral(" kOhm"));
        // Nothing is reset between steps; each acts on the value and limits the earlier ones left.
        for (const QString &step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            // Both start as true, so steps that report no acceptance compare as equal.
            bool accepted[2] = {true, true};
            int i = 0;
            for (Vexo_NumberInput *input : {static_cast<Vexo_NumberInput *>(&box), static_cast<Vexo_NumberInput *>(&plain)}) {
                const QString &what = words.at(0);
                if (what == QLatin1String("value"))
                    input->setValue(words.at(1).toDouble());
                else if (what == QLatin1String("min"))
                    input->setMinimum(words.at(1).toDouble());
                else if (what == QLatin1String("max"))
                    input->setMaximum(words.at(1).toDouble());
                else if (what == QLatin1String("range"))
                    input->setRange(words.at(1).toDouble(), words.at(2).toDouble());
                else if (what == QLatin1String("text"))
                    input->setValueFromText(words.at(1));
                else if (what == QLatin1String("within"))
                    accepted[i] = input->setValueFromTextWithinRange(words.at(1));
                ++i;
            }
            // Compared with ==, since QCOMPARE lets doubles differ slightly and would hide a
            // rounding difference. The 17 digits in the message are enough to tell any two doubles
            // apart.
            QVERIFY2(plain.value() == box.value() && plain.minimum() == box.minimum() && plain.maximum() == box.maximum()
                         && accepted[0] == accepted[1],
                     qPrintable(QStringLiteral("after %1: plain %2 in [%3, %4], spin box %5 in [%6, %7]")
                                    .arg(step)
                                    .arg(plain.value(), 0, 'g', 17)
                                    .arg(plain.minimum())
                                    .arg(plain.maximum())
                                    .arg(box.value(), 0, 'g', 17)
                                    .arg(box.minimum())
                                    .arg(box.maximum())));
            QCOMPARE(plain.valueText(), box.valueText());
            QCOMPARE(plain.scaledValue(), box.scaledValue());
        }
    }
};

// The spin box is a widget and needs the application object this macro creates.
QTEST_MAIN(TestSensorValues)
#include "tst_sensorvalues.moc"
