#ifndef VEXO_SERIESVIEW_H
#define VEXO_SERIESVIEW_H

// A curve's data that refers to the window's series instead of copying them:
// x from a vector of times, y from a vector of values, either given directly
// or as one entry of a map of series (looked up again whenever the curve asks
// for its size, so the map may be cleared and refilled in between).
//
// The x values must be in non-decreasing order (the sample times of a run
// are); the look-ups by time are binary searches that rely on it.

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <qwt_series_data.h>

class Vexo_SeriesView : public QwtSeriesData<QPointF>
{
public:
    Vexo_SeriesView(const QVector<double> *times, const QVector<double> *values);
    Vexo_SeriesView(const QVector<double> *times, const QMap<int, QVector<double>> *series, int key);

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

    bool refersTo(const QVector<double> *times, const QMap<int, QVector<double>> *series, int key) const;
    bool refersTo(const QVector<double> *times, const QVector<double> *values) const;

private:
    void resolve() const;

    const QVector<double> *times;
    const QMap<int, QVector<double>> *series = nullptr;
    int key = -1;
    const QVector<double> *values = nullptr;
    // The vectors the points are read from, refreshed by size().
    mutable const QVector<double> *xs;
    mutable const QVector<double> *ys;
};

#endif
