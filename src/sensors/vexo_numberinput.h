#ifndef VEXO_NUMBERINPUT_H
#define VEXO_NUMBERINPUT_H

// A quantity the user gives beside the registers (a reference voltage, a
// sensor's sensitivity): a number shown with a number of decimals, within a
// range, followed by a unit whose first letter is an SI prefix ("nA/ppm",
// "kOhm"). The shown number times the prefix's multiplier is the quantity in
// base units.
//
// The window's inputs are spin boxes (Vexo_CustomInputSpinBox); a program
// without a window holds the same quantities as plain values
// (Vexo_NumberValue), which round and limit exactly as a spin box does. The
// device's rules are written once, against this interface.

#include <QString>
#include <QStringList>

class Vexo_NumberInput
{
public:
    virtual ~Vexo_NumberInput() = default;

    virtual double value() const = 0;
    // Rounded to the decimals, then limited to the range.
    virtual void setValue(double value) = 0;
    virtual double minimum() const = 0;
    virtual double maximum() const = 0;
    virtual void setMinimum(double minimum) = 0;
    virtual void setMaximum(double maximum) = 0;
    virtual void setRange(double minimum, double maximum) = 0;
    virtual int decimals() const = 0;
    virtual QString suffix() const = 0;
    virtual void setSuffix(const QString &suffix) = 0;
    // Whether the quantity applies (an input that does not is greyed out).
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;

    // Multiplier of the unit's first letter: "%" 0.01, "p" 1e-12, "n" 1e-9,
    // "u" 1e-6, "m" 1e-3, "k"/"K" 1e3, "M" 1e6, "g"/"G" 1e9, otherwise 1.
    static double prefixMultiplier(const QString &unit);

    // The shown value in base units.
    double scaledValue() const;
    // Shows a number followed by a unit ("10m", "2.5V") in the input's own
    // unit. The part up to the last digit is the number (0 when it is not one).
    void setValueFromText(const QString &text);
    // The same for a text the input must not guess at (from a file): only a
    // finite number that lies within the range, once rounded to the
    // decimals, is shown. Otherwise the value stays and the result is false.
    bool setValueFromTextWithinRange(const QString &text);
    // The shown value (6 significant digits) followed by the suffix's prefix
    // letter when it has one ("10k" for 10 kOhm).
    QString valueText() const;

    // The value rounded to the decimals, as the input shows it.
    static double rounded(double value, int decimals);

private:
    // What a number followed by a unit is in the input's own unit; ok tells
    // whether the part up to the last digit is a number (0 when it is not).
    double valueOfText(const QString &text, bool *ok = nullptr) const;
};

// The quantity as a plain value, for a program without a window.
class Vexo_NumberValue : public Vexo_NumberInput
{
public:
    // A spin box's defaults: 2 decimals, range 0 to 99.99, value 0.
    Vexo_NumberValue() = default;
    Vexo_NumberValue(int decimals, double minimum, double maximum, double value, const QString &suffix);

    double value() const override { return current; }
    void setValue(double value) override;
    double minimum() const override { return low; }
    double maximum() const override { return high; }
    void setMinimum(double minimum) override;
    void setMaximum(double maximum) override;
    void setRange(double minimum, double maximum) override;
    int decimals() const override { return places; }
    QString suffix() const override { return unit; }
    void setSuffix(const QString &suffix) override { unit = suffix; }
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool on) override { enabled = on; }

private:
    int places = 2;
    double low = 0.0;
    double high = 99.99;
    double current = 0.0;
    QString unit;
    bool enabled = true;
};

// A choice among values written with their unit ("3.3 V", "25 °C"): each
// item stands for its number as written ("3.3"), whatever the text shows.
class Vexo_ChoiceInput
{
public:
    virtual ~Vexo_ChoiceInput() = default;
    virtual int count() const = 0;
    // The number item index stands for, as written.
    virtual QString itemValue(int index) const = 0;
    virtual int currentIndex() const = 0;
    virtual void setCurrentIndex(int index) = 0;
    QString currentValue() const { return itemValue(currentIndex()); }
};

class Vexo_ChoiceValue : public Vexo_ChoiceInput
{
public:
    // The items as written; each stands for its first word.
    Vexo_ChoiceValue(const QStringList &items, int current) : items(items), current(current) {}
    int count() const override { return items.size(); }
    QString itemValue(int index) const override { return items.value(index).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty); }
    int currentIndex() const override { return current; }
    // An index outside the items is ignored, as a combo box ignores it.
    void setCurrentIndex(int index) override
    {
        if (index >= 0 && index < items.size())
            current = index;
    }

private:
    QStringList items;
    int current = -1;
};

#endif
