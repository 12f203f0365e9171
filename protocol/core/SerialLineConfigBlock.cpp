#include "protocol/core/SerialLineConfigBlock.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolParam.h"

#include <algorithm>
#include <cstring>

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

void AppendRxDescriptor(void *destination, int length, quint16 rxChannel)
{
    constexpr int size = cProtocolParam::kBusDescriptorSize;
    if (!destination || length < 2 * size)
        return;
    quint8 *rx = static_cast<quint8 *>(destination) + size;
    std::memcpy(rx, destination, size);
    ProtocolConfigBlock::Write<quint16>(rx, 16, rxChannel);
}

void CopyBusName(char *cell, const char *name)
{
    // Three letters and the zero the framework writes after them.
    const size_t n = std::min<size_t>(3, std::strlen(name));
    std::memcpy(cell, name, n);
}

} // namespace SerialLineConfigBlock
