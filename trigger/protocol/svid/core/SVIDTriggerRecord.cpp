/*
 * Puts the SVID trigger's options and channels into the bytes of a TrigRecord and reads them back.
 * Layout() says where the SVID parts sit, and the channel and device-block functions hand it to
 * the shared protocol code, which does the work. The option functions reach the bytes themselves
 * through ClauseArea::Bytes. Nothing is kept between calls except the constant layout, so the
 * record passed in carries the whole state.
 */
#include "trigger/protocol/svid/core/SVIDTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/svid/core/SVIDTriggerLayout.h"

#include <cstring>

using namespace SVIDTriggerLayout;

namespace SVIDTriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{kBlockSize, kSignals,       kChannelWords,       kProtocolFirst,
                                                 kProtocolSize, kEntries, kEvents * kEntrySize};
    static_assert(layout.PackedSize() == kBlockSize, "the SVID block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize,
                  "SVID entries follow the protocol bytes");
    static_assert(kProtocolFirst + kProtocolSize == kEntries, "the entries follow bytes 345-359");
    // Four words of 4 bytes from 329 end just before 345, where the error byte sits.
    static_assert(kChannelWords + 4 * kSignals == kErrorByte, "the error byte follows the channel words");
    return layout;
}

void WriteOptions(TrigRecord &record, const SVIDTrigOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    // The whole byte is rebuilt from kErrorBase, so bits the record held there before do not
    // survive.
    b[kErrorByte] = quint8(kErrorBase | (options.parityError ? kParityError : 0));
    quint8 *p = b + kProtocolBytes;
    std::memcpy(p, options.protocol, kProtocolCount);
    // The fixed groups must follow the full copy: they overwrite bytes 0-3 and 6-9, leaving 4-5
    // and 10-11 as the options carry them.
    std::memcpy(p, kFixedProtocol, sizeof kFixedProtocol);
    std::memcpy(p + 6, kFixedProtocol, sizeof kFixedProtocol);
    b[kAlertOption] = options.alert ? 1 : 0;
    b[kAuxOption] = options.aux ? 1 : 0;
}

SVIDTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    SVIDTrigOptions options;
    options.parityError = b[kErrorByte] & kParityError;
    std::memcpy(options.protocol, b + kProtocolBytes, kProtocolCount);
    options.alert = b[kAlertOption] != 0;
    options.aux = b[kAuxOption] != 0;
    return options;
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
    // Clearing comes first, since the later steps set only their own fields.
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    b[kAlertOption] = 1;
    b[kAuxOption] = 0;
    WriteSingleStateProgram(record);
    for (int k = 0; k < kSignals; ++k)
        SetChannel(record, k, k < channels.size() ? channels[k] : 0);
    record.Flags |= TrigRecord::kFilled;
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    return BuildProtocolDeviceBlock(record, Layout(), highRate);
}

} // namespace SVIDTriggerRecord
