#pragma once

#include "waveform/core/vXDataStream.h"

#include <QtGlobal>

// The decoder settings of one decode label as the waveform section stores
// them after the label's decoder flag: the fields of the plug-in parameter
// block that persist with a page. Typed values (big-endian); which fields a
// section holds depends on the section version it is written with.
struct DecoderSettingsBlock
{
    static constexpr int SettingsWordCount = 32;
    static constexpr int ChannelMapCount = 256;

    qint32 iSettingWord = 0;
    qint64 i64SampleRate = 0;
    qint32 iSettings[SettingsWordCount] = {};
    qint32 iChannelMap[ChannelMapCount] = {};
    qint32 iChannelsUsed = 0; // stored as qint64 from version 102 on
    quint32 u32Flags = 0;     // stored from version 105 on

    // Bytes the block takes in a section of the given version.
    static int StoredSize(int sectionVersion);

    void Write(vXDataStream &out, int sectionVersion) const;
    // False when the stream failed or the channel count does not fit the
    // channel map; the block is then left at its defaults.
    bool Read(vXDataStream &in, int sectionVersion);

    bool operator==(const DecoderSettingsBlock &o) const;
    bool operator!=(const DecoderSettingsBlock &o) const { return !(*this == o); }
};
