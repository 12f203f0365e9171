/*
 * Keeps a growing sequence in heap blocks of equal size and finds an element by division: the
 * quotient of its index picks the block, the remainder the place inside it. Single appends go
 * through AppendArray, which obtains its blocks first, then copies, and raises the count last. At
 * and CopyOut trust the caller's index, while InPlace and IndexOf check theirs against the count.
 */
#pragma once

#include "waveform/core/vXListBase.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// The heap list: elements in chunks of 32,768, a chunk allocated when its
// first element is appended, behind a table of at most 1,572,864 chunks.
// Pointers stay valid until Clear (chunks never move).
template <typename T> class vXListRAM : public vXListBase<T>
{
    Q_DECLARE_TR_FUNCTIONS(vXListRAM)
public:
    static constexpr qint64 ChunkElements = 32768;
    static constexpr qint64 MaxChunks = 1572864;

    vXListRAM() = default;
    ~vXListRAM() override { Clear(); }

    // The table holds owning raw pointers, so a copied list would delete the same chunks a second
    // time in Clear().
    vXListRAM(const vXListRAM &) = delete;
    vXListRAM &operator=(const vXListRAM &) = delete;

    void Clear() override
    {
        for (T *chunk : m_chunks)
            delete[] chunk;
        m_chunks.clear();
        // clear() keeps the table's capacity; this asks to give that memory back as well.
        m_chunks.shrink_to_fit();
        m_count = 0;
        m_error.clear();
    }
    qint64 Count() const override { return m_count; }

    bool Append(const T *value) override { return AppendArray(value, 1); }

    bool AppendArray(const T *values, qint64 n) override
    {
        if (n <= 0)
            return true;
        // Comparing n with the room left, instead of adding it to m_count, cannot overflow for a
        // huge n. The limit is 1,572,864 * 32,768 = 51,539,607,552 elements.
        if (n > MaxChunks * ChunkElements - m_count) {
            m_error = tr("The list cannot hold more than %1 elements").arg(MaxChunks * ChunkElements);
            return false;
        }
        // Allocate every chunk the call needs first, so a failure changes nothing.
        const qint64 chunksNeeded = (m_count + n + ChunkElements - 1) / ChunkElements;
        const size_t chunksBefore = m_chunks.size();
        try {
            while (qint64(m_chunks.size()) < chunksNeeded) {
                T *chunk = new (std::nothrow) T[ChunkElements];
                if (!chunk)
                    throw std::bad_alloc();
                m_chunks.push_back(chunk);
            }
        } catch (const std::bad_alloc &) {
            // Only the chunks this call added are freed. m_count has not moved yet, so the
            // elements already stored stay readable.
            for (size_t i = chunksBefore; i < m_chunks.size(); ++i)
                delete[] m_chunks[i];
            m_chunks.resize(chunksBefore);
            m_error = tr("Memory not enough!");
            return false;
        }
        qint64 done = 0;
        while (done < n) {
            const qint64 index = m_count + done;
            const qint64 inChunk = index % ChunkElements;
            // A copy stops at the chunk's end. With 32,760 elements stored and n = 10, the first
            // pass copies 8 into chunk 0 and the second 2 to the start of chunk 1.
            const qint64 take = std::min(n - done, ChunkElements - inChunk);
            std::memcpy(m_chunks[size_t(index / ChunkElements)] + inChunk, values + done,
                        size_t(take) * sizeof(T));
            done += take;
        }
        m_count += n;
        return true;
    }

    // No range check: index must lie in 0 to Count() - 1.
    T *At(qint64 index) override { return m_chunks[size_t(index / ChunkElements)] + index % ChunkElements; }

    qint64 IndexOf(const T *value, qint64 from, qint64 to = -1) override
    {
        if (m_count == 0 || from < 0 || from >= m_count)
            return -1;
        // `to` is inclusive, and a negative or too large one means the last element. A search
        // bound of 0 or more can only shorten the range: 100 elements, to = -1 and a bound of 49
        // search up to index 49.
        qint64 last = (to < 0 || to >= m_count) ? m_count - 1 : to;
        if (this->m_searchBound >= 0)
            last = std::min(last, this->m_searchBound);
        for (qint64 i = from; i <= last; ++i) {
            // The abort test runs only at multiples of 65,536, to keep the loop cheap. An aborted
            // search returns -1, just like one that found nothing.
            if ((i & 0xFFFF) == 0 && this->Aborted())
                return -1;
            if (*At(i) == *value)
                return i;
        }
        return -1;
    }

    // Only a run inside one chunk is in one piece.
    const T *InPlace(qint64 index, qint64 n) override
    {
        // Index 32,760 with n = 8 ends at 32,767 and gets a pointer; n = 9 crosses into the next
        // chunk and gets null, as does n = 0. CopyOut handles runs that cross chunks.
        if (index < 0 || n <= 0 || index + n > m_count ||
            index / ChunkElements != (index + n - 1) / ChunkElements)
            return nullptr;
        return At(index);
    }

    void CopyOut(qint64 index, T *dest, qint64 n) override
    {
        while (n > 0) {
            const qint64 inChunk = index % ChunkElements;
            const qint64 take = std::min(n, ChunkElements - inChunk);
            std::memcpy(dest, m_chunks[size_t(index / ChunkElements)] + inChunk, size_t(take) * sizeof(T));
            dest += take;
            index += take;
            n -= take;
        }
    }

    QString ErrorString() const override { return m_error; }

private:
    std::vector<T *> m_chunks;
    qint64 m_count = 0;
    QString m_error;
};
