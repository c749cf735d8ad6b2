#include "registers/vexo_registerspinbox.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

Vexo_RegisterSpinBox::Vexo_RegisterSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

void Vexo_RegisterSpinBox::setDisplayFormat(int displayFormat)
{
    if (format == displayFormat)
        return;
    format = displayFormat;
    lineEdit()->setText(textFromValue(value()));
}

int Vexo_RegisterSpinBox::digitsOfMaximum(int base) const
{
    const int top = qMax(0, maximum());
    return qMax(1, QString::number(top, base).length());
}

QString Vexo_RegisterSpinBox::textFromValue(int value) const
{
    const int v = qMin(value, maximum());
    switch (format) {
    case Hexadecimal:
        return QStringLiteral("0x%1").arg(v, 0, 16);
    case Decimal:
        return QString::number(v);
    default:
        return QStringLiteral("%1").arg(v, digitsOfMaximum(2), 2, QLatin1Char('0'));
    }
}

int Vexo_RegisterSpinBox::valueFromText(const QString &text) const
{
    bool ok = false;
    int v = 0;
    switch (format) {
    case Hexadecimal: {
        QString digits = text.trimmed();
        if (digits.startsWith(QLatin1String("0x")))
            digits = digits.mid(2);
        v = digits.toInt(&ok, 16);
        break;
    }
    case Decimal:
        v = text.trimmed().toInt(&ok, 10);
        break;
    default:
        v = text.trimmed().toInt(&ok, 2);
        break;
    }
    return ok ? v : 0;
}

QValidator::State Vexo_RegisterSpinBox::validate(QString &input, int &pos) const
{
    switch (format) {
    case Hexadecimal: {
        QRegularExpressionValidator validator(
            QRegularExpression(QStringLiteral("0x[0-9a-f]{0,%1}").arg(digitsOfMaximum(16))));
        return validator.validate(input, pos);
    }
    case Decimal: {
        QIntValidator validator(minimum(), maximum());
        return validator.validate(input, pos);
    }
    default: {
        QRegularExpressionValidator validator(
            QRegularExpression(QStringLiteral("[01]{0,%1}").arg(digitsOfMaximum(2))));
        return validator.validate(input, pos);
    }
    }
}
