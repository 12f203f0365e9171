#include "protocol/core/cProtocolParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleTable.h"

#include <algorithm>
#include <cstring>

using namespace ProtocolConfigBlock;

namespace {
constexpr quint64 kEffectiveRateBase = 200000000;
constexpr quint64 kStorageRateCap = 2000000000;
constexpr int kDefaultPercent = 50;
constexpr qint64 kDefaultLineLimit = 1000000;
} // namespace

cProtocolParam::cProtocolParam(void *block, int blockSize)
    : m_block(static_cast<quint8 *>(block)), m_blockSize(std::max(blockSize, kHeaderSize))
{
}

cProtocolParam::~cProtocolParam() = default;

int cProtocolParam::GetBlock(void *buffer, int length) const
{
    if (!buffer || length <= 0)
        return 0;
    const int n = std::min(length, m_blockSize);
    std::memcpy(buffer, m_block, size_t(n));
    return n;
}

qint32 cProtocolParam::ProtocolId() const
{
    return Read<qint32>(m_block, ProtocolIdOffset);
}

void cProtocolParam::SetProtocolId(qint32 id)
{
    Write<qint32>(m_block, ProtocolIdOffset, id);
}

void cProtocolParam::ResetHeader(void *block, int size, bool clear)
{
    if (!block || size < kHeaderSize)
        return;
    auto *b = static_cast<quint8 *>(block);
    if (clear) {
        const qint32 id = Read<qint32>(b, ProtocolIdOffset);
        std::memset(b, 0, size_t(size));
        Write<qint32>(b, ProtocolIdOffset, id);
    }
    b[FlagBitsOffset] = quint8((b[FlagBitsOffset] & 0xF0) | 0x01);
    Write<qint32>(b, SizeOffset, size);
    Write<quint16>(b, HeaderTagOffset, kHeaderTag);
    Write<quint16>(b, HeaderSizeOffset, quint16(kHeaderSize));
    b[VersionOffset] = kVersion;
    Write<qint16>(b, Threshold1Offset, 0);
    Write<qint16>(b, Threshold2Offset, 0);
    Write<quint64>(b, SampleRateOffset, 0);
    Write<quint32>(b, DividerOffset, 0);
    b[IncludeWaveformOffset] = 0;
    std::memset(b + AllOnes1Offset, 0xFF, 8);
    std::memset(b + AllOnes2Offset, 0xFF, 8);
    Write<qint32>(b, SlotStampOffset, 0);
    b[HighRateOffset] = 0;
    b[SetByteOffset] = 1;
    Write<qint32>(b, OperationModeOffset, 0);
    b[RepeatEnabledOffset] = 0;
    Write<qint32>(b, RepeatCountOffset, 0);
    b[MemoryLimitEnabledOffset] = 0;
    Write<qint32>(b, MemoryPercentOffset, kDefaultPercent);
    b[DeviceMemoryLimitEnabledOffset] = 0;
    Write<qint32>(b, DeviceMemoryPercentOffset, kDefaultPercent);
    Write<qint32>(b, TwoByteDifferenceOffset, 0);
    b[LineLimitEnabledOffset] = 0;
    Write<qint32>(b, LineLimitChoiceOffset, 0);
    // The line limit is one 64-bit value over bytes 320 to 327, which also
    // clears the split-size index at 324.
    Write<qint64>(b, LineLimitValueOffset, kDefaultLineLimit);
    b[LoggerKeepRunningOffset] = 1;
    b[MonitorRepeatEnabledOffset] = 0;
    Write<qint32>(b, MonitorRepeatCountOffset, 0);
    b[MonitorMemoryEnabledOffset] = 0;
    Write<qint32>(b, MonitorMemoryPercentOffset, kDefaultPercent);
    Write<qint32>(b, MonitorSecondMemoryOffset, kDefaultPercent);
    Write<qint32>(b, MonitorWaitModeOffset, 1);
}

bool cProtocolParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored || byteCount < kMinimumSize)
        return false;
    const auto *s = static_cast<const quint8 *>(stored);
    const qint32 size = SizeOf(s);
    if (size < kMinimumSize || size > byteCount || size > m_blockSize)
        return false;
    if (size == m_blockSize) {
        std::memcpy(m_block, s, size_t(size));
        m_storedEnd = size;
        return true;
    }
    // An older, smaller form. Work out where its parts lie before anything
    // is touched, so that a refused block changes nothing.
    int headerBytes = 0;
    int partBytes = 0;
    const bool tagged = size >= HeaderSizeOffset + 2 && Read<quint16>(s, HeaderTagOffset) == kHeaderTag;
    if (tagged) {
        headerBytes = Read<quint16>(s, HeaderSizeOffset);
        // The tag and the header size lie inside a real header.
        if (headerBytes < HeaderSizeOffset + 2 || headerBytes > std::min(kHeaderSize, int(size)))
            return false;
        partBytes = size - headerBytes;
    } else if (s[VersionOffset] == kVersion) {
        headerBytes = size;
    } else {
        headerBytes = kOldHeaderSize;
        partBytes = size - kOldHeaderSize;
    }
    ResetHeader(true);
    std::memcpy(m_block, s, size_t(headerBytes));
    // The protocol part never runs past this block, whatever its header size.
    partBytes = std::min(partBytes, m_blockSize - kHeaderSize);
    if (partBytes > 0)
        std::memcpy(m_block + ProtocolPartOffset, s + headerBytes, size_t(partBytes));
    m_storedEnd = partBytes > 0 ? ProtocolPartOffset + partBytes : headerBytes;
    ResetHeader(false);
    return true;
}

