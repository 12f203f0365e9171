#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One LPC cycle condition of the clause program: the nibble fields START,
// CT/DIR (IDSEL), SIZE (MSIZE) and SYNC, the address (or DMA channel) with
// its comparison, up to four data bytes (the first in bits 31-24) at a data
// offset, fixed or "at least", and the AUX condition; each a value with a
// mask (1 = must match). Entry i lives at 360 + 23 i, the cycle type at
// 112 + i.
struct LPCTriggerEvent
{
    qint32 start = 0, startMask = 0;
    qint32 ctDir = 0, ctDirMask = 0;
    quint32 address = 0, addressMask = 0;
    quint32 data = 0, dataMask = 0;
    qint32 sync = 0, syncMask = 0;
    qint32 size = 0, sizeMask = 0;
    quint8 auxCondition[2] = {};
    int addressOperator = 0; // LPCTriggerLayout::Operator
    bool fixedOffset = false;
    int dataOffset = 0;
    int cycleType = 0;

    // The number of the last data byte whose mask is not 0 (0-4).
    int DataLength() const;

    // The 23 entry bytes; bits the entry leaves as found stay.
    void Encode(quint8 *entry) const;
    // Every field but the cycle type (the record's, not the entry's).
    void Decode(const quint8 *entry);
    // Entry i and cycle type i of the record; an index outside 0-7 does
    // nothing.
    void Store(TrigRecord &record, int i) const;
    void Load(const TrigRecord &record, int i);
};
