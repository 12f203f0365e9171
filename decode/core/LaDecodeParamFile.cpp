/*
 * Copies a decoder parameter block out as raw bytes in the running build's layout, and reads
 * settings back field by field at the offsets of whichever layout fits the block's size.
 */
#include "decode/core/LaDecodeParamFile.h"

#include "decode/core/LaPluginAbi.h"

#include <QtEndian>

#include <cstring>

QByteArray LaDecodeParamFile::ForFile(const LA_DECODE_PARAM &param)
{
    QByteArray block(reinterpret_cast<const char *>(&param), int(sizeof param));
    const LaPluginLayout::DecodeParamOffsets &o = LaPluginLayout::Param;
    // Only the copy is cleared, so the live param keeps its pointers.
    for (const int at : {o.getSample, o.isEmpty, o.rowCallback, o.reservedPointer, o.resultCodes,
                         o.resultPositions, o.resultReserved, o.abortFlag, o.hostCodes, o.hostPositions})
        std::memset(block.data() + at, 0, sizeof(void *));
    return block;
}

bool LaDecodeParamFile::SettingsFromFile(const QByteArray &block, DecoderSettingsBlock &settings,
                                         QString *error)
{
    const LaPluginLayout::DecodeParamOffsets *layout = nullptr;
    for (const LaPluginLayout::DecodeParamOffsets *l :
         {&LaPluginLayout::X64Param, &LaPluginLayout::X86Param}) {
        // A 1896-byte block selects X86Param even in a 64-bit build; any other unknown size leaves
        // layout null.
        if (block.size() == l->size)
            layout = l;
    }
    if (!layout) {
        if (error)
            *error = tr("A decoder settings block of %1 bytes").arg(block.size());
        return false;
    }
    const char *p = block.constData();
    DecoderSettingsBlock b;
    // Reads from raw bytes, so the offsets need no alignment.
    b.iSettingWord = qFromLittleEndian<qint32>(p + layout->settingWord);
    b.i64SampleRate = qFromLittleEndian<qint64>(p + layout->sampleRate);
    for (int i = 0; i < DecoderSettingsBlock::SettingsWordCount; ++i)
        b.iSettings[i] = qFromLittleEndian<qint32>(p + layout->settings + 4 * i);
    for (int i = 0; i < DecoderSettingsBlock::ChannelMapCount; ++i)
        b.iChannelMap[i] = qFromLittleEndian<qint32>(p + layout->channelMap + 4 * i);
    b.iChannelsUsed = qFromLittleEndian<qint32>(p + layout->channelsUsed);
    b.u32Flags = qFromLittleEndian<quint32>(p + layout->flags);
    // Checked before the loop, which indexes the map by this count: 300 makes ok false and no
    // entry is read, while 0 passes with none. Entries beyond the count are copied unchecked.
    bool ok = b.iChannelsUsed >= 0 && b.iChannelsUsed <= DecoderSettingsBlock::ChannelMapCount;
    for (int i = 0; ok && i < b.iChannelsUsed; ++i)
        ok = b.iChannelMap[i] >= -1 && b.iChannelMap[i] < 128;
    if (!ok) {
        if (error)
            *error = tr("A decoder settings block with a damaged channel map");
        return false;
    }
    // Assigned last, so a refused block leaves the caller's settings unchanged.
    settings = b;
    return true;
}
