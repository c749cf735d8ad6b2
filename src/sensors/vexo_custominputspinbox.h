#ifndef VEXO_CUSTOMINPUTSPINBOX_H
#define VEXO_CUSTOMINPUTSPINBOX_H
// Placeholder: replaced by the unit-aware number input.
#include <QDoubleSpinBox>
class Vexo_CustomInputSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit Vexo_CustomInputSpinBox(QWidget *parent = nullptr) : QDoubleSpinBox(parent) {}
};
#endif
