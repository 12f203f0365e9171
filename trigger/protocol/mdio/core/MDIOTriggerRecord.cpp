#include "trigger/protocol/mdio/core/MDIOTriggerRecord.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/mdio/core/MDIOTriggerLayout.h"

#include <cstring>

using namespace MDIOTriggerLayout;

namespace {

void ClearMdioRecord(TrigRecord &record, qint32 mdc, qint32 mdio)
{
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    b[kOptions] = kStartOfFrame;
    SetProtocolChannelWord(record, MDIOTriggerRecord::Layout(), 0, mdc);
    SetProtocolChannelWord(record, MDIOTriggerRecord::Layout(), 1, mdio);
}

} // namespace

namespace MDIOTriggerRecord {

const ProtocolFamilyLayout &Layout()
{
    static constexpr ProtocolFamilyLayout layout{
        kBlockSize, 2, kMdcWord, kProtocolBytes, kProtocolSize, kEntries, kEvents * kEntrySize};
    static_assert(layout.PackedSize() == kBlockSize, "the MDIO block is its parts");
    static_assert(kBlockEntries == ProtocolBlock::kProtocolBytes + kProtocolSize, "MDIO entries follow the options");
    static_assert(kMdioWord == kMdcWord + 4, "MDIO follows MDC");
    return layout;
}

void WriteOptions(TrigRecord &record, const MDIOTrigOptions &options)
{
    quint8 *b = ClauseArea::Bytes(record);
    b[kOptions] = quint8((options.startOfFrame ? kStartOfFrame : 0) | (options.stopOfFrame ? kStopOfFrame : 0) |
                         (options.fallingEdge ? kFallingEdge : 0) | (options.taError ? kTaError : 0));
    b[kPreamble] = quint8(qBound(1, options.preambleBits, kMaxPreamble) - 1);
}

MDIOTrigOptions ReadOptions(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    MDIOTrigOptions options;
    options.startOfFrame = b[kOptions] & kStartOfFrame;
    options.stopOfFrame = b[kOptions] & kStopOfFrame;
    options.fallingEdge = b[kOptions] & kFallingEdge;
    options.taError = b[kOptions] & kTaError;
    options.preambleBits = (b[kPreamble] & kPreambleBits) + 1;
    return options;
}

void MakeRateDefaultRecord(TrigRecord &record)
{
    ClearMdioRecord(record, 0, 1);
}

void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup)
{
    const bool both = setup.channels.size() >= 2;
    ClearMdioRecord(record, both ? setup.channels[0] : 0, both ? setup.channels[1] : 1);
    ClauseArea::WriteU64(ClauseArea::Bytes(record) + ClauseArea::kSecondRate, kConvertedSecondRate);
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    return BuildProtocolDeviceBlock(record, Layout(), highRate);
}

} // namespace MDIOTriggerRecord
