/*
 * Decides whether a decoded transaction row is displayed, by comparing its address, command and
 * acknowledge with conditions held in a fixed byte block. RecordPasses drives the test: it reads
 * the clamped count from the prepared block, reduces the row to a key once, and lets the first
 * matching condition settle the result. The setters and getters work on m_block itself, and the
 * same clamping and condition reader serve both sides, so the panel and the row test interpret
 * stored values alike.
 */
#include "protocol/svid/core/cSVIDFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <algorithm>

using namespace SVIDLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// A list value (0 any, else value + 1) against the row's value: a value
// beyond the list names nothing a row can hold.
bool SVIDValueMatches(qint32 condition, int choices, int value)
{
    if (condition == 0)
        return true;
    // Condition 3 matches value 2. A command text that gave code -1 would need condition 0, which
    // was taken as "any" above, so no specific command matches it.
    return condition > 0 && condition < choices && condition == value + 1;
}
} // namespace

cSVIDFilter::cSVIDFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize)
{
    // The base receives m_block's address before that member is initialised, so the reset has to
    // wait for the constructor body; the member's own zeroing would wipe anything written earlier.
    ResetBlock();
}

bool cSVIDFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

int cSVIDFilter::CommandCode(const QString &text)
{
    int from = 0;
    int to = text.size();
    const int open = text.lastIndexOf(QLatin1Char('('));
    if (open >= 0) {
        from = open + 1;
        const int close = text.indexOf(QLatin1Char(')'), from);
        to = close >= 0 ? close : text.size();
    }
    // For a text ending in "(13h)" the range shrinks to "13", giving 19. Empty brackets leave to
    // equal to from and give -1.
    if (to > from && (text[to - 1] == QLatin1Char('h') || text[to - 1] == QLatin1Char('H')))
        --to;
    bool ok = false;
    const int code = to > from ? text.midRef(from, to - from).toInt(&ok, 16) : -1;
    return ok && code >= 0 ? code : -1;
}

cSVIDFilter::RowKey cSVIDFilter::ReadRow(const PAReportRecord &record)
{
    RowKey key;
    const QVariant &command = record.values[CommandField];
    if (!command.isValid())
        return key;
    const QString text = command.toString();
    if (text.isEmpty())
        return key;
    key.decoded = true;
    key.address = record.values[AddressField].toInt();
    key.command = CommandCode(text);
    key.ack = record.values[AckField].toInt();
    return key;
}

bool cSVIDFilter::Matches(const Condition &c, const RowKey &row)
{
    // An undecoded key still holds zeros, which would otherwise match a condition asking for
    // address 0 (stored as 1).
    if (!row.decoded)
        return c.address == 0 && c.command == 0 && c.ack == 0;
    return SVIDValueMatches(c.address, kAddressChoices, row.address) &&
           SVIDValueMatches(c.command, kCommandChoices, row.command) &&
           SVIDValueMatches(c.ack, kAckChoices, row.ack);
}

int cSVIDFilter::ClampedCount(const quint8 *b)
{
    // The clamp keeps the loop inside the eight-entry arrays: a stored 12 reads as 8, a stored -1
    // as 0.
    return std::max(0, std::min(int(kMaxConditions), int(Block::Read<qint32>(b, kCountOffset))));
}

cSVIDFilter::Condition cSVIDFilter::ReadCondition(const quint8 *b, int i)
{
    Condition c;
    // The block holds three parallel arrays, so condition 2 is gathered from offsets 56, 88 and
    // 120.
    c.address = Block::Read<qint32>(b, kAddressesOffset + 4 * i);
    c.command = Block::Read<qint32>(b, kCommandsOffset + 4 * i);
    c.ack = Block::Read<qint32>(b, kAcksOffset + 4 * i);
    return c;
}

bool cSVIDFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const int count = ClampedCount(b);
    // With no conditions each row passes, even in show mode, where the final return would hide
    // them all.
    if (count == 0)
        return true;
    const bool show = b[kModeOffset] == 1;
    const RowKey row = ReadRow(record);
    for (int i = 0; i < count; ++i) {
        if (Matches(ReadCondition(b, i), row))
            return show;
    }
    return !show;
}

void cSVIDFilter::SetEnabled(bool on)
{
    m_block[kEnabledOffset] = on ? 1 : 0;
}

bool cSVIDFilter::Enabled() const
{
    return m_block[kEnabledOffset] != 0;
}

void cSVIDFilter::SetShowMatched(bool show)
{
    m_block[kModeOffset] = show ? 1 : 0;
}

bool cSVIDFilter::ShowMatched() const
{
    return m_block[kModeOffset] == 1;
}

void cSVIDFilter::SetConditionCount(int count)
{
    Block::Write<qint32>(m_block, kCountOffset, count);
}

int cSVIDFilter::ConditionCount() const
{
    return ClampedCount(m_block);
}

void cSVIDFilter::SetCondition(int index, const Condition &c)
{
    // Index 8 would write its address at offset 80, over the first command.
    if (index < 0 || index >= kMaxConditions)
        return;
    Block::Write<qint32>(m_block, kAddressesOffset + 4 * index, c.address);
    Block::Write<qint32>(m_block, kCommandsOffset + 4 * index, c.command);
    Block::Write<qint32>(m_block, kAcksOffset + 4 * index, c.ack);
}

cSVIDFilter::Condition cSVIDFilter::ConditionAt(int index) const
{
    if (index < 0 || index >= kMaxConditions)
        return Condition();
    return ReadCondition(m_block, index);
}
