/*
 * Feeds a plot curve from the window's own time and value series through pointers, without
 * copying. size() looks both series up again, and count(), the bounds and the two searches go
 * through it first. sample() reads whatever was resolved last, so after the map has changed the
 * size must be asked for before any point is read.
 */
#include "measurement/vexo_seriesview.h"

#include <algorithm>

namespace {
const Vexo_Series &emptySeries()
{
    static const Vexo_Series empty;
    return empty;
}
}

Vexo_SeriesView::Vexo_SeriesView(const Vexo_Series *times, const QMap<int, Vexo_Series> *series, int key)
    : times(times), series(series), key(key), xs(times), ys(nullptr)
{
    resolve();
}

// Clearing or refilling the map can leave the old value pointer dangling, hence the fresh look-up.
// A null map or an absent key gives the shared empty series, so neither pointer is null
// afterwards.
void Vexo_SeriesView::resolve() const
{
    xs = times ? times : &emptySeries();
    const auto it = series ? series->constFind(key) : QMap<int, Vexo_Series>::const_iterator();
    ys = series && it != series->constEnd() ? &it.value() : &emptySeries();
}

size_t Vexo_SeriesView::size() const
{
    resolve();
    return size_t(qMin(xs->size(), ys->size()));
}

QPointF Vexo_SeriesView::sample(size_t i) const
{
    return QPointF(xs->at(int(i)), ys->at(int(i)));
}

QRectF Vexo_SeriesView::boundingRect() const
{
    const int n = count();
    if (n == 0)
        return QRectF(1.0, 1.0, -2.0, -2.0); // invalid, as Qwt's own series give
    double minX = xs->at(0), maxX = minX, minY = ys->at(0), maxY = minY;
    for (int i = 1; i < n; ++i) {
        const double px = xs->at(i), py = ys->at(i);
        minX = qMin(minX, px);
        maxX = qMax(maxX, px);
        minY = qMin(minY, py);
        maxY = qMax(maxY, py);
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

int Vexo_SeriesView::lowerBound(double t) const
{
    const int n = count();
    // Times beyond the shorter series are left out, so a time without a value is not found.
    return int(std::lower_bound(xs->constBegin(), xs->constBegin() + n, t) - xs->constBegin());
}

int Vexo_SeriesView::upperBound(double t) const
{
    const int n = count();
    return int(std::upper_bound(xs->constBegin(), xs->constBegin() + n, t) - xs->constBegin());
}

bool Vexo_SeriesView::refersTo(const Vexo_Series *t, const QMap<int, Vexo_Series> *s, int k) const
{
    return times == t && series == s && key == k;
}
