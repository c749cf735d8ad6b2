/*
 * Keeps a summary of a run's codes that grows as samples come in, and answers range queries from
 * it. extendTo() reads the new codes in order, applies the moving average and hands each result to
 * take(), which updates the counts, the value sums and the open buckets; a bucket that fills is
 * stored and passed up a level. extremes() joins stored buckets with single codes, and
 * valueRange() builds on it where a mode's table is strictly monotonic. Both cut their range to
 * the samples taken so far, so extendTo() has to run first.
 */
#include "measurement/vexo_runsamples.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 when the table rises strictly from code to code, -1 when it falls
// strictly, 0 otherwise (a tie, or a value that is not a number).
int directionOf(const QVector<double> &table)
{
    if (table.size() != Vexo_RunSamples::CodeCount)
        return 0;
    // Each pair of neighbours can rule out one direction or both, and the loop stops once neither
    // is left. A table with a flat stretch, such as one clipped at its ends, gives 0, and so does
    // one with an infinite value.
    bool rising = true, falling = true;
    for (int c = 1; c < table.size() && (rising || falling); ++c) {
        const double a = table.at(c - 1), b = table.at(c);
        if (!std::isfinite(a) || !std::isfinite(b))
            return 0;
        rising = rising && b > a;
        falling = falling && b < a;
    }
    return rising ? 1 : falling ? -1 : 0;
}

} // namespace

void Vexo_RunSamples::Level::append(const Bucket &bucket, bool lowFirst)
{
    // A chunk is added when count reaches a multiple of 4096 and a word of order bits at each
    // multiple of 64, so back() is the right place for index count in both.
    if ((count & (ChunkSize - 1)) == 0)
        chunks.emplace_back(new Bucket[ChunkSize]);
    chunks.back()[count & (ChunkSize - 1)] = bucket;
    if ((count & 63) == 0)
        bits.push_back(0);
    if (lowFirst)
        bits.back() |= quint64(1) << (count & 63);
    ++count;
}

qint64 Vexo_RunSamples::Level::bytes() const
{
    return qint64(chunks.size()) * ChunkSize * qint64(sizeof(Bucket)) + qint64(bits.capacity()) * 8;
}

// Pieces are numbered in the order of the calls, so callers must go through a range from front to
// back. Strict comparisons keep the earlier piece on a tie: codes 5, 3, 3 give highAt 0 and lowAt
// 1, so the high comes first.
void Vexo_RunSamples::Running::take(int low, int high, bool lowFirst)
{
    if (!e.any) {
        e.any = true;
        e.low = low;
        e.high = high;
        lowAt = highAt = pieces;
        lowPieceFirst = lowFirst;
    } else {
        // The first piece with the lowest (highest) code is where that code
        // first comes.
        if (low < e.low) {
            e.low = low;
            lowAt = pieces;
            lowPieceFirst = lowFirst;
        }
        if (high > e.high) {
            e.high = high;
            highAt = pieces;
        }
    }
    ++pieces;
}

Vexo_RunSamples::Extremes Vexo_RunSamples::Running::result() const
{
    Extremes r = e;
    // Both in one piece: that piece knows their order.
    r.lowFirst = lowAt < highAt || (lowAt == highAt && lowPieceFirst);
    return r;
}

Vexo_RunSamples::Vexo_RunSamples(const Vexo_CodeBuffer &codes, const Conversion &conversion)
    : buffer(codes), conv(conversion), counts(CodeCount, 0)
{
    // A length below 1 becomes 1, which makes the offset 0 and keeps the divisions by it valid.
    conv.averageLength = std::max(1, conv.averageLength);
    offset = conv.averageLength - 1;
    const int n = conv.tables.size();
    tables.resize(size_t(n), nullptr);
    directions.resize(size_t(n), 0);
    sums.resize(size_t(n), 0.0);
    for (int m = 0; m < n; ++m) {
        if (conv.tables.at(m).size() != CodeCount) {
            conv.tables[m].clear(); // no values
            continue;
        }
        // Points into the tables held by conv, so conv.tables must not change after this. A mode
        // without a full table keeps nullptr, which take() skips.
        tables[size_t(m)] = conv.tables.at(m).constData();
        directions[size_t(m)] = directionOf(conv.tables.at(m));
    }
}

int Vexo_RunSamples::code(int i) const
{
    const int L = conv.averageLength;
    // With an average of 4, series index 0 is the run's sample 3 and averages codes 0 to 3.
    const int j = i + offset;
    if (L == 1)
        return buffer.code(j);
    int sum = 0;
    for (int k = j - L + 1; k <= j; ++k)
        sum += buffer.code(k);
    return sum / L;
}

