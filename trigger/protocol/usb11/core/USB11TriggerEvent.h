#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One USB 1.1 packet event of the clause program as the record keeps it
// (entry i at 345 + 19 i, its address compare at 112 + i and PID choice at
// 120 + i): the packet identifier, the frame number pattern, the device
// address condition and up to four data bytes at any or a fixed position.
struct USB11TriggerEvent
{
    quint8 compareMode = 0; // AddressCompare::Mode
    quint8 pidChoice = 0;   // 0 "Any", 1-10 the packet kinds
    quint8 carried = 0;     // entry byte 2: no control sets it
    quint16 frame = 0;      // 11 bits
    quint16 frameCare = 0;
    quint8 address = 0;  // a1 in bits 0-6, bit 7 negates
    quint8 address2 = 0; // the care mask of a1, or a2
    quint8 position = 0; // the first data byte's offset, fixed position only
    quint8 dataCount = 0;
    bool fixedPosition = false;
    quint8 data[4] = {};
    quint8 dataCare[4] = {};

    // The entry's PID byte: the choice's PID with its four care bits, 0
    // for "Any".
    quint8 PidByte() const;
    // 1 + the index of the last data byte whose care is not 0; 0 for none.
    int LastCaredData() const;
    // Writes entry i and the two mode bytes (the enable bit is the
    // object's); the bits the event does not own keep their value.
    void Store(TrigRecord &record, int i) const;
    // A stored compare mode above 5 or PID choice above 10 reads as the
    // first item ("=", "Any"); the record itself is not touched.
    void Load(const TrigRecord &record, int i);
};
