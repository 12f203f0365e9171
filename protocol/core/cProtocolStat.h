#pragma once

#include "protocol/core/PTC_STAT.h"

#include <QMutex>
#include <QThread>

#include <atomic>

class cProtocolModule;

// The base of every protocol's statistics: the working tree that the decoder
// updates on the reader thread, and the snapshot that the statistics view
// takes on the GUI thread. Both sides hold the statistics' mutex while they
// touch the working rows, so the view never copies a tree being changed.
//
// Statistics whose every change of the working rows goes through RowsLock
// (and which say so with UpdateThroughRowsLock()) let the decoder base hold
// the mutex for a whole chunk instead of once per packet: the snapshot then
// waits for the chunk and copies the rows as they stand after it, never in
// the middle of one.
class cProtocolStat
{
public:
    // A change of the working rows: holds the mutex for its scope, unless
    // the calling thread already holds it for the chunk it decodes.
    class RowsLock
    {
    public:
        explicit RowsLock(cProtocolStat &stat)
            : m_locked(stat.m_holder.load(std::memory_order_relaxed) == QThread::currentThreadId() ? nullptr
                                                                                                : &stat.m_mutex)
        {
            if (m_locked)
                m_locked->lock();
        }
        ~RowsLock()
        {
            if (m_locked)
                m_locked->unlock();
        }
        RowsLock(const RowsLock &) = delete;
        RowsLock &operator=(const RowsLock &) = delete;

    private:
        QMutex *m_locked;
    };

    explicit cProtocolStat(cProtocolModule *owner);
    virtual ~cProtocolStat();

    cProtocolStat(const cProtocolStat &) = delete;
    cProtocolStat &operator=(const cProtocolStat &) = delete;

    // At the start of every run and at the decoder's capture start: the
    // working rows are emptied.
    virtual void ResetRows();
    // At the end of a run (the decode entry's mode 0).
    virtual void EndCapture() {}

    // A copy of the working rows for the view: rebuilt from the working
    // rows when they are not empty, else the previous snapshot. False (and
    // nothing copied) while the statistics are being destroyed.
    bool Snapshot(StatRowList *out);
    // Rows the page kept for the protocol: empty working rows (statistics
    // made anew, or emptied) take copies of them; rows of their own stay.
    // True when taken.
    bool RestoreRows(const StatRowList &rows);
    // A loaded page's rows stand in place of the working rows.
    void ReplaceRows(const StatRowList &rows);
    // The rows of a run whose record store is full: the view (Snapshot)
    // sees them as they stand now while the decoder goes on counting the
    // packets the store refuses; ThawRows at the run's end makes them the
    // working rows again, DropFrozenRows forgets them.
    void FreezeRows();
    void ThawRows();
    void DropFrozenRows();
    bool RowsFrozen() const { return m_frozen; }
    cProtocolModule *Owner() const { return m_owner; }

    // Used by the decoder base around one chunk: true when the statistics
    // take the chunk-long hold (see UpdateThroughRowsLock).
    bool HoldsForChunks() const { return m_chunkHolds; }
    // Locks the mutex for the calling thread until ReleaseChunk(); RowsLock
    // on that thread then locks nothing.
    void HoldForChunk();
    void ReleaseChunk();

protected:
    // Called by a module's constructor when every change it makes to the
    // working rows (ResetRows and its counting calls included) goes through
    // RowsLock; a module that locks Mutex() itself must not call it, or its
    // counting on the reader thread would wait for its own chunk.
    void UpdateThroughRowsLock() { m_chunkHolds = true; }
    // The working rows; a module changes them only while it holds Mutex().
    StatRowList &WorkingRows() { return m_working; }
    QMutex &Mutex() { return m_mutex; }

private:
    cProtocolModule *m_owner;
    StatRowList m_working;
    StatRowList m_snapshot;
    StatRowList m_frozenRows;
    bool m_frozen = false;
    QMutex m_mutex;
    std::atomic<bool> m_closing{false};
    bool m_chunkHolds = false;
    // The thread that holds the mutex for its chunk, or null.
    std::atomic<Qt::HANDLE> m_holder{nullptr};
};
