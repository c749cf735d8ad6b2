/*
 * Keeps raw words as 16-bit codes in fixed chunks held by shared storage. append() fills chunks
 * first and publishes the new length last, and size() reads that length, so a reader that stays
 * below size() finds finished codes without a lock. Assignment runs clear() and then append(),
 * which moves this buffer to new storage and leaves its copies on the old one.
 */
#include "measurement/vexo_codebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

Vexo_CodeBuffer::Storage::Storage()
{
    // Zeroed pages that stay untouched until a chunk is made.
    chunks = static_cast<quint16 **>(std::calloc(MaxChunks, sizeof(quint16 *)));
    if (!chunks)
        throw std::bad_alloc();
}

Vexo_CodeBuffer::Storage::~Storage()
{
    // Chunks are made in index order without gaps, so the first allocated entries are exactly
    // those to delete.
    const int made = allocated.load();
    for (int c = 0; c < made; ++c)
        delete[] chunks[c];
    std::free(chunks);
}

Vexo_CodeBuffer::Vexo_CodeBuffer()
    : storage(std::make_shared<Storage>())
{
}

Vexo_CodeBuffer::Vexo_CodeBuffer(std::initializer_list<int> words)
    : Vexo_CodeBuffer()
{
    append(words.begin(), int(words.size()));
}

Vexo_CodeBuffer::Vexo_CodeBuffer(const QVector<int> &words)
    : Vexo_CodeBuffer()
{
    append(words.constData(), words.size());
}

Vexo_CodeBuffer &Vexo_CodeBuffer::operator=(std::initializer_list<int> words)
{
    clear();
    append(words.begin(), int(words.size()));
    return *this;
}

Vexo_CodeBuffer &Vexo_CodeBuffer::operator=(const QVector<int> &words)
{
    clear();
    append(words.constData(), words.size());
    return *this;
}

int Vexo_CodeBuffer::size() const
{
    return storage->length.load(std::memory_order_acquire);
}

int Vexo_CodeBuffer::capacity() const
{
    return storage->allocated.load(std::memory_order_relaxed) * ChunkSize;
}

void Vexo_CodeBuffer::codes(int first, int n, int *out) const
{
    // Sign-extended here, unlike words(): a stored 0xFFFF comes out as -1, there as 65535.
    for (int i = 0; i < n; ++i)
        out[i] = code(first + i);
}

void Vexo_CodeBuffer::words(int first, int n, int *out) const
{
    for (int i = 0; i < n; ++i)
        out[i] = word(first + i);
}

int Vexo_CodeBuffer::append(const int *words, int n)
{
    Storage &s = *storage;
    int length = s.length.load(std::memory_order_relaxed);
    n = std::min(n, MaxSize - length);
    for (int i = 0; i < n;) {
        const int c = length >> ChunkBits;
        // The length is published only after the loop, so if this allocation throws, the samples
        // already written by this call stay invisible.
        if (c >= s.allocated.load(std::memory_order_relaxed)) {
            s.chunks[c] = new quint16[ChunkSize];
            s.allocated.store(c + 1, std::memory_order_relaxed);
        }
        quint16 *chunk = s.chunks[c];
        const int offset = length & (ChunkSize - 1);
        // Fills up to the chunk's end at most: with length 65530 and n = 10, 6 words go into chunk
        // 0 and 4 into chunk 1.
        const int part = std::min(n - i, ChunkSize - offset);
        for (int k = 0; k < part; ++k)
            chunk[offset + k] = quint16(words[i + k]);
        i += part;
        length += part;
    }
    // Pairs with the acquire load in size(); a relaxed store could show the count before the
    // codes.
    s.length.store(length, std::memory_order_release);
    return n;
}

void Vexo_CodeBuffer::clear()
{
    // The pointer itself is not atomic: replacing it while another thread uses this same object
    // needs a lock around both.
    storage = std::make_shared<Storage>();
}

QVector<int> Vexo_CodeBuffer::mid(int position, int n) const
{
    const int length = size();
    position = std::max(0, std::min(position, length));
    // Clipped to what is stored: with 10 samples, mid(8, 5) returns 2 values and mid(12) none.
    const int end = n < 0 ? length : std::min(length, position + n);
    QVector<int> values(end - position);
    words(position, end - position, values.data());
    return values;
}

bool Vexo_CodeBuffer::operator==(const QVector<int> &words) const
{
    const int length = size();
    if (length != words.size())
        return false;
    for (int i = 0; i < length; ++i) {
        if (word(i) != (words.at(i) & 0xFFFF))
            return false;
    }
    return true;
}
