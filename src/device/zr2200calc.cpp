/*
 * Converts raw 16-bit words to signed codes, codes to voltages, and voltages to currents,
 * concentrations or temperatures, and carries bounds back to voltages. It also picks gain and load
 * codes, estimates noise and turns setting texts into numbers. The functions keep no changeable
 * state between calls: the factors arrive in a Conversion or as plain arguments. displayValue
 * defines what each item number n means, and the lookup tables, boundToVoltage and
 * quantitiesFromVoltage follow the same numbering, so a change to one item has to be made in all
 * of them.
 */
#include "device/zr2200calc.h"

#include <QChar>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ZR2200Calc {

// Reads the low 16 bits as two's complement; higher bits are ignored. For example 0x7FFF gives
// 32767, 0xFFFF gives -(32768 - 32767) = -1 and 0x8000 gives -32768.
int rawToCode(int word)
{
    if (word & 0x8000)
        return -(0x8000 - (word & 0x7FFF));
    return word & 0x7FFF;
}

// Code 0 sits at va, so the scale is centred there: -CodeFullScale gives 0 V and +CodeFullScale
// would give 2 * va.
double codeToVoltage(double code, double va)
{
    return va + code * va / CodeFullScale;
}

// Exact inverse of codeToVoltage, left unrounded; va must not be zero.
double voltageToCode(double voltage, double va)
{
    return (voltage - va) * CodeFullScale / va;
}

// Codes 0 to 2 pick a fixed fraction of vs; every other value yields vs itself. With vs = 2.5,
// code 0 gives 0.5 V.
double zeroLevel(double vs, int intZ)
{
    switch (intZ) {
    case 0:
        return vs * 0.2;
    case 1:
        return vs * 0.5;
    case 2:
        return vs * 0.6666666666666666;
    default:
        return vs;
    }
}

double temperatureFromVoltage(double voltage)
{
    return TempIntercept - TempSlope * voltage;
}

// Solves temperatureFromVoltage for the voltage, so the two must be changed together.
double voltageFromTemperature(double temperature)
{
    return (temperature - TempIntercept) / (-TempSlope);
}

// Averages the FilterLength words that end at index. The caller must pass an index of at least
// FilterLength - 1 that lies inside the vector, since at() does not accept positions outside it.
int filteredCode(const QVector<int> &rawWords, int index)
{
    int sum = 0;
    for (int j = index; j > index - FilterLength; --j)
        sum += rawToCode(rawWords.at(j));
    // Integer division drops the fraction towards zero, for negative sums too.
    return sum / FilterLength;
}

double currentFromVoltage(const Conversion &c, double voltage)
{
    // The oxygen case has the opposite sign: the voltage falls below vz as the current grows.
    // outputVoltage and boundToVoltage use the same convention.
    if (c.oxygen)
        return (c.vz - voltage) / c.g * c.k;
    return (voltage - c.vz) / c.g * c.k;
}

double concentrationFromCurrent(const Conversion &c, double current)
{
    return (current - c.o) / c.s;
}

