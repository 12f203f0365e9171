/*
 * Translates CAN events and options to and from their packed places in the trigger record, and
 * builds the device block from that record. The dialog's values enter through WriteEvent and
 * WriteOptions and come back through the matching read functions. Bit-time counts are derived from
 * sample rate and bit rate, so they are computed again whenever a block is built.
 */
#include "trigger/protocol/can/core/CANTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/can/core/CANTriggerLayout.h"
#include "trigger/protocol/core/BitTimeCounts.h"

#include <cstring>

using namespace ClauseArea;
using namespace CANTriggerLayout;

namespace {

constexpr quint64 kLowIdBits = 0x7FF;
constexpr quint64 kHighIdBits = 0x3FFFF; // identifier bits 11-28, 18 of them
constexpr int kValueHighShift = 16;
constexpr int kMaskHighShift = 40;
// The bits of the 64-bit word that belong to the event; bits 11-15, 34-39 and 58-63 lie outside
// and survive a write.
constexpr quint64 kEntryIdWideOwn =
    kLowIdBits | (kHighIdBits << kValueHighShift) | (kHighIdBits << kMaskHighShift);

void WriteCounts(quint8 *samples, quint8 *half, quint64 sampleRate, quint32 bitRate)
{
    const BitTimeCounts counts(sampleRate, bitRate, kCountBits);
    WriteU16(samples, quint16(counts.full));
    WriteU16(half, quint16(counts.half));
}

} // namespace

namespace CANTriggerRecord {

// The identifier value is split over two fields. For idValue 0x12345 the low eleven bits, 0x345,
// go to the 16-bit id word and the rest, 0x24, goes to bits 16-33 of the wide word. An index
// outside 0-7 writes nothing.
void WriteEvent(TrigRecord &record, int i, const CANTrigEvent &event)
{
    if (i < 0 || i >= kEvents)
        return;
    quint8 *b = Bytes(record);
    quint8 *e = b + Entry(i);
    e[kEntryFlags] &= quint8(~0x03);
    quint64 wide = ReadU64(e + kEntryIdWide) & ~kEntryIdWideOwn;
    wide |= event.idMask & kLowIdBits;
    wide |= quint64((event.idValue >> 11) & kHighIdBits) << kValueHighShift;
    wide |= quint64((event.idMask >> 11) & kHighIdBits) << kMaskHighShift;
    WriteU64(e + kEntryIdWide, wide);
    // Bits 11-15 are carried over here; the mode step below then settles bits 13-15, so the word
    // is written back only after both.
    quint16 id = quint16((ReadU16(e + kEntryId) & ~kLowIdBits) | (event.idValue & kLowIdBits));
    std::memcpy(e + kEntryData, event.data, 8);
    std::memcpy(e + kEntryDataMask, event.dataMask, 8);
    b[kEventModes + i] = event.mode;
    // Mode 4 ORs its code in; the others replace bits 13-15 (both give 111
    // for mode 4).
    if (event.mode == kId29Data)
        id |= kCompareMask;
    else
        id = quint16((id & ~kCompareMask) | CompareCode(event.mode));
    WriteU16(e + kEntryId, id);
}

CANTrigEvent ReadEvent(const TrigRecord &record, int i)
{
    CANTrigEvent event;
    if (i < 0 || i >= kEvents)
        return event;
    const quint8 *b = Bytes(record);
    const quint8 *e = b + Entry(i);
    const quint64 wide = ReadU64(e + kEntryIdWide);
    event.idMask = quint32(wide & kLowIdBits) | quint32(((wide >> kMaskHighShift) & kHighIdBits) << 11);
    event.idValue = quint32(ReadU16(e + kEntryId) & kLowIdBits) |
                    quint32(((wide >> kValueHighShift) & kHighIdBits) << 11);
    std::memcpy(event.data, e + kEntryData, 8);
    std::memcpy(event.dataMask, e + kEntryDataMask, 8);
    // The mode byte is passed on unchecked, so a caller has to handle values above 4.
    event.mode = b[kEventModes + i];
    return event;
}

void WriteOptions(TrigRecord &record, const CANTrigOptions &options)
{
    quint8 *b = Bytes(record);
    // Bits 6-7 of this byte are kept, while the line byte below is replaced whole. Flags 0x8020
    // store 0x20 here and 0x80 there, so a caller changing one option should start from
    // ReadOptions to keep the other line bits.
    b[kConditions] = quint8((b[kConditions] & ~kConditionBits) | (options.flags & kConditionBits));
    b[kLineByte] = quint8(options.flags >> 8);
    // Uses the sample rate the record holds now; a later change of rate leaves these counts
    // outdated until they are written again.
    WriteCounts(b + kSamplesPerBit, b + kSamplesPerHalf, record.SampleRate, options.bitRate);
    b[kPortFlag] = options.canPort ? 1 : 0;
    WriteU32(b + kBitRate, options.bitRate);
}

CANTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = Bytes(record);
    CANTrigOptions options;
    options.flags = quint32(b[kConditions] & kConditionBits) | quint32(b[kLineByte]) << 8;
    options.canPort = b[kPortFlag] != 0;
    options.bitRate = ReadU32(b + kBitRate);
    return options;
}

