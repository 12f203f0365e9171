/*
 * Translates between the byte layout of a UART trigger record and two plain structs, one for an
 * event and one for the protocol options, and packs the record into the block for the device. The
 * byte offsets come from UARTTriggerLayout, so readers and writers meet on the same positions. The
 * bit-time counts are derived data: they are worked out from a sample rate and a bit rate whenever
 * options, defaults or a block are written, and are not read back into the options.
 */
#include "trigger/protocol/uart/core/UARTTriggerRecord.h"

#include "protocol/uart/core/UARTLayout.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/BitTimeCounts.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"

#include <cstring>

using namespace ClauseArea;
using namespace UARTTriggerLayout;

namespace {

// Splits a count over three bytes: the low 16 bits go through WriteU16 and bits 16-20 into the
// third byte, whose top three bits become 0. A count of 0x12345 gives the word 0x2345 and the byte
// 0x01.
void WriteUartCount(quint8 *p, quint32 count)
{
    WriteU16(p, quint16(count));
    p[2] = quint8((count >> 16) & 0x1F);
}

// Both fields come from one BitTimeCounts, so the full and half counts belong to the same rate
// pair.
void WriteUartCounts(quint8 *full, quint8 *half, quint64 sampleRate, quint32 bitRate)
{
    const BitTimeCounts counts(sampleRate, bitRate, kCountBits);
    WriteUartCount(full, counts.full);
    WriteUartCount(half, counts.half);
}

// The parameter bit is a mask, not a bit number. The other bits of the byte are kept, which
// matters because several options share one byte.
void SetBit(quint8 &byte, quint8 bit, bool on)
{
    byte = quint8(on ? byte | bit : byte & ~bit);
}

} // namespace

namespace UARTTriggerRecord {

void WriteEvent(TrigRecord &record, int i, const UARTTrigEvent &event)
{
    if (i < 0 || i >= kEvents)
        return;
    quint8 *b = Bytes(record);
    quint8 *e = b + Entry(i);
    // Only bits 0, 5 and 6 are cleared before the line bit is set; bits 1-4 and 7 keep what the
    // record had.
    e[kEntryLine] = quint8((e[kEntryLine] & ~0x61) | (event.rx ? 1 : 0));
    const int count = qBound(0, event.count, kWords);
    e[kEntryCount] =
        quint8((e[kEntryCount] & 0x60) | (event.bypassOn ? kBypassOn : 0) | (count & kCountBitsMask));
    // The entry holds the bypass number only while bypass is on. The copy written at the end of
    // this function keeps it either way, and ReadEvent takes the number from that copy, so
    // switching bypass off does not lose it.
    e[kEntryBypass] = event.bypassOn ? quint8(event.bypass) : 0;
    for (int k = 0; k < kWords; ++k) {
        WriteU16(e + kEntryValues + 2 * k, event.values[k]);
        WriteU16(e + kEntryMasks + 2 * k, event.masks[k]);
    }
    // The stored bit means ASCII, hence the negation; event 2 uses mask 0x04.
    SetBit(b[kAsciiBits], quint8(1u << i), !event.hex);
    b[kBypassCopy + i] = quint8(event.bypass);
}

// An index out of range yields a default event: one word, hex, on Tx.
UARTTrigEvent ReadEvent(const TrigRecord &record, int i)
{
    UARTTrigEvent event;
    if (i < 0 || i >= kEvents)
        return event;
    const quint8 *b = Bytes(record);
    const quint8 *e = b + Entry(i);
    event.rx = e[kEntryLine] & 1;
    event.bypassOn = e[kEntryCount] & kBypassOn;
    // The count can exceed the 16 elements of the arrays, so callers must clamp it before using it
    // as a loop limit.
    event.count = e[kEntryCount] & kCountBitsMask;
    for (int k = 0; k < kWords; ++k) {
        event.values[k] = ReadU16(e + kEntryValues + 2 * k);
        event.masks[k] = ReadU16(e + kEntryMasks + 2 * k);
    }
    event.hex = !(b[kAsciiBits] & (1u << i));
    event.bypass = b[kBypassCopy + i];
    return event;
}

void WriteOptions(TrigRecord &record, const UARTTrigOptions &options)
{
    quint8 *b = Bytes(record);
    SetBit(b[kErrorIdle], kIdleLow, options.idleLow);
    SetBit(b[kFrameChoices], kEndOfFrame, options.endFrame);
    SetBit(b[kFrameChoices], kStartOfFrame, options.startFrame);
    SetBit(b[kFrameChoices], kBreakFrame, options.breakFrame);
    SetBit(b[kErrorIdle], kParityError, options.parityError);
    b[kDataBits] = quint8(options.dataBits & 0x0F);
    b[kStopBits] = quint8(options.stopBits & 7);
    b[kParity] = quint8(options.parity & 7);
    // The record's SampleRate must be set before this call, as the counts are taken from it here.
    WriteUartCounts(b + kBitTime, b + kHalfBitTime, record.SampleRate, options.bitRate);
    b[kPortFlag] = options.port ? 1 : 0;
    WriteU32(b + kBitRate, options.bitRate);
}

UARTTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = Bytes(record);
    UARTTrigOptions options;
    options.idleLow = b[kErrorIdle] & kIdleLow;
    options.endFrame = b[kFrameChoices] & kEndOfFrame;
    options.startFrame = b[kFrameChoices] & kStartOfFrame;
    options.breakFrame = b[kFrameChoices] & kBreakFrame;
    options.parityError = b[kErrorIdle] & kParityError;
    options.dataBits = b[kDataBits];
    options.stopBits = b[kStopBits];
    options.parity = b[kParity];
    options.port = b[kPortFlag] != 0;
    options.bitRate = ReadU32(b + kBitRate);
    return options;
}

