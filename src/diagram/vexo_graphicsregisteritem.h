#ifndef VEXO_GRAPHICSREGISTERITEM_H
#define VEXO_GRAPHICSREGISTERITEM_H

// One overlay item of the block diagram: a clickable block, a two-way switch
// drawn as one of two lines, a value text or a shaded shape. Each shows the
// value of the register fields named by its symbols.

#include <QLineF>
#include <QList>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "registers/vexo_registerfielditem.h"

class QGraphicsPixmapItem;

class Vexo_GraphicsRegisterItem : public Vexo_RegisterFieldItem
{
public:
    // Item type values; the low four bits are distinct so kinds can be
    // combined into a mask for Vexo_GraphicsView::registerItems().
    enum Kind {
        Block = QGraphicsItem::UserType + 1,
        Line = QGraphicsItem::UserType + 2,
        Text = QGraphicsItem::UserType + 4,
        Shade = QGraphicsItem::UserType + 8
    };

    // Block: a rectangle in scene coordinates; accepts hovering.
    Vexo_GraphicsRegisterItem(const QRectF &rect, QGraphicsItem *parent = nullptr);
    // Switch: the negative and the positive line.
    Vexo_GraphicsRegisterItem(const QLineF &negativeLine, const QLineF &positiveLine,
                              QGraphicsItem *parent = nullptr);
    // Value text drawn inside a rectangle.
    Vexo_GraphicsRegisterItem(const QRectF &rect, const QString &text, QGraphicsItem *parent = nullptr);
    // Shaded shape.
    Vexo_GraphicsRegisterItem(const QPolygonF &polygon, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;
    int type() const override;

    // value := v masked with mask().
    void setItemValue(int v) override;
    unsigned int value() const { return itemValue; }

    void setText(const QString &text) override;
    QString text() const override { return itemText; }

    unsigned int mask() const override { return itemMask; }
    void setMask(unsigned int mask);

    QString name() const { return itemName; }
    void setName(const QString &name);

    QStringList symbols() const { return itemSymbols; }
    // Every entry is whitespace-simplified.
    void setSymbols(const QStringList &symbols);
    // A single symbol, taken as it is (shades).
    void setSymbol(const QString &symbol);

    QPen pen() const { return itemPen; }
    void setPen(const QPen &pen);

    QList<int> positiveValues() const { return itemPositiveValues; }
    void setPositiveValues(const QList<int> &values);
    QList<int> negativeValues() const { return itemNegativeValues; }
    void setNegativeValues(const QList<int> &values);
    QList<int> fillValues() const { return itemFillValues; }
    void setFillValues(const QList<int> &values);

    QRectF rect() const { return itemRect; }
    QLineF positiveLine() const { return itemPositiveLine; }
    QLineF negativeLine() const { return itemNegativeLine; }
    QPolygonF polygon() const { return itemPolygon; }

    // The line that paint() currently draws (switches only).
    QLineF currentLine() const;
    // The part of the text that paint() draws: everything before the first "(".
    QString displayedText() const;
    // Shades: whether the shape is currently filled.
    bool isFilled() const;

    // Blocks: the arrow picture whose top-left corner sits at the block's
    // centre; hidden until a guide shows it. Null for the other kinds.
    QGraphicsPixmapItem *pointer() const { return pointerItem; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    void repaintScene();

    QGraphicsPixmapItem *pointerItem = nullptr;
    int itemType;
    QPen itemPen;
    QRectF itemRect;
    QStringList itemSymbols;
    QString itemName;
    QLineF itemPositiveLine;
    QLineF itemNegativeLine;
    unsigned int itemValue = 0;
    QList<int> itemPositiveValues;
    QList<int> itemNegativeValues;
    QString itemText;
    unsigned int itemMask = 255;
    QPolygonF itemPolygon;
    QList<int> itemFillValues;
};

#endif
