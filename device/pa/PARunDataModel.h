#pragma once

#include "waveform/core/vXListBase.h"

class QMutex;
struct PAReportRecord;

// What a PA run uses of the page's record model: the record store (every
// append of a packet row happens under the model's mutex), the live-row
// switch (while on, the model announces new rows to its views) and the
// release of the store's read cache after a run. The PA page's data model
// implements it.
class PARunDataModel
{
public:
    virtual ~PARunDataModel() = default;

    virtual QMutex *RecordMutex() = 0;
    virtual vXListBase<PAReportRecord> *RecordStore() = 0;
    virtual void SetLiveRows(bool on) = 0;
    virtual void ReleaseReadCache() = 0;
};
