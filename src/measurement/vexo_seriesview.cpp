/*
 * Presents two series owned elsewhere as the points of a curve. Calling size(), directly or
 * through count(), looks the series up again and refreshes xs and ys; sample(), x(), y() and run()
 * use what the last look-up found. After the map has changed, size() therefore has to come before
 * any point is read. Ranges, bounds and histogram ask run() whether the faster path through the
 * run's samples applies, and otherwise walk the points.
 */
#include "measurement/vexo_seriesview.h"

#include <algorithm>
#include <cmath>

namespace {
const Vexo_Series &emptySeries()
{
    // One shared empty series stands in for a missing one, so xs and ys are never null after
    // resolve() and the size simply becomes 0.
    static const Vexo_Series empty;
    return empty;
}
}

Vexo_SeriesView::Vexo_SeriesView(const Vexo_Series *times, const QMap<int, Vexo_Series> *series, int key)
    : times(times), series(series), key(key), xs(times), ys(nullptr)
{
    resolve();
}

void Vexo_SeriesView::resolve() const
{
    xs = times ? times : &emptySeries();
    const auto it = series ? series->constFind(key) : QMap<int, Vexo_Series>::const_iterator();
    // Points at the entry inside the map, not at a copy, so it is valid only as long as that entry
    // stays in the map.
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

const Vexo_RunSamples *Vexo_SeriesView::run(int *mode) const
{
    const Vexo_RunSamples *samples = ys->runSamples();
    // Both series must come from the same run, with y holding a display mode and x the times (a
    // negative mode). On any mismatch the caller's mode is left as it was.
    if (!samples || ys->runMode() < 0 || xs->runSamples() != samples || xs->runMode() >= 0)
        return nullptr;
    if (mode)
        *mode = ys->runMode();
    return samples;
}

QRectF Vexo_SeriesView::boundingRect() const
{
    // count() also refreshes xs and ys, which run() and the reads below depend on.
    const int n = count();
    if (n == 0)
        return QRectF(1.0, 1.0, -2.0, -2.0); // invalid, as Qwt's own series give
    int mode = -1;
    if (run(&mode)) {
        // The times rise with the index.
        double minY = 0.0, maxY = 0.0;
        valueRange(0, n, minY, maxY);
        const double minX = xs->at(0), maxX = xs->at(n - 1);
        return QRectF(minX, minY, maxX - minX, maxY - minY);
    }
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

bool Vexo_SeriesView::valueRange(int first, int end, double &low, double &high) const
{
    first = qMax(first, 0);
    end = qMin(end, count());
    // An empty range after clamping leaves low and high untouched, so callers have to look at the
    // result first.
    if (first >= end)
        return false;
    int mode = -1;
    if (const Vexo_RunSamples *samples = run(&mode))
        return samples->valueRange(mode, first, end, low, high);
    low = high = ys->at(first);
    for (int i = first + 1; i < end; ++i) {
        const double v = ys->at(i);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return true;
}

QVector<double> Vexo_SeriesView::histogram(double low, double width, int bins) const
{
    QVector<double> counts(bins, 0.0);
    auto put = [&](double y, double n) {
        // With low 0, width 0.5 and 4 bins, 1.2 goes to bin 2, while 7 gives 14 and ends in bin 3.
        // The limit is applied while k is still a double, as converting one too large for an int
        // is undefined.
        const double k = std::floor((y - low) / width);
        if (!(k >= 0.0)) // below the lowest value, or not a number
            return;
        counts[k > bins - 1 ? bins - 1 : int(k)] += n;
    };
    const int n = count();
    int mode = -1;
    const Vexo_RunSamples *samples = run(&mode);
    // The code counts cover the whole run, so they serve only when the view shows every sample; a
    // shorter view is walked point by point.
    if (samples && n == samples->count()) {
        // Every sample of the run: each code once, as often as it came.
        const std::vector<quint32> &codes = samples->codeCounts();
        for (int c = 0; c < Vexo_RunSamples::CodeCount; ++c) {
            // The index c is the code shifted up by CodeOffset, so the offset is taken off again
            // before the conversion to a value.
            if (codes[size_t(c)] > 0)
                put(samples->valueOf(mode, c - Vexo_RunSamples::CodeOffset), double(codes[size_t(c)]));
        }
        return counts;
    }
    for (int i = 0; i < n; ++i)
        put(ys->at(i), 1.0);
    return counts;
}

int Vexo_SeriesView::lowerBound(double t) const
{
    // Limits the search to times that also have a y value, since xs may be the longer series.
    const int n = count();
    return int(std::lower_bound(xs->constBegin(), xs->constBegin() + n, t) - xs->constBegin());
}

int Vexo_SeriesView::upperBound(double t) const
{
    const int n = count();
    // Equal times are all passed over: for times 0, 1, 1, 2 and t = 1 this gives 3, where
    // lowerBound() gives 1.
    return int(std::upper_bound(xs->constBegin(), xs->constBegin() + n, t) - xs->constBegin());
}

bool Vexo_SeriesView::refersTo(const Vexo_Series *t, const QMap<int, Vexo_Series> *s, int k) const
{
    return times == t && series == s && key == k;
}
