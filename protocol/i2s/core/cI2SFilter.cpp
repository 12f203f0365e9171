/*
 * Decides whether an I2S row is shown, from an enable byte and a hidden-channel number in the
 * filter block. The accessors work on the live block, while the row test works on the prepared
 * copy, so an edit affects rows only once a new copy has been taken.
 */
#include "protocol/i2s/core/cI2SFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <QMutexLocker>

using namespace I2SLayout;
namespace Block = ProtocolConfigBlock;

cI2SFilter::cI2SFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cI2SFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    if (!cProtocolFilter::LoadBlock(stored, byteCount))
        return false;
    QMutexLocker lock(&BlockLock());
    const int choice = HiddenChannel();
    // A choice such as 5 becomes HideNone; the rest of the loaded block is kept.
    if (choice < HideNone || choice > HideLeft)
        SetHiddenChannel(HideNone);
    return true;
}

bool cI2SFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const qint32 hidden = Block::Read<qint32>(b, kHideChannelOffset);
    // Any channel value other than kRight counts as left. With HideRight stored, a row of channel
    // 0 is hidden and a row of channel 1 passes.
    const bool right = record.values[ChannelField].toInt() == kRight;
    return !((right && hidden == HideRight) || (!right && hidden == HideLeft));
}

bool cI2SFilter::Enabled() const
{
    return m_block[kEnabledOffset] != 0;
}

void cI2SFilter::SetEnabled(bool on)
{
    m_block[kEnabledOffset] = on ? 1 : 0;
}

int cI2SFilter::HiddenChannel() const
{
    return Block::Read<qint32>(m_block, kHideChannelOffset);
}

void cI2SFilter::SetHiddenChannel(int choice)
{
    Block::Write<qint32>(m_block, kHideChannelOffset, choice);
}
