#ifndef REFERENCES_H
#define REFERENCES_H

// The references the plot's cost is measured against, each the least work
// that puts the same picture on the canvas (white, the dotted grid at the
// axes' major ticks, the curve as one polyline of the lowest and highest
// value of each pixel column, in their order), from the benchmark's own
// plain copy of the samples shown:
//
//  - CanvasBound: drawn with QPainter into a QImage of the canvas's size;
//  - DirectPainter: Qwt's own way, on a plot of its own with the canvas's
//    size (no axes: the canvas alone, like the bound): where the view has
//    moved, its scales are set and its canvas replotted (background, grid
//    and curve, repainted at once); where it has not, only the samples added
//    since are drawn, by QwtPlotDirectPainter. A scrolling view moves with
//    every block, so there it is the canvas replot.
//
// Neither draws tick labels or titles: the program's axes change their
// labels once a second at most, and a picture that keeps them needs no
// new labels per block.

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QVector>
#include <algorithm>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_directpainter.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>

#include "measurement/vexo_qwtplotform.h"
#include "measurement/vexo_statistics.h"

namespace Bench {

// The samples the plot shows, as the benchmark's own plain arrays, taken
// from the plot's curve after each block (outside any timing).
class Shown
{
public:
    QVector<double> t, v;

    void clear()
    {
        t.clear();
        v.clear();
        taken = 0;
    }
    // Takes the curve's new points; keeps only the last keepSeconds.
    void follow(const Vexo_QwtPlotForm *form, double keepSeconds)
    {
        const qint64 n = form->curvePointCount();
        if (n < taken)
            clear();
        if (taken == 0 && n > 0) {
            // The first point of the last keepSeconds (the times are ordered).
            const double from = form->curvePoint(int(n - 1)).x() - keepSeconds;
            qint64 low = 0, high = n - 1;
            while (low < high) {
                const qint64 middle = (low + high) / 2;
                if (form->curvePoint(int(middle)).x() < from)
                    low = middle + 1;
                else
                    high = middle;
            }
            taken = low;
        }
        for (qint64 i = taken; i < n; ++i) {
            const QPointF p = form->curvePoint(int(i));
            t.append(p.x());
            v.append(p.y());
        }
        taken = n;
        if (!t.isEmpty()) {
            const int drop = int(std::lower_bound(t.constBegin(), t.constEnd(), t.last() - keepSeconds) - t.constBegin());
            if (drop > t.size() / 2) {
                t.remove(0, drop);
                v.remove(0, drop);
            }
        }
    }

private:
    qint64 taken = 0;
};

// What a scrolling plot shows of the samples: the last windowSeconds (or
// the first windowSeconds while the run is shorter), the value range the
// window's automatic scale gives over the visible samples.
struct View {
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    int first = 0; // first visible sample
};

inline View scrollingView(const Shown &s, double windowSeconds)
{
    View view;
    const int n = s.t.size();
    if (n == 0)
        return view;
    const double right = s.t.at(n - 1);
    if (right - s.t.at(0) < windowSeconds) {
        view.xMin = s.t.at(0);
        view.xMax = view.xMin + windowSeconds;
    } else {
        view.xMin = right - windowSeconds;
        view.xMax = right;
    }
    view.first = int(std::lower_bound(s.t.constBegin(), s.t.constEnd(), view.xMin) - s.t.constBegin());
    double low = s.v.at(view.first), high = low;
    for (int i = view.first; i < n; ++i) {
        low = std::min(low, s.v.at(i));
        high = std::max(high, s.v.at(i));
    }
    Vexo_Statistics::automaticRange(low, high, view.yMin, view.yMax);
    return view;
}

// The polyline of samples from .. to - 1 with one lowest and one highest
// point per pixel column, in their order; map(x) and map(y) give pixels.
template <typename MapX, typename MapY>
void columnPolyline(const double *t, const double *v, int from, int to, MapX mapX, MapY mapY, QPolygonF &points)
{
    points.resize(0);
    int column = INT_MIN;
    double low = 0, high = 0;
    int lowAt = 0, highAt = 0;
    double x = 0;
    auto flush = [&]() {
        if (column == INT_MIN)
            return;
        if (lowAt == highAt) {
            points << QPointF(x, mapY(low));
        } else if (lowAt < highAt) {
            points << QPointF(x, mapY(low)) << QPointF(x, mapY(high));
        } else {
            points << QPointF(x, mapY(high)) << QPointF(x, mapY(low));
        }
    };
    for (int i = from; i < to; ++i) {
        const double px = mapX(t[i]);
        const int c = int(std::floor(px));
        const double value = v[i];
        if (c != column) {
            flush();
            column = c;
            x = c;
            low = high = value;
            lowAt = highAt = i;
        } else if (value < low) {
            low = value;
            lowAt = i;
        } else if (value > high) {
            high = value;
            highAt = i;
        }
    }
    flush();
}

// The major ticks an axis of the plot has for the range (Qwt's default of
// at most 8 major steps).
inline QList<double> majorTicks(double from, double to)
{
    QwtLinearScaleEngine engine;
    return engine.divideScale(from, to, 8, 5).ticks(QwtScaleDiv::MajorTick);
}

class CanvasBound
{
public:
    void setSize(const QSize &size)
    {
        image = QImage(size, QImage::Format_RGB32);
        // The grid's dotted lines (1 pixel on, 2 off) as textures: a vertical
        // line takes row 0 of its texture, a horizontal one column 0.
        QImage vertical(3, 3, QImage::Format_RGB32), horizontal(3, 3, QImage::Format_RGB32);
        vertical.fill(Qt::white);
        horizontal.fill(Qt::white);
        for (int i = 0; i < 3; ++i) {
            vertical.setPixelColor(i, 0, QColor(Qt::gray));
            horizontal.setPixelColor(0, i, QColor(Qt::gray));
        }
        verticalDots = QBrush(vertical);
        horizontalDots = QBrush(horizontal);
    }
    QSize size() const { return image.size(); }
    int vertices() const { return points.size(); }
    const QImage &picture() const { return image; }

