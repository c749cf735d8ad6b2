/*
 * Converts text with a unit into a number in the input's own unit and back. valueOfText() does the
 * conversion and the two setters differ in how strictly they take its result. Vexo_NumberValue
 * sends each change of its limits through setRange() and setValue(), so the held value stays
 * rounded and within them.
 */
#include "sensors/vexo_numberinput.h"

#include <cmath>

#include "sensors/sensorvalues.h"

double Vexo_NumberInput::prefixMultiplier(const QString &unit)
{
    return siPrefixMultiplier(unit);
}

double Vexo_NumberInput::rounded(double value, int decimals)
{
    // As a spin box rounds: through the text of the number at its decimals.
    return QString::number(value, 'f', decimals).toDouble();
}

double Vexo_NumberInput::scaledValue() const
{
    return value() * prefixMultiplier(suffix());
}

double Vexo_NumberInput::valueOfText(const QString &text, bool *ok) const
{
    // The number ends at the last digit; the unit follows.
    int lastDigit = text.size() - 1;
    while (lastDigit >= 0 && (text.at(lastDigit) < QLatin1Char('0') || text.at(lastDigit) > QLatin1Char('9')))
        --lastDigit;
    const double number = parsePlainNumber(text.left(lastDigit + 1), ok);
    // Goes through base units: "2.5V" for an input in "mV" gives 2.5 * 1 / 0.001 = 2500.
    return number * prefixMultiplier(text.mid(lastDigit + 1)) / prefixMultiplier(suffix());
}

void Vexo_NumberInput::setValueFromText(const QString &text)
{
    setValue(valueOfText(text));
}

bool Vexo_NumberInput::setValueFromTextWithinRange(const QString &text)
{
    bool ok = false;
    const double shown = valueOfText(text, &ok);
    if (!ok)
        return false;
    // The input rounds to its decimals before it limits to its range; a
    // number the limit would change is refused instead.
    const double scale = std::pow(10.0, decimals());
    const double roundedValue = std::round(shown * scale) / scale;
    // With 2 decimals and a maximum of 5, 5.004 rounds to 5 and is taken, while 5.006 rounds to
    // 5.01 and is refused.
    if (!std::isfinite(roundedValue) || roundedValue < minimum() || roundedValue > maximum())
        return false;
    setValue(shown);
    return true;
}

QString Vexo_NumberInput::valueText() const
{
    QString text = QString::number(value(), 'g', 6);
    const QString unit = suffix().simplified();
    if (!unit.isEmpty() && prefixMultiplier(unit) != 1.0)
        text.append(unit.at(0));
    return text;
}

Vexo_NumberValue::Vexo_NumberValue(int decimals, double minimum, double maximum, double value, const QString &suffix)
    : places(decimals), unit(suffix)
{
    // The range must stand before the value, which is limited to it.
    setRange(minimum, maximum);
    setValue(value);
}

void Vexo_NumberValue::setValue(double value)
{
    const double v = rounded(value, places);
    current = v < low ? low : (v > high ? high : v);
}

void Vexo_NumberValue::setRange(double minimum, double maximum)
{
    low = rounded(minimum, places);
    high = rounded(maximum, places);
    if (high < low)
        high = low;
    // The held value may lie outside the new limits, so it is limited again.
    setValue(current);
}

void Vexo_NumberValue::setMinimum(double minimum)
{
    const double m = rounded(minimum, places);
    // A minimum above the maximum pulls the maximum along: 0 to 5 with a new minimum of 8 becomes
    // 8 to 8.
    setRange(m, high > m ? high : m);
}

void Vexo_NumberValue::setMaximum(double maximum)
{
    const double m = rounded(maximum, places);
    setRange(low < m ? low : m, m);
}
