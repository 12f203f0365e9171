#pragma once

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/RowBits.h"
#include "waveform/core/SummaryIndex.h"
#include "waveform/core/WaveformStore.h"

#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

// Sample rows (and timestamps) of a store read a batch at a time around the
// record asked for, so that a walk in either direction costs at most one
// list copy per batch and a load per record; where the list holds the
// elements in one piece (a mapped file, a heap chunk) the change scan and the
// timestamps read them in place, with no copy. A backward walker gets the
// batch that ends at the record asked for. The store must stay unchanged
// while the walker lives.
//
// Given the store's decoded activity summary, the scans first ask it about
// each block of ActivitySummaryStore::RecordsPerEntry records and pass over
// the blocks that cannot answer (a block whose masked rows are all one value
// is known without reading it); only the others are read. An index that was
// not built for this store (another record count or row width, or none) is
// not used, and every record is read.
class StoreRowBatch
{
public:
    static constexpr qint64 Batch = 4096;

    StoreRowBatch(const WaveformStore &store, bool backward, const SummaryIndex *summary = nullptr)
        : m_store(store), m_bytes(store.BytesPerRow()), m_count(store.RecordCount()), m_backward(backward),
          m_buffer(size_t(Batch) * size_t(m_bytes)),
          m_allTimes(m_count > 0 ? store.Timestamps()->InPlace(0, m_count) : nullptr),
          m_summary(summary && summary->Fits(m_count, m_bytes) ? summary : nullptr)
    {
    }

    // index: 0 .. RecordCount() - 1.
    RowBits At(qint64 index)
    {
        if (index < m_first || index >= m_first + m_n)
            Load(index);
        const quint8 *p = m_buffer.data() + size_t(index - m_first) * size_t(m_bytes);
        // Channel c is bit c mod 8 of byte c div 8: the row bytes read as a
        // little-endian number, in one load for the usual row sizes.
        switch (m_bytes) {
        case 1:
        case 2:
        case 4:
        case 8:
            return RowBits{m_bytes == 1   ? Low<1>(p)
                           : m_bytes == 2 ? Low<2>(p)
                           : m_bytes == 4 ? Low<4>(p)
                                          : Low<8>(p),
                           0};
        case 16:
            return RowBits{Low<8>(p), Low<8>(p + 8)};
        default: {
            quint8 word[16] = {};
            std::memcpy(word, p, size_t(m_bytes));
            return RowBits{qFromLittleEndian<quint64>(word), qFromLittleEndian<quint64>(word + 8)};
        }
        }
    }

    // The first record from `from` on, towards the end (forward) or the
    // start, whose row under mask differs from value; -1 when there is none.
    // The walker must have been made for that direction. Every search walks
    // from one change to the next with it, so that the records in between
    // cost one load and compare each.
    qint64 FindChange(qint64 from, bool forward, const RowBits &mask, const RowBits &value)
    {
        return Find<false>(from, forward, mask, value);
    }
    // The same for the first record whose row under mask equals value.
    qint64 FindEqual(qint64 from, bool forward, const RowBits &mask, const RowBits &value)
    {
        return Find<true>(from, forward, mask, value);
    }

