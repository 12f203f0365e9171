/*
 * Decides for a packet row whether the list shows it, from an enable byte and a channel number in
 * a small block. LoadBlock checks the stored channel, and RecordPasses reads what PreparedBlock
 * gives rather than m_block itself.
 */
#include "protocol/uart/core/cUARTFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <QMutexLocker>

using namespace UARTLayout;
namespace Block = ProtocolConfigBlock;

cUARTFilter::cUARTFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cUARTFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolFilter::LoadBlock(stored, byteCount))
        return false;
    QMutexLocker lock(&BlockLock());
    const qint32 channel = Block::Read<qint32>(m_block, kFilterChannelOffset);
    // An unknown channel also switches the filter off, because RecordPasses would take a value
    // such as 7 for a filter that hides nothing.
    if (channel < 0 || channel > 2) {
        Block::Write<qint32>(m_block, kFilterChannelOffset, 0);
        m_block[kEnabledOffset] = 0;
    }
    return true;
}

bool cUARTFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const qint32 channel = Block::Read<qint32>(b, kFilterChannelOffset);
    const int status = record.values[StatusField].toInt();
    // Break rows take the second test together with Rx rows: channel 2 hides both, channel 1
    // leaves both.
    return status == TxStatus ? channel != 1 : channel != 2;
}

int cUARTFilter::FilterChannel() const
{
    return Block::Read<qint32>(m_block, kFilterChannelOffset);
}
