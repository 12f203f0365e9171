/*
 * Packs LIN trigger settings into the bytes of a trigger record, reads them back and builds the
 * 297-byte device block. The two 19-bit bit-time counts are derived data: WriteOptions computes
 * them from the record's sample rate, ReadOptions leaves them out, and AddRateBytes computes them
 * again for the block, so a rate changed after the save still reaches it. FillFromSetup starts
 * from MakeRateDefault, which clears the whole record, so its own fields must be written
 * afterwards.
 */
#include "trigger/protocol/lin/core/LINTriggerRecord.h"

#include "protocol/lin/core/LINLayout.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/BitTimeCounts.h"
#include "trigger/protocol/lin/core/LINTriggerLayout.h"

#include <cstring>

using namespace ClauseArea;
using namespace LINTriggerLayout;

namespace {

constexpr quint32 kLinHeadWord = 0x6508F0;
constexpr quint32 kLinCountMask = (1u << kCountBits) - 1;

// A 19-bit count as the record and the block hold it: 16 bits, then the
// top three in the low bits of the next byte.
void WriteLinCount(quint8 *at, quint32 count)
{
    // The mask keeps the upper five bits of the third byte zero; the largest count, 524,287, is
    // stored as FF FF 07.
    count &= kLinCountMask;
    WriteU16(at, quint16(count));
    at[2] = quint8(count >> 16);
}

void WriteLinCounts(quint8 *samples, quint8 *half, quint64 sampleRate, quint32 bitRate)
{
    const BitTimeCounts counts(sampleRate, bitRate, kCountBits);
    WriteLinCount(samples, counts.full);
    WriteLinCount(half, counts.half);
}

} // namespace

namespace LINTriggerRecord {

// An index outside 0-7 is ignored, which keeps the write inside the entry table. The length must
// be 1-8, because only three bits of length - 1 are kept.
void WriteEvent(TrigRecord &record, int i, const LINTrigEvent &event)
{
    if (i < 0 || i >= kEvents)
        return;
    quint8 *e = Bytes(record) + Entry(i);
    e[kEntryId] = event.id;
    e[kEntryIdMask] = event.idMask;
    std::memcpy(e + kEntryData, event.data, 8);
    std::memcpy(e + kEntryDataMask, event.dataMask, 8);
    bool anyData = false;
    for (quint8 mask : event.dataMask)
        anyData = anyData || mask != 0;
    // The compare bits are set when a mask has at least one care bit. With an identifier mask of
    // 3Fh, one masked data byte and length 4 this gives 1 | 2 | (3 << 2) = 0Fh.
    e[kEntryFlags] = quint8((event.idMask ? kCompareId : 0) | (anyData ? kCompareData : 0) |
                            (((event.length - 1) & 7) << kLengthShift));
}

// An index outside 0-7 gives an empty event of length 1. The compare bits are not returned, since
// WriteEvent derives them from the masks again.
LINTrigEvent ReadEvent(const TrigRecord &record, int i)
{
    LINTrigEvent event;
    if (i < 0 || i >= kEvents)
        return event;
    const quint8 *e = Bytes(record) + Entry(i);
    event.id = e[kEntryId];
    event.idMask = e[kEntryIdMask];
    std::memcpy(event.data, e + kEntryData, 8);
    std::memcpy(event.dataMask, e + kEntryDataMask, 8);
    event.length = ((e[kEntryFlags] >> kLengthShift) & 7) + 1;
    return event;
}

void WriteOptions(TrigRecord &record, const LINTrigOptions &options)
{
    quint8 *b = Bytes(record);
    b[kFrames] = options.frames & kFrameBits;
    b[kErrors] = options.errors & kErrorBits;
    // The sample rate must already be in the record here, as the counts at 334-336 and 337-339 are
    // taken from it.
    WriteLinCounts(b + kSamplesPerBit, b + kSamplesPerHalf, record.SampleRate, options.bitRate);
    WriteU32(b + kBitRate, options.bitRate);
}

LINTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = Bytes(record);
    LINTrigOptions options;
    // Bits LIN does not use are dropped, so a save clears them.
    options.frames = b[kFrames] & kFrameBits;
    options.errors = b[kErrors] & kErrorBits;
    options.bitRate = ReadU32(b + kBitRate);
    return options;
}

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{
        kBlockSize, 1, kChannel, kProtocolBytes, kProtocolSize, kEntries, kEvents * kEntrySize};
    // The entries start at 137 + 8 = 145 and take 8 * 19 = 152 bytes, which ends the block at 297.
    static_assert(layout.PackedSize() == kBlockSize, "the LIN block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize,
                  "LIN entries follow the options");
    return layout;
}

// At 200 MHz and 300 bit/s a bit lasts about 666,667 samples, more than 19 bits can hold, so such
// a pair does not fit.
bool CountsFit(quint64 sampleRate, quint32 bitRate)
{
    return BitTimeCounts(sampleRate, bitRate, kCountBits).fits;
}

void MakeRateDefault(TrigRecord &record)
{
    std::memset(&record, 0, sizeof record);
    quint8 *b = Bytes(record);
    WriteU32(b, kLinHeadWord);
    b[kFrames] = kStartOfFrame;
}

void FillFromSetup(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup)
{
    MakeRateDefault(record);
    quint8 *b = Bytes(record);
    WriteU32(b + kChannel, setup.channels.isEmpty() ? 0u : quint32(setup.channels.first()));
    const bool version22 = setup.settings.size() > LINLayout::kVersionOffset
                               ? (quint8(setup.settings[LINLayout::kVersionOffset]) & 1) != 0
                               : LINLayout::kDefaultVersion == 1;
    if (version22)
        b[kErrors] |= kVersion22;
    // A negative bit rate is stored as 0. The counts stay zero in the record, and BuildBlock works
    // them out from the rates.
    WriteU32(b + kBitRate, quint32(qMax(0, setup.bitRate)));
    WriteU64(b + kSecondRate, kConvertedSecondRate);
}

void AddRateBytes(const TrigRecord &record, QByteArray &block)
{
    // Both counts must fit, the second ending at byte 144; a shorter block is left unchanged.
    if (block.size() < kBlockHalf + 3)
        return;
    auto *out = reinterpret_cast<quint8 *>(block.data());
    WriteLinCounts(out + kBlockSamples, out + kBlockHalf, record.SampleRate,
                   ReadU32(Bytes(record) + kBitRate));
}

QByteArray BuildBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block = BuildProtocolDeviceBlock(record, Layout(), highRate);
    // Runs on the finished block, so the fresh counts replace whatever bytes 139-144 held.
    AddRateBytes(record, block);
    return block;
}

} // namespace LINTriggerRecord
