/*
 * Converts one HID event between its fields and the bytes of a trigger record. What is compared
 * goes into the event's 18-byte entry, and the editor's choices go into three side bytes, from
 * which the editor can show the same selection again. Store and Load mirror each other, so a
 * change to one needs the same change in the other.
 */
#include "trigger/protocol/hidi2c/core/HIDTriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/hidi2c/core/HIDDescriptorTable.h"
#include "trigger/protocol/hidi2c/core/HIDTriggerRecord.h"

#include <cstring>

void HIDTriggerEvent::TakeItem(int row)
{
    const HIDDescriptorItem &item = HIDDescriptorTable::Row(row);
    // Splits value and mask into bytes, lowest first. Row 1 (0x1E, mask 0xFFFF) gives data 1E 00
    // 00 00 with care FF FF 00 00.
    for (int k = 0; k < 4; ++k) {
        data[k] = quint8(item.value >> (8 * k));
        dataCare[k] = quint8(item.mask >> (8 * k));
    }
    descriptorLength = item.descriptorLength;
    bias = item.descriptorLength ? item.bias : 0;
    descriptor = quint8(row);
}

void HIDTriggerEvent::Store(TrigRecord &record, int i) const
{
    // Each side range is eight bytes long, so index 8 would already run into the next one: 113 + 8
    // is the first descriptor byte.
    if (i < 0 || i > 7)
        return;
    using namespace I2CTriggerRecord;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = b + kEntries + kEntrySize * i;
    e[0] = quint8((e[0] & ~0x7F) | (addressKind & 3));
    // Bits 3 and 7 are kept as they are. A compared NACK adds 0x11, a compared ACK 0x10.
    e[7] = quint8((e[7] & 0x88) | (ackCompare ? 0x10 : 0) | (nack ? 0x01 : 0));
    e[17] = quint8((spareHigh & 0x0F) << 4 | (spareLow & 0x0F));
    std::memcpy(e + 1, address, 3);
    std::memcpy(e + 4, addressCare, 3);
    const quint8 kept = PackEntryData(e, data, dataCare, descriptorLength, bias);
    b[HIDTriggerRecord::kModeBytes + i] = addressMode;
    b[HIDTriggerRecord::kDescriptorBytes + i] = descriptor;
    b[HIDTriggerRecord::kBiasBytes + i] = kept;
}

void HIDTriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i > 7)
        return;
    using namespace I2CTriggerRecord;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + kEntries + kEntrySize * i;
    addressKind = e[0] & 3;
    ackCompare = e[7] & 0x70;
    nack = e[7] & 0x07;
    spareLow = e[17] & 0x0F;
    spareHigh = e[17] >> 4;
    std::memcpy(address, e + 1, 3);
    std::memcpy(addressCare, e + 4, 3);
    descriptorLength = e[0] & 0x80;
    bias = b[HIDTriggerRecord::kBiasBytes + i];
    addressMode = b[HIDTriggerRecord::kModeBytes + i];
    descriptor = b[HIDTriggerRecord::kDescriptorBytes + i];
    // Needs the bias read above, so that line has to stay ahead of this call.
    UnpackEntryData(e, bias, data, dataCare);
}
