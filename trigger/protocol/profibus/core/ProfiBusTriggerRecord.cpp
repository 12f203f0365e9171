/*
 * Moves PROFIBUS trigger events and options between their structs and fixed byte offsets in the
 * trigger record, and builds the device block from that record. The samples per bit and per half
 * bit are derived from the sample rate and bit rate by one helper, shared by the options, the
 * default and converted records and the block. BuildBlock works out the counts afresh in the block
 * and leaves the record unchanged.
 */
#include "trigger/protocol/profibus/core/ProfiBusTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/BitTimeCounts.h"

#include <algorithm>
#include <cstring>

using namespace ClauseArea;
using namespace ProfiBusTriggerRecord;

namespace {

struct ProfiBusTypeRow
{
    quint8 delimiter;
    int headerCount;
};
// The event type is the index, so the rows must keep the order of ProfiBusTrigEvent::Type: SD1
// gives 0x10 with three header bytes, SC gives 0xE5 with none.
constexpr ProfiBusTypeRow kProfiBusTypes[] = {{0x10, 3}, {0x68, 5}, {0xA2, 3}, {0xDC, 2}, {0xE5, 0}};

constexpr quint16 kCountField = 0x7FFF;

quint64 ProfiBusFiveBytes(const quint8 *p)
{
    // The fifth byte is widened before the shift, since shifting an int by 32 is undefined. It
    // lands in bits 32-39.
    return quint64(ReadU32(p)) | quint64(p[4]) << 32;
}

void ProfiBusWriteFiveBytes(quint8 *p, quint64 value)
{
    // Bits 40-63 of the value have no place in the five bytes and are dropped.
    WriteU32(p, quint32(value));
    p[4] = quint8(value >> 32);
}

// Bits 0-14 of a count word; bit 15 stays as it was.
void ProfiBusWriteCount(quint8 *at, quint32 count)
{
    // A word of 0x8123 with a count of 0x0456 becomes 0x8456. A larger count would lose its upper
    // bits here, so it must be held to 15 bits beforehand.
    WriteU16(at, quint16((ReadU16(at) & ~kCountField) | (count & kCountField)));
}

void ProfiBusWriteCounts(quint8 *samples, quint8 *half, quint64 sampleRate, quint32 bitRate)
{
    // Both counts come from the same object, so they belong to the same pair of rates.
    const BitTimeCounts counts(sampleRate, bitRate, kCountBits);
    ProfiBusWriteCount(samples, counts.full);
    ProfiBusWriteCount(half, counts.half);
}

} // namespace

quint8 ProfiBusTrigEvent::DelimiterOf(int type)
{
    // The range test keeps the index inside the table; type 7, for example, takes the SD1 row.
    return kProfiBusTypes[type >= Sd1 && type <= Sc ? type : Sd1].delimiter;
}

int ProfiBusTrigEvent::HeaderCountOf(int type)
{
    return kProfiBusTypes[type >= Sd1 && type <= Sc ? type : Sd1].headerCount;
}

