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
    QMutexLocker lock(&m_mutex);
    m_working.clear();
}

bool cProtocolStat::Snapshot(StatRowList *out)
{
    if (m_closing)
        return false;
    QMutexLocker lock(&m_mutex);
    if (!m_working.empty())
        m_snapshot = m_working;
    if (out)
        *out = m_snapshot;
    return true;
}