bool CountsFit(quint64 sampleRate, quint32 bitRate)
{
    // Tests against the same field width that WriteCounts uses, so the answer applies to the
    // counts actually stored.
    return BitTimeCounts(sampleRate, bitRate, kCountBits).fits;
}

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{
        kBlockSize, 1, kChannel, kProtocolBytes, kProtocolSize, kEntries, kEvents * kEntrySize};
    // The entries start at 143 and take 8 * 27 = 216 bytes, which ends at 359. Changing a part
    // without the block size stops the build here.
    static_assert(layout.PackedSize() == kBlockSize, "the CAN block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize,
                  "CAN entries follow the options");
    return layout;
}

void AddRateBytes(const TrigRecord &record, QByteArray &block)
{
    // A block that ends before byte 143, such as an empty one, is left untouched, since the two
    // counts occupy bytes 139-142.
    if (block.size() < kBlockHalf + 2)
        return;
    auto *out = reinterpret_cast<quint8 *>(block.data());
    WriteCounts(out + kBlockSamples, out + kBlockHalf, record.SampleRate, ReadU32(Bytes(record) + kBitRate));
}

void MakeRateDefault(TrigRecord &record, bool canPort)
{
    // The reset has to come first, because the CAN defaults are laid over the record it leaves.
    ResetRecord(record, true);
    quint8 *b = Bytes(record);
    b[kConditions] = kStartOfFrame;
    WriteU32(b + kChannel, canPort ? quint32(kPortChannel) : 0u);
    WriteCounts(b + kSamplesPerBit, b + kSamplesPerHalf, record.SampleRate, kDefaultBitRate);
    b[kProtocolPort] = canPort ? 1 : 0;
    b[kPortFlag] = canPort ? 1 : 0;
    WriteU32(b + kBitRate, kDefaultBitRate);
}

void FillFromSetup(TrigRecord &record, const QVector<quint16> &channels, quint32 bitRate, bool canPort)
{
    // Clears everything, so each field not set below is zero; the size, code word and sample rate
    // have to be filled in again.
    std::memset(&record, 0, sizeof record);
    record.RecordSize = TrigRecord::kSize;
    record.CodeWord = TrigRecord::kResetCode;
    record.SampleRate = kConvertedSampleRate;
    quint8 *b = Bytes(record);
    b[kConditions] = kStartOfFrame;
    // The CAN port takes precedence over the channel list, and first() is reached only when the
    // list has an entry.
    WriteU32(b + kChannel, canPort              ? quint32(kPortChannel)
                           : channels.isEmpty() ? 0u
                                                : quint32(channels.first()));
    WriteU32(b + kBitRate, bitRate);
    b[kPortFlag] = canPort ? 1 : 0;
    WriteU64(b + kSecondRate, kConvertedSampleRate);
    WriteCounts(b + kSamplesPerBit, b + kSamplesPerHalf, kConvertedSampleRate, bitRate);
}

QByteArray BuildBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block = BuildProtocolDeviceBlock(record, Layout(), highRate);
    // Has to follow the general build, whose protocol bytes cover the same positions as these
    // counts.
    AddRateBytes(record, block);
    return block;
}

} // namespace CANTriggerRecord
