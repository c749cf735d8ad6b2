#ifndef VEXO_QWTPLOTFORM_H
#define VEXO_QWTPLOTFORM_H
// Placeholder: replaced by the plot form.
#include <QFrame>
class Vexo_QwtPlotForm : public QFrame
{
    Q_OBJECT
public:
    explicit Vexo_QwtPlotForm(QWidget *parent = nullptr) : QFrame(parent) {}
};
#endif
