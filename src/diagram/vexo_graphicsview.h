#ifndef VEXO_GRAPHICSVIEW_H
#define VEXO_GRAPHICSVIEW_H
// Placeholder: replaced by the block diagram view.
#include <QGraphicsView>
class Vexo_RegisterMap;
class Vexo_GraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit Vexo_GraphicsView(QWidget *parent = nullptr) : QGraphicsView(parent) {}
    Vexo_RegisterMap *registerMap = nullptr;
    int channel = 0;
public slots:
    void zoomIn() {}
    void zoomOut() {}
};
#endif
