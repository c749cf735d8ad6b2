#ifndef VEXO_COMBOBOXCHOICE_H
#define VEXO_COMBOBOXCHOICE_H

// A combo box of the window as a choice of the device model's: each item
// keeps the number it stands for, as written, in its data (the text shows it
// in the user's number format).

#include <QComboBox>

#include "sensors/vexo_numberinput.h"

class Vexo_ComboBoxChoice : public Vexo_ChoiceInput
{
public:
    void setComboBox(QComboBox *comboBox) { box = comboBox; }
    int count() const override { return box ? box->count() : 0; }
    QString itemValue(int index) const override { return box ? box->itemData(index).toString() : QString(); }
    int currentIndex() const override { return box ? box->currentIndex() : -1; }
    void setCurrentIndex(int index) override
    {
        if (box)
            box->setCurrentIndex(index);
    }

private:
    QComboBox *box = nullptr;
};

#endif
