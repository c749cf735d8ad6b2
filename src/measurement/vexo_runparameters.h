#ifndef VEXO_RUNPARAMETERS_H
#define VEXO_RUNPARAMETERS_H

// The block parameters of one measurement run of the generic window, derived
// from the sampling frequency and the stop condition.

#include <QtGlobal>

struct Vexo_RunParameters
{
    qint64 totalSamples = 0;        // samples of a limited run (an hour's worth when continuous)
    double plotWindowSeconds = 1.0; // width of the scrolling time window
    int blockSize = 0;              // samples per hand-over
    int blockLimit = 0;             // blocks the capture thread reads, 0 for no limit
    int timeoutMs = 0;              // how long the window waits for one block
    bool continuous = false;

    static Vexo_RunParameters compute(double samplingFrequency, bool continuous, double limitSeconds);
    // The smallest power of two at or above x (1 for x at or below 1).
    static int powerOfTwoAtLeast(double x);
};

#endif
