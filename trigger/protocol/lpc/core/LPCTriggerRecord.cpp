/*
 * Maps the LPC trigger's options and default state to record bytes and describes the record to the
 * shared protocol code. Layout is the common base: the channel words of a default record and the
 * device block are both made through it. WriteOptions and ReadOptions are a matching pair, so the
 * reserved bits taken by a read must be handed to the next write to survive.
 */
#include "trigger/protocol/lpc/core/LPCTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/lpc/core/LPCTriggerLayout.h"

#include <cstring>

using namespace LPCTriggerLayout;

namespace LPCTriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{kBlockSize,    kSignals, kChannelWords,       kProtocolFirst,
                                                 kProtocolSize, kEntries, kEvents * kEntrySize};
    // These checks tie the separately written offsets together at compile time: 329 + 4 x 7 = 357,
    // 357 + 3 = 360, and 140 + 8 x 23 = 324. Changing one constant alone stops the build.
    static_assert(layout.PackedSize() == kBlockSize, "the LPC block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize,
                  "LPC entries follow the protocol bytes");
    static_assert(kProtocolFirst + kProtocolSize == kEntries, "the entries follow bytes 357-359");
    static_assert(kChannelWords + 4 * kSignals == kProtocolFirst, "the protocol bytes follow the channels");
    return layout;
}

void WriteOptions(TrigRecord &record, const LPCTrigOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    // Rebuilds the whole byte: bits 1-5 come from carriedMode and bit 7 ends as 0. With nothing
    // carried, the rising edge gives 0x01 and the falling edge 0x41.
    b[kModeByte] = quint8((options.carriedMode & kModeCarried) | kSaved | (options.risingEdge ? 0 : kFallingEdge));
    b[kErrorByte] = quint8((options.carriedErrors & kErrorCarried) | (options.errors & 0x7F));
    b[kAux] = options.aux ? 1 : 0;
}

LPCTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    LPCTrigOptions options;
    // The bit marks the falling edge, so a zeroed byte reads as rising, the same as the struct's
    // default.
    options.risingEdge = !(b[kModeByte] & kFallingEdge);
    options.carriedMode = b[kModeByte] & kModeCarried;
    options.errors = b[kErrorByte] & 0x7F;
    options.carriedErrors = b[kErrorByte] & kErrorCarried;
    options.aux = b[kAux] != 0;
    return options;
}

void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels)
{
    // Must come first, as it wipes the whole record, Flags included; the steps below write into
    // the cleared bytes.
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    WriteSingleStateProgram(record);
    for (int k = 0; k < kSignals; ++k)
        SetProtocolChannelWord(record, Layout(), k, k < channels.size() ? channels[k] : 0);
    record.Flags |= TrigRecord::kFilled;
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    return BuildProtocolDeviceBlock(record, Layout(), highRate);
}

} // namespace LPCTriggerRecord
