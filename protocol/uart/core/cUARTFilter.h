#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/uart/core/UARTLayout.h"

// The UART display filter: hides the rows of one line. Channel "Tx" hides
// the Tx character rows; channel "Rx" hides the Rx character rows and the
// break rows of both lines.
class cUARTFilter : public cProtocolFilter
{
public:
    explicit cUARTFilter(cProtocolModule *owner);

    // A stored block of the right size keeps its channel within 0-2.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    int FilterChannel() const;

private:
    quint8 m_block[UARTLayout::kFilterSize] = {};
};
