/*
 * Decides which decoded rows are shown, from an enable flag, a hidden side and a value list per
 * side, kept together in one byte block. LoadBlock() brings stored numbers into range, the panel
 * writes lists made by ParsePattern() through SetPattern(), and RecordPasses() tests a row against
 * the block that PreparedBlock() hands out.
 */
#include "protocol/spi/core/cSPIFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <QMutexLocker>

#include <algorithm>
#include <bitset>

using namespace SPILayout;
namespace Block = ProtocolConfigBlock;

// The base receives the address of m_block before that member is zeroed, because members are
// initialised after the base class.
cSPIFilter::cSPIFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cSPIFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolFilter::LoadBlock(stored, byteCount))
        return false;
    QMutexLocker lock(&BlockLock());
    for (int side = Sdi; side <= Sdo; ++side) {
        const qint32 count = Block::Read<qint32>(m_block, kCountOffset[side]);
        Block::Write<qint32>(m_block, kCountOffset[side], std::clamp<qint32>(count, 0, kMaxPattern));
    }
    const qint32 hidden = Block::Read<qint32>(m_block, kHiddenSideOffset);
    if (hidden < 0 || hidden > 2)
        Block::Write<qint32>(m_block, kHiddenSideOffset, 0);
    return true;
}

bool cSPIFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const int k = record.values[StateField].toInt();
    if (k != Sdi && k != Sdo)
        return true; // no row of this module
    // The hidden side wins over the value list: 1 drops SDI rows and 2 drops SDO rows, whatever
    // their data.
    const qint32 hidden = Block::Read<qint32>(b, kHiddenSideOffset);
    if ((hidden == 1 && k == Sdi) || (hidden == 2 && k == Sdo))
        return false;
    if (b[kOnOffset[k]] == 0)
        return true;
    // A pattern value of 256 or more equals no data byte.
    std::bitset<256> values;
    const int count = std::clamp<qint32>(Block::Read<qint32>(b, kCountOffset[k]), 0, kMaxPattern);
    for (int i = 0; i < count; ++i) {
        const quint32 v = Block::Read<quint32>(b, kPatternOffset[k] + 4 * i);
        // bitset::set() throws on a position beyond its size, so larger values must stay out.
        if (v < 256)
            values.set(v);
    }
    const QByteArray data = record.values[DataField].toByteArray();
    bool found = false;
    // The search begins at index 1, so byte 0 of the field is not compared, and it ends at the
    // first hit.
    for (int i = 1; i < data.size() && !found; ++i)
        found = values.test(quint8(data[i]));
    const bool notFlag = b[kNotOffset[k]] != 0;
    // With the list 5A, a row holding 5A is hidden; with Not set, that row is shown and rows
    // without 5A are hidden.
    return notFlag ? found : !found;
}

std::vector<quint32> cSPIFilter::Pattern(int side) const
{
    std::vector<quint32> values;
    if (side != Sdi && side != Sdo)
        return values;
    const int count = std::clamp<qint32>(Block::Read<qint32>(m_block, kCountOffset[side]), 0, kMaxPattern);
    for (int i = 0; i < count; ++i)
        values.push_back(Block::Read<quint32>(m_block, kPatternOffset[side] + 4 * i));
    return values;
}

void cSPIFilter::SetPattern(int side, const std::vector<quint32> &values)
{
    if (side != Sdi && side != Sdo)
        return;
    const int count = std::min<int>(int(values.size()), kMaxPattern);
    // Slots past the count are zeroed, so no value of a longer, earlier list stays in the block.
    for (int i = 0; i < kMaxPattern; ++i)
        Block::Write<quint32>(m_block, kPatternOffset[side] + 4 * i, i < count ? values[size_t(i)] : 0);
    Block::Write<qint32>(m_block, kCountOffset[side], count);
}

QString cSPIFilter::TypedText(int side) const
{
    return side == Sdi || side == Sdo ? m_typed[side] : QString();
}

void cSPIFilter::SetTypedText(int side, const QString &text)
{
    if (side == Sdi || side == Sdo)
        m_typed[side] = text;
}

std::vector<quint32> cSPIFilter::ParsePattern(const QString &text)
{
    std::vector<quint32> values;
    quint32 value = 0;
    bool pending = false;
    // The pending flag tells a typed 0 from an empty stretch between two separators. Once the list
    // is full, later values are dropped.
    const auto store = [&]() {
        if (pending && int(values.size()) < kMaxPattern)
            values.push_back(value);
        value = 0;
        pending = false;
    };
    for (QChar c : text) {
        // isDigit() also accepts digits of other scripts, so the check below 128 keeps only 0 to
        // 9.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ? c.unicode() - 'a' + 10
                          : (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ? c.unicode() - 'A' + 10
                                                                              : -1;
        if (digit >= 0) {
            // 5A builds up as 5, then 0x5A. Beyond eight digits the first ones shift out, so
            // 123456789 gives 0x23456789.
            value = (value << 4) | quint32(digit);
            pending = true;
        } else {
            store();
        }
    }
    // A value that runs to the end of the text has no separator after it to store it.
    store();
    return values;
}
