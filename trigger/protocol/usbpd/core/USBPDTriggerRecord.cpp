/*
 * Converts between the trigger record and the option word, data rate and CC channel, and builds
 * the device block. The timing counts are derived values: WriteTiming computes them from a sample
 * rate and a data rate, for the record and again for the block. WriteOptions reads the event
 * entries to choose the data kind, so the entries must be stored before it runs. The two functions
 * that make a new record clear all of it first.
 */
#include "trigger/protocol/usbpd/core/USBPDTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/BitTimeCounts.h"
#include "trigger/protocol/usbpd/core/USBPDTriggerLayout.h"

#include <cmath>
#include <cstring>

using namespace USBPDTriggerLayout;
using ClauseArea::ReadU16;
using ClauseArea::ReadU32;
using ClauseArea::WriteU16;
using ClauseArea::WriteU32;
using ClauseArea::WriteU64;

// At 12 MHz and 300 kbit/s half a bit is 20 samples and a quarter bit 10; 25 µs are 300 samples,
// so us25 is 30. The product is taken in 64 bits because kbps * 2000 passes 32 bits from 2147484
// kbit/s on.
USBPDTimingCounts::USBPDTimingCounts(quint64 sampleRate, quint32 kbps)
{
    // Half a bit is the bit time of twice the rate.
    const BitTimeCounts counts(sampleRate, quint64(kbps) * 2000, kCountBits);
    halfBit = counts.full;
    quarterBit = counts.half;
    fits = counts.fits && quarterBit != 0;
    // Leaves us25 at 0 and avoids the division by zero below; fits is already false.
    if (quarterBit == 0)
        return;
    const double quarters = std::trunc(25.0 * double(sampleRate) / 1e6 / double(quarterBit));
    // us25 has one byte in the record. At 120 MHz and 3000 kbit/s a quarter bit is 10 samples and
    // 25 µs are 3000, so 300 quarters are held at 255.
    if (quarters > double(kLargestUs25)) {
        us25 = kLargestUs25;
        fits = false;
    } else {
        us25 = quint32(quarters);
    }
}

namespace USBPDTriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{kBlockSize, 1,        kCcChannel,           kProtocolFirst,
                                                 kProtocolSize, kEntries, kEvents * kEntrySize};
    // These checks stop the build when an offset moves without its neighbours. The block's entries
    // start at 144 and take 8 * 22 = 176 bytes, which ends exactly at 320.
    static_assert(layout.PackedSize() == kBlockSize, "the USB PD block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize,
                  "USB PD entries follow the protocol bytes");
    static_assert(kProtocolFirst + kProtocolSize == kEntries, "the entries follow bytes 333-339");
    return layout;
}

// Writes five bytes at the given place: two 16-bit counts, then the one-byte count. The caller
// must have that much room.
void WriteTiming(quint8 *at, quint64 sampleRate, quint32 kbps)
{
    const USBPDTimingCounts counts(sampleRate, kbps);
    WriteU16(at, quint16(counts.halfBit));
    WriteU16(at + 2, quint16(counts.quarterBit));
    at[4] = quint8(counts.us25);
}

void WriteOptions(TrigRecord &record, const USBPDTrigOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    const quint16 w = options.word;
    // Just the two frame bits are cleared here; the kind bits and bit 7 change only when the loop
    // below finds a data mask.
    quint8 a = quint8(b[kOptionA] & ~(kStartOfFrame | kEndOfFrame));
    a |= (w & USBPDTrigOptions::StartOfFrame) ? kStartOfFrame : 0;
    a |= (w & USBPDTrigOptions::EndOfFrame) ? kEndOfFrame : 0;
    // Bits 4 and 7 are not among the cleared ones and keep the record's value.
    quint8 bb = quint8(b[kOptionB] & ~(kCrc32Error | kSopError | kEopError | kChunkError | kCarriedB));
    bb |= (w & USBPDTrigOptions::Crc32Error) ? kCrc32Error : 0;
    bb |= (w & USBPDTrigOptions::SopError) ? kSopError : 0;
    bb |= (w & USBPDTrigOptions::EopError) ? kEopError : 0;
    bb |= (w & USBPDTrigOptions::ChunkError) ? kChunkError : 0;
    bb |= (w & USBPDTrigOptions::Carried5) ? 0x20 : 0;
    bb |= (w & USBPDTrigOptions::Carried6) ? 0x40 : 0;
    // The first entry with a data mask decides how the instrument reads
    // the data: payload bytes under an extended header, a data object
    // otherwise.
    for (int i = 0; i < kEvents; ++i) {
        const quint8 *e = b + Entry(i);
        // The mask is stored most significant byte first and read here the other way round, which
        // does not matter for a test against 0.
        if (ReadU32(e + kEntryDataMask) == 0)
            continue;
        // With start of frame set and the other bits clear, a data object gives 0xC2 and payload
        // bytes give 0xC0.
        a = quint8((a & ~kKindMask) | kHasData);
        const bool extended = ReadU16(e + kEntryHeaderMask) != 0 && (ReadU16(e + kEntryHeader) & kExtendedBit);
        if (!extended)
            a |= kKindPayload;
        break;
    }
    b[kOptionA] = a;
    b[kOptionB] = bb;
    WriteTiming(b + kHalfBit, record.SampleRate, options.dataRate);
    WriteU32(b + kDataRate, options.dataRate);
}

USBPDTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 a = b[kOptionA];
    const quint8 bb = b[kOptionB];
    USBPDTrigOptions options;
    quint16 w = 0;
    w |= (a & kStartOfFrame) ? USBPDTrigOptions::StartOfFrame : 0;
    w |= (a & kEndOfFrame) ? USBPDTrigOptions::EndOfFrame : 0;
    w |= (a & kHasData) ? USBPDTrigOptions::HadData : 0;
    w |= (bb & kCrc32Error) ? USBPDTrigOptions::Crc32Error : 0;
    w |= (bb & kSopError) ? USBPDTrigOptions::SopError : 0;
    w |= (bb & kEopError) ? USBPDTrigOptions::EopError : 0;
    w |= (bb & kChunkError) ? USBPDTrigOptions::ChunkError : 0;
    w |= (bb & 0x20) ? USBPDTrigOptions::Carried5 : 0;
    w |= (bb & 0x40) ? USBPDTrigOptions::Carried6 : 0;
    options.word = w;
    // The rate comes from its own field, not from the counts, which are rounded and may be held at
    // their limits.
    options.dataRate = ReadU32(b + kDataRate);
    return options;
}

qint32 CcChannel(const TrigRecord &record)
{
    return ProtocolChannelWord(record, Layout(), 0);
}

void SetCcChannel(TrigRecord &record, qint32 channel)
{
    SetProtocolChannelWord(record, Layout(), 0, channel);
}

namespace {
void ClearWithHead(TrigRecord &record)
{
    // This wipes SampleRate too, so a caller that still needs it must copy it first.
    std::memset(&record, 0, sizeof record);
    WriteU32(ClauseArea::Bytes(record), kHeadWord);
}
} // namespace

void MakeRateDefault(TrigRecord &record)
{
    // Taken before the clear; read afterwards it would be 0 and the timing would be lost.
    const quint64 rate = record.SampleRate;
    ClearWithHead(record);
    quint8 *b = ClauseArea::Bytes(record);
    b[kOptionB] = 0x40;
    b[kOptionA] = quint8(kStartOfFrame | kKindPayload);
    WriteTiming(b + kHalfBit, rate, kDefaultRate);
}

void FillFromSetup(TrigRecord &record, const QVector<quint16> &channels, const QByteArray &descriptor)
{
    ClearWithHead(record);
    quint8 *b = ClauseArea::Bytes(record);
    b[kOptionA] = kStartOfFrame;
    constexpr int kDescriptorCc = 16;
    qint32 cc = 0;
    // The channel list wins over the descriptor, which must have at least 18 bytes to hold the
    // word at 16.
    if (!channels.isEmpty())
        cc = channels.first();
    else if (descriptor.size() >= kDescriptorCc + 2)
        cc = ReadU16(reinterpret_cast<const quint8 *>(descriptor.constData()) + kDescriptorCc);
    SetCcChannel(record, cc);
    WriteU64(b + ClauseArea::kSecondRate, kConvertedSecondRate);
    // The record's sample rate is not known yet: the block's timing comes
    // from the page's rate and this data rate.
    WriteTiming(b + kHalfBit, record.SampleRate, kDefaultRate);
    // AddRateBytes reads this field, so the rate has to be stored even though the timing above is
    // computed without a sample rate.
    WriteU32(b + kDataRate, kDefaultRate);
}

void AddRateBytes(const TrigRecord &record, QByteArray &block)
{
    // A block shorter than 142 bytes, an empty one included, is left as it is.
    if (block.size() < kBlockProtocol + 5)
        return;
    WriteTiming(reinterpret_cast<quint8 *>(block.data()) + kBlockProtocol, record.SampleRate,
                ReadU32(ClauseArea::Bytes(record) + kDataRate));
}

// The order matters: the shared builder makes the block first, then the timing bytes at 137-141
// are overwritten with counts for the record's current rates.
QByteArray BuildBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block = BuildProtocolDeviceBlock(record, Layout(), highRate);
    AddRateBytes(record, block);
    return block;
}

} // namespace USBPDTriggerRecord
