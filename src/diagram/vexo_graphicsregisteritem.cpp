/*
 * Draws one diagram overlay item, whose kind is fixed by the constructor that built it and selects
 * the branch in boundingRect() and paint(). For switches and shades, setItemValue() stores a
 * masked value, and currentLine() or isFilled() derives the picture from it at each paint, so no
 * drawn state is kept besides the value and its lists. A text item ignores that value when
 * painting and shows what setText() gave it. Blocks draw only an outline, which is invisible until
 * the mouse hovers over them.
 */
#include "diagram/vexo_graphicsregisteritem.h"

#include <QBrush>
#include <QCursor>
#include <QFont>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <QtMath>
#include <cmath>

namespace {

QPen transparentPen()
{
    return QPen(Qt::transparent);
}

} // namespace

Vexo_GraphicsRegisterItem::Vexo_GraphicsRegisterItem(const QRectF &rect, QGraphicsItem *parent)
    : Vexo_RegisterFieldItem(parent), itemType(Block), itemPen(transparentPen()), itemRect(rect)
{
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);
    // A missing picture gives an empty pixmap, which simply draws nothing.
    pointerItem = new QGraphicsPixmapItem(QPixmap(QStringLiteral(":/icon/images/mouse_arrow.png")), this);
    // The arrow is a child item, so this position is in the block's own coordinates and the block
    // deletes the arrow with itself.
    pointerItem->setPos(rect.center());
    // The arrow only points: a click on it goes to what lies beneath (the
    // view skips items that take no mouse button).
    pointerItem->setAcceptedMouseButtons(Qt::NoButton);
    pointerItem->hide();
}

Vexo_GraphicsRegisterItem::Vexo_GraphicsRegisterItem(const QLineF &negativeLine, const QLineF &positiveLine,
                                                     QGraphicsItem *parent)
    : Vexo_RegisterFieldItem(parent), itemType(Line), itemPen(QPen(Qt::red)), itemPositiveLine(positiveLine),
      itemNegativeLine(negativeLine)
{
    setAcceptHoverEvents(false);
}

// The pen is left at Qt's default, solid black, and paint() draws the text with it until setPen()
// replaces it.
Vexo_GraphicsRegisterItem::Vexo_GraphicsRegisterItem(const QRectF &rect, const QString &text, QGraphicsItem *parent)
    : Vexo_RegisterFieldItem(parent), itemType(Text), itemRect(rect), itemText(text)
{
    setAcceptHoverEvents(false);
}

Vexo_GraphicsRegisterItem::Vexo_GraphicsRegisterItem(const QPolygonF &polygon, QGraphicsItem *parent)
    : Vexo_RegisterFieldItem(parent), itemType(Shade), itemPen(transparentPen()), itemPolygon(polygon)
{
    setAcceptHoverEvents(false);
}

// The positive list takes precedence: when it has entries, the negative list is not consulted.
// With positive values {1, 2}, value 3 gives the negative line; with only negative values {0},
// value 3 gives the positive one. With both lists empty, any nonzero value is positive.
QLineF Vexo_GraphicsRegisterItem::currentLine() const
{
    const int v = static_cast<int>(itemValue);
    if (!itemPositiveValues.isEmpty())
        return itemPositiveValues.contains(v) ? itemPositiveLine : itemNegativeLine;
    if (!itemNegativeValues.isEmpty())
        return itemNegativeValues.contains(v) ? itemNegativeLine : itemPositiveLine;
    return itemValue != 0 ? itemPositiveLine : itemNegativeLine;
}

QString Vexo_GraphicsRegisterItem::displayedText() const
{
    // "12 (0x0C)" gives "12 " and a text that starts with "(" gives an empty string; itemText
    // itself stays whole for text().
    const int bracket = itemText.indexOf(QLatin1Char('('));
    return bracket < 0 ? itemText : itemText.left(bracket);
}

bool Vexo_GraphicsRegisterItem::isFilled() const
{
    return itemType == Shade && itemFillValues.contains(static_cast<int>(itemValue));
}

QRectF Vexo_GraphicsRegisterItem::boundingRect() const
{
    switch (itemType) {
    case Block:
    case Text:
        return itemRect;
    case Line: {
        // Truncated to whole numbers in floating point: a line of any length
        // gets its box, where a conversion to int would overflow.
        const QLineF line = currentLine();
        return QRectF(std::trunc(qMin(line.x1(), line.x2())), std::trunc(qMin(line.y1(), line.y2())),
                      std::trunc(qAbs(line.x2() - line.x1())), std::trunc(qAbs(line.y2() - line.y1())));
    }
    case Shade:
        return itemPolygon.boundingRect();
    default:
        return QRectF();
    }
}

