#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One eSPI packet event of the clause program: its four list choices
// (record 116/124/132/140 + i) and its 55-byte entry at 364 + 55 i. The
// choices index the editor's lists (ESPIPacketFields); a stored choice
// outside its list reads as 0. Counts are worked out from the masks on
// every store; the bits the program never writes are kept from the record.
struct ESPITriggerEvent
{
    static constexpr int kHeader = 11;
    static constexpr int kRespHeader = 2;
    static constexpr int kData = 8;

    quint8 cmdCycle = 0;
    quint8 command = 0;
    quint8 response = 0;
    quint8 respCycle = 0;
    quint8 opcode = 0;
    quint8 opcodeMask = 0;
    quint8 header[kHeader] = {};
    quint8 headerMask[kHeader] = {};
    quint8 respCode = 0;
    quint8 respCodeMask = 0;
    quint8 respHeader[kRespHeader] = {};
    quint8 respHeaderMask[kRespHeader] = {};
    quint8 cmdData[kData] = {};
    quint8 cmdDataMask[kData] = {};
    quint8 respData[kData] = {};
    quint8 respDataMask[kData] = {};
    quint16 status = 0;
    quint16 statusMask = 0;
    quint8 direction = 0; // 0 the command's data, 1 the response's
    bool anyOffset = true;
    quint32 offset = 0;
    bool options[4] = {};
    int headerCount = 0;
    int dataCount = 0;
    int respHeaderCount = 0;

    // Entry i and its choices into the record (the enable bit is the
    // object's), and back.
    void Store(TrigRecord &record, int i) const;
    void Load(const TrigRecord &record, int i);

    // The editor's Reset: choices, direction, offset, patterns and the data
    // count cleared; opcode, options and header counts kept.
    void Clear();
    void ClearCommandSide();
    void ClearResponseSide();
    void ClearPatterns();
};
