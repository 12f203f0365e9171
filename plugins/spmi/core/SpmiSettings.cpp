/*
 * Packs and unpacks the plug-in's settings, which live as bit fields in three words of the host's
 * block. Word 0 holds the options, words 1 and 2 one four-bit colour setting per result type. A
 * setting is an index into the two colour tables.
 */
#include "plugins/spmi/core/SpmiSettings.h"

#include <cstdio>

namespace SpmiSettings {

// Both tables are read with the same index, so their entries belong together; the 16 places cover
// every four-bit setting.
const uint32_t BackgroundTable[16] = {0x3099FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99,
                                      0xFF99CC, 0xFFFFFF, 0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00,
                                      0xFFFF00, 0xFFCC00, 0x3333E1, 0x000000};
const uint32_t TextTable[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF};

Options ReadOptions(uint32_t word)
{
    // 0x1231 reads as start choice 1, end choice 3, version 2 and arbitration off.
    return {int(word & 0xF), int((word >> 4) & 0xF), int((word >> 8) & 0xF), (word & 0x1000u) != 0};
}

uint32_t WriteOptions(uint32_t word, const Options &o)
{
    // Only the low 13 bits are replaced; the rest of the word survives.
    word &= ~0x1FFFu;
    word |= uint32_t(o.startChoice & 0xF) | uint32_t(o.endChoice & 0xF) << 4 | uint32_t(o.version & 0xF) << 8;
    if (o.arbitrationOff)
        word |= 0x1000u;
    return word;
}

int ColourSetting(const LA_DECODE_PARAM *param, int colourType)
{
    // Types 0-7 are in word 1, later ones in word 2: type 9 is bits 4-7 of word 2.
    const uint32_t word = uint32_t(colourType < 8 ? param->iSettings[1] : param->iSettings[2]);
    return int((word >> (4 * (colourType & 7))) & 0xF);
}

void SetColourSetting(LA_DECODE_PARAM *param, int colourType, int setting)
{
    int32_t &word = colourType < 8 ? param->iSettings[1] : param->iSettings[2];
    const int shift = 4 * (colourType & 7);
    // Works unsigned, since the eighth setting reaches the sign bit.
    word = int32_t((uint32_t(word) & ~(0xFu << shift)) | (uint32_t(setting & 0xF) << shift));
}

void ApplyDefaults(LA_DECODE_PARAM *param)
{
    param->iChannelMap[0] = 0;
    param->iChannelMap[1] = 1;
    param->iSettings[0] = int32_t(uint32_t(param->iSettings[0]) & ~0x1FFFu);
    param->iSettings[1] = int32_t(DefaultColours1);
    param->iSettings[2] = int32_t(DefaultColours2);
    param->iSettingWord = 1;
    param->iAccepted = 1;
}

void ChannelText(const LA_DECODE_PARAM *param, int channel, char *text, int size)
{
    if (param->u32Flags & LA_FLAG_CHANNEL_POD_TEXT) {
        // Pods have 32 channels: channel 37 is B5, or C5 with the shift flag.
        const int shift = (param->u32Flags & LA_FLAG_CHANNEL_POD_SHIFT) ? 1 : 0;
        std::snprintf(text, size_t(size), " %c%d", char('A' + shift + channel / 32), channel % 32);
    } else {
        std::snprintf(text, size_t(size), " CH %d", channel);
    }
}

} // namespace SpmiSettings
