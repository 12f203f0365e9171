/*
 * Keeps the display filter's settings in one flat byte block and tests report records against
 * them. The getters and setters work on the live m_block, while RecordPasses reads the prepared
 * copy, so a change reaches the rows only once a new copy has been taken. The criteria are
 * independent: the first one that matches hides the row, and a row that none matches stays.
 */
#include "protocol/can/core/cCANFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

using namespace CANLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Whether a range hides a value: inside it, or outside it when inverted.
bool Hides(const quint8 *b, int onOffset, int notOffset, int lowOffset, int highOffset, qint64 value)
{
    if (!b[onOffset])
        return false;
    // Both bounds are inclusive. With 0x100 to 0x1FF, the value 0x1FF is hidden and 0x200 stays;
    // inverted, 0x200 is hidden and 0x1FF stays.
    const qint64 low = Block::Read<qint32>(b, lowOffset);
    const qint64 high = Block::Read<qint32>(b, highOffset);
    const bool inside = low <= value && value <= high;
    return b[notOffset] ? !inside : inside;
}
} // namespace

cCANFilter::cCANFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cCANFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    // A null pointer stands for no stored settings: the block is reset and the load counts as
    // successful.
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

bool cCANFilter::RecordPasses(const PAReportRecord &record) const
{
    // b points into the copy, so prepared has to stay in scope for the whole test.
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const qint64 id = record.values[IdField].toLongLong();
    for (int i = 0; i < 2; ++i) {
        // The flags take one byte each and the bounds four, so range 1 has its switch at +1 but
        // its lower bound at +4.
        if (Hides(b, kRangeOnOffset + i, kRangeNotOffset + i, kRangeLowOffset + 4 * i, kRangeHighOffset + 4 * i, id))
            return false;
    }
    const qint32 formats = Block::Read<qint32>(b, kFormatBitsOffset);
    // Bit value 1 hides the base format and 2 the extended one, data and remote alike; 3 leaves
    // only overload and error frames for the tests below.
    if (formats) {
        const int type = record.values[TypeField].toInt();
        if ((formats & 1) && (type == DataBase || type == RemoteBase))
            return false;
        if ((formats & 2) && (type == DataExtended || type == RemoteExtended))
            return false;
    }
    if (Hides(b, kLengthOnOffset, kLengthNotOffset, kLengthLowOffset, kLengthHighOffset,
              record.values[DlcField].toLongLong()))
        return false;
    if (b[kHideErrorOffset] && !record.values[ErrorField].toString().isEmpty())
        return false;
    return true;
}

bool cCANFilter::Enabled() const
{
    return m_block[kEnabledOffset] != 0;
}

void cCANFilter::SetEnabled(bool on)
{
    m_block[kEnabledOffset] = on ? 1 : 0;
}

cCANFilter::Range cCANFilter::IdRange(int i) const
{
    // An index other than 0 means the second range, so a wrong index cannot reach bytes outside
    // the two.
    i = i ? 1 : 0;
    return {m_block[kRangeOnOffset + i] != 0, m_block[kRangeNotOffset + i] != 0,
            Block::Read<qint32>(m_block, kRangeLowOffset + 4 * i), Block::Read<qint32>(m_block, kRangeHighOffset + 4 * i)};
}

void cCANFilter::SetIdRange(int i, const Range &range)
{
    i = i ? 1 : 0;
    m_block[kRangeOnOffset + i] = range.on ? 1 : 0;
    m_block[kRangeNotOffset + i] = range.inverted ? 1 : 0;
    Block::Write<qint32>(m_block, kRangeLowOffset + 4 * i, qint32(range.low));
    Block::Write<qint32>(m_block, kRangeHighOffset + 4 * i, qint32(range.high));
}

cCANFilter::Range cCANFilter::LengthRange() const
{
    return {m_block[kLengthOnOffset] != 0, m_block[kLengthNotOffset] != 0, Block::Read<qint32>(m_block, kLengthLowOffset),
            Block::Read<qint32>(m_block, kLengthHighOffset)};
}

void cCANFilter::SetLengthRange(const Range &range)
{
    m_block[kLengthOnOffset] = range.on ? 1 : 0;
    m_block[kLengthNotOffset] = range.inverted ? 1 : 0;
    Block::Write<qint32>(m_block, kLengthLowOffset, qint32(range.low));
    Block::Write<qint32>(m_block, kLengthHighOffset, qint32(range.high));
}

int cCANFilter::FormatBits() const
{
    return Block::Read<qint32>(m_block, kFormatBitsOffset);
}

void cCANFilter::SetFormatBits(int bits)
{
    Block::Write<qint32>(m_block, kFormatBitsOffset, bits);
}

bool cCANFilter::HideErrors() const
{
    return m_block[kHideErrorOffset] != 0;
}

void cCANFilter::SetHideErrors(bool on)
{
    m_block[kHideErrorOffset] = on ? 1 : 0;
}
