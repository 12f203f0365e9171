#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One HID over I2C event of the clause program as the record keeps it
// (entry i at 355 + 18 i): the address bytes in bus order with their care
// bytes (one byte for a 7-bit address, two for a 10-bit one), the
// acknowledge after the address, and the first data bytes of the transfer
// with their care bytes (data byte 0 first; the entry right-aligns the
// significant ones and counts them plus the item's bias in byte 8). Bit 7
// of entry byte 0 marks the HID descriptor's length item.
struct HIDTriggerEvent
{
    quint8 addressKind = 1; // 1: 7-bit, 2: 10-bit
    quint8 address[3] = {};
    quint8 addressCare[3] = {};
    quint8 data[4] = {};
    quint8 dataCare[4] = {};
    bool descriptorLength = false;
    quint8 bias = 0;
    bool nack = false;       // the acknowledge to compare
    bool ackCompare = false; // whether it is compared
    quint8 spareLow = 0;
    quint8 spareHigh = 0;
    quint8 addressMode = 0; // the editor's mode list index
    quint8 descriptor = 0;  // HIDDescriptorTable row

    // The data, flag and bias of a descriptor item (a row outside the
    // table gives row 0, data don't care); the descriptor index is kept
    // as given.
    void TakeItem(int row);
    // Writes entry i and the event's bytes at 113, 121 and 129 + i (the
    // enable bit aside).
    void Store(TrigRecord &record, int i) const;
    void Load(const TrigRecord &record, int i);
};
