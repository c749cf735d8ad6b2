#include "measurement/vexo_plotcurve.h"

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
    if (const Vexo_SeriesView *view = dynamic_cast<const Vexo_SeriesView *>(data())) {
        const double lo = qMin(xMap.s1(), xMap.s2());
        const double hi = qMax(xMap.s1(), xMap.s2());
        const int first = qMax(view->lowerBound(lo) - 1, 0);
        const int last = qMin(view->upperBound(hi), n - 1);
        from = qMax(from, first);
        to = qMin(to, last);
    }
    drawnFirst = from;
    drawnLast = to;
    if (from > to)
        return;
    QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
}