void cProtocolParam::TakeDefaultsPastStoredEnd(const cProtocolParam &defaults)
{
    const int end = std::max(m_storedEnd, int(kHeaderSize));
    if (defaults.m_blockSize == m_blockSize && end < m_blockSize)
        std::memcpy(m_block + end, defaults.m_block + end, size_t(m_blockSize - end));
}

int cProtocolParam::Field(int offset) const
{
    if (offset < 0 || offset + 4 > m_blockSize)
        return 0;
    return Read<qint32>(m_block, offset);
}

void cProtocolParam::SetField(int offset, int value)
{
    if (offset >= 0 && offset + 4 <= m_blockSize)
        Write<qint32>(m_block, offset, value);
}

void cProtocolParam::RepairFields(const FieldLimits *limits, int count)
{
    for (int i = 0; i < count; ++i) {
        const FieldLimits &field = limits[i];
        if (field.offset < 0 || field.offset + 4 > m_blockSize)
            continue;
        const qint32 value = Read<qint32>(m_block, field.offset);
        if (value < field.low || value > field.high)
            Write<qint32>(m_block, field.offset, field.fallback);
    }
}

int cProtocolParam::WriteBusDescriptor(cProtocolModule *, void *destination, int length, char *name, int)
{
    // The name is filled whatever the buffer, so a caller that only asks for
    // the bus name gets it; the module writes at most three letters of it.
    quint8 descriptor[kBusDescriptorSize] = {};
    char bus[4] = {};
    FillBusDescriptor(descriptor, bus);
    bus[3] = 0;
    if (name)
        std::memcpy(name, bus, sizeof(bus));
    if (!destination || length < kBusDescriptorSize)
        return 0;
    std::memcpy(destination, descriptor, kBusDescriptorSize);
    return 1;
}

bool cProtocolParam::PortFlag() const
{
    return m_block[PortFlagOffset] != 0;
}

void cProtocolParam::SetPortFlag(bool own)
{
    m_block[PortFlagOffset] = own ? 1 : 0;
}

bool cProtocolParam::PortOffered(quint32 bit) const
{
    return (Read<quint32>(m_block, SlotStampOffset) & bit) != 0;
}

void cProtocolParam::KeepPlainSampleRate(quint64 fallback)
{
    const quint64 rate = GetSampleRate();
    if (rate == 0 || rate > kEffectiveRateBase)
        SetSampleRate(fallback);
}

void cProtocolParam::SetSampleRate(quint64 rate)
{
    Write<quint64>(m_block, SampleRateOffset, std::min(rate, kMaxSampleRate));
}

quint64 cProtocolParam::GetSampleRate() const
{
    return Read<quint64>(m_block, SampleRateOffset);
}

void cProtocolParam::SetDivider(quint32 value)
{
    Write<quint32>(m_block, DividerOffset, value);
}

quint32 cProtocolParam::GetDivider() const
{
    return Read<quint32>(m_block, DividerOffset);
}

quint64 cProtocolParam::EffectiveRate() const
{
    const quint64 rate = GetSampleRate();
    const quint32 divider = GetDivider();
    if (divider == 0 || rate == 0 || rate > kEffectiveRateBase)
        return 0;
    return (kEffectiveRateBase / (kEffectiveRateBase / rate)) / divider;
}

void cProtocolParam::HighRateFlag(quint8 *out, bool enable) const
{
    if (!out)
        return;
    *out = 0;
    if (enable && GetSampleRate() >= kHighRateThreshold)
        *out = 2;
}

bool cProtocolParam::OptionText(char *out, quint8 value)
{
    if (!out)
        return false;
    out[0] = char(value);
    out[1] = 0;
    return true;
}

quint64 cProtocolParam::StorageRateCap(quint64 rate)
{
    if (ProtocolModuleTable::TableMode() == ProtocolModuleTable::kSelectedMode)
        return std::min(rate, kStorageRateCap);
    return rate;
}

bool cProtocolParam::StorageFeatureFlag()
{
    return ProtocolModuleTable::TableMode() != ProtocolModuleTable::kSelectedMode;
}
