/*
 * Keeps the bus settings in one fixed parameter block, reading and writing them at set offsets.
 * SetDefaults resets the common header before it fills in the bus's own values, while
 * BuildConfigBlock and FillBusDescriptor copy the current settings into the layouts their callers
 * ask for.
 */
#include "tests/support/testbus/core/cTestBusParam.h"

#include "protocol/core/ProtocolConfigBlock.h"

using namespace TestBusLayout;
namespace Block = ProtocolConfigBlock;

cTestBusParam::cTestBusParam() : cProtocolParam(m_block, kBlockSize) {}

void cTestBusParam::SetDefaults()
{
    // Comes first so that the values written below are not undone by the header's reset.
    ResetHeader(true);
    Block::Write<qint16>(m_block, Block::Threshold1Offset, kDefaultThreshold);
    Block::Write<qint16>(m_block, Block::Threshold2Offset, kDefaultThreshold);
    SetSampleRate(kDefaultRate);
    SetRxChannel(0);
    SetTxChannel(1);
    SetBaudRate(kDefaultBaud);
    SetThresholdMv(kDefaultThreshold);
}

qint32 cTestBusParam::BuildConfigBlock(quint32 selector, QByteArray *block) const
{
    // Five 4-byte fields fill the 20 bytes exactly. The length is both the first field and the
    // return value, so a new field must raise kConfigBlockSize.
    quint8 bytes[kConfigBlockSize] = {};
    Block::Write<qint32>(bytes, 0, kConfigBlockSize);
    Block::Write<quint32>(bytes, 4, selector);
    Block::Write<qint32>(bytes, 8, BaudRate());
    Block::Write<qint32>(bytes, 12, RxChannel());
    Block::Write<qint32>(bytes, 16, TxChannel());
    *block = QByteArray(reinterpret_cast<const char *>(bytes), kConfigBlockSize);
    return kConfigBlockSize;
}

int cTestBusParam::RxChannel() const
{
    return Block::Read<qint32>(m_block, kRxChannelOffset);
}

int cTestBusParam::TxChannel() const
{
    return Block::Read<qint32>(m_block, kTxChannelOffset);
}

int cTestBusParam::BaudRate() const
{
    return Block::Read<qint32>(m_block, kBaudRateOffset);
}

int cTestBusParam::ThresholdMv() const
{
    return Block::Read<qint32>(m_block, kThresholdOffset);
}

void cTestBusParam::SetRxChannel(int channel)
{
    Block::Write<qint32>(m_block, kRxChannelOffset, channel);
}

void cTestBusParam::SetTxChannel(int channel)
{
    Block::Write<qint32>(m_block, kTxChannelOffset, channel);
}

void cTestBusParam::SetBaudRate(int rate)
{
    Block::Write<qint32>(m_block, kBaudRateOffset, rate);
}

void cTestBusParam::SetThresholdMv(int millivolts)
{
    // The threshold is held three times, here in full and below as 16 bits in the header. Changing
    // it through this setter keeps the copies equal; 1600 fits all three.
    Block::Write<qint32>(m_block, kThresholdOffset, millivolts);
    Block::Write<qint16>(m_block, Block::Threshold1Offset, qint16(millivolts));
    Block::Write<qint16>(m_block, Block::Threshold2Offset, qint16(millivolts));
}

void cTestBusParam::FillBusDescriptor(quint8 *descriptor, char *name) const
{
    // A decode label's setting: the RX and TX channels in the channel map,
    // two channels.
    descriptor[0] = 1;
    Block::Write<qint16>(descriptor, 16, qint16(RxChannel()));
    Block::Write<qint16>(descriptor, 18, qint16(TxChannel()));
    Block::Write<qint16>(descriptor, 272, 2);
    name[0] = 'T';
    name[1] = 'B';
}
