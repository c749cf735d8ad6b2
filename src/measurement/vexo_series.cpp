/*
 * Keeps a sequence of doubles either as its own chunks or as a reference to a shared run with a
 * mode and a length; run is null in the first state, and chunks stays empty in the second. Reads
 * go through at(), which picks the source, so copying out, counting and comparing work alike in
 * both. Appending to a run's series first passes through keepValues(), which switches the state.
 */
#include "measurement/vexo_series.h"

#include <algorithm>

Vexo_Series::Vexo_Series(std::initializer_list<double> values)
{
    for (double value : values)
        append(value);
}

Vexo_Series::Vexo_Series(const QVector<double> &values)
{
    for (double value : values)
        append(value);
}

Vexo_Series::Vexo_Series(const Vexo_Series &other)
{
    *this = other;
}

Vexo_Series::Vexo_Series(Vexo_Series &&other) noexcept
    : chunks(std::move(other.chunks)), length(other.length), run(std::move(other.run)), mode(other.mode)
{
    // The int members are only copied by a move, so the source is reset by hand; otherwise it
    // would report a length with no chunks behind it.
    other.chunks.clear();
    other.length = 0;
    other.run.reset();
    other.mode = -1;
}

Vexo_Series Vexo_Series::runTimes(const std::shared_ptr<const Vexo_RunSamples> &samples, int count)
{
    Vexo_Series series;
    if (!samples)
        return series;
    series.run = samples;
    // Clamped to the run: with 60 samples, a count of 100 gives 60 and a count of -5 gives 0.
    series.length = std::max(0, std::min(count, samples->count()));
    return series;
}

Vexo_Series Vexo_Series::runValues(const std::shared_ptr<const Vexo_RunSamples> &samples, int mode, int count)
{
    if (!samples || !samples->hasMode(mode))
        return Vexo_Series();
    Vexo_Series series = runTimes(samples, count);
    series.mode = mode;
    return series;
}

void Vexo_Series::keepValues()
{
    if (!run)
        return;
    // Built aside because at(i) still reads through run; the move assignment then replaces run
    // with the finished chunks.
    Vexo_Series own;
    for (int i = 0; i < length; ++i)
        own.append(at(i));
    *this = std::move(own);
}

Vexo_Series &Vexo_Series::operator=(const Vexo_Series &other)
{
    if (this == &other)
        return *this;
    clear();
    if (other.run) {
        run = other.run;
        mode = other.mode;
        length = other.length;
        return *this;
    }
    for (size_t c = 0; c < other.chunks.size(); ++c) {
        // The last chunk may be partly filled, and its remainder was never initialised: a length
        // of 20000 copies 16384 values, then 3616.
        const int filled = std::min(ChunkSize, other.length - int(c) * ChunkSize);
        chunks.emplace_back(new double[ChunkSize]);
        std::copy(other.chunks[c].get(), other.chunks[c].get() + filled, chunks.back().get());
    }
    length = other.length;
    return *this;
}

Vexo_Series &Vexo_Series::operator=(Vexo_Series &&other) noexcept
{
    if (this != &other) {
        chunks = std::move(other.chunks);
        length = other.length;
        run = std::move(other.run);
        mode = other.mode;
        other.chunks.clear();
        other.length = 0;
        other.run.reset();
        other.mode = -1;
    }
    return *this;
}

Vexo_Series::~Vexo_Series() = default;

void Vexo_Series::clear()
{
    chunks.clear();
    chunks.shrink_to_fit();
    length = 0;
    run.reset();
    mode = -1;
}

QVector<double> Vexo_Series::toVector() const
{
    return mid(0);
}

QVector<double> Vexo_Series::mid(int position, int n) const
{
    position = std::max(0, std::min(position, length));
    // A negative n means up to the end; with 10 values, mid(8, 5) gives the two at 8 and 9.
    const int end = n < 0 ? length : std::min(length, position + n);
    QVector<double> values;
    values.reserve(end - position);
    for (int i = position; i < end; ++i)
        values.append(at(i));
    return values;
}

int Vexo_Series::count(double value) const
{
    return int(std::count(begin(), end(), value));
}

bool Vexo_Series::operator==(const Vexo_Series &other) const
{
    // Lengths are compared first because std::equal reads other as far as this series goes. Values
    // decide, so a run's series can equal a stored one.
    return length == other.length && std::equal(begin(), end(), other.begin());
}
