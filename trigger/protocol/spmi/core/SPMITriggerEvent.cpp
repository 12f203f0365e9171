/*
 * Copies one SPMI event to and from its 40-byte entry in the record, field by field at the
 * layout's offsets, so Store and Load must stay mirror images.
 */
#include "trigger/protocol/spmi/core/SPMITriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/spmi/core/SPMITriggerLayout.h"

#include <cstring>

using namespace SPMITriggerLayout;

void SPMITriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i < 0 || i >= kEvents)
        return;
    quint8 *e = ClauseArea::Bytes(record) + Entry(i);
    e[kEntryFlags] &= kEntryFlagsKept;
    // The mask goes in the high half: address 5 with mask 15 is stored as 0xF5.
    e[kEntryDevice] = quint8((deviceMask & 0x0F) << 4 | (device & 0x0F));
    e[kEntryCommand] = command;
    e[kEntryCommand + 1] = commandMask;
    // The value comes first and its mask two bytes later.
    ClauseArea::WriteU16(e + kEntryDataAddress, address);
    ClauseArea::WriteU16(e + kEntryDataAddress + 2, addressMask);
    std::memcpy(e + kEntryData, data, kDataBytes);
    std::memcpy(e + kEntryDataMask, dataMask, kDataBytes);
}

void SPMITriggerEvent::Load(const TrigRecord &record, int i)
{
    // For an index out of range the event keeps its present values.
    if (i < 0 || i >= kEvents)
        return;
    const quint8 *e = ClauseArea::Bytes(record) + Entry(i);
    device = e[kEntryDevice] & 0x0F;
    deviceMask = e[kEntryDevice] >> 4;
    command = e[kEntryCommand];
    commandMask = e[kEntryCommand + 1];
    address = ClauseArea::ReadU16(e + kEntryDataAddress);
    addressMask = ClauseArea::ReadU16(e + kEntryDataAddress + 2);
    std::memcpy(data, e + kEntryData, kDataBytes);
    std::memcpy(dataMask, e + kEntryDataMask, kDataBytes);
}
