/*
 * Converts one LPC cycle condition between its fields and the packed entry of the trigger record.
 * Store and Load find entry i and add the cycle type, which lives in a separate byte array; Encode
 * and Decode handle the entry bytes alone. Encode works on top of the bytes already there, so the
 * entry must hold valid contents, zeros for a new one, before it is called.
 */
#include "trigger/protocol/lpc/core/LPCTriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/lpc/core/LPCTriggerLayout.h"

using namespace LPCTriggerLayout;

namespace {

// Value in the low nibble, mask in the high one: value 5 with mask 15 gives 0xF5. Higher bits are
// cut, so the -1 of a don't care choice stores as 0x0F.
quint8 NibblePair(qint32 value, qint32 mask)
{
    return quint8((value & 0x0F) | (mask & 0x0F) << 4);
}

// Keeps the first data byte, bits 31-24, at the lowest address, unlike the address fields of the
// same entry.
void PutBigEndian(quint8 *at, quint32 v)
{
    for (int k = 0; k < 4; ++k)
        at[k] = quint8(v >> (24 - 8 * k));
}

quint32 BigEndian(const quint8 *at)
{
    return quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | at[3];
}

} // namespace

// Counts down from four while the low mask bytes are zero. A mask of 0xFF00FF00 gives 3: the last
// byte is dropped, but the gap at the second byte still counts.
int LPCTriggerEvent::DataLength() const
{
    int length = 4;
    for (int k = 0; k < 4 && ((dataMask >> (8 * k)) & 0xFF) == 0; ++k)
        --length;
    return length;
}

void LPCTriggerEvent::Encode(quint8 *e) const
{
    // The mask 0x31 keeps bits 0, 4 and 5 as found. The operator is split over bits 1 and 2, so
    // LessOrEqual (3) sets both, 0x06, and Greater (2) only bit 2, 0x04.
    e[kEntryFlags] = quint8((e[kEntryFlags] & 0x31) | (addressOperator & 1) << 1 | (addressOperator >> 1 & 1) << 2 |
                            (fixedOffset ? 0x08 : 0) | (auxCondition[0] & 1) << 6 | (auxCondition[1] & 1) << 7);
    e[kEntryStart] = NibblePair(start, startMask);
    e[kEntryCtDir] = NibblePair(ctDir, ctDirMask);
    e[kEntrySize_] = NibblePair(size, sizeMask);
    e[kEntrySync] = NibblePair(sync, syncMask);
    ClauseArea::WriteU32(e + kEntryAddress, address);
    ClauseArea::WriteU32(e + kEntryAddressMask, addressMask);
    e[kEntryOffset] = quint8(dataOffset);
    // The length takes bits 0-2, enough for its largest value 4; the upper five bits stay as
    // found.
    e[kEntryLength] = quint8((e[kEntryLength] & 0xF8) | DataLength());
    PutBigEndian(e + kEntryData, data);
    PutBigEndian(e + kEntryDataMask, dataMask);
}

// The stored length is not read, since DataLength derives it again from the mask.
void LPCTriggerEvent::Decode(const quint8 *e)
{
    addressOperator = (e[kEntryFlags] >> 1 & 1) | (e[kEntryFlags] >> 2 & 1) << 1;
    fixedOffset = e[kEntryFlags] & 0x08;
    auxCondition[0] = (e[kEntryFlags] >> 6) & 1;
    auxCondition[1] = (e[kEntryFlags] >> 7) & 1;
    const auto nibbles = [](quint8 byte, qint32 &value, qint32 &mask) {
        value = byte & 0x0F;
        mask = byte >> 4;
    };
    nibbles(e[kEntryStart], start, startMask);
    nibbles(e[kEntryCtDir], ctDir, ctDirMask);
    nibbles(e[kEntrySize_], size, sizeMask);
    nibbles(e[kEntrySync], sync, syncMask);
    address = ClauseArea::ReadU32(e + kEntryAddress);
    addressMask = ClauseArea::ReadU32(e + kEntryAddressMask);
    dataOffset = e[kEntryOffset];
    data = BigEndian(e + kEntryData);
    dataMask = BigEndian(e + kEntryDataMask);
}

void LPCTriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i < 0 || i >= kEvents)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    Encode(b + Entry(i));
    b[kCycleTypes + i] = quint8(cycleType);
}

void LPCTriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i >= kEvents)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    Decode(b + Entry(i));
    cycleType = b[kCycleTypes + i];
}
