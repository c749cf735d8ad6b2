/*
 * Reads four tables of the default database connection once, during construction, and turns each
 * row into an overlay item that the scene then owns. The helpers at the top and the static parsing
 * functions convert cells leniently: a malformed cell yields a default value instead of dropping
 * the row. Each build method runs its own query, so a table that can't be read costs only its own
 * kind of item. The connection must therefore be open on the wanted database before the scene is
 * created.
 */
#include "diagram/vexo_graphicsscene.h"

#include <QColor>
#include <QDebug>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cmath>

#include "diagram/vexo_graphicsregisteritem.h"

namespace {

// Coordinates and sizes are pixels of the chip drawing, which is about a
// thousand pixels wide. A number that is not finite or lies beyond this bound
// is no place in the diagram: it reads as 0, as an invalid number does, so
// that every item stays within a range the scene and the painter can handle.
constexpr double coordinateBound = 100000.0;

// Text such as "abc" gives 0 and so does 1e9, while -100000 is still accepted because the bound is
// inclusive.
double number(const QSqlQuery &query, const char *column)
{
    const double v = query.value(QString::fromLatin1(column)).toDouble();
    return std::isfinite(v) && std::fabs(v) <= coordinateBound ? v : 0.0;
}

QString text(const QSqlQuery &query, const char *column)
{
    return query.value(QString::fromLatin1(column)).toString();
}

// "3F" gives 63. An empty or invalid cell gives 0, not the item's default of 255, and a mask of 0
// turns any value set later into 0.
unsigned int hexMask(const QString &text)
{
    bool ok = false;
    const unsigned int mask = text.simplified().toUInt(&ok, 16);
    return ok ? mask : 0;
}

} // namespace

// The offsets are initialised before the body runs, which the build methods rely on when they
// place their items.
Vexo_GraphicsScene::Vexo_GraphicsScene(QObject *parent, double offsetX, double offsetY)
    : QGraphicsScene(parent), offsetX(offsetX), offsetY(offsetY)
{
    // Later items are stacked above earlier ones: blocks end up on top.
    buildShades();
    buildTexts();
    buildLines();
    buildBlocks();
}

// "A, B,,C" gives "A", "B", an empty entry and "C"; an empty cell gives a list with one empty
// entry, not an empty list.
QStringList Vexo_GraphicsScene::symbolList(const QString &text)
{
    QStringList result;
    const QStringList parts = text.simplified().split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString &part : parts)
        result.append(part.simplified());
    return result;
}

// "0, 1,x,10" gives 0, 1 and 16, since "x" is skipped and "10" is hexadecimal. An empty cell gives
// an empty list, which makes a switch fall back to the next rule in currentLine().
QList<int> Vexo_GraphicsScene::valueList(const QString &text)
{
    QList<int> result;
    const QStringList parts = text.simplified().split(QLatin1Char(','));
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok, 16);
        if (ok)
            result.append(value);
    }
    return result;
}

QColor Vexo_GraphicsScene::colour(const QString &text, const QColor &fallback)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() < 3)
        return fallback;
    // A part that is no number counts as 0, and parts after the third are ignored.
    return QColor(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt(), parts.at(2).trimmed().toInt());
}

// The letter names the side the tip points to. For a rectangle at (10, 20) of size 40 by 30, "Top"
// gives the tip (30, 20) and the base corners (50, 50) and (10, 50). An empty cell gives the
// rectangle.
QPolygonF Vexo_GraphicsScene::shadeShape(const QString &trianglePos, const QRectF &rect)
{
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const QString position = trianglePos.simplified().toLower();
    QPolygonF polygon;
    if (position.startsWith(QLatin1Char('t')))
        polygon << QPointF(x + w / 2, y) << QPointF(x + w, y + h) << QPointF(x, y + h);
    else if (position.startsWith(QLatin1Char('r')))
        polygon << QPointF(x, y) << QPointF(x + w, y + h / 2) << QPointF(x, y + h);
    else if (position.startsWith(QLatin1Char('b')))
        polygon << QPointF(x, y) << QPointF(x + w, y) << QPointF(x + w / 2, y + h);
    else if (position.startsWith(QLatin1Char('l')))
        polygon << QPointF(x, y + h / 2) << QPointF(x + w, y) << QPointF(x + w, y + h);
    else
        polygon = QPolygonF(rect);
    return polygon;
}

