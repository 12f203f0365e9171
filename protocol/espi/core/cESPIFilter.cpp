/*
 * Decides which report rows stay visible, mostly by packet: a row with a key opens a packet, and
 * the rows after it share its verdict. RecordPasses reads the key, has KeyPasses test it against
 * the stored conditions and keeps the result in m_packet. Rows must therefore come in report
 * order, after PrepareFilter has reset that state. The settings live in one byte block, which the
 * setters write at fixed offsets and RecordPasses reads through PreparedBlock.
 */
#include "protocol/espi/core/cESPIFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <algorithm>

using namespace ESPILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The codes of the key a condition item names: the command's opcode code
// (items 0-16) or the cycle-type code (items 17-33, in table order).
struct ESPIItemCodes
{
    quint16 low;
    quint16 high;
};
// The index is the item number stored in a condition, so the order must not change. Ranges include
// both ends: item 4 matches 1108h to 110Bh.
const ESPIItemCodes kESPICommandItems[kFirstCycleTypeItem] = {
    {0x1100, 0x1100}, // PUT_PC
    {0x1102, 0x1102}, // GET_PC
    {0x1101, 0x1101}, // PUT_NP
    {0x1103, 0x1103}, // GET_NP
    {0x1108, 0x110B}, // PUT_IOWR_SHORT
    {0x1104, 0x1107}, // PUT_IORD_SHORT
    {0x1110, 0x1113}, // PUT_MEMWR_SHORT
    {0x110C, 0x110F}, // PUT_MEMRD_SHORT
    {0x1200, 0x1200}, {0x1201, 0x1201}, {0x1300, 0x1300}, {0x1301, 0x1301}, {0x1400, 0x1400},
    {0x1401, 0x1401}, {0x1000, 0x1000}, {0x1001, 0x1001}, {0x1002, 0x1002},
};
static_assert(kFirstCycleTypeItem + kCycleTypeCount == kConditionItems,
              "items are the commands and cycle types");

const char kESPIAlertText[] = "Alert";
} // namespace

cESPIFilter::cESPIFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cESPIFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    // Null stands for no stored settings: the block is reset and the load counts as a success.
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

bool cESPIFilter::PrepareFilter()
{
    // Drops the verdict of an earlier run, which could otherwise apply to rows before the first
    // key.
    m_packet.Reset();
    return cProtocolFilter::PrepareFilter();
}

// False marks a row that opens no packet, and the key is then left untouched. With a null key the
// call only tests whether the row has one.
bool cESPIFilter::ReadKey(const PAReportRecord &record, Key *key)
{
    const QVariant &value = record.values[KeyField];
    if (value.userType() != QMetaType::QByteArray)
        return false;
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() < kKeySize || quint8(bytes[kKeyTagOffset]) != kKeyTag)
        return false;
    if (key) {
        const char *b = bytes.constData();
        key->opcode = Block::Read<quint16>(b, kKeyOpcodeOffset);
        key->cycleType = Block::Read<quint16>(b, kKeyCycleTypeOffset);
        key->response = quint8(b[kKeyResponseOffset]);
        key->address = Block::Read<quint64>(b, kKeyAddressOffset);
    }
    return true;
}

bool cESPIFilter::Matches(const Condition &c, const Key &key)
{
    if (c.item < 0 || c.item >= kConditionItems)
        return false;
    // Items from 17 on count from the first cycle type: item 19 matches kCycleTypeCodes + 2.
    if (c.item < kFirstCycleTypeItem) {
        const ESPIItemCodes &codes = kESPICommandItems[c.item];
        if (key.opcode < codes.low || key.opcode > codes.high)
            return false;
    } else if (key.cycleType != quint16(kCycleTypeCodes + (c.item - kFirstCycleTypeItem))) {
        return false;
    }
    const quint64 e = key.address;
    switch (c.compare) {
    case AnyAddress:
        return true;
    case EqualAddress:
        return e == c.first;
    case NotEqualAddress:
        return e != c.first;
    case AboveAddress:
        return e > c.first;
    case BelowAddress:
        return e < c.first;
    case InRangeAddress:
        // Both bounds are excluded: 100h and 200h let 101h to 1FFh through.
        return c.first < e && e < c.second;
    case NotInRangeAddress:
        // As the settings have always read: above the first or below the
        // second address.
        return e > c.first || e < c.second;
    default:
        return false;
    }
}

int cESPIFilter::ClampedCount(const quint8 *b)
{
    // The count comes from stored bytes; clamping keeps ReadCondition within its arrays and turns
    // a negative count into 0.
    return std::max(0, std::min(int(kMaxConditions), int(Block::Read<qint32>(b, kFilterCountOffset))));
}

