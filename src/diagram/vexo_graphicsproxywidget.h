#ifndef VEXO_GRAPHICSPROXYWIDGET_H
#define VEXO_GRAPHICSPROXYWIDGET_H

// Embeds a push button in the block diagram and reports presses on it.

#include <QGraphicsProxyWidget>

class Vexo_GraphicsProxyWidget : public QGraphicsProxyWidget
{
    Q_OBJECT

public:
    explicit Vexo_GraphicsProxyWidget(QGraphicsItem *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

signals:
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};

#endif
