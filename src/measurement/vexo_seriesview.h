#ifndef VEXO_SERIESVIEW_H
#define VEXO_SERIESVIEW_H

// A curve's data that refers to the window's series instead of copying them:
// x from the series of times, y from one entry of a map of series (looked up
// again whenever the curve asks for its size, so the map may be cleared and
// refilled in between).
//
// The x values must be in non-decreasing order (the sample times of a run
// are); the look-ups by time are binary searches that rely on it.
//
// When both series are a run's series made from its codes (Vexo_Series,
// Vexo_RunSamples), the bounds, value ranges and histogram come from the
// run's summary and counts of codes: their cost does not grow with the
// run. The results are the same as the walk over every point gives.

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QVector>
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
    // Lowest and highest y of points first .. end - 1; false when none.
    bool valueRange(int first, int end, double &low, double &high) const;
    // The points' y counted into bins of the given width from low up: the
    // bin of y is floor((y - low) / width), those above the last bin in the
    // last; y below low (or not a number) in none.
    QVector<double> histogram(double low, double width, int bins) const;
    // The run both series are made from, when they are (with the y series'
    // display mode), else null.
    const Vexo_RunSamples *run(int *mode = nullptr) const;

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
