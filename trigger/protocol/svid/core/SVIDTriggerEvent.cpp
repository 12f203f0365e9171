/*
 * Packs one event into its eight entry bytes and unpacks it with the same masks and shifts, so
 * Encode and Decode must change together. Widths are cut on the way in: a command care of FFh
 * comes back as 1Fh.
 */
#include "trigger/protocol/svid/core/SVIDTriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/svid/core/SVIDTriggerLayout.h"

using namespace SVIDTriggerLayout;

void SVIDTriggerEvent::Encode(quint8 *e) const
{
    // With ack 2, alert 1, aux 0 and full care on ack and alert only: 2 | 0Ch | 10h | 20h = 3Eh.
    e[kEntryLines] = quint8((ack & 3) | (ackCare & 3) << 2 | (alert & 1) << 4 | (alertCare & 1) << 5 |
                            (aux & 1) << 6 | (auxCare & 1) << 7);
    e[kEntryAddress] = quint8((addressCare & 0x0F) << 4 | (address & 0x0F));
    e[kEntryCommand] = quint8((command & 0x1F) | (commandNotEqual ? kNotEqual : 0));
    // Bit 7 of the care byte holds the payload's not-equal flag, as bit 7 of the command byte is
    // taken.
    e[kEntryCommandCare] = quint8((commandCare & 0x1F) | (payloadNotEqual ? kNotEqual : 0));
    e[kEntryMaster] = master;
    e[kEntryMaster + 1] = masterCare;
    e[kEntrySlave] = slave;
    e[kEntrySlave + 1] = slaveCare;
}

void SVIDTriggerEvent::Decode(const quint8 *e)
{
    const quint8 lines = e[kEntryLines];
    ack = lines & 3;
    ackCare = (lines >> 2) & 3;
    alert = (lines >> 4) & 1;
    alertCare = (lines >> 5) & 1;
    aux = (lines >> 6) & 1;
    auxCare = (lines >> 7) & 1;
    address = e[kEntryAddress] & 0x0F;
    addressCare = e[kEntryAddress] >> 4;
    command = e[kEntryCommand] & 0x1F;
    commandNotEqual = e[kEntryCommand] & kNotEqual;
    commandCare = e[kEntryCommandCare] & 0x1F;
    payloadNotEqual = e[kEntryCommandCare] & kNotEqual;
    master = e[kEntryMaster];
    masterCare = e[kEntryMaster + 1];
    slave = e[kEntrySlave];
    slaveCare = e[kEntrySlave + 1];
}

void SVIDTriggerEvent::Store(TrigRecord &record, int i) const
{
    // The range check keeps the write inside the entries; entry 3 starts at 360 + 24 = 384.
    if (i >= 0 && i < kEvents)
        Encode(ClauseArea::Bytes(record) + Entry(i));
}

void SVIDTriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i >= 0 && i < kEvents)
        Decode(ClauseArea::Bytes(record) + Entry(i));
}
