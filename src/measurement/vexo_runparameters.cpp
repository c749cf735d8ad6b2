/*
 * Fills in the parameters of a run in two steps: runOf() sets what both rules share, then the rule
 * works out the block size, sample total and block limit. The timeout comes last in both because
 * it depends on the finished block size.
 */
#include "measurement/vexo_runparameters.h"

namespace {

// (B / fs + 5) s: a block's own time and five seconds to spare.
int blockTimeoutMs(int blockSize, double samplingFrequency)
{
    // A rate of zero or below gives 0 instead of dividing by it.
    return samplingFrequency > 0.0 ? int((blockSize / samplingFrequency + 5.0) * 1000.0) : 0;
}

// What every kind of run starts from: its rate, whether it goes on until
// stopped, whether the plot follows it and the capture thread's priority.
Vexo_RunParameters runOf(double samplingFrequency, bool continuous, bool scrolling, QThread::Priority priority)
{
    Vexo_RunParameters r;
    r.samplingFrequency = samplingFrequency;
    r.continuous = continuous;
    r.scrolling = scrolling;
    r.priority = priority;
    return r;
}

} // namespace

int Vexo_RunParameters::powerOfTwoAtLeast(double x)
{
    int p = 1;
    // The cap ends the doubling at 2^30, the largest power of two an int holds, so a larger x gets
    // a result below itself.
    while (p < x && p < (1 << 30))
        p *= 2;
    return p;
}

Vexo_RunParameters Vexo_RunParameters::powerOfTwoBlocks(double samplingFrequency, bool continuous, double limitSeconds)
{
    Vexo_RunParameters r = runOf(samplingFrequency, continuous, continuous, QThread::HighestPriority);
    if (continuous) {
        r.totalSamples = qint64(3600.0 * samplingFrequency);
        r.plotWindowSeconds = 1.0;
        r.blockSize = powerOfTwoAtLeast(samplingFrequency);
        r.blockLimit = 0;
    } else {
        r.totalSamples = qint64(limitSeconds * samplingFrequency);
        r.plotWindowSeconds = limitSeconds;
        // At 1024 samples per second and a 3 s limit, the total of 3072 gives one block of 4096
        // and a timeout of 9000 ms.
        r.blockSize = r.totalSamples > 0 ? powerOfTwoAtLeast(double(r.totalSamples)) : 0;
        r.blockLimit = 1;
    }
    r.timeoutMs = blockTimeoutMs(r.blockSize, samplingFrequency);
    return r;
}

Vexo_RunParameters Vexo_RunParameters::secondBlocks(double samplingFrequency, bool continuous, double limitSeconds)
{
    Vexo_RunParameters r = runOf(samplingFrequency, continuous, true, QThread::TimeCriticalPriority);
    r.plotWindowSeconds = 10.0;
    r.blockSize = int(samplingFrequency);
    r.totalSamples = qint64(limitSeconds * samplingFrequency);
    // Rounds up so that a partial last block is still read: 2500 samples in blocks of 1000 give 3.
    // The size check also guards the division.
    r.blockLimit = continuous || r.blockSize <= 0 ? 0 : int((r.totalSamples + r.blockSize - 1) / r.blockSize);
    r.timeoutMs = blockTimeoutMs(r.blockSize, samplingFrequency);
    return r;
}
