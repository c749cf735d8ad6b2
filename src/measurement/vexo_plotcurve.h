#ifndef VEXO_PLOTCURVE_H
#define VEXO_PLOTCURVE_H

// The plot's curve. When its data is a Vexo_SeriesView (ordered times) it
// draws only the points that the time axis shows, plus one on either side
// so that the line runs to the canvas edges; the look-up is a binary search,
// so drawing costs the same however long the run has been. Drawn as lines,
// it puts at most one pair of points into each pixel column, the lowest and
// the highest of the samples that fall into it (in their order), which is
// the picture all of them would give. For a run's series made from its codes
// each column's lowest and highest value come from the run's summary, so a
// drawing costs in proportion to the columns, not to the samples.

#include <QPolygonF>
#include <qwt_plot_curve.h>

class Vexo_PlotCurve : public QwtPlotCurve
{
public:
    explicit Vexo_PlotCurve(const QString &title = QString());

    // Index range [first, last] of the last drawing (-1, -1 before any).
    int lastDrawnFirst() const { return drawnFirst; }
    int lastDrawnLast() const { return drawnLast; }
    // Points of the polyline of the last drawing by columns.
    int lastDrawnVertices() const { return drawnVertices; }
    // Whether the last drawing was made with these maps into this canvas
    // rectangle, from this data.
    bool lastDrawingWas(const QwtScaleMap &xMap, const QwtScaleMap &yMap, const QRectF &canvasRect,
                        const QwtSeriesData<QPointF> *points) const;

protected:
    void drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                    const QRectF &canvasRect, int from, int to) const override;

private:
    // The samples from .. to as lines with a min/max pair per pixel column.
    void drawColumns(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                     const QRectF &canvasRect, int from, int to) const;
    // The same polyline, point by point or (false when it cannot) from a
    // run's summary.
    void columnsOfPoints(QPolygonF &line, const QwtScaleMap &xMap, const QwtScaleMap &yMap, int from, int to) const;
    bool columnsOfRun(QPolygonF &line, const QwtScaleMap &xMap, const QwtScaleMap &yMap, int from, int to) const;

    struct Drawing {
        double xs1 = 0, xs2 = 0, xp1 = 0, xp2 = 0, ys1 = 0, ys2 = 0, yp1 = 0, yp2 = 0;
        QRectF canvas;
        const void *points = nullptr;
    };
    mutable Drawing drawing;
    mutable int drawnFirst = -1;
    mutable int drawnLast = -1;
    mutable int drawnVertices = 0;
};

#endif