    // Every record from `from` on, towards the end (forward) or the start,
    // whose row under mask differs from the one before it in the walk (the
    // first one: from value): visit(index, masked row) is called for each,
    // and batchDone() after each batch (and each block passed over by the
    // summary), until one of them returns false. One pass over each batch
    // with no call between changes, for walks that stop at most changes.
    // visit must not read rows through this walker (timestamps are fine).
    template <typename Visit, typename BatchDone>
    void ForEachChange(qint64 from, bool forward, const RowBits &mask, RowBits value, Visit visit,
                       BatchDone batchDone)
    {
        qint64 o = from;
        bool go = true;
        while (go && o >= 0 && o < m_count) {
            qint64 limit = forward ? m_count : 0, next = 0;
            RowBits any, all;
            if (Ahead(o, forward, mask, any, all, limit, next) && any == all) {
                // One value all through the block: at most its first record
                // in the walk changes.
                if (any != value) {
                    value = any;
                    go = visit(o, value);
                }
                o = next;
                go = go && batchDone();
                continue;
            }
            if (o < m_scanFirst || o >= m_scanFirst + m_scanN)
                LoadScan(o);
            const bool sized = ForRowSize(
                [&](auto size) { go = ScanChanges<decltype(size)::value>(o, forward, limit, mask, value, visit); });
            if (!sized) {
                // Other row sizes: record by record.
                ptrdiff_t lowest, end;
                ScanBounds(m_scanFirst, m_scanN, forward, limit, lowest, end);
                for (; go && o >= m_scanFirst + lowest && o < m_scanFirst + end; o += forward ? 1 : -1) {
                    const RowBits cur = At(o) & mask;
                    if (cur != value) {
                        value = cur;
                        go = visit(o, cur);
                    }
                }
            }
            go = go && batchDone();
        }
    }

    // For a forward walker: the records from `from` on that may hold a
    // change of the rows under mask from value, handed over in stretches of
    // at most a batch as stretch(first, n, rows, times, value), with the n
    // rows and timestamps from record first on (in the list or copied), for
    // a scan of the caller's own: it leaves the masked row of the stretch's
    // last record in value, returns false to stop, and must not read rows
    // through this walker. The records that the summary shows equal to
    // value are passed over; a block that holds one other value all through
    // comes as a stretch of its first record only.
    template <typename Stretch>
    void ForEachStretch(qint64 from, const RowBits &mask, RowBits value, Stretch stretch)
    {
        qint64 o = std::max<qint64>(from, 0);
        while (o < m_count) {
            qint64 limit = m_count, next = 0;
            RowBits any, all;
            if (Ahead(o, true, mask, any, all, limit, next) && any == all) {
                if (any == value) {
                    o = next;
                    continue;
                }
                limit = o + 1;
            }
            if (o < m_scanFirst || o >= m_scanFirst + m_scanN)
                LoadScan(o);
            const qint64 n = std::min(limit, m_scanFirst + m_scanN) - o;
            const quint8 *rows = m_scanRows + (o - m_scanFirst) * m_bytes;
            const quint64 *times = m_allTimes ? m_allTimes + o : nullptr;
            if (!times) {
                if (o < m_firstTime || o + n > m_firstTime + m_nTimes)
                    LoadTimes(o);
                times = m_times + (o - m_firstTime);
            }
            if (!stretch(o, n, rows, times, value))
                return;
            o += n;
        }
    }

    // The timestamp of a record, read in place or in batches like the rows:
    // reading timestamps one by one through the list from a large store
    // waits on memory at every change.
    quint64 Time(qint64 index)
    {
        if (m_allTimes)
            return m_allTimes[index];
        if (index < m_firstTime || index >= m_firstTime + m_nTimes)
            LoadTimes(index);
        return m_times[size_t(index - m_firstTime)];
    }

    // Asks for the timestamp of a record to be brought near, for a walk that
    // reads it a little later (only where the timestamps are read in place).
    void PrefetchTime(qint64 index) const
    {
        if (m_allTimes)
            __builtin_prefetch(m_allTimes + index);
    }

private:
    template <int B> static quint64 Low(const quint8 *p)
    {
        if (B == 1)
            return p[0];
        if (B == 2)
            return qFromLittleEndian<quint16>(p);
        if (B == 4)
            return qFromLittleEndian<quint32>(p);
        return qFromLittleEndian<quint64>(p);
    }

    static constexpr qint64 SummaryBlock = ActivitySummaryStore::RecordsPerEntry;

