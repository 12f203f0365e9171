/*
 * Packs one event into its record entry and unpacks it again, with the variant choosing where the
 * offset and flag outside the entry lie. Store and Load use the same positions and do nothing for
 * an index outside 0-7. Neither touches mainProtocol or subProtocol.
 */
#include "trigger/protocol/smbus/core/SMBusTriggerEvent.h"

#include "trigger/core/ClauseArea.h"

namespace {
using namespace SMBusTriggerRecord;
using I2CTriggerRecord::kEntries;
using I2CTriggerRecord::kEntrySize;

int OffsetByte(Variant variant, int i)
{
    return (variant == PMBus ? kPMBusOffsets : kOffsets) + i;
}

int FlagByte(Variant variant, int i)
{
    return (variant == PMBus ? kExtendedFlags : kTypedFlags) + i;
}
} // namespace

void SMBusTriggerEvent::Store(TrigRecord &record, int i, Variant variant) const
{
    if (i < 0 || i > 7)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = b + kEntries + kEntrySize * i;
    // Keeps bits 2-4 but clears bit 7, which Load reads as fixedOffset, so PackEntryData has to
    // run after this.
    e[0] = quint8((e[0] & 0x1C) | (mode & 3));
    // Bits 3 and 7 are kept; ackCare 3 with nack 1 puts 31h into the others.
    e[7] = quint8((e[7] & 0x88) | (ackCare & 7) << 4 | (nack & 7));
    e[17] = quint8((dataAckCare & 0x0F) << 4 | (dataNack & 0x0F));
    const quint8 fields[6] = {address, command, extCommand, addressMask, commandMask, extMask};
    for (int k = 0; k < 6; ++k)
        e[1 + k] = fields[k];
    b[OffsetByte(variant, i)] = I2CTriggerRecord::PackEntryData(e, data, dataMask, fixedOffset, offset);
    b[FlagByte(variant, i)] = flag ? 1 : 0;
    if (variant == SMBus)
        ClauseArea::WriteU16(b + kListIndices + 2 * i, listIndex);
}

void SMBusTriggerEvent::Load(const TrigRecord &record, int i, Variant variant)
{
    if (i < 0 || i > 7)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + kEntries + kEntrySize * i;
    mode = e[0] & 3;
    fixedOffset = e[0] & 0x80;
    address = e[1];
    command = e[2];
    extCommand = e[3];
    addressMask = e[4];
    commandMask = e[5];
    extMask = e[6];
    nack = e[7] & 7;
    ackCare = (e[7] >> 4) & 7;
    dataNack = e[17] & 0x0F;
    dataAckCare = e[17] >> 4;
    offset = b[OffsetByte(variant, i)];
    flag = b[FlagByte(variant, i)] != 0;
    // Store writes no list index for PMBus, so 0 replaces whatever the object held before.
    listIndex = variant == SMBus ? ClauseArea::ReadU16(b + kListIndices + 2 * i) : 0;
    I2CTriggerRecord::UnpackEntryData(e, offset, data, dataMask);
}
