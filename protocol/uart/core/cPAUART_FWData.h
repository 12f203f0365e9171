#pragma once

#include "protocol/core/FrameSlot.h"
#include "protocol/core/cPAFWData.h"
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
class cPAUART_FWData : public cPAFWData
{
public:
    cPAUART_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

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

    void Consume();
    void Place(FrameSlot &slot, quint32 field, bool parity);
    // Moves W of a ring on; a full ring first lets its oldest slot go.
    void Advance(int line);
    void EmitRows();
    // Emits the ring's oldest slot as its row (none for an empty slot).
    void EmitOldest(int line);
    void EmitSlot(int line, const FrameSlot &slot);
    void FlushStats();
    cUARTParam *UARTParam() const;

    // The fields of the current record.
    quint32 m_character = 0;
    quint32 m_valid = 0;
    quint32 m_flag = 0;
    quint32 m_break = 0;
    quint32 m_parity = 0;
    quint32 m_line = 0;

    Wrap m_wrap;
    quint64 m_unit = 0;    // ps: (data bits - 2) bit times
    quint64 m_timeout = 0; // ps: 10 x row length x unit
    quint32 m_mask = 0xFF;
    FrameSlotRing m_rings[2];
    // Whether a pass of EmitRows may find a row to emit: a slot began, or
    // the last pass emitted or stopped at its step limit. Other records
    // change nothing a pass looks at.
    bool m_emitDue = false;
    // Characters counted since the statistics last saw them: line in bit
    // 16, the value below.
    std::vector<quint32> m_pendingStats;
};