void Vexo_GraphicsRegisterItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(itemPen);
    switch (itemType) {
    case Block:
        painter->drawRect(itemRect);
        break;
    case Line:
        painter->drawLine(currentLine());
        break;
    case Text: {
        if (itemText.isEmpty())
            break;
        QFont font(QStringLiteral("Arial"), 10);
        font.setBold(true);
        painter->setFont(font);
        const QRectF box(std::trunc(itemRect.left()), std::trunc(itemRect.top()), std::trunc(itemRect.width()),
                         std::trunc(itemRect.height()));
        // Text wraps at the box's width, and whatever still does not fit is drawn beyond the box
        // instead of being cut off.
        painter->drawText(box,
                          Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip | Qt::TextIncludeTrailingSpaces,
                          displayedText());
        break;
    }
    case Shade:
        // Without this brush the polygon gets only its outline, which the shade's initial
        // transparent pen keeps invisible.
        if (isFilled())
            painter->setBrush(QBrush(Qt::gray, Qt::Dense4Pattern));
        painter->drawPolygon(itemPolygon, Qt::OddEvenFill);
        break;
    default:
        break;
    }
}

int Vexo_GraphicsRegisterItem::type() const
{
    return itemType;
}

void Vexo_GraphicsRegisterItem::setItemValue(int v)
{
    // A switch's bounding box follows the line it draws.
    if (itemType == Line)
        prepareGeometryChange();
    // The cast makes negative input well defined: with the initial mask 255, -1 is stored as 255
    // and 0x1A5 as 0xA5.
    itemValue = static_cast<unsigned int>(v) & itemMask;
    update();
}

void Vexo_GraphicsRegisterItem::setText(const QString &text)
{
    itemText = text;
    update();
}

// The stored value is not masked again; a new mask takes effect at the next setItemValue().
void Vexo_GraphicsRegisterItem::setMask(unsigned int mask)
{
    itemMask = mask;
}

void Vexo_GraphicsRegisterItem::setName(const QString &name)
{
    itemName = name;
}

// Replaces the previous symbols. The view looks items up by exact match, so stray blanks left in a
// symbol would hide the item from it.
void Vexo_GraphicsRegisterItem::setSymbols(const QStringList &symbols)
{
    itemSymbols.clear();
    for (const QString &symbol : symbols)
        itemSymbols.append(symbol.simplified());
}

void Vexo_GraphicsRegisterItem::setSymbol(const QString &symbol)
{
    itemSymbols = QStringList(symbol);
}

void Vexo_GraphicsRegisterItem::setPen(const QPen &pen)
{
    itemPen = pen;
    update();
}

void Vexo_GraphicsRegisterItem::setPositiveValues(const QList<int> &values)
{
    // The list decides which line is current and so the bounding box; the scene must be told
    // before the change, while the old box still holds.
    if (itemType == Line)
        prepareGeometryChange();
    itemPositiveValues = values;
    update();
}

void Vexo_GraphicsRegisterItem::setNegativeValues(const QList<int> &values)
{
    if (itemType == Line)
        prepareGeometryChange();
    itemNegativeValues = values;
    update();
}

void Vexo_GraphicsRegisterItem::setFillValues(const QList<int> &values)
{
    // Filling leaves the polygon's box as it was, so a repaint is enough here.
    itemFillValues = values;
    update();
}

// Repaints everything, including the half of a block's outline that falls outside its bounding
// rectangle. An item not in a scene has nothing to repaint.
void Vexo_GraphicsRegisterItem::repaintScene()
{
    if (scene())
        scene()->update();
}

void Vexo_GraphicsRegisterItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (itemType == Block) {
        QPen pen(Qt::red);
        // A cosmetic pen stays one pixel wide at every zoom factor of the view.
        pen.setCosmetic(true);
        pen.setWidth(1);
        itemPen = pen;
        repaintScene();
    }
    QGraphicsItem::hoverEnterEvent(event);
}

void Vexo_GraphicsRegisterItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    if (itemType == Block) {
        // Leaving always restores the transparent pen, so a pen given to a block through setPen()
        // lasts only until the mouse next passes over it.
        itemPen = transparentPen();
        repaintScene();
    }
    QGraphicsItem::hoverLeaveEvent(event);
}
