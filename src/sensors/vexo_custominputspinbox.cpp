#include "sensors/vexo_custominputspinbox.h"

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

void Vexo_CustomInputSpinBox::setValueFromText(const QString &text)
{
    int lastDigit = -1;
    for (int i = text.size() - 1; i >= 0; --i) {
        if (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
            lastDigit = i;
            break;
        }
    }
    const double number = parsePlainNumber(text.left(lastDigit + 1));
    const QString unit = text.mid(lastDigit + 1);
    setValue(number * prefixMultiplier(unit) / prefixMultiplier(suffix()));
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
