#pragma once

#include "protocol/core/PAReportRecord.h"
#include "waveform/core/vXListBase.h"

#include <QtGlobal>

// A record store that counts the records and keeps none, so that a
// benchmark measures the decoding, not the store. A run whose count is read
// by another thread while it grows takes std::atomic<qint64> as the counter.
template <typename Counter = qint64>
class CountingRecordStore : public vXListBase<PAReportRecord>
{
public:
    void Clear() override { count = 0; }
    qint64 Count() const override { return count; }
    bool Append(const PAReportRecord *) override
    {
        ++count;
        return true;
    }
    PAReportRecord *At(qint64) override { return nullptr; }
    Counter count{0};
};
