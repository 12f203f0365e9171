#pragma once

#include "protocol/core/ProtocolConfigBlock.h"

#include <QtGlobal>

// The run-mode settings: bytes 276 to 399 of a protocol parameter block's
// common header, which the configuration dialog edits and a PA run reads
// (little-endian; a flag is one byte). The block's other fields belong to
// the protocol framework.
namespace PARunModeSettings {

enum Offset : int
{
    OperationMode = ProtocolConfigBlock::OperationModeOffset, // int32: 0 analyzer, 1 logger, 2 monitor
    MemoryBudgetKiB = 280,
    AnaRepetitive = ProtocolConfigBlock::RepeatEnabledOffset,
    AnaRepeatCount = ProtocolConfigBlock::RepeatCountOffset,
    PcRamLimitOn = ProtocolConfigBlock::MemoryLimitEnabledOffset,
    PcRamLimitPercent = ProtocolConfigBlock::MemoryPercentOffset,
    AnaDevMemLimitOn = ProtocolConfigBlock::DeviceMemoryLimitEnabledOffset,
    AnaDevMemLimitPercent = ProtocolConfigBlock::DeviceMemoryPercentOffset,
    AnaLineLimitOn = ProtocolConfigBlock::LineLimitEnabledOffset,
    AnaLineLimitChoice = ProtocolConfigBlock::LineLimitChoiceOffset,
    AnaLineLimitCustom = ProtocolConfigBlock::LineLimitValueOffset,
    LogSplitSizeIndex = ProtocolConfigBlock::LoggerSplitIndexOffset,
    LogProcessAfterStop = ProtocolConfigBlock::LoggerKeepRunningOffset,
    MonRepetitive = ProtocolConfigBlock::MonitorRepeatEnabledOffset,
    MonRepeatCount = ProtocolConfigBlock::MonitorRepeatCountOffset,
    MonDevMemLimitOn = ProtocolConfigBlock::MonitorMemoryEnabledOffset,
    MonDevMemLimitPercent = ProtocolConfigBlock::MonitorMemoryPercentOffset,
    MonTriggerPosPercent = ProtocolConfigBlock::MonitorSecondMemoryOffset,
    MonWaitMode = ProtocolConfigBlock::MonitorWaitModeOffset,
    MonTriggeredAction = 392,
    MonWaitSeconds = 396,
};

constexpr int kModeCount = 3;
constexpr int kSplitSizeCount = 6;
constexpr int kMaxWaitSeconds = 300;
constexpr qint32 kNoLineLimit = 69836800;
constexpr qint32 kMaxLineLimit = 50000000;
constexpr qint32 kMinLineLimit = 10000;

inline qint32 Int(const void *block, int offset)
{
    return ProtocolConfigBlock::Read<qint32>(block, offset);
}
inline void SetInt(void *block, int offset, qint32 value)
{
    ProtocolConfigBlock::Write<qint32>(block, offset, value);
}
inline bool Flag(const void *block, int offset)
{
    return static_cast<const quint8 *>(block)[offset] != 0;
}
inline void SetFlag(void *block, int offset, bool on)
{
    static_cast<quint8 *>(block)[offset] = on ? 1 : 0;
}

// A stored mode outside 0 to 2 has no page or run of its own: it reads as
// the analyzer.
inline int Mode(const void *block)
{
    const qint32 mode = Int(block, OperationMode);
    return mode >= 0 && mode < kModeCount ? int(mode) : 0;
}
// Likewise a split index outside 0 to 5 reads as "no split".
inline int SplitSizeIndex(const void *block)
{
    const qint32 index = Int(block, LogSplitSizeIndex);
    return index >= 0 && index < kSplitSizeCount ? int(index) : 0;
}
// The split size in MB of an index: {0, 10, 100, 1000, 10000, 100000}.
inline qint32 SplitSizeMiB(int index)
{
    static const qint32 kSizes[kSplitSizeCount] = {0, 10, 100, 1000, 10000, 100000};
    return index >= 0 && index < kSplitSizeCount ? kSizes[index] : 0;
}
// The row limit of an analyzer run.
inline qint32 RowLimit(const void *block)
{
    if (!Flag(block, AnaLineLimitOn))
        return kNoLineLimit;
    switch (Int(block, AnaLineLimitChoice)) {
    case 1:
        return kMaxLineLimit;
    case 2:
        return kMinLineLimit;
    default:
        return qMin(Int(block, AnaLineLimitCustom), kMaxLineLimit);
    }
}
// The monitor's memory in MiB: the device memory, or the chosen share of it.
inline qint32 MonitorMemoryMiB(const void *block, quint64 deviceMemoryBytes)
{
    quint64 mib = deviceMemoryBytes / 1048576u;
    if (Flag(block, MonDevMemLimitOn))
        mib = mib * quint64(qBound(0, Int(block, MonDevMemLimitPercent), 100)) / 100u;
    return qint32(qMin<quint64>(mib, 0x7FFFFFFF));
}
inline qint32 ClampWaitSeconds(qint32 seconds)
{
    return qBound<qint32>(1, seconds, kMaxWaitSeconds);
}

} // namespace PARunModeSettings
