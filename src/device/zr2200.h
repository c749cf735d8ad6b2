#ifndef ZR2200_H
#define ZR2200_H
// Placeholder: replaced by the device window.
#include "window/quorlin.h"
class ZR2200 : public Quorlin
{
    Q_OBJECT
public:
    explicit ZR2200(QWidget *parent = nullptr);
    double getSamplingFrequency() override { return 32.0; }
};
#endif
