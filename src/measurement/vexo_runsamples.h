#ifndef VEXO_RUNSAMPLES_H
#define VEXO_RUNSAMPLES_H

// A run's samples as its display modes show them, made from the raw codes
// alone: sample i's time is its index over the samples per second, and its
// value in each display mode is looked up from its code in a table of that
// mode (one value per code, computed once by the device's conversion), so
// every value is exactly the one the conversion gives for that code. With a
// moving average the code of sample i is the average of the codes of i and
// the samples before it, and the first samples of the run (one fewer than
// the average's length) have no value.
//
// Nothing is kept per sample beyond the code itself. Built as the samples
// are taken (extendTo), and kept up to date with them:
//  - a summary of the codes: the lowest and the highest code of every 16,
//    256, 4096, 65536 and 1048576 samples, and which of the two comes first,
//    so that the extremes of any range of samples (a pixel column, the
//    visible window, the whole run) cost a few dozen look-ups however many
//    samples it holds;
//  - the count of each code, of which the histogram and the whole run's
//    spread are made;
//  - the sum of the values of each display mode, added in the samples'
//    order (the whole run's mean as a walk over all values gives it).
//
// Series indexes count the samples that have values: series index i is the
// run's sample i + firstSample().

#include <QVector>
#include <QtGlobal>
#include <array>
#include <memory>
#include <vector>

#include "measurement/vexo_codebuffer.h"

class Vexo_RunSamples
{
public:
    // Codes run from -32768 to 32767; a table has one value for each, the
    // value of code c at c + CodeOffset.
    static constexpr int CodeCount = 65536;
    static constexpr int CodeOffset = 32768;

    struct Conversion {
        double samplesPerSecond = 0.0;
        // Codes averaged into one (1: no average); the quotient is truncated
        // towards zero.
        int averageLength = 1;
        // By display mode: the value of each code, or empty when the mode
        // has no values.
        QVector<QVector<double>> tables;
    };

    // The lowest and highest code of a range of samples and the order in
    // which they first come.
    struct Extremes {
        int low = 0;
        int high = 0;
        // The first sample with the lowest code comes at or before the
        // first with the highest.
        bool lowFirst = true;
        bool any = false;
    };

    Vexo_RunSamples(const Vexo_CodeBuffer &codes, const Conversion &conversion);
    Vexo_RunSamples(const Vexo_RunSamples &) = delete;
    Vexo_RunSamples &operator=(const Vexo_RunSamples &) = delete;

    const Vexo_CodeBuffer &codes() const { return buffer; }
    const Conversion &conversion() const { return conv; }

    // Takes the run's samples up to sample end - 1 (as far as the code
    // buffer has them; never back).
    void extendTo(qint64 end);

    // Samples with values so far, and the run's index of the first.
    int count() const { return length; }
    int firstSample() const { return offset; }
    int modes() const { return conv.tables.size(); }
    bool hasMode(int mode) const { return mode >= 0 && mode < conv.tables.size() && !conv.tables.at(mode).isEmpty(); }

    double time(int i) const { return double(qint64(i) + offset) / conv.samplesPerSecond; }
    // Code of series index i, after the average.
    int code(int i) const;
    double value(int mode, int i) const { return tables[size_t(mode)][code(i) + CodeOffset]; }
    // Codes of series indexes first .. first + n - 1.
    void codes(int first, int n, int *out) const;
    // The value of a code in a mode.
    double valueOf(int mode, int code) const { return tables[size_t(mode)][code + CodeOffset]; }

    // Extremes over series indexes first .. end - 1.
    Extremes extremes(int first, int end) const;
    // Whether a mode's values follow its codes strictly, rising (1) or
    // falling (-1): then the extremes of the codes give those of the
    // values. 0: they do not (or the mode has no values).
    int direction(int mode) const { return hasMode(mode) ? directions[size_t(mode)] : 0; }
    // Lowest and highest value of a mode over first .. end - 1 (false when
    // the range is empty).
    bool valueRange(int mode, int first, int end, double &low, double &high) const;

    // How many samples (of all so far) have each code, at code + CodeOffset.
    const std::vector<quint32> &codeCounts() const { return counts; }
    // The sum of all values of a mode so far, in the samples' order.
    double valueSum(int mode) const { return hasMode(mode) ? sums[size_t(mode)] : 0.0; }

    // Calls f(value) for each value of a mode from first to end - 1, in order.
    template <typename F>
    void forEachValue(int mode, int first, int end, F f) const
    {
        const double *table = tables[size_t(mode)];
        int block[256];
        for (int i = first; i < end;) {
            const int n = qMin(end - i, 256);
            codes(i, n, block);
            for (int k = 0; k < n; ++k)
                f(table[block[k] + CodeOffset]);
            i += n;
        }
    }

    // Bytes the samples' codes and everything kept about them take.
    qint64 bytes() const;

private:
    static constexpr int Levels = 5;   // buckets of 16^1 .. 16^5 samples
    static constexpr int LevelBits = 4;

    struct Bucket {
        qint16 low;
        qint16 high;
    };
    // A level of the summary: its buckets, with the order bit of each, in
    // chunks that never move.
    class Level
    {
    public:
        int size() const { return count; }
        const Bucket &at(int i) const { return chunks[size_t(i >> ChunkBits)][i & (ChunkSize - 1)]; }
        bool lowFirst(int i) const { return (bits[size_t(i >> 6)] >> (i & 63)) & 1u; }
        void append(const Bucket &bucket, bool lowFirst);
        qint64 bytes() const;

    private:
        static constexpr int ChunkBits = 12;
        static constexpr int ChunkSize = 1 << ChunkBits;
        std::vector<std::unique_ptr<Bucket[]>> chunks;
        std::vector<quint64> bits;
        int count = 0;
    };
    // Extremes of the pieces of a range taken in their order.
    struct Running {
        Extremes e;
        int lowAt = 0, highAt = 0;
        bool lowPieceFirst = true;
        int pieces = 0;
        void take(int low, int high, bool lowFirst);
        Extremes result() const;
    };

    void take(int code);

    Vexo_CodeBuffer buffer;
    Conversion conv;
    std::vector<const double *> tables;
    std::vector<int> directions;
    std::vector<double> sums;
    std::vector<quint32> counts;
    std::array<Level, Levels> levels;
    std::array<Running, Levels> open; // the bucket of each level being filled
    int offset = 0;
    int length = 0;
    qint64 taken = 0;      // the run's samples taken (including the first without values)
    qint64 averageSum = 0; // of the codes in the average's reach
};

#endif
