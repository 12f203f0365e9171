/*
 * Translates between the raw parameter block and typed capture settings. FromBlock checks the
 * block's size once, and its fixed-offset reads rely on that check; a shorter block yields the
 * defaults. GiveDefaultMemoryShare patches the block itself, so it has to run before FromBlock for
 * the settings to show the new share.
 */
#include "papage/core/PACaptureSettings.h"

#include "protocol/core/ProtocolConfigBlock.h"

#include <algorithm>

namespace Block = ProtocolConfigBlock;

qint32 PACaptureSettings::LineLimit(bool enabled, qint32 choice, qint32 value)
{
    if (!enabled)
        return kNoLimit;
    if (choice == 1)
        return kMaxLineLimit;
    if (choice == 2)
        return kShortLimit;
    // A value of 0 becomes 1 and 60,000,000 becomes 50,000,000, so an enabled limit is at least
    // one record.
    return std::max<qint32>(1, std::min(value, kMaxLineLimit));
}

bool PACaptureSettings::GiveDefaultMemoryShare(QByteArray *block)
{
    // The size is tested first, which keeps the read inside the block. A nonzero percentage leaves
    // the block as it is, even with the limit off.
    if (block->size() < Block::kHeaderSize || Block::Read<qint32>(block->constData(), Block::MemoryPercentOffset) != 0)
        return false;
    const quint8 enabled = 1;
    const qint32 percent = 50;
    // Replacing as many bytes as are written keeps the block's length, and so the fields after it
    // stay at their offsets.
    block->replace(Block::MemoryLimitEnabledOffset, sizeof enabled, reinterpret_cast<const char *>(&enabled),
                   sizeof enabled);
    block->replace(Block::MemoryPercentOffset, sizeof percent, reinterpret_cast<const char *>(&percent),
                   sizeof percent);
    return true;
}

PACaptureSettings PACaptureSettings::FromBlock(const QByteArray &block)
{
    PACaptureSettings s;
    if (block.size() < Block::kHeaderSize)
        return s;
    const char *b = block.constData();
    s.mode = std::max(0, std::min(2, Block::Read<qint32>(b, Block::OperationModeOffset)));
    s.sampleRate = Block::Read<quint64>(b, Block::SampleRateOffset);
    // Needs the sample rate read above: the flag counts only from the threshold rate up.
    s.highRate = (Block::Read<quint8>(b, Block::HighRateOffset) & 1) && s.sampleRate >= Block::kHighRateThreshold;
    // Modes 0 and 2 keep their repetition in different fields; mode 1 reads neither and stays at
    // no repeat.
    if (s.mode == 2) {
        s.monitorWaitsForTrigger = Block::Read<qint32>(b, Block::MonitorWaitModeOffset) == 1;
        s.repeat = s.monitorWaitsForTrigger && Block::Read<quint8>(b, Block::MonitorRepeatEnabledOffset) != 0;
        s.repeatCount = std::max(0, Block::Read<qint32>(b, Block::MonitorRepeatCountOffset));
    } else if (s.mode == 0) {
        s.repeat = Block::Read<quint8>(b, Block::RepeatEnabledOffset) != 0;
        s.repeatCount = std::max(0, Block::Read<qint32>(b, Block::RepeatCountOffset));
    }
    if (s.mode == 1)
        s.loggerProcessesAfterStop = Block::Read<quint8>(b, Block::LoggerKeepRunningOffset) != 0;
    s.memoryLimitEnabled = Block::Read<quint8>(b, Block::MemoryLimitEnabledOffset) != 0;
    s.memoryPercent = std::max(0, std::min(100, Block::Read<qint32>(b, Block::MemoryPercentOffset)));
    s.deviceMemoryLimitEnabled = Block::Read<quint8>(b, Block::DeviceMemoryLimitEnabledOffset) != 0;
    s.deviceMemoryLimitPercent = Block::Read<qint32>(b, Block::DeviceMemoryPercentOffset);
    s.lineLimitEnabled = Block::Read<quint8>(b, Block::LineLimitEnabledOffset) != 0;
    s.lineLimit = LineLimit(s.lineLimitEnabled, Block::Read<qint32>(b, Block::LineLimitChoiceOffset),
                            Block::Read<qint32>(b, Block::LineLimitValueOffset));
    return s;
}

bool PACaptureSettings::Repeats() const
{
    return repeat && mode != 1;
}
