/*
 * Compares a record's first-byte field with the byte kept in the filter block, and passes every
 * record while the filter is off.
 */
#include "tests/support/testbus/core/cTestBusFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

using namespace TestBusLayout;

cTestBusFilter::cTestBusFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterBlockSize) {}

bool cTestBusFilter::RecordPasses(const PAReportRecord &record) const
{
    if (!IsActive())
        return true;
    const QVariant &first = record.values[FirstByteField];
    return first.isValid() && first.toInt() == FirstByte();
}

int cTestBusFilter::FirstByte() const
{
    return ProtocolConfigBlock::Read<qint32>(Block(), kFilterByteOffset);
}

void cTestBusFilter::SetFirstByte(int byte)
{
    // The mask keeps the stored byte within 0 to 255: 0x1A5 is stored as 0xA5.
    ProtocolConfigBlock::Write<qint32>(Block(), kFilterByteOffset, byte & 0xFF);
}
