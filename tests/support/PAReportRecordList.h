#pragma once

// A record store of the tests: packet records in memory, copied by value
// (the heap list of the waveform data copies bytes, which a record with its
// variants must not be). Counts its appends.

#include "protocol/core/PAReportRecord.h"
#include "waveform/core/vXListBase.h"

#include <vector>

class PAReportRecordList : public vXListBase<PAReportRecord>
{
public:
    void Clear() override { records.clear(); }
    qint64 Count() const override { return qint64(records.size()); }
    bool Append(const PAReportRecord *value) override
    {
        records.push_back(*value);
        ++appends;
        return true;
    }
    PAReportRecord *At(qint64 index) override { return &records[size_t(index)]; }

    std::vector<PAReportRecord> records;
    qint64 appends = 0;
};