// A failed query is not logged here, unlike in the other build methods. Shades get no mask from
// the table and keep the default 255.
void Vexo_GraphicsScene::buildShades()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT * FROM GraphicsShade")))
        return;
    while (query.next()) {
        const QRectF rect(number(query, "X") + offsetX, number(query, "Y") + offsetY, number(query, "Width"),
                          number(query, "Height"));
        auto *item = new Vexo_GraphicsRegisterItem(shadeShape(text(query, "TrianglePos"), rect));
        item->setName(text(query, "Name"));
        // The cell is one symbol even if it contains a comma. setSymbol stores it unchanged, so
        // blanks have to be simplified here for lookups to match.
        item->setSymbol(text(query, "Symbol").simplified());
        item->setFillValues(valueList(text(query, "ShadeOption")));
        addItem(item);
    }
}

void Vexo_GraphicsScene::buildTexts()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT * FROM GraphicsText"))) {
        qDebug() << query.lastError().text();
        return;
    }
    while (query.next()) {
        const QRectF rect(number(query, "X") + offsetX, number(query, "Y") + offsetY, number(query, "Width"),
                          number(query, "Height"));
        // The text starts empty, so paint draws nothing for this item until setText is called.
        auto *item = new Vexo_GraphicsRegisterItem(rect, QString());
        item->setName(text(query, "Name"));
        item->setSymbols(symbolList(text(query, "Symbol")));
        item->setMask(hexMask(text(query, "Mask")));
        QPen pen = item->pen();
        pen.setColor(colour(text(query, "Color"), Qt::black));
        item->setPen(pen);
        addItem(item);
    }
}

void Vexo_GraphicsScene::buildLines()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT * FROM GraphicsLine"))) {
        qDebug() << query.lastError().text();
        return;
    }
    // Lines are shifted 3 to the right and 3 up beyond the common offset: with offsets (200, 0), a
    // start of (50, 60) lands at (253, 57).
    const double dx = offsetX + 3;
    const double dy = offsetY - 3;
    while (query.next()) {
        const QPointF start(number(query, "Start_X") + dx, number(query, "Start_Y") + dy);
        const QPointF positiveEnd(number(query, "End_Pos_X") + dx, number(query, "End_Pos_Y") + dy);
        const QPointF negativeEnd(number(query, "End_Neg_X") + dx, number(query, "End_Neg_Y") + dy);
        // Both lines share the start point, so the switch appears to pivot there. The negative
        // line comes first; swapping the arguments would still compile but invert the switch.
        auto *item = new Vexo_GraphicsRegisterItem(QLineF(start, negativeEnd), QLineF(start, positiveEnd));
        item->setName(text(query, "Name"));
        item->setSymbols(symbolList(text(query, "Symbol")));
        item->setMask(hexMask(text(query, "Mask")));
        item->setPositiveValues(valueList(text(query, "PosOption")));
        item->setNegativeValues(valueList(text(query, "NegOption")));
        item->setPen(QPen(colour(text(query, "Color"), Qt::red), 1));
        addItem(item);
    }
}

void Vexo_GraphicsScene::buildBlocks()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT * FROM GraphicsBlock"))) {
        qDebug() << query.lastError().text();
        return;
    }
    while (query.next()) {
        const QRectF rect(number(query, "X") + offsetX, number(query, "Y") + offsetY, number(query, "Width"),
                          number(query, "Height"));
        // The block's name later titles the view's edit dialog, and its symbols become the
        // dialog's rows in table order.
        auto *item = new Vexo_GraphicsRegisterItem(rect);
        item->setName(text(query, "Name"));
        item->setSymbols(symbolList(text(query, "Symbol")));
        addItem(item);
    }
}