void Vexo_RunSamples::codes(int first, int n, int *out) const
{
    const int L = conv.averageLength;
    if (n <= 0)
        return;
    if (L == 1) {
        buffer.codes(first, n, out);
        return;
    }
    const int j = first + offset;
    int sum = 0;
    for (int k = j - L + 1; k <= j; ++k)
        sum += buffer.code(k);
    out[0] = sum / L;
    // The sum slides: one code enters and one leaves, so the full window is added up once per
    // call. Length 3 over codes 1, 2, 4, -9 gives sums 7 and -3, hence 2 and -1.
    for (int i = 1; i < n; ++i) {
        sum += buffer.code(j + i) - buffer.code(j + i - L);
        out[i] = sum / L;
    }
}

void Vexo_RunSamples::take(int code)
{
    ++counts[size_t(code + CodeOffset)];
    for (size_t m = 0; m < tables.size(); ++m) {
        if (tables[m])
            sums[m] += tables[m][code + CodeOffset];
    }
    open[0].take(code, code, true);
    // Goes up a level only when the bucket below has just filled. Sample 256 closes the 16th
    // bucket of 16, which is the 16th piece of the next level, so the bucket of 256 closes too.
    for (int level = 0; level < Levels && open[size_t(level)].pieces == 16; ++level) {
        const Extremes e = open[size_t(level)].result();
        levels[size_t(level)].append(Bucket{qint16(e.low), qint16(e.high)}, e.lowFirst);
        open[size_t(level)] = Running();
        if (level + 1 < Levels)
            open[size_t(level + 1)].take(e.low, e.high, e.lowFirst);
    }
    ++length;
}

void Vexo_RunSamples::extendTo(qint64 end)
{
    end = std::min<qint64>(end, buffer.size());
    const int L = conv.averageLength;
    for (; taken < end; ++taken) {
        const int j = int(taken);
        const int c = buffer.code(j);
        if (L == 1) {
            take(c);
            continue;
        }
        // The sum carries over between calls. With length 4, sample 3 gives the first value;
        // sample 4 then adds code 4 and drops code 0.
        averageSum += c;
        if (j >= L)
            averageSum -= buffer.code(j - L);
        if (j >= L - 1)
            take(int(averageSum / L));
    }
}

Vexo_RunSamples::Extremes Vexo_RunSamples::extremes(int first, int end) const
{
    Running r;
    first = std::max(first, 0);
    end = std::min(end, length);
    int pos = first;
    int block[16];
    while (pos < end) {
        // The largest whole bucket that starts here and ends within the range.
        bool took = false;
        // Tries the largest size first. Range 10 to 300 reads 6 single codes up to 16, then 17
        // buckets of 16 up to 288, then 12 single codes.
        for (int level = Levels; level >= 1 && !took; --level) {
            const int bits = level * LevelBits;
            const int size = 1 << bits;
            if ((pos & (size - 1)) != 0 || qint64(pos) + size > end)
                continue;
            const int index = pos >> bits;
            const Level &l = levels[size_t(level - 1)];
            if (index >= l.size())
                continue;
            const Bucket &b = l.at(index);
            r.take(b.low, b.high, l.lowFirst(index));
            pos += size;
            took = true;
        }
        if (took)
            continue;
        // Single samples up to the next bucket of 16.
        const int n = std::min(end - pos, 16 - (pos & 15));
        codes(pos, n, block);
        for (int k = 0; k < n; ++k)
            r.take(block[k], block[k], true);
        pos += n;
    }
    return r.result();
}

bool Vexo_RunSamples::valueRange(int mode, int first, int end, double &low, double &high) const
{
    first = std::max(first, 0);
    end = std::min(end, length);
    if (first >= end || !hasMode(mode))
        return false;
    if (direction(mode) != 0) {
        // In a falling table the lowest code has the highest value, hence the min and max below.
        const Extremes e = extremes(first, end);
        const double a = valueOf(mode, e.low), b = valueOf(mode, e.high);
        low = std::min(a, b);
        high = std::max(a, b);
        return true;
    }
    bool found = false;
    forEachValue(mode, first, end, [&](double v) {
        if (!found) {
            low = high = v;
            found = true;
        } else {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    });
    return found;
}

qint64 Vexo_RunSamples::bytes() const
{
    qint64 total = qint64(buffer.capacity()) * 2 + qint64(counts.size()) * qint64(sizeof(quint32));
    for (const Level &level : levels)
        total += level.bytes();
    for (const QVector<double> &table : conv.tables)
        total += qint64(table.size()) * qint64(sizeof(double));
    return total;
}
