#include "protocol/i2c/core/cI2CFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/i2c/core/cPAI2C_FWData.h"

#include <QMutexLocker>

#include <algorithm>

using namespace I2CLayout;
namespace Block = ProtocolConfigBlock;

namespace {
qint32 I32(const quint8 *b, int offset)
{
    return Block::Read<qint32>(b, offset);
}

// The address column's text as a number: blanks ignored, 0 when empty or
// no number.
quint32 AddressNumber(const QVariant &value)
{
    QString text = value.toString();
    text.remove(QLatin1Char(' '));
    bool ok = false;
    const quint32 number = text.toUInt(&ok, 16);
    return ok ? number : 0;
}

// Whether the condition hides the row: a match hides it, or with the "Not"
// flag a mismatch does.
bool Hides(bool matches, bool notFlag)
{
    return notFlag ? !matches : matches;
}
} // namespace

cI2CFilter::cI2CFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cI2CFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolFilter::LoadBlock(stored, byteCount))
        return false;
    QMutexLocker lock(&BlockLock());
    const qint32 count = I32(m_block, kPatternCountOffset);
    Block::Write<qint32>(m_block, kPatternCountOffset, std::clamp<qint32>(count, 0, kMaxPattern));
    return true;
}

bool cI2CFilter::TenBitSeen() const
{
    const cProtocolModule *module = Owner();
    // The module table creates the filter and the decoder of one module together.
    const auto *decoder = module ? static_cast<const cPAI2C_FWData *>(module->Decoder()) : nullptr;
    return decoder && decoder->TenBitSeen();
}

bool cI2CFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const quint32 address = AddressNumber(record.values[AddressField]);
    const bool on7 = b[kAddr7OnOffset] != 0;
    const bool on10 = b[kAddr10OnOffset] != 0;
    if (on10) {
        if (TenBitSeen() &&
            Hides((address & 0x3FF) == quint32(I32(b, kAddr10ValueOffset)), I32(b, kAddr10NotOffset) != 0))
            return false;
    } else if (on7) {
        if (Hides((address & 0xFF) == quint32(I32(b, kAddr7ValueOffset)), I32(b, kAddr7NotOffset) != 0))
            return false;
    }
    if (b[kDataOnOffset] != 0) {
        const QByteArray pair = record.values[DataField].toByteArray();
        const int d = pair.isEmpty() ? 0 : (pair.size() - 1) / 2;
        const int count = std::clamp<qint32>(I32(b, kPatternCountOffset), 0, kMaxPattern);
        const int n = std::min(count, d);
        bool same = n > 0 && count <= d;
        for (int i = 0; same && i < n; ++i)
            same = quint32(quint8(pair[1 + i])) == Block::Read<quint32>(b, kPatternOffset + 4 * i);
        const bool notFlag = I32(b, kDataNotOffset) != 0;
        if (notFlag ? !same : same)
            return false;
    }
    const int rw = record.values[RwField].toInt();
    const int code = rw & kCodeMask;
    if (code != 0 && (code == I32(b, kHideWriteOffset) || code == I32(b, kHideReadOffset)))
        return false;
    const bool nacked = (rw & kAddressNackFlag) != 0;
    if (I32(b, kHideAckedOffset) == 1 && !nacked)
        return false;
    if (I32(b, kHideNackedOffset) == 1 && nacked)
        return false;
    return true;
}

void cI2CFilter::SetEnabled(bool on)
{
    m_block[kEnabledOffset] = on ? 1 : 0;
}

bool cI2CFilter::Enabled() const
{
    return m_block[kEnabledOffset] != 0;
}

void cI2CFilter::SetPattern(const std::vector<quint32> &values)
{
    const int n = std::min<int>(int(values.size()), kMaxPattern);
    for (int i = 0; i < kMaxPattern; ++i)
        Block::Write<quint32>(m_block, kPatternOffset + 4 * i, i < n ? values[size_t(i)] : 0);
    Block::Write<qint32>(m_block, kPatternCountOffset, n);
}

std::vector<quint32> cI2CFilter::Pattern() const
{
    const int n = std::clamp<qint32>(I32(m_block, kPatternCountOffset), 0, kMaxPattern);
    std::vector<quint32> values;
    for (int i = 0; i < n; ++i)
        values.push_back(Block::Read<quint32>(m_block, kPatternOffset + 4 * i));
    return values;
}
