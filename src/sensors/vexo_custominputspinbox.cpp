#include "sensors/vexo_custominputspinbox.h"

#include <cmath>

#include "sensors/sensorvalues.h"

namespace {

// Where the number of a text such as "2.5k" ends: the index of its last
// digit (-1 when it has none); the unit follows.
int lastDigitOf(const QString &text)
{
    for (int i = text.size() - 1; i >= 0; --i) {
        if (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
            return i;
    }
    return -1;
}

} // namespace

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

void Vexo_CustomInputSpinBox::setValueFromText(const QString &text)
{
    const int lastDigit = lastDigitOf(text);
    const double number = parsePlainNumber(text.left(lastDigit + 1));
    const QString unit = text.mid(lastDigit + 1);
    setValue(number * prefixMultiplier(unit) / prefixMultiplier(suffix()));
}

bool Vexo_CustomInputSpinBox::setValueFromTextWithinRange(const QString &text)
{
    const int lastDigit = lastDigitOf(text);
    bool ok = false;
    const double number = parsePlainNumber(text.left(lastDigit + 1), &ok);
    if (!ok)
        return false;
    const double shown = number * prefixMultiplier(text.mid(lastDigit + 1)) / prefixMultiplier(suffix());
    // The box rounds to its decimals before it limits to its range; a number
    // the limit would change is refused instead.
    const double scale = std::pow(10.0, decimals());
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
