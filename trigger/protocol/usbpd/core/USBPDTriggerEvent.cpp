/*
 * Turns one message event into its 22-byte record entry and back, and holds the table that gives
 * each SOP choice its K-codes and mask. Store and Load must agree on every offset and shift, so a
 * change to one needs the matching change in the other. They differ in the ordered set: Store
 * derives it from sopChoice, while Load takes the entry's own words.
 */
#include "trigger/protocol/usbpd/core/USBPDTriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerLayout.h"

using namespace USBPDTriggerLayout;
using ClauseArea::ReadU16;
using ClauseArea::WriteU16;

namespace {

struct OrderedSet
{
    const char *name;
    quint16 value;
};

// K-codes Sync-1 = 0, Sync-2 = 1, Sync-3 = 2, RST-1 = 3, RST-2 = 4, the
// first in bits 12-15.
constexpr OrderedSet kOrderedSets[kSopRows] = {
    {"Any", 0x0000},         {"SOP", 0x0001},         {"SOP'", 0x0022},       {"SOP''", 0x0202},
    {"SOP'_Debug", 0x0442}, {"SOP''_Debug", 0x0421}, {"Hard Reset", 0x3334}, {"Cable Reset", 0x3032},
};

int Row(int row)
{
    // sopChoice is loaded as a plain byte and can be 8-255; such a row falls back to row 0 instead
    // of reading past the table.
    return row >= 0 && row < kSopRows ? row : 0;
}

void WriteBigU32(quint8 *p, quint32 v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = quint8(v >> (24 - 8 * k));
}

quint32 ReadBigU32(const quint8 *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

} // namespace

namespace USBPDOrderedSets {
int Count()
{
    return kSopRows;
}
QString Name(int row)
{
    return QString::fromLatin1(kOrderedSets[Row(row)].name);
}
quint16 Value(int row)
{
    return kOrderedSets[Row(row)].value;
}
quint16 Mask(int row)
{
    // Mask 0 lets row 0 match whatever opens the packet; the other rows compare all four K-codes.
    return Row(row) == 0 ? 0x0000 : 0xFFFF;
}
} // namespace USBPDOrderedSets

bool USBPDTriggerEvent::ExtendedHeader() const
{
    // WriteOptions repeats this test on the stored bytes, so the two must stay in step.
    return headerMask != 0 && (header & kExtendedBit);
}

void USBPDTriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i < 0 || i >= kEvents)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = b + Entry(i);
    WriteU16(e + kEntrySop, USBPDOrderedSets::Value(sopChoice));
    WriteU16(e + kEntrySopMask, USBPDOrderedSets::Mask(sopChoice));
    WriteU16(e + kEntryHeader, header);
    WriteU16(e + kEntryHeaderMask, headerMask);
    WriteU16(e + kEntryExtHeader, extHeader);
    WriteU16(e + kEntryExtHeaderMask, extHeaderMask);
    WriteBigU32(e + kEntryData, data);
    WriteBigU32(e + kEntryDataMask, dataMask);
    // Bits 9-11 and 15 of the entry's word belong to neither field and keep what the record held.
    const quint16 kept = ReadU16(e + kEntryPosition) & quint16(~(kPositionBits | kKindBits));
    // The compare kind moves from bits 9-11 in memory to 12-14 in the record: data object 2 is
    // 0x0808 here and 0x4008 there.
    WriteU16(e + kEntryPosition,
             quint16(kept | (position & kPositionBits) | ((position >> 9) & 7) << kKindShift));
    b[kSopChoice + i] = sopChoice;
    b[kObjectIndex + i] = objectIndex;
    b[kFixedFlag + i] = fixedFlag;
    WriteU16(b + kByteOffset + 2 * i, byteOffset);
}

void USBPDTriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i >= kEvents)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + Entry(i);
    sop = ReadU16(e + kEntrySop);
    sopMask = ReadU16(e + kEntrySopMask);
    header = ReadU16(e + kEntryHeader);
    headerMask = ReadU16(e + kEntryHeaderMask);
    extHeader = ReadU16(e + kEntryExtHeader);
    extHeaderMask = ReadU16(e + kEntryExtHeaderMask);
    data = ReadBigU32(e + kEntryData);
    dataMask = ReadBigU32(e + kEntryDataMask);
    const quint16 word = ReadU16(e + kEntryPosition);
    // Bits 12-15 of the member survive the load; the kind moves back down to bits 9-11.
    position = quint16((position & ~0x0FFF) | (word & kPositionBits) | ((word >> kKindShift) & 7) << 9);
    sopChoice = b[kSopChoice + i];
    objectIndex = b[kObjectIndex + i];
    fixedFlag = b[kFixedFlag + i];
    byteOffset = ReadU16(b + kByteOffset + 2 * i);
}
