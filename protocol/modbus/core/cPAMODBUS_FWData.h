#pragma once

#include "protocol/core/cSerialLineFWData.h"
#include "protocol/modbus/core/MODBUSLayout.h"

#include <string>

class cMODBUSParam;

// The Modbus decoder: the characters of the request line (Tx) and the
// response line (Rx) collected into frames, RTU frames cut at silent gaps
// of more than three character times, ASCII frames from ":" to CR LF; one
// row per frame showing address, function, the byte count of a read
// response, data and check characters as received (no check is computed). Rows of both lines leave in the order
// of their start times; the end of the run emits every frame still open.
class cPAMODBUS_FWData : public cSerialLineFWData
{
public:
    cPAMODBUS_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void EmitSlot(int line, const FrameSlot &slot) override;
    void FlushDone() override;

private:
    // One data record, its fields read from its data.
    void Consume(quint64 data);
    void Place(FrameSlot &slot, quint32 c, bool parity);
    void EmitRows();
    void FlushStats();
    // Whether a response whose function code stands at `functionAt` of its
    // text carries a byte count.
    static bool HasByteCount(const std::string &text, size_t functionAt);

    bool m_ascii = false;
    int m_limit = MODBUSLayout::kRtuLimit;
    quint32 m_mask = 0xFF;
    quint64 m_characterTime = 0; // ps
    quint64 m_gap = 0;           // ps: three character times
    quint64 m_timeout = 0;       // ps: limit x 100 character times
    // Characters per line not yet counted in the statistics.
    int m_pending[2] = {0, 0};
    // Frames of each line emitted since the last flush.
    int m_pendingFrames[2] = {0, 0};
};
