/*
 * Collects characters in one ring of slots per line and passes finished slots to the derived
 * decoder's EmitSlot. Place fills a slot, Advance moves the line to its next one, and EmitOldest
 * hands over and releases the oldest. ClosePacket drains both rings by start time and then calls
 * FlushDone.
 */
#include "protocol/core/cSerialLineFWData.h"

#include "protocol/core/SerialByteText.h"

cSerialLineFWData::cSerialLineFWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount) {}

void cSerialLineFWData::ClearRings()
{
    m_rings[TxLine].Clear();
    m_rings[RxLine].Clear();
    m_emitDue = false;
}

void cSerialLineFWData::Advance(int line)
{
    FrameSlotRing &ring = Ring(line);
    if (ring.Full())
        EmitOldest(line);
    ring.AdvanceOpen();
    m_emitDue = true;
}

void cSerialLineFWData::TimeOut(quint64 now, quint64 timeout)
{
    for (int line : {int(RxLine), int(TxLine)}) {
        // Strictly later: with start 100 and timeout 40, the slot stays at 140 and moves on at
        // 141.
        if (now > m_rings[line].Open().start + timeout) {
            Advance(line);
            // The new open slot counts its timeout from now; otherwise it could expire again on
            // the next call.
            m_rings[line].Open().start = now;
        }
    }
}

void cSerialLineFWData::EmitOldest(int line)
{
    EmitSlot(line, Ring(line).Oldest());
    Ring(line).ReleaseOldest();
}

void cSerialLineFWData::Place(FrameSlot &slot, quint32 field, bool parity, quint32 valueMask, int lineBreakEvery)
{
    SerialByteText::AppendHex(slot.hex, field, valueMask);
    SerialByteText::AppendPrintable(slot.printable, field);
    if (parity)
        slot.parityError = true;
    ++slot.count;
    if (lineBreakEvery > 0 && slot.count % lineBreakEvery == 0)
        slot.hex.push_back('\n');
}

void cSerialLineFWData::ClosePacket()
{
    for (;;) {
        int pick = -1;
        for (int line : {int(TxLine), int(RxLine)}) {
            const FrameSlotRing &ring = m_rings[line];
            if (ring.Waiting() == 0 && ring.Open().count == 0 && !ring.Open().isBreak)
                continue;
            // The strict comparison lets Tx go first when both start times are equal.
            if (pick < 0 || ring.Oldest().start < m_rings[pick].Oldest().start)
                pick = line;
        }
        if (pick < 0)
            break;
        FrameSlotRing &ring = m_rings[pick];
        if (ring.Waiting() == 0) {
            // The open slot is the last one: it leaves and starts empty.
            EmitSlot(pick, ring.Open());
            ring.Open().Clear();
        } else {
            EmitOldest(pick);
        }
    }
    FlushDone();
}
