/*
 * Reports edits of the box as quantities in base units.
 */
#include "sensors/vexo_custominputspinbox.h"

Vexo_CustomInputSpinBox::Vexo_CustomInputSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

void Vexo_CustomInputSpinBox::emitEditSignal(const QString &)
{
    emit valueEdited(scaledValue());
}
