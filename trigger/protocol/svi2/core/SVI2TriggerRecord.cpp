/*
 * Reads and writes the SVI2 options in a trigger record, makes its default contents and has the
 * shared protocol code pack it for the device. The options are spread over two places, the check
 * bytes at 112-113 and the protocol bytes from 345. One of the protocol bits is derived from event
 * 0, so the entries have to be stored before the options are written.
 */
#include "trigger/protocol/svi2/core/SVI2TriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/svi2/core/SVI2TriggerEvent.h"
#include "trigger/protocol/svi2/core/SVI2TriggerLayout.h"

#include <cstring>

using namespace SVI2TriggerLayout;

namespace SVI2TriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{kBlockSize,    kSignals, kChannelWords,       kProtocolFirst,
                                                 kProtocolSize, kEntries, kEvents * kEntrySize};
    // A wrong size or a gap between the parts stops the build.
    static_assert(layout.PackedSize() == kBlockSize, "the SVI2 block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize,
                  "SVI2 entries follow the protocol bytes");
    static_assert(kProtocolFirst + kProtocolSize == kEntries, "the entries follow bytes 345-347");
    static_assert(kChannelWords + 4 * kSignals == kProtocolFirst, "the protocol bytes follow the channels");
    return layout;
}

void WriteOptions(TrigRecord &record, const SVI2TrigOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    SVI2TriggerEvent first;
    first.Load(record, 0);
    // With all carried bits (0x49), SVT used (0x02) and an event 0 that cares for nothing (0x20),
    // the byte becomes 0x6B.
    b[kModeByte] = quint8((options.carried & kCarriedBits) | (options.svtUsed ? kSvtUsed : 0) |
                          (first.CaresForAnything() ? 0 : kEventZeroEmpty));
    b[kErrorByte] = quint8((options.svdPacketError ? kSvdPacketError : 0) |
                           (options.svtPacketError ? kSvtPacketError : 0));
    b[kSvtCheck] = options.svtCheck ? 1 : 0;
    b[kAuxCheck] = options.auxCheck ? 1 : 0;
}

SVI2TrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    SVI2TrigOptions options;
    options.svtUsed = b[kModeByte] & kSvtUsed;
    // The empty-event bit is left out, as each write works it out afresh.
    options.carried = b[kModeByte] & kCarriedBits;
    options.svdPacketError = b[kErrorByte] & kSvdPacketError;
    options.svtPacketError = b[kErrorByte] & kSvtPacketError;
    options.svtCheck = b[kSvtCheck] != 0;
    options.auxCheck = b[kAuxCheck] != 0;
    return options;
}

void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels)
{
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    // One 16-bit write covers both check bytes: little-endian 1 sets byte 112 (SVT on) and clears
    // 113 (AUX off).
    ClauseArea::WriteU16(b + kSvtCheck, 1);
    for (int k = 0; k < kSignals; ++k)
        SetProtocolChannelWord(record, Layout(), k, k < channels.size() ? channels[k] : 0);
    // Set after the memset, which would otherwise wipe the flag.
    record.Flags |= TrigRecord::kFilled;
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    return BuildProtocolDeviceBlock(record, Layout(), highRate);
}

} // namespace SVI2TriggerRecord
