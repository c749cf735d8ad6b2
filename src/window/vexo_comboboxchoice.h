#ifndef VEXO_COMBOBOXCHOICE_H
#define VEXO_COMBOBOXCHOICE_H

// A combo box of the window as a choice of the device model's.

#include <QComboBox>

#include "sensors/vexo_numberinput.h"

class Vexo_ComboBoxChoice : public Vexo_ChoiceInput
{
public:
    void setComboBox(QComboBox *comboBox) { box = comboBox; }
    int count() const override { return box ? box->count() : 0; }
    QString itemText(int index) const override { return box ? box->itemText(index) : QString(); }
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
