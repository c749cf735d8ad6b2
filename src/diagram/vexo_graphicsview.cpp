#include "diagram/vexo_graphicsview.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QtMath>

#include "diagram/vexo_graphicsregisteritem.h"

Vexo_GraphicsView::Vexo_GraphicsView(QWidget *parent) : QGraphicsView(parent) {}

QList<Vexo_GraphicsRegisterItem *> Vexo_GraphicsView::registerItems(const QString &symbol, int kinds) const
{
    QList<Vexo_GraphicsRegisterItem *> result;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (item->type() <= QGraphicsItem::UserType)
            continue;
        if (((item->type() & kinds) & 0xF) == 0)
            continue;
        auto *registerItem = dynamic_cast<Vexo_GraphicsRegisterItem *>(item);
        if (registerItem && registerItem->symbols().contains(symbol))
            result.append(registerItem);
    }
    return result;
}

bool Vexo_GraphicsView::zoom(double factor)
{
    const double width = transform().scale(factor, factor).mapRect(QRectF(0, 0, 1, 1)).width();
    if (width < 0.07 || width > 100)
        return false;
    scale(factor, factor);
    return true;
}

void Vexo_GraphicsView::zoomIn()
{
    zoom(1.25);
}

void Vexo_GraphicsView::zoomOut()
{
    zoom(0.8);
}

void Vexo_GraphicsView::setChannel(int n)
{
    channel = n;
}

void Vexo_GraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
}

void Vexo_GraphicsView::wheelEvent(QWheelEvent *event)
{
    zoom(qPow(2.0, -event->angleDelta().y() / 240.0));
    event->accept();
}
