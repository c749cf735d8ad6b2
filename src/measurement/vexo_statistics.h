#ifndef VEXO_STATISTICS_H
#define VEXO_STATISTICS_H

// The figures of the measured-performance table and the helpers around them.

#include <QString>

#include "measurement/vexo_series.h"

class Vexo_Statistics
{
public:
    struct Figures {
        double mean = 0.0;
        double peakToPeak = 0.0;
        double rmsNoise = 0.0; // standard deviation with N - 1
    };

    // Mean, peak-to-peak and RMS noise of values[first] .. values[end - 1]
    // (at least two values).
    static Figures compute(const Vexo_Series &values, int first, int end);

    // First sample of the window over the last n samples while running: the
    // highest index whose time is below times[n - 1] - windowSeconds, or 0
    // when that difference is not above 0 or no index qualifies. The times
    // must be in non-decreasing order (binary search).
    static int windowStart(const Vexo_Series &times, int n, double windowSeconds);
    // The same, found by searching down from n - 1 (the defining rule).
    static int windowStartBySearchingDown(const Vexo_Series &times, int n, double windowSeconds);

    // The text between the last "(" and the last ")", empty without either.
    static QString unitOf(const QString &displayText);
    // Exponent format below 1, general format otherwise (6 digits).
    static QString formatNumber(double value);
};

#endif
