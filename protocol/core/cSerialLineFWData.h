#pragma once

#include "protocol/core/FrameSlot.h"
#include "protocol/core/cPAFWData.h"

// The base of the serial-line decoders (UART, Modbus and the lines after
// them): two lines, Tx (0) and Rx (1), each collecting its characters in a
// ring of frame slots. A decoder fills the open slots by its own wrap rules
// and emits the finished ones by its own ordering rule; the base moves the
// rings on (a full ring lets its oldest slot go as a row rather than
// overwrite it) and, at the end of the run, emits every slot still holding
// characters or a break, both lines in the order of their start times.
class cSerialLineFWData : public cPAFWData
{
public:
    enum Line
    {
        TxLine = 0,
        RxLine = 1,
    };

    cSerialLineFWData(cProtocolModule *owner, int fieldCount);

protected:
    // The row of one finished slot (none for a slot without characters).
    virtual void EmitSlot(int line, const FrameSlot &slot) = 0;
    // After the last slot of the run left (the statistics' last counts).
    virtual void FlushDone() {}
    void ClosePacket() override;

    FrameSlotRing &Ring(int line) { return m_rings[line & 1]; }
    const FrameSlotRing &Ring(int line) const { return m_rings[line & 1]; }
    void ClearRings();
    // Moves the open slot of a line on.
    void Advance(int line);
    // The open slot of each line older than `timeout` moves on, Rx first, so
    // a silent line's rows do not hold the other line's back.
    void TimeOut(quint64 now, quint64 timeout);
    // Emits the oldest slot of a line and moves its emit index on.
    void EmitOldest(int line);
    // Appends a character field's texts (SerialByteText) to a slot and merges
    // its parity flag; `lineBreakEvery` > 0 breaks the hex text after every
    // that many characters.
    static void Place(FrameSlot &slot, quint32 field, bool parity, quint32 valueMask, int lineBreakEvery);

    // Whether a slot began (or a pass moved) since the last emission pass:
    // only then can a pass find a row to emit.
    bool EmitDue() const { return m_emitDue; }
    void SetEmitDue(bool due) { m_emitDue = due; }

private:
    FrameSlotRing m_rings[2];
    bool m_emitDue = false;
};
