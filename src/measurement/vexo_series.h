#ifndef VEXO_SERIES_H
#define VEXO_SERIES_H

// One converted series of a run (sample times, or the values of one display
// mode), stored in chunks of fixed size. Appending never moves what is
// already stored, so a run of a week grows at the same cost per block as a
// run of a minute: no block pays for copying the whole history, as a single
// contiguous vector does each time it outgrows its room.
//
// The interface is the part of QVector that the measurement code uses;
// copies are deep (the window's series are never copied during a run).

#include <QVector>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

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

    int size() const { return length; }
    int count() const { return length; }
    // How many values equal value.
    int count(double value) const;
    bool isEmpty() const { return length == 0; }
    // Room before the next chunk is needed.
    int capacity() const { return int(chunks.size()) * ChunkSize; }

    double at(int i) const { return chunks[size_t(i >> ChunkBits)][i & (ChunkSize - 1)]; }
    double operator[](int i) const { return at(i); }
    double first() const { return at(0); }
    double last() const { return at(length - 1); }

    void append(double value)
    {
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
    std::vector<std::unique_ptr<double[]>> chunks;
    int length = 0;
};

#endif
