#pragma once

#include "trend/core/TrendPoint.h"

#include <QMutex>

#include <memory>
#include <vector>

class QObject;
class TrendSeries;

// The series the PWM decoder appends to, one per enabled channel in channel
// order, as the last attach of the page's trend graph made them.
//
// The reader thread appends while the GUI thread may clear the graph (a new
// attach, a page restore, the page closing), which destroys the series. Both
// go through one lock: the graph is detached before its series die, and an
// append either reaches a live series or finds none and drops the point, so
// no point ever reaches a deleted series; points are dropped until the next
// attach.
class PWMTrendLinks
{
public:
    static constexpr int kMaxSeries = 6;

    PWMTrendLinks();

    // GUI thread. The container is only compared, never dereferenced.
    void Attach(const QObject *container, const std::vector<TrendSeries *> &series);
    void Detach();
    // Detaches only when the links still belong to `container` (the
    // container's own notice that it discards its series).
    void DetachFrom(const QObject *container);
    const QObject *Container() const;
    int Count() const;
    TrendSeries *Series(int index) const;
    // Points handed to no series since the last attach.
    quint64 DroppedPoints() const;

    // Reader thread: false (the point dropped) without a live series.
    bool Append(int index, const TrendPoint &point);
    // A batch of points in time order, under one lock; false when they
    // were dropped.
    bool Append(int index, const TrendPoint *points, int count);

    // A handle that outlives this object, for a notice that may come after
    // the parameters are gone: it detaches while they live, else nothing.
    std::weak_ptr<PWMTrendLinks *> Handle() const { return m_self; }

private:
    // With the lock held: no container, no series.
    void DropLocked();

    mutable QMutex m_lock;
    const QObject *m_container = nullptr;
    TrendSeries *m_series[kMaxSeries] = {};
    int m_count = 0;
    quint64 m_dropped = 0;
    std::shared_ptr<PWMTrendLinks *> m_self;
};
