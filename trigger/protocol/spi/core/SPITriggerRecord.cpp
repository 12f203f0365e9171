/*
 * Reads and writes the SPI settings that apply to the whole trigger and builds its default
 * records. Options moves the bus flags, delay code, guard time and word size between their fields
 * and the clause bytes, keeping neighbouring bits it does not own. Both record builders start from
 * ClearedPreset, and FillFromProtocolSetting then adds the second rate and the channels of the
 * protocol setup. Channel access and the device block go through the shared protocol functions
 * with SPI's kLayout.
 */
#include "trigger/protocol/spi/core/SPITriggerRecord.h"

#include "trigger/core/ClauseArea.h"

#include <algorithm>
#include <cstring>

namespace SPITriggerRecord {

namespace {
// The SPI module lists its signals as CS, SDI, SDO, CLK.
constexpr Signal kModuleOrder[] = {ChipSelect, Mosi, Miso, Clock};
// Signal 0 starts on channel 1 and signal 1 on channel 0; signals 2 and 3 use the channel of their
// own number.
constexpr qint32 kDefaultChannels[] = {1, 0, 2, 3}; // by Signal
} // namespace

// The preset bit is not written here, although Load reads it.
void Options::Store(TrigRecord &record) const
{
    quint8 *b = ClauseArea::Bytes(record);
    b[kBusOptions] = quint8((b[kBusOptions] & 0x1F) | (noChipSelect ? kNoChipSelect : 0) |
                            (fallingEdge ? kFallingEdge : 0) | (chipSelectHigh ? kChipSelectHigh : 0));
    b[kDelay] = quint8((b[kDelay] & 0xF0) | (delayCode & 0x0F));
    // Limited first, then split into a low 16-bit word and a high byte: 0x012345 becomes 0x2345
    // and 0x01.
    const quint32 guard = std::min(guardTime, kMaxGuardTime);
    ClauseArea::WriteU16(b + kGuardTime, quint16(guard));
    b[kGuardTimeHigh] = quint8(guard >> 16);
    b[kWordSize] = quint8((b[kWordSize] & 0xC0) | (wordSize & 0x3F));
}

void Options::Load(const TrigRecord &record)
{
    const quint8 *b = ClauseArea::Bytes(record);
    noChipSelect = b[kBusOptions] & kNoChipSelect;
    fallingEdge = b[kBusOptions] & kFallingEdge;
    chipSelectHigh = b[kBusOptions] & kChipSelectHigh;
    delayCode = b[kDelay] & 0x0F;
    guardTime = quint32(b[kGuardTimeHigh]) << 16 | ClauseArea::ReadU16(b + kGuardTime);
    // Taken as stored, so it can be anything from 0 to 63; UsableWordSize sorts out the values
    // that cannot be used.
    wordSize = b[kWordSize] & 0x3F;
    preset = b[kPreset] & kPresetBit;
}

// Returns 0 for an unusable size, which callers treat as "no words": a stored 0 or 40 gives 0,
// while 8 stays 8.
int UsableWordSize(int stored)
{
    return stored >= 1 && stored <= kMaxWordSize ? stored : 0;
}

qint32 Channel(const TrigRecord &record, Signal signal)
{
    return ProtocolChannelWord(record, kLayout, signal);
}

void SetChannel(TrigRecord &record, Signal signal, qint32 channel)
{
    SetProtocolChannelWord(record, kLayout, signal, channel);
}

namespace {
void ClearedPreset(TrigRecord &record)
{
    // Has to come first, since it wipes the whole record, channels included.
    std::memset(&record, 0, sizeof record);
    quint8 *b = ClauseArea::Bytes(record);
    ClauseArea::WriteU32(b, kHeadWord);
    b[kWordSize] = kDefaultWordSize;
    b[kPreset] = kPresetBit;
    for (int s = 0; s < 4; ++s)
        SetChannel(record, Signal(s), kDefaultChannels[s]);
}
} // namespace

void MakeRateDefaultRecord(TrigRecord &record)
{
    ClearedPreset(record);
}

void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup)
{
    ClearedPreset(record);
    ClauseArea::WriteU64(ClauseArea::Bytes(record) + ClauseArea::kSecondRate, 200000000ull);
    // With fewer than four channels the defaults from ClearedPreset stay; entries past the fourth
    // are ignored.
    if (setup.channels.size() < 4)
        return;
    // The setup lists channels in the module's order, so its first entry goes to chip select, not
    // to signal 0 by position.
    for (int k = 0; k < 4; ++k)
        SetChannel(record, kModuleOrder[k], setup.channels[k]);
}

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate)
{
    return BuildProtocolDeviceBlock(record, kLayout, highRate);
}

} // namespace SPITriggerRecord
