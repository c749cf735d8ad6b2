#include "measurement/vexo_plotcurve.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include "measurement/vexo_seriesview.h"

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
        const double lo = qMin(xMap.s1(), xMap.s2());
        const double hi = qMax(xMap.s1(), xMap.s2());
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

    // The samples of the current column: the first one's position, and
    // the lowest and highest value with the order in which they came.
    bool open = false;
    double column = 0.0, columnX = 0.0;
    double low = 0.0, high = 0.0;
    int lowAt = 0, highAt = 0, count = 0;
    auto close = [&]() {
        if (!open)
            return;
        if (count == 1) {
            line << QPointF(columnX, low);
        } else if (lowAt <= highAt) {
            line << QPointF(columnX, low) << QPointF(columnX, high);
        } else {
            line << QPointF(columnX, high) << QPointF(columnX, low);
        }
    };
    for (int i = from; i <= to; ++i) {
        const QPointF sample = points->sample(size_t(i));
        const double x = xMap.transform(sample.x());
        const double y = yMap.transform(sample.y());
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double c = std::floor(x);
        if (!open || c != column) {
            close();
            open = true;
            column = c;
            columnX = x;
            low = high = y;
            lowAt = highAt = i;
            count = 1;
            continue;
        }
        ++count;
        if (y < low) {
            low = y;
            lowAt = i;
        }
        if (y > high) {
            high = y;
            highAt = i;
        }
    }
    close();
    drawnVertices = line.size();

    painter->setPen(pen());
    // Points far outside the canvas are cut at its edges, as Qwt's own
    // drawing does, so that the lines keep their slopes.
    const QRectF room = canvasRect.adjusted(-10, -10, 10, 10);
    if (!room.contains(line.boundingRect()))
        line = QwtClipper::clipPolygonF(room, line);
    QwtPainter::drawPolyline(painter, line);
}
