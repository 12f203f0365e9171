#include "protocol/core/SerialLineConfigBlock.h"

#include "protocol/core/cProtocolParam.h"

namespace SerialLineConfigBlock {

QByteArray Build(const cProtocolParam &param, const Line &line)
{
    if (line.blockSize <= kEngineOffset)
        return QByteArray();
    QByteArray block(line.blockSize, '\0');
    for (int i = 0; i < line.channelCount && i < 2; ++i)
        block[kChannelsOffset + i] = char(line.dedicatedPort ? kPortChannels[i] : quint8(line.channels[i]));
    block[kPolarityOffset] = char(line.idleLow ? 0x80 : 0x00);
    // Each quantity has three bytes in the device's block.
    const quint64 samples = param.EffectiveRate();
    const quint64 half = samples >> 1;
    for (int b = 0; b < 3; ++b) {
        block[kSamplesPerBitOffset + b] = char(quint8(samples >> (8 * b)));
        block[kHalfBitOffset + b] = char(quint8(half >> (8 * b)));
    }
    block[kEngineOffset] = char(quint8(1u << (line.engine & 7)));
    return block;
}

} // namespace SerialLineConfigBlock
