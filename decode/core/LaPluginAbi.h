#pragma once

// The C interface between the decode host and a decoder plug-in, fixed byte
// by byte for both builds: the x86-64 host loads x86-64 plug-ins and the
// 32-bit host 32-bit ones. Only the pointer fields differ in width; the
// offsets of both layouts stand in LaPluginLayout below and every field is
// checked against the layout of the build that compiles this header. All
// numbers are little-endian, all texts 8-bit and NUL-terminated. Plug-ins may
// include this header alone.

#include "decode/core/LaDrawAbi.h"

#include <cstddef>
#include <cstdint>

extern "C" {

struct LA_DECODE_PARAM;

// Host callbacks, valid on the decode thread during Analysis.
// GetSample: copies the waveform row valid at sampleIndex into row (16 bytes,
// one bit per channel; bytes beyond the page's row width are 0) and returns
// the sample index of the next change, -1 when there is none.
typedef int64_t (*LaGetSampleFn)(int64_t sampleIndex, uint8_t *row);
// IsEmpty: true when no decode runs or the waveform has no rows.
typedef bool (*LaIsEmptyFn)();
// Row callback: appends length bytes of result text; (nullptr, 0) ends the
// text. Always returns false.
typedef bool (*LaRowCallbackFn)(const char *bytes, int32_t length);

// Plug-in exports, resolved by name.
typedef bool (*LaGetPluginInfoFn)(void *info);
typedef void (*LaConfigDialogFn)(LA_DECODE_PARAM *param, void *hostWidget);
typedef int32_t (*LaAnalysisFn)(LA_DECODE_PARAM *param);
// value: one result code, or (flag bit 1 set) the address of a result group.
typedef bool (*LaDataConvFn)(LA_DECODE_PARAM *param, intptr_t value, char *text, int32_t size);
typedef bool (*LaChannelNameFn)(LA_DECODE_PARAM *param, int32_t index, char *text, int32_t size);
// Draws the decode row through context (LaDrawAbi.h): window is the row's
// rectangle, first and last the samples at its edges, count the results.
// Called once more with param, window and the numbers null or 0 to finish.
typedef void (*LaDrawItQFn)(LA_DECODE_PARAM *param, LA_DRAW_CONTEXT *context, const LA_DRAW_WINDOW *window,
                            int64_t firstSample, int64_t lastSample, int32_t count);
typedef int32_t (*LaDeleteNotifyFn)(LA_DECODE_PARAM *param);
typedef int32_t (*LaSearchPatternFn)();
typedef int32_t (*LaDefaultSettingsFn)(LA_DECODE_PARAM *param, const void *quickSetupDescriptor,
                                       bool noReport);
typedef uint32_t (*LaSetMsgInfoFn)(uint32_t type, void *data);
typedef bool (*LaGetDisplayNameFn)(char *text80);
typedef void (*LaGetQuickSetInfoFn)(void *record);

} // extern "C"

namespace LaPluginLayout {

// Byte offsets of one build's layout of the parameter block.
struct DecodeParamOffsets
{
    int size;
    int getSample, isEmpty, rowCallback;
    int channelsOffered, rowCount, lastRowSample, cursorSamples;
    int valueType, flags, channelsUsed, reservedPointer, reservedZero, firstRowSample, lastRowSample2;
    int labelWord, four, extraValue;
    int accepted, afterAccepted, sampleRate, mappingName;
    int resultCodes, resultPositions, resultReserved;
    int textColor, backColor, colorMarker;
    int beforeSettingWord, settingWord, channelMap, settings, progress, abortFlag;
    int hostCodes, hostPositions;
};

constexpr DecodeParamOffsets X64Param = {1952, 24,  32,  40,  80,  88,  96,  104,  152,  156,  160,  168,
                                         176,  184, 192, 200, 204, 208, 248, 252,  256,  264,  296,  304,
                                         312,  324, 328, 332, 400, 404, 408, 1688, 1848, 1856, 1936, 1944};
constexpr DecodeParamOffsets X86Param = {1896, 20,  24,  28,  68,  72,  80,  88,   136,  140,  144,  148,
                                         152,  160, 168, 176, 180, 184, 224, 228,  232,  240,  272,  276,
                                         280,  288, 292, 296, 364, 368, 372, 1652, 1812, 1816, 1888, 1892};

struct PluginInfoOffsets
{
    int filledSize, interfaceNumber, flags, defaultChannels, minusOne, name, sizeHints;
};
constexpr PluginInfoOffsets X64Info = {0, 4, 8, 12, 16, 20, 40};
constexpr PluginInfoOffsets X86Info = {0, 4, 8, 12, 16, 20, 36};

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
constexpr DecodeParamOffsets Param = X64Param;
constexpr PluginInfoOffsets Info = X64Info;
#else
constexpr DecodeParamOffsets Param = X86Param;
constexpr PluginInfoOffsets Info = X86Info;
#endif

constexpr bool Is64 = sizeof(void *) == 8;

} // namespace LaPluginLayout

