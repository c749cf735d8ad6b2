#include "measurement/vexo_runparameters.h"

int Vexo_RunParameters::powerOfTwoAtLeast(double x)
{
    int p = 1;
    while (p < x && p < (1 << 30))
        p *= 2;
    return p;
}

Vexo_RunParameters Vexo_RunParameters::compute(double samplingFrequency, bool continuous, double limitSeconds)
{
    Vexo_RunParameters r;
    r.continuous = continuous;
    if (continuous) {
        r.totalSamples = qint64(3600.0 * samplingFrequency);
        r.plotWindowSeconds = 1.0;
        r.blockSize = powerOfTwoAtLeast(samplingFrequency);
        r.blockLimit = 0;
    } else {
        r.totalSamples = qint64(limitSeconds * samplingFrequency);
        r.plotWindowSeconds = limitSeconds;
        r.blockSize = r.totalSamples > 0 ? powerOfTwoAtLeast(double(r.totalSamples)) : 0;
        r.blockLimit = 1;
    }
    r.timeoutMs = samplingFrequency > 0.0 ? int((r.blockSize / samplingFrequency + 5.0) * 1000.0) : 0;
    return r;
}
