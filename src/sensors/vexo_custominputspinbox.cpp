/*
 * Converts between the number shown in a spin box, the base-unit quantity it stands for and texts
 * such as "10m". Text comes in through valueOfText(), which splits off the unit, and goes out
 * through valueText(). The scale is taken from the suffix at each call, so the suffix has to be
 * set before a text is read.
 */
#include "sensors/vexo_custominputspinbox.h"

#include <cmath>

#include "sensors/sensorvalues.h"

Vexo_CustomInputSpinBox::Vexo_CustomInputSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

double Vexo_CustomInputSpinBox::prefixMultiplier(const QString &unit)
{
    return siPrefixMultiplier(unit);
}

double Vexo_CustomInputSpinBox::scaledValue() const
{
    return value() * prefixMultiplier(suffix());
}

double Vexo_CustomInputSpinBox::valueOfText(const QString &text, bool *ok) const
{
    // The number ends at the last digit; the unit follows.
    int lastDigit = text.size() - 1;
    while (lastDigit >= 0 && (text.at(lastDigit) < QLatin1Char('0') || text.at(lastDigit) > QLatin1Char('9')))
        --lastDigit;
    const double number = parsePlainNumber(text.left(lastDigit + 1), ok);
    // Dividing by the box's own multiplier, which is never 0, converts the unit: "2.5V" in an "mV"
    // box is 2.5 * 1 / 1e-3 = 2500.
    return number * prefixMultiplier(text.mid(lastDigit + 1)) / prefixMultiplier(suffix());
}

void Vexo_CustomInputSpinBox::setValueFromText(const QString &text)
{
    setValue(valueOfText(text));
}

bool Vexo_CustomInputSpinBox::setValueFromTextWithinRange(const QString &text)
{
    bool ok = false;
    const double shown = valueOfText(text, &ok);
    if (!ok)
        return false;
    // The box rounds to its decimals before it limits to its range; a number
    // the limit would change is refused instead.
    const double scale = std::pow(10.0, decimals());
    // With 2 decimals and a maximum of 10, 10.004 rounds to 10 and passes, while 10.006 becomes
    // 10.01 and is refused.
    const double rounded = std::round(shown * scale) / scale;
    if (!std::isfinite(rounded) || rounded < minimum() || rounded > maximum())
        return false;
    setValue(shown);
    return true;
}

QString Vexo_CustomInputSpinBox::valueText() const
{
    QString text = QString::number(value(), 'g', 6);
    const QString unit = suffix().simplified();
    if (!unit.isEmpty() && prefixMultiplier(unit) != 1.0)
        text.append(unit.at(0));
    return text;
}

void Vexo_CustomInputSpinBox::emitEditSignal(const QString &)
{
    emit valueEdited(scaledValue());
}
