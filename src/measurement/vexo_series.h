#ifndef VEXO_SERIES_H
#define VEXO_SERIES_H

// One converted series of a run (sample times, or the values of one display
// mode), stored in chunks of fixed size. Appending never moves what is
// already stored, so a run of a week grows at the same cost per block as a
// run of a minute: no block pays for copying the whole history, as a single
// contiguous vector does each time it outgrows its room.
//
// A series may also be one of a run's series made from its raw codes
// (Vexo_RunSamples): the samples' times, or their values in one display
// mode, of the first so many samples of the run. Such a series holds
// nothing per sample; it is read like any other, and becomes a series of
// its own values when it is changed (appended to, cleared).
//
// The interface is the part of QVector that the measurement code uses;
// copies of stored values are deep (the window's series are never copied
// during a run), copies of a run's series share the run's samples.

#include <QVector>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "measurement/vexo_runsamples.h"

class Vexo_Series
{
public:
    // 16384 values (128 KiB) a chunk: a week at 32 samples per second is
    // about 1200 chunks.
    static constexpr int ChunkBits = 14;
    static constexpr int ChunkSize = 1 << ChunkBits;

    Vexo_Series() = default;
    Vexo_Series(std::initializer_list<double> values);
    Vexo_Series(const QVector<double> &values); // NOLINT: a series is built from a vector where one is at hand
    Vexo_Series(const Vexo_Series &other);
    Vexo_Series(Vexo_Series &&other) noexcept;
    Vexo_Series &operator=(const Vexo_Series &other);
    Vexo_Series &operator=(Vexo_Series &&other) noexcept;
    ~Vexo_Series();

    // The times of the first count samples of the run (with values), or
    // their values in a display mode (that has values).
    static Vexo_Series runTimes(const std::shared_ptr<const Vexo_RunSamples> &samples, int count);
    static Vexo_Series runValues(const std::shared_ptr<const Vexo_RunSamples> &samples, int mode, int count);
    // The run a run's series is made from (null for stored values), and
    // its display mode (-1 for the times).
    const Vexo_RunSamples *runSamples() const { return run.get(); }
    const std::shared_ptr<const Vexo_RunSamples> &sharedRunSamples() const { return run; }
    int runMode() const { return mode; }
    // A run's series of the same run and mode, now of count samples.
    void setRunCount(int count) { length = count; }

    int size() const { return length; }
    int count() const { return length; }
    // How many values equal value.
    int count(double value) const;
    bool isEmpty() const { return length == 0; }
    // Room before the next chunk is needed (none in a run's series).
    int capacity() const { return int(chunks.size()) * ChunkSize; }

    double at(int i) const
    {
        if (run)
            return mode < 0 ? run->time(i) : run->value(mode, i);
        return chunks[size_t(i >> ChunkBits)][i & (ChunkSize - 1)];
    }
    double operator[](int i) const { return at(i); }
    double first() const { return at(0); }
    double last() const { return at(length - 1); }

    void append(double value)
    {
        if (run)
            keepValues();
        if (length == capacity())
            chunks.emplace_back(new double[ChunkSize]);
        chunks[size_t(length >> ChunkBits)][length & (ChunkSize - 1)] = value;
        ++length;
    }
    Vexo_Series &operator<<(double value)
    {
        append(value);
        return *this;
    }
    // Empties the series and gives its memory back.
    void clear();

    QVector<double> toVector() const;
    QVector<double> mid(int position, int n = -1) const;

    bool operator==(const Vexo_Series &other) const;
    bool operator!=(const Vexo_Series &other) const { return !(*this == other); }

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = double;
        using difference_type = int;
        using pointer = const double *;
        using reference = double;

        const_iterator() = default;
        const_iterator(const Vexo_Series *series, int index) : series(series), index(index) {}
        double operator*() const { return series->at(index); }
        double operator[](int n) const { return series->at(index + n); }
        const_iterator &operator++() { ++index; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++index; return old; }
        const_iterator &operator--() { --index; return *this; }
        const_iterator operator--(int) { const_iterator old = *this; --index; return old; }
        const_iterator &operator+=(int n) { index += n; return *this; }
        const_iterator &operator-=(int n) { index -= n; return *this; }
        const_iterator operator+(int n) const { return const_iterator(series, index + n); }
        const_iterator operator-(int n) const { return const_iterator(series, index - n); }
        friend const_iterator operator+(int n, const const_iterator &it) { return it + n; }
        int operator-(const const_iterator &other) const { return index - other.index; }
        bool operator==(const const_iterator &other) const { return index == other.index; }
        bool operator!=(const const_iterator &other) const { return index != other.index; }
        bool operator<(const const_iterator &other) const { return index < other.index; }
        bool operator>(const const_iterator &other) const { return index > other.index; }
        bool operator<=(const const_iterator &other) const { return index <= other.index; }
        bool operator>=(const const_iterator &other) const { return index >= other.index; }

    private:
        const Vexo_Series *series = nullptr;
        int index = 0;
    };

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, length); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }

private:
    // Turns a run's series into one of its own values.
    void keepValues();

    std::vector<std::unique_ptr<double[]>> chunks;
    int length = 0;
    std::shared_ptr<const Vexo_RunSamples> run;
    int mode = -1;
};

#endif
