/*
 * Narrows a requested sample range to the visible times, thins it to at most two vertices per
 * pixel column and paints the polyline. drawSeries records the scales, canvas, data and indices in
 * mutable members, from which the plot form decides whether painting only newer samples will do.
 * drawColumns asks columnsOfRun for the vertices first and falls back on columnsOfPoints, so both
 * must build the same polyline.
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
    double x = 0.0;
    double low = 0.0;
    double high = 0.0;
    int lowAt = 0;
    int highAt = 0;
    int count = 0;

    void take(double y, int i)
    {
        const bool first = count++ == 0;
        // Strict comparisons keep the earliest index on a tie: 5, 2, 8, 2 at indices 10 to 13 give
        // low 2 at 11 and high 8 at 12, so low is emitted first.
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

bool Vexo_PlotCurve::lastDrawingWas(const QwtScaleMap &xMap, const QwtScaleMap &yMap, const QRectF &canvasRect,
                                    const QwtSeriesData<QPointF> *points) const
{
    // Equality is exact, as a slight rescale already moves the pixels drawn before. The data is
    // compared by address only, so samples appended to the same series leave the answer true.
    return drawnLast >= 0 && drawing.points == points && drawing.canvas == canvasRect && drawing.xs1 == xMap.s1()
           && drawing.xs2 == xMap.s2() && drawing.xp1 == xMap.p1() && drawing.xp2 == xMap.p2()
           && drawing.ys1 == yMap.s1() && drawing.ys2 == yMap.s2() && drawing.yp1 == yMap.p1()
           && drawing.yp2 == yMap.p2();
}

void Vexo_PlotCurve::drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                                const QRectF &canvasRect, int from, int to) const
{
    const int n = int(dataSize());
    if (n <= 0)
        return;
    // Qwt passes -1 for up to the last sample.
    if (to < 0 || to >= n)
        to = n - 1;
    if (from < 0)
        from = 0;
    const Vexo_SeriesView *view = dynamic_cast<const Vexo_SeriesView *>(data());
    if (view) {
        const double lo = qMin(xMap.s1(), xMap.s2());
        const double hi = qMax(xMap.s1(), xMap.s2());
        const int first = qMax(view->lowerBound(lo) - 1, 0);
        const int last = qMin(view->upperBound(hi), n - 1);
        // Intersecting keeps a partial request partial: when only samples 500 to 520 are asked
        // for, older visible ones are not drawn again.
        from = qMax(from, first);
        to = qMin(to, last);
    }
    // Recorded before the empty-range return, so a drawing that shows no sample still replaces the
    // previous record.
    drawing = Drawing{xMap.s1(), xMap.s2(), xMap.p1(), xMap.p2(), yMap.s1(), yMap.s2(), yMap.p1(), yMap.p2(),
                      canvasRect, data()};
    drawnFirst = from;
    drawnLast = to;
    drawnVertices = 0;
    if (from > to)
        return;
    // Symbols, fitted curves and other styles need the individual samples, so they go to Qwt with
    // the narrowed range; drawnVertices then stays 0.
    if (view && style() == Lines && !symbol() && !testCurveAttribute(Fitted))
        drawColumns(painter, xMap, yMap, canvasRect, from, to);
    else
        QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
}

void Vexo_PlotCurve::columnsOfPoints(QPolygonF &line, const QwtScaleMap &xMap, const QwtScaleMap &yMap, int from,
                                     int to) const
{
    const QwtSeriesData<QPointF> *points = data();
    PixelColumn current;
    double column = 0.0;
    auto close = [&]() {
        if (current.count == 0)
            return;
        if (current.count == 1) {
            line << QPointF(current.x, current.low);
        } else if (current.lowAt <= current.highAt) {
            line << QPointF(current.x, current.low) << QPointF(current.x, current.high);
        } else {
            line << QPointF(current.x, current.high) << QPointF(current.x, current.low);
        }
    };
    for (int i = from; i <= to; ++i) {
        const QPointF sample = points->sample(size_t(i));
        const double x = xMap.transform(sample.x());
        const double y = yMap.transform(sample.y());
        // A NaN taken first would stay both low and high, as every comparison with it is false.
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double c = std::floor(x);
        if (current.count == 0 || c != column) {
            // The finished column goes out before its successor overwrites it: x of 41.2 and 41.9
            // share column 41, 42.0 begins the next.
            close();
            current = PixelColumn();
            current.x = x;
            column = c;
        }
        current.take(y, i);
    }
    // The last column has no successor to push it out.
    close();
}

bool Vexo_PlotCurve::columnsOfRun(QPolygonF &line, const QwtScaleMap &xMap, const QwtScaleMap &yMap, int from,
                                  int to) const
{
    const auto *view = dynamic_cast<const Vexo_SeriesView *>(data());
    int mode = -1;
    const Vexo_RunSamples *run = view ? view->run(&mode) : nullptr;
    // The summary's extremes of the codes are those of the values only
    // where the values follow the codes strictly.
    if (!run || run->direction(mode) == 0)
        return false;
    auto columnOf = [&](int i) { return std::floor(xMap.transform(run->time(i))); };
    for (int i = from; i <= to;) {
        const double x = xMap.transform(run->time(i));
        const double column = std::floor(x);
        // The column's samples: up to the first whose column differs (the
        // columns follow the times), found by doubling steps, then halving.
        int inside = i, step = 1;
        int outside = to + 1;
        while (inside + step <= to) {
            if (columnOf(inside + step) != column) {
                outside = inside + step;
                break;
            }
            inside += step;
            step *= 2;
        }
        // inside stays in the column, outside past it or past the range. From i = 100 with the
        // column ending at 112, the probes 101, 103, 107 and 115 leave 107 and 115; halving then
        // tries 111, 113 and 112 and ends with outside = 113.
        while (outside - inside > 1) {
            const int middle = inside + (outside - inside) / 2;
            if (columnOf(middle) != column)
                outside = middle;
            else
                inside = middle;
        }
        if (outside == i + 1) {
            line << QPointF(x, yMap.transform(run->value(mode, i)));
        } else {
            // The extremes are codes. Where values fall as codes rise, the low code gives the
            // higher value; both points are drawn anyway, so only their order counts.
            const Vexo_RunSamples::Extremes e = run->extremes(i, outside);
            // The two values in the order in which they first come; for
            // one code twice the same point, as the walk gives it.
            const double yLow = yMap.transform(run->valueOf(mode, e.low));
            const double yHigh = yMap.transform(run->valueOf(mode, e.high));
            if (e.lowFirst)
                line << QPointF(x, yLow) << QPointF(x, yHigh);
            else
                line << QPointF(x, yHigh) << QPointF(x, yLow);
        }
        if (!std::isfinite(x) || !std::isfinite(line.last().y()))
            return false; // the walk leaves such points out
        i = outside;
    }
    return true;
}

void Vexo_PlotCurve::drawColumns(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                                 const QRectF &canvasRect, int from, int to) const
{
    QPolygonF line;
    line.reserve(qMin(to - from + 1, 2 * int(canvasRect.width()) + 8));
    if (!columnsOfRun(line, xMap, yMap, from, to)) {
        // columnsOfRun may have added columns before giving up; kept, they would be drawn twice.
        line.resize(0);
        columnsOfPoints(line, xMap, yMap, from, to);
    }
    // Taken before the clipping, which can change the number.
    drawnVertices = line.size();

    painter->setPen(pen());
    // Points far outside the canvas are cut at its edges, as Qwt's own
    // drawing does, so that the lines keep their slopes.
    const QRectF room = canvasRect.adjusted(-10, -10, 10, 10);
    if (!room.contains(line.boundingRect()))
        line = QwtClipper::clipPolygonF(room, line);
    QwtPainter::drawPolyline(painter, line);
}
