/*
 * Draws a curve at a cost bound to the visible part of it. drawSeries() first cuts the index range
 * to what the time axis shows, which needs the ordered times of a series view, and then either
 * hands the range to drawColumns() or leaves it to Qwt. drawColumns() walks the samples once,
 * gathers each pixel column in a PixelColumn and emits its extremes as polyline points. Both note
 * what they drew in mutable counters, since drawing is const.
 */
#include "measurement/vexo_plotcurve.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include "measurement/vexo_seriesview.h"

namespace {

// The samples of one pixel column: the first one's position, and the lowest
// and highest value with the order in which they came.
struct PixelColumn {
    // All values are paint device coordinates, not plot values.
    double x = 0.0;
    double low = 0.0;
    double high = 0.0;
    int lowAt = 0;
    int highAt = 0;
    int count = 0;

    void take(double y, int i)
    {
        // The first sample sets both ends, so the zeros above never count as values. On equal
        // values the earlier index stays.
        const bool first = count++ == 0;
        if (first || y < low) {
            low = y;
            lowAt = i;
        }
        if (first || y > high) {
            high = y;
            highAt = i;
        }
    }
};

} // namespace

Vexo_PlotCurve::Vexo_PlotCurve(const QString &title)
    : QwtPlotCurve(title)
{
}

void Vexo_PlotCurve::drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                                const QRectF &canvasRect, int from, int to) const
{
    const int n = int(dataSize());
    if (n <= 0)
        return;
    if (to < 0 || to >= n)
        to = n - 1;
    if (from < 0)
        from = 0;
    const Vexo_SeriesView *view = dynamic_cast<const Vexo_SeriesView *>(data());
    if (view) {
        // An inverted axis has s1 above s2.
        const double lo = qMin(xMap.s1(), xMap.s2());
        const double hi = qMax(xMap.s1(), xMap.s2());
        // Times 0, 1, 2, 3, 4 with 1.5 to 2.5 shown give 2 - 1 = 1 and 3, so samples 1 to 3 are
        // drawn.
        const int first = qMax(view->lowerBound(lo) - 1, 0);
        const int last = qMin(view->upperBound(hi), n - 1);
        from = qMax(from, first);
        to = qMin(to, last);
    }
    drawnFirst = from;
    drawnLast = to;
    drawnVertices = 0;
    if (from > to)
        return;
    // Symbols, fitting and other styles need every point, and without a view the times may be
    // unordered, so Qwt draws those.
    if (view && style() == Lines && !symbol() && !testCurveAttribute(Fitted))
        drawColumns(painter, xMap, yMap, canvasRect, from, to);
    else
        QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
}

void Vexo_PlotCurve::drawColumns(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                                 const QRectF &canvasRect, int from, int to) const
{
    const QwtSeriesData<QPointF> *points = data();
    QPolygonF line;
    line.reserve(qMin(to - from + 1, 2 * int(canvasRect.width()) + 8));

    PixelColumn current;
    double column = 0.0;
    auto close = [&]() {
        if (current.count == 0)
            return;
        if (current.count == 1) {
            line << QPointF(current.x, current.low);
        } else if (current.lowAt <= current.highAt) {
            // Values 5, 2, 9 give the points 2 and 9, both at the x of the first sample.
            line << QPointF(current.x, current.low) << QPointF(current.x, current.high);
        } else {
            line << QPointF(current.x, current.high) << QPointF(current.x, current.low);
        }
    };
    for (int i = from; i <= to; ++i) {
        const QPointF sample = points->sample(size_t(i));
        const double x = xMap.transform(sample.x());
        const double y = yMap.transform(sample.y());
        // A skipped sample leaves no gap: its neighbours are joined directly.
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double c = std::floor(x);
        // The count is tested too, because the initial column 0 may be a real one. Positions 12.2,
        // 12.9 and 13.1 make two columns, 12 and 13.
        if (current.count == 0 || c != column) {
            close();
            current = PixelColumn();
            current.x = x;
            column = c;
        }
        current.take(y, i);
    }
    // The last column has no successor that would close it.
    close();
    // Counted before clipping, which can add or remove points.
    drawnVertices = line.size();

    painter->setPen(pen());
    // Points far outside the canvas are cut at its edges, as Qwt's own
    // drawing does, so that the lines keep their slopes.
    const QRectF room = canvasRect.adjusted(-10, -10, 10, 10);
    if (!room.contains(line.boundingRect()))
        line = QwtClipper::clipPolygonF(room, line);
    QwtPainter::drawPolyline(painter, line);
}
