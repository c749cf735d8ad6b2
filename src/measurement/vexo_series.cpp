/*
 * Keeps doubles in separately allocated chunks of ChunkSize values, with length telling how many
 * are in use. Copies get chunks of their own, while moves hand the chunks over and leave the
 * source empty.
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
    : chunks(std::move(other.chunks)), length(other.length)
{
    // The move leaves the source's length as it was, so it is reset by hand to match the missing
    // chunks.
    other.chunks.clear();
    other.length = 0;
}

Vexo_Series &Vexo_Series::operator=(const Vexo_Series &other)
{
    // Without this check, self-assignment would clear the values before copying them.
    if (this == &other)
        return *this;
    clear();
    for (size_t c = 0; c < other.chunks.size(); ++c) {
        // Full chunks copy ChunkSize values, the last one only the remainder, since the rest of a
        // new chunk is uninitialised.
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
        other.chunks.clear();
        other.length = 0;
    }
    return *this;
}

Vexo_Series::~Vexo_Series() = default;

void Vexo_Series::clear()
{
    chunks.clear();
    chunks.shrink_to_fit();
    length = 0;
}

QVector<double> Vexo_Series::toVector() const
{
    return mid(0);
}

QVector<double> Vexo_Series::mid(int position, int n) const
{
    // Clamping makes out-of-range requests short or empty: with 10 values, mid(8, 5) returns two
    // and mid(12) none. A negative n reads to the end.
    position = std::max(0, std::min(position, length));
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
    // Lengths are compared first because std::equal reads as many values from other as this series
    // holds.
    return length == other.length && std::equal(begin(), end(), other.begin());
}