    // What the summary tells about the records of o's block from o on in the
    // walk: false without a summary; else any and all are the block's OR and
    // AND rows under mask, limit the end of the block in the walk (forward
    // one past its last record, backward its first record) and next the
    // record after it in the walk.
    bool Ahead(qint64 o, bool forward, const RowBits &mask, RowBits &any, RowBits &all, qint64 &limit,
               qint64 &next) const
    {
        if (!m_summary)
            return false;
        const qint64 block = o / SummaryBlock;
        m_summary->Block(block, mask, any, all);
        limit = forward ? std::min(m_count, (block + 1) * SummaryBlock) : block * SummaryBlock;
        next = forward ? limit : limit - 1;
        return true;
    }

    // FindChange (Equal false) and FindEqual (Equal true).
    template <bool Equal> qint64 Find(qint64 from, bool forward, const RowBits &mask, const RowBits &value)
    {
        qint64 o = from;
        while (o >= 0 && o < m_count) {
            // The scan goes up to limit (forward, exclusive) or down to it.
            qint64 limit = forward ? m_count : 0, next = 0;
            RowBits any, all;
            if (Ahead(o, forward, mask, any, all, limit, next)) {
                bool scan = false;
                bool answer = false; // when not scanned: whether o answers
                if (any == all)
                    answer = (any == value) == Equal;
                else if (Equal)
                    // A row equal to value has every bit that all rows have
                    // and none that no row has.
                    scan = (value & any) == value && (value & all) == all;
                else
                    scan = true;
                if (!scan) {
                    if (answer)
                        return o;
                    o = next;
                    continue;
                }
            }
            if (o < m_first || o >= m_first + m_n)
                Load(o);
            qint64 hit = -1;
            const bool sized = ForRowSize(
                [&](auto size) { hit = Scan<decltype(size)::value, Equal>(o, forward, limit, mask, value); });
            if (!sized) {
                // Other row sizes: record by record.
                ptrdiff_t lowest, end;
                ScanBounds(m_first, m_n, forward, limit, lowest, end);
                for (; hit < 0 && o >= m_first + lowest && o < m_first + end; o += forward ? 1 : -1) {
                    if (((At(o) & mask) == value) == Equal)
                        hit = o;
                }
            }
            if (hit >= 0)
                return hit;
        }
        return -1;
    }

    // Calls f(std::integral_constant<int, B>()) when the row size B is one
    // the scans are built for (1, 2, 4, 8 or 16 bytes); false for others.
    template <typename F> bool ForRowSize(F &&f) const
    {
        switch (m_bytes) {
        case 1:
            f(std::integral_constant<int, 1>());
            return true;
        case 2:
            f(std::integral_constant<int, 2>());
            return true;
        case 4:
            f(std::integral_constant<int, 4>());
            return true;
        case 8:
            f(std::integral_constant<int, 8>());
            return true;
        case 16:
            f(std::integral_constant<int, 16>());
            return true;
        default:
            return false;
        }
    }

    // The rows lowest .. end - 1 of a batch of n rows from record base that
    // a walk towards limit scans: forward up to limit (exclusive), backward
    // down to limit.
    static void ScanBounds(qint64 base, qint64 n, bool forward, qint64 limit, ptrdiff_t &lowest, ptrdiff_t &end)
    {
        lowest = forward ? 0 : ptrdiff_t(std::max(base, limit) - base);
        end = forward ? ptrdiff_t(std::min(base + n, limit) - base) : ptrdiff_t(n);
    }

    // The rows of a batch are compared as words of the row's size: 32 bits
    // up to 4 bytes (a pair of registers less in a 32-bit build), else 64.
    template <int B> using Word = std::conditional_t<(B <= 4), quint32, quint64>;

    // Whether value has channels that a row of B bytes lacks: then it
    // differs from every row.
    template <int B> static bool BeyondRow(const RowBits &value)
    {
        return B < 16 && (value.hi != 0 || quint64(Word<B>(value.lo)) != value.lo);
    }