// Flags of LA_PLUGIN_INFO.
enum : uint32_t
{
    LA_INFO_COLOR_HEADER = 0x80,        // the result text begins with a colour header
    LA_INFO_ROW_CALLBACK = 0x40000000u, // results through the row callback, not a named mapping
};

// Flags of LA_DECODE_PARAM.
enum : uint32_t
{
    LA_FLAG_GRAY_SHOW = 0x1,
    LA_FLAG_GROUP_VALUE = 0x2, // the DataConv value is a result group
    LA_FLAG_AREA_BIT2 = 0x4,
    LA_FLAG_GRAY_DECODE = 0x8,
    LA_FLAG_CHANNEL_POD_SHIFT = 0x800,
    LA_FLAG_CHANNEL_POD_TEXT = 0x1000,
    LA_FLAG_BIT15 = 0x8000,
};

constexpr uint32_t LA_PLUGIN_INTERFACE = 512;
constexpr int LA_PLUGIN_INFO_BUFFER = 176;
constexpr int LA_DISPLAY_NAME_BUFFER = 80;
constexpr int LA_TEXT_BUFFER = 128;
constexpr int LA_MAX_GROUP = 31;
constexpr int LA_ROW_BYTES = 16;

extern "C" {

// What GetPluginInfo fills; the host hands a zeroed buffer of 176 bytes.
struct LA_PLUGIN_INFO
{
    int32_t iFilledSize;
    int32_t iInterface; // 512
    uint32_t u32Flags;
    int32_t iDefaultChannels;
    int32_t iMinusOne;
    char szName[16];
    const int32_t *piSizeHints; // one width per report column after the first
    char reserved[LA_PLUGIN_INFO_BUFFER - 36 - sizeof(void *) - (LaPluginLayout::Is64 ? 4 : 0)];
};

// The block the host hands to every export. Bytes named reserved are zero
// and used by neither side.
struct LA_DECODE_PARAM
{
    int32_t iSize;
    char reserved0[LaPluginLayout::Is64 ? 20 : 16];
    LaGetSampleFn pfnGetSample;
    LaIsEmptyFn pfnIsEmpty;
    LaRowCallbackFn pfnRowCallback;
    char reserved1[LaPluginLayout::Is64 ? 32 : 36];
    int32_t iChannelsOffered;
    char reserved2[LaPluginLayout::Is64 ? 4 : 0];
    int64_t i64RowCount;
    // Entry 0 of the int64 table (see SampleTable): the last row's sample.
    int64_t i64LastRowSample;
    int64_t i64CursorSamples[6];
    int32_t iValueType;
    uint32_t u32Flags;
    int32_t iChannelsUsed; // 0: the plug-in's default
    char reserved3[LaPluginLayout::Is64 ? 4 : 0];
    void *pReserved;
    int64_t i64ReservedZero;
    int64_t i64FirstRowSample;
    int64_t i64LastRowSample2;
    int32_t iLabelWord;
    int32_t iFour; // 4
    int64_t i64ExtraValue;
    char reserved4[32];
    int32_t iAccepted; // ConfigDialog: 1 confirmed
    int32_t iAfterAccepted;
    int64_t i64SampleRate;
    char szMappingName[32];
    int32_t *piResultCodes;
    int64_t *pi64ResultPositions;
    void *pResultReserved;
    char reserved5[LaPluginLayout::Is64 ? 4 : 4];
    uint32_t u32TextColor;
    uint32_t u32BackColor;
    int32_t iColorMarker;
    char reserved6[64];
    int32_t iBeforeSettingWord;
    int32_t iSettingWord;
    int32_t iChannelMap[256];
    char reserved7[256];
    int32_t iSettings[32];
    char reserved8[32];
    int32_t iProgress; // 0 to 1000
    char reserved9[LaPluginLayout::Is64 ? 4 : 0];
    volatile int32_t *piAbortFlag;
    char reserved10[LaPluginLayout::Is64 ? 72 : 68];
    const int32_t *piHostCodes;
    const int64_t *pi64HostPositions;
};

} // extern "C"

// The int64 table a plug-in reads its start and end points from: entry 0 the
// last row's sample index, entries 1 to 6 the cursors. The same entries in
// both layouts; the first row, last row and sample rate are read by name
// (their table entries differ between the layouts).
inline int64_t LaSampleTableEntry(const LA_DECODE_PARAM *p, int entry)
{
    if (entry <= 0)
        return p->i64LastRowSample;
    if (entry <= 6)
        return p->i64CursorSamples[entry - 1];
    return reinterpret_cast<const int64_t *>(&p->i64LastRowSample)[entry];
}

