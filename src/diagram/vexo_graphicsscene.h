#ifndef VEXO_GRAPHICSSCENE_H
#define VEXO_GRAPHICSSCENE_H

// The block diagram's overlay items, built from the tables GraphicsShade,
// GraphicsText, GraphicsLine and GraphicsBlock of the default database
// connection. Database coordinates are shifted by (offsetX, offsetY).

#include <QGraphicsScene>
#include <QList>
#include <QString>
#include <QStringList>

class QColor;
class QPolygonF;
class QRectF;

class Vexo_GraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    Vexo_GraphicsScene(QObject *parent, double offsetX, double offsetY);

    double getOffsetX() const { return offsetX; }
    double getOffsetY() const { return offsetY; }

    // The rules by which table cells become item properties.
    // Simplified, split at "," keeping empty parts, each part simplified.
    static QStringList symbolList(const QString &text);
    // Simplified, split at ","; every valid hexadecimal part, in order.
    static QList<int> valueList(const QString &text);
    // "r,g,b" in decimal; fallback when there are fewer than three parts.
    static QColor colour(const QString &text, const QColor &fallback);
    // A triangle chosen by the first letter (t, r, b, l in either case) or the rectangle.
    static QPolygonF shadeShape(const QString &trianglePos, const QRectF &rect);

private:
    void buildShades();
    void buildTexts();
    void buildLines();
    void buildBlocks();

    double offsetX;
    double offsetY;
};

#endif
