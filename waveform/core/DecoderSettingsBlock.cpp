/*
 * Converts a label's decoder settings to and from the section stream; StoredSize, Write and Read
 * test the same version limits, so a field added to one must go into all three.
 */
#include "waveform/core/DecoderSettingsBlock.h"

#include <algorithm>

int DecoderSettingsBlock::StoredSize(int sectionVersion)
{
    // The fixed part is 4 + 8 + 128 + 1024 = 1164 bytes; version 102 makes it 1172 and version 105
    // makes it 1176.
    int size = 4 + 8 + 4 * SettingsWordCount + 4 * ChannelMapCount;
    if (sectionVersion > 101)
        size += 8;
    if (sectionVersion > 104)
        size += 4;
    return size;
}

void DecoderSettingsBlock::Write(vXDataStream &out, int sectionVersion) const
{
    out << iSettingWord << i64SampleRate;
    for (qint32 w : iSettings)
        out << w;
    for (qint32 c : iChannelMap)
        out << c;
    if (sectionVersion > 101)
        out << qint64(iChannelsUsed);
    if (sectionVersion > 104)
        out << u32Flags;
}

bool DecoderSettingsBlock::Read(vXDataStream &in, int sectionVersion)
{
    // Reading goes into a local block, so a failure leaves this one as it was.
    DecoderSettingsBlock b;
    in >> b.iSettingWord >> b.i64SampleRate;
    for (qint32 &w : b.iSettings)
        in >> w;
    for (qint32 &c : b.iChannelMap)
        in >> c;
    if (sectionVersion > 101) {
        qint64 used = 0;
        in >> used;
        // Keeps the count within iChannelMap; 256 is still accepted.
        if (used < 0 || used > ChannelMapCount)
            return false;
        b.iChannelsUsed = qint32(used);
    }
    if (sectionVersion > 104)
        in >> b.u32Flags;
    if (in.hasError())
        return false;
    *this = b;
    return true;
}

bool DecoderSettingsBlock::operator==(const DecoderSettingsBlock &o) const
{
    return iSettingWord == o.iSettingWord && i64SampleRate == o.i64SampleRate &&
           std::equal(std::begin(iSettings), std::end(iSettings), std::begin(o.iSettings)) &&
           std::equal(std::begin(iChannelMap), std::end(iChannelMap), std::begin(o.iChannelMap)) &&
           iChannelsUsed == o.iChannelsUsed && u32Flags == o.u32Flags;
}
