/*
 * Reads and writes pieces of raw configuration bytes at fixed positions: channel map entries,
 * supply windows, and the NAND and LA structures behind descriptors and channel names. The callers
 * own the buffers; apart from the label buffer no length comes in, so the blocks have to be full
 * size.
 */
#include "protocol/storage/core/StorageConfigPart.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "storage/core/ChannelNameList.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/cCustNANDData.h"
#include "waveform/core/DecodeDataSetting.h"

#include <algorithm>
#include <cstring>

namespace StorageConfigPart {

int MapChannel(const quint8 *block, int entry)
{
    if (entry < 0 || entry >= kChannelMapEntries)
        return kNoChannel;
    return ProtocolConfigBlock::Read<quint16>(block, kChannelMapOffset + 2 * entry);
}

void SetMapChannel(quint8 *block, int entry, int channel)
{
    if (entry >= 0 && entry < kChannelMapEntries)
        ProtocolConfigBlock::Write<quint16>(block, kChannelMapOffset + 2 * entry, quint16(channel));
}

void RepairChannelMap(quint8 *block, quint16 (*defaultOf)(int entry))
{
    constexpr int kHighestChannel = 63;
    for (int i = 0; i < kChannelMapEntries; ++i) {
        const int c = MapChannel(block, i);
        // 255 lies above 63 too, so it is tested apart; without that an unassigned line would be
        // given a default channel. 64 is replaced, 63 and 255 stay.
        if (c > kHighestChannel && c != kNoChannel)
            SetMapChannel(block, i, defaultOf(i));
    }
}

quint16 VccScaled(int limit)
{
    // The clamp comes first because a limit below 0 or above 400 would leave the 16-bit range. 330
    // (3.30 V) gives 330 / 400 x 65535 = 54066.4, stored as 54066.
    const double v = std::clamp(double(limit), 0.0, kVccFullScale) / kVccFullScale * 65535.0;
    return quint16(v);
}

void WriteVccWindows(quint8 *windows, int armedInput, int low, int high)
{
    for (int i = 0; i < 2; ++i) {
        quint8 *w = windows + 6 * i;
        const bool armed = i == armedInput;
        ProtocolConfigBlock::Write<quint16>(w, 0, armed ? VccScaled(low) : 0);
        ProtocolConfigBlock::Write<quint16>(w, 2, armed ? VccScaled(high) : 0xFFFF);
        ProtocolConfigBlock::Write<quint16>(w, 4, armed ? 0xFFFF : 0);
    }
}

void FillNandDescriptor(quint8 *d, const quint8 *nandBlock, char *decoderName, char *displayName)
{
    const cCustNANDData nand =
        cCustNANDData::FromBytes(reinterpret_cast<const char *>(nandBlock), cCustNANDData::kSize);
    DecodeDataSetting setting;
    // The present descriptor is loaded first, so that what BuildNandDecodeConfig leaves alone goes
    // back unchanged.
    std::memcpy(&setting, d, sizeof setting);
    BuildNandDecodeConfig(nand, setting, decoderName, displayName);
    std::memcpy(d, &setting, sizeof setting);
}

bool WriteChannelNames(quint8 *buffer, int length, bool nand, const quint8 *nandBlock, const quint8 *laRecord)
{
    if (nand) {
        cCustNANDData block =
            cCustNANDData::FromBytes(reinterpret_cast<const char *>(nandBlock), cCustNANDData::kSize);
        return BuildNandChannelNames(block, buffer, length);
    }
    LaChannelRecord record;
    std::memcpy(&record, laRecord, sizeof record);
    return BuildLaChannelNames(record, buffer, length);
}

} // namespace StorageConfigPart
