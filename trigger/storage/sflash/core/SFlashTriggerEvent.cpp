/*
 * Converts one flash event between its editable fields and its bytes in the trigger record. Store
 * clamps the fields, turns the phase lengths into match positions and writes the entry, plus host
 * bytes for values that cannot be worked back from those sums. Load reverses this and relies on
 * the host bytes for data count, starting half, widths and offset. STR uses one set of address and
 * data bytes, while DTR spreads them over two halves, one per clock edge. Both directions share
 * the same slot helpers, so a change to the layout must be made in Store and Load together.
 */
#include "trigger/storage/sflash/core/SFlashTriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sflash/core/SFlashTriggerLayout.h"

#include <algorithm>

using namespace SFlashTriggerLayout;

namespace {

constexpr int kOctal = 4;

bool ValidWidth(int width)
{
    return width == 8 || width == 16 || width == 24 || width == 32;
}

quint8 ValidMode(int mode)
{
    return mode >= 0 && mode <= kOctal ? quint8(mode) : 0;
}

// Cycles of a phase of `bits` bits in a line mode; 0 for none.
int Cycles(int bits, int mode)
{
    // Eight bits on four lines (mode 3) take 8 / 4 = 2 cycles, and 24 address bits on one line
    // take 24.
    return mode > 0 && mode <= kOctal ? bits / SFlashTriggerEvent::Lines(mode) : 0;
}

// Where data byte k of n goes in DTR: half 1 or 2 and its slot there.
bool InFirstHalf(int k, bool firstHalfStarts)
{
    return (k % 2 == 0) == firstHalfStarts;
}

int HalfSlot(int k, int n)
{
    // Slots count back from the last byte. With n = 4 and byte 0 in half 1, bytes 0 and 2 go to
    // slots 1 and 0 of half 1, bytes 1 and 3 to slots 1 and 0 of half 2.
    return (n - 1 - k) / 2;
}

} // namespace

int SFlashTriggerEvent::Lines(int mode)
{
    return mode >= 1 && mode <= kOctal ? 1 << (mode - 1) : 1;
}

quint8 SFlashTriggerEvent::LineCode(int mode)
{
    // None is code 1, not 0, so a stored entry has a code bit set for each phase; mode 4 gives 16.
    return quint8(1u << ValidMode(mode));
}

quint8 SFlashTriggerEvent::ModeOfCode(int code)
{
    switch (code) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 16:
        return 4;
    default:
        return 0;
    }
}

int SFlashTriggerEvent::DataCount() const
{
    // Gaps count: if only byte 1 has care bits, the result is 2 and byte 0 is stored with an empty
    // mask.
    for (int k = kMaxDataBytes - 1; k >= 0; --k) {
        if (dataMask[k])
            return k + 1;
    }
    return 0;
}

// Leaves dataOffset as it is, because its limit comes from MaxDataOffset, which itself calls this
// method; Store applies that limit afterwards.
SFlashTriggerEvent SFlashTriggerEvent::Clamped() const
{
    SFlashTriggerEvent e = *this;
    e.cmdLineMode = ValidMode(cmdLineMode);
    e.addrLineMode = ValidMode(addrLineMode);
    e.dataLineMode = ValidMode(dataLineMode);
    e.addrWidth = ValidWidth(addrWidth) ? addrWidth : kDefaultAddressWidth;
    e.dummyCycles = std::clamp(dummyCycles, 0, kMaxDummyCycles);
    return e;
}

bool SFlashTriggerEvent::FirstHalfStarts() const
{
    const int O = dataOffset;
    if (cmdLineMode == kOctal && dataOut)
        return O % 2 == 0;
    // An odd sum puts data byte 0 on the second edge: 5 dummy cycles, offset 0 and a 32-bit
    // address on eight lines (4 cycles) give 9.
    return (dummyCycles + O + Cycles(addrWidth, addrLineMode)) % 2 == 0;
}

int SFlashTriggerEvent::Position() const
{
    const int F = Cycles(8, cmdLineMode);
    const int A = Cycles(addrWidth, addrLineMode);
    const int T = Cycles(8, dataLineMode);
    const int W = Cycles(8 * DataCount(), dataLineMode);
    const int D = dummyCycles;
    const int O = dataOffset;
    const bool octalOut = cmdLineMode == kOctal && dataOut;
    // With F = 1, A = 4, D = 5, W = 4 and no offset the sum is 14, so this gives 8 and
    // SecondPosition gives 7; for an odd sum of 13 both give 7.
    if (cmdDtr)
        return octalOut ? (T * O + W + 1) / 2 : (T * O + D + W + A + F + 2) / 2;
    const int H = mirrorByte ? 2 * F : F;
    // For a one-line command and 24-bit address, 8 dummy cycles and two data bytes on four lines,
    // this is 4 + 8 + 8 + 24 = 44; a data offset of 3 adds 6.
    return octalOut ? T * O + 1 : T * O + W + D + H + A;
}

