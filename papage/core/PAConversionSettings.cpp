/*
 * Gathers what a page conversion needs from two raw byte blocks. From cuts the parameter block
 * first and reads the header values out of that cut copy, then transfers the bus channels into a
 * table prefilled with -1. Channels turns that table back into a list.
 */
#include "papage/core/PAConversionSettings.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "waveform/core/DecodeDataSetting.h"

#include <QtEndian>

#include <cstddef>

namespace {

template <typename T> T HeaderValue(const QByteArray &block, int offset)
{
    // An int32 at offset 24 needs a block of 28 bytes; with 27 it reads as 0.
    if (offset + int(sizeof(T)) > block.size())
        return T(0);
    return ProtocolConfigBlock::Read<T>(block.constData(), offset);
}

} // namespace

QVector<int> PAConversionSettings::Channels() const
{
    QVector<int> out;
    // Steps by two bytes; the i + 1 test keeps a lone last byte from being read as a channel.
    for (int i = 0; i + 1 < channelTable.size() && i / 2 < kChannelSlots; i += 2) {
        const qint16 channel = qFromLittleEndian<qint16>(channelTable.constData() + i);
        if (channel == -1)
            break;
        out << channel;
    }
    return out;
}

PAConversionSettings PAConversionSettings::From(qint32 protocolId, const QByteArray &paramBlock,
                                                const QByteArray &descriptor)
{
    PAConversionSettings s;
    s.protocolId = protocolId;
    s.configBlock = paramBlock.left(kMaxConfigBlock);
    s.mappingFlag = HeaderValue<quint8>(s.configBlock, ProtocolConfigBlock::PortFlagOffset) != 0;
    s.thresholdMv = HeaderValue<qint16>(s.configBlock, ProtocolConfigBlock::Threshold1Offset);
    s.sampleRate = HeaderValue<quint64>(s.configBlock, ProtocolConfigBlock::SampleRateOffset);
    s.value = HeaderValue<qint32>(s.configBlock, ProtocolConfigBlock::DividerOffset);

    // With a short descriptor the table stays all -1, so Channels() returns an empty list.
    if (descriptor.size() < int(sizeof(DecodeDataSetting)))
        return s;
    const char *map = descriptor.constData() + offsetof(DecodeDataSetting, i16Channel);
    const qint16 stated =
        qFromLittleEndian<qint16>(descriptor.constData() + offsetof(DecodeDataSetting, i16ChannelCount));
    // A stated 4 copies at most 4 entries; a stated 200 or -1 falls back to 128, leaving the end
    // to the first -1.
    const int limit = stated >= 0 && stated <= kChannelSlots ? stated : kChannelSlots;
    for (int i = 0; i < limit; ++i) {
        const qint16 channel = qFromLittleEndian<qint16>(map + 2 * i);
        if (channel == -1)
            break;
        qToLittleEndian<qint16>(channel, s.channelTable.data() + 2 * i);
    }
    return s;
}
