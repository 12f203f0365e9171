#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One NAND event of the clause program as the record keeps it (entry i at
// 563 + 33 i, its condition at 131 + i, its row width and column flag in
// bits i of 120 and 121): a command byte, a 3- or 4-byte row address with
// an optional 2-byte column under one of six conditions, and up to four
// data bytes at a position of the data phase.
struct NANDTriggerEvent
{
    enum Condition { Equal = 0, NotEqual = 1, AtLeast = 2, AtMost = 3, InRange = 4, OutOfRange = 5 };
    static constexpr int kConditions = 6;

    quint8 condition = Equal;
    quint8 command = 0;
    quint8 commandMask = 0;
    bool fourByteRow = false;
    quint32 rowA = 0;
    quint32 rowMask = 0;
    quint32 rowB = 0;
    bool columnOn = false;
    quint16 columnA = 0;
    quint16 columnMask = 0;
    quint16 columnB = 0;
    bool dataOn = false;
    quint8 dataOffset = 0; // 0-254
    quint16 data[4] = {};
    quint16 dataMask[4] = {};

    // The row bits of the event's width (24 or 32).
    quint32 RowBits() const { return fourByteRow ? 0xFFFFFFFFu : 0x00FFFFFFu; }

    // Writes entry i in the right-aligned layout and the event's host
    // bytes (sets byte 130 bit 3); the enable bit is the object's. Bytes
    // of the entry the event does not name are written 0.
    void Store(TrigRecord &record, int i) const;
    // Reads entry i in the layout byte 130 bit 3 names: right-aligned, or
    // the left-aligned one of older converted records (condition "=").
    // A condition above 5 reads as "="; an offset past 254 as 254.
    void Load(const TrigRecord &record, int i);
};

// The data part of an entry (bytes 15-32) from an event's data fields:
// the words from the last one with a care mask down to word 0, in reverse
// slots, and the position after them. Shared by the dialog's store and the
// conversion of protocol-analyzer settings.
void StoreNANDEventData(quint8 *entry, bool dataOn, int offset, const quint16 *words, const quint16 *masks);
