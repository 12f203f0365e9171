#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One I2C event of the clause program as the record keeps it (entry i at
// 355 + 18 i, its mode at 113 + i and offset at 121 + i): the address
// bytes in bus order with their care bytes and acknowledge, up to four data
// bytes (data byte 1 first here; the entry right-aligns the significant
// ones), their acknowledges, and the fixed offset.
struct I2CTriggerEvent
{
    enum Mode : quint8
    {
        SevenBit = 0,
        SevenBitWithRW = 1,
        TenBit = 2,
    };

    quint8 addressBytes = 1;
    quint8 address[3] = {};
    quint8 addressCare[3] = {};
    quint8 data[4] = {};
    quint8 dataCare[4] = {};
    bool fixedOffset = false;
    quint8 offset = 0;
    bool addressNack = false;
    bool addressAckCare = false;
    quint8 dataNack = 0;    // bit k: NACK expected after data byte k + 1
    quint8 dataAckCare = 0; // bit k: its acknowledge compared
    quint8 mode = SevenBit;

    // The entry's data count: the position (1-4) of the last data byte
    // whose care is not 0.
    int DataCount() const;
    // Writes entry i (the event's enable bit aside); an offset above 251
    // is stored as 251, so the count and offset byte never wraps.
    void Store(TrigRecord &record, int i) const;
    void Load(const TrigRecord &record, int i);
};