    // The loaded batch from o on, not past limit: the index of the first row
    // that differs from value (or equals it, for Equal), or -1 with o moved
    // past the part scanned.
    template <int B, bool Equal>
    qint64 Scan(qint64 &o, bool forward, qint64 limit, const RowBits &mask, const RowBits &value)
    {
        using W = Word<B>;
        const qint64 first = m_first;
        ptrdiff_t lowest, end;
        ScanBounds(first, m_n, forward, limit, lowest, end);
        if (BeyondRow<B>(value)) {
            if (!Equal)
                return o;
            o = first + (forward ? end : lowest - 1);
            return -1;
        }
        const W m = W(mask.lo), v = W(value.lo);
        const quint64 mh = mask.hi, vh = value.hi;
        const quint8 *rows = m_buffer.data();
        auto answers = [&](ptrdiff_t k) {
            const quint8 *p = rows + k * B;
            const bool differs =
                B == 16 ? ((Low<8>(p) & m) != v || (Low<8>(p + 8) & mh) != vh) : (W(Low<B>(p)) & m) != v;
            return differs != Equal;
        };
        // Runs of Block rows are first tested together (a loop the compiler
        // can vectorise), then the run that answers row by row.
        constexpr ptrdiff_t Block = 16;
        auto anyAnswers = [&](ptrdiff_t k) {
            W any = 0;
            for (ptrdiff_t i = 0; i < Block; ++i) {
                const quint8 *p = rows + (k + i) * B;
                if constexpr (B == 16)
                    any |= Equal ? W((Low<8>(p) & m) == v && (Low<8>(p + 8) & mh) == vh)
                                 : ((Low<8>(p) & m) ^ v) | ((Low<8>(p + 8) & mh) ^ vh);
                else
                    any |= Equal ? W((W(Low<B>(p)) & m) == v) : (W(Low<B>(p)) & m) ^ v;
            }
            return any != 0;
        };
        ptrdiff_t k = ptrdiff_t(o - first);
        if (forward) {
            while (k < end) {
                while (k + Block <= end && !anyAnswers(k))
                    k += Block;
                for (const ptrdiff_t stop = std::min(end, k + Block); k < stop; ++k) {
                    if (answers(k))
                        return o = first + k;
                }
            }
        } else {
            while (k >= lowest) {
                while (k - Block + 1 >= lowest && !anyAnswers(k - Block + 1))
                    k -= Block;
                for (const ptrdiff_t stop = std::max(lowest - 1, k - Block); k > stop; --k) {
                    if (answers(k))
                        return o = first + k;
                }
            }
        }
        o = first + k;
        return -1;
    }