const ProtocolFamilyLayout &Layout()
{
    // Four entries of 67 bytes, 268 in all, are sent, although the record holds eight.
    static constexpr ProtocolFamilyLayout layout{kBlockSize,     2,
                                                 kTxChannel,     kProtocolBytes,
                                                 kProtocolSize,  kEntries,
                                                 kSentEvents * kEntrySize};
    static_assert(layout.PackedSize() == kBlockSize, "the UART block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize,
                  "UART entries follow the options");
    static_assert(kRxChannel == kTxChannel + 4, "Rx is the second channel word");
    return layout;
}

bool CountsFit(quint64 sampleRate, quint32 bitRate)
{
    return BitTimeCounts(sampleRate, bitRate, kCountBits).fits;
}

void AddRateBytes(const TrigRecord &record, QByteArray &block)
{
    // A block too short for the end of the half-bit field is left untouched, so neither field is
    // written in part.
    if (block.size() < kBlockHalfBitTime + 3)
        return;
    auto *out = reinterpret_cast<quint8 *>(block.data());
    WriteUartCounts(out + kBlockBitTime, out + kBlockHalfBitTime, record.SampleRate,
                    ReadU32(Bytes(record) + kBitRate));
}

void MakeRateDefault(TrigRecord &record, bool uartPort)
{
    // The reset comes first because the lines below overwrite parts of what it leaves.
    ResetRecord(record, true);
    quint8 *b = Bytes(record);
    b[kFrameChoices] = kStartOfFrame;
    WriteU32(b + kTxChannel, uartPort ? quint32(kPortTx) : 0u);
    WriteU32(b + kRxChannel, uartPort ? quint32(kPortRx) : 1u);
    b[kPortFlag] = uartPort ? 1 : 0;
    // Both fields take their own counts: the half field holds half a bit.
    WriteUartCounts(b + kBitTime, b + kHalfBitTime, record.SampleRate, kDefaultBitRate);
    WriteU32(b + kBitRate, kDefaultBitRate);
    WriteU64(b + kSecondRate, kDefaultSecondRate);
}

void FillFromSetup(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup)
{
    // Whatever is not set below stays zero, such as the parity and stop bit indexes and the event
    // entries.
    std::memset(&record, 0, sizeof record);
    record.RecordSize = TrigRecord::kSize;
    record.CodeWord = TrigRecord::kResetCode;
    record.SampleRate = kConvertedSampleRate;
    quint8 *b = Bytes(record);
    WriteU64(b + kSecondRate, kConvertedSampleRate);
    // A negative rate becomes 0 here; cast directly, it would turn into a huge unsigned rate.
    const quint32 bitRate = quint32(qMax(0, setup.bitRate));
    b[kPortFlag] = setup.port ? 1 : 0;
    WriteU32(b + kBitRate, bitRate);
    b[kFrameChoices] = kStartOfFrame;
    WriteU32(b + kTxChannel, setup.channels.size() > 0 ? quint32(setup.channels[0]) : 0u);
    WriteU32(b + kRxChannel, setup.channels.size() > 1 ? quint32(setup.channels[1]) : 1u);
    b[kDataBits] = kConvertedDataBits;
    const int idle = UARTLayout::kPolarityOffset;
    SetBit(b[kErrorIdle], kIdleLow, setup.settings.size() > idle && setup.settings.at(idle) != 0);
    WriteUartCounts(b + kBitTime, b + kHalfBitTime, kConvertedSampleRate, bitRate);
}

QByteArray BuildBlock(const TrigRecord &record, bool highRate)
{
    QByteArray block = BuildProtocolDeviceBlock(record, Layout(), highRate);
    // The counts go in after the block is built, so they follow the record's present rates and not
    // its stored count bytes.
    AddRateBytes(record, block);
    return block;
}

} // namespace UARTTriggerRecord
