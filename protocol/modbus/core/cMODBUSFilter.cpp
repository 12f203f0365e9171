/*
 * Hides Modbus rows whose address or function code is on a list of values held in the filter
 * block. ParseList turns typed text into values, SetValues stores them, and RecordPasses compares
 * them with the text of a row's cells. The counts in the block are clamped wherever they are read,
 * so a list is never walked past its 128 slots.
 */
#include "protocol/modbus/core/cMODBUSFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <QMutexLocker>

#include <algorithm>
#include <bitset>

using namespace MODBUSLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// These three tables are indexed by the list number, so their entries have to keep the same order,
// addresses before functions.
const int kCountOffsets[2] = {kAddressCountOffset, kFunctionCountOffset};
const int kListOffsets[2] = {kAddressListOffset, kFunctionListOffset};
const int kFields[2] = {AddressField, FunctionField};

int HexDigit(QChar c)
{
    const ushort u = c.toUpper().unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

int Count(const quint8 *b, int list)
{
    // A stored count of 500 is taken as 128 and a negative one as 0.
    return std::clamp<qint32>(Block::Read<qint32>(b, kCountOffsets[list]), 0, kMaxListValues);
}
} // namespace

cMODBUSFilter::cMODBUSFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cMODBUSFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolFilter::LoadBlock(stored, byteCount))
        return false;
    QMutexLocker lock(&BlockLock());
    // The clamped counts are written back, so that the block itself holds valid ones after
    // loading.
    for (int list : {int(Addresses), int(Functions)})
        Block::Write<qint32>(m_block, kCountOffsets[list], Count(m_block, list));
    return true;
}

// The lists name what to hide: a match in either one rejects the row, and an empty list rejects
// nothing.
bool cMODBUSFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    // b points into the prepared block, so prepared has to stay alive as long as b is used.
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    for (int list : {int(Addresses), int(Functions)}) {
        const int count = Count(b, list);
        if (count == 0)
            continue;
        // A cell too short or not hex is never hidden, nor is the test of
        // the function made on it.
        const QString cell = record.values[kFields[list]].toString();
        if (cell.size() < 2)
            return true;
        const int high = HexDigit(cell[0]);
        const int low = HexDigit(cell[1]);
        if (high < 0 || low < 0)
            return true;
        // Only the first two characters count, read as hex: a cell that begins with "10" is
        // compared as 16.
        const quint32 value = quint32(high * 16 + low);
        for (int i = 0; i < count; ++i) {
            if (Block::Read<quint32>(b, kListOffsets[list] + 4 * i) == value)
                return false;
        }
    }
    return true;
}

std::vector<quint32> cMODBUSFilter::Values(int list) const
{
    std::vector<quint32> values;
    if (list != Addresses && list != Functions)
        return values;
    for (int i = 0, n = Count(m_block, list); i < n; ++i)
        values.push_back(Block::Read<quint32>(m_block, kListOffsets[list] + 4 * i));
    return values;
}

void cMODBUSFilter::SetValues(int list, const std::vector<quint32> &values)
{
    if (list != Addresses && list != Functions)
        return;
    // Values beyond the 128th are dropped, and the loop sets unused slots to 0 so that no earlier
    // entries remain in the block.
    const int count = std::min<int>(int(values.size()), kMaxListValues);
    for (int i = 0; i < kMaxListValues; ++i)
        Block::Write<quint32>(m_block, kListOffsets[list] + 4 * i, i < count ? values[size_t(i)] : 0);
    Block::Write<qint32>(m_block, kCountOffsets[list], count);
}

// The typed text is kept apart from the block, since the parsed values can't give back its spacing
// or separators.
QString cMODBUSFilter::TypedText(int list) const
{
    return list == Addresses || list == Functions ? m_typed[list] : QString();
}

void cMODBUSFilter::SetTypedText(int list, const QString &text)
{
    if (list == Addresses || list == Functions)
        m_typed[list] = text;
}

// Hex digits are collected first and paired afterwards, with other characters skipped, so
// separators don't divide values: "1, 2" gives the single value 0x12.
std::vector<quint32> cMODBUSFilter::ParseList(const QString &text)
{
    std::vector<int> digits;
    for (QChar c : text) {
        const int digit = HexDigit(c);
        if (digit >= 0)
            digits.push_back(digit);
        else if (c.toUpper() == QLatin1Char('X') && !digits.empty())
            digits.pop_back();
    }
    std::vector<quint32> values;
    // A last digit without a partner is ignored, so "10 3" gives only 0x10.
    for (size_t i = 0; i + 1 < digits.size() && values.size() < size_t(kMaxListValues); i += 2)
        values.push_back(quint32(digits[i] * 16 + digits[i + 1]));
    return values;
}