    // The loaded batch from o on for ForEachChange, not past limit: false
    // once visit said stop, else true with o moved past the part scanned.
    // Runs of Block rows are first tested together (a loop the compiler can
    // vectorise), then the run holding a change record by record.
    template <int B, typename Visit>
    bool ScanChanges(qint64 &o, bool forward, qint64 limit, const RowBits &mask, RowBits &value, Visit &visit)
    {
        using W = Word<B>;
        constexpr ptrdiff_t Block = 16;
        const qint64 base = m_scanFirst;
        ptrdiff_t lowest, end;
        ScanBounds(base, m_scanN, forward, limit, lowest, end);
        const quint8 *rows = m_scanRows;
        const W m = W(mask.lo);
        const quint64 mh = B == 16 ? mask.hi : 0;
        W v = W(value.lo);
        quint64 vh = B == 16 ? value.hi : 0;
        // Bits of row k that differ from the value.
        auto diff = [&](ptrdiff_t k) {
            const quint8 *p = rows + k * B;
            if constexpr (B == 16)
                return ((Low<8>(p) & m) ^ v) | ((Low<8>(p + 8) & mh) ^ vh);
            else
                return (W(Low<B>(p)) & m) ^ v;
        };
        // The value stays in registers while the batch is scanned (visit
        // gets a copy) and goes back to the caller's at the end.
        auto change = [&](ptrdiff_t k) {
            const quint8 *p = rows + k * B;
            v = W(Low<B>(p)) & m;
            vh = B == 16 ? Low<8>(p + 8) & mh : 0;
            return visit(base + k, RowBits{quint64(v), vh});
        };
        auto leave = [&](ptrdiff_t k, bool go) {
            o = base + k;
            value = RowBits{quint64(v), vh};
            return go;
        };
        const ptrdiff_t step = forward ? 1 : -1;
        ptrdiff_t k = ptrdiff_t(o - base);
        // A value with channels the rows lack: the first row changes it.
        if (BeyondRow<B>(value) && k >= lowest && k < end) {
            if (!change(k))
                return leave(k + step, false);
            k += step;
        }
        if (forward) {
            while (k < end) {
                for (; k + Block <= end; k += Block) {
                    W d = 0;
                    for (ptrdiff_t i = 0; i < Block; ++i)
                        d |= diff(k + i);
                    if (d)
                        break;
                }
                for (const ptrdiff_t stop = std::min(end, k + Block); k < stop; ++k) {
                    if (diff(k) && !change(k))
                        return leave(k + 1, false);
                }
            }
        } else {
            while (k >= lowest) {
                for (; k - Block + 1 >= lowest; k -= Block) {
                    W d = 0;
                    for (ptrdiff_t i = 0; i < Block; ++i)
                        d |= diff(k - i);
                    if (d)
                        break;
                }
                for (const ptrdiff_t stop = std::max(lowest - 1, k - Block); k > stop; --k) {
                    if (diff(k) && !change(k))
                        return leave(k - 1, false);
                }
            }
        }
        return leave(k, true);
    }

    void LoadTimes(qint64 index)
    {
        m_firstTime = m_backward ? std::max<qint64>(0, index - Batch + 1) : index;
        m_nTimes = std::min(Batch, m_count - m_firstTime);
        m_times = m_store.Timestamps()->InPlace(m_firstTime, m_nTimes);
        if (!m_times) {
            if (m_timeBuffer.empty())
                m_timeBuffer.resize(size_t(Batch));
            m_store.Timestamps()->CopyOut(m_firstTime, m_timeBuffer.data(), m_nTimes);
            m_times = m_timeBuffer.data();
        }
    }

    void Load(qint64 index)
    {
        m_first = m_backward ? std::max<qint64>(0, index - Batch + 1) : index;
        m_n = std::min(Batch, m_count - m_first);
        m_store.Rows()->CopyOut(m_first * m_bytes, m_buffer.data(), m_n * m_bytes);
        m_scanN = 0; // the buffer no longer holds the change scan's batch
    }

    // The change scan's batch: in the list where it holds the batch in one
    // piece, else copied like the batch of At and FindChange (whose record
    // by record scan measured faster over a copy, the change scan over the
    // list itself).
    void LoadScan(qint64 index)
    {
        const qint64 first = m_backward ? std::max<qint64>(0, index - Batch + 1) : index;
        const qint64 n = std::min(Batch, m_count - first);
        m_scanRows = m_store.Rows()->InPlace(first * m_bytes, n * m_bytes);
        if (!m_scanRows) {
            Load(index);
            m_scanRows = m_buffer.data();
        }
        m_scanFirst = first;
        m_scanN = n;
    }

    const WaveformStore &m_store;
    int m_bytes;
    qint64 m_count;
    bool m_backward;
    std::vector<quint8> m_buffer;
    const quint8 *m_scanRows = nullptr; // the change scan's batch: in the list or m_buffer
    qint64 m_scanFirst = 0;
    qint64 m_scanN = 0;
    qint64 m_first = 0;
    qint64 m_n = 0;
    const quint64 *m_allTimes; // every timestamp in place, when the list holds them so
    std::vector<quint64> m_timeBuffer;
    const quint64 *m_times = nullptr;
    qint64 m_firstTime = 0;
    qint64 m_nTimes = 0;
    const SummaryIndex *m_summary; // null when the scans read every record
};
