#ifndef VEXO_STATISTICS_H
#define VEXO_STATISTICS_H

// The figures of the measured-performance table and the helpers around them.

#include <QString>
#include <QStringList>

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

    // The text between the last "(" and the last ")", empty without either.
    static QString unitOf(const QString &displayText);
    // Exponent format below 1, general format otherwise (6 digits), in the
    // user's number format.
    static QString formatNumber(double value);
    // The three cells of the measured-performance table for
    // values[first] .. values[end - 1] in the unit: mean, peak-to-peak and
    // RMS noise. Empty when there are fewer than two values.
    static QStringList figureTexts(const Vexo_Series &values, int first, int end, const QString &unit);

    // The automatic value range for values between low and high: ten times
    // their spread, centred on them; 0.1 either side of a flat series.
    static void automaticRange(double low, double high, double &rangeMin, double &rangeMax);
};

#endif
