/*
 * Packs one NAND event into its 33-byte entry and unpacks it again. Store joins row and column
 * into one number, turns the condition into either a value with a mask or a lower and an upper
 * bound, and leaves the data phase to StoreNANDEventData. Load undoes this, taking the condition
 * from the host byte rather than from the range and negate bits. Row width, column flag, condition
 * and layout switch lie outside the entry, so an entry can't be read correctly without them.
 */
#include "trigger/storage/nand/core/NANDTriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/nand/core/NANDTriggerLayout.h"

#include <cstring>

using namespace NANDTriggerLayout;

namespace {

int SignificantBytes(quint64 v)
{
    // Counts up to the highest byte that is not 0, so zero bytes below it are included: a mask of
    // 0xFF0000 gives 3, a mask of 0 gives 0.
    int n = 0;
    for (int k = 0; k < 8; ++k) {
        if ((v >> (8 * k)) & 0xFF)
            n = k + 1;
    }
    return n;
}

// n low bytes, least significant first, ending at the last of the six.
void PutRightAligned(quint8 *field, quint64 v, int n)
{
    // With n = 3 the bytes land in field[3] to field[5], the lowest one in field[3].
    for (int k = 0; k < n; ++k)
        field[kEntryAddressBytes - n + k] = quint8(v >> (8 * k));
}

quint64 GetRightAligned(const quint8 *field, int n)
{
    quint64 v = 0;
    for (int k = 0; k < n; ++k)
        v |= quint64(field[kEntryAddressBytes - n + k]) << (8 * k);
    return v;
}

} // namespace

void StoreNANDEventData(quint8 *e, bool dataOn, int offset, const quint16 *words, const quint16 *masks)
{
    std::memset(e + kEntryData, 0, kEntrySize - kEntryData);
    if (dataOn)
        e[kEntryData] = kDataOn;
    // The stored position is the offset plus the number of words written. Offset 10 with care
    // masks on words 0 and 2 writes words 2, 1, 0 into slots 0, 1, 2 and stores 13; Load subtracts
    // the words it reads to get 10 back.
    int position = dataOn ? qBound(0, offset, kMaxDataOffset) : 0;
    int slot = 0;
    bool met = false;
    for (int k = kDataWords - 1; k >= 0; --k) {
        met = met || masks[k] != 0;
        if (!met)
            continue;
        ClauseArea::WriteU16(e + kEntryWords + 2 * slot, words[k]);
        ClauseArea::WriteU16(e + kEntryMasks + 2 * slot, masks[k]);
        ++slot;
    }
    e[kEntryPosition] = quint8(position + slot);
}

void NANDTriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i < 0 || i >= kEvents)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = b + Entry(i);
    // Clears bytes 0-14 only; StoreNANDEventData clears the rest of the entry itself.
    std::memset(e, 0, kEntryData);
    e[kEntryCommand] = command;
    e[kEntryCommandMask] = commandMask;

    const quint64 rowBits = RowBits();
    quint64 a = rowA & rowBits;
    quint64 m = rowMask & rowBits;
    quint64 bound = rowB & rowBits;
    int width = fourByteRow ? 4 : 3;
    // The column takes the low 16 bits, so row 0x012345 with column 0x0010 compares as
    // 0x0123450010. The widest case, 4 + 2 bytes, just fills the six address bytes.
    if (columnOn) {
        a = (a << 16) | columnA;
        m = (m << 16) | columnMask;
        bound = (bound << 16) | columnB;
        width += 2;
    }
    quint64 lower = a;
    quint64 upper = m;
    bool range = false;
    bool negate = condition == NotEqual;
    const quint64 all = width >= 8 ? ~quint64(0) : (quint64(1) << (8 * width)) - 1;
    switch (condition) {
    case AtLeast:
        lower = a;
        upper = all;
        range = true;
        break;
    case AtMost:
        lower = 0;
        upper = a;
        range = true;
        break;
    case InRange:
    case OutOfRange:
        // Bounds entered in the wrong order are sorted here, so Load returns the smaller one as
        // rowA and columnA.
        lower = qMin(a, bound);
        upper = qMax(a, bound);
        range = true;
        negate = condition == OutOfRange;
        break;
    default:
        break;
    }
    // A range needs its full width, since a high byte of 0 still limits the address. A masked
    // compare stops at the highest byte with a care bit; value bytes above that are not stored and
    // read back as 0.
    const int n = range ? width : SignificantBytes(upper);
    PutRightAligned(e + kEntryLower, lower, n);
    PutRightAligned(e + kEntryUpper, upper, n);
    quint8 count = (n == 0 && commandMask == 0) ? 0 : quint8(n + 1);
    e[kEntryCount] = quint8(count | (range ? kRangeBit : 0) | (negate ? kNegateBit : 0));

    StoreNANDEventData(e, dataOn, dataOffset, data, dataMask);

    const quint8 bit = quint8(1u << i);
    b[kFourByteRows] = quint8((b[kFourByteRows] & ~bit) | (fourByteRow ? bit : 0));
    b[kColumnOn] = quint8((b[kColumnOn] & ~bit) | (columnOn ? bit : 0));
    // This switch covers the whole record, so after one Store Load reads the other entries as
    // right-aligned too.
    b[kSwitches] |= kSwitchRightAligned;
    b[kConditionBytes + i] = condition < kConditions ? condition : quint8(Equal);
}

void NANDTriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i >= kEvents)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + Entry(i);
    const quint8 bit = quint8(1u << i);
    fourByteRow = b[kFourByteRows] & bit;
    columnOn = b[kColumnOn] & bit;
    condition = b[kConditionBytes + i] < kConditions ? b[kConditionBytes + i] : quint8(Equal);
    command = e[kEntryCommand];
    commandMask = e[kEntryCommandMask];
    dataOn = e[kEntryData] & kDataOn;
    // RowBits depends on fourByteRow, which therefore has to be loaded first.
    const quint32 rowBits = RowBits();
    rowB = 0xFFFF;
    columnB = 0xFFFF;

    if (b[kSwitches] & kSwitchRightAligned) {
        // At most six address bytes; a count of 7 (n = 6) is the widest.
        const int n = qMin(int(e[kEntryCount] & kCountBits) - 1, kEntryAddressBytes);
        quint64 lower = n > 0 ? GetRightAligned(e + kEntryLower, n) : 0;
        quint64 upper = n > 0 ? GetRightAligned(e + kEntryUpper, n) : 0;
        if (columnOn) {
            columnA = quint16(lower);
            columnMask = quint16(upper);
            lower >>= 16;
            upper >>= 16;
        } else {
            columnA = columnMask = 0;
        }
        rowA = quint32(lower) & rowBits;
        rowMask = quint32(upper) & rowBits;
        // For the range conditions the upper field holds a bound, not a mask. It was unpacked into
        // rowMask and columnMask above, so it is moved to the A or B fields before the masks are
        // set to full care.
        switch (condition) {
        case AtLeast:
            rowMask = rowBits;
            columnMask = 0xFFFF;
            break;
        case AtMost:
            rowA = rowMask;
            columnA = columnMask;
            rowMask = rowBits;
            columnMask = 0xFFFF;
            break;
        case InRange:
        case OutOfRange:
            rowB = rowMask;
            columnB = columnMask;
            rowMask = rowBits;
            columnMask = 0xFFFF;
            break;
        default:
            break;
        }
    } else {
        int at = kEntryLower;
        if (columnOn) {
            columnA = quint16(e[at] | e[at + 1] << 8);
            columnMask = quint16(e[at + 7] | e[at + 8] << 8);
            at += 2;
        } else {
            columnA = columnMask = 0;
        }
        quint32 row = 0;
        quint32 mask = 0;
        // The upper field starts 7 bytes after the lower one, hence the + 7. Four bytes are read
        // for a 3-byte row as well; rowBits then drops the extra one.
        for (int k = 0; k < 4 && at + k < kEntryCommandMask; ++k) {
            row |= quint32(e[at + k]) << (8 * k);
            mask |= quint32(e[at + 7 + k]) << (8 * k);
        }
        rowA = row & rowBits;
        rowMask = mask & rowBits;
        condition = Equal;
    }

    for (int k = 0; k < kDataWords; ++k)
        data[k] = dataMask[k] = 0;
    int read = 0;
    bool met = false;
    // Goes from the last slot down, because word 0 was stored last. Leading words without a care
    // mask are skipped and the offset grows instead: if only word 1 was compared at offset 10, it
    // comes back as word 0 at offset 11.
    for (int slot = kDataWords - 1; slot >= 0; --slot) {
        const quint16 mask = ClauseArea::ReadU16(e + kEntryMasks + 2 * slot);
        met = met || mask != 0;
        if (!met)
            continue;
        data[read] = ClauseArea::ReadU16(e + kEntryWords + 2 * slot);
        dataMask[read] = mask;
        ++read;
    }
    dataOffset = quint8(qBound(0, int(e[kEntryPosition]) - read, kMaxDataOffset));
}
