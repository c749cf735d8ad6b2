#ifndef VEXO_CUSTOMINPUTSPINBOX_H
#define VEXO_CUSTOMINPUTSPINBOX_H

// A number input whose suffix is a unit with an SI prefix letter, such as
// "nA/ppm", "mV" or "kOhm". The shown number times the prefix's multiplier is
// the quantity in base units (Vexo_NumberInput).

#include <QDoubleSpinBox>
#include <QString>

#include "sensors/vexo_numberinput.h"

class Vexo_CustomInputSpinBox : public QDoubleSpinBox, public Vexo_NumberInput
{
    Q_OBJECT

public:
    explicit Vexo_CustomInputSpinBox(QWidget *parent = nullptr);

    using Vexo_NumberInput::prefixMultiplier;

    // The spin box's own, as the number input.
    double value() const override { return QDoubleSpinBox::value(); }
    void setValue(double value) override { QDoubleSpinBox::setValue(value); }
    double minimum() const override { return QDoubleSpinBox::minimum(); }
    double maximum() const override { return QDoubleSpinBox::maximum(); }
    void setMinimum(double minimum) override { QDoubleSpinBox::setMinimum(minimum); }
    void setMaximum(double maximum) override { QDoubleSpinBox::setMaximum(maximum); }
    void setRange(double minimum, double maximum) override { QDoubleSpinBox::setRange(minimum, maximum); }
    int decimals() const override { return QDoubleSpinBox::decimals(); }
    QString suffix() const override { return QDoubleSpinBox::suffix(); }
    void setSuffix(const QString &suffix) override { QDoubleSpinBox::setSuffix(suffix); }
    bool isEnabled() const override { return QDoubleSpinBox::isEnabled(); }
    void setEnabled(bool enabled) override { QDoubleSpinBox::setEnabled(enabled); }

signals:
    // Carries scaledValue(); emitted by emitEditSignal().
    void valueEdited(double value);

public slots:
    // Emits valueEdited() with the current scaledValue(); the text is unused,
    // so the slot can take a spin box's valueChanged(QString) or
    // textChanged(QString). The box makes no such connection of its own.
    void emitEditSignal(const QString &text);
};

#endif
