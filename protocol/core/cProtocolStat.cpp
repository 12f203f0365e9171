/*
 * Shares statistics rows between the counting side and the view under one mutex, which the row
 * methods take through RowsLock. Snapshot copies the frozen rows while there are any, otherwise
 * the working rows. HoldForChunk and ReleaseChunk must be paired on the same thread, whose
 * recorded id lets RowsLock skip locking.
 */
#include "protocol/core/cProtocolStat.h"

#include <QMutexLocker>

cProtocolStat::cProtocolStat(cProtocolModule *owner) : m_owner(owner) {}

cProtocolStat::~cProtocolStat()
{
    m_closing = true;
    QMutexLocker lock(&m_mutex);
    m_snapshot.clear();
    m_working.clear();
}

void cProtocolStat::ResetRows()
{
    RowsLock lock(*this);
    m_working.clear();
}

void cProtocolStat::HoldForChunk()
{
    m_mutex.lock();
    m_holder.store(QThread::currentThreadId(), std::memory_order_relaxed);
}

void cProtocolStat::ReleaseChunk()
{
    // Cleared before the unlock, so this thread's id can no longer make RowsLock skip a mutex it
    // has given up.
    m_holder.store(nullptr, std::memory_order_relaxed);
    m_mutex.unlock();
}

bool cProtocolStat::RestoreRows(const StatRowList &rows)
{
    RowsLock lock(*this);
    if (!m_working.empty())
        return false;
    m_working = rows;
    return true;
}

void cProtocolStat::ReplaceRows(const StatRowList &rows)
{
    RowsLock lock(*this);
    m_working = rows;
    m_frozenRows.clear();
    m_frozen = false;
}

void cProtocolStat::FreezeRows()
{
    RowsLock lock(*this);
    if (m_frozen)
        return;
    m_frozenRows = m_working;
    m_frozen = true;
}

void cProtocolStat::ThawRows()
{
    RowsLock lock(*this);
    if (!m_frozen)
        return;
    m_working = m_frozenRows;
    m_frozenRows.clear();
    m_frozen = false;
}

void cProtocolStat::DropFrozenRows()
{
    RowsLock lock(*this);
    m_frozenRows.clear();
    m_frozen = false;
}

bool cProtocolStat::Snapshot(StatRowList *out)
{
    if (m_closing)
        return false;
    RowsLock lock(*this);
    // Empty working rows leave the previous snapshot standing, so a reset does not blank the view.
    if (m_frozen)
        m_snapshot = m_frozenRows;
    else if (!m_working.empty())
        m_snapshot = m_working;
    if (out)
        *out = m_snapshot;
    return true;
}
