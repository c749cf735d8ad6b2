#include "diagram/vexo_graphicsproxywidget.h"

#include <QGraphicsSceneMouseEvent>
#include <QPushButton>

Vexo_GraphicsProxyWidget::Vexo_GraphicsProxyWidget(QGraphicsItem *parent, Qt::WindowFlags flags)
    : QGraphicsProxyWidget(parent, flags)
{
}

void Vexo_GraphicsProxyWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The press is not handed to the button. It is also left unaccepted, so
    // the proxy never becomes the scene's mouse grabber: the view keeps the
    // release for itself, and a grab that is never released would route every
    // later press to this proxy and stop hovering over the blocks.
    if (qobject_cast<QPushButton *>(widget()))
        emit clicked();
    event->ignore();
}
