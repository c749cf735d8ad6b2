#ifndef VEXO_REGISTERSPINBOX_H
#define VEXO_REGISTERSPINBOX_H

// The editor of a register bit field without options: a spin box that shows
// and accepts its value in binary, decimal or hexadecimal.
//
// A typed entry is taken as a whole, when it is committed (Enter, leaving the
// field, a step), and only when it is a value of the field: an incomplete
// entry or one beyond the field's range is refused, never corrected into
// another value. A refused entry is shown marked, with the reason in the
// tool tip: after Enter it stays in view to be corrected; on leaving the
// field the field's value is put back in view.

#include <QPalette>
#include <QSpinBox>

#include "registers/vexo_registerentry.h"

class Vexo_RegisterSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    enum DisplayFormat { Binary = 0, Hexadecimal = 1, Decimal = 2 };

    explicit Vexo_RegisterSpinBox(QWidget *parent = nullptr);

    // 1 hexadecimal, 2 decimal, any other value binary.
    int displayFormat() const { return format; }
    void setDisplayFormat(int displayFormat);
    // 16, 10 or 2, after the display format.
    int base() const;

    // Number of digits needed to write the maximum in the given base (at least 1).
    int digitsOfMaximum(int base) const;

    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    // Refused entries are not mended.
    void fixup(QString &input) const override;
    void stepBy(int steps) override;

    // Why the field does not take the text as its value; empty when it does.
    QString entryProblem(const QString &text) const;
    // True while the field is marked for an entry it did not take (or, while
    // typing, cannot take); the entry itself, as typed.
    bool hasRefusedEntry() const { return marked; }
    // The field's own tool tip, shown whenever no refused entry's reason is.
    void setFieldToolTip(const QString &text);
    QString refusedEntry() const { return refused; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void entryEdited(const QString &text);
    void markEntry(const QString &text, const QString &reason, bool popUp);
    void clearMark();

    int format = Binary;
    bool marked = false;
    QString refused;
    QString plainToolTip;
    QPalette plainPalette;
    bool ownPalette = false;
};

#endif