int SFlashTriggerEvent::SecondPosition() const
{
    if (!cmdDtr)
        return 0;
    const int F = Cycles(8, cmdLineMode);
    const int A = Cycles(addrWidth, addrLineMode);
    const int T = Cycles(8, dataLineMode);
    const int W = Cycles(8 * DataCount(), dataLineMode);
    const int O = dataOffset;
    const bool octalOut = cmdLineMode == kOctal && dataOut;
    return octalOut ? (T * O + W) / 2 : (T * O + dummyCycles + W + A + F + 1) / 2;
}

int SFlashTriggerEvent::MaxDataOffset() const
{
    SFlashTriggerEvent worst = Clamped();
    // Assuming all four bytes are compared keeps the limit independent of the care bits.
    std::fill(std::begin(worst.dataMask), std::end(worst.dataMask), quint8(0xFF));
    // Positions grow with the offset, so the first fit from the top is the largest. On one line in
    // STR, with a 24-bit address and no dummy cycles or mirror byte, 64 + 8 * 23 = 248 fits and
    // offset 24 does not. Offset 0 needs no test, since the longest sum without an offset is 32 +
    // 24 + 16 + 32 = 104.
    for (int o = kMaxDataOffset; o > 0; --o) {
        worst.dataOffset = quint8(o);
        if (worst.Position() <= kMaxPosition && worst.SecondPosition() <= kMaxPosition)
            return o;
    }
    return 0;
}

void SFlashTriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i < 0 || i >= kEvents)
        return;
    SFlashTriggerEvent s = Clamped();
    // Must precede the position calls below, whose results are cut to a byte.
    s.dataOffset = quint8(std::min<int>(dataOffset, s.MaxDataOffset()));
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = b + Entry(i);
    // STR and DTR fill different bytes, so leftovers of an earlier event in the other mode have to
    // go.
    std::fill(e, e + kEntrySize, quint8(0));
    const bool octalOut = s.cmdLineMode == kOctal && s.dataOut;
    e[kEntryAddrMode] = quint8((s.cmdNotEqual ? kCmdNotEqual : 0) | (s.addrNotEqual ? kAddrNotEqual : 0) |
                               (s.dataNotEqual ? kDataNotEqual : 0) | LineCode(s.addrLineMode) << kAddrCodeShift);
    // The octal-out bit is derived, and Load skips it because dataOut has its own bit in the data
    // mode byte.
    e[kEntryCmdMode] = quint8(LineCode(s.cmdLineMode) | (octalOut ? kOctalOut : 0) |
                              (s.reservedA ? kReservedA : 0) | (s.reservedB ? kReservedB : 0));
    e[kEntryDataMode] = quint8(LineCode(s.dataLineMode) | (s.cmdDtr ? kDtr : 0) |
                               (s.fixedOffset ? kFixedOffset : 0) | (s.dataOut ? kDataOut : 0));
    e[kEntryCmdA] = s.cmdValueA;
    e[kEntryCmdA + 1] = s.cmdMaskA;
    e[kEntryCmdA + 2] = s.cmdValueB;
    e[kEntryCmdA + 3] = s.cmdMaskB;

    const int F = Cycles(8, s.cmdLineMode);
    const int A = Cycles(s.addrWidth, s.addrLineMode);
    const int n = s.DataCount();
    bool secondHalf = false;
    if (!s.cmdDtr) {
        const int H = s.mirrorByte ? 2 * F : F;
        e[kEntryAddrEnd] = quint8(H + A);
        ClauseArea::WriteU32(e + kEntryAddr, s.addrValue);
        ClauseArea::WriteU32(e + kEntryAddrMask, s.addrMask);
        for (int j = 0; j < n; ++j) {
            // Data is stored last byte first, so Load needs the same n to undo it.
            e[kEntryData + j] = s.dataValue[n - 1 - j];
            e[kEntryDataMask + j] = s.dataMask[n - 1 - j];
        }
        e[kEntryDataPos] = quint8(s.Position());
    } else {
        e[kEntryAddrEnd] = quint8(F + (A + 1) / 2);
        e[kEntryAddrEnd2] = quint8(A / 2 + 1);
        // Bytes 0 and 2 go to the first half, 1 and 3 to the second: 0x12345678 puts 78 34 at one
        // place and 56 12 at the other.
        const auto split = [e](int at, int at2, quint32 v) {
            e[at] = quint8(v);
            e[at + 1] = quint8(v >> 16);
            e[at2] = quint8(v >> 8);
            e[at2 + 1] = quint8(v >> 24);
        };
        split(kEntryAddr, kEntryAddr2, s.addrValue);
        split(kEntryAddrMask, kEntryAddrMask2, s.addrMask);
        const bool first = s.FirstHalfStarts();
        secondHalf = !first;
        for (int k = 0; k < n; ++k) {
            const bool half1 = InFirstHalf(k, first);
            const int slot = HalfSlot(k, n);
            e[(half1 ? kEntryData : kEntryData2) + slot] = s.dataValue[k];
            e[(half1 ? kEntryDataMask : kEntryDataMask2) + slot] = s.dataMask[k];
        }
        e[kEntryDataPos] = quint8(s.Position());
        e[kEntryDataPos2] = quint8(s.SecondPosition());
    }
    b[kDummyCycles + i] = quint8(s.dummyCycles);
    b[kAddressWidths + i] = quint8(s.addrWidth);
    b[kDataOffsets + i] = s.dataOffset;
    b[kDataCounts + i] = quint8(n);
    b[kPhaseFlags + i] = quint8((s.mirrorByte ? kMirrorFlag : 0) | (s.cmdDtr && secondHalf ? kSecondHalfFlag : 0));
}

void SFlashTriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i >= kEvents)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + Entry(i);
    cmdNotEqual = e[kEntryAddrMode] & kCmdNotEqual;
    addrNotEqual = e[kEntryAddrMode] & kAddrNotEqual;
    dataNotEqual = e[kEntryAddrMode] & kDataNotEqual;
    addrLineMode = ModeOfCode(e[kEntryAddrMode] >> kAddrCodeShift);
    cmdLineMode = ModeOfCode(e[kEntryCmdMode] & kCodeBits);
    reservedA = e[kEntryCmdMode] & kReservedA;
    reservedB = e[kEntryCmdMode] & kReservedB;
    dataLineMode = ModeOfCode(e[kEntryDataMode] & kCodeBits);
    fixedOffset = e[kEntryDataMode] & kFixedOffset;
    dataOut = e[kEntryDataMode] & kDataOut;
    cmdDtr = e[kEntryDataMode] & kDtr;
    cmdValueA = e[kEntryCmdA];
    cmdMaskA = e[kEntryCmdA + 1];
    cmdValueB = e[kEntryCmdA + 2];
    cmdMaskB = e[kEntryCmdA + 3];
    // Inverse of split in Store; cmdDtr must already be loaded, as it decides which layout the
    // bytes have.
    const auto joined = [e](int at, int at2) {
        return quint32(e[at]) | quint32(e[at2]) << 8 | quint32(e[at + 1]) << 16 | quint32(e[at2 + 1]) << 24;
    };
    addrValue = cmdDtr ? joined(kEntryAddr, kEntryAddr2) : ClauseArea::ReadU32(e + kEntryAddr);
    addrMask = cmdDtr ? joined(kEntryAddrMask, kEntryAddrMask2) : ClauseArea::ReadU32(e + kEntryAddrMask);

    std::fill(std::begin(dataValue), std::end(dataValue), quint8(0));
    std::fill(std::begin(dataMask), std::end(dataMask), quint8(0));
    // Store writes a code bit even for no data lines, so an entry without one, such as an all-zero
    // entry, loads no data bytes.
    if (e[kEntryDataMode] & kCodeBits) {
        const int n = std::min<int>(b[kDataCounts + i], kMaxDataBytes);
        if (!cmdDtr) {
            for (int j = 0; j < n; ++j) {
                dataValue[n - 1 - j] = e[kEntryData + j];
                dataMask[n - 1 - j] = e[kEntryDataMask + j];
            }
        } else {
            // The half comes from the stored flag, since dummy cycles, width and offset, which
            // FirstHalfStarts needs, are loaded further down.
            const bool first = !(b[kPhaseFlags + i] & kSecondHalfFlag);
            for (int k = 0; k < n; ++k) {
                const bool half1 = InFirstHalf(k, first);
                const int slot = HalfSlot(k, n);
                dataValue[k] = e[(half1 ? kEntryData : kEntryData2) + slot];
                dataMask[k] = e[(half1 ? kEntryDataMask : kEntryDataMask2) + slot];
            }
        }
    }
    dummyCycles = std::min<int>(b[kDummyCycles + i], kMaxDummyCycles);
    addrWidth = ValidWidth(b[kAddressWidths + i]) ? b[kAddressWidths + i] : kDefaultAddressWidth;
    mirrorByte = b[kPhaseFlags + i] & kMirrorFlag;
    dataOffset = quint8(std::min<int>(b[kDataOffsets + i], kMaxDataOffset));
    // Has to come last: the limit depends on the line modes, DTR, dummy cycles, address width and
    // mirror byte read above.
    dataOffset = quint8(std::min(int(dataOffset), MaxDataOffset()));
}