// Returns false when the mode has no quantity for item n, and then leaves value untouched. Success
// depends on n and the mode alone, never on the code.
bool displayValue(const Conversion &c, int n, double code, double &value)
{
    const double v = codeToVoltage(code, c.va);
    switch (n) {
    case 0:
        value = v * 1000.0;
        return true;
    case 1:
        value = code;
        return true;
    case 2:
        // Mode 3 chains voltage to current to concentration, which divides by both c.g and c.s;
        // convertible tells beforehand whether those are non-zero.
        if (c.mode == 3) {
            value = concentrationFromCurrent(c, currentFromVoltage(c, v));
            return true;
        }
        if (c.mode == 6 || c.mode == 7) {
            value = temperatureFromVoltage(v);
            return true;
        }
        return false;
    case 3:
        if (c.mode == 3) {
            value = currentFromVoltage(c, v);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool convertible(const Conversion &c)
{
    return !(c.mode == 3 && (c.s == 0.0 || c.g == 0.0));
}

// Precomputes item n for every code, so that a sample can be converted by lookup. An empty vector
// means the mode has no such item.
QVector<double> displayTable(const Conversion &c, int n)
{
    double value = 0.0;
    // One probe with code 0 settles the whole table, because availability does not vary with the
    // code.
    if (!displayValue(c, n, 0, value))
        return QVector<double>();
    QVector<double> table(Vexo_RunSamples::CodeCount);
    for (int code = -Vexo_RunSamples::CodeOffset; code < Vexo_RunSamples::CodeCount - Vexo_RunSamples::CodeOffset; ++code) {
        displayValue(c, n, code, value);
        // The offset moves the lowest code, -CodeOffset, to index 0; a reader of the table must
        // add the same offset.
        table[code + Vexo_RunSamples::CodeOffset] = value;
    }
    return table;
}

Vexo_RunSamples::Conversion runSamplesConversion(const Conversion &c, int items)
{
    Vexo_RunSamples::Conversion conversion;
    conversion.samplesPerSecond = c.fs;
    conversion.averageLength = c.filter ? FilterLength : 1;
    // An item without a quantity still appends its empty table, so position n in the list stays
    // item n.
    for (int n = 0; n < items; ++n)
        conversion.tables.append(displayTable(c, n));
    return conversion;
}

// Runs displayValue backwards: a bound b, given in the unit of item d, becomes a voltage. A bound
// of 500 on item 0 gives 0.5 V. For items 2 and 3, modes that lack the quantity get 0 V and still
// return true.
bool boundToVoltage(const Conversion &c, int d, double b, double &voltage)
{
    switch (d) {
    case 0:
        voltage = b / 1000.0;
        return true;
    case 1:
        voltage = c.va + b * c.va / CodeFullScale;
        return true;
    case 2:
        if (c.mode == 3) {
            // Undoes concentrationFromCurrent first; the next step then undoes currentFromVoltage
            // with the sign that the oxygen flag calls for.
            const double i = b * c.s + c.o;
            voltage = c.oxygen ? c.vz - i * c.g / c.k : i * c.g / c.k + c.vz;
        } else if (c.mode == 6 || c.mode == 7) {
            voltage = voltageFromTemperature(b);
        } else {
            voltage = 0.0;
        }
        return true;
    case 3:
        if (c.mode == 3) {
            // A current cannot be carried back through a zero feedback
            // resistance: every current would be the zero level.
            if (c.g == 0.0)
                return false;
            voltage = c.oxygen ? c.vz - c.g * b / c.k : c.g * b / c.k + c.vz;
        } else {
            voltage = 0.0;
        }
        return true;
    default:
        return false;
    }
}

// Gathers the items that can be computed for one voltage, keyed by item number. A missing key
// means that the mode lacks the item or that a divisor is zero.
QMap<int, double> quantitiesFromVoltage(const Conversion &c, double voltage)
{
    QMap<int, double> result;
    result.insert(0, voltage * 1000.0);
    result.insert(1, voltageToCode(voltage, c.va));
    if (c.mode == 3 && c.g != 0.0) {
        const double i = currentFromVoltage(c, voltage);
        // Only the concentration needs c.s, so with a zero c.s the current is still reported.
        if (c.s != 0.0)
            result.insert(2, concentrationFromCurrent(c, i));
        result.insert(3, i);
    }
    if (c.mode == 6 || c.mode == 7)
        result.insert(2, temperatureFromVoltage(voltage));
    return result;
}

QString firstWord(const QString &text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first();
}

// Uses the first word only: "2.75K x" gives 2750 and "50 x" gives 50. Text that is not a number
// gives 0, which chooseGasGainCode passes over in its search.
double gainLabelResistance(const QString &label)
{
    const QString word = firstWord(label);
    if (word.endsWith(QLatin1Char('K'), Qt::CaseInsensitive))
        return word.left(word.size() - 1).toDouble() * 1000.0;
    return word.toDouble();
}

// Unlike gainLabelResistance, the number always counts as thousands, with or without a K: both
// "350K" and "350" give 350000.
double feedbackLabelResistance(const QString &label)
{
    const int k = label.indexOf(QLatin1Char('K'));
    const QString number = k < 0 ? label : label.left(k);
    return number.toDouble() * 1000.0;
}

double biasLabelPercent(const QString &label)
{
    const QString word = firstWord(label);
    const int percent = word.indexOf(QLatin1Char('%'));
    return (percent < 0 ? word : word.left(percent)).toDouble();
}

// Picks the last code before the first resistance above r, which presumes an ascending list. With
// 1000, 10000, 100000 and r = 20000, index 2 is the first above r, so code 2 (10000) is returned.
// Codes count from 1, and code 1 is the floor.
int chooseGainCode(const QList<double> &resistances, double r)
{
    for (int i = 0; i < resistances.size(); ++i) {
        if (resistances.at(i) > r)
            return i == 0 ? 1 : i; // code i + 1 exceeds r: take code i
    }
    // Reached when no resistance exceeds r, also for an empty list, so the result can be larger
    // than the list.
    return 7;
}

double spanLow(double va)
{
    return codeToVoltage(-CodeFullScale, va);
}

// The highest code is one below CodeFullScale, so the span ends one step short of 2 * va.
double spanHigh(double va)
{
    return codeToVoltage(CodeFullScale - 1.0, va);
}

bool insideSpan(double voltage, double va)
{
    return voltage >= spanLow(va) && voltage <= spanHigh(va);
}

double outputVoltage(double vz, double i, double r, bool oxygen)
{
    return oxygen ? vz - i * r : vz + i * r;
}

// Starts from chooseGainCode and departs from it only if the full-scale output would leave the
// span. Take resistances 1000, 10000, 100000, 1000000, r = 200000, vz = 0.5, fullScale = 1e-4 and
// va = 1. Code 3 would give 10.5 V, beyond the span of nearly 2 V; code 1 gives 0.6 V and code 2
// gives 1.5 V, so code 2 wins as the largest that fits.
int chooseGasGainCode(const QList<double> &resistances, double r, double vz, double fullScale, double va)
{
    const int chosen = chooseGainCode(resistances, r);
    const auto fits = [&](int code) {
        return insideSpan(outputVoltage(vz, fullScale, resistances.at(code - 1), false), va);
    };
    // The range tests must come before fits, which indexes the list with code - 1; chooseGainCode
    // can return 7 for a shorter list.
    if (chosen < 1 || chosen > resistances.size() || fits(chosen))
        return chosen;
    // Codes without a resistance of their own (no such item) are passed over.
    int best = 0;
    int smallest = 0;
    for (int code = 1; code <= resistances.size(); ++code) {
        const double resistance = resistances.at(code - 1);
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // values.
        if (!(resistance > 0.0))
            continue;
        if (fits(code) && (best == 0 || resistance > resistances.at(best - 1)))
            best = code;
        if (smallest == 0 || resistance < resistances.at(smallest - 1))
            smallest = code;
    }
    if (best > 0)
        return best;
    // If nothing fits, the smallest positive resistance drives the output least far from vz;
    // without one, the first choice stands.
    return smallest > 0 ? smallest : chosen;
}

// The list is taken by value, so sorting it leaves the caller's order alone. An empty list gives
// -1.
double nearestValue(QList<double> list, double x)
{
    if (list.contains(x))
        return x;
    if (list.isEmpty())
        return -1.0;
    std::sort(list.begin(), list.end());
    if (x <= list.first())
        return list.first();
    if (x >= list.last())
        return list.last();
    for (int i = 1; i < list.size(); ++i) {
        const double lo = list.at(i - 1);
        const double hi = list.at(i);
        // A tie goes to the higher value: x = 2 between 1 and 3 returns 3.
        if (lo < x && x < hi)
            return (x - lo < hi - x) ? lo : hi;
    }
    return list.last();
}

// Returns the first position whose load is at least n, or 3 if none is. Loads 10, 33, 50 with n =
// 40 give code 2.
int chooseLoadCode(const QList<int> &loads, int n)
{
    for (int code = 0; code < loads.size(); ++code) {
        if (loads.at(code) >= n)
            return code;
    }
    return 3;
}

double oxygenTargetResistance(double sensitivity, double fullScalePercent, double tolerance,
                              double outputInAir, double vref)
{
    const double factor = tolerance / outputInAir + 1.0;
    const double imax = sensitivity * fullScalePercent * factor;
    // A current this close to zero would make the quotient explode, so a fixed resistance is
    // returned instead.
    if (std::fabs(imax) > 1e-15)
        return std::fabs(0.67 * vref) / imax;
    return 350000.0;
}

// The absolute value makes the sign of imax irrelevant. With supply 3, vref 0.5, a 2 and imax 1e-5
// the result is 1 / 0.5 / 2 / 1e-5 = 100000.
double gasTargetResistance(double supply, double vref, double a, double imax)
{
    return std::fabs((supply - 2.0) / vref / a / imax);
}

// The six figures line up by position with noiseUnits, so both must keep the same order. c and rs
// must be positive, as they stand in divisors and under a root.
QVector<double> noiseFigures(double c, double rs, double rf)
{
    const double e = 5.151515151515151e-07 * std::sqrt(0.1);
    const double a = 0.21499999999999997;
    const double vpp = 3.3999999999999996e-06;
    const double ratio = 6.6;
    const double bandwidth = 10.0;
    const double twoPi = 6.28;
    const double k = 20000.0;

    QVector<double> figures(6);
    // Depends on constants alone, about 163 for every input. Figures 2 and 5 are the figures
    // before them times ratio, turning rms into peak-to-peak.
    figures[0] = std::sqrt(vpp * vpp / (ratio * ratio * bandwidth)) * 1e9;
    figures[1] = 1000.0 * std::sqrt(a) * e * rf / std::sqrt(c * rs * rs * rs);
    figures[2] = ratio * figures[1];
    figures[3] = 1.0 / (twoPi * c * rs);
    figures[4] = 1000.0 * e * std::sqrt(k * rf / rs);
    figures[5] = ratio * figures[4];
    return figures;
}

QStringList noiseUnits()
{
    return {QStringLiteral("nV/%1Hz").arg(QChar(0x221A)), QStringLiteral("mVrms"), QStringLiteral("mVpp"),
            QStringLiteral("Hz"), QStringLiteral("mVrms"), QStringLiteral("mVpp")};
}

// Turns texts such as "10n" into plain numbers and adds the unit to the name. Entries come out in
// key order, one for each setting, and those that cannot be converted are passed on unchanged.
QList<QPair<QString, QString>> externalSettingNumbers(const QMap<QString, QString> &settings)
{
    // The panel's inputs and the unit of their numbers once scaled.
    static const QMap<QString, QString> units = {{QStringLiteral("vref_ext"), QStringLiteral("V")},
                                                 {QStringLiteral("c_ext"), QStringLiteral("F")},
                                                 {QStringLiteral("r_ext"), QStringLiteral("ohm")},
                                                 {QStringLiteral("supply"), QStringLiteral("V")},
                                                 {QStringLiteral("ic_temp"), QStringLiteral("degC")}};
    // The prefix letters of the inputs' texts, as powers of ten.
    static const QMap<QChar, int> exponents = {{QLatin1Char('p'), -12}, {QLatin1Char('n'), -9},
                                               {QLatin1Char('u'), -6},  {QChar(0x00B5), -6},
                                               {QLatin1Char('m'), -3},  {QLatin1Char('k'), 3},
                                               {QLatin1Char('K'), 3},   {QLatin1Char('M'), 6},
                                               {QLatin1Char('G'), 9}};
    const QLocale c = QLocale::c();
    QList<QPair<QString, QString>> numbers;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        const auto unit = units.constFind(it.key());
        QString text = it.value().trimmed();
        int exponent = 0;
        if (!text.isEmpty() && exponents.contains(text.back())) {
            exponent = exponents.value(text.back());
            text.chop(1);
        }
        // The power of ten goes into the number's own exponent, so that the
        // text is read as one decimal number.
        const int e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
        bool ok = unit != units.constEnd() && !text.isEmpty();
        double value = 0.0;
        if (ok && e >= 0) {
            // A text with its own exponent has the prefix added to it: "1.5e3k" becomes "1.5e6". A
            // malformed exponent clears ok.
            const int own = c.toInt(text.mid(e + 1), &ok);
            if (ok)
                value = c.toDouble(text.left(e) + QStringLiteral("e%1").arg(own + exponent), &ok);
        } else if (ok) {
            value = c.toDouble(text + QStringLiteral("e%1").arg(exponent), &ok);
        }
        // An unknown key has already cleared ok, so unit.value() below is only read through a
        // valid iterator.
        if (!ok || !std::isfinite(value)) {
            numbers.append(qMakePair(it.key(), it.value()));
            continue;
        }
        // The comparison with 0.0 turns a negative zero into a plain zero, so "-0" is not printed.
        // The shortest form still reads back as the same double.
        numbers.append(qMakePair(QStringLiteral("%1 (%2)").arg(it.key(), unit.value()),
                                 QString::number(value == 0.0 ? 0.0 : value, 'g', QLocale::FloatingPointShortest)));
    }
    return numbers;
}

} // namespace ZR2200Calc
