/*
 * Computes mean, peak-to-peak and noise over a half-open range of a series, and turns them into
 * table texts. compute() hands display values made from a run to runFigures() and walks other
 * series itself, in two passes because the spread needs the finished mean. The remaining functions
 * are independent helpers that find the start of a time window, extract a unit, format numbers and
 * choose an axis range. Nothing is kept between calls.
 */
#include "measurement/vexo_statistics.h"

#include <algorithm>
#include <cmath>

#include "base/vexo_displaytext.h"

namespace {

// The figures of a run's series made from its codes: the values walked in
// their order as below, and for the whole run the mean from the sum kept as
// the samples came, the extremes from the summary and the spread from the
// count of each code, which cost the same at any length.
Vexo_Statistics::Figures runFigures(const Vexo_RunSamples &run, int mode, int first, int end)
{
    Vexo_Statistics::Figures f;
    const int count = end - first;
    double low = 0.0, high = 0.0;
    // The sum and the code counts describe the complete run, so a partial range cannot use them
    // and is walked below.
    if (first == 0 && end == run.count()) {
        run.valueRange(mode, first, end, low, high);
        f.mean = run.valueSum(mode) / count;
        f.peakToPeak = high - low;
        const std::vector<quint32> &codes = run.codeCounts();
        long double squares = 0.0L;
        for (int c = 0; c < Vexo_RunSamples::CodeCount; ++c) {
            if (codes[size_t(c)] == 0)
                continue;
            const double d = run.valueOf(mode, c - Vexo_RunSamples::CodeOffset) - f.mean;
            // Weighted by how often the code came: a code seen three times adds its squared
            // deviation three times.
            squares += static_cast<long double>(d * d) * codes[size_t(c)];
        }
        f.rmsNoise = count > 1 ? std::sqrt(double(squares) / (count - 1)) : 0.0;
        return f;
    }
    double sum = 0.0;
    bool any = false;
    run.forEachValue(mode, first, end, [&](double v) {
        sum += v;
        // The first value seeds both extremes; starting from 0 would give a wrong low for values
        // that are all positive.
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    });
    f.mean = sum / count;
    f.peakToPeak = high - low;
    double squares = 0.0;
    const double mean = f.mean;
    run.forEachValue(mode, first, end, [&](double v) {
        const double d = v - mean;
        squares += d * d;
    });
    f.rmsNoise = count > 1 ? std::sqrt(squares / (count - 1)) : 0.0;
    return f;
}

} // namespace

Vexo_Statistics::Figures Vexo_Statistics::compute(const Vexo_Series &values, int first, int end)
{
    Figures f;
    const int count = end - first;
    // An empty or reversed range returns zeros, which also keeps the divisions by count here and
    // in runFigures() away from 0.
    if (count <= 0)
        return f;
    if (const Vexo_RunSamples *run = values.runSamples()) {
        // A run's times have a negative mode and take the general walk below.
        if (values.runMode() >= 0 && first >= 0 && end <= values.size())
            return runFigures(*run, values.runMode(), first, end);
    }
    double sum = 0.0;
    double low = values.at(first), high = low;
    for (int i = first; i < end; ++i) {
        const double v = values.at(i);
        sum += v;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    f.mean = sum / count;
    f.peakToPeak = high - low;
    double squares = 0.0;
    for (int i = first; i < end; ++i) {
        const double d = values.at(i) - f.mean;
        squares += d * d;
    }
    // For 1, 2, 3 the mean is 2 and the squares add up to 2, so the result is sqrt(2 / 2) = 1. A
    // single value gives 0 instead of dividing by 0.
    f.rmsNoise = count > 1 ? std::sqrt(squares / (count - 1)) : 0.0;
    return f;
}

int Vexo_Statistics::windowStart(const Vexo_Series &times, int n, double windowSeconds)
{
    const int m = std::min(n, times.size());
    if (m <= 0)
        return 0;
    const double limit = times.at(m - 1) - windowSeconds;
    // Written as a negation so that a limit that is not a number also starts the window at 0.
    if (!(limit > 0.0))
        return 0;
    const int firstNotBelow = int(std::lower_bound(times.constBegin(), times.constBegin() + m, limit) - times.constBegin());
    // Steps back to the last sample before the limit. With times 0 to 10 one second apart and a
    // window of 3, the limit is 7, the search finds index 7 and the result is 6.
    return firstNotBelow > 0 ? firstNotBelow - 1 : 0;
}

QString Vexo_Statistics::unitOf(const QString &displayText)
{
    const int open = displayText.lastIndexOf(QLatin1Char('('));
    const int close = displayText.lastIndexOf(QLatin1Char(')'));
    // Also covers a closing bracket that comes before the last opening one, where the length below
    // would be negative.
    if (open < 0 || close < 0 || close <= open)
        return QString();
    return displayText.mid(open + 1, close - open - 1);
}

QString Vexo_Statistics::formatNumber(double value)
{
    return Vexo_DisplayText::number(value, value < 1.0 ? 'e' : 'g', 6);
}

QStringList Vexo_Statistics::figureTexts(const Vexo_Series &values, int first, int end, const QString &unit)
{
    if (end - first <= 1)
        return QStringList();
    const Figures f = compute(values, first, end);
    // Number and unit go in through one arg() call, so a percent sign in the unit is not taken for
    // a placeholder.
    return {QStringLiteral("%1 %2").arg(formatNumber(f.mean), unit),
            QStringLiteral("%1 %2pp").arg(formatNumber(f.peakToPeak), unit),
            QStringLiteral("%1 %2 rms").arg(formatNumber(f.rmsNoise), unit)};
}

void Vexo_Statistics::automaticRange(double low, double high, double &rangeMin, double &rangeMax)
{
    // A flat series has no spread to scale, and the formula below would give a range of zero
    // width.
    if (low == high) {
        rangeMin = low - 0.1;
        rangeMax = low + 0.1;
    } else {
        // This is the centre minus five spreads, multiplied out. For 1 and 2 the range runs from
        // -3.5 to 6.5, ten times the spread of 1 around 1.5.
        rangeMin = 5.5 * low - 4.5 * high;
        rangeMax = 5.5 * high - 4.5 * low;
    }
}