cESPIFilter::Condition cESPIFilter::ReadCondition(const quint8 *b, int i)
{
    Condition c;
    c.item = Block::Read<qint32>(b, kFilterItemOffset + 4 * i);
    c.compare = Block::Read<qint32>(b, kFilterCompareOffset + 4 * i);
    c.first = Block::Read<quint64>(b, kFilterFirstOffset + 8 * i);
    c.second = Block::Read<quint64>(b, kFilterSecondOffset + 8 * i);
    return c;
}

// A hidden Alert row fails before the conditions are looked at. Otherwise one matching condition
// is enough: with show set, matches pass and the rest fail; with it clear, the reverse. An empty
// list passes the key.
bool cESPIFilter::KeyPasses(const quint8 *b, const Key &key, bool alertRow)
{
    if (b[kFilterHideAlertOffset] != 0 && alertRow)
        return false;
    const int count = ClampedCount(b);
    if (count == 0)
        return true;
    const bool show = b[kFilterShowMatchedOffset] != 0;
    for (int i = 0; i < count; ++i) {
        if (Matches(ReadCondition(b, i), key))
            return show;
    }
    return !show;
}

bool cESPIFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kFilterEnabledOffset] == 0)
        return true;
    if (m_packet.EndAtPageNote(record))
        return true;
    Key key;
    if (ReadKey(record, &key)) {
        // The Alert row's key is the preset one that Reset rows and unknown
        // commands without a response share: its text tells it apart.
        const bool alert = key.opcode == kNoCode && key.cycleType == kNoCode && key.response == kNoResponse &&
                           key.address == 0 &&
                           record.values[OpcodeField].toString() == QLatin1String(kESPIAlertText);
        m_packet.Begin(KeyPasses(b, key, alert));
    }
    // Must follow Begin, so that a hidden detail row carrying a key still sets the verdict for the
    // rows after it.
    if (b[kFilterHideDetailOffset] != 0 && (record.flags & kRowDetail) != 0)
        return false;
    // With nothing to test, a row passes even outside a packet; past this point a row without a
    // current verdict is hidden.
    if (ClampedCount(b) == 0 && b[kFilterHideAlertOffset] == 0)
        return true;
    bool passes = false;
    return m_packet.Current(&passes) && passes;
}

void cESPIFilter::SetEnabled(bool on)
{
    m_block[kFilterEnabledOffset] = on ? 1 : 0;
}

bool cESPIFilter::Enabled() const
{
    return m_block[kFilterEnabledOffset] != 0;
}

void cESPIFilter::SetShowMatched(bool show)
{
    m_block[kFilterShowMatchedOffset] = show ? 1 : 0;
}

bool cESPIFilter::ShowMatched() const
{
    return m_block[kFilterShowMatchedOffset] != 0;
}

void cESPIFilter::SetHideDetail(bool hide)
{
    m_block[kFilterHideDetailOffset] = hide ? 1 : 0;
}

bool cESPIFilter::HideDetail() const
{
    return m_block[kFilterHideDetailOffset] != 0;
}

void cESPIFilter::SetHideAlert(bool hide)
{
    m_block[kFilterHideAlertOffset] = hide ? 1 : 0;
}

bool cESPIFilter::HideAlert() const
{
    return m_block[kFilterHideAlertOffset] != 0;
}

void cESPIFilter::SetConditionCount(int count)
{
    // Stored as given and clamped on reading: -1 reads back as 0.
    Block::Write<qint32>(m_block, kFilterCountOffset, qint32(count));
}

int cESPIFilter::ConditionCount() const
{
    return ClampedCount(m_block);
}

void cESPIFilter::SetCondition(int i, const Condition &c)
{
    // The count is not changed here: a condition at or beyond it is stored but not tested.
    if (i < 0 || i >= kMaxConditions)
        return;
    Block::Write<qint32>(m_block, kFilterItemOffset + 4 * i, c.item);
    Block::Write<qint32>(m_block, kFilterCompareOffset + 4 * i, c.compare);
    Block::Write<quint64>(m_block, kFilterFirstOffset + 8 * i, c.first);
    Block::Write<quint64>(m_block, kFilterSecondOffset + 8 * i, c.second);
}

cESPIFilter::Condition cESPIFilter::ConditionAt(int i) const
{
    if (i < 0 || i >= kMaxConditions)
        return Condition();
    return ReadCondition(m_block, i);
}
