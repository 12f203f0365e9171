#pragma once

#include <QByteArray>
#include <QtGlobal>


class cProtocolParam;

// The device configuration block of the serial-line engines (UART, Modbus,
// LIN and the fieldbus lines after them): 8 zero bytes, then the line's
// channel bytes, the polarity byte, the samples per bit and half of them
// (the parameters' EffectiveRate, 24 bits each) and the engine's bit. The
// module writes its own format bytes behind them (from FormatOffset on).
namespace SerialLineConfigBlock {

constexpr int kChannelsOffset = 8;
constexpr int kPolarityOffset = 138;
constexpr int kSamplesPerBitOffset = 139;
constexpr int kHalfBitOffset = 142;
constexpr int kFormatOffset = 145;
constexpr int kEngineOffset = 185;
// The dedicated port's line channels, in place of LA channels.
constexpr quint8 kPortChannels[2] = {14, 15};

struct Line
{
    int blockSize = 0;
    // The LA channel of each line, in block order.
    int channels[2] = {0, 0};
    int channelCount = 2;
    bool dedicatedPort = false;
    bool idleLow = false; // bit 7 of the polarity byte
    int engine = 0;       // the engine's bit number, 0-7
};

// The block, zero but for the line's bytes; empty for a size that cannot
// hold them.
QByteArray Build(const cProtocolParam &param, const Line &line);

// The Rx line's bus descriptor behind the Tx one a module wrote at the
// start of `destination`: the same words on its own channel, into a
// buffer of `length` bytes that holds both (else nothing is written).
void AppendRxDescriptor(void *destination, int length, quint16 rxChannel);
// The name a descriptor's 4-byte name cell takes from a longer bus name.
void CopyBusName(char *cell, const char *name);

} // namespace SerialLineConfigBlock
