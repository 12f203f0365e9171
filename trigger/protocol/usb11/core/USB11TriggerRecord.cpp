/*
 * Translates between the raw bytes of a trigger record and the USB 1.1 options, and turns a record
 * into its device block. The functions keep no state between calls: they work on the record passed
 * in and share one constant layout. Two of them clear a record and fill it anew, one with defaults
 * and one from a protocol-analyzer setup, while WriteOptions changes an existing record in place.
 * BuildDeviceBlock runs the generic builder first and then lets AddRateBytes overwrite the timing
 * bytes, so the block follows the current sample rate.
 */
#include "trigger/protocol/usb11/core/USB11TriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/BitTimeCounts.h"
#include "trigger/protocol/usb11/core/USB11TriggerLayout.h"

#include <cstring>

using namespace USB11TriggerLayout;

namespace {

// The bits of the condition byte that the options may change. Bits outside this mask survive a
// write and are dropped on a read.
constexpr quint8 kOwnBusConditions = kIdleState | kBusIdle | kSe0 | kEndOfFrame | kStartOfFrame;
constexpr quint8 kOwnErrorConditions = kBitStuffError | kEopError | kCrc16Error | kCrc5Error | kPidError;

// The two counts at `at` (the full one first) of a byte image.
void WriteUsbCounts(quint8 *image, int at, quint64 sampleRate)
{
    // The count is based on the low-speed rate whatever speed is selected. At 150,000,000 samples
    // per second a bit lasts 150,000,000 / 1,500,000 = 100 samples.
    const BitTimeCounts counts(sampleRate, kLowSpeedRate, kCountBits);
    image[at] = quint8(counts.full);
    image[at + 1] = quint8(counts.half);
}

bool AnyDataCompared(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    for (int i = 0; i < kEvents; ++i) {
        // The care masks of an entry's four data bytes are read as one 32-bit word, so a single
        // cared bit in one of them is enough.
        if (ClauseArea::ReadU32(b + Entry(i) + kEntryDataCare) != 0)
            return true;
    }
    return false;
}

// The sample rate is wiped as well, so a caller that needs it must copy it before this call.
void ClearToHead(TrigRecord &record)
{
    std::memset(&record, 0, sizeof record);
    ClauseArea::WriteU32(ClauseArea::Bytes(record), kHeadWord);
}

} // namespace

namespace USB11TriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{
        kBlockSize, 2, kDpWord, kProtocolBytes, kProtocolSize, kEntries, kEvents * kEntrySize};
    static_assert(layout.PackedSize() == kBlockSize, "the USB 1.1 block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize,
                  "USB 1.1 entries follow the options");
    // The layout names the D+ word alone, so the D- word has to sit right behind it for channel
    // index 1 to reach it.
    static_assert(kDnWord == kDpWord + 4, "D- follows D+");
    return layout;
}

// Reads the event entries to derive the data-compared bit, so the entries must be stored before
// this runs; otherwise the bit describes the old ones.
void WriteOptions(TrigRecord &record, const USB11TrigOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    b[kSpeed] = options.fullSpeed ? kFullSpeed : kLowSpeed;
    // Keeps foreign bits and replaces the own ones. A stored 0x21 (bits 0 and 5) with the option
    // 0x40 gives 0x61, or 0xE1 once an entry compares data. Clearing kDataCompared here keeps a
    // stale flag from outliving the last data comparison.
    quint8 bus = quint8((b[kBusConditions] & ~(kOwnBusConditions | kDataCompared)) |
                        (options.busConditions & kOwnBusConditions));
    if (AnyDataCompared(record))
        bus |= kDataCompared;
    b[kBusConditions] = bus;
    b[kErrorConditions] = quint8((b[kErrorConditions] & ~kOwnErrorConditions) |
                                 (options.errorConditions & kOwnErrorConditions));
    WriteUsbCounts(b, kBitTime, record.SampleRate);
}

USB11TrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    USB11TrigOptions options;
    // The mask leaves out kDataCompared, which is derived from the entries on each write and is
    // not an option.
    options.busConditions = b[kBusConditions] & kOwnBusConditions;
    options.errorConditions = b[kErrorConditions] & kOwnErrorConditions;
    options.fullSpeed = b[kSpeed] & kFullSpeed;
    return options;
}

bool CountsFit(quint64 sampleRate)
{
    return BitTimeCounts(sampleRate, kLowSpeedRate, kCountBits).fits;
}

void MakeRateDefaultRecord(TrigRecord &record)
{
    const quint64 rate = record.SampleRate;
    ClearToHead(record);
    quint8 *b = ClauseArea::Bytes(record);
    b[kSpeed] = kFullSpeed;
    b[kBusConditions] = kStartOfFrame;
    SetProtocolChannelWord(record, Layout(), 0, 0);
    SetProtocolChannelWord(record, Layout(), 1, 1);
    // Uses the saved rate, because record.SampleRate is 0 after the clearing.
    WriteUsbCounts(b, kBitTime, rate);
}

void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup)
{
    const quint64 rate = record.SampleRate;
    ClearToHead(record);
    quint8 *b = ClauseArea::Bytes(record);
    // A list with a single channel is ignored as a whole, so D+ and D- come either both from the
    // setup or both from the fallback 0 and 1.
    const bool both = setup.channels.size() >= 2;
    SetProtocolChannelWord(record, Layout(), 0, both ? setup.channels[0] : 0);
    SetProtocolChannelWord(record, Layout(), 1, both ? setup.channels[1] : 1);
    // A rate of exactly 1,500,000 leaves the speed byte at 0. AddRateBytes adds the low-speed flag
    // when the device block is built.
    if (setup.bitRate > qint32(kLowSpeedRate))
        b[kSpeed] = kFullSpeed;
    b[kBusConditions] = kStartOfFrame;
    ClauseArea::WriteU64(b + ClauseArea::kSecondRate, kConvertedSecondRate);
    WriteUsbCounts(b, kBitTime, rate);
}

void AddRateBytes(const TrigRecord &record, QByteArray &block)
{
    // Leaves an empty or short block untouched. This one check covers the three writes below as
    // long as the two count bytes lie before the speed byte.
    if (block.size() <= kBlockSpeed)
        return;
    const BitTimeCounts counts(record.SampleRate, kLowSpeedRate, kCountBits);
    block[kBlockBitTime] = char(counts.full);
    block[kBlockHalfBitTime] = char(counts.half);
    // Tests the full-speed flag and not the low-speed one, so a speed byte of 0 also goes out as
    // low speed. The other bits of the byte are kept.
    if (!(quint8(block[kBlockSpeed]) & kFullSpeed))
        block[kBlockSpeed] = char(quint8(block[kBlockSpeed]) | kLowSpeed);
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block = BuildProtocolDeviceBlock(record, Layout(), highRate);
    AddRateBytes(record, block);
    return block;
}

} // namespace USB11TriggerRecord
