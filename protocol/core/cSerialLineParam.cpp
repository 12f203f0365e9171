/*
 * Keeps the settings of a two-line serial protocol in a parameter block, at field offsets given by
 * the layout. SetLineDefaults fills a new block, while LoadLineBlock takes a stored one and
 * repairs it. Baud rate, divider and sample rate belong together, and SetBaudRate writes all
 * three. LineBlock and WriteBusDescriptor then derive their output from the fields.
 */
#include "protocol/core/cSerialLineParam.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialBaudRule.h"
#include "protocol/core/SerialLineConfigBlock.h"

namespace Block = ProtocolConfigBlock;

namespace {
// The highest sample rate the samples-per-bit quotient takes.
constexpr quint64 kRateLimit = 200000000;
} // namespace

cSerialLineParam::cSerialLineParam(void *block, int blockSize, const Layout &layout)
    : cProtocolParam(block, blockSize), m_layout(layout)
{
}

void cSerialLineParam::SetLineDefaults()
{
    ResetHeader(true);
    Block()[Block::PortFlagOffset] = 0;
    Block()[Block::IncludeWaveformOffset] = 1;
    SetThreshold(kDefaultThreshold);
    SetField(m_layout.engineOffset, m_layout.engine);
    SetField(m_layout.baudOffset, int(SerialBaudRule::kDefault));
    SetField(m_layout.polarityOffset, 0);
    SetField(m_layout.txChannelOffset, 0);
    SetField(m_layout.rxChannelOffset, 1);
    SetDivider(quint32(SerialBaudRule::kDefault));
    SetSampleRate(kDefaultSampleRate);
}

bool cSerialLineParam::LoadLineBlock(const void *stored, qint32 byteCount, const FieldRange *ranges, int count)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // The last column repeats the values SetLineDefaults writes (engine, 0, 0 and 1), so the two
    // places must be kept in step.
    const FieldRange common[] = {
        {m_layout.engineOffset, m_layout.engine, m_layout.engine, m_layout.engine},
        {m_layout.polarityOffset, 0, 1, 0},
        {m_layout.txChannelOffset, 0, 63, 0},
        {m_layout.rxChannelOffset, 0, 63, 1},
    };
    RepairFields(common, int(sizeof(common) / sizeof(common[0])));
    RepairFields(ranges, count);
    // A rate of 0 would divide by zero; one beyond the limits takes the
    // nearest, and the header's rate words follow it.
    const qint64 baud = Field(m_layout.baudOffset);
    const qint64 usable = BaudRate();
    // Runs before the two checks below because SetBaudRate also rewrites the divider and the
    // sample rate; they then test the new values. A baud rate that was already usable leaves the
    // stored divider and rate alone unless they fail those checks.
    if (usable != baud)
        SetBaudRate(usable);
    if (GetDivider() == 0)
        SetDivider(quint32(usable));
    if (GetSampleRate() == 0 || GetSampleRate() > kRateLimit)
        SetSampleRate(quint64(usable) * SerialBaudRule::kSamplesPerBit);
    return true;
}

QByteArray cSerialLineParam::LineBlock() const
{
    SerialLineConfigBlock::Line line;
    line.blockSize = m_layout.configSize;
    line.channels[0] = Channel(0);
    line.channels[1] = Channel(1);
    line.dedicatedPort = DedicatedPort();
    line.idleLow = IdleLow();
    line.engine = m_layout.engine;
    return SerialLineConfigBlock::Build(*this, line);
}

int cSerialLineParam::WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name,
                                         int spare)
{
    // A 0 from the base ends the call before the Rx descriptor is added, so the result is either 0
    // or 2.
    if (cProtocolParam::WriteBusDescriptor(module, destination, length, name, spare) == 0)
        return 0;
    SerialLineConfigBlock::AppendRxDescriptor(destination, length, quint16(DescriptorChannel(1)));
    return 2;
}

bool cSerialLineParam::DedicatedPort() const
{
    return Block()[Block::PortFlagOffset] != 0;
}

int cSerialLineParam::Channel(int line) const
{
    return Field(line == 1 ? m_layout.rxChannelOffset : m_layout.txChannelOffset);
}

int cSerialLineParam::DescriptorChannel(int line) const
{
    // A dedicated port has fixed descriptor channels; the configured ones stay in the block and
    // count again once the port flag is 0.
    return DedicatedPort() ? kPortDescriptorChannels[line & 1] : Channel(line);
}

// Applies the baud rule on every read, so the result can differ from the raw field. LoadLineBlock
// relies on that difference to detect a rate that needs correcting.
qint64 cSerialLineParam::BaudRate() const
{
    return SerialBaudRule::Stored(Field(m_layout.baudOffset), m_layout.highestBaud);
}

bool cSerialLineParam::IdleLow() const
{
    return Field(m_layout.polarityOffset) == 1;
}

int cSerialLineParam::Threshold() const
{
    return Block::Read<quint16>(Block(), Block::Threshold1Offset);
}

void cSerialLineParam::SetThreshold(int millivolts)
{
    // Stored in 16 bits, so only 0 to 65535 millivolts read back unchanged.
    Block::Write<quint16>(Block(), Block::Threshold1Offset, quint16(millivolts));
}

void cSerialLineParam::SetChannels(int tx, int rx)
{
    SetField(m_layout.txChannelOffset, tx);
    SetField(m_layout.rxChannelOffset, rx);
}

void cSerialLineParam::ResetEngine()
{
    SetField(m_layout.engineOffset, m_layout.engine);
}

// Stores the rate as given; callers pass a usable one, as LoadLineBlock does with the result of
// BaudRate.
void cSerialLineParam::SetBaudRate(qint64 baud)
{
    SetField(m_layout.baudOffset, int(baud));
    SetDivider(quint32(baud));
    // Reads the divider back, so it must be set first. The cast widens it before the
    // multiplication, which keeps the product in 64 bits.
    SetSampleRate(quint64(GetDivider()) * SerialBaudRule::kSamplesPerBit);
}