    // The scrolling window's picture.
    void draw(const Shown &s, double windowSeconds)
    {
        const View view = scrollingView(s, windowSeconds);
        draw(s.t.constData(), s.v.constData(), qMax(view.first - 1, 0), s.t.size(), view);
    }

    // Samples from .. to - 1 in the given view.
    void draw(const double *t, const double *v, int from, int to, const View &view)
    {
        const double w = image.width() - 1, h = image.height() - 1;
        const double sx = w / (view.xMax - view.xMin), sy = h / (view.yMax - view.yMin);
        const auto mapX = [&](double x) { return (x - view.xMin) * sx; };
        const auto mapY = [&](double y) { return (view.yMax - y) * sy; };
        image.fill(Qt::white);
        QPainter p(&image);
        // With a clip the raster engine draws thin lines on its fast path
        // (a widget's painter always has one); without, about 20 times slower.
        p.setClipRect(image.rect());
        for (double tick : majorTicks(view.xMin, view.xMax))
            p.fillRect(QRectF(std::round(mapX(tick)), 0, 1, image.height()), verticalDots);
        for (double tick : majorTicks(view.yMin, view.yMax))
            p.fillRect(QRectF(0, std::round(mapY(tick)), image.width(), 1), horizontalDots);
        columnPolyline(t, v, from, to, mapX, mapY, points);
        p.setPen(QPen(Qt::black, 0));
        p.drawPolyline(points);
    }

private:
    QImage image;
    QBrush verticalDots, horizontalDots;
    QPolygonF points;
};

// A curve drawn as the benchmark's polyline, from the benchmark's arrays.
class ColumnCurve : public QwtPlotCurve
{
public:
    const Shown *shown = nullptr;

protected:
    void drawSeries(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap, const QRectF &,
                    int from, int to) const override
    {
        // The plot asks for all (to: -1); from the last sample before the
        // view's left end on.
        if (to < 0 || to >= shown->t.size())
            to = shown->t.size() - 1;
        const double left = std::min(xMap.s1(), xMap.s2());
        const int visible = int(std::lower_bound(shown->t.constBegin(), shown->t.constEnd(), left) - shown->t.constBegin());
        from = std::max(from, visible - 1);
        columnPolyline(
            shown->t.constData(), shown->v.constData(), from, to + 1,
            [&](double x) { return xMap.transform(x); }, [&](double y) { return yMap.transform(y); }, points);
        painter->setPen(pen());
        painter->drawPolyline(points);
    }

private:
    mutable QPolygonF points;
};

// The points of a Shown, for the curve's size.
class ShownData : public QwtSeriesData<QPointF>
{
public:
    explicit ShownData(const Shown *shown) : shown(shown) {}
    size_t size() const override { return size_t(shown->t.size()); }
    QPointF sample(size_t i) const override { return QPointF(shown->t.at(int(i)), shown->v.at(int(i))); }
    QRectF boundingRect() const override { return QRectF(); }

private:
    const Shown *shown;
};

class DirectPainter
{
public:
    DirectPainter()
    {
        plot.enableAxis(QwtPlot::yLeft, false);
        plot.enableAxis(QwtPlot::xBottom, false);
        plot.setCanvasBackground(QBrush(Qt::white));
        plot.setAutoReplot(false);
        grid.attach(&plot);
        curve.attach(&plot);
        // As the program's canvas: painted straight into the window, without
        // a pixmap of its own (the window keeps what the direct painter adds
        // over it); repainted at once, so that the picture is complete when
        // draw() returns.
        auto *canvas = static_cast<QwtPlotCanvas *>(plot.canvas());
        canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
        canvas->setPaintAttribute(QwtPlotCanvas::ImmediatePaint, true);
    }
    // A canvas of this size, the grid and curve pens of the plot copied.
    void setUp(const QSize &canvasSize, const QPen &gridPen, const QPen &curvePen, const Shown *shown)
    {
        grid.setMajorPen(gridPen);
        curve.setPen(curvePen);
        curve.shown = shown;
        curve.setData(new ShownData(shown));
        plot.show();
        plot.resize(canvasSize);
        QCoreApplication::processEvents();
        plot.resize(canvasSize + (plot.size() - plot.canvas()->size()));
        QCoreApplication::processEvents();
    }
    QSize canvasSize() const { return plot.canvas()->size(); }

    void draw(const Shown &s, double windowSeconds)
    {
        const View view = scrollingView(s, windowSeconds);
        const int n = s.t.size();
        if (view.xMin == shownView.xMin && view.xMax == shownView.xMax && view.yMin == shownView.yMin
            && view.yMax == shownView.yMax && drawn > 0 && drawn <= n) {
            painter.drawSeries(&curve, drawn - 1, n - 1);
        } else {
            plot.setAxisScale(QwtPlot::xBottom, view.xMin, view.xMax);
            plot.setAxisScale(QwtPlot::yLeft, view.yMin, view.yMax);
            plot.updateAxes();
            static_cast<QwtPlotCanvas *>(plot.canvas())->replot();
            shownView = view;
        }
        drawn = n;
    }
    QImage picture() { return plot.canvas()->grab().toImage(); }

private:
    QwtPlot plot;
    QwtPlotGrid grid;
    ColumnCurve curve;
    QwtPlotDirectPainter painter;
    View shownView;
    int drawn = 0;
};

} // namespace Bench

#endif
