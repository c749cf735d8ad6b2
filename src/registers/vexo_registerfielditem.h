#ifndef VEXO_REGISTERFIELDITEM_H
#define VEXO_REGISTERFIELDITEM_H

// A picture of a register field's value (a switch, a value text or a shade
// of the block diagram). The field keeps its pictures in step with its value:
// each is given the value and the text the field shows for the part of the
// value its mask selects.

#include <QGraphicsItem>
#include <QString>

class Vexo_RegisterFieldItem : public QGraphicsItem
{
public:
    using QGraphicsItem::QGraphicsItem;

    virtual void setItemValue(int v) = 0;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
    virtual unsigned int mask() const = 0;
};

#endif
