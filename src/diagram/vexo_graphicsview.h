#ifndef VEXO_GRAPHICSVIEW_H
#define VEXO_GRAPHICSVIEW_H

// The view of the block diagram: zooming within limits, look-up of overlay
// items by field name, and the dialog that edits the fields of a clicked block.

#include <QGraphicsView>
#include <QList>
#include <QString>

class Vexo_GraphicsRegisterItem;
class Vexo_RegisterMap;

class Vexo_GraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit Vexo_GraphicsView(QWidget *parent = nullptr);

    void setRegisterMap(Vexo_RegisterMap *map) { registerMap = map; }

    // Every overlay item in the view whose type shares one of the low four
    // bits with kinds and whose symbols contain symbol exactly.
    QList<Vexo_GraphicsRegisterItem *> registerItems(const QString &symbol, int kinds) const;

    // Scales the view by factor unless the result would leave the zoom limits;
    // returns whether it scaled. The view then keeps the user's scale.
    bool zoom(double factor);

    // Scrolls to the scene's top-left corner without changing the scale.
    void showOrigin();
    // Scales a scene larger than the view down until all of it is in view
    // (within the zoom limits), the scene's top-left corner at the view's;
    // a scene that fits keeps the scale 1. Done by itself whenever the view
    // is shown or resized, until the user zooms.
    void fitScene();
    bool fitsItself() const { return autoFit; }

    Vexo_RegisterMap *registerMap = nullptr;
    int channel = 0;

public slots:
    void zoomIn();
    void zoomOut();
    void setChannel(int n);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool autoFit = true;
};

#endif
