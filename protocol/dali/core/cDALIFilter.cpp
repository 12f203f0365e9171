/*
 * Decides which decoded rows are hidden, from settings held in one fixed-size byte block.
 * LoadBlock takes in a stored block and repairs its counts and command list; the getters and
 * setters work on that live block. RecordPasses reads the prepared copy instead, so an edit has no
 * effect on rows until a new copy is taken. Command list, conditions and type flags are
 * independent reasons to hide: one match is enough, and an enabled filter with none of them set
 * passes all rows.
 */
#include "protocol/dali/core/cDALIFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <QMutexLocker>

#include <algorithm>

using namespace DALILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// A condition is spread over five parallel 20-byte arrays, with byte i of each belonging to
// condition i. The count is capped because a 21st kind byte would really be the first low address.
std::vector<cDALIFilter::Condition> ReadConditions(const quint8 *b)
{
    const int n = std::min<int>(b[kConditionCountOffset], kMaxConditions);
    std::vector<cDALIFilter::Condition> list;
    for (int i = 0; i < n; ++i)
        list.push_back({b[kConditionKindOffset + i], b[kLowAddressOffset + i], b[kHighAddressOffset + i],
                        b[kLowDataOffset + i], b[kHighDataOffset + i]});
    return list;
}

std::vector<int> ReadCommands(const quint8 *b)
{
    const int n = std::min<int>(Block::Read<quint16>(b, kCommandCountOffset), kCommandCount);
    std::vector<int> list;
    for (int i = 0; i < n; ++i)
        list.push_back(Block::Read<qint32>(b, kCommandListOffset + 4 * i));
    return list;
}

// The number before the first "_" of a description, 0 when it is none.
int CommandNumber(const QString &description, bool *found)
{
    // The underscore decides found, because a returned 0 alone would look like command 0. "144_X"
    // gives 144.
    const int at = description.indexOf(QLatin1Char('_'));
    *found = at >= 0;
    if (at < 0)
        return 0;
    bool ok = false;
    const int number = description.left(at).toInt(&ok);
    return ok ? number : 0;
}
} // namespace

// The base gets the address before m_block's zero initialiser has run, so the contents mean
// nothing until the base constructor is done.
cDALIFilter::cDALIFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cDALIFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    if (!cProtocolFilter::LoadBlock(stored, byteCount))
        return false;
    QMutexLocker lock(&BlockLock());
    m_block[kConditionCountOffset] = quint8(std::min<int>(m_block[kConditionCountOffset], kMaxConditions));
    std::vector<int> kept;
    // The cap is the list's room of 300, not 288: valid numbers may follow ones that get dropped.
    // Reading further would run into the hide flags at 1472.
    const int n = std::min<int>(Block::Read<quint16>(m_block, kCommandCountOffset), kCommandListRoom);
    for (int i = 0; i < n; ++i) {
        const qint32 number = Block::Read<qint32>(m_block, kCommandListOffset + 4 * i);
        if (number >= 0 && number < kCommandCount && int(kept.size()) < kCommandCount)
            kept.push_back(number);
    }
    // Packs the kept numbers to the front and zeroes the rest. Zero is also a valid command, so
    // only the count written below separates entries from padding.
    for (int i = 0; i < kCommandListRoom; ++i)
        Block::Write<qint32>(m_block, kCommandListOffset + 4 * i, i < int(kept.size()) ? kept[size_t(i)] : 0);
    Block::Write<quint16>(m_block, kCommandCountOffset, quint16(kept.size()));
    return true;
}

bool cDALIFilter::ConditionHolds(const Condition &c, int address, int data)
{
    // With all four bounds absent the tests below would let every row match and so hide it; such a
    // condition matches nothing instead.
    if ((c.kind & 0x0F) == 0x0F)
        return false;
    // Bounds are inclusive. Kind 3 with addresses 2 to 4 holds for address 4 with any data, and
    // not for 5.
    if (!(c.kind & kNoLowAddress) && address < c.lowAddress)
        return false;
    if (!(c.kind & kNoHighAddress) && address > c.highAddress)
        return false;
    if (!(c.kind & kNoLowData) && data < c.lowData)
        return false;
    if (!(c.kind & kNoHighData) && data > c.highData)
        return false;
    return true;
}

