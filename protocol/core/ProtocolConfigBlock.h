#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <cstring>
#include <initializer_list>

// The parameter block a protocol module keeps, the page file stores and the
// settings dialogs edit: a 400-byte header that every protocol shares, then
// the protocol's own part. Little-endian; every field is named here once.
namespace ProtocolConfigBlock {

constexpr int kHeaderSize = 400;
constexpr quint16 kHeaderTag = 2084;
constexpr quint8 kVersion = 17;
// An older block without the header tag and version: a 64-byte header.
constexpr int kOldHeaderSize = 64;
// Blocks below this size are no parameter block of any form.
constexpr int kMinimumSize = kOldHeaderSize;
constexpr quint64 kMaxSampleRate = 2400000000ull;
constexpr quint64 kHighRateThreshold = 2000000000ull;

enum Offset : int
{
    SizeOffset = 0,           // int32, header included
    ProtocolIdOffset = 4,     // int32, the id as selected (e.g. 1600)
    PortFlagOffset = 8,       // uint8: 1 = the instrument's own port of the bus
    VersionOffset = 9,        // uint8
    Threshold1Offset = 10,    // int16 mV
    Threshold2Offset = 12,    // int16 mV
    SampleRateOffset = 16,    // uint64 Hz
    DividerOffset = 24,       // uint32
    IncludeWaveformOffset = 28, // uint8: the decoder also builds LA waveforms
    PortChannelMaskOffset = 30, // uint16: the channels of the instrument's own port
    AllOnes1Offset = 32,      // 8 bytes
    AllOnes2Offset = 40,      // 8 bytes
    FlagBitsOffset = 48,      // uint8
    SlotStampOffset = 52,     // int32, stamped by the setting store
    HighRateOffset = 56,      // uint8, bit 0
    FirmwareIdOffset = 248,   // uint8, read by the settings dialog
    SetByteOffset = 268,      // uint8
    HeaderTagOffset = 270,    // uint16
    HeaderSizeOffset = 272,   // uint16
    OperationModeOffset = 276, // int32: 0 analyzer, 1 logger, 2 monitor
    RepeatEnabledOffset = 284,
    RepeatCountOffset = 288,
    MemoryLimitEnabledOffset = 292,
    MemoryPercentOffset = 296,
    DeviceMemoryLimitEnabledOffset = 300,
    DeviceMemoryPercentOffset = 304,
    TwoByteDifferenceOffset = 308, // int32, written by the decoder
    LineLimitEnabledOffset = 312,
    LineLimitChoiceOffset = 316,
    LineLimitValueOffset = 320, // written as a 64-bit value over 320-327
    LoggerSplitIndexOffset = 324,
    LoggerKeepRunningOffset = 328,
    MonitorRepeatEnabledOffset = 332,
    MonitorRepeatCountOffset = 336,
    MonitorMemoryEnabledOffset = 340,
    MonitorMemoryPercentOffset = 344,
    MonitorSecondMemoryOffset = 348,
    MonitorWaitModeOffset = 352,
    ProtocolPartOffset = kHeaderSize,
};

static_assert(HeaderSizeOffset + 2 <= kHeaderSize, "header fields lie inside the header");
static_assert(MonitorWaitModeOffset + 4 <= kHeaderSize, "header fields lie inside the header");
static_assert(HighRateOffset < kOldHeaderSize, "the high-rate byte is part of every header form");

template <typename T> inline T Read(const void *block, int offset)
{
    T value;
    std::memcpy(&value, static_cast<const quint8 *>(block) + offset, sizeof(T));
    return qFromLittleEndian(value);
}

template <typename T> inline void Write(void *block, int offset, T value)
{
    value = qToLittleEndian(value);
    std::memcpy(static_cast<quint8 *>(block) + offset, &value, sizeof(T));
}

// The channel mask of a module's channels: bit c for each channel 0 to 63;
// a channel outside that range has no bit (a shift by it would be undefined).
inline quint64 ChannelMask(std::initializer_list<int> channels)
{
    quint64 mask = 0;
    for (int c : channels) {
        if (c >= 0 && c < 64)
            mask |= quint64(1) << c;
    }
    return mask;
}

inline qint32 SizeOf(const void *block)
{
    return Read<qint32>(block, SizeOffset);
}

} // namespace ProtocolConfigBlock
