#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One SPMI frame event of the clause program as the record keeps it (entry
// i at 348 + 40 i): the slave address, the command, the data address and
// sixteen data bytes, each a value with its mask (mask bit 0: don't care).
struct SPMITriggerEvent
{
    quint8 device = 0, deviceMask = 0; // bits 0-3
    quint8 command = 0, commandMask = 0;
    quint16 address = 0, addressMask = 0;
    quint8 data[16] = {};
    quint8 dataMask[16] = {};

    // Entry i (the enable bit is the object's): a store keeps entry byte
    // 0's bits 0 and 3-5 and clears the others; an index outside 0-7
    // does nothing.
    void Store(TrigRecord &record, int i) const;
    void Load(const TrigRecord &record, int i);
};