bool cDALIFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const QString data = record.values[DataField].toString();
    const QString type = record.values[TypeField].toString();
    const QString description = record.values[DescriptionField].toString();
    const int commands = std::min<int>(Block::Read<quint16>(b, kCommandCountOffset), kCommandCount);
    if (commands > 0) {
        bool found = false;
        const int number = CommandNumber(description, &found);
        for (int i = 0; found && i < commands; ++i) {
            if (Block::Read<qint32>(b, kCommandListOffset + 4 * i) == number)
                return false;
        }
    }
    const int conditions = std::min<int>(b[kConditionCountOffset], kMaxConditions);
    // Rows with an empty type skip the conditions; the command list and the last flag can still
    // hide them.
    if (conditions > 0 && !type.isEmpty()) {
        // The first two pairs of hex digits are compared: "0390" gives address 3 and data 144. A
        // missing pair reads as 0.
        const int a = data.midRef(0, 2).toInt(nullptr, 16);
        const int d = data.midRef(2, 2).toInt(nullptr, 16);
        for (int i = 0; i < conditions; ++i) {
            const Condition c{b[kConditionKindOffset + i], b[kLowAddressOffset + i], b[kHighAddressOffset + i],
                              b[kLowDataOffset + i], b[kHighDataOffset + i]};
            if (ConditionHolds(c, a, d))
                return false;
        }
    }
    static const char *const kTypeWords[] = {"Short", "Group", "Broadcast", "Special"};
    // The words must stay in the order of the flag bytes from kHideShortOffset on. The match is
    // case-sensitive and finds the word anywhere in the type.
    for (int i = 0; i < 4; ++i) {
        if (b[kHideShortOffset + i] && type.contains(QLatin1String(kTypeWords[i])))
            return false;
    }
    if (b[kHideEmptyTypeOffset] && type.isEmpty())
        return false;
    return true;
}

bool cDALIFilter::Enabled() const
{
    return m_block[kEnabledOffset] != 0;
}

void cDALIFilter::SetEnabled(bool on)
{
    m_block[kEnabledOffset] = on ? 1 : 0;
}

std::vector<cDALIFilter::Condition> cDALIFilter::Conditions() const
{
    return ReadConditions(m_block);
}

void cDALIFilter::SetConditions(const std::vector<Condition> &conditions)
{
    const int n = std::min<int>(int(conditions.size()), kMaxConditions);
    // Runs over all 20 slots so that leftovers of a longer earlier list are cleared.
    for (int i = 0; i < kMaxConditions; ++i) {
        const Condition c = i < n ? conditions[size_t(i)] : Condition();
        m_block[kConditionKindOffset + i] = c.kind;
        m_block[kLowAddressOffset + i] = c.lowAddress;
        m_block[kHighAddressOffset + i] = c.highAddress;
        m_block[kLowDataOffset + i] = c.lowData;
        m_block[kHighDataOffset + i] = c.highData;
    }
    m_block[kConditionCountOffset] = quint8(n);
}

std::vector<int> cDALIFilter::Commands() const
{
    return ReadCommands(m_block);
}

void cDALIFilter::SetCommands(const std::vector<int> &commands)
{
    const int n = std::min<int>(int(commands.size()), kCommandCount);
    // Old numbers beyond n stay in the block; the count keeps readers from reaching them.
    for (int i = 0; i < n; ++i)
        Block::Write<qint32>(m_block, kCommandListOffset + 4 * i, commands[size_t(i)]);
    Block::Write<quint16>(m_block, kCommandCountOffset, quint16(n));
}

bool cDALIFilter::HideFlag(int i) const
{
    // Index 4 is the empty-type flag, which directly follows the four type flags; other indexes
    // read as off.
    return i >= 0 && i < kHideFlagCount && m_block[kHideShortOffset + i] != 0;
}

void cDALIFilter::SetHideFlag(int i, bool on)
{
    if (i >= 0 && i < kHideFlagCount)
        m_block[kHideShortOffset + i] = on ? 1 : 0;
}
