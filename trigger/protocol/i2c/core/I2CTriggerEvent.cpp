/*
 * Exchanges one I2C event with its 18-byte record entry and with two side bytes that hold the mode
 * and the data offset. Store leaves the entry bits it does not own untouched, and Load reads back
 * the same positions. Packing the data bytes is left to I2CTriggerRecord.
 */
#include "trigger/protocol/i2c/core/I2CTriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"

#include <cstring>

namespace {
quint8 *I2CEntry(TrigRecord &record, int i)
{
    return ClauseArea::Bytes(record) + I2CTriggerRecord::kEntries + I2CTriggerRecord::kEntrySize * i;
}
} // namespace

int I2CTriggerEvent::DataCount() const
{
    return I2CTriggerRecord::DataCount(dataCare);
}

void I2CTriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i < 0 || i > 7)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = I2CEntry(record, i);
    // Replaces bits 0, 1, 5 and 6 only; bits 2 to 4 and bit 7 keep their values at this step.
    e[0] = quint8((e[0] & ~0x63) | (addressBytes & 3));
    e[7] = quint8((e[7] & 0x88) | (addressAckCare ? 0x10 : 0) | (addressNack ? 0x01 : 0));
    // The care bits go in the high half and the NACK bits in the low half, one bit per data byte.
    e[17] = quint8((dataAckCare & 0x0F) << 4 | (dataNack & 0x0F));
    std::memcpy(e + 4, addressCare, 3);
    std::memcpy(e + 1, address, 3);
    const quint8 kept = I2CTriggerRecord::PackEntryData(e, data, dataCare, fixedOffset, offset);
    b[I2CTriggerRecord::kModeBytes + i] = mode;
    b[I2CTriggerRecord::kOffsetBytes + i] = kept;
}

void I2CTriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i > 7)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + I2CTriggerRecord::kEntries + I2CTriggerRecord::kEntrySize * i;
    addressBytes = e[0] & 3;
    addressAckCare = e[7] & 0x70;
    addressNack = e[7] & 0x07;
    dataAckCare = e[17] >> 4;
    dataNack = e[17] & 0x0F;
    std::memcpy(address, e + 1, 3);
    std::memcpy(addressCare, e + 4, 3);
    fixedOffset = e[0] & 0x80;
    offset = b[I2CTriggerRecord::kOffsetBytes + i];
    mode = b[I2CTriggerRecord::kModeBytes + i];
    // A stored mode beyond the list falls back to 7-bit, so the value stays usable as a list
    // index.
    if (mode > TenBit)
        mode = SevenBit;
    I2CTriggerRecord::UnpackEntryData(e, offset, data, dataCare);
}
