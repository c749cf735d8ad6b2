#include "device/zr2200.h"
ZR2200::ZR2200(QWidget *parent) : Quorlin(QStringLiteral("ZR2200"), 1, parent)
{
    initDialog.setProgramVersion(2, 0, 3, 0);
}
