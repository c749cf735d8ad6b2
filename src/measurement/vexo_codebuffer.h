#ifndef VEXO_CODEBUFFER_H
#define VEXO_CODEBUFFER_H

// The raw samples of a run, held once: the converter's 16-bit code of each
// (the lower 16 bits of the raw word, all that the conversion and the run
// store use), two bytes a sample, in chunks of fixed size that never move.
// Appending never copies what is already stored, however long the run.
//
// One thread appends (the capture thread), any thread reads: a reader sees
// the samples up to size(), each of them complete, without a lock (the
// count is published after the codes it covers are written). Copies share
// the codes: a run's converted series keep the codes they were made from
// while the capture thread starts the next run in a buffer of its own
// (clear() and assigning words give this buffer new storage and leave the
// copies as they are). Only one of the copies may append.

#include <QVector>
#include <QtGlobal>
#include <atomic>
#include <initializer_list>
#include <memory>

class Vexo_CodeBuffer
{
public:
    // 65536 codes (128 KiB) a chunk; at most 32767 chunks, just under 2^31
    // samples (more than 700 days at 32 samples per second).
    static constexpr int ChunkBits = 16;
    static constexpr int ChunkSize = 1 << ChunkBits;
    static constexpr int MaxChunks = (1 << 15) - 1;
    static constexpr int MaxSize = MaxChunks * ChunkSize;

    Vexo_CodeBuffer();
    Vexo_CodeBuffer(std::initializer_list<int> words);
    Vexo_CodeBuffer(const QVector<int> &words); // NOLINT: words become codes where a vector is at hand
    Vexo_CodeBuffer &operator=(std::initializer_list<int> words);
    Vexo_CodeBuffer &operator=(const QVector<int> &words);

    // Samples appended so far (safe from any thread).
    int size() const;
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    bool isFull() const { return size() >= MaxSize; }
    // Room before the next chunk is needed.
    int capacity() const;

    // Sample i's code as a word (0 .. 65535), and as the two's-complement
    // code it stands for (-32768 .. 32767). i below size().
    int at(int i) const { return word(i); }
    int operator[](int i) const { return word(i); }
    int word(int i) const { return storage->chunks[i >> ChunkBits][i & (ChunkSize - 1)]; }
    int code(int i) const { return qint16(quint16(word(i))); }
    // The codes of samples first .. first + n - 1 (all below size()).
    void codes(int first, int n, int *out) const;
    void words(int first, int n, int *out) const;

    // Appends the lower 16 bits of each word; returns how many fitted (all
    // unless the buffer is full). Only one thread appends.
    int append(const int *words, int n);
    void append(int word) { append(&word, 1); }
    Vexo_CodeBuffer &operator<<(int word)
    {
        append(word);
        return *this;
    }

    // New, empty storage for this buffer; copies keep the old one.
    void clear();
    // Whether both refer to the same storage.
    bool sharesWith(const Vexo_CodeBuffer &other) const { return storage == other.storage; }

    QVector<int> mid(int position, int n = -1) const;
    QVector<int> toVector() const { return mid(0); }

    bool operator==(const QVector<int> &words) const;
    bool operator!=(const QVector<int> &words) const { return !(*this == words); }

private:
    struct Storage {
        Storage();
        ~Storage();
        Storage(const Storage &) = delete;
        Storage &operator=(const Storage &) = delete;
        // MaxChunks entries, null until the chunk is needed; an entry is
        // written once, before the count that covers it is published.
        quint16 **chunks = nullptr;
        std::atomic<int> length{0};
        std::atomic<int> allocated{0}; // chunks made
    };
    std::shared_ptr<Storage> storage;
};

#endif
