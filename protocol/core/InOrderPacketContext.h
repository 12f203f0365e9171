#pragma once

#include "protocol/core/PAReportRecord.h"

#include <QMutex>
#include <QMutexLocker>

// What a display filter carries from the first row of a packet to the rows
// that continue it (a response row, detail rows), for filters whose packets
// span several rows. The hide pass asks for the rows in store order, so the
// filter judges a packet's first row, keeps the verdict or whatever it needs
// here, and its continuation rows read it back. A filter resets the context
// in PrepareFilter (a new pass starts outside any packet) and ends it at a
// page note, the row of time -1 a capture's start leaves, which belongs to
// no packet and passes.
//
// The pass calls from its own thread while the page may prepare the next
// one: the state is guarded, by a lock nobody else contends for.
template <typename Carried> class InOrderPacketContext
{
public:
    // Outside any packet.
    void Reset()
    {
        QMutexLocker lock(&m_lock);
        m_open = false;
        m_carried = Carried();
    }
    // A row that opens a packet: what its continuation rows take.
    void Begin(const Carried &carried)
    {
        QMutexLocker lock(&m_lock);
        m_open = true;
        m_carried = carried;
    }
    // A row that belongs to the open packet: what it carried; false (and
    // `out` untouched) outside a packet.
    bool Current(Carried *out) const
    {
        QMutexLocker lock(&m_lock);
        if (!m_open)
            return false;
        if (out)
            *out = m_carried;
        return true;
    }
    bool IsOpen() const
    {
        QMutexLocker lock(&m_lock);
        return m_open;
    }
    // A page note ends the packet; true when the record is one (it passes).
    bool EndAtPageNote(const PAReportRecord &record)
    {
        if (!IsPageNote(record))
            return false;
        Reset();
        return true;
    }
    static bool IsPageNote(const PAReportRecord &record) { return record.time == -1; }

private:
    mutable QMutex m_lock;
    bool m_open = false;
    Carried m_carried = Carried();
};
