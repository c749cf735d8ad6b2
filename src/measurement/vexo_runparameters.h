#ifndef VEXO_RUNPARAMETERS_H
#define VEXO_RUNPARAMETERS_H

// The block parameters of one measurement run, derived from the sampling
// frequency and the stop condition by one of two rules: the generic
// window's, which hands over a power of two of samples per block and reads a
// limited run as one block, and the device window's, which hands over one
// second of samples per block and scrolls a 10 s window.

#include <QThread>
#include <QtGlobal>

struct Vexo_RunParameters
{
    double samplingFrequency = 0.0; // samples per second
    qint64 totalSamples = 0;        // samples of a limited run (an hour's worth when continuous)
    double plotWindowSeconds = 1.0; // width of the scrolling time window
    int blockSize = 0;              // samples per hand-over
    int blockLimit = 0;             // blocks the capture thread reads, 0 for no limit
    int timeoutMs = 0;              // how long the window waits for one block
    bool continuous = false;
    // Whether the plot scrolls and the statistics cover the scrolling window
    // while the run goes on.
    bool scrolling = false;
    QThread::Priority priority = QThread::HighestPriority;

    // The generic window's rule: blocks of the smallest power of two at or
    // above the sampling frequency in a continuous run; a limited run is one
    // block of the smallest power of two at or above its total.
    static Vexo_RunParameters powerOfTwoBlocks(double samplingFrequency, bool continuous, double limitSeconds);
    // The device window's rule: blocks of one second of samples, a 10 s
    // window, and as many blocks as a limited run needs.
    static Vexo_RunParameters secondBlocks(double samplingFrequency, bool continuous, double limitSeconds);

    // The smallest power of two at or above x (1 for x at or below 1).
    static int powerOfTwoAtLeast(double x);
};

#endif
