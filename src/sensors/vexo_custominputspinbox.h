#ifndef VEXO_CUSTOMINPUTSPINBOX_H
#define VEXO_CUSTOMINPUTSPINBOX_H

// A number input whose suffix is a unit with an SI-prefix letter, such as
// "nA/ppm", "mV" or "kOhm". The shown number times the prefix's multiplier is
// the quantity in base units.

#include <QDoubleSpinBox>
#include <QString>

class Vexo_CustomInputSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit Vexo_CustomInputSpinBox(QWidget *parent = nullptr);

    // Multiplier of the unit's first letter: "%" 0.01, "p" 1e-12, "n" 1e-9,
    // "u" 1e-6, "m" 1e-3, "k"/"K" 1e3, "M" 1e6, "g"/"G" 1e9, otherwise 1.
    static double prefixMultiplier(const QString &unit);

    // The shown value in base units.
    double scaledValue() const;
    // Shows a number followed by a unit ("10m", "2.5V") in the box's own unit.
    // The part up to the last digit is the number (0 when it is not one).
    void setValueFromText(const QString &text);
    // The same for a text the box must not guess at (from a file): only a
    // finite number that lies within the box's range, once rounded to its
    // decimals, is shown. Otherwise the value stays and the result is false.
    bool setValueFromTextWithinRange(const QString &text);
    // The shown value (6 significant digits) followed by the suffix's prefix
    // letter when it has one ("10k" for 10 kOhm).
    QString valueText() const;

signals:
    // Carries scaledValue(); emitted by emitEditSignal().
    void valueEdited(double value);

public slots:
    // Emits valueEdited() with the current scaledValue(); the text is unused,
    // so the slot can take a spin box's valueChanged(QString) or
    // textChanged(QString). The box makes no such connection of its own.
    void emitEditSignal(const QString &text);

private:
    // What a number followed by a unit is in the box's own unit; ok tells
    // whether the part up to the last digit is a number (0 when it is not).
    double valueOfText(const QString &text, bool *ok = nullptr) const;
};

#endif
