#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

// The list contract of every large record sequence: timestamps and sample
// rows of a waveform store, decode rows, packet records.
//
// Counts and indexes are 64-bit: the row bytes of a large 128-channel store
// pass 2^31. Element pointers from At/Get stay valid until the list is
// appended to, cleared or remapped; a paged list may keep fewer pages in
// memory and says how long its pointers live.
//
// Appends return false when the storage behind the list failed (allocation,
// disk full); the list then keeps what it had before the failing call and
// ErrorString() says why.
template <typename T> class vXListBase
{
public:
    virtual ~vXListBase() = default;

    virtual void Clear() = 0;
    virtual qint64 Count() const = 0;
    virtual qint64 Size() const { return Count(); }
    virtual bool Append(const T *value) = 0;
    virtual T *At(qint64 index) = 0;
    // Drops per-thread read caches; nothing to drop in most lists.
    virtual void ReleaseCache() {}
    virtual bool IsEmpty() const { return Count() == 0; }
    // Elements the list takes before it refuses appends; -1 without a bound.
    virtual qint64 Room() const { return -1; }

    // First index in [from, to] (to < 0: up to the last element) holding an
    // element equal to *value, or -1.
    virtual qint64 IndexOf(const T *value, qint64 from, qint64 to = -1)
    {
        const qint64 count = Count();
        if (count == 0 || from < 0 || from >= count)
            return -1;
        const qint64 last = (to < 0 || to >= count) ? count - 1 : to;
        for (qint64 i = from; i <= last; ++i) {
            if (*At(i) == *value)
                return i;
        }
        return -1;
    }
    // Last index at or before from (-1: the last element) holding an element
    // equal to *value, searching down to 0; -1 when none.
    virtual qint64 LastIndexOf(const T *value, qint64 from = -1)
    {
        const qint64 count = Count();
        if (count == 0)
            return -1;
        if (from < 0 || from >= count)
            from = count - 1;
        for (qint64 i = from; i >= 0; --i) {
            if (*At(i) == *value)
                return i;
        }
        return -1;
    }

    // Single-element reads of a file-backed list, between Begin and End.
    virtual bool BeginRandomRead() { return false; }
    virtual void EndRandomRead() {}
    virtual T *RandomAt(qint64 index) { return At(index); }
    // Page-wise sequential reads of a file-backed list, between Begin and End.
    virtual bool BeginScan() { return false; }
    virtual void EndScan() {}
    virtual T *ScanAt(qint64 index) { return At(index); }
    // Element access for copying out.
    virtual T *Get(qint64 index) { return At(index); }
    // Makes the appended elements readable; fraction 0 or 1 means all of
    // them. True when they are.
    virtual bool Map(int fraction) { return true; }
    virtual bool AppendArray(const T *values, qint64 n)
    {
        for (qint64 i = 0; i < n; ++i) {
            if (!Append(values + i))
                return false;
        }
        return true;
    }

    // The n elements from index on, read in place: a pointer valid as long
    // as an At pointer, or nullptr when the list does not hold them in one
    // run of memory (callers then copy them out).
    virtual const T *InPlace(qint64 /*index*/, qint64 /*n*/) { return nullptr; }

    // Copies n elements from index on into dest (bulk form of Get).
    virtual void CopyOut(qint64 index, T *dest, qint64 n)
    {
        for (qint64 i = 0; i < n; ++i)
            dest[i] = *Get(index + i);
    }

    virtual QString ErrorString() const { return QString(); }

    // True when the list could not map its file whole and serves reads from
    // the file instead (slower; pointers live as long as in a paged list).
    // ErrorString() then says why the mapping failed.
    virtual bool ReadsThroughFile() const { return false; }

    // Searches that honour them stop when *abort becomes true, and never look
    // beyond the search bound (-1: no bound).
    void SetAbortFlag(const std::atomic<bool> *abort) { m_abort = abort; }
    void SetSearchBound(qint64 bound) { m_searchBound = bound; }

protected:
    bool Aborted() const { return m_abort && m_abort->load(std::memory_order_relaxed); }

    const std::atomic<bool> *m_abort = nullptr;
    qint64 m_searchBound = -1;
};