#define LA_CHECK_PARAM(field, name)                                                                          \
    static_assert(offsetof(LA_DECODE_PARAM, field) == size_t(LaPluginLayout::Param.name),                    \
                  "LA_DECODE_PARAM." #field)
LA_CHECK_PARAM(pfnGetSample, getSample);
LA_CHECK_PARAM(pfnIsEmpty, isEmpty);
LA_CHECK_PARAM(pfnRowCallback, rowCallback);
LA_CHECK_PARAM(iChannelsOffered, channelsOffered);
LA_CHECK_PARAM(i64RowCount, rowCount);
LA_CHECK_PARAM(i64LastRowSample, lastRowSample);
LA_CHECK_PARAM(i64CursorSamples, cursorSamples);
LA_CHECK_PARAM(iValueType, valueType);
LA_CHECK_PARAM(u32Flags, flags);
LA_CHECK_PARAM(iChannelsUsed, channelsUsed);
LA_CHECK_PARAM(pReserved, reservedPointer);
LA_CHECK_PARAM(i64ReservedZero, reservedZero);
LA_CHECK_PARAM(i64FirstRowSample, firstRowSample);
LA_CHECK_PARAM(i64LastRowSample2, lastRowSample2);
LA_CHECK_PARAM(iLabelWord, labelWord);
LA_CHECK_PARAM(iFour, four);
LA_CHECK_PARAM(i64ExtraValue, extraValue);
LA_CHECK_PARAM(iAccepted, accepted);
LA_CHECK_PARAM(iAfterAccepted, afterAccepted);
LA_CHECK_PARAM(i64SampleRate, sampleRate);
LA_CHECK_PARAM(szMappingName, mappingName);
LA_CHECK_PARAM(piResultCodes, resultCodes);
LA_CHECK_PARAM(pi64ResultPositions, resultPositions);
LA_CHECK_PARAM(pResultReserved, resultReserved);
LA_CHECK_PARAM(u32TextColor, textColor);
LA_CHECK_PARAM(u32BackColor, backColor);
LA_CHECK_PARAM(iColorMarker, colorMarker);
LA_CHECK_PARAM(iBeforeSettingWord, beforeSettingWord);
LA_CHECK_PARAM(iSettingWord, settingWord);
LA_CHECK_PARAM(iChannelMap, channelMap);
LA_CHECK_PARAM(iSettings, settings);
LA_CHECK_PARAM(iProgress, progress);
LA_CHECK_PARAM(piAbortFlag, abortFlag);
LA_CHECK_PARAM(piHostCodes, hostCodes);
LA_CHECK_PARAM(pi64HostPositions, hostPositions);
#undef LA_CHECK_PARAM
static_assert(sizeof(LA_DECODE_PARAM) == size_t(LaPluginLayout::Param.size), "LA_DECODE_PARAM size");

static_assert(offsetof(LA_PLUGIN_INFO, iInterface) == size_t(LaPluginLayout::Info.interfaceNumber), "info");
static_assert(offsetof(LA_PLUGIN_INFO, u32Flags) == size_t(LaPluginLayout::Info.flags), "info");
static_assert(offsetof(LA_PLUGIN_INFO, iDefaultChannels) == size_t(LaPluginLayout::Info.defaultChannels),
              "info");
static_assert(offsetof(LA_PLUGIN_INFO, iMinusOne) == size_t(LaPluginLayout::Info.minusOne), "info");
static_assert(offsetof(LA_PLUGIN_INFO, szName) == size_t(LaPluginLayout::Info.name), "info");
static_assert(offsetof(LA_PLUGIN_INFO, piSizeHints) == size_t(LaPluginLayout::Info.sizeHints), "info");
static_assert(sizeof(LA_PLUGIN_INFO) == size_t(LA_PLUGIN_INFO_BUFFER), "LA_PLUGIN_INFO buffer");

// The record GetQuickSetInfo fills.
struct LaQuickSetRecord
{
    int32_t iCaptureMode;
    int32_t iThresholdMv;
    int32_t iSampleRateHz;
};

// SetMsgInfo message types the host sends.
enum : uint32_t
{
    LA_MSG_WORKING_DIR = 0,
    LA_MSG_QUADRUPLES = 2,
    LA_MSG_LABEL_TABLE = 8
};

// One entry of the label table sent with message type 8 (256 entries).
struct LA_LABEL_ENTRY
{
    int32_t iChannel;
    char reserved0[8];
    char szName[32];
    char reserved1[LaPluginLayout::Is64 ? 44 : 40];
    int32_t iKind; // 1 one-channel label, 2 first channel of a bus, 3 inner, 9999 last; 0 ends
    char reserved2[LaPluginLayout::Is64 ? 20 : 16];
};
static_assert(offsetof(LA_LABEL_ENTRY, szName) == 12, "label entry");
static_assert(offsetof(LA_LABEL_ENTRY, iKind) == (LaPluginLayout::Is64 ? 88 : 84), "label entry");
static_assert(sizeof(LA_LABEL_ENTRY) == (LaPluginLayout::Is64 ? 112 : 104), "label entry");
constexpr int LA_LABEL_TABLE_ENTRIES = 256;

// Result codes: type in bits 16-31, value in bits 0-15.
inline int32_t LaResultCode(int type, int value)
{
    return int32_t(uint32_t(type) * 65536u + (uint32_t(value) & 0xFFFFu));
}
