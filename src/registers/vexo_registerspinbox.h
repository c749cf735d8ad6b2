#ifndef VEXO_REGISTERSPINBOX_H
#define VEXO_REGISTERSPINBOX_H

// The editor of a register bit field without options: a spin box that shows
// and accepts its value in binary, decimal or hexadecimal.

#include <QSpinBox>

class Vexo_RegisterSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    enum DisplayFormat { Binary = 0, Hexadecimal = 1, Decimal = 2 };

    explicit Vexo_RegisterSpinBox(QWidget *parent = nullptr);

    // 1 hexadecimal, 2 decimal, any other value binary.
    int displayFormat() const { return format; }
    void setDisplayFormat(int displayFormat);

    // Number of digits needed to write the maximum in the given base (at least 1).
    int digitsOfMaximum(int base) const;

    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    int format = Binary;
};

#endif
