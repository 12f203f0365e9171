#pragma once

#include "protocol/core/cSerialLineFWData.h"
#include "protocol/uart/core/UARTLayout.h"

#include <vector>

class cUARTParam;
class cUARTStat;

// The UART / RS-485 decoder: the characters of each line (Tx, Rx) are
// collected in a ring of slots and cut into rows by the line-wrap rules (a
// data length, a one- or two-character pattern, idle gaps and breaks).
// Rows of both lines leave in the order of their start times; a row leaves
// once a newer slot of its line has begun, and the end of the run emits
// every slot still open.
class cPAUART_FWData : public cSerialLineFWData
{
public:
    cPAUART_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void EmitSlot(int line, const FrameSlot &slot) override;
    void FlushDone() override;

private:
    struct Wrap
    {
        bool idleBreak = false;
        bool pattern = false;
        bool secondPattern = false;
        quint32 first = 0;  // pattern character + 256, as the field carries it
        quint32 second = 0;
        int length = 16;    // characters per row
    };
    // One data record, its fields read from its data.

    void Consume(quint64 data);
    void Place(FrameSlot &slot, quint32 field, bool parity);
    void EmitRows();
    void FlushStats();
    cUARTParam *UARTParam() const;

    Wrap m_wrap;
    quint64 m_unit = 0;    // ps: (data bits - 2) bit times
    quint64 m_timeout = 0; // ps: 10 x row length x unit
    quint32 m_mask = 0xFF;
    // Characters counted since the statistics last saw them: line in bit
    // 16, the value below.
    std::vector<quint32> m_pendingStats;
};
