/*
 * Keeps a fixed table of series pointers that the GUI thread replaces while the reader appends
 * through it. The lookup and the call into the series share one hold of the mutex, so a detach
 * waits for a running append and a later append finds no pointer.
 */
#include "protocol/pwm/core/PWMTrendLinks.h"

#include "trend/core/TrendSeries.h"

#include <QMutexLocker>

#include <algorithm>

// The shared cell holds this object's address and does not own the object; it goes with the links,
// after which a weak handle no longer locks.
PWMTrendLinks::PWMTrendLinks() : m_self(std::make_shared<PWMTrendLinks *>(this)) {}

void PWMTrendLinks::Attach(const QObject *container, const std::vector<TrendSeries *> &series)
{
    QMutexLocker lock(&m_lock);
    m_container = container;
    m_count = 0;
    for (TrendSeries *s : series) {
        if (m_count == kMaxSeries)
            break;
        m_series[m_count++] = s;
    }
    for (int i = m_count; i < kMaxSeries; ++i)
        m_series[i] = nullptr;
    m_dropped = 0;
}

void PWMTrendLinks::Detach()
{
    QMutexLocker lock(&m_lock);
    DropLocked();
}

void PWMTrendLinks::DetachFrom(const QObject *container)
{
    QMutexLocker lock(&m_lock);
    // A late notice from a former graph must not empty links that now belong to another.
    if (container == m_container)
        DropLocked();
}

void PWMTrendLinks::DropLocked()
{
    m_container = nullptr;
    m_count = 0;
    for (TrendSeries *&s : m_series)
        s = nullptr;
}

const QObject *PWMTrendLinks::Container() const
{
    QMutexLocker lock(&m_lock);
    return m_container;
}

int PWMTrendLinks::Count() const
{
    QMutexLocker lock(&m_lock);
    return m_count;
}

TrendSeries *PWMTrendLinks::Series(int index) const
{
    QMutexLocker lock(&m_lock);
    return index >= 0 && index < m_count ? m_series[index] : nullptr;
}

quint64 PWMTrendLinks::DroppedPoints() const
{
    QMutexLocker lock(&m_lock);
    return m_dropped;
}

bool PWMTrendLinks::Append(int index, const TrendPoint &point)
{
    QMutexLocker lock(&m_lock);
    TrendSeries *series = index >= 0 && index < m_count ? m_series[index] : nullptr;
    if (!series) {
        ++m_dropped;
        return false;
    }
    return series->Append(point);
}

bool PWMTrendLinks::Append(int index, const TrendPoint *points, int count)
{
    QMutexLocker lock(&m_lock);
    TrendSeries *series = index >= 0 && index < m_count ? m_series[index] : nullptr;
    if (!series) {
        // A negative count adds nothing; converted to unsigned as it is, it would add a huge
        // number.
        m_dropped += quint64(std::max(0, count));
        return false;
    }
    series->Append(points, count);
    return true;
}
