#ifndef VEXO_PLOTCURVE_H
#define VEXO_PLOTCURVE_H

// The plot's curve. When its data is a Vexo_SeriesView (ordered times) it
// draws only the points that the time axis shows, plus one on either side
// so that the line runs to the canvas edges; the look-up is a binary search,
// so drawing costs the same however long the run has been.

#include <qwt_plot_curve.h>

class Vexo_PlotCurve : public QwtPlotCurve
{
public:
    explicit Vexo_PlotCurve(const QString &title = QString());

    // Index range [first, last] of the last drawing (-1, -1 before any).
    int lastDrawnFirst() const { return drawnFirst; }
    int lastDrawnLast() const { return drawnLast; }

protected:
    void drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
                    const QRectF &canvasRect, int from, int to) const override;

private:
    mutable int drawnFirst = -1;
    mutable int drawnLast = -1;
};

#endif
