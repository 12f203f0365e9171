#pragma once

#include "decode/core/LaPluginAbi.h"

#include <cstdint>

// What the SPMI plug-in keeps in the host's parameter block, and its colour
// tables. Settings word 0 is the option word, words 1 and 2 hold one 4-bit
// colour setting per result type 0-11.
namespace SpmiSettings {

// Result types; 0-11 have a colour setting.
enum ResultType : int
{
    Start = 0,
    CBit = 1,
    ABit = 2,
    SrBit = 3,
    MasterArbitration = 4,
    SlaveArbitration = 5,
    Ssc = 6,
    CommandFrame = 7,
    DataFrame = 8,
    ParityBit = 9,
    BusPark = 10,
    NoResponse = 11,
    Mid = 16,
    Address = 17,
    Idle = 18,
    AckNack = 19,
};
constexpr int ColourTypes = 12;

constexpr uint32_t DefaultColours1 = 0x365491A0u;
constexpr uint32_t DefaultColours2 = 0x000078B2u;
constexpr int ErrorColour = 14;

// Colour words 0x00BBGGRR, index = colour setting.
extern const uint32_t BackgroundTable[16];
extern const uint32_t TextTable[16];

struct Options
{
    int startChoice; // 0 buffer head, k >= 1 table entry k
    int endChoice;   // 0 buffer tail, k >= 1 table entry k
    int version;     // 0 v1.0, 1 v2.0
    bool arbitrationOff;
};
Options ReadOptions(uint32_t optionWord);
uint32_t WriteOptions(uint32_t optionWord, const Options &options);

// The colour setting (0-15) of a colour type 0-15 from settings words 1-2.
int ColourSetting(const LA_DECODE_PARAM *param, int colourType);
void SetColourSetting(LA_DECODE_PARAM *param, int colourType, int setting);

// Writes the defaults: SCLK 0, SDAT 1, options cleared, default colours,
// setting word 1, accepted 1.
void ApplyDefaults(LA_DECODE_PARAM *param);

// " A1" style (flag bit 12) or " CH 33" text of an analyzer channel.
void ChannelText(const LA_DECODE_PARAM *param, int channel, char *text, int size);

} // namespace SpmiSettings
