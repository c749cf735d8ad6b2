#ifndef VEXO_SERIESVIEW_H
#define VEXO_SERIESVIEW_H

// A curve's data that refers to the window's series instead of copying them:
// x from the series of times, y from one entry of a map of series (looked up
// again whenever the curve asks for its size, so the map may be cleared and
// refilled in between).
//
// The x values must be in non-decreasing order (the sample times of a run
// are); the look-ups by time are binary searches that rely on it.

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <qwt_series_data.h>

#include "measurement/vexo_series.h"

class Vexo_SeriesView : public QwtSeriesData<QPointF>
{
public:
    Vexo_SeriesView(const Vexo_Series *times, const QMap<int, Vexo_Series> *series, int key);

    // Number of points: the shorter of the two vectors (0 without values).
    size_t size() const override;
    QPointF sample(size_t i) const override;
    // Bounds of all points (computed on every call).
    QRectF boundingRect() const override;

    int count() const { return int(size()); }
    double x(int i) const { return xs->at(i); }
    double y(int i) const { return ys->at(i); }

    // First index whose time is at or after t (count() when none is).
    int lowerBound(double t) const;
    // First index whose time is after t (count() when none is).
    int upperBound(double t) const;

    bool refersTo(const Vexo_Series *times, const QMap<int, Vexo_Series> *series, int key) const;

private:
    void resolve() const;

    const Vexo_Series *times;
    const QMap<int, Vexo_Series> *series;
    int key;
    // The series the points are read from, refreshed by size().
    mutable const Vexo_Series *xs;
    mutable const Vexo_Series *ys;
};

#endif
