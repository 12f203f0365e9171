#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "tests/support/testbus/core/TestBusLayout.h"

// Passes the packets whose first byte is the filter's byte.
class cTestBusFilter : public cProtocolFilter
{
public:
    explicit cTestBusFilter(cProtocolModule *owner);

    bool RecordPasses(const PAReportRecord &record) const override;
    int FirstByte() const;
    void SetFirstByte(int byte);

private:
    quint8 m_block[TestBusLayout::kFilterBlockSize] = {};
};
