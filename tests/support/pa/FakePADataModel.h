#pragma once

// The page's record model as a PA run sees it, in memory: the records by
// value, the live-row switch and a count of the read-cache releases.

#include "PAReportRecordList.h"

#include "device/pa/PARunDataModel.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <vector>

class FakePADataModel : public PARunDataModel
{
public:
    QMutex *RecordMutex() override { return &mutex; }
    vXListBase<PAReportRecord> *RecordStore() override { return &store; }
    void SetLiveRows(bool on) override
    {
        live = on;
        if (!on)
            ++liveOffs;
    }
    void ReleaseReadCache() override { ++cacheReleases; }

    std::vector<PAReportRecord> Records()
    {
        QMutexLocker lock(&mutex);
        return store.records;
    }
    qint64 Count()
    {
        QMutexLocker lock(&mutex);
        return store.Count();
    }

    QMutex mutex;
    PAReportRecordList store;
    std::atomic<bool> live{false};
    std::atomic<int> liveOffs{0};
    std::atomic<int> cacheReleases{0};
};
