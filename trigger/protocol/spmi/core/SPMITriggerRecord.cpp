/*
 * Fills and reads the SPMI part of a trigger record as raw bytes and passes the record to the
 * shared protocol code to be packed for the device. Nothing is kept between calls: apart from the
 * time-out text, the functions work on the caller's record at SPMITriggerLayout offsets, and
 * channel access and packing share the one table from Layout(). Making a default record clears all
 * of it, so options and entries have to be written afterwards.
 */
#include "trigger/protocol/spmi/core/SPMITriggerRecord.h"

#include "app/core/FormatHelpers.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/spmi/core/SPMITriggerLayout.h"

#include <cstring>

using namespace SPMITriggerLayout;

namespace SPMITriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{kBlockSize,    kSignals, kChannelWords,       kProtocolFirst,
                                                 kProtocolSize, kEntries, kEvents * kEntrySize};
    // Checked while compiling, so a changed size or offset stops the build instead of shifting
    // fields in the block.
    static_assert(layout.PackedSize() == kBlockSize, "the SPMI block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize,
                  "SPMI entries follow the protocol bytes");
    static_assert(kChannelWords + 4 * kSignals == kOptionA, "the option bytes follow the channel words");
    return layout;
}

void WriteOptions(TrigRecord &record, const SPMITrigOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    // Bits outside these five are dropped here, while ReadOptions returns both option bytes
    // unmasked, so a read followed by a write can lose bits.
    b[kOptionA] = options.optionA & (kArbitrationOff | kNoResponse | kBusTimeoutTrigger | kSequenceStart | kDataFrame);
    b[kOptionB] = options.optionB & quint8(~1u);
    ClauseArea::WriteU16(b + kBusTimeout, options.busTimeout & kTimeoutBits);
}

SPMITrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    SPMITrigOptions options;
    options.optionA = b[kOptionA];
    options.optionB = b[kOptionB];
    options.busTimeout = ClauseArea::ReadU16(b + kBusTimeout) & kTimeoutBits;
    return options;
}

void MaskEntryFlags(TrigRecord &record)
{
    quint8 *b = ClauseArea::Bytes(record);
    for (int i = 0; i < kEvents; ++i)
        b[Entry(i) + kEntryFlags] &= kEntryFlagsKept;
}

qint32 Channel(const TrigRecord &record, int k)
{
    return ProtocolChannelWord(record, Layout(), k);
}

void SetChannel(TrigRecord &record, int k, qint32 channel)
{
    SetProtocolChannelWord(record, Layout(), k, channel);
}

void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels)
{
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    WriteSingleStateProgram(record);
    // Three channel words: a fourth would land on the option bytes.
    for (int k = 0; k < kSignals; ++k)
        SetChannel(record, k, k < channels.size() ? channels[k] : 0);
    record.Flags |= TrigRecord::kFilled;
}

QString TimeoutText(int periods, quint64 sampleRate)
{
    if (sampleRate == 0)
        return QStringLiteral("-");
    // Periods over samples per second, times 1e12, gives picoseconds: 9600 periods at 100 MHz are
    // 9.6e7 ps, or 96 us.
    return FormatEngineeringValue(double(periods) * 1e12 / double(sampleRate), 3, false);
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    return BuildProtocolDeviceBlock(record, Layout(), highRate);
}

} // namespace SPMITriggerRecord