namespace ProfiBusTriggerRecord {

void WriteEvent(TrigRecord &record, int i, const ProfiBusTrigEvent &event)
{
    // An index outside 0 to 7 leaves the record untouched.
    if (i < 0 || i >= kEvents)
        return;
    quint8 *b = Bytes(record);
    quint8 *e = b + Entry(i);
    e[kEntryDelimiter] = event.delimiter;
    e[kEntryDelimiterMask] = event.delimiterMask;
    // Bits 3-7 of the byte are kept: an old 0xF8 with a count of 5 becomes 0xFD.
    e[kEntryHeaderCount] = quint8((e[kEntryHeaderCount] & ~0x07) | (event.headerCount & 0x07));
    ProfiBusWriteFiveBytes(e + kEntryHeader, event.headerValues);
    ProfiBusWriteFiveBytes(e + kEntryHeaderMask, event.headerMasks);
    e[kEntryDataOffset] = event.dataOffset;
    // Bits 4-6 are kept while the count and the offset flag are replaced: an old 0x35 with count 4
    // and a fixed offset becomes 0xB4.
    e[kEntryDataFlags] = quint8((e[kEntryDataFlags] & 0x70) | (event.dataCount & 0x0F) |
                                (event.fixedOffset ? kFixedOffset : 0));
    std::memcpy(e + kEntryData, event.data, ProfiBusTrigEvent::kDataUnits);
    std::memcpy(e + kEntryDataMask, event.dataMask, ProfiBusTrigEvent::kDataUnits);
    b[kEventTypes + i] = event.type;
}

ProfiBusTrigEvent ReadEvent(const TrigRecord &record, int i)
{
    ProfiBusTrigEvent event;
    // An index out of range gives a default event, which is SD1 with no header bytes or data
    // units.
    if (i < 0 || i >= kEvents)
        return event;
    const quint8 *b = Bytes(record);
    const quint8 *e = b + Entry(i);
    event.type =
        b[kEventTypes + i] <= ProfiBusTrigEvent::Sc ? b[kEventTypes + i] : quint8(ProfiBusTrigEvent::Sd1);
    event.delimiter = e[kEntryDelimiter];
    event.delimiterMask = e[kEntryDelimiterMask];
    // Three bits can hold up to 7 but an event has five header bytes, so 6 and 7 are read as 5.
    event.headerCount = quint8(std::min(e[kEntryHeaderCount] & 0x07, ProfiBusTrigEvent::kHeaderBytes));
    event.headerValues = ProfiBusFiveBytes(e + kEntryHeader);
    event.headerMasks = ProfiBusFiveBytes(e + kEntryHeaderMask);
    event.dataOffset = e[kEntryDataOffset];
    // The field can hold 15, and the limit of 8 keeps loops over the count inside the data arrays.
    event.dataCount = quint8(std::min(e[kEntryDataFlags] & 0x0F, ProfiBusTrigEvent::kDataUnits));
    event.fixedOffset = e[kEntryDataFlags] & kFixedOffset;
    std::memcpy(event.data, e + kEntryData, ProfiBusTrigEvent::kDataUnits);
    std::memcpy(event.dataMask, e + kEntryDataMask, ProfiBusTrigEvent::kDataUnits);
    return event;
}

void WriteOptions(TrigRecord &record, const ProfiBusTrigOptions &options)
{
    quint8 *b = Bytes(record);
    // Uses the record's own sample rate, so that must be set before the options are written.
    ProfiBusWriteCounts(b + kSamplesPerBit, b + kSamplesPerHalf, record.SampleRate, options.bitRate);
    // The reserved bit 7 of 336 goes back as it was loaded; 337 bit 7 is
    // cleared.
    b[kFrameChoices] =
        quint8((b[kFrameChoices] & ~kFrameChoiceBits) | (options.frameChoices & kFrameChoiceBits));
    b[kErrorChoices] = quint8(options.errorChoices & 0x7F);
    WriteU32(b + kBitRate, options.bitRate);
}

// The two counts are not read back, because WriteOptions derives them again from the rates.
ProfiBusTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = Bytes(record);
    ProfiBusTrigOptions options;
    options.frameChoices = b[kFrameChoices] & kFrameChoiceBits;
    options.errorChoices = b[kErrorChoices] & 0x7F;
    options.bitRate = ReadU32(b + kBitRate);
    return options;
}

bool CountsFit(quint64 sampleRate, quint32 bitRate)
{
    // At 200 MHz, 9600 bit/s needs about 20833 samples per bit, within the 32767 that 15 bits
    // hold; 4800 bit/s needs about 41667 and does not fit.
    return BitTimeCounts(sampleRate, bitRate, kCountBits).fits;
}

void MakeRateDefault(TrigRecord &record)
{
    std::memset(&record, 0, sizeof record);
    quint8 *b = Bytes(record);
    WriteU32(b, kHeadWord);
    record.SampleRate = kDefaultSampleRate;
    b[kFrameChoices] = kStartOfFrame;
    // Only the counts are written, not the bit rate field; its 0 later makes AddRateBytes leave
    // the block's counts alone.
    ProfiBusWriteCounts(b + kSamplesPerBit, b + kSamplesPerHalf, kDefaultSampleRate, kDefaultBitRate);
}

void FillFromSetup(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup)
{
    // Has to come first, because it clears the whole record.
    MakeRateDefault(record);
    quint8 *b = Bytes(record);
    WriteU64(b + kSecondRate, kDefaultSampleRate);
    WriteU32(b + kChannel, setup.channels.isEmpty() ? 0u : quint32(setup.channels.first()));
    // A negative bit rate becomes 0 instead of wrapping to a huge unsigned value.
    const quint32 bitRate = quint32(std::max(0, setup.bitRate));
    ProfiBusWriteCounts(b + kSamplesPerBit, b + kSamplesPerHalf, kDefaultSampleRate, bitRate);
    WriteU32(b + kBitRate, bitRate);
}

void AddRateBytes(const TrigRecord &record, QByteArray &block)
{
    const quint32 bitRate = ReadU32(Bytes(record) + kBitRate);
    // The half count takes bytes 139 and 140, so the block needs at least 141 bytes; a shorter one
    // is left as it is.
    if (bitRate == 0 || block.size() < kBlockHalf + 2)
        return;
    auto *out = reinterpret_cast<quint8 *>(block.data());
    ProfiBusWriteCounts(out + kBlockSamples, out + kBlockHalf, record.SampleRate, bitRate);
}

QByteArray BuildBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block = BuildProtocolDeviceBlock(record, kLayout, highRate);
    // Runs after the block is built, so that the fresh counts replace the ones already in it.
    AddRateBytes(record, block);
    return block;
}

} // namespace ProfiBusTriggerRecord
