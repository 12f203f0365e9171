#pragma once

#include "protocol/core/PTC_STAT.h"

#include <QMutex>

#include <atomic>

class cProtocolModule;

// The base of every protocol's statistics: the working tree that the decoder
// updates on the reader thread, and the snapshot that the statistics view
// takes on the GUI thread. Both sides hold the statistics' mutex while they
// touch the working rows, so the view never copies a tree being changed.
class cProtocolStat
{
public:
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
    cProtocolModule *Owner() const { return m_owner; }

protected:
    // The working rows; a module changes them only while it holds Mutex().
    StatRowList &WorkingRows() { return m_working; }
    QMutex &Mutex() { return m_mutex; }

private:
    cProtocolModule *m_owner;
    StatRowList m_working;
    StatRowList m_snapshot;
    QMutex m_mutex;
    std::atomic<bool> m_closing{false};
};
